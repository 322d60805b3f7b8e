/*
 * Copies the engine's global render settings into an object, mixes two such objects and writes one
 * back. Capture creates a snapshot and fills it through CaptureCurrent; Blend builds a third
 * snapshot from two others without touching the engine, so its result shows only once Apply is
 * called on it. Apply ends by raising the static Applied event, which all snapshots share. A
 * setting added to the class needs a line in CaptureCurrent, Blend and Apply alike, or it is lost
 * on one of these paths.
 */
#include "Game/Model/Screens/RenderSettingsSnapshot.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/RenderSettings.h"

using KestrumEngine::Color;
using KestrumEngine::FogMode;
using KestrumEngine::Mathf;
using KestrumEngine::RenderSettings;

void RenderSettingsApplied::Invoke(RenderSettingsSnapshot* snapshot)
{
    // The base Invoke takes its arguments as an untyped array, one slot per parameter, so this
    // wrapper is what holds callers to the snapshot type.
    void* arguments[] = {snapshot};
    MulticastDelegate::Invoke(arguments);
}

RenderSettingsSnapshot* RenderSettingsSnapshot::New()
{
    return static_cast<RenderSettingsSnapshot*>(corvane::NewObject(corvane::ClassOf<RenderSettingsSnapshot>()));
}

RenderSettingsSnapshot* RenderSettingsSnapshot::Capture()
{
    RenderSettingsSnapshot* snapshot = New();
    snapshot->CaptureCurrent();
    return snapshot;
}

RenderSettingsSnapshot* RenderSettingsSnapshot::Blend(RenderSettingsSnapshot* from, RenderSettingsSnapshot* to, float t,
                                                      float switchPoint)
{
    corvane::Required(from);
    corvane::Required(to);
    RenderSettingsSnapshot* blended = New();
    blended->ambientLight = Color::Lerp(from->ambientLight, to->ambientLight, t);
    blended->fogColor = Color::Lerp(from->fogColor, to->fogColor, t);
    // An ambient intensity going from 1 to 3 is 1.5 at t 0.25 and, as Lerp clamps, stays 3 at t
    // 1.2.
    blended->ambientIntensity = Mathf::Lerp(from->ambientIntensity, to->ambientIntensity, t);
    blended->flareFadeSpeed = Mathf::Lerp(from->flareFadeSpeed, to->flareFadeSpeed, t);
    blended->flareStrength = Mathf::Lerp(from->flareStrength, to->flareStrength, t);
    blended->fogDensity = Mathf::Lerp(from->fogDensity, to->fogDensity, t);
    blended->fogEndDistance = Mathf::Lerp(from->fogEndDistance, to->fogEndDistance, t);
    blended->fogStartDistance = Mathf::Lerp(from->fogStartDistance, to->fogStartDistance, t);
    blended->haloStrength = Mathf::Lerp(from->haloStrength, to->haloStrength, t);
    // A t that is no number fails the comparison and so takes the target's settings.
    RenderSettingsSnapshot* discrete = t < switchPoint ? from : to;
    // These three have no value in between, so they switch together. With a switch point of 0.5, t
    // 0.49 takes from's and t 0.5 takes to's. The comparison uses t unclamped, so a switch point
    // above 1 keeps from's fog and skybox at t 1 although the numbers are already to's.
    blended->fog = discrete->fog;
    blended->fogMode = discrete->fogMode;
    blended->skybox = discrete->skybox;
    return blended;
}

void RenderSettingsSnapshot::CaptureCurrent()
{
    ambientLight = RenderSettings::get_ambientLight();
    ambientIntensity = RenderSettings::get_ambientIntensity();
    flareFadeSpeed = RenderSettings::get_flareFadeSpeed();
    flareStrength = RenderSettings::get_flareStrength();
    fog = RenderSettings::get_fog();
    fogColor = RenderSettings::get_fogColor();
    fogDensity = RenderSettings::get_fogDensity();
    fogEndDistance = RenderSettings::get_fogEndDistance();
    // Held as a plain int32_t; Apply casts it back to FogMode.
    fogMode = static_cast<int32_t>(RenderSettings::get_fogMode());
    fogStartDistance = RenderSettings::get_fogStartDistance();
    haloStrength = RenderSettings::get_haloStrength();
    // The snapshot keeps the pointer, not a copy of the material, and Blend passes the same
    // pointer on.
    skybox = RenderSettings::get_skybox();
}

void RenderSettingsSnapshot::Apply()
{
    RenderSettings::set_ambientLight(ambientLight);
    RenderSettings::set_ambientIntensity(ambientIntensity);
    RenderSettings::set_flareFadeSpeed(flareFadeSpeed);
    RenderSettings::set_flareStrength(flareStrength);
    RenderSettings::set_fog(fog);
    RenderSettings::set_fogColor(fogColor);
    RenderSettings::set_fogDensity(fogDensity);
    RenderSettings::set_fogEndDistance(fogEndDistance);
    RenderSettings::set_fogMode(static_cast<FogMode>(fogMode));
    RenderSettings::set_fogStartDistance(fogStartDistance);
    RenderSettings::set_haloStrength(haloStrength);
    RenderSettings::set_skybox(skybox);
    // Raised last, so a handler that reads RenderSettings finds the whole set already written. It
    // receives this very snapshot, not a copy.
    if (Applied != nullptr)
        Applied->Invoke(this);
}

CORVANE_DEFINE_CLASS(RenderSettingsApplied, GameAssembly, "", "RenderSettingsApplied",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(RenderSettingsSnapshot*)>("Invoke"))
CORVANE_DEFINE_CLASS(
    RenderSettingsSnapshot, GameAssembly, "", "RenderSettingsSnapshot",
    corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(ambientLight, corvane::kFieldPublic),
    CORVANE_FIELD(ambientIntensity, corvane::kFieldPublic), CORVANE_FIELD(flareFadeSpeed, corvane::kFieldPublic),
    CORVANE_FIELD(flareStrength, corvane::kFieldPublic), CORVANE_FIELD(fog, corvane::kFieldPublic),
    CORVANE_FIELD(fogColor, corvane::kFieldPublic), CORVANE_FIELD(fogDensity, corvane::kFieldPublic),
    CORVANE_FIELD(fogEndDistance, corvane::kFieldPublic), CORVANE_FIELD(fogMode, corvane::kFieldPublic),
    CORVANE_FIELD(fogStartDistance, corvane::kFieldPublic), CORVANE_FIELD(haloStrength, corvane::kFieldPublic),
    CORVANE_FIELD(skybox, corvane::kFieldPublic), CORVANE_STATIC_FIELD(Applied, corvane::kFieldPublic),
    CORVANE_METHOD(Capture), CORVANE_METHOD(Blend), CORVANE_METHOD(Apply))

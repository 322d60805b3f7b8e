/*
 * Holds a scene's lighting environment and turns it into engine-wide state: global shader keywords
 * and textures, built-in device vectors, an ambient probe, light halos and flares, and the default
 * reflection. Loading or a script setter fills the plain fields first, and the Update methods then
 * derive the shared state from them. Apply runs the whole derivation, either when the settings in
 * the manager slot awake or when the active scene changes. ApplyAmbientColors stands apart: Apply
 * does not call it, and it reads the colours and intensity afresh each time it runs. The hooks at
 * the end create the reflection probe manager and listen for scene changes.
 */
#include "Runtime/Rendering/Lighting/RenderSettings.h"

#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/CoreServices/Math/ColorSpaceConversion.h"
#include "Runtime/CoreServices/Math/Vector4.h"
#include "Runtime/GraphicsDevice/ActiveColorSpace.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "Runtime/Rendering/Lighting/LightManager.h"
#include "Runtime/Rendering/Lighting/ReflectionProbeManager.h"
#include "Runtime/Rendering/Textures/BuiltinTextures.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Shaders/GlobalShaderState.h"

#include "Runtime/Serialization/Resources/BuiltinResourceManager.h"
#include "Runtime/Serialization/Transfer/SphericalHarmonicsSerializeTraits.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"

#include <algorithm>
#include <cmath>

namespace
{
// Class IDs passed along when an instance ID is resolved, telling the lookup which kind of object
// the reference is meant to name.
constexpr int32_t kTexture2DClassID = 28;
// The default cookie of spot lights among the built-in resources.
constexpr char kDefaultSpotCookieName[] = "Soft.psd";
constexpr int32_t kMaterialClassID = 21;
constexpr int32_t kCubemapClassID = 89;

// Positions of the fog values in the device's built-in vector table.
constexpr int kShaderVecFogStart = 79;
constexpr int kShaderVecFogEnd = 80;
constexpr int kShaderVecFogDensity = 81;
constexpr int kShaderVecFogColor = 82;
constexpr int kShaderVecFogParams = 83;
// What the shaders see while fog is off: a range no scene reaches.
constexpr float kFogOffStart = 10000.0f;
constexpr float kFogOffEnd = 20000.0f;
// A linear range shorter than this is treated as none.
constexpr float kMinimumLinearFogRange = 0.0001f;
// 1 / sqrt(ln 2) and 1 / ln 2: density factors of the squared-exponential and exponential curves.
constexpr float kFogExp2Factor = 1.2011224f;
constexpr float kFogExpFactor = 1.442695f;
// Built-in keyword indices of the three fog curves.
constexpr int kKeywordFogLinear = 20;
constexpr int kKeywordFogExp = 21;
constexpr int kKeywordFogExp2 = 22;
// The ambient modes whose probe is the stored one, and the flat one.
constexpr int32_t kAmbientModeSkybox = 0;
// UpdateAmbientProbe does not test for this value: the gradient is what it builds for a mode that
// matches none of the other three.
constexpr int32_t kAmbientModeGradient = 1;
constexpr int32_t kAmbientModeFlat = 3;
constexpr int32_t kAmbientModeCustom = 4;

// The built-in table holds four-component vectors, so a scalar is repeated and reads the same from
// whichever component is used.
Vector4f Splat(float value)
{
    return Vector4f(value, value, value, value);
}

// Scales before converting, and the order matters because the curve is not linear: on an sRGB
// curve, white at intensity 0.5 becomes about 0.21, not 0.5. Alpha is scaled but not converted.
ColorRGBAf ScaledLinearColor(const ColorRGBAf& color, float intensity)
{
    return ColorRGBAf(GammaToLinearSpace(color.r * intensity), GammaToLinearSpace(color.g * intensity),
                      GammaToLinearSpace(color.b * intensity), color.a * intensity);
}
}

// Starts with everything dark and fog off; the defaults of a new scene come from Reset. The object
// references are not listed here and start out as default-constructed PPtrs.
RenderSettings::RenderSettings(MemoryLabel label, ObjectCreationMode mode)
    : LevelGameManager(label, mode),
      m_AmbientSkyColor(),
      m_AmbientEquatorColor(),
      m_AmbientGroundColor(),
      m_AmbientProbe(),
      m_AmbientIntensity(0.0f),
      m_AmbientMode(0),
      m_HaloStrength(0.0f),
      m_FlareStrength(0.0f),
      m_FlareFadeSpeed(0.0f),
      m_Fog(false),
      m_FogMode(kFogExponentialSquared),
      m_FogColor(),
      m_LinearFogStart(0.0f),
      m_LinearFogEnd(0.0f),
      m_FogDensity(0.0f),
      m_ReflectionIntensity(0.0f),
      m_DefaultReflectionMode(0),
      m_DefaultReflectionResolution(0),
      m_ReflectionBounces(0)
{
    m_AmbientProbe.SetZero();
    // The derived probe can be read through its getter before Apply has run, so it starts out
    // black rather than undefined.
    m_AmbientProbeInUse.SetZero();
}

RenderSettings::~RenderSettings() = default;

// Sets fields only. Nothing reaches the shaders, lights or probes until Apply or one of the Update
// methods runs.
void RenderSettings::Reset()
{
    Super::Reset();
    m_AmbientSkyColor = ColorRGBAf(0.212f, 0.227f, 0.259f, 1.0f);
    m_AmbientEquatorColor = ColorRGBAf(0.114f, 0.125f, 0.133f, 1.0f);
    m_AmbientGroundColor = ColorRGBAf(0.047f, 0.043f, 0.035f, 1.0f);
    m_AmbientIntensity = 1.0f;
    m_AmbientMode = 0;
    m_HaloStrength = 0.5f;
    m_FlareStrength = 1.0f;
    m_FlareFadeSpeed = 3.0f;
    m_Fog = false;
    m_FogMode = kFogExponentialSquared;
    m_FogColor = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    m_LinearFogStart = 0.0f;
    m_LinearFogEnd = 300.0f;
    m_FogDensity = 0.01f;
    // The cookie is given the built-in resource's ID here, while the halo reference below is left
    // empty because UpdateHaloTexture supplies the built-in halo at the time of use.
    m_SpotCookie.SetInstanceID(
        GetBuiltinResourceManager().GetResourceInstanceID(kTexture2DClassID, kDefaultSpotCookieName));
    m_HaloTexture = PPtr<Object>();
    m_ReflectionIntensity = 1.0f;
    m_DefaultReflectionMode = 0;
    m_DefaultReflectionResolution = 128;
    m_ReflectionBounces = 1;
    m_CustomReflection = PPtr<Object>();
}

// Corrects the fields without pushing them anywhere, so it has to come before Apply for the
// corrected values to take effect.
void RenderSettings::CheckConsistency()
{
    Super::CheckConsistency();
    m_FogDensity = std::clamp(m_FogDensity, 0.0f, 1.0f);
    m_HaloStrength = std::clamp(m_HaloStrength, 0.0f, 1.0f);
    m_DefaultReflectionResolution = std::max(m_DefaultReflectionResolution, 2);
    // The end moves and the start stays: a start of 10 with an end of 5 gives an end of 10.01.
    // This keeps the range that UpdateFog divides by from being zero or negative at ordinary
    // distances.
    if (m_LinearFogEnd < m_LinearFogStart + 0.01f)
        m_LinearFogEnd = m_LinearFogStart + 0.01f;
    m_ReflectionBounces = std::clamp(m_ReflectionBounces, 1, 5);
}

int32_t RenderSettings::GetDynamicClassID() const
{
    return kClassID;
}

// The names, order and alignment here are the stored format, so a change to any of them needs a
// new version and a matching step in ConvertOlderVersions. The probe in use is not stored, since
// UpdateAmbientProbe can rebuild it from the other fields.
template<class TransferFunction>
void RenderSettings::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(6);
    transfer.Transfer(m_Fog, "m_Fog", kMetaDebugProperty);
    // The bool takes less than an alignment unit, so the stream is padded before the colour that
    // follows.
    transfer.Align();
    transfer.Transfer(m_FogColor, "m_FogColor", kMetaDebugProperty);
    transfer.Transfer(m_FogMode, "m_FogMode", kMetaDebugProperty);
    transfer.Transfer(m_FogDensity, "m_FogDensity", kMetaDebugProperty);
    transfer.Transfer(m_LinearFogStart, "m_LinearFogStart", kMetaDebugProperty);
    transfer.Transfer(m_LinearFogEnd, "m_LinearFogEnd", kMetaDebugProperty);
    transfer.Transfer(m_AmbientSkyColor, "m_AmbientSkyColor");
    transfer.Transfer(m_AmbientEquatorColor, "m_AmbientEquatorColor");
    transfer.Transfer(m_AmbientGroundColor, "m_AmbientGroundColor");
    transfer.Transfer(m_AmbientIntensity, "m_AmbientIntensity");
    transfer.Transfer(m_AmbientMode, "m_AmbientMode");
    transfer.Align();
    // The reference members are declared as PPtr<Object>; the type string records the specific
    // class in the stored data instead.
    transfer.TransferWithTypeString(m_SkyboxMaterial, "m_SkyboxMaterial", "PPtr<Material>", kMetaDebugProperty);
    transfer.Transfer(m_HaloStrength, "m_HaloStrength");
    transfer.Transfer(m_FlareStrength, "m_FlareStrength");
    transfer.Transfer(m_FlareFadeSpeed, "m_FlareFadeSpeed");
    transfer.TransferWithTypeString(m_HaloTexture, "m_HaloTexture", "PPtr<Texture2D>");
    transfer.TransferWithTypeString(m_SpotCookie, "m_SpotCookie", "PPtr<Texture2D>");
    transfer.Transfer(m_DefaultReflectionMode, "m_DefaultReflectionMode");
    transfer.Transfer(m_DefaultReflectionResolution, "m_DefaultReflectionResolution");
    transfer.Transfer(m_ReflectionBounces, "m_ReflectionBounces");
    transfer.Transfer(m_ReflectionIntensity, "m_ReflectionIntensity");
    transfer.TransferWithTypeString(m_CustomReflection, "m_CustomReflection", "PPtr<Cubemap>", kMetaDebugProperty);
    transfer.Transfer(m_AmbientProbe, "m_AmbientProbe");
    transfer.TransferWithTypeString(m_GeneratedSkyboxReflection, "m_GeneratedSkyboxReflection", "PPtr<Cubemap>",
                                    kMetaDebugProperty);
    transfer.TransferWithTypeString(m_Sun, "m_Sun", "PPtr<Light>");
    // Being constexpr in a template, the branch is dropped for other transfer types, which
    // therefore need not offer the version queries ConvertOlderVersions uses.
    if constexpr (TransferFunction::kIsConvertingReader)
        ConvertOlderVersions(transfer);
}

// The steps run from oldest to newest and build on each other, so data of version 1 passes through
// all three blocks. Each block reads fields that Transfer or an earlier block has already filled.
template<class TransferFunction>
void RenderSettings::ConvertOlderVersions(TransferFunction& transfer)
{
    if (transfer.IsStoredVersionAtMost(1))
    {
        // The single ambient colour of the first version is a flat ambient.
        ColorRGBAf ambient = m_AmbientSkyColor;
        // The old field has a name that Transfer does not read. If it is absent from the data, the
        // sky colour already in the member is kept and spread to the other two.
        transfer.Transfer(ambient, "m_AmbientLight");
        if (transfer.DidReadLastField())
            m_AmbientSkyColor = ambient;
        m_AmbientEquatorColor = m_AmbientSkyColor;
        m_AmbientGroundColor = m_AmbientSkyColor;
        m_AmbientMode = kAmbientModeFlat;
    }
    // Up to version 4 a flat ambient took its colour from the equator, whereas UpdateAmbientProbe
    // takes it from the sky. For version 1 data this changes nothing, because the block above made
    // the colours equal.
    if (transfer.IsStoredVersionAtMost(4) && m_AmbientMode == kAmbientModeFlat)
        m_AmbientSkyColor = m_AmbientEquatorColor;
    if (transfer.IsStoredVersionAtMost(5))
    {
        // Intensities of these versions were linear values.
        if (m_AmbientMode != kAmbientModeGradient && GetActiveColorSpace() == ColorSpace::kLinear)
            m_AmbientIntensity = LinearToGammaSpace(m_AmbientIntensity);
        // Unlike the ambient intensity, this conversion depends on neither the ambient mode nor
        // the active colour space.
        m_ReflectionIntensity = LinearToGammaSpace(m_ReflectionIntensity);
    }
}

IMPLEMENT_OBJECT_TRANSFER(RenderSettings)

void RenderSettings::SetUseFog(bool fog)
{
    // The field must be stored first, because UpdateFog takes no arguments and reads the members.
    // The same holds for the other setters here.
    m_Fog = fog;
    UpdateFog();
}

void RenderSettings::SetFogMode(int32_t mode)
{
    // With fog off the mode is only remembered: UpdateFog works with mode 0 until SetUseFog turns
    // fog on.
    m_FogMode = mode;
    UpdateFog();
}

void RenderSettings::SetFogColor(const ColorRGBAf& color)
{
    m_FogColor = color;
    UpdateFog();
}

void RenderSettings::SetFogDensity(float density)
{
    m_FogDensity = density;
    UpdateFog();
}

void RenderSettings::SetLinearFogStart(float start)
{
    m_LinearFogStart = start;
    UpdateFog();
}

void RenderSettings::SetLinearFogEnd(float end)
{
    m_LinearFogEnd = end;
    UpdateFog();
}

void RenderSettings::SetAmbientSkyColor(const ColorRGBAf& color)
{
    m_AmbientSkyColor = color;
    UpdateAmbientProbe();
}

void RenderSettings::SetAmbientIntensity(float intensity)
{
    m_AmbientIntensity = intensity;
    // This re-derives the probe only. The device's ambient vectors pick up the new intensity the
    // next time ApplyAmbientColors runs.
    UpdateAmbientProbe();
}

void RenderSettings::SetHaloStrength(float strength)
{
    m_HaloStrength = strength;
    UpdateLights(LightRefresh::kHalo);
}

void RenderSettings::SetFlareStrength(float strength)
{
    m_FlareStrength = strength;
    UpdateLights(LightRefresh::kFlare);
}

void RenderSettings::SetFlareFadeSpeed(float speed)
{
    m_FlareFadeSpeed = speed;
    UpdateLights(LightRefresh::kFlare);
}

// Each test excludes the opposite single request, so kHaloAndFlare passes both and kHalo or kFlare
// passes just one. Without a light manager there is nothing to refresh.
void UpdateLights(LightRefresh refresh)
{
    LightManager* manager = GetLightManager();
    if (manager == nullptr)
        return;
    for (ListNode<Light>& node : manager->GetAllLights())
    {
        Light& light = *node.GetData();
        if (refresh != LightRefresh::kFlare)
            light.RefreshHalo();
        if (refresh != LightRefresh::kHalo)
            light.RefreshFlare();
    }
}

void RenderSettings::SetSkyboxMaterial(int32_t materialInstanceID)
{
    m_SkyboxMaterial.SetInstanceID(materialInstanceID);
    // A material that resolves ends the work here, leaving the generated reflection and the
    // default reflection as they were.
    if (ResolvePPtrInstanceID(materialInstanceID, kMaterialClassID) != nullptr)
        return;
    if (ResolvePPtrInstanceID(m_GeneratedSkyboxReflection.GetInstanceID(), kCubemapClassID) != nullptr)
        m_GeneratedSkyboxReflection = PPtr<Object>();
    // In reflection mode 0 this hands over the reference that may just have been cleared, so the
    // probes do not keep the old skybox's reflection.
    UpdateDefaultReflection();
}

void RenderSettings::AwakeFromLoad(int32_t awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Settings of a scene that is not active must not overwrite the shared state. They are applied
    // later by ApplyActiveRenderSettings, once their scene becomes active.
    if (awakeMode == 0 && GetManagerInSlotIfAny(kRenderSettingsSlot) == this)
        Apply();
}

// Can be run repeatedly, since each step overwrites or re-derives its target from the current
// fields. Steps whose target does not exist yet, such as the shader state, device or a manager,
// are skipped, so a later call is needed to fill them in.
void RenderSettings::Apply()
{
    GlobalShaderState* state = GetGlobalShaderStatePointer();
    // Function-local static: the name is looked up or registered once, on the first call, and
    // reused afterwards.
    static const FastPropertyName attenuationName(FastPropertyName::LookupOrRegister("_LightTextureB0"));
    if (state != nullptr)
    {
        if (const Texture2D* attenuation = GetAttenuationTexture())
            state->properties.SetTexture(attenuationName, attenuation);
    }
    // The fallback is written into the member itself, so GetSpotCookie returns the built-in cookie
    // from here on and a later save stores that reference.
    if (ResolvePPtrInstanceID(m_SpotCookie.GetInstanceID(), kTexture2DClassID) == nullptr)
        m_SpotCookie.SetInstanceID(
            GetBuiltinResourceManager().GetResourceInstanceID(kTexture2DClassID, kDefaultSpotCookieName));
    UpdateAmbientProbe();
    UpdateFog();
    UpdateHaloTexture();
    UpdateLights(LightRefresh::kHaloAndFlare);
    UpdateDefaultReflection();
}

void RenderSettings::UpdateHaloTexture() const
{
    GlobalShaderState* state = GetGlobalShaderStatePointer();
    if (state == nullptr)
        return;
    static const FastPropertyName haloName(FastPropertyName::LookupOrRegister("_HaloFalloff"));
    // An unresolved reference gives null, and so does an object that is not a Texture; both lead
    // to the built-in halo. The member is not changed, so the scene's own reference survives.
    const Texture* texture =
        dynamic_cast<const Texture*>(ResolvePPtrInstanceID(m_HaloTexture.GetInstanceID(), kTexture2DClassID));
    if (texture == nullptr)
        texture = ::GetHaloTexture();
    if (texture != nullptr)
        state->properties.SetTexture(haloName, texture);
}

void RenderSettings::UpdateDefaultReflection() const
{
    ReflectionProbeManager* probes = GetReflectionProbeManager();
    if (probes == nullptr)
        return;
    // Any mode other than 0 selects the custom reflection. The instance ID is passed on without
    // checking here that it resolves.
    const PPtr<Object>& reflection = m_DefaultReflectionMode == 0 ? m_GeneratedSkyboxReflection : m_CustomReflection;
    probes->SetDefaultReflection(reflection.GetInstanceID(), m_ReflectionIntensity);
}

// Writes the colours straight into the device's built-in vectors. It has to run again after a
// colour or the intensity changes, as the ambient setters do not call it.
void RenderSettings::ApplyAmbientColors() const
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    const bool linear = GetActiveColorSpace() == ColorSpace::kLinear;
    // Intensity is applied before the gamma conversion, matching ScaledLinearColor, but here the
    // conversion happens only in linear colour space. Alpha is scaled and never converted.
    auto scaled = [&](const ColorRGBAf& color, float factor) {
        const float k = factor * m_AmbientIntensity;
        Vector4f value(color.r * k, color.g * k, color.b * k, color.a * k);
        if (linear)
        {
            value.x = GammaToLinearSpace(value.x);
            value.y = GammaToLinearSpace(value.y);
            value.z = GammaToLinearSpace(value.z);
        }
        return value;
    };
    BuiltinShaderParamValues& values = device->GetBuiltinParamValues();
    // The two arrays are parallel: entry i of the names receives entry i of the colours, and the
    // loop bound must match their length. The sky colour appears twice because entry 0 is the
    // halved fixed-function ambient.
    const char* const names[] = {"glstate_lightmodel_ambient", "kestrum_AmbientSky", "kestrum_AmbientEquator",
                                 "kestrum_AmbientGround"};
    const Vector4f colors[] = {scaled(m_AmbientSkyColor, 1.0f), scaled(m_AmbientSkyColor, 1.0f),
                               scaled(m_AmbientEquatorColor, 1.0f), scaled(m_AmbientGroundColor, 1.0f)};
    for (size_t i = 0; i < 4; ++i)
    {
        int index = -1;
        // A name that the built-in table does not know is skipped and the others are still
        // written.
        if (!FindBuiltinVectorParam(names[i], &index))
            continue;
        Vector4f value = colors[i];
        // The fixed-function ambient is half the sky colour (converted after scaling by the intensity).
        if (i == 0)
            value = Vector4f(value.x * 0.5f, value.y * 0.5f, value.z * 0.5f, value.w * 0.5f);
        values.SetVectorParam(index, value);
    }
}

// Scales all four channels, alpha included, and leaves the result in the space the colour is
// stored in; unlike ApplyAmbientColors it does no linear conversion.
ColorRGBAf RenderSettings::GetScaledAmbientSkyColor() const
{
    return ColorRGBAf(m_AmbientSkyColor.r * m_AmbientIntensity, m_AmbientSkyColor.g * m_AmbientIntensity,
                      m_AmbientSkyColor.b * m_AmbientIntensity, m_AmbientSkyColor.a * m_AmbientIntensity);
}

float RenderSettings::GetFogAmountAt(float distance) const
{
    if (!m_Fog)
        return 0.0f;
    // With a density of 0.01 and a distance of 100, x is 1 and the result is 1 - e^-1, about 0.63.
    // Squaring makes the sign of the distance irrelevant.
    const float x = m_FogDensity * distance;
    return 1.0f - std::exp(-(x * x));
}

void RenderSettings::UpdateFog() const
{
    // Fog that is off becomes mode 0, which matches no curve below and so leaves all three
    // keywords disabled.
    const int32_t mode = m_Fog ? m_FogMode : 0;
    if (GlobalShaderState* state = GetGlobalShaderStatePointer())
    {
        // All three are cleared first so that at most one curve stays enabled when the mode
        // changes. The keywords do not need a graphics device, which is why they are set before
        // the device check.
        state->keywords.Disable(kKeywordFogLinear);
        state->keywords.Disable(kKeywordFogExp);
        state->keywords.Disable(kKeywordFogExp2);
        if (mode == kFogLinear)
            state->keywords.Enable(kKeywordFogLinear);
        else if (mode == kFogExponential)
            state->keywords.Enable(kKeywordFogExp);
        else if (mode == kFogExponentialSquared)
            state->keywords.Enable(kKeywordFogExp2);
    }
    if (!IsGfxDeviceCreated())
        return;
    float start = kFogOffStart;
    float end = kFogOffEnd;
    float density = 0.0f;
    Vector4f params(0.0f, 0.0f, 0.0f, 0.0f);
    // This tests for fog being on, not for a known mode: a value outside the enum enables no
    // keyword but still passes on its range and density.
    if (mode != 0)
    {
        start = m_LinearFogStart;
        end = m_LinearFogEnd;
        density = m_FogDensity;
        params.x = density * kFogExp2Factor;
        params.y = density * kFogExpFactor;
        const float range = end - start;
        if (mode == kFogLinear && std::fabs(range) > kMinimumLinearFogRange)
        {
            // These make distance * z + w equal (end - distance) / range, the share of the scene
            // colour left. From 0 to 300, z is about -0.00333 and w is 1, giving 1 at the start,
            // 0.5 at 150 and 0 at the end. For other modes, or a range that is too short, both
            // stay 0.
            params.z = -1.0f / range;
            params.w = end / range;
        }
    }
    ColorRGBAf color = m_FogColor;
    // The stored colour is a gamma value, so it is converted on a local copy; the member keeps
    // what the user set.
    if (GetActiveColorSpace() == ColorSpace::kLinear)
        color =
            ColorRGBAf(GammaToLinearSpace(color.r), GammaToLinearSpace(color.g), GammaToLinearSpace(color.b), color.a);

    BuiltinShaderParamValues& values = GetGfxDevice()->GetBuiltinParamValues();
    values.SetVectorParam(kShaderVecFogStart, Splat(start));
    values.SetVectorParam(kShaderVecFogEnd, Splat(end));
    values.SetVectorParam(kShaderVecFogDensity, Splat(density));
    values.SetVectorParam(kShaderVecFogColor, Vector4f(color.r, color.g, color.b, color.a));
    values.SetVectorParam(kShaderVecFogParams, params);
}

// Must run again whenever the mode, a colour, the intensity, the stored probe or the skybox
// changes, since readers of the probe in use see only the last result.
void RenderSettings::UpdateAmbientProbe()
{
    // In skybox mode the stored probe counts only while the material resolves. Without one, the
    // code falls through to a flat ambient of the sky colour.
    const bool skyboxDriven = m_AmbientMode == kAmbientModeCustom ||
                              (m_AmbientMode == kAmbientModeSkybox &&
                               ResolvePPtrInstanceID(m_SkyboxMaterial.GetInstanceID(), kMaterialClassID) != nullptr);
    if (skyboxDriven)
    {
        // The stored probe is copied as it is: neither the ambient colours nor the intensity
        // affect it.
        m_AmbientProbeInUse = m_AmbientProbe;
        return;
    }
    const ColorRGBAf sky = ScaledLinearColor(m_AmbientSkyColor, m_AmbientIntensity);
    const ColorRGBAf equator = ScaledLinearColor(m_AmbientEquatorColor, m_AmbientIntensity);
    const ColorRGBAf ground = ScaledLinearColor(m_AmbientGroundColor, m_AmbientIntensity);
    // The Add calls accumulate, so the previous result has to be cleared first.
    m_AmbientProbeInUse.SetZero();
    if (m_AmbientMode == kAmbientModeSkybox || m_AmbientMode == kAmbientModeFlat)
    {
        m_AmbientProbeInUse.AddAmbient(sky);
        return;
    }
    // The gradient is the equator colour everywhere plus a light from above and one from below
    // carrying the differences. With converted values of sky 0.5, equator 0.2 and ground 0.1, the
    // upper light adds 0.3 and the lower one -0.1, so a light may be negative. Equal colours leave
    // just the flat term.
    m_AmbientProbeInUse.AddAmbient(equator);
    m_AmbientProbeInUse.AddDirectionalLight(
        Vector3f(0.0f, 1.0f, 0.0f),
        ColorRGBAf(sky.r - equator.r, sky.g - equator.g, sky.b - equator.b, sky.a - equator.a));
    m_AmbientProbeInUse.AddDirectionalLight(
        Vector3f(0.0f, -1.0f, 0.0f),
        ColorRGBAf(ground.r - equator.r, ground.g - equator.g, ground.b - equator.b, ground.a - equator.a));
}

namespace
{
// The two callback arguments are ignored, because the slot already tells which settings are
// active. A slot without render settings makes this a no-op.
void ApplyActiveRenderSettings(int32_t, int32_t)
{
    if (RenderSettings* settings = GetRenderSettingsIfAny())
        settings->Apply();
}

void StartRenderSettings(void*)
{
    // Created before the callback is registered, so that Apply finds a manager to take the default
    // reflection.
    CreateReflectionProbeManager();
    GetEngineCallbackRegistry().activeSceneChanged.Register(&ApplyActiveRenderSettings);
}

void StopRenderSettings(void*)
{
    // Undoes the start in reverse order: once unregistered, a scene change can no longer call
    // Apply while the probe manager is being destroyed.
    GetEngineCallbackRegistry().activeSceneChanged.Unregister(&ApplyActiveRenderSettings);
    DestroyReflectionProbeManager();
}

// The initializer runs during static initialization and registers the start and stop pair; the
// hooks themselves run later, at runtime initialization and cleanup.
const int s_RenderSettingsHooks =
    RegisterRuntimeInitializeAndCleanupAt<int>(0, &StartRenderSettings, &StopRenderSettings, 0, nullptr);
}

RenderSettings* GetRenderSettingsIfAny()
{
    Object* manager = GetManagerInSlotIfAny(kRenderSettingsSlot);
    // The slot yields a plain Object, so the class ID is compared before the static_cast, which
    // does no checking of its own.
    if (manager == nullptr || manager->GetClassID() != RenderSettings::kClassID)
        return nullptr;
    return static_cast<RenderSettings*>(manager);
}

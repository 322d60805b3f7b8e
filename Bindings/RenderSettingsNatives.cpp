#include "Bindings/NativeFamilies.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"

// The script API's static RenderSettings and QualitySettings. Render settings are the active
// scene's, fetched at every call; setters store unchecked values and always refresh.
namespace
{
constexpr int32_t kMaterialClassID = 21;
constexpr int32_t kGammaColorSpace = 0;

RenderSettings& Settings()
{
    return static_cast<RenderSettings&>(GetManagerInSlot(kRenderSettingsSlot));
}

bool RenderSettings_get_fog()
{
    return Settings().GetUseFog();
}
void RenderSettings_set_fog(bool value)
{
    Settings().SetUseFog(value);
}
int32_t RenderSettings_get_fogMode()
{
    return Settings().GetFogMode();
}
void RenderSettings_set_fogMode(int32_t value)
{
    Settings().SetFogMode(value);
}
void RenderSettings_INTERNAL_get_fogColor(ColorRGBAf* result)
{
    *result = Settings().GetFogColor();
}
void RenderSettings_INTERNAL_set_fogColor(const ColorRGBAf* value)
{
    Settings().SetFogColor(*value);
}
float RenderSettings_get_fogDensity()
{
    return Settings().GetFogDensity();
}
void RenderSettings_set_fogDensity(float value)
{
    Settings().SetFogDensity(value);
}
float RenderSettings_get_fogStartDistance()
{
    return Settings().GetLinearFogStart();
}
void RenderSettings_set_fogStartDistance(float value)
{
    Settings().SetLinearFogStart(value);
}
float RenderSettings_get_fogEndDistance()
{
    return Settings().GetLinearFogEnd();
}
void RenderSettings_set_fogEndDistance(float value)
{
    Settings().SetLinearFogEnd(value);
}
void RenderSettings_INTERNAL_get_ambientLight(ColorRGBAf* result)
{
    *result = Settings().GetAmbientSkyColor();
}
void RenderSettings_INTERNAL_set_ambientLight(const ColorRGBAf* value)
{
    Settings().SetAmbientSkyColor(*value);
}
float RenderSettings_get_ambientIntensity()
{
    return Settings().GetAmbientIntensity();
}
void RenderSettings_set_ambientIntensity(float value)
{
    Settings().SetAmbientIntensity(value);
}
float RenderSettings_get_haloStrength()
{
    return Settings().GetHaloStrength();
}
void RenderSettings_set_haloStrength(float value)
{
    Settings().SetHaloStrength(value);
}
float RenderSettings_get_flareStrength()
{
    return Settings().GetFlareStrength();
}
void RenderSettings_set_flareStrength(float value)
{
    Settings().SetFlareStrength(value);
}
float RenderSettings_get_flareFadeSpeed()
{
    return Settings().GetFlareFadeSpeed();
}
void RenderSettings_set_flareFadeSpeed(float value)
{
    Settings().SetFlareFadeSpeed(value);
}

ScriptingObjectPtr RenderSettings_get_skybox()
{
    return GetScriptingWrapper(ResolvePPtrInstanceID(Settings().GetSkyboxMaterial().GetInstanceID(), kMaterialClassID));
}

// Null, or a material destroyed behind its wrapper, stores no skybox.
void RenderSettings_set_skybox(ScriptingObjectPtr material)
{
    const auto* native = material != nullptr ? static_cast<Object*>(ScriptingObjectGetCachedPtr(material)) : nullptr;
    Settings().SetSkyboxMaterial(GetInstanceIDOf(native));
}

void QualitySettings_set_masterTextureLimit(int32_t limit)
{
    GetQualitySettings().SetMasterTextureLimit(limit);
}

// Without sRGB support the device renders in gamma space whatever the project asks for.
int32_t QualitySettings_get_activeColorSpace()
{
    const PlayerSettings* settings = GetPlayerSettingsIfAny();
    return settings != nullptr ? settings->GetDesiredColorSpace() : kGammaColorSpace;
}

#define KS_SETTINGS_NATIVE(className, name)                                                                            \
    {                                                                                                                  \
        "KestrumEngine." #className "::" #name, reinterpret_cast<const void*>(&className##_##name)                     \
    }

const InternalCallEntry kRenderSettingsNatives[] = {
    KS_SETTINGS_NATIVE(RenderSettings, get_fog),
    KS_SETTINGS_NATIVE(RenderSettings, set_fog),
    KS_SETTINGS_NATIVE(RenderSettings, get_fogMode),
    KS_SETTINGS_NATIVE(RenderSettings, set_fogMode),
    KS_SETTINGS_NATIVE(RenderSettings, INTERNAL_get_fogColor),
    KS_SETTINGS_NATIVE(RenderSettings, INTERNAL_set_fogColor),
    KS_SETTINGS_NATIVE(RenderSettings, get_fogDensity),
    KS_SETTINGS_NATIVE(RenderSettings, set_fogDensity),
    KS_SETTINGS_NATIVE(RenderSettings, get_fogStartDistance),
    KS_SETTINGS_NATIVE(RenderSettings, set_fogStartDistance),
    KS_SETTINGS_NATIVE(RenderSettings, get_fogEndDistance),
    KS_SETTINGS_NATIVE(RenderSettings, set_fogEndDistance),
    KS_SETTINGS_NATIVE(RenderSettings, INTERNAL_get_ambientLight),
    KS_SETTINGS_NATIVE(RenderSettings, INTERNAL_set_ambientLight),
    KS_SETTINGS_NATIVE(RenderSettings, get_ambientIntensity),
    KS_SETTINGS_NATIVE(RenderSettings, set_ambientIntensity),
    KS_SETTINGS_NATIVE(RenderSettings, get_haloStrength),
    KS_SETTINGS_NATIVE(RenderSettings, set_haloStrength),
    KS_SETTINGS_NATIVE(RenderSettings, get_flareStrength),
    KS_SETTINGS_NATIVE(RenderSettings, set_flareStrength),
    KS_SETTINGS_NATIVE(RenderSettings, get_flareFadeSpeed),
    KS_SETTINGS_NATIVE(RenderSettings, set_flareFadeSpeed),
    KS_SETTINGS_NATIVE(RenderSettings, get_skybox),
    KS_SETTINGS_NATIVE(RenderSettings, set_skybox),
    KS_SETTINGS_NATIVE(QualitySettings, set_masterTextureLimit),
    KS_SETTINGS_NATIVE(QualitySettings, get_activeColorSpace),
};
#undef KS_SETTINGS_NATIVE
}

InternalCallFamily GetRenderSettingsNatives()
{
    return MakeInternalCallFamily(kRenderSettingsNatives);
}

#pragma once

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/SphericalHarmonicsL2.h"
#include "Runtime/ObjectModel/Managers/GameManager.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"

// A scene's fog, ambient lighting, skybox, halo and flare strengths, default spot cookie, default
// reflection and sun (per-scene manager slot 24). Every scene file stores one; the scene manager
// makes one for a scene that has none, and the one of the active scene is the one in the slot.
// Stored as "RenderSettings" version 6.
class RenderSettings : public LevelGameManager
{
public:
    static constexpr int32_t kClassID = 104;
    static constexpr char kClassName[] = "RenderSettings";
    typedef LevelGameManager Super;

    // m_FogMode values; fog off is mode 0 wherever the mode is handed on.
    enum FogMode : int32_t
    {
        kFogLinear = 1,
        kFogExponential = 2,
        kFogExponentialSquared = 3,
    };

    RenderSettings(MemoryLabel label, ObjectCreationMode mode);
    ~RenderSettings() override;

    // The settings of a new scene; the stored ambient probe, the skybox, the generated reflection
    // and the sun are left as they are.
    void Reset() override;
    // Keeps loaded values in range: fog density and halo strength in [0, 1], a reflection
    // resolution of at least 2, a linear fog end past its start, 1 to 5 reflection bounces.
    void CheckConsistency() override;
    // Mode 0 while these are the active scene's settings: Apply.
    void AwakeFromLoad(int32_t awakeMode) override;
    int32_t GetDynamicClassID() const override;

    // Turns every field into engine-wide rendering state: the attenuation and halo textures, the
    // default spot cookie, the ambient probe, fog, the lights' halos and flares and the default
    // reflection.
    void Apply();
    // The ambient colours of the forward loop's draws ("glstate_lightmodel_ambient" and the three
    // gradient colours), converted to linear when the project renders linear.
    void ApplyAmbientColors() const;
    ColorRGBAf GetScaledAmbientSkyColor() const;
    // 0 with fog off, else 1 - e^-(density x distance)^2 whatever the mode.
    float GetFogAmountAt(float distance) const;
    int32_t GetDefaultReflectionMode() const { return m_DefaultReflectionMode; }
    PPtr<Object> GetCustomReflection() const { return m_CustomReflection; }
    PPtr<Object> GetGeneratedSkyboxReflection() const { return m_GeneratedSkyboxReflection; }
    PPtr<Object> GetHaloTexture() const { return m_HaloTexture; }
    DECLARE_OBJECT_TRANSFER()

    bool GetUseFog() const { return m_Fog; }
    int32_t GetFogMode() const { return m_FogMode; }
    const ColorRGBAf& GetFogColor() const { return m_FogColor; }
    float GetFogDensity() const { return m_FogDensity; }
    float GetLinearFogStart() const { return m_LinearFogStart; }
    float GetLinearFogEnd() const { return m_LinearFogEnd; }
    const ColorRGBAf& GetAmbientSkyColor() const { return m_AmbientSkyColor; }
    const ColorRGBAf& GetAmbientEquatorColor() const { return m_AmbientEquatorColor; }
    const ColorRGBAf& GetAmbientGroundColor() const { return m_AmbientGroundColor; }
    float GetAmbientIntensity() const { return m_AmbientIntensity; }
    int32_t GetAmbientMode() const { return m_AmbientMode; }
    const SphericalHarmonicsL2& GetAmbientProbe() const { return m_AmbientProbe; }
    float GetHaloStrength() const { return m_HaloStrength; }
    float GetFlareStrength() const { return m_FlareStrength; }
    float GetFlareFadeSpeed() const { return m_FlareFadeSpeed; }
    PPtr<Object> GetSkyboxMaterial() const { return m_SkyboxMaterial; }
    // The light the sky shader takes its sun from (none: a directional light of the light list).
    PPtr<Object> GetSun() const { return m_Sun; }
    PPtr<Object> GetSpotCookie() const { return m_SpotCookie; }
    float GetReflectionIntensity() const { return m_ReflectionIntensity; }
    // The ambient term of objects no light probe lights, derived by UpdateAmbientProbe.
    const SphericalHarmonicsL2& GetAmbientProbeInUse() const { return m_AmbientProbeInUse; }

    // Setters for script code: each stores its value as given, unchecked, and re-derives what
    // depends on it even when the value did not change.
    void SetUseFog(bool fog);
    void SetFogMode(int32_t mode);
    void SetFogColor(const ColorRGBAf& color);
    void SetFogDensity(float density);
    void SetLinearFogStart(float start);
    void SetLinearFogEnd(float end);
    void SetAmbientSkyColor(const ColorRGBAf& color);
    void SetAmbientIntensity(float intensity);
    // Lights read these when they refresh their halos and flares; each setter refreshes the lights.
    void SetHaloStrength(float strength);
    void SetFlareStrength(float strength);
    void SetFlareFadeSpeed(float speed);
    // Stores the material's instance ID (0 for none). A reference that does not resolve also drops
    // the reflection generated from the previous skybox.
    void SetSkyboxMaterial(int32_t materialInstanceID);

    // Pushes the fog settings into the graphics device's built-in shader values (when a device
    // exists).
    void UpdateFog() const;
    // Recomputes the ambient probe in use from the ambient colours and intensity, or takes the
    // stored probe when the skybox drives the ambient light.
    void UpdateAmbientProbe();
    // "_HaloFalloff": the halo texture, or the built-in one when it does not resolve.
    void UpdateHaloTexture() const;
    // Hands the generated (mode 0) or custom default reflection to the reflection probes.
    void UpdateDefaultReflection() const;
    int32_t GetDefaultReflectionResolution() const { return m_DefaultReflectionResolution; }
    int32_t GetReflectionBounces() const { return m_ReflectionBounces; }

private:
    // The conversions of data stored by older versions, after every field was read.
    template<class TransferFunction>
    void ConvertOlderVersions(TransferFunction& transfer);

    ColorRGBAf m_AmbientSkyColor;
    ColorRGBAf m_AmbientEquatorColor;
    ColorRGBAf m_AmbientGroundColor;
    SphericalHarmonicsL2 m_AmbientProbe;
    SphericalHarmonicsL2 m_AmbientProbeInUse;
    float m_AmbientIntensity;
    int32_t m_AmbientMode;
    float m_HaloStrength;
    float m_FlareStrength;
    float m_FlareFadeSpeed;
    bool m_Fog;
    int32_t m_FogMode;
    ColorRGBAf m_FogColor;
    float m_LinearFogStart;
    float m_LinearFogEnd;
    float m_FogDensity;
    PPtr<Object> m_SpotCookie;
    PPtr<Object> m_HaloTexture;
    PPtr<Object> m_SkyboxMaterial;
    float m_ReflectionIntensity;
    int32_t m_DefaultReflectionMode;
    int32_t m_DefaultReflectionResolution;
    int32_t m_ReflectionBounces;
    PPtr<Object> m_CustomReflection;
    PPtr<Object> m_GeneratedSkyboxReflection;
    PPtr<Object> m_Sun;
};

// What RenderSettings::UpdateLights refreshes on every light in the light list.
enum class LightRefresh
{
    kHaloAndFlare = 0,
    kHalo = 1,
    kFlare = 2,
};
void UpdateLights(LightRefresh refresh);

// The active scene's render settings (manager slot 24), or null while there are none.
RenderSettings* GetRenderSettingsIfAny();

/*
 * Takes a scene's fog, ambient, halo, flare and reflection settings through three stages: the
 * constructor puts mostly zero values in place, Reset fills in the working defaults, and
 * CheckConsistency pulls some values into their allowed ranges. Transfer carries the fields to and
 * from storage in a fixed order. It does no range checks itself, so loaded values stay as stored
 * until CheckConsistency runs.
 */
#include "Runtime/GI/RenderSettings.h"

#include "Runtime/Serialization/BuiltinResourceManager.h"
#include "Runtime/Serialization/SphericalHarmonicsSerializeTraits.h"
#include "Runtime/Serialization/TransferSlots.h"
#include "Runtime/Serialization/ValueTypeSerializeTraits.h"

#include <algorithm>

namespace
{
constexpr int32_t kTexture2DClassID = 28;
// The default cookie of spot lights among the built-in resources.
constexpr char kDefaultSpotCookieName[] = "Soft.psd";
}

// Some of these values lie outside the ranges CheckConsistency keeps: it would turn reflection
// resolution 0 into 2, bounces 0 into 1 and linear fog end 0 into 0.01. Usable defaults come from
// Reset.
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
}

RenderSettings::~RenderSettings() = default;

// The body leaves the skybox material, sun, generated reflection and ambient probe as they are.
// The numbers chosen here already satisfy the limits in CheckConsistency, so a check straight
// after a reset changes none of them.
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
    // Stores the instance ID of the built-in texture, found by class ID and name, rather than a
    // pointer to it.
    m_SpotCookie.SetInstanceID(
        GetBuiltinResourceManager().GetResourceInstanceID(kTexture2DClassID, kDefaultSpotCookieName));
    m_HaloTexture = PPtr<Object>();
    m_ReflectionIntensity = 1.0f;
    m_DefaultReflectionMode = 0;
    m_DefaultReflectionResolution = 128;
    m_ReflectionBounces = 1;
    m_CustomReflection = PPtr<Object>();
}

void RenderSettings::CheckConsistency()
{
    Super::CheckConsistency();
    m_FogDensity = std::clamp(m_FogDensity, 0.0f, 1.0f);
    m_HaloStrength = std::clamp(m_HaloStrength, 0.0f, 1.0f);
    // Only a lower bound; larger resolutions pass through unchanged.
    m_DefaultReflectionResolution = std::max(m_DefaultReflectionResolution, 2);
    // Only the end moves, never the start: start 50 with end 20 gives end 50.01. Linear fog
    // divides by end minus start, so equal values would mean a division by zero.
    if (m_LinearFogEnd < m_LinearFogStart + 0.01f)
        m_LinearFogEnd = m_LinearFogStart + 0.01f;
    // A stored 0 becomes 1 and a stored 9 becomes 5.
    m_ReflectionBounces = std::clamp(m_ReflectionBounces, 1, 5);
}

int32_t RenderSettings::GetDynamicClassID() const
{
    return kClassID;
}

template<class TransferFunction>
void RenderSettings::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(6);
    transfer.Transfer(m_Fog, "m_Fog", kMetaDebugProperty);
    // The bool before it takes a single byte; the padding brings the colour that follows back to
    // an aligned offset.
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
}

IMPLEMENT_OBJECT_TRANSFER(RenderSettings)

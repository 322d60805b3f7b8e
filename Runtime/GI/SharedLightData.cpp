/*
 * Keeps one light's values together with its placement, fills in defaults and makes field-by-field
 * copies.
 */
#include "Runtime/GI/SharedLightData.h"

#include <cmath>

// Reset does not touch the lightmapped flag or the placement, so those get their first values
// here.
SharedLightData::SharedLightData() : m_ActuallyLightmapped(0), m_WorldPosition(0, 0, 0)
{
    Reset();
    m_WorldToLocal.SetIdentity();
}

// The base is default-constructed, not copied, so its state stays with the source. A new field
// must be added to this list, or copies will not carry its value.
SharedLightData::SharedLightData(const SharedLightData& source)
    : ThreadSharedObject(),
      m_Color(source.m_Color),
      m_CullingMask(source.m_CullingMask),
      m_Type(source.m_Type),
      m_Intensity(source.m_Intensity),
      m_Range(source.m_Range),
      m_SpotAngle(source.m_SpotAngle),
      m_CookieSize(source.m_CookieSize),
      m_RenderMode(source.m_RenderMode),
      m_Lightmapping(source.m_Lightmapping),
      m_DrawHalo(source.m_DrawHalo),
      m_ActuallyLightmapped(source.m_ActuallyLightmapped),
      m_Flare(source.m_Flare),
      m_Cookie(source.m_Cookie),
      m_Shadows(source.m_Shadows),
      m_WorldPosition(source.m_WorldPosition),
      m_WorldToLocal(source.m_WorldToLocal)
{
}

void SharedLightData::Reset()
{
    m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    m_CullingMask.m_Bits = 0xFFFFFFFFu;
    m_Type = 2;
    m_Intensity = 1.0f;
    m_Range = 10.0f;
    m_SpotAngle = 30.0f;
    m_CookieSize = 10.0f;
    m_RenderMode = 0;
    m_Lightmapping = 4;
    m_DrawHalo = 0;
    m_Shadows = ShadowSettings();
}

void SharedLightData::SetTransform(const Vector3f& position, const Matrix4x4f& worldToLocal)
{
    m_WorldPosition = position;
    m_WorldToLocal = worldToLocal;
}

float SharedLightData::GetCotanHalfSpotAngle() const
{
    constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
    // A spot angle of 30 gives 1 / tan(15 degrees), about 3.73; 90 gives 1. The angle must be
    // above 0, since tan(0) is 0.
    return 1.0f / std::tan(m_SpotAngle * 0.5f * kDegreesToRadians);
}

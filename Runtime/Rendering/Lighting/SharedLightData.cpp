/*
 * Builds, copies, validates and derives the light settings that rendering reads. Writing a public
 * setting does not update the values derived from it: Validate brings the settings into range, and
 * ComputeDerivedValues then works out the colour, the cookie mark and the spot values.
 * ComputeDerivedValues and both SetTransform overloads end by rebuilding the vertex-light record,
 * so it follows the settings and the placement of that moment.
 */
#include "Runtime/Rendering/Lighting/SharedLightData.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/ColorSpaceConversion.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Rendering/Textures/Texture.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int32_t kCubeCookieClassID = 89;
constexpr int32_t kSpotLight = 0;
constexpr int32_t kPointLight = 2;
constexpr int32_t kAreaLight = 3;
constexpr int32_t kDefaultLightmapping = 4;
}

SharedLightData::SharedLightData()
    : m_ActuallyLightmapped(0),
      m_WorldPosition(0, 0, 0),
      m_Owner(0),
      m_MemoryLabel(MemoryLabel::BaseObject),
      m_CommandBuffers(kLightShadowEventCount)
{
    Reset();
    m_WorldToLocal.SetIdentity();
    m_LocalToWorld.SetIdentity();
    // Built last because it is made from this object, whose settings and matrices have to be set
    // by then.
    BuildVertexLightRecord(*this, m_VertexLightRecord);
}

// A new field has to be added to this list too, or a copy made before a change loses its value.
// The base starts fresh instead of taking the source's reference count, and the command buffers
// start empty until CopyFrom fills them.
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
      m_WorldToLocal(source.m_WorldToLocal),
      m_LocalToWorld(source.m_LocalToWorld),
      m_Owner(source.m_Owner),
      m_MemoryLabel(source.m_MemoryLabel),
      m_SpotCotangent(source.m_SpotCotangent),
      m_SpotInverseCosine(source.m_SpotInverseCosine),
      m_HasCookie(source.m_HasCookie),
      m_FinalColor(source.m_FinalColor),
      m_VertexLightRecord(source.m_VertexLightRecord),
      m_CommandBuffers(kLightShadowEventCount)
{
    m_CommandBuffers.CopyFrom(source.m_CommandBuffers);
}

SharedLightData::~SharedLightData()
{
    m_CommandBuffers.ClearAll();
}

void SharedLightData::ClearCommandBuffers()
{
    m_CommandBuffers.ClearAll();
}

// The derived values are written as constants, so they change together with the angle, colour and
// intensity set here. The vertex-light record is not rebuilt.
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
    // The derived values of a 30 degree spot and a white light of intensity 1.
    m_SpotCotangent = 3.7320509f;
    m_SpotInverseCosine = 1.0352762f;
    m_HasCookie = 0;
    m_FinalColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
}

void SharedLightData::ValidateCookie()
{
    const Object* cookie = m_Cookie.Deref();
    if (cookie == nullptr)
        return;
    const bool isCube = cookie->GetDynamicClassID() == kCubeCookieClassID;
    // One test covers both mismatches: a cube map on a light that is not a point light, and a flat
    // texture on a point light.
    if (isCube != (m_Type == kPointLight))
    {
        m_Cookie = PPtr<Object>();
        return;
    }
    // An object that is not a Texture gives null here and skips the size test.
    const auto* texture = dynamic_cast<const Texture*>(cookie);
    if (m_Type == kSpotLight && texture != nullptr && texture->GetDataWidth() != texture->GetDataHeight())
    {
        ErrorString("Spotlight cookies must be square (width and height must be equal)", m_Owner);
        m_Cookie = PPtr<Object>();
    }
}

void SharedLightData::Validate()
{
    ValidateCookie();
    m_Type = std::clamp(m_Type, kSpotLight, kAreaLight);
    const int32_t mode = m_Lightmapping;
    // Accepts exactly 1, 2 and 4: 6 fails because 6 & 5 is 4, and 8 fails because it has none of
    // the low three bits. The first test also stops the smallest integer before mode - 1 could
    // overflow.
    const bool singleLowBit = (mode & 7) != 0 && (mode & (mode - 1)) == 0;
    if (!singleLowBit)
        m_Lightmapping = kDefaultLightmapping;
    m_Range = std::max(m_Range, 0.0f);
    // Half the angle stays between 0.5 and 89.5 degrees, so neither the sine nor the cosine that
    // ComputeDerivedValues divides by reaches zero.
    m_SpotAngle = std::max(std::min(m_SpotAngle, 179.0f), 1.0f);
    m_CookieSize = std::max(m_CookieSize, 0.0f);
    m_Shadows.m_Bias = std::clamp(m_Shadows.m_Bias, 0.0f, 10.0f);
    m_Shadows.m_NormalBias = std::clamp(m_Shadows.m_NormalBias, 0.0f, 3.0f);
    // Short lights may have a closer near plane: range 5 allows 0.05, range 50 stops at 0.1. The
    // range is clamped above first, so this limit is not negative.
    const float lowestNearPlane = std::min(0.01f * m_Range, 0.1f);
    if (m_Shadows.m_NearPlane < lowestNearPlane)
        m_Shadows.m_NearPlane = lowestNearPlane;
    else if (m_Shadows.m_NearPlane > 10.0f)
        m_Shadows.m_NearPlane = 10.0f;
}

void SharedLightData::ComputeDerivedValues()
{
    m_HasCookie = m_Cookie.Deref() != nullptr ? 1 : 0;
    // The intensity scales the gamma value before the conversion, so a channel of 0.5 at intensity
    // 2 becomes GammaToLinearSpace(1.0). Alpha is scaled but not converted.
    m_FinalColor = ColorRGBAf(GammaToLinearSpace(m_Color.r * m_Intensity), GammaToLinearSpace(m_Color.g * m_Intensity),
                              GammaToLinearSpace(m_Color.b * m_Intensity), m_Color.a * m_Intensity);
    // Half the spot angle in radians: 30 degrees gives 15 degrees, about 0.2618.
    const double halfAngle = m_SpotAngle * 0.5 / 360.0 * 2.0 * 3.14159265358979323846;
    m_SpotCotangent = static_cast<float>(std::cos(halfAngle) / std::sin(halfAngle));
    m_SpotInverseCosine = static_cast<float>(1.0 / std::cos(halfAngle));
    BuildVertexLightRecord(*this, m_VertexLightRecord);
}

void SharedLightData::SetTransform(const Vector3f& position, const Matrix4x4f& worldToLocal)
{
    m_WorldPosition = position;
    m_WorldToLocal = worldToLocal;
    // A matrix without an inverse, such as one that flattens an axis, gives identity here, while
    // world-to-local keeps the matrix passed in.
    if (!Matrix4x4f::InvertAffine(worldToLocal, m_LocalToWorld))
        m_LocalToWorld.SetIdentity();
    BuildVertexLightRecord(*this, m_VertexLightRecord);
}

void SharedLightData::SetTransform(const Transform& transform)
{
    Vector3f position;
    Quaternionf rotation;
    transform.GetPositionAndRotation(position, rotation);
    m_WorldPosition = position;
    // Both matrices are built from the same position and rotation, so no inversion is needed that
    // could fail.
    m_LocalToWorld.SetTR(position, rotation);
    m_WorldToLocal.SetTRInverse(position, rotation);
    BuildVertexLightRecord(*this, m_VertexLightRecord);
}

// Works from the current spot angle at each call, so unlike GetSpotCotangent it does not wait for
// ComputeDerivedValues. An angle of 90 degrees gives 1.
float SharedLightData::GetCotanHalfSpotAngle() const
{
    constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
    return 1.0f / std::tan(m_SpotAngle * 0.5f * kDegreesToRadians);
}

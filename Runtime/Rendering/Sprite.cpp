#include "Runtime/Rendering/Sprite.h"

namespace
{
constexpr float kBoundsDepthExtent = 0.1f;
}

Sprite::Sprite(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode),
      m_Rect(0.0f, 0.0f, 0.0f, 0.0f),
      m_PixelsToUnits(100.0f),
      m_Pivot(0.5f, 0.5f)
{
}

Sprite::~Sprite() = default;

int32_t Sprite::GetDynamicClassID() const
{
    return kClassID;
}

void Sprite::SetGeometry(const Rectf& rect, float pixelsToUnits, const Vector2f& pivot)
{
    m_Rect = rect;
    m_PixelsToUnits = pixelsToUnits;
    m_Pivot = pivot;
}

AABB Sprite::GetBounds(const Vector2f& position, bool flipX, bool flipY) const
{
    const float width = m_PixelsToUnits != 0.0f ? m_Rect.width / m_PixelsToUnits : 0.0f;
    const float height = m_PixelsToUnits != 0.0f ? m_Rect.height / m_PixelsToUnits : 0.0f;
    float centerX = width * (0.5f - m_Pivot.x);
    float centerY = height * (0.5f - m_Pivot.y);
    if (flipX)
        centerX = -centerX;
    if (flipY)
        centerY = -centerY;
    return AABB(Vector3f(centerX + position.x, centerY + position.y, 0.0f),
                Vector3f(width * 0.5f, height * 0.5f, kBoundsDepthExtent));
}

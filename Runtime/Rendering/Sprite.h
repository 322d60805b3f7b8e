#pragma once

#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/ObjectModel/Objects/NamedObject.h"

// A rectangle of a texture drawn as a sprite: its size in pixels, how many pixels make one unit and
// its pivot as a fraction of the rectangle. The texture and the outline come with the sprite
// system; until then its geometry is all it holds.
class Sprite : public NamedObject
{
public:
    typedef NamedObject Super;
    static constexpr int32_t kClassID = 213;
    static constexpr char kClassName[] = "Sprite";

    Sprite(MemoryLabel label, ObjectCreationMode mode);
    ~Sprite() override;

    int32_t GetDynamicClassID() const override;

    void SetGeometry(const Rectf& rect, float pixelsToUnits, const Vector2f& pivot);
    const Rectf& GetRect() const { return m_Rect; }
    float GetPixelsToUnits() const { return m_PixelsToUnits; }
    const Vector2f& GetPivot() const { return m_Pivot; }

    // The sprite's rectangle in local units, its pivot at the origin, moved by the position and
    // mirrored as asked; z is 0 with an extent of 0.1.
    AABB GetBounds(const Vector2f& position, bool flipX, bool flipY) const;

private:
    Rectf m_Rect;
    float m_PixelsToUnits;
    Vector2f m_Pivot;
};

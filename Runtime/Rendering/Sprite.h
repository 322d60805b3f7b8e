#pragma once

#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/CoreServices/Math/Vector4.h"
#include "Runtime/ObjectModel/Objects/NamedObject.h"
#include "Runtime/Rendering/Sprites/SpriteRenderData.h"

class Texture2D;

// A rectangle of a texture drawn as a sprite: its size in pixels, its pivot (as an offset from the
// rectangle's centre), its border, how many pixels make one unit, and the geometry that draws it,
// either a quad or a tight mesh traced from the texture's alpha. Texture coordinates are computed
// from the geometry when the sprite awakes.
//
// Serialized: the name, "m_Rect", "m_Offset", "m_Border", "m_PixelsToUnits", "m_Extrude",
// "m_IsPolygon", then the render data "m_RD" (see Transfer).
class Sprite : public NamedObject
{
public:
    typedef NamedObject Super;
    static constexpr int32_t kClassID = 213;
    static constexpr char kClassName[] = "Sprite";
    // Mesh types of Initialize.
    static constexpr int32_t kMeshFullRect = 0;
    static constexpr int32_t kMeshTight = 1;

    Sprite(MemoryLabel label, ObjectCreationMode mode);
    ~Sprite() override;

    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()
    // Computes the texture coordinates while they are dirty.
    void AwakeFromLoad(int32_t mode) override;

    // Fills a sprite made from code. pivot is a fraction of the rectangle; a tight mesh is traced
    // when asked for (or for polygon outlines) on a rectangle of at least 32 x 32 pixels of a texture
    // that keeps its pixels, otherwise the sprite is a quad.
    void Initialize(Texture2D* texture, const Rectf& rect, const Vector2f& pivot, float pixelsToUnits, uint32_t extrude,
                    int32_t meshType, const Vector4f& border, bool isPolygon, const SpriteOutlineList* outlines);
    // The rectangle, scale and pivot alone (no texture, no geometry).
    void SetGeometry(const Rectf& rect, float pixelsToUnits, const Vector2f& pivot);

    const Rectf& GetRect() const { return m_Rect; }
    float GetPixelsToUnits() const { return m_PixelsToUnits; }
    const Vector2f& GetOffset() const { return m_Offset; }
    const Vector4f& GetBorder() const { return m_Border; }
    uint32_t GetExtrude() const { return m_Extrude; }
    bool IsPolygon() const { return m_IsPolygon; }
    SpriteRenderData& GetRenderData() { return m_RD; }
    const SpriteRenderData& GetRenderData() const { return m_RD; }

    // The sprite's rectangle in local units, its pivot at the point, mirrored as asked; z spans
    // -0.1..0.1. Tight meshes have the same bounds.
    AABB GetBounds(const Vector2f& point, bool flipX, bool flipY) const;
    // The transparent margins the packed area leaves in the rectangle: left, bottom, right, top.
    Vector4f GetPadding() const;
    // The packed area and the area inside the border in texture coordinates (x0, y0, x1, y1); the
    // whole texture without one.
    Vector4f GetOuterUV() const;
    Vector4f GetInnerUV() const;

private:
    // The pivot awake hands to the coordinates: from the offset and the packed area.
    Vector2f GetUVPivot() const;
    // Geometry read from a file is outside input: counts and indices must describe triangles of the
    // vertices, else the sprite keeps none.
    void ValidateLoadedGeometry();

    Rectf m_Rect;
    Vector2f m_Offset;
    Vector4f m_Border;
    SpriteRenderData m_RD;
    float m_PixelsToUnits;
    uint32_t m_Extrude;
    bool m_IsPolygon;
};

// Marks the coordinates of every loaded sprite dirty: they are computed again at the next awake
// (the texture size limit changed).
void InvalidateAllSpriteUVs();

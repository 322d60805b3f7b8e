#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/Rendering/Sprites/OutlineMask.h"
#include "Runtime/Rendering/Sprites/SpriteOutline.h"

#include <cstdint>
#include <vector>

// Turns the alpha of a sprite rectangle into closed outlines of its opaque regions and holes,
// reduces them to the vertex count a detail value asks for and tessellates them. Used once per
// generation.
class SpriteOutlineMesher
{
public:
    // pixels: width x height RGBA bytes, row 0 (the bottom row) first; only alpha is read. Pixels whose
    // alpha exceeds the tolerance are opaque; extrude grows them by a city-block distance. A negative
    // detail chooses one from the traced area. Every point ends on whole pixels.
    void GenerateOutlines(const uint8_t* pixels, int32_t width, int32_t height, int32_t alphaTolerance,
                          bool detectHoles, int32_t extrude, int32_t method, float detail, float offset);

    size_t GetOutlineCount() const { return m_Outlines.size(); }
    // The outline array itself, for callers that install outlines they already have (then
    // SetOutlineSize on each).
    std::vector<SpriteOutline>& GetOutlines() { return m_Outlines; }
    const std::vector<SpriteOutline>& GetOutlines() const { return m_Outlines; }
    // A copy of the outline without collinear or repeated points.
    SpriteOutline GetOutline(size_t index) const;
    // The union of the outlines' prepared bounds; false without outlines.
    bool GetOutlinesBounds(Rectf& bounds) const;
    static void SetOutlineSize(SpriteOutline& outline, int32_t width, int32_t height);

    // Triangulates every outline (holes left open) into positions and 16-bit triangle indices in
    // pixel space. Without outlines the outputs are left alone; when the tessellator fails they are
    // left empty and false is returned.
    bool TessellateOutlines(dynamic_array<Vector2f>& vertices, dynamic_array<uint16_t>& indices,
                            bool snapToPixels) const;

private:
    void BuildCornerMask(const uint8_t* pixels, int32_t width, int32_t height, int32_t alphaTolerance, int32_t extrude);
    bool TraceNextOutline(std::vector<OutlinePoint>& points, int32_t& kind, float& area);
    bool FindNextContourPoint(int32_t prevX, int32_t prevY, int32_t curX, int32_t curY, int32_t& nextX,
                              int32_t& nextY) const;
    void ClearTracedRegion(const std::vector<OutlinePoint>& points);
    float ComputeAutoDetail(float total) const;

    std::vector<SpriteOutline> m_Outlines;
    OutlineMask m_CornerMask;
    OutlineMask m_WorkMask;
};

// Prepares a traced point list as an outline: reduced to its corners, moved by the offset along
// the vertex normals, bounded and saved for simplification.
void PrepareOutline(SpriteOutline& outline, std::vector<OutlinePoint> points, int32_t width, int32_t height,
                    int32_t kind, float area, float offset);

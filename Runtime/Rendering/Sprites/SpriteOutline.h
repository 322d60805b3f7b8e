#pragma once

#include <cstdint>
#include <vector>

// One vertex of an outline, in the pixel space of the sprite rectangle (x right, y up).
struct OutlinePoint
{
    float x = 0.0f;
    float y = 0.0f;
    // Unit vertex normal, (0, 0) when undefined.
    float normalX = 0.0f;
    float normalY = 0.0f;
    // -1: the vertex bulges out of the opaque region; +1: it cuts into it.
    int32_t sign = 0;
    // Removal costs inherited from removed neighbours.
    float accumulatedCost = 0.0f;
    // Current removal cost; -1 marks a vertex that may not be removed.
    float cost = 0.0f;
    // How far removing this vertex pushes its neighbours along their normals.
    float offset = 0.0f;

    OutlinePoint() = default;
    OutlinePoint(float px, float py) : x(px), y(py) {}
};

constexpr int32_t kOutlineOuter = '+';
constexpr int32_t kOutlineHole = '-';

// One closed polygon (the last point joins the first). Outer outlines run counter-clockwise, holes
// clockwise.
struct SpriteOutline
{
    std::vector<OutlinePoint> points;
    // The size of the pixel rectangle the outline belongs to.
    int32_t width = 0;
    int32_t height = 0;
    int32_t kind = kOutlineOuter;
    // The absolute area the traced outline enclosed, in pixels.
    float area = 0.0f;
    // The bounds of the prepared outline, clamped to the rectangle.
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    // The prepared polygon: simplification always starts again from it.
    std::vector<OutlinePoint> savedPoints;
    // Vertices whose normal, sign and cost need recomputing.
    std::vector<int32_t> recomputeList;
};

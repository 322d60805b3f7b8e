/*
 * Computes the canvas-space boxes of elements and manages their counted mesh data.
 * UpdateCanvasBounds maps the mesh box through the matrix and derives both rect forms and the flat
 * flag from the result, so it has to run again after a change to matrix or meshBounds.
 */
#include "Runtime/UICanvas/CanvasElement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr float kCanvasPlaneTolerance = 0.001f;

Vector3f TransformAffinePoint(const Matrix4x4f& m, const Vector3f& p)
{
    return Vector3f(m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 2) * p.z + m.Get(0, 3),
                    m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 2) * p.z + m.Get(1, 3),
                    m.Get(2, 0) * p.x + m.Get(2, 1) * p.y + m.Get(2, 2) * p.z + m.Get(2, 3));
}
}

CanvasBounds CanvasBounds::Empty()
{
    // Inverted infinities make the first Encapsulate adopt the other box unchanged.
    const float inf = std::numeric_limits<float>::infinity();
    return CanvasBounds{Vector3f(inf, inf, inf), Vector3f(-inf, -inf, -inf)};
}

bool CanvasBounds::IsEmpty() const
{
    // Negating the comparisons makes a box with a NaN edge count as empty; a box of zero thickness
    // does not.
    return !(min.x <= max.x && min.y <= max.y && min.z <= max.z);
}

void CanvasBounds::Encapsulate(const CanvasBounds& other)
{
    min = Vector3f(std::min(min.x, other.min.x), std::min(min.y, other.min.y), std::min(min.z, other.min.z));
    max = Vector3f(std::max(max.x, other.max.x), std::max(max.y, other.max.y), std::max(max.z, other.max.z));
}

CanvasBounds TransformCanvasBounds(const Matrix4x4f& matrix, const CanvasBounds& bounds)
{
    // Infinite corners times a zero matrix entry would give NaN.
    if (bounds.IsEmpty())
        return CanvasBounds::Empty();
    CanvasBounds result = CanvasBounds::Empty();
    for (int corner = 0; corner < 8; ++corner)
    {
        // The bits of corner choose the sides: 5 (binary 101) takes max x, min y and max z.
        const Vector3f p((corner & 1) ? bounds.max.x : bounds.min.x, (corner & 2) ? bounds.max.y : bounds.min.y,
                         (corner & 4) ? bounds.max.z : bounds.min.z);
        const Vector3f q = TransformAffinePoint(matrix, p);
        result.Encapsulate(CanvasBounds{q, q});
    }
    return result;
}

Vector4f MakeRectMinForm(const CanvasBounds& bounds)
{
    return Vector4f(bounds.min.x, bounds.min.y, -bounds.max.x, -bounds.max.y);
}

Vector4f MakeRectMaxForm(const CanvasBounds& bounds)
{
    return Vector4f(bounds.max.x, bounds.max.y, -bounds.min.x, -bounds.min.y);
}

void CanvasElement::UpdateCanvasBounds()
{
    canvasBounds = TransformCanvasBounds(matrix, meshBounds);
    rectMin = MakeRectMinForm(canvasBounds);
    rectMax = MakeRectMaxForm(canvasBounds);
    // An empty box has infinite z edges and so ends up not flat.
    flat =
        std::fabs(canvasBounds.min.z) <= kCanvasPlaneTolerance && std::fabs(canvasBounds.max.z) <= kCanvasPlaneTolerance
            ? 1
            : 0;
}

void CanvasElement::SetMeshData(SharedMeshData* data)
{
    if (data == meshData)
        return;
    if (data != nullptr)
        data->AddRef();
    // Needed before the overwrite, as the old pointer holds a reference that nothing else here
    // gives back.
    ReleaseCanvasMeshData(meshData);
    meshData = data;
}

void ReleaseCanvasMeshData(SharedMeshData* data)
{
    if (data != nullptr)
        data->Release(MemoryLabel::VertexData);
}

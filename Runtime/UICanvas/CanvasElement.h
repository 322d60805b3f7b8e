#pragma once

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/CoreServices/Math/Vector4.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"

#include <cstdint>

// An element draws at most this many material slots (one per sub-mesh).
constexpr uint32_t kMaxCanvasElementSlots = 8;

// An axis-aligned box in canvas space; empty is +inf mins and -inf maxes.
struct CanvasBounds
{
    Vector3f min;
    Vector3f max;

    static CanvasBounds Empty();
    bool IsEmpty() const;
    void Encapsulate(const CanvasBounds& other);
};

// The box of the eight corners of a box mapped by an affine matrix; an empty box stays empty.
CanvasBounds TransformCanvasBounds(const Matrix4x4f& matrix, const CanvasBounds& bounds);

// A rectangle in the two forms that let one four-lane compare answer overlap questions:
// min form (minX, minY, -maxX, -maxY) and max form (maxX, maxY, -minX, -minY).
Vector4f MakeRectMinForm(const CanvasBounds& bounds);
Vector4f MakeRectMaxForm(const CanvasBounds& bounds);
// True when the rectangles overlap with a positive area: every lane of b's max form is greater
// than the same lane of a's min form. Rectangles that only touch at an edge do not overlap.
inline bool CanvasRectsOverlap(const Vector4f& aMin, const Vector4f& bMax)
{
    return bMax.x > aMin.x && bMax.y > aMin.y && bMax.z > aMin.z && bMax.w > aMin.w;
}

inline Matrix4x4f MakeCanvasIdentityMatrix()
{
    Matrix4x4f identity;
    identity.SetIdentity();
    return identity;
}

// One drawable record of a canvas's element list: a canvas renderer's main or pop element, or the
// placeholder of a nested canvas.
struct CanvasElement
{
    int32_t materials[kMaxCanvasElementSlots] = {};
    SubMesh submeshes[kMaxCanvasElementSlots] = {};
    uint32_t slotCount = 0;
    int32_t textureID = 0;
    // Texel width, texel height, texture width, texture height.
    Vector4f textureParams = Vector4f(0, 0, 0, 0);
    // One counted reference while set.
    SharedMeshData* meshData = nullptr;
    Matrix4x4f matrix = MakeCanvasIdentityMatrix();
    CanvasBounds meshBounds = CanvasBounds::Empty();
    CanvasBounds canvasBounds = CanvasBounds::Empty();
    Vector4f rectMin = Vector4f(0, 0, 0, 0);
    Vector4f rectMax = Vector4f(0, 0, 0, 0);
    ColorRGBAf colour = ColorRGBAf(1, 1, 1, 1);
    float inheritedAlpha = 1.0f;
    // x, y, width, height.
    Vector4f clipRect = Vector4f(0, 0, 0, 0);
    uint8_t alphaTexture = 0;
    uint8_t clipping = 0;
    uint8_t nestedCanvas = 0;
    uint8_t flat = 1;
    uint8_t culled = 0;

    // Recomputes canvasBounds from meshBounds under the matrix, the two rect forms and the flat flag
    // (the box lies in the canvas plane within 0.001).
    void UpdateCanvasBounds();
    // Exchanges the mesh-data reference: takes one on the new data, gives back the old one.
    void SetMeshData(SharedMeshData* data);
};

// Gives back a mesh-data reference (null is allowed).
void ReleaseCanvasMeshData(SharedMeshData* data);

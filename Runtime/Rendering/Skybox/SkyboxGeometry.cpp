/*
 * Computes the vertices, projection, distances and light direction for drawing a sky around a
 * camera, with no device calls. The sphere grows from an octahedron in a temporary triangle list:
 * each pass builds a new list from the old one and moves it back, first splitting every triangle,
 * then just those in a band around the equator. New points are pushed out to unit length, which is
 * why a position can double as its normal. The cube comes from constant tables.
 */
#include "Runtime/Rendering/Skybox/SkyboxGeometry.h"

#include <cmath>
#include <utility>

namespace
{
struct SkyboxTriangle
{
    Vector3f a, b, c;
};

// The sum is the same whichever end comes first, so two triangles sharing an edge get the
// identical new point and no crack opens between them. The ends must not be opposite each other,
// as their sum would have no direction.
Vector3f Midpoint(const Vector3f& a, const Vector3f& b)
{
    return Normalize((a + b) * 0.5f);
}

void Subdivide(dynamic_array<SkyboxTriangle>& triangles)
{
    // A second list is needed because the loop still reads the old one. Three corner pieces and a
    // centre one replace each triangle, so the passes turn 8 into 32, 128 and 512.
    dynamic_array<SkyboxTriangle> split(MemoryLabel::TempAlloc);
    split.reserve(triangles.size() * 4);
    for (const SkyboxTriangle& t : triangles)
    {
        const Vector3f ab = Midpoint(t.a, t.b);
        const Vector3f bc = Midpoint(t.b, t.c);
        const Vector3f ca = Midpoint(t.c, t.a);
        split.push_back(SkyboxTriangle{t.a, ab, ca});
        split.push_back(SkyboxTriangle{ab, t.b, bc});
        split.push_back(SkyboxTriangle{ca, bc, t.c});
        split.push_back(SkyboxTriangle{ab, bc, ca});
    }
    triangles = std::move(split);
}

// Splits the triangles near the equator at the vertex opposite their most level edge.
void Refine(dynamic_array<SkyboxTriangle>& triangles, float threshold)
{
    dynamic_array<SkyboxTriangle> refined(MemoryLabel::TempAlloc);
    refined.reserve(triangles.size() * 3);
    for (const SkyboxTriangle& t : triangles)
    {
        if (std::fabs(t.a.y) > threshold || std::fabs(t.b.y) > threshold || std::fabs(t.c.y) > threshold)
        {
            refined.push_back(t);
            continue;
        }
        // Rotate the corners so that (e1, e2) is the most level edge and v the vertex opposite it,
        // keeping the winding.
        const Vector3f corners[3] = {t.a, t.b, t.c};
        int opposite = 0;
        float best = 1e30f;
        for (int k = 0; k < 3; ++k)
        {
            const float difference = std::fabs(corners[(k + 1) % 3].y - corners[(k + 2) % 3].y);
            if (difference < best)
            {
                best = difference;
                opposite = k;
            }
        }
        const Vector3f& v = corners[opposite];
        const Vector3f& e1 = corners[(opposite + 1) % 3];
        const Vector3f& e2 = corners[(opposite + 2) % 3];
        const Vector3f m1 = Midpoint(v, e1);
        const Vector3f m2 = Midpoint(v, e2);
        refined.push_back(SkyboxTriangle{v, m1, m2});
        // Cutting off v leaves the four-sided piece m1, e1, e2, m2. It is divided along its
        // shorter diagonal, which gives the less stretched pair of triangles; both ways keep the
        // winding.
        if (SqrMagnitude(m1 - e2) <= SqrMagnitude(e1 - m2))
        {
            refined.push_back(SkyboxTriangle{m1, e1, e2});
            refined.push_back(SkyboxTriangle{m1, e2, m2});
        }
        else
        {
            refined.push_back(SkyboxTriangle{m1, e1, m2});
            refined.push_back(SkyboxTriangle{e1, e2, m2});
        }
    }
    triangles = std::move(refined);
}
}

void BuildSkyboxFaceVertices(SkyboxFaceVertex (&vertices)[kSkyboxFaceVertexCount])
{
    // Corners a, b, c, d of each face.
    static const Vector3f kCorners[kSkyboxFaceCount][4] = {
        {Vector3f(-1, 1, 1), Vector3f(1, 1, 1), Vector3f(1, -1, 1), Vector3f(-1, -1, 1)},
        {Vector3f(1, 1, -1), Vector3f(-1, 1, -1), Vector3f(-1, -1, -1), Vector3f(1, -1, -1)},
        {Vector3f(1, 1, 1), Vector3f(1, 1, -1), Vector3f(1, -1, -1), Vector3f(1, -1, 1)},
        {Vector3f(-1, 1, -1), Vector3f(-1, 1, 1), Vector3f(-1, -1, 1), Vector3f(-1, -1, -1)},
        {Vector3f(-1, 1, -1), Vector3f(1, 1, -1), Vector3f(1, 1, 1), Vector3f(-1, 1, 1)},
        {Vector3f(-1, -1, 1), Vector3f(1, -1, 1), Vector3f(1, -1, -1), Vector3f(-1, -1, -1)},
    };
    static const Vector2f kUV[4] = {Vector2f(0, 1), Vector2f(1, 1), Vector2f(1, 0), Vector2f(0, 0)};
    // Triangles a, b, c and a, c, d.
    static const int kOrder[6] = {0, 1, 2, 0, 2, 3};
    // Each face fills six consecutive vertices, so face 2 starts at 2 * 6 = 12 and ends at 17.
    for (int face = 0; face < kSkyboxFaceCount; ++face)
        for (int k = 0; k < 6; ++k)
            vertices[face * 6 + k] = SkyboxFaceVertex{kCorners[face][kOrder[k]], kSkyboxWhite, kUV[kOrder[k]]};
}

void BuildSkyboxSphereVertices(dynamic_array<SkyboxSphereVertex>& vertices)
{
    const Vector3f top(0, 1, 0);
    const Vector3f bottom(0, -1, 0);
    const Vector3f px(1, 0, 0), nx(-1, 0, 0), pz(0, 0, 1), nz(0, 0, -1);
    dynamic_array<SkyboxTriangle> triangles(MemoryLabel::TempAlloc);
    const SkyboxTriangle octahedron[8] = {
        {top, nz, px},    {top, px, pz},    {top, pz, nx},    {top, nx, nz},
        {bottom, px, nz}, {bottom, pz, px}, {bottom, nx, pz}, {bottom, nz, nx},
    };
    for (const SkyboxTriangle& t : octahedron)
        triangles.push_back(t);
    for (int pass = 0; pass < 3; ++pass)
        Subdivide(triangles);
    for (int pass = 0; pass < 2; ++pass)
        Refine(triangles, std::pow(0.5f, static_cast<float>(pass + 1)));
    vertices.clear();
    vertices.reserve(triangles.size() * 3);
    for (const SkyboxTriangle& t : triangles)
        for (const Vector3f& p : {t.a, t.b, t.c})
            vertices.push_back(SkyboxSphereVertex{p, kSkyboxWhite, p});
}

Matrix4x4f MakeInfiniteSkyboxProjection(const Matrix4x4f& projectionForNear, bool orthographic, float nearPlane)
{
    Matrix4x4f projection = projectionForNear;
    if (orthographic)
    {
        // With x and y scales of 1 and w taken from -z below, the identity becomes the 90 degree
        // view. The 1 at (3, 3) has to go, or w would be 1 - z.
        projection.SetIdentity();
        projection.Get(3, 3) = 0.0f;
    }
    // The camera's own depth terms are dropped, while its x and y rows keep the field of view. At
    // z = -n depth is about 0.999999n - 1.999999n = -n and w is n, a ratio of -1; far away the
    // ratio nears 0.999999, just short of the far limit of 1.
    projection.Get(2, 0) = 0.0f;
    projection.Get(2, 1) = 0.0f;
    projection.Get(2, 2) = -0.99999899f;
    projection.Get(2, 3) = -1.999999f * nearPlane;
    projection.Get(3, 2) = -1.0f;
    return projection;
}

float GetSkyboxNearPlane(float cameraNear)
{
    return 0.01f * cameraNear;
}

float GetSkyboxScale(float cameraFar)
{
    return 10.0f * cameraFar;
}

Vector3f GetSkyboxSunDirection(const Quaternionf& sunRotation)
{
    Matrix4x4f rotation;
    rotation.SetTR(Vector3f(0, 0, 0), sunRotation);
    // The third column is where the rotation takes (0, 0, 1), so an unrotated sun gives (0, 0,
    // -1).
    return Vector3f(-rotation.Get(0, 2), -rotation.Get(1, 2), -rotation.Get(2, 2));
}

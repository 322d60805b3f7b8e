/*
 * Builds the triangle meshes that deferred lights are drawn with. The sphere starts as an
 * icosahedron and each pass splits its faces through Midpoint, which shares one new corner between
 * the two faces of an edge. A flat face cuts below the sphere its corners lie on, so the finished
 * mesh is measured with NearestFaceDistance and enlarged by that amount. The pyramid is a fixed
 * table.
 */
#include "Tools/kestrum-datagen/LightVolumeMeshes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <utility>

namespace
{
// The vector must not have length zero, since each part is divided by the length.
Vector3f Normalized(const Vector3f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return Vector3f(v.x / length, v.y / length, v.z / length);
}

// The index of the corner halfway along the edge, on the unit sphere, made once per edge.
int32_t Midpoint(LightVolumeGeometry& geometry, std::map<std::pair<int32_t, int32_t>, int32_t>& made, int32_t a,
                 int32_t b)
{
    // The smaller index goes first, so the edge 5-11 in one face and 11-5 in its neighbour give
    // the same key. Without this the faces would get separate corners.
    const auto key = std::make_pair(std::min(a, b), std::max(a, b));
    const auto found = made.find(key);
    if (found != made.end())
        return found->second;
    const Vector3f& p = geometry.vertices[static_cast<size_t>(a)];
    const Vector3f& q = geometry.vertices[static_cast<size_t>(b)];
    geometry.vertices.push_back(Normalized(Vector3f(p.x + q.x, p.y + q.y, p.z + q.z)));
    const auto index = static_cast<int32_t>(geometry.vertices.size() - 1);
    made[key] = index;
    return index;
}

// How far the nearest face plane lies from the centre.
float NearestFaceDistance(const LightVolumeGeometry& geometry)
{
    // The corners still lie on the unit sphere here, so no face plane can be farther out than 1.
    float nearest = 1.0f;
    for (size_t i = 0; i + 2 < geometry.triangles.size(); i += 3)
    {
        const Vector3f& a = geometry.vertices[static_cast<size_t>(geometry.triangles[i])];
        const Vector3f& b = geometry.vertices[static_cast<size_t>(geometry.triangles[i + 1])];
        const Vector3f& c = geometry.vertices[static_cast<size_t>(geometry.triangles[i + 2])];
        const Vector3f u(b.x - a.x, b.y - a.y, b.z - a.z);
        const Vector3f v(c.x - a.x, c.y - a.y, c.z - a.z);
        // With n of length 1, its dot product with any corner of the face is the plane's distance
        // from the origin; fabs makes the winding irrelevant.
        const Vector3f n = Normalized(Vector3f(u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x));
        nearest = std::min(nearest, std::fabs(n.x * a.x + n.y * a.y + n.z * a.z));
    }
    return nearest;
}
}

LightVolumeGeometry MakeLightSphere(int subdivisions)
{
    LightVolumeGeometry geometry;
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    const float corners[12][3] = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                  {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (const auto& c : corners)
        geometry.vertices.push_back(Normalized(Vector3f(c[0], c[1], c[2])));
    geometry.triangles = {0, 11, 5,  0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
                          4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3,  9,  4, 3,  4,  2, 3, 2, 6, 3,
                          6, 8,  3,  8, 9,  4, 9, 5, 2, 4, 11, 6,  2, 10, 8,  6, 7, 9, 8, 1};
    // Each pass turns one face into four: 0 passes leave 12 corners and 20 faces, 1 pass gives 42
    // corners and 80 faces.
    for (int s = 0; s < subdivisions; ++s)
    {
        std::map<std::pair<int32_t, int32_t>, int32_t> made;
        std::vector<int32_t> finer;
        for (size_t i = 0; i + 2 < geometry.triangles.size(); i += 3)
        {
            const int32_t a = geometry.triangles[i];
            const int32_t b = geometry.triangles[i + 1];
            const int32_t c = geometry.triangles[i + 2];
            const int32_t ab = Midpoint(geometry, made, a, b);
            const int32_t bc = Midpoint(geometry, made, b, c);
            const int32_t ca = Midpoint(geometry, made, c, a);
            // Three corner triangles and the middle one, each listed in the turning direction of
            // the face it came from.
            finer.insert(finer.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        geometry.triangles = std::move(finer);
    }
    // Pushed out until the faces, not only the corners, clear the unit sphere.
    const float scale = 1.0f / NearestFaceDistance(geometry);
    for (Vector3f& v : geometry.vertices)
        v = Vector3f(v.x * scale, v.y * scale, v.z * scale);
    return geometry;
}

LightVolumeGeometry MakeLightPyramid()
{
    LightVolumeGeometry geometry;
    geometry.vertices = {Vector3f(0, 0, 0), Vector3f(-1, -1, 1), Vector3f(1, -1, 1), Vector3f(1, 1, 1),
                         Vector3f(-1, 1, 1)};
    // Four sides, then the base as two triangles, all wound so that the cross product of their
    // edges points outwards.
    geometry.triangles = {0, 2, 1, 0, 3, 2, 0, 4, 3, 0, 1, 4, 1, 2, 3, 1, 3, 4};
    return geometry;
}

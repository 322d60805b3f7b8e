/*
 * Builds a triangulated convex hull by growing a tetrahedron one point at a time. StartTetrahedron
 * picks four corners that span a volume, and ComputeConvexHull then removes the faces each outside
 * point can see and closes the gap with new ones. Faces hold indices into the input points until
 * the end, when the surviving points are copied out and the indices renumbered. One tolerance,
 * scaled to the input, decides throughout what counts as outside.
 */
#include "Platform/PhysX/KitConvexHull.h"

#include <algorithm>
#include <cmath>

// An incremental hull: a first tetrahedron of far-apart points, then each further point outside
// the hull replaces the faces it sees by a fan from the horizon to itself.
namespace kit3d
{
namespace
{
struct HullFace
{
    uint32_t v[3];
    Vec3 normal;
    float offset;
};

HullFace MakeFace(const KitArray<Vec3>& points, uint32_t a, uint32_t b, uint32_t c)
{
    HullFace face{{a, b, c}, Vec3::Zero(), 0.0f};
    // The winding a, b, c sets which way the normal points, so swapping b and c turns the face
    // over.
    face.normal = (points[b] - points[a]).cross(points[c] - points[a]).getNormalized();
    face.offset = face.normal.dot(points[a]);
    return face;
}

float DistanceAbove(const HullFace& face, const Vec3& point)
{
    // Positive on the side the normal points to, which for a finished hull face is outside.
    return face.normal.dot(point) - face.offset;
}

// The index of the point farthest by the measure, or the count when every point measures 0.
template<class Measure>
uint32_t Farthest(const KitArray<Vec3>& points, float tolerance, Measure measure)
{
    uint32_t best = static_cast<uint32_t>(points.size());
    // Starting at the tolerance makes a point count only when it measures more than that, and the
    // strict comparison keeps the earliest of equal points.
    float bestValue = tolerance;
    for (uint32_t i = 0; i < points.size(); ++i)
    {
        const float value = measure(points[i]);
        if (value > bestValue)
        {
            bestValue = value;
            best = i;
        }
    }
    return best;
}

float ScaleOf(const KitArray<Vec3>& points)
{
    float extent = 0.0f;
    for (const Vec3& p : points)
        extent = std::max(extent, p.abs().maxElement());
    // The floor keeps the tolerance above zero even when all points sit at the origin.
    return std::max(extent, 1e-6f);
}

// Each corner is the point farthest from what the earlier ones span: a point, then a line, then a
// plane. A step that finds nothing beyond the tolerance means the points coincide, lie on a line
// or lie on a plane, and there is no hull.
bool StartTetrahedron(const KitArray<Vec3>& points, float tolerance, uint32_t corners[4])
{
    const uint32_t count = static_cast<uint32_t>(points.size());
    corners[0] = 0;
    corners[1] = Farthest(points, tolerance, [&](const Vec3& p) { return (p - points[0]).magnitude(); });
    if (corners[1] == count)
        return false;
    const Vec3 axis = (points[corners[1]] - points[0]).getNormalized();
    corners[2] = Farthest(points, tolerance, [&](const Vec3& p) { return (p - points[0]).cross(axis).magnitude(); });
    if (corners[2] == count)
        return false;
    const Vec3 normal = (points[corners[1]] - points[0]).cross(points[corners[2]] - points[0]).getNormalized();
    corners[3] = Farthest(points, tolerance, [&](const Vec3& p) { return std::fabs(normal.dot(p - points[0])); });
    return corners[3] != count;
}
}

bool ComputeConvexHull(const KitArray<Vec3>& points, KitArray<Vec3>& vertices, KitArray<uint16_t>& faces)
{
    // The outputs are emptied first, so they stay empty on failure; the input must therefore not
    // be the same array as vertices.
    vertices.clear();
    faces.clear();
    // Face indices are 16 bits wide, so 65536 points, numbered 0 to 65535, are the most that fit.
    if (points.size() < 4 || points.size() > 65536)
        return false;
    const float tolerance = ScaleOf(points) * 1e-5f;
    uint32_t corners[4];
    if (!StartTetrahedron(points, tolerance, corners))
        return false;
    // The average of the four corners lies strictly within the tetrahedron and serves to tell the
    // outer side of each first face.
    Vec3 inside = Vec3::Zero();
    for (uint32_t corner : corners)
        inside += points[corner] * 0.25f;

    KitArray<HullFace> hull;
    const uint32_t tetrahedron[4][3] = {{0, 1, 2}, {0, 3, 1}, {0, 2, 3}, {1, 3, 2}};
    for (const auto& t : tetrahedron)
    {
        HullFace face = MakeFace(points, corners[t[0]], corners[t[1]], corners[t[2]]);
        if (DistanceAbove(face, inside) > 0.0f)
            face = MakeFace(points, corners[t[0]], corners[t[2]], corners[t[1]]);
        hull.push_back(face);
    }

    KitArray<std::pair<uint32_t, uint32_t>> visibleEdges;
    // The four corners come round again here, but they lie on the hull within the tolerance, see
    // no face and are skipped.
    for (uint32_t i = 0; i < points.size(); ++i)
    {
        visibleEdges.clear();
        KitArray<HullFace> kept;
        for (const HullFace& face : hull)
        {
            if (DistanceAbove(face, points[i]) > tolerance)
                for (int e = 0; e < 3; ++e)
                    visibleEdges.emplace_back(face.v[e], face.v[(e + 1) % 3]);
            else
                kept.push_back(face);
        }
        if (visibleEdges.empty())
            continue;
        // The horizon: edges of seen faces whose twin belongs to a face not seen.
        for (const auto& edge : visibleEdges)
        {
            const bool twinSeen = std::find(visibleEdges.begin(), visibleEdges.end(),
                                            std::make_pair(edge.second, edge.first)) != visibleEdges.end();
            // The new face keeps the edge's direction from the face it replaces, so it stays wound
            // outwards and still pairs with the neighbour across the horizon.
            if (!twinSeen)
                kept.push_back(MakeFace(points, edge.first, edge.second, i));
        }
        hull.swap(kept);
    }

    // Keep the hull's vertices in the points' order and renumber the faces over them.
    KitArray<uint32_t> newIndex(points.size(), UINT32_MAX);
    // Zero only marks a point as used; the next loop overwrites each mark with the final index as
    // it reaches it.
    for (const HullFace& face : hull)
        for (uint32_t v : face.v)
            newIndex[v] = 0;
    for (uint32_t i = 0; i < points.size(); ++i)
        if (newIndex[i] == 0)
        {
            newIndex[i] = static_cast<uint32_t>(vertices.size());
            vertices.push_back(points[i]);
        }
    for (const HullFace& face : hull)
        for (uint32_t v : face.v)
            faces.push_back(static_cast<uint16_t>(newIndex[v]));
    return true;
}
}

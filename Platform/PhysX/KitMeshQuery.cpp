/*
 * Answers ray casts against cooked triangle meshes and hulls, and finds the box around either at a
 * pose. The casts walk the faces one after another and scale the stored vertices as they go, so
 * the ray must be given in the shape's own frame, before its pose. Both allow for a mirroring
 * scale, which would otherwise turn the normals inward. The caller's hit is written only when a
 * cast returns true. Mesh pointers are followed without a test, so the geometry must hold one.
 */
#include "Platform/PhysX/KitMeshQuery.h"

#include "Platform/PhysX/KitMeshes.h"

#include <cmath>

namespace kit3d
{
namespace
{
// A scale with an odd number of negative axes turns the winding over.
bool MirrorsWinding(const Vec3& scale)
{
    // A scale of (-1, 1, 1) gives -1 and mirrors; (-1, -1, 1) gives 1 and is only a half turn.
    return scale.x * scale.y * scale.z < 0.0f;
}

// Möller-Trumbore against the front of the triangle; t within [0, maxDistance].
bool RayTriangle(const Vec3& origin, const Vec3& direction, const Vec3& a, const Vec3& b, const Vec3& c,
                 float maxDistance, float& t, float& u, float& v)
{
    const Vec3 edge1 = b - a, edge2 = c - a;
    const Vec3 p = direction.cross(edge2);
    // Positive when the ray runs against the face normal. For a (0,0,0), b (1,0,0), c (0,1,0) and
    // direction (0,0,-1) it is 1; from the origin (0.25, 0.25, 2) the steps below then give u
    // 0.25, v 0.25 and t 2.
    const float determinant = edge1.dot(p);
    // Parallel rays and rays meeting the back of the face miss.
    if (determinant <= 1e-12f)
        return false;
    const float inverse = 1.0f / determinant;
    const Vec3 s = origin - a;
    u = s.dot(p) * inverse;
    if (u < 0.0f || u > 1.0f)
        return false;
    const Vec3 q = s.cross(edge1);
    v = direction.dot(q) * inverse;
    if (v < 0.0f || u + v > 1.0f)
        return false;
    t = edge2.dot(q) * inverse;
    return t >= 0.0f && t <= maxDistance;
}
}

bool RaycastTriangleMesh(const TriangleMeshGeometry& geometry, const Vec3& origin, const Vec3& direction,
                         float maxDistance, MeshRayHit& hit)
{
    const TriangleMesh& mesh = *geometry.triangleMesh;
    const Vec3& scale = geometry.scale.scale;
    const bool mirrored = MirrorsWinding(scale);
    const Vec3* vertices = mesh.getVertices();
    const uint16_t* triangles = mesh.getTriangles();
    bool found = false;
    for (uint32_t i = 0; i < mesh.getNbTriangles(); ++i)
    {
        const Vec3 a = vertices[triangles[3 * i]].multiply(scale);
        Vec3 b = vertices[triangles[3 * i + 1]].multiply(scale);
        Vec3 c = vertices[triangles[3 * i + 2]].multiply(scale);
        // Swapping the corners, rather than negating a normal, mends both the front-face test and
        // the normal computed from the same edges.
        if (mirrored)
            std::swap(b, c);
        float t, u, v;
        if (!RayTriangle(origin, direction, a, b, c, found ? hit.distance : maxDistance, t, u, v))
            continue;
        // RayTriangle accepts a distance equal to its limit, so this keeps the lower-numbered
        // triangle on a tie, as on a shared edge.
        if (found && t >= hit.distance)
            continue;
        found = true;
        hit.distance = t;
        hit.normal = (b - a).cross(c - a).getNormalized();
        hit.faceIndex = i;
        hit.u = u;
        hit.v = v;
    }
    return found;
}

// Clips the ray against the plane of each face: enter is the last plane crossed going in, exit the
// first crossed going out, and the hull is hit where the two leave a span. This holds only for a
// convex shape.
bool RaycastConvexMesh(const ConvexMeshGeometry& geometry, const Vec3& origin, const Vec3& direction, float maxDistance,
                       MeshRayHit& hit)
{
    const ConvexMesh& hull = *geometry.convexMesh;
    const Vec3& scale = geometry.scale.scale;
    const bool mirrored = MirrorsWinding(scale);
    float enter = -kMaxFloat, exit = kMaxFloat;
    Vec3 enterNormal = -direction;
    for (uint32_t f = 0; f < hull.getNbPolygons(); ++f)
    {
        const uint16_t* face = hull.getIndexBuffer() + 3 * f;
        const Vec3 a = hull.getVertices()[face[0]].multiply(scale);
        const Vec3 b = hull.getVertices()[face[1]].multiply(scale);
        const Vec3 c = hull.getVertices()[face[2]].multiply(scale);
        Vec3 normal = (b - a).cross(c - a).getNormalized();
        if (mirrored)
            normal = -normal;
        const float height = normal.dot(origin - a);
        const float speed = normal.dot(direction);
        // A parallel ray never crosses this plane: outside it the hull is missed, inside or on it
        // the face sets no limit.
        if (speed == 0.0f)
        {
            if (height > 0.0f)
                return false;
            continue;
        }
        // From x = 3 towards -x, the face at x = 1 has height 2 and speed -1, so t is 2; the face
        // at x = -1 has height -4 and speed 1, so t is 4.
        const float t = -height / speed;
        if (speed < 0.0f)
        {
            if (t > enter)
            {
                enter = t;
                enterNormal = normal;
            }
        }
        else if (t < exit)
            exit = t;
        if (enter > exit)
            return false;
    }
    // The first case is a hull wholly behind the origin, the second one beyond reach.
    if (exit < 0.0f || enter > maxDistance)
        return false;
    // Clears whatever the caller's hit held before, so faceIndex stays all bits set for a hull.
    hit = MeshRayHit();
    if (enter <= 0.0f)
    {
        // Inside the hull.
        hit.distance = 0.0f;
        hit.normal = -direction;
        return true;
    }
    hit.distance = enter;
    hit.normal = enterNormal;
    return true;
}

Bounds3 MeshWorldBounds(const Geometry& geometry, const Transform& pose)
{
    const Vec3* vertices = nullptr;
    uint32_t count = 0;
    Vec3 scale;
    if (geometry.getType() == GeometryType::eTRIANGLEMESH)
    {
        const TriangleMeshGeometry& triangles = static_cast<const TriangleMeshGeometry&>(geometry);
        vertices = triangles.triangleMesh->getVertices();
        count = triangles.triangleMesh->getNbVertices();
        scale = triangles.scale.scale;
    }
    else if (geometry.getType() == GeometryType::eCONVEXMESH)
    {
        const ConvexMeshGeometry& convex = static_cast<const ConvexMeshGeometry&>(geometry);
        vertices = convex.convexMesh->getVertices();
        count = convex.convexMesh->getNbVertices();
        scale = convex.scale.scale;
    }
    // Each vertex is posed separately, which gives a tighter box than posing the corners of a
    // local one.
    Bounds3 bounds = Bounds3::Empty();
    for (uint32_t i = 0; i < count; ++i)
        bounds.include(pose.transform(vertices[i].multiply(scale)));
    // Other geometry kinds leave the count at 0 and get a box of no size at the pose's position.
    if (bounds.isEmpty())
        return Bounds3::CentreExtents(pose.p, Vec3::Zero());
    return bounds;
}
}

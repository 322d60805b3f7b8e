/*
 * Finds where a triangle mesh or convex hull touches another shape and fills a manifold with
 * points, separations and one shared normal pointing from the mesh to the other shape. Vertices
 * are first scaled and posed into world space, so all tests run there. Hull pairs search for the
 * axis of least overlap; the other supported pairs test the faces one by one and gather
 * candidates. FillMeshManifold then takes the deepest candidate's normal and keeps the points that
 * agree with it. Separations are negative when the shapes penetrate, and contacts up to the margin
 * apart are still reported.
 */
#include "Platform/PhysX/KitMeshContacts.h"

#include "Platform/PhysX/KitClosestPoints.h"
#include "Platform/PhysX/KitMeshes.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace kit3d
{
namespace
{
// Below this distance an offset is too short to give a reliable direction.
constexpr float kMeshContactTiny = 1e-9f;
// A candidate joins the manifold when its normal is within about 45 degrees of the deepest one's.
constexpr float kSameNormal = 0.7f;

// One possible contact. The position lies midway between the two surfaces, except for mesh
// vertices found near a box, which are used as they are; the separation is below zero for
// penetration.
struct MeshContactCandidate
{
    Vec3 position;
    Vec3 normal;
    float separation;
};

// The mesh's vertices in world space and its faces (three indices each, front side outwards).
struct MeshInWorld
{
    std::vector<Vec3> vertices;
    // Points into the mesh object's own index data and is not owned here, so the mesh must outlive
    // this struct; only the vertices are copied.
    const uint16_t* faces = nullptr;
    uint32_t faceCount = 0;
    bool mirrored = false;
};

// Returns false for any geometry that is neither a triangle mesh nor a convex mesh, leaving the
// output untouched.
bool MakeWorldMesh(const GeometryHolder& geometry, const Transform& pose, MeshInWorld& mesh)
{
    const Vec3* vertices = nullptr;
    uint32_t vertexCount = 0;
    Vec3 scale;
    if (geometry.getType() == GeometryType::eTRIANGLEMESH)
    {
        const TriangleMesh& triangles = *geometry.triangleMesh().triangleMesh;
        vertices = triangles.getVertices();
        vertexCount = triangles.getNbVertices();
        mesh.faces = triangles.getTriangles();
        mesh.faceCount = triangles.getNbTriangles();
        scale = geometry.triangleMesh().scale.scale;
    }
    else if (geometry.getType() == GeometryType::eCONVEXMESH)
    {
        const ConvexMesh& hull = *geometry.convexMesh().convexMesh;
        vertices = hull.getVertices();
        vertexCount = hull.getNbVertices();
        // Hull faces are read the same way as mesh triangles, three consecutive indices for each
        // polygon, so the loops over faces need not tell the two kinds apart.
        mesh.faces = hull.getIndexBuffer();
        mesh.faceCount = hull.getNbPolygons();
        scale = geometry.convexMesh().scale.scale;
    }
    else
        return false;
    // An odd number of negative factors turns the shape inside out and reverses the winding of its
    // faces: (-1, 1, 1) mirrors, while (-1, -1, 1) is only a half turn.
    mesh.mirrored = scale.x * scale.y * scale.z < 0.0f;
    mesh.vertices.reserve(vertexCount);
    // Scaling acts along the mesh's own axes, so it has to precede the pose.
    for (uint32_t i = 0; i < vertexCount; ++i)
        mesh.vertices.push_back(pose.transform(vertices[i].multiply(scale)));
    return true;
}

// The point of triangle abc closest to p (by the Voronoi regions of its corners and edges).
Vec3 ClosestPointOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c)
{
    const Vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = ab.dot(ap), d2 = ac.dot(ap);
    // Both projections point away from the triangle, so the corner a is nearest. The same test
    // follows for b and c.
    if (d1 <= 0.0f && d2 <= 0.0f)
        return a;
    const Vec3 bp = p - b;
    const float d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0.0f && d4 <= d3)
        return b;
    // vc is the unscaled weight of corner c; at or below zero the point lies on or outside edge
    // ab. For a = (0, 0, 0), b = (2, 0, 0), c = (0, 2, 0) and p = (1, -1, 0), d1 = 2 and d3 = -2,
    // vc is -8, and the result is halfway along ab, (1, 0, 0).
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
        return a + ab * (d1 / (d1 - d3));
    const Vec3 cp = p - c;
    const float d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0.0f && d5 <= d6)
        return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
        return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Inside all edges the three weights sum to a positive number, which scales them to
    // barycentric coordinates. With the same triangle and p = (0.5, 0.5, 3), va, vb and vc are 8,
    // 4 and 4, giving (0.5, 0.5, 0).
    const float denominator = 1.0f / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

// Adds at most one candidate. A sphere of radius 1 centred 0.8 above the face has separation -0.2,
// and its contact lies 0.1 below the face, midway between the face and the sphere's lowest point.
void SphereAgainstFace(const Vec3& centre, float radius, const Vec3& a, const Vec3& b, const Vec3& c,
                       const Vec3& faceNormal, float margin, std::vector<MeshContactCandidate>& candidates)
{
    const Vec3 closest = ClosestPointOnTriangle(centre, a, b, c);
    const Vec3 offset = centre - closest;
    const float distance = offset.magnitude();
    const float separation = distance - radius;
    if (separation > margin)
        return;
    // With the centre on the face itself the offset has no direction, so the face normal is used
    // instead.
    const Vec3 normal = distance > kMeshContactTiny ? offset / distance : faceNormal;
    candidates.push_back({closest + normal * (separation * 0.5f), normal, separation});
}

// A point of the other shape (a box corner, a hull's vertex) below the face's plane whose foot lies
// on the face.
void PointsAgainstFace(const Vec3* points, size_t count, float depthLimit, const Vec3& a, const Vec3& b, const Vec3& c,
                       const Vec3& normal, float margin, std::vector<MeshContactCandidate>& candidates)
{
    for (const Vec3& corner : std::span(points, count))
    {
        const float height = normal.dot(corner - a);
        // Heights are signed along the face normal. The depth limit drops points further behind
        // the plane than the whole shape is wide, which belong to some other side of the mesh.
        if (height > margin || height < -depthLimit)
            continue;
        const Vec3 foot = corner - normal * height;
        // A foot on the face is its own closest point; the tolerance is a squared length, so it
        // allows about 0.00001 of distance.
        if ((ClosestPointOnTriangle(foot, a, b, c) - foot).magnitudeSquared() > 1e-10f)
            continue;
        candidates.push_back({corner - normal * (height * 0.5f), normal, height});
    }
}

void WorldBoxCorners(const Transform& pose, const Vec3& h, Vec3 (&corners)[8])
{
    // The three low bits of i choose the signs of x, y and z: i = 5 gives (+x, -y, +z).
    for (int i = 0; i < 8; ++i)
        corners[i] = pose.transform(Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
}

// The deepest candidate's normal, and the deepest points that share it.
bool FillMeshManifold(std::vector<MeshContactCandidate>& candidates, Manifold& manifold)
{
    if (candidates.empty())
        return false;
    // Deepest first: the front candidate then sets the normal, points are offered to the manifold
    // in order of depth, and of several copies of one point the deepest is kept.
    std::sort(candidates.begin(), candidates.end(),
              [](const MeshContactCandidate& x, const MeshContactCandidate& y) { return x.separation < y.separation; });
    manifold.normal = candidates.front().normal;
    for (const MeshContactCandidate& candidate : candidates)
    {
        if (candidate.normal.dot(manifold.normal) <= kSameNormal)
            continue;
        // Faces sharing an edge or a corner find the same point once each: keep it once.
        const bool known =
            std::any_of(manifold.points, manifold.points + manifold.pointCount, [&](const ManifoldPoint& point) {
                // Compares only with the points stored so far, so pointCount must be zero when
                // filling starts, as GenerateMeshContacts sees to. The limit is squared and means
                // a distance of 0.0001.
                return (point.position - candidate.position).magnitudeSquared() < 1e-8f;
            });
        if (!known)
            manifold.add(candidate.position, candidate.separation);
    }
    return manifold.pointCount > 0;
}

// The mesh's face f as three world corners in front-side order, and its outward normal.
struct WorldFace
{
    Vec3 a, b, c, normal;
};

WorldFace FaceOf(const MeshInWorld& mesh, uint32_t f)
{
    const uint16_t* face = mesh.faces + 3 * f;
    WorldFace world{mesh.vertices[face[0]], mesh.vertices[face[1]], mesh.vertices[face[2]], Vec3()};
    // Mirroring reversed the winding; exchanging two corners makes the cross product point
    // outwards again.
    if (mesh.mirrored)
        std::swap(world.b, world.c);
    world.normal = (world.b - world.a).cross(world.c - world.a).getNormalized();
    return world;
}

// How far the points reach along the direction, least and most.
void Extent(const std::vector<Vec3>& points, const Vec3& direction, float& least, float& most)
{
    // Starts inverted, so the first point sets both limits.
    least = kMaxFloat;
    most = -kMaxFloat;
    for (const Vec3& point : points)
    {
        least = std::min(least, direction.dot(point));
        most = std::max(most, direction.dot(point));
    }
}

// Whether the point lies within the hull's side faces: those not facing along the contact normal.
bool WithinSides(const MeshInWorld& hull, const Vec3& point, const Vec3& normal, float margin)
{
    for (uint32_t f = 0; f < hull.faceCount; ++f)
    {
        const WorldFace face = FaceOf(hull, f);
        // Faces within about 8 degrees of the contact axis are left out, because the caller
        // already measures depth along that axis. For the remaining faces the point may stand
        // outside by no more than the margin.
        if (std::fabs(face.normal.dot(normal)) < 0.99f && face.normal.dot(point - face.a) > margin)
            return false;
    }
    return true;
}

// Two hulls: the face normal of either along which they overlap least decides the normal (first
// towards second); each hull's vertices within that overlap and within the other's sides touch,
// which for faces lying on each other gives the corners of their common patch. Without such a
// vertex (edges crossing) the second hull's deepest vertex holds them apart.
bool HullHullContacts(const MeshInWorld& first, const MeshInWorld& second, float margin, Manifold& manifold)
{
    Vec3 normal;
    float gap = -kMaxFloat;
    auto tryAxis = [&](const Vec3& direction) {
        float firstLeast, firstMost, secondLeast, secondMost;
        Extent(first.vertices, direction, firstLeast, firstMost);
        Extent(second.vertices, direction, secondLeast, secondMost);
        // The gap is negative for overlap, so the largest gap is the least overlap: with first at
        // 0..2 and second at 1.5..3 it is -0.5, which beats an axis with -1.2. A tie keeps the
        // earlier axis, which favours the first hull's faces.
        if (secondLeast - firstMost > gap)
        {
            gap = secondLeast - firstMost;
            normal = direction;
        }
    };
    for (uint32_t f = 0; f < first.faceCount; ++f)
        tryAxis(FaceOf(first, f).normal);
    // The second hull's normals point out of it, so they are negated to keep the direction from
    // first to second.
    for (uint32_t f = 0; f < second.faceCount; ++f)
        tryAxis(-FaceOf(second, f).normal);
    // An axis along which the hulls are further apart than the margin proves that they do not
    // touch.
    if (gap > margin)
        return false;
    float firstLeast, firstMost, secondLeast, secondMost;
    // Measured again for the chosen normal, as the limits found while trying axes were local to
    // each try.
    Extent(first.vertices, normal, firstLeast, firstMost);
    Extent(second.vertices, normal, secondLeast, secondMost);
    std::vector<MeshContactCandidate> candidates;
    for (const Vec3& vertex : second.vertices)
    {
        // Depth of the second hull's vertex below the first hull's furthest plane; half of it is
        // taken back so that the contact lies midway.
        const float separation = normal.dot(vertex) - firstMost;
        if (separation <= margin && WithinSides(first, vertex, normal, margin))
            candidates.push_back({vertex - normal * (separation * 0.5f), normal, separation});
    }
    for (const Vec3& vertex : first.vertices)
    {
        // The mirror case: the first hull's vertex against the second's nearest plane, hence the
        // opposite sign in the subtraction and in the shift.
        const float separation = secondLeast - normal.dot(vertex);
        if (separation <= margin && WithinSides(second, vertex, normal, margin))
            candidates.push_back({vertex + normal * (separation * 0.5f), normal, separation});
    }
    if (candidates.empty())
    {
        // The vertex reaching furthest against the normal stands in as a single contact, with the
        // overall gap as its separation.
        const auto deepest =
            std::min_element(second.vertices.begin(), second.vertices.end(),
                             [&](const Vec3& x, const Vec3& y) { return normal.dot(x) < normal.dot(y); });
        candidates.push_back({*deepest - normal * (gap * 0.5f), normal, gap});
    }
    return FillMeshManifold(candidates, manifold);
}

// A hull against a triangle mesh (the mesh first): the hull's vertices below the mesh's faces.
bool TrianglesHullContacts(const MeshInWorld& triangles, const MeshInWorld& hull, float margin, Manifold& manifold)
{
    Vec3 least(kMaxFloat, kMaxFloat, kMaxFloat), most(-kMaxFloat, -kMaxFloat, -kMaxFloat);
    for (const Vec3& vertex : hull.vertices)
    {
        least = Vec3(std::min(least.x, vertex.x), std::min(least.y, vertex.y), std::min(least.z, vertex.z));
        most = Vec3(std::max(most.x, vertex.x), std::max(most.y, vertex.y), std::max(most.z, vertex.z));
    }
    // The longest side of the hull's world box bounds how far behind a face a vertex may lie and
    // still count.
    const float depthLimit = (most - least).maxElement();
    std::vector<MeshContactCandidate> candidates;
    for (uint32_t f = 0; f < triangles.faceCount; ++f)
    {
        const WorldFace face = FaceOf(triangles, f);
        PointsAgainstFace(hull.vertices.data(), hull.vertices.size(), depthLimit, face.a, face.b, face.c, face.normal,
                          margin, candidates);
    }
    return FillMeshManifold(candidates, manifold);
}
}

// Returns true only when at least one contact was stored. The first geometry must be a triangle
// mesh or a hull; the second may also be a sphere, capsule or box, and any other type gives false.
bool GenerateMeshContacts(const GeometryHolder& mesh, const Transform& meshPose, const GeometryHolder& other,
                          const Transform& otherPose, float margin, Manifold& manifold)
{
    // Cleared before the early returns, so a false result from them leaves no points of an earlier
    // call.
    manifold.pointCount = 0;
    MeshInWorld world;
    if (!MakeWorldMesh(mesh, meshPose, world))
        return false;
    const GeometryType kind = other.getType();
    if (kind == GeometryType::eCONVEXMESH || kind == GeometryType::eTRIANGLEMESH)
    {
        MeshInWorld otherWorld;
        // The result can be ignored, since the type was checked just above.
        MakeWorldMesh(other, otherPose, otherWorld);
        const bool meshIsHull = mesh.getType() == GeometryType::eCONVEXMESH;
        const bool otherIsHull = kind == GeometryType::eCONVEXMESH;
        if (meshIsHull && otherIsHull)
            return HullHullContacts(world, otherWorld, margin, manifold);
        if (otherIsHull)
            return TrianglesHullContacts(world, otherWorld, margin, manifold);
        if (!meshIsHull || !TrianglesHullContacts(otherWorld, world, margin, manifold))
            return false; // two triangle meshes have no inside to keep apart
        // The triangles were passed first, so the normal came out pointing from them to the hull;
        // turning it round restores the direction from mesh to other.
        manifold.normal = -manifold.normal;
        return true;
    }
    if (kind != GeometryType::eSPHERE && kind != GeometryType::eCAPSULE && kind != GeometryType::eBOX)
        return false;
    Vec3 corners[8];
    float depthLimit = 0.0f;
    if (kind == GeometryType::eBOX)
    {
        WorldBoxCorners(otherPose, other.box().halfExtents, corners);
        // The longest full side of the box: half extents (1, 2, 0.5) give 4.
        depthLimit = 2.0f * other.box().halfExtents.maxElement();
    }
    Vec3 segment[2] = {otherPose.p, otherPose.p};
    if (kind == GeometryType::eCAPSULE)
        CapsuleSegment(otherPose, other.capsule().halfHeight, segment[0], segment[1]);

    std::vector<MeshContactCandidate> candidates;
    for (uint32_t f = 0; f < world.faceCount; ++f)
    {
        const uint16_t* face = world.faces + 3 * f;
        const Vec3& a = world.vertices[face[0]];
        Vec3 b = world.vertices[face[1]];
        Vec3 c = world.vertices[face[2]];
        // The same winding repair as in FaceOf, needed before the normal is computed.
        if (world.mirrored)
            std::swap(b, c);
        const Vec3 normal = (b - a).cross(c - a).getNormalized();
        if (kind == GeometryType::eSPHERE)
            SphereAgainstFace(otherPose.p, other.sphere().radius, a, b, c, normal, margin, candidates);
        else if (kind == GeometryType::eCAPSULE)
            for (const Vec3& end : segment)
                SphereAgainstFace(end, other.capsule().radius, a, b, c, normal, margin, candidates);
        else
            PointsAgainstFace(corners, 8, depthLimit, a, b, c, normal, margin, candidates);
    }
    if (kind == GeometryType::eBOX)
    {
        // The mesh's own corners inside the box: the box's surface normal, turned from the mesh.
        const Vec3& h = other.box().halfExtents;
        // Testing the box's corners against the faces misses a mesh corner that pokes into the
        // middle of a box side, so the mesh's vertices are tested against the box as well.
        for (const Vec3& vertex : world.vertices)
        {
            Vec3 boxNormal;
            float distance;
            PointBox(vertex, otherPose, h, boxNormal, distance);
            // The distance serves directly as the separation, and vertices just outside the box
            // count up to the margin.
            if (distance <= margin)
                candidates.push_back({vertex, -boxNormal, distance});
        }
    }
    return FillMeshManifold(candidates, manifold);
}
}

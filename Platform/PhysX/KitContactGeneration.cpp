/*
 * Finds where two posed shapes touch and writes one shared normal and a few points into a
 * manifold. GenerateContacts empties the manifold, hands meshes to the mesh routine and sorts the
 * other pairs by shape order, so one routine serves both argument orders. The routines append
 * points, which is why the emptying must come first. When the shapes were swapped, the normal is
 * negated on the way out, so that it points from the first shape to the second. Separations are
 * negative for overlap, and points farther apart than the margin are dropped.
 */
#include "Platform/PhysX/KitContactGeneration.h"

#include "Platform/PhysX/KitClosestPoints.h"
#include "Platform/PhysX/KitMeshContacts.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kit3d
{
namespace
{
// Lengths and differences at or below this count as zero and are not divided by.
constexpr float kTiny = 1e-9f;

// Sphere against sphere: the normal along the centres (up when they coincide).
bool SphereSphere(const Vec3& c0, float r0, const Vec3& c1, float r1, float margin, Manifold& manifold)
{
    const Vec3 d = c1 - c0;
    const float distance = d.magnitude();
    // Below zero this is the depth of the overlap. With centres 3 apart and radii of 2, it is -1.
    const float separation = distance - r0 - r1;
    if (separation > margin)
        return false;
    manifold.normal = distance > kTiny ? d / distance : Vec3(0.0f, 1.0f, 0.0f);
    // Places the point midway between the two surfaces: for centres 3 apart and radii of 1, the
    // separation is 1 and the point lies 1.5 from c0.
    manifold.add(c0 + manifold.normal * (r0 + separation * 0.5f), separation);
    return true;
}

// A segment swept by a radius against a box (a sphere is a segment of one point): contacts at
// both ends and where the segment comes closest. The normal points from the box to the segment.
bool SweptSegmentBox(const Vec3& p0, const Vec3& p1, float radius, const Transform& boxPose, const Vec3& h,
                     float margin, Manifold& manifold)
{
    float closestDistanceSquared;
    // Solved in the box's frame, where the box is aligned to the axes. A rigid transform leaves
    // the parameter along the segment unchanged, so it can be used on the world points below.
    const float closest =
        ClosestSegmentBoxParameter(boxPose.transformInv(p0), boxPose.transformInv(p1), h, closestDistanceSquared);
    // The closest parameter comes first because the first point tested decides the manifold's
    // normal.
    const float parameters[3] = {closest, 0.0f, 1.0f};
    // A sphere arrives with both ends equal, and one test covers it.
    const int count = p0 == p1 ? 1 : 3;
    bool haveNormal = false;
    for (int index = 0; index < count; ++index)
    {
        // When the closest spot is itself an end, testing that end again would add the same
        // contact twice.
        if (index > 0 && std::fabs(parameters[index] - closest) < 1e-4f)
            continue;
        const Vec3 point = p0 + (p1 - p0) * parameters[index];
        Vec3 normal;
        float distance;
        PointBox(point, boxPose, h, normal, distance);
        // The manifold holds one normal for all its points, so the ends do not overwrite it. Their
        // own normals still serve to place their points and measure their separations.
        if (!haveNormal)
        {
            manifold.normal = normal;
            haveNormal = true;
        }
        const float separation = distance - radius;
        if (separation > margin)
            continue;
        const Vec3 surface = point - normal * distance;
        // Midway between the box's surface and the swept surface. For a segment point 1 above the
        // top and a radius of 1.2, the separation is -0.2 and the contact lies 0.1 below the top.
        manifold.add((surface + (point - normal * radius)) * 0.5f, separation);
    }
    return manifold.pointCount > 0;
}

bool CapsuleCapsule(const Vec3& a0, const Vec3& a1, float r0, const Vec3& b0, const Vec3& b1, float r1, float margin,
                    Manifold& manifold)
{
    float s, t;
    // The two closest points reduce the pair to two spheres, which also set the normal.
    ClosestSegmentSegment(a0, a1, b0, b1, s, t);
    const Vec3 p = a0 + (a1 - a0) * s;
    const Vec3 q = b0 + (b1 - b0) * t;
    if (!SphereSphere(p, r0, q, r1, margin, manifold))
        return false;
    // Nearly parallel capsules rest on a line: add the ends of the overlapping part.
    const Vec3 axis0 = (a1 - a0).getNormalized(), axis1 = (b1 - b0).getNormalized();
    // The cross product of unit axes is the sine of their angle, so 0.05 is about 3 degrees. More
    // tilted capsules keep the single point.
    if (axis0.cross(axis1).magnitude() > 0.05f)
        return true;
    for (const Vec3& end : {a0, a1})
    {
        const Vec3 other = b0 + (b1 - b0) * ClosestSegmentParameter(end, b0, b1);
        // Measured along the shared normal, not as a distance, so that it agrees with the normal
        // stored for the first point.
        const float separation = (other - end).dot(manifold.normal) - r0 - r1;
        // Skips an end that is already the closest point. A sphere, whose ends both equal p,
        // therefore never gets a second contact.
        if (separation <= margin && (end - p).magnitudeSquared() > 1e-6f)
            manifold.add(end + manifold.normal * (r0 + separation * 0.5f), separation);
    }
    return true;
}

// A box in world space; h[i] is the half extent along axes[i], and the code that projects boxes
// relies on those axes having unit length.
struct OrientedBox
{
    Vec3 centre;
    Vec3 axes[3];
    Vec3 h;
};

OrientedBox MakeBox(const Transform& pose, const Vec3& h)
{
    return OrientedBox{pose.p, {pose.q.getBasisVector0(), pose.q.getBasisVector1(), pose.q.getBasisVector2()}, h};
}

// Half the length of the box's shadow on the axis, which must be a unit vector for the result to
// be a distance. A cube with half extents of 1, turned 45 degrees to the axis, gives 0.71 + 0.71 =
// 1.41.
float ProjectedRadius(const OrientedBox& box, const Vec3& axis)
{
    return box.h.x * std::fabs(box.axes[0].dot(axis)) + box.h.y * std::fabs(box.axes[1].dot(axis)) +
           box.h.z * std::fabs(box.axes[2].dot(axis));
}

// Clips a convex polygon to the side (p - centre) . axis <= extent of a plane.
int ClipToPlane(const Vec3* in, int count, const Vec3& centre, const Vec3& axis, float extent, Vec3* out)
{
    // The out array must not be the in array: the last step reads the first corner again, after
    // results have been written.
    int written = 0;
    for (int i = 0; i < count; ++i)
    {
        const Vec3& a = in[i];
        const Vec3& b = in[(i + 1) % count];
        const float da = (a - centre).dot(axis) - extent;
        const float db = (b - centre).dot(axis) - extent;
        if (da <= 0.0f)
            out[written++] = a;
        // The edge crosses the plane, and da / (da - db) is how far along it: da = -1 and db = 3
        // cross at 0.25. The second test keeps a tiny divisor out.
        if ((da < 0.0f) != (db < 0.0f) && std::fabs(da - db) > kTiny)
            out[written++] = a + (b - a) * (da / (da - db));
    }
    return written;
}

// Contacts of the incident box's face on the reference box's face.
void FaceContacts(const OrientedBox& reference, int axis, const Vec3& referenceNormal, const OrientedBox& incident,
                  float margin, bool referenceIsFirst, Manifold& manifold)
{
    const Vec3 faceCentre = reference.centre + referenceNormal * reference.h[axis];
    int incidentAxis = 0;
    float best = -1.0f;
    for (int i = 0; i < 3; ++i)
    {
        // The incident face belongs to the axis most nearly parallel to the reference normal,
        // whichever way that axis points.
        const float alignment = std::fabs(incident.axes[i].dot(referenceNormal));
        if (alignment > best)
        {
            best = alignment;
            incidentAxis = i;
        }
    }
    // Picks the side that looks back at the reference box. If the reference normal and the
    // incident axis both point up, the sign is -1 and the bottom face is used.
    const float facing = incident.axes[incidentAxis].dot(referenceNormal) > 0.0f ? -1.0f : 1.0f;
    const Vec3 incidentCentre = incident.centre + incident.axes[incidentAxis] * (facing * incident.h[incidentAxis]);
    const int u = (incidentAxis + 1) % 3, v = (incidentAxis + 2) % 3;
    const Vec3 du = incident.axes[u] * incident.h[u], dv = incident.axes[v] * incident.h[v];
    // The corners go round the face in order, because clipping treats consecutive entries as
    // edges.
    Vec3 polygon[16] = {incidentCentre + du + dv, incidentCentre - du + dv, incidentCentre - du - dv,
                        incidentCentre + du - dv};
    Vec3 clipped[16];
    int count = 4;
    // The four side planes of the reference face: each clip at most adds one corner.
    for (int i = 1; i <= 2; ++i)
    {
        // The two axes other than the face's own: for axis 1 these are 2 and 0.
        const int tangent = (axis + i) % 3;
        for (const float side : {1.0f, -1.0f})
        {
            count = ClipToPlane(polygon, count, reference.centre, reference.axes[tangent] * side, reference.h[tangent],
                                clipped);
            // The clipped result becomes the input of the next plane.
            std::copy(clipped, clipped + count, polygon);
        }
    }
    // The reference normal points out of the reference box, so it needs turning when that is the
    // second box.
    manifold.normal = referenceIsFirst ? referenceNormal : -referenceNormal;
    ManifoldPoint candidates[16];
    int candidateCount = 0;
    for (int i = 0; i < count; ++i)
    {
        // Height above the reference face; corners below it have a negative value and are
        // penetrating.
        const float separation = (polygon[i] - faceCentre).dot(referenceNormal);
        if (separation <= margin)
            candidates[candidateCount++] =
                ManifoldPoint{polygon[i] - referenceNormal * (separation * 0.5f), separation};
    }
    // At most four points: the deepest, then each next the farthest from those kept.
    bool used[16] = {};
    // Each round must add its pick before the next begins, since later rounds measure against the
    // points already in the manifold. The second bound leaves an unused candidate for each round.
    for (uint32_t kept = 0; kept < Manifold::kMaxPoints && kept < static_cast<uint32_t>(candidateCount); ++kept)
    {
        int pick = -1;
        float score = -kMaxFloat;
        for (int i = 0; i < candidateCount; ++i)
        {
            if (used[i])
                continue;
            float value = -candidates[i].separation;
            if (kept > 0)
            {
                // From the second round on, the score is the squared distance to the nearest kept
                // point. With (0, 0) kept, (1, 1) scores 2 and beats (1, 0) with 1, which spreads
                // the contacts over the face.
                value = kMaxFloat;
                for (uint32_t k = 0; k < manifold.pointCount; ++k)
                    value = std::min(value, (candidates[i].position - manifold.points[k].position).magnitudeSquared());
            }
            if (value > score)
            {
                score = value;
                pick = i;
            }
        }
        used[pick] = true;
        manifold.add(candidates[pick].position, candidates[pick].separation);
    }
}

bool BoxBox(const Transform& pose0, const Vec3& h0, const Transform& pose1, const Vec3& h1, float margin,
            Manifold& manifold)
{
    // Separating axis test: two boxes are apart if their shadows are apart on one of their six
    // face axes or the nine cross products of their edges. The axis with the largest separation,
    // meaning the least overlap, decides the normal and the kind of contact.
    const OrientedBox a = MakeBox(pose0, h0), b = MakeBox(pose1, h1);
    const Vec3 offset = b.centre - a.centre;
    // Separation along an axis, with the axis turned to point from the first box to the second.
    const auto separationAlong = [&](Vec3 axis, Vec3& normal) {
        const float length = axis.magnitude();
        // Parallel edges have no usable cross product. The lowest float can neither separate the
        // boxes nor win the search.
        if (length < 1e-6f)
            return -kMaxFloat;
        axis = axis / length;
        const float distance = offset.dot(axis);
        normal = distance >= 0.0f ? axis : -axis;
        // The gap between the two shadows, negative when they overlap: centres 3 apart with radii
        // of 1 and 1.5 give 0.5.
        return std::fabs(distance) - ProjectedRadius(a, axis) - ProjectedRadius(b, axis);
    };
    float bestFace = -kMaxFloat;
    int bestFaceIndex = -1;
    Vec3 bestFaceNormal;
    for (int i = 0; i < 6; ++i)
    {
        Vec3 normal;
        const float separation = separationAlong(i < 3 ? a.axes[i] : b.axes[i - 3], normal);
        // One axis with a gap beyond the margin is enough to rule out contact.
        if (separation > margin)
            return false;
        // The second box's faces win only when clearly shallower: stable choice between frames.
        if (separation > bestFace + (i < 3 ? 0.0f : 1e-4f))
        {
            bestFace = separation;
            bestFaceIndex = i;
            bestFaceNormal = normal;
        }
    }
    float bestEdge = -kMaxFloat;
    int edge0 = -1, edge1 = -1;
    Vec3 bestEdgeNormal;
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            Vec3 normal;
            const float separation = separationAlong(a.axes[i].cross(b.axes[j]), normal);
            if (separation > margin)
                return false;
            if (separation > bestEdge)
            {
                bestEdge = separation;
                edge0 = i;
                edge1 = j;
                bestEdgeNormal = normal;
            }
        }
    }
    // An edge pair yields one point where a face can yield four, so it must be clearly better.
    // With a face at -0.1, an edge at -0.0995 still loses, while one at -0.05 wins.
    if (edge0 >= 0 && bestEdge > bestFace + 1e-3f)
    {
        const Vec3& n = bestEdgeNormal;
        // Starting from each centre, the loop moves along the two axes other than the edge's own,
        // towards the other box. It ends at the midpoint of the edge that faces the other box; the
        // signs differ because n points from a to b.
        Vec3 onA = a.centre, onB = b.centre;
        for (int k = 0; k < 3; ++k)
        {
            if (k != edge0)
                onA += a.axes[k] * (a.h[k] * (a.axes[k].dot(n) > 0.0f ? 1.0f : -1.0f));
            if (k != edge1)
                onB += b.axes[k] * (b.h[k] * (b.axes[k].dot(n) > 0.0f ? -1.0f : 1.0f));
        }
        const Vec3 extentA = a.axes[edge0] * a.h[edge0], extentB = b.axes[edge1] * b.h[edge1];
        float s, t;
        ClosestSegmentSegment(onA - extentA, onA + extentA, onB - extentB, onB + extentB, s, t);
        // The parameter runs over the whole edge, two half extents long, so s = 0.5 gives its
        // midpoint.
        const Vec3 p = onA - extentA + extentA * (2.0f * s);
        const Vec3 q = onB - extentB + extentB * (2.0f * t);
        manifold.normal = n;
        manifold.add((p + q) * 0.5f, (q - p).dot(n));
        return true;
    }
    // FaceContacts expects a normal leading out of the reference box. For a face of b it is
    // therefore negated here, and FaceContacts turns it back.
    if (bestFaceIndex < 3)
        FaceContacts(a, bestFaceIndex, bestFaceNormal, b, margin, true, manifold);
    else
        FaceContacts(b, bestFaceIndex - 3, -bestFaceNormal, a, margin, false, manifold);
    // Clipping or the margin can leave no points even though no axis separated the boxes; that
    // counts as no contact.
    return manifold.pointCount > 0;
}

bool IsMesh(GeometryType type)
{
    return type == GeometryType::eTRIANGLEMESH || type == GeometryType::eCONVEXMESH;
}

// Ranks the shapes so that each mixed pair is handled one way round. A negative rank marks a type
// without a routine here, and GenerateContacts then reports no contact.
int Order(GeometryType type)
{
    switch (type)
    {
    case GeometryType::eSPHERE: return 0;
    case GeometryType::eCAPSULE: return 1;
    case GeometryType::eBOX: return 2;
    default: return -1;
    }
}

// The pair with the first geometry of the lower order.
bool GenerateOrdered(const GeometryHolder& g0, const Transform& pose0, const GeometryHolder& g1, const Transform& pose1,
                     float margin, Manifold& manifold)
{
    // A sphere is treated as a capsule of zero length, with both ends at its centre, so it shares
    // the capsule routines. For a box these values go unused.
    Vec3 a0 = pose0.p, a1 = pose0.p;
    float r0 = 0.0f;
    if (g0.getType() == GeometryType::eSPHERE)
        r0 = g0.sphere().radius;
    else if (g0.getType() == GeometryType::eCAPSULE)
    {
        r0 = g0.capsule().radius;
        CapsuleSegment(pose0, g0.capsule().halfHeight, a0, a1);
    }
    switch (g1.getType())
    {
    case GeometryType::eSPHERE:
        // Only a sphere comes before a sphere.
        return SphereSphere(pose0.p, r0, pose1.p, g1.sphere().radius, margin, manifold);
    case GeometryType::eCAPSULE:
    {
        Vec3 b0, b1;
        CapsuleSegment(pose1, g1.capsule().halfHeight, b0, b1);
        return CapsuleCapsule(a0, a1, r0, b0, b1, g1.capsule().radius, margin, manifold);
    }
    case GeometryType::eBOX:
        if (g0.getType() == GeometryType::eBOX)
            return BoxBox(pose0, g0.box().halfExtents, pose1, g1.box().halfExtents, margin, manifold);
        if (!SweptSegmentBox(a0, a1, r0, pose1, g1.box().halfExtents, margin, manifold))
            return false;
        // The box-to-segment normal, turned to point from the first shape to the second.
        manifold.normal = -manifold.normal;
        return true;
    default: return false;
    }
}
}

void Manifold::add(const Vec3& position, float separation)
{
    // Points past the limit are dropped without notice, so callers add the most important one
    // first.
    if (pointCount < kMaxPoints)
        points[pointCount++] = ManifoldPoint{position, separation};
}

bool GenerateContacts(const GeometryHolder& geometry0, const Transform& pose0, const GeometryHolder& geometry1,
                      const Transform& pose1, float margin, Manifold& manifold)
{
    // Only the count is cleared. The normal keeps its former value until a routine writes it, and
    // it has a meaning only when the result is true.
    manifold.pointCount = 0;
    if (IsMesh(geometry0.getType()))
        return GenerateMeshContacts(geometry0, pose0, geometry1, pose1, margin, manifold);
    if (IsMesh(geometry1.getType()))
    {
        // The mesh is passed first, so the normal comes back for the swapped pair and is negated
        // below.
        if (!GenerateMeshContacts(geometry1, pose1, geometry0, pose0, margin, manifold))
            return false;
        manifold.normal = -manifold.normal;
        return true;
    }
    const int order0 = Order(geometry0.getType()), order1 = Order(geometry1.getType());
    if (order0 < 0 || order1 < 0)
        return false;
    // For a box and a sphere the ranks are 2 and 0, so the call below swaps them and the
    // sphere-to-box normal is negated. Equal ranks are not swapped.
    if (order0 <= order1)
        return GenerateOrdered(geometry0, pose0, geometry1, pose1, margin, manifold);
    if (!GenerateOrdered(geometry1, pose1, geometry0, pose0, margin, manifold))
        return false;
    manifold.normal = -manifold.normal;
    return true;
}
}

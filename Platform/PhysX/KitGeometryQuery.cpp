/*
 * Answers ray, swept-sphere, overlap and bounds queries against single shapes. Raycasts and sweeps
 * move the ray into the shape's own frame, solve it there into a LocalHit, and turn the result
 * back to world space. Poses only rotate and translate, so a distance found locally holds in the
 * world unchanged. Sweeps reuse the ray code by growing the shape by the sphere's radius and
 * following the sphere's centre. Directions must have unit length, since the formulas and the
 * returned distances rely on it.
 */
#include "Platform/PhysX/KitGeometryQuery.h"

#include "Platform/PhysX/KitClosestPoints.h"
#include "Platform/PhysX/KitMeshQuery.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kit3d
{
namespace
{
// A ray hit in the geometry's local frame.
struct LocalHit
{
    // Measured along the ray from its origin.
    float distance;
    Vec3 normal;
    // Meshes only: the cooked triangle and the barycentric coordinates within it.
    uint32_t faceIndex = 0xFFFFFFFFu;
    float u = 0.0f, v = 0.0f;
};

// On a miss the hit is left untouched.
bool FromMeshHit(bool found, const MeshRayHit& meshHit, LocalHit& hit)
{
    if (found)
        hit = LocalHit{meshHit.distance, meshHit.normal, meshHit.faceIndex, meshHit.u, meshHit.v};
    return found;
}

// A ray that starts inside a solid: distance 0, the normal against the ray.
LocalHit StartInside(const Vec3& direction)
{
    return LocalHit{0.0f, -direction, 0xFFFFFFFFu, 0.0f, 0.0f};
}

// Finds the ray's closest approach to the centre and steps back by half the chord. From (-5, 0, 0)
// along +X towards a unit sphere at the origin, b is -5, the closest offset is zero and the
// discriminant is 1, so the distance is 5 - 1 = 4 and the normal is (-1, 0, 0).
bool RaySphere(const Vec3& origin, const Vec3& direction, const Vec3& centre, float radius, float maxDistance,
               LocalHit& hit)
{
    const Vec3 offset = origin - centre;
    const float c = offset.magnitudeSquared() - radius * radius;
    // A start exactly on the surface counts as inside.
    if (c <= 0.0f)
    {
        hit = StartInside(direction);
        return true;
    }
    const float b = offset.dot(direction);
    // The origin is outside and the ray leads away from the centre, so it cannot meet the sphere.
    if (b > 0.0f)
        return false;
    // The discriminant from the closest approach, which keeps precision for distant origins.
    const Vec3 closest = offset - direction * b;
    const float discriminant = radius * radius - closest.magnitudeSquared();
    if (discriminant < 0.0f)
        return false;
    // Rounding can push a start very near the surface slightly below zero, hence the clamp.
    const float distance = std::max(-b - std::sqrt(discriminant), 0.0f);
    if (distance > maxDistance)
        return false;
    hit.distance = distance;
    hit.normal = (offset + direction * distance).getNormalized();
    return true;
}

// Cuts the ray with the box's three pairs of planes and keeps the latest entry and the earliest
// exit. From (-5, 0, 0) along +X at half extents of 1, the X planes give 4 and 6, the other axes
// set no limit, and the hit is at 4 with normal (-1, 0, 0).
bool RayBox(const Vec3& origin, const Vec3& direction, const Vec3& h, float maxDistance, LocalHit& hit)
{
    float enter = -kMaxFloat, leave = kMaxFloat;
    int enterAxis = -1;
    bool inside = true;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float o = origin[axis], d = direction[axis];
        if (o < -h[axis] || o > h[axis])
            inside = false;
        // A ray parallel to these planes is between them for its whole length or not at all;
        // dividing by zero would give infinities or NaN.
        if (d == 0.0f)
        {
            if (o < -h[axis] || o > h[axis])
                return false;
            continue;
        }
        float t0 = (-h[axis] - o) / d, t1 = (h[axis] - o) / d;
        // With a negative direction the far plane is computed first, so the two are put in order.
        if (t0 > t1)
            std::swap(t0, t1);
        if (t0 > enter)
        {
            enter = t0;
            enterAxis = axis;
        }
        leave = std::min(leave, t1);
        // The ray leaves one pair of planes before it enters another, so it passes the box by.
        if (enter > leave)
            return false;
    }
    if (inside)
    {
        hit = StartInside(direction);
        return true;
    }
    // The origin is outside here, so a negative entry means that the box lies behind the ray.
    if (enterAxis < 0 || enter < 0.0f || enter > maxDistance || leave < 0.0f)
        return false;
    hit.distance = enter;
    hit.normal = Vec3::Zero();
    // The face hit is on the axis entered last, and its normal points back against the ray.
    hit.normal[enterAxis] = direction[enterAxis] > 0.0f ? -1.0f : 1.0f;
    return true;
}

// The capsule lies along X from -halfHeight to +halfHeight.
bool RayCapsule(const Vec3& origin, const Vec3& direction, float radius, float halfHeight, float maxDistance,
                LocalHit& hit)
{
    const Vec3 a(-halfHeight, 0.0f, 0.0f), b(halfHeight, 0.0f, 0.0f);
    // Compares the origin with the nearest point of the capsule's axis. Settling an inside start
    // first lets the tests below take the nearer crossing as the entry.
    const float along = ClosestSegmentParameter(origin, a, b);
    if ((origin - (a + (b - a) * along)).magnitudeSquared() <= radius * radius)
    {
        hit = StartInside(direction);
        return true;
    }
    bool found = false;
    LocalHit best{kMaxFloat, Vec3::Zero()};
    // The side: the infinite cylinder around X, kept where the hit lies between the caps.
    const float dy = direction.y, dz = direction.z, oy = origin.y, oz = origin.z;
    const float qa = dy * dy + dz * dz;
    // A ray nearly parallel to X never properly crosses the side, and qa would be too small to
    // divide by; the caps alone decide then.
    if (qa > 1e-12f)
    {
        const float qb = oy * dy + oz * dz;
        const float qc = oy * oy + oz * oz - radius * radius;
        // The quadratic with its factor of 2 cancelled. From (0, -3, 0) along +Y with radius 1, qa
        // is 1, qb is -3 and qc is 8, so the discriminant is 1 and t is 3 - 1 = 2.
        const float discriminant = qb * qb - qa * qc;
        if (discriminant >= 0.0f)
        {
            const float t = (-qb - std::sqrt(discriminant)) / qa;
            const float x = origin.x + direction.x * t;
            if (t >= 0.0f && t <= maxDistance && x >= -halfHeight && x <= halfHeight)
            {
                best.distance = t;
                best.normal = Vec3(0.0f, oy + dy * t, oz + dz * t).getNormalized();
                found = true;
            }
        }
    }
    // Whole spheres are tested although half of each lies within the cylinder. The ray reaches
    // that hidden half only after entering the capsule elsewhere, so keeping the smallest distance
    // gives the true first hit.
    for (const Vec3& cap : {a, b})
    {
        LocalHit capHit;
        if (RaySphere(origin, direction, cap, radius, maxDistance, capHit) && capHit.distance < best.distance)
        {
            best = capHit;
            found = true;
        }
    }
    if (found)
        hit = best;
    return found;
}

// A capsule of the radius around the segment a-b, through the X-axis capsule in a frame of the
// segment's own.
bool RaySegmentCapsule(const Vec3& origin, const Vec3& direction, const Vec3& a, const Vec3& b, float radius,
                       float maxDistance, LocalHit& hit)
{
    // The ends must differ, or there is no axis to normalise.
    const Vec3 axis = (b - a).getNormalized();
    // The helper must not be parallel to the axis, or the cross product vanishes. Y is used once
    // the axis is within about 26 degrees of X.
    const Vec3 helper = std::fabs(axis.x) < 0.9f ? Vec3(1.0f, 0.0f, 0.0f) : Vec3(0.0f, 1.0f, 0.0f);
    const Vec3 side = axis.cross(helper).getNormalized();
    const Vec3 up = axis.cross(side);
    // RayCapsule centres its capsule on zero, so the segment's midpoint becomes the local origin.
    const Vec3 offset = origin - (a + b) * 0.5f;
    const Vec3 localOrigin(offset.dot(axis), offset.dot(side), offset.dot(up));
    const Vec3 localDirection(direction.dot(axis), direction.dot(side), direction.dot(up));
    if (!RayCapsule(localOrigin, localDirection, radius, (b - a).magnitude() * 0.5f, maxDistance, hit))
        return false;
    // The three unit vectors rebuild the normal in the caller's frame; the distance needs no
    // change because the frame is only turned and moved.
    hit.normal = axis * hit.normal.x + side * hit.normal.y + up * hit.normal.z;
    return true;
}

// A sphere of radius r moved along the ray against a box: the box grown by r, exact on its faces;
// where the grown box is met beyond a face, the rounded edges and corners (capsules around the 12
// edges) decide.
bool SweepSphereBox(const Vec3& origin, const Vec3& direction, float r, const Vec3& h, float maxDistance, LocalHit& hit)
{
    // Clamping each coordinate gives the box's point nearest to the centre, so this detects a
    // sphere that touches the box at the start.
    const Vec3 nearest(std::clamp(origin.x, -h.x, h.x), std::clamp(origin.y, -h.y, h.y),
                       std::clamp(origin.z, -h.z, h.z));
    if ((origin - nearest).magnitudeSquared() <= r * r)
    {
        hit = StartInside(direction);
        return true;
    }
    LocalHit grown;
    // The grown box encloses every centre position where the sphere touches the box, so missing it
    // rules out a hit.
    if (!RayBox(origin, direction, h + Vec3(r, r, r), maxDistance, grown))
        return false;
    const Vec3 touch = origin + direction * grown.distance;
    int beyond = 0;
    // Counts the axes on which the entry point lies past the original box. With half extents of 1
    // and r = 0.5, (1.5, 0.2, 0.3) is past on one axis and lies over a face, while (1.5, 1.2, 0.3)
    // is past on two and lies near an edge.
    for (int axis = 0; axis < 3; ++axis)
        beyond += std::fabs(touch[axis]) > h[axis] ? 1 : 0;
    if (beyond <= 1)
    {
        hit = grown;
        return true;
    }
    bool found = false;
    LocalHit best{kMaxFloat, Vec3::Zero()};
    for (int axis = 0; axis < 3; ++axis)
    {
        // The edge runs along axis, and the two bits of corner choose its side on the other two
        // axes. For axis 0, corner 2 is the edge at -h.y and +h.z.
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int corner = 0; corner < 4; ++corner)
        {
            Vec3 a, b;
            a[axis] = -h[axis];
            b[axis] = h[axis];
            a[u] = b[u] = (corner & 1) ? h[u] : -h[u];
            a[v] = b[v] = (corner & 2) ? h[v] : -h[v];
            LocalHit edge;
            if (RaySegmentCapsule(origin, direction, a, b, r, maxDistance, edge) && edge.distance < best.distance)
            {
                best = edge;
                found = true;
            }
        }
    }
    // Nothing is found when the sphere slips past the rounded edge that the square corner of the
    // grown box covers.
    if (found)
        hit = best;
    return found;
}

// Picks the ray test by type tag, in the geometry's own frame. Meshes also bring back a face index
// and coordinates, while planes, height fields and invalid types report no hit.
bool RaycastLocal(const Vec3& origin, const Vec3& direction, const Geometry& geometry, float maxDistance, LocalHit& hit)
{
    switch (geometry.getType())
    {
    case GeometryType::eSPHERE:
        return RaySphere(origin, direction, Vec3::Zero(), static_cast<const SphereGeometry&>(geometry).radius,
                         maxDistance, hit);
    case GeometryType::eBOX:
        return RayBox(origin, direction, static_cast<const BoxGeometry&>(geometry).halfExtents, maxDistance, hit);
    case GeometryType::eCAPSULE:
    {
        const CapsuleGeometry& capsule = static_cast<const CapsuleGeometry&>(geometry);
        return RayCapsule(origin, direction, capsule.radius, capsule.halfHeight, maxDistance, hit);
    }
    case GeometryType::eTRIANGLEMESH:
    {
        MeshRayHit meshHit;
        const bool found = RaycastTriangleMesh(static_cast<const TriangleMeshGeometry&>(geometry), origin, direction,
                                               maxDistance, meshHit);
        return FromMeshHit(found, meshHit, hit);
    }
    case GeometryType::eCONVEXMESH:
    {
        MeshRayHit meshHit;
        const bool found = RaycastConvexMesh(static_cast<const ConvexMeshGeometry&>(geometry), origin, direction,
                                             maxDistance, meshHit);
        return FromMeshHit(found, meshHit, hit);
    }
    default: return false;
    }
}

// Separating-axis test of two boxes: 3 + 3 face axes and 9 edge-pair axes.
bool OverlapBoxBox(const BoxGeometry& box0, const Transform& pose0, const BoxGeometry& box1, const Transform& pose1)
{
    const Vec3 axes0[3] = {pose0.q.getBasisVector0(), pose0.q.getBasisVector1(), pose0.q.getBasisVector2()};
    const Vec3 axes1[3] = {pose1.q.getBasisVector0(), pose1.q.getBasisVector1(), pose1.q.getBasisVector2()};
    const Vec3 offset = pose1.p - pose0.p;
    // The axis need not have unit length, because both sides of the comparison grow with it.
    const auto separated = [&](const Vec3& axis) {
        const float lengthSquared = axis.magnitudeSquared();
        // Nearly parallel edges give a cross product close to zero, whose direction is mostly
        // rounding error. Skipping it is fine because the face axes cover that case.
        if (lengthSquared < 1e-10f)
            return false;
        float r0 = 0.0f, r1 = 0.0f;
        for (int i = 0; i < 3; ++i)
        {
            r0 += box0.halfExtents[i] * std::fabs(axes0[i].dot(axis));
            r1 += box1.halfExtents[i] * std::fabs(axes1[i].dot(axis));
        }
        // Boxes that just touch count as overlapping: with half extents of 1 along the axis, a
        // centre offset of 2 overlaps and 2.5 is separated.
        return std::fabs(offset.dot(axis)) > r0 + r1;
    };
    for (int i = 0; i < 3; ++i)
    {
        if (separated(axes0[i]) || separated(axes1[i]))
            return false;
    }
    for (int i = 0; i < 3; ++i)
    {
        for (int j = 0; j < 3; ++j)
        {
            if (separated(axes0[i].cross(axes1[j])))
                return false;
        }
    }
    return true;
}

// A sphere or capsule as a segment with a radius (a sphere's segment is a point).
bool AsSweptSegment(const Geometry& geometry, const Transform& pose, Vec3& p0, Vec3& p1, float& radius)
{
    if (geometry.getType() == GeometryType::eSPHERE)
    {
        p0 = p1 = pose.p;
        radius = static_cast<const SphereGeometry&>(geometry).radius;
        return true;
    }
    if (geometry.getType() == GeometryType::eCAPSULE)
    {
        const CapsuleGeometry& capsule = static_cast<const CapsuleGeometry&>(geometry);
        CapsuleSegment(pose, capsule.halfHeight, p0, p1);
        radius = capsule.radius;
        return true;
    }
    // The outputs are left unset for other kinds, so callers must check the result before using
    // them.
    return false;
}
}

// Writes at most one hit, the first along the ray, however large maxHits is; the last argument is
// ignored. hitFlags only limits the flags reported back, as the fields are filled either way.
uint32_t GeometryQuery::raycast(const Vec3& origin, const Vec3& unitDirection, const Geometry& geometry,
                                const Transform& pose, float maxDistance, uint16_t hitFlags, uint32_t maxHits,
                                RaycastHit* hits, bool)
{
    // Writing the distance test as a negated comparison also refuses NaN, which fails every
    // comparison.
    if (maxHits == 0 || hits == nullptr || !origin.isFinite() || !unitDirection.isFinite() || !pose.isFinite() ||
        !(maxDistance >= 0.0f))
        return 0;
    const Vec3 localOrigin = pose.transformInv(origin);
    const Vec3 localDirection = pose.rotateInv(unitDirection);
    LocalHit local;
    if (!RaycastLocal(localOrigin, localDirection, geometry, maxDistance, local))
        return 0;
    RaycastHit& hit = hits[0];
    hit = RaycastHit();
    hit.distance = local.distance;
    hit.position = origin + unitDirection * local.distance;
    hit.normal = pose.rotate(local.normal);
    hit.faceIndex = local.faceIndex;
    hit.u = local.u;
    hit.v = local.v;
    hit.flags = static_cast<uint16_t>(hitFlags & (ePOSITION | eNORMAL | eDISTANCE | eUV));
    return 1;
}

// On success hit.position is the sphere's centre at contact, not the point where the surfaces
// touch. A sphere of radius 0.5 heading for one of radius 1 whose centre is 5 away is solved as a
// ray against radius 1.5, which gives a distance of 3.5.
bool GeometryQuery::sweepSphere(const Vec3& origin, const Vec3& unitDirection, float radius, const Geometry& geometry,
                                const Transform& pose, float maxDistance, RaycastHit& hit)
{
    if (!origin.isFinite() || !unitDirection.isFinite() || !pose.isFinite() || !(maxDistance >= 0.0f) ||
        !(radius >= 0.0f))
        return false;
    const Vec3 localOrigin = pose.transformInv(origin);
    const Vec3 localDirection = pose.rotateInv(unitDirection);
    LocalHit local;
    bool found = false;
    switch (geometry.getType())
    {
    case GeometryType::eSPHERE:
        found = RaySphere(localOrigin, localDirection, Vec3::Zero(),
                          static_cast<const SphereGeometry&>(geometry).radius + radius, maxDistance, local);
        break;
    case GeometryType::eCAPSULE:
    {
        const CapsuleGeometry& capsule = static_cast<const CapsuleGeometry&>(geometry);
        found =
            RayCapsule(localOrigin, localDirection, capsule.radius + radius, capsule.halfHeight, maxDistance, local);
        break;
    }
    case GeometryType::eBOX:
        found = SweepSphereBox(localOrigin, localDirection, radius,
                               static_cast<const BoxGeometry&>(geometry).halfExtents, maxDistance, local);
        break;
    default:
    {
        // Meshes: the centre's ray, held back until the sphere touches the face it meets (exact
        // on the face, a sphere grazing an edge is missed).
        constexpr float kGrazing = 1e-3f;
        // The ray must look beyond maxDistance, since the sphere can touch a face before its
        // centre gets there. The pull-back below is less than radius / kGrazing, which bounds the
        // extra length.
        if (!RaycastLocal(localOrigin, localDirection, geometry, maxDistance + radius / kGrazing, local))
            return false;
        const float facing = std::fabs(local.normal.dot(localDirection));
        // The centre stops one radius from the face's plane, which is radius / facing back along
        // the ray. With radius 0.5, facing 0.5 and a ray hit at 4, the sphere stops at 3; the
        // clamp covers a sphere that touches from the start. At or below the grazing limit the
        // ray's own distance is kept.
        local.distance = facing > kGrazing ? std::max(local.distance - radius / facing, 0.0f) : local.distance;
        found = local.distance <= maxDistance;
        break;
    }
    }
    if (!found)
        return false;
    hit = RaycastHit();
    hit.distance = local.distance;
    hit.position = origin + unitDirection * local.distance;
    hit.normal = pose.rotate(local.normal);
    hit.flags = static_cast<uint16_t>(ePOSITION | eNORMAL | eDISTANCE);
    return true;
}

// Handles box pairs, pairs of spheres and capsules, and one of those against a box, with touching
// counted as overlap. Every other pair, including any with a mesh, returns false.
bool GeometryQuery::overlap(const Geometry& geometry0, const Transform& pose0, const Geometry& geometry1,
                            const Transform& pose1)
{
    const GeometryType type0 = geometry0.getType(), type1 = geometry1.getType();
    if (type0 == GeometryType::eBOX && type1 == GeometryType::eBOX)
        return OverlapBoxBox(static_cast<const BoxGeometry&>(geometry0), pose0,
                             static_cast<const BoxGeometry&>(geometry1), pose1);
    Vec3 a0, a1, b0, b1;
    float radius0 = 0.0f, radius1 = 0.0f;
    const bool swept0 = AsSweptSegment(geometry0, pose0, a0, a1, radius0);
    const bool swept1 = AsSweptSegment(geometry1, pose1, b0, b1, radius1);
    if (swept0 && swept1)
    {
        float s, t;
        ClosestSegmentSegment(a0, a1, b0, b1, s, t);
        const float reach = radius0 + radius1;
        // Two swept segments overlap when their closest points are no farther apart than the sum
        // of the radii; squaring both sides saves a root.
        return ((a0 + (a1 - a0) * s) - (b0 + (b1 - b0) * t)).magnitudeSquared() <= reach * reach;
    }
    // One swept segment against a box: the segment's closest point to the box.
    const bool boxFirst = !swept0;
    const Geometry& box = boxFirst ? geometry0 : geometry1;
    // Passes only when one geometry is a box and the other gave a segment, which the cast and the
    // points below depend on.
    if (box.getType() != GeometryType::eBOX || !(swept0 || swept1))
        return false;
    const Transform& boxFrame = boxFirst ? pose0 : pose1;
    // In the box's frame it is centred and aligned with the axes, so its half extents describe it
    // fully.
    const Vec3 p0 = boxFrame.transformInv(boxFirst ? b0 : a0);
    const Vec3 p1 = boxFrame.transformInv(boxFirst ? b1 : a1);
    const float radius = boxFirst ? radius1 : radius0;
    float distanceSquared;
    ClosestSegmentBoxParameter(p0, p1, static_cast<const BoxGeometry&>(box).halfExtents, distanceSquared);
    return distanceSquared <= radius * radius;
}

// The inflation multiplies the half extents, so 1 keeps the tight bounds and 1.1 widens them by a
// tenth; it is not a distance added on.
Bounds3 GeometryQuery::getWorldBounds(const Geometry& geometry, const Transform& pose, float inflation)
{
    Vec3 extents;
    switch (geometry.getType())
    {
    case GeometryType::eSPHERE:
    {
        const float radius = static_cast<const SphereGeometry&>(geometry).radius;
        extents = Vec3(radius, radius, radius);
        break;
    }
    case GeometryType::eCAPSULE:
    {
        const CapsuleGeometry& capsule = static_cast<const CapsuleGeometry&>(geometry);
        // The segment's reach on each world axis plus the radius. Standing along Y with half
        // height 2 and radius 0.5, the capsule gets extents of (0.5, 2.5, 0.5).
        extents = (pose.q.getBasisVector0() * capsule.halfHeight).abs() +
                  Vec3(capsule.radius, capsule.radius, capsule.radius);
        break;
    }
    case GeometryType::eBOX:
    {
        const Vec3& h = static_cast<const BoxGeometry&>(geometry).halfExtents;
        // Each box axis adds its absolute share to every world axis. Half extents (2, 1, 1) turned
        // 45 degrees about Z give about (2.12, 2.12, 1).
        extents = pose.q.getBasisVector0().abs() * h.x + pose.q.getBasisVector1().abs() * h.y +
                  pose.q.getBasisVector2().abs() * h.z;
        break;
    }
    case GeometryType::eTRIANGLEMESH:
    case GeometryType::eCONVEXMESH:
    {
        const Bounds3 bounds = MeshWorldBounds(geometry, pose);
        // A mesh need not be centred on its pose, so its bounds are scaled about their own centre.
        return Bounds3::CentreExtents(bounds.getCenter(), bounds.getExtents() * inflation);
    }
    // Other kinds get an empty box at the pose's position, which inflation does not change.
    default: return Bounds3::CentreExtents(pose.p, Vec3::Zero());
    }
    return Bounds3::CentreExtents(pose.p, extents * inflation);
}
}

/*
 * Finds, for each segment of a batch, the nearest collected collider that is no trigger and writes
 * one hit record for it. BatchIntersect tests segments as rays and BatchQuery as moving spheres,
 * and both run the same steps: CollectNear has the scene call a filter that notes shapes, then
 * works out their world boxes, and the closest-hit functions go through these two parallel lists
 * for each segment. Hits are packed at the front of the caller's array, so segmentIndex is the way
 * back to the segment. The shape pointers are borrowed from the scene and kept just for the call.
 */
#include "Platform/PhysX/KitActor.h"
#include "Platform/PhysX/KitGeometryQuery.h"
#include "Platform/PhysX/KitScene.h"
#include "Platform/PhysX/KitShape.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/KitConversions.h"
#include "Runtime/Physics/KitRaycastService.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/PhysicsQuery.h"
#include "Runtime/Physics/Rigidbody.h"

#include <algorithm>

// Batches of short segments (particles moving through one step) against the colliders near them:
// one broad collection for the whole batch, then each segment (as a ray, or as a sphere of its
// radius moved along it) against the collected shapes whose bounds it meets.
namespace
{
// Added round boxes before they are compared, so that rounding does not drop flat shapes or
// segments along an axis, whose boxes have no thickness.
constexpr float kBoundsPadding = 1e-5f;
// Both entry points skip segments no longer than this, since the hit functions divide by the
// length to get a direction.
constexpr float kShortestSegment = 1e-6f;

struct CollectedShape
{
    kit3d::RigidActor* actor = nullptr;
    kit3d::Shape* shape = nullptr;
};

// Counts shapes as the cast filter does and keeps up to n of each kind, height fields apart; it
// answers none, so the kit reports nothing itself.
class CollectBroadphaseTerrain : public CastFilter
{
public:
    // The capacity holds for each list by itself, so the two together can reach twice that number;
    // Collect trims them.
    CollectBroadphaseTerrain(uint32_t layerMask, bool hitsTriggers, size_t capacity)
        : CastFilter(kit3d::QueryHitType::eTOUCH, layerMask, hitsTriggers),
          m_Capacity(capacity)
    {
    }
    kit3d::QueryHitType preFilter(const kit3d::FilterData& filterData, const kit3d::Shape* shape,
                                  const kit3d::RigidActor* actor, uint16_t& queryFlags) override
    {
        if (CastFilter::preFilter(filterData, shape, actor, queryFlags) == kit3d::QueryHitType::eNONE)
            return kit3d::QueryHitType::eNONE;
        std::vector<CollectedShape>& list =
            shape->getGeometryType() == kit3d::GeometryType::eHEIGHTFIELD ? terrain : others;
        // A full list drops later shapes in the order the scene visits them, not by distance.
        if (list.size() < m_Capacity)
            list.push_back({const_cast<kit3d::RigidActor*>(actor), const_cast<kit3d::Shape*>(shape)});
        return kit3d::QueryHitType::eNONE;
    }

    std::vector<CollectedShape> terrain;
    std::vector<CollectedShape> others;

private:
    size_t m_Capacity;
};

// At most n shapes, the height fields at the end so that they are never the ones dropped.
std::vector<CollectedShape> Collect(const kit3d::Scene& scene, const kit3d::Bounds3& bounds, uint32_t layerMask,
                                    bool includeDynamic, size_t n, bool hitsTriggers)
{
    CollectBroadphaseTerrain filter(layerMask, hitsTriggers, n);
    kit3d::OverlapBuffer nothing;
    const uint16_t flags =
        static_cast<uint16_t>(kit3d::eSTATIC | kit3d::ePREFILTER | (includeDynamic ? kit3d::eDYNAMIC : 0));
    // Run for the filter's side effect: ePREFILTER makes the scene call it for the shapes it
    // finds, and the hit buffer is not read.
    scene.overlap(kit3d::BoxGeometry(bounds.getExtents()), kit3d::Transform(bounds.getCenter()), nothing,
                  kit3d::QueryFilterData(kit3d::FilterData(), flags), &filter);
    std::vector<CollectedShape> collected = filter.others;
    const size_t count = std::min(filter.terrain.size() + filter.others.size(), n);
    collected.resize(count);
    // Fills from the back. With n 4, four others and two height fields, slots 3 and 2 are
    // overwritten and two others are lost; with one other, count is 3 and it stays in slot 0.
    for (size_t i = 0; i < filter.terrain.size() && i < count; ++i)
        collected[count - 1 - i] = filter.terrain[i];
    return collected;
}

// The box around every segment, each grown by its sphere's radius when the segments are swept.
kit3d::Bounds3 BoundsOfSegments(const dynamic_array<BatchSegment>& segments, bool swept)
{
    kit3d::Bounds3 bounds = kit3d::Bounds3::Empty();
    for (const BatchSegment& segment : segments)
    {
        const float radius = swept ? std::max(segment.radius, 0.0f) : 0.0f;
        const kit3d::Vec3 grow(radius, radius, radius);
        for (const Vector3f& point : {segment.start, segment.end})
        {
            bounds.include(ToKit(point) - grow);
            bounds.include(ToKit(point) + grow);
        }
    }
    bounds.fattenFast(kBoundsPadding);
    return bounds;
}

// The collected shapes and the world box of each.
struct CollectedShapes
{
    std::vector<CollectedShape> shapes;
    std::vector<kit3d::Bounds3> bounds;
};

// Works out each shape's world box once for the whole batch. bounds[i] belongs to shapes[i], so
// the two lists must keep the same order and size.
CollectedShapes CollectNear(const kit3d::Scene& scene, const dynamic_array<BatchSegment>& segments, bool swept,
                            uint32_t layerMask, bool includeDynamic, size_t n, bool hitsTriggers)
{
    CollectedShapes near;
    near.shapes = Collect(scene, BoundsOfSegments(segments, swept), layerMask, includeDynamic, n, hitsTriggers);
    near.bounds.reserve(near.shapes.size());
    for (const CollectedShape& collected : near.shapes)
    {
        const kit3d::Transform pose = collected.shape->getWorldPose();
        kit3d::Bounds3 box = kit3d::GeometryQuery::getWorldBounds(collected.shape->getGeometry().any(), pose, 1.0f);
        box.fattenFast(kBoundsPadding);
        near.bounds.push_back(box);
    }
    return near;
}

// The hit record of a collider that counts: one that is no trigger.
bool FillHit(const kit3d::Shape& shape, const kit3d::Vec3& point, const kit3d::Vec3& normal, BatchHit& out)
{
    const Collider* collider = static_cast<const Collider*>(shape.userData);
    // Triggers are turned down here even when the query's filter let them through.
    if (collider == nullptr || (collider->SupportsIsTrigger() && collider->GetIsTrigger()))
        return false;
    // out is written from here on, after the tests, so a refused shape leaves an earlier hit in
    // place.
    out.point = FromKit(point);
    out.normal = FromKit(normal);
    out.colliderInstanceID = collider->GetInstanceID();
    const Rigidbody* body = collider->GetRigidbody();
    // A collider without a body reports its own ID in both fields.
    out.bodyInstanceID = body != nullptr ? body->GetInstanceID() : collider->GetInstanceID();
    return true;
}

// The nearest collected shape a sphere of the segment's radius touches along it.
bool ClosestSweptHit(const CollectedShapes& near, const BatchSegment& segment, bool interiorCollisions, BatchHit& out)
{
    const kit3d::Vec3 origin = ToKit(segment.start);
    const kit3d::Vec3 offset = ToKit(segment.end) - origin;
    const float length = offset.magnitude();
    const kit3d::Vec3 direction = offset / length;
    const float radius = std::max(segment.radius, 0.0f);
    // For a segment from (0, 0, 0) to (4, 0, 0) with radius 1 this is centre (2, 0, 0) with half
    // extents of about (3, 1, 1); abs keeps them positive for segments that run backwards.
    const kit3d::Bounds3 segmentBounds = kit3d::Bounds3::CentreExtents(
        origin + offset * 0.5f, (offset * 0.5f).abs() + kit3d::Vec3(1, 1, 1) * (radius + kBoundsPadding));
    float best = kit3d::kMaxFloat;
    bool found = false;
    for (size_t i = 0; i < near.shapes.size(); ++i)
    {
        const kit3d::Shape* shape = near.shapes[i].shape;
        if (shape == nullptr || !segmentBounds.intersects(near.bounds[i]))
            continue;
        kit3d::RaycastHit hit;
        // A distance of 0 means the sphere already touches the shape at its start, which counts
        // just with interiorCollisions. Of equal distances the first shape wins.
        if (!kit3d::GeometryQuery::sweepSphere(origin, direction, radius, shape->getGeometry().any(),
                                               shape->getWorldPose(), length, hit) ||
            (hit.distance <= 0.0f && !interiorCollisions) || hit.distance >= best)
            continue;
        BatchHit candidate{};
        if (!FillHit(*shape, hit.position, hit.normal, candidate))
            continue;
        // Set after FillHit accepts the shape, so a trigger in front does not hide the solid
        // collider behind it.
        best = hit.distance;
        out = candidate;
        found = true;
    }
    return found;
}

// The ray counterpart of ClosestSweptHit. It ranks hits by the squared distance from the start to
// the hit position, so the ranking works whether or not the kit was asked for the distance. The
// segment must be longer than zero.
bool ClosestHit(const std::vector<CollectedShape>& shapes, const std::vector<kit3d::Bounds3>& bounds,
                const BatchSegment& segment, bool acceptZeroDistance, BatchHit& out)
{
    const kit3d::Vec3 origin = ToKit(segment.start);
    const kit3d::Vec3 offset = ToKit(segment.end) - origin;
    const float length = offset.magnitude();
    const kit3d::Vec3 direction = offset / length;
    const kit3d::Bounds3 segmentBounds =
        kit3d::Bounds3::CentreExtents(origin + offset * 0.5f, (offset * 0.5f).abs() + kit3d::Vec3(1, 1, 1) * 1e-5f);
    const uint16_t hitFlags = acceptZeroDistance
                                  ? static_cast<uint16_t>(kit3d::ePOSITION | kit3d::eNORMAL)
                                  : static_cast<uint16_t>(kit3d::ePOSITION | kit3d::eNORMAL | kit3d::eDISTANCE);
    // The test below is <=, so -1 lets a hit at distance 0 through and 0 turns it down.
    const float closestAllowed = acceptZeroDistance ? -1.0f : 0.0f;
    float bestSquared = kit3d::kMaxFloat;
    bool found = false;
    for (size_t i = 0; i < shapes.size(); ++i)
    {
        if (shapes[i].shape == nullptr || !segmentBounds.intersects(bounds[i]))
            continue;
        const kit3d::Transform pose = shapes[i].shape->getWorldPose();
        kit3d::RaycastHit hit;
        if (kit3d::GeometryQuery::raycast(origin, direction, shapes[i].shape->getGeometry().any(), pose, length,
                                          hitFlags, 1, &hit) == 0)
            continue;
        const float squared = (hit.position - origin).magnitudeSquared();
        // FillHit must stay last: it writes straight to out, so it may run just for a hit that
        // beats the best so far.
        if (hit.distance <= closestAllowed || squared >= bestSquared ||
            !FillHit(*shapes[i].shape, hit.position, hit.normal, out))
            continue;
        bestSquared = squared;
        found = true;
    }
    return found;
}
}

// Returns the number of hits written. hits needs room for as many records as there are segments,
// since each segment can give one.
int32_t KitRaycastService::BatchIntersect(const dynamic_array<BatchSegment>& segments, BatchHit* hits,
                                          uint32_t layerMask, bool includeDynamic, int32_t maxColliders,
                                          QueryTriggerInteraction interaction, bool acceptZeroDistance)
{
    const kit3d::Scene* scene = GetPhysicsScene();
    if (maxColliders <= 0 || scene == nullptr || segments.empty())
        return 0;
    const CollectedShapes near = CollectNear(*scene, segments, false, layerMask, includeDynamic,
                                             static_cast<size_t>(maxColliders), QueryHitsTriggers(interaction));
    int32_t written = 0;
    for (size_t j = 0; j < segments.size(); ++j)
    {
        const BatchSegment& segment = segments[j];
        const kit3d::Vec3 offset = ToKit(segment.end) - ToKit(segment.start);
        if (offset.magnitude() <= kShortestSegment)
            continue;
        BatchHit hit{};
        if (!ClosestHit(near.shapes, near.bounds, segment, acceptZeroDistance, hit))
            continue;
        // Segments that miss leave no gap: if just segment 2 of three hits, it lands in hits[0]
        // with segmentIndex 2 and the result is 1.
        hit.segmentIndex = static_cast<int32_t>(j);
        hits[written++] = hit;
    }
    return written;
}

int32_t KitRaycastService::BatchQuery(const dynamic_array<BatchSegment>& rays, BatchHit* hits, uint32_t layerMask,
                                      bool includeDynamic, int32_t maxColliders, QueryTriggerInteraction interaction,
                                      bool interiorCollisions)
{
    const kit3d::Scene* scene = GetPhysicsScene();
    if (maxColliders <= 0 || scene == nullptr || rays.empty())
        return 0;
    // Passing true grows the collecting box by each radius, as the sweep does; otherwise a shape
    // beside a segment but within its radius could be missed.
    const CollectedShapes near = CollectNear(*scene, rays, true, layerMask, includeDynamic,
                                             static_cast<size_t>(maxColliders), QueryHitsTriggers(interaction));
    int32_t written = 0;
    for (size_t j = 0; j < rays.size(); ++j)
    {
        if ((ToKit(rays[j].end) - ToKit(rays[j].start)).magnitude() <= kShortestSegment)
            continue;
        BatchHit hit{};
        if (!ClosestSweptHit(near, rays[j], interiorCollisions, hit))
            continue;
        hit.segmentIndex = static_cast<int32_t>(j);
        hits[written++] = hit;
    }
    return written;
}

/*
 * Answers ray and overlap queries by walking the actors and their shapes one by one. Both queries
 * put a shape through the same cheap-to-costly sequence: actor kind, scene-query flag, bounds,
 * pre-filter, exact test; the ray query adds a post-filter. The ray query shortens its reach as
 * closer blocks turn up, while the overlap query keeps the first block it meets. Touches wait in a
 * local array until the walk is over, then go to the caller's callback, followed by finalizeQuery,
 * which also runs when the input is refused. Filter callbacks run inside the walk over m_Actors,
 * so they must not add or remove actors.
 */
#include "Platform/PhysX/KitActor.h"
#include "Platform/PhysX/KitGeometryQuery.h"
#include "Platform/PhysX/KitScene.h"
#include "Platform/PhysX/KitShape.h"

#include <cmath>

// The scene's queries: every shape that takes part in queries is visited in the order its actor
// joined the scene, filtered before and after the exact test, and its hits are handed to the
// caller's callback (touches in batches of the caller's buffer).
namespace kit3d
{
namespace
{
// Whatever is not a rigid static counts as dynamic here, kinematic actors included. With neither
// eSTATIC nor eDYNAMIC set, a query visits nothing.
bool VisitsActor(const Actor& actor, uint16_t queryFlags)
{
    const bool isStatic = actor.getConcreteType() == ConcreteType::eRIGID_STATIC;
    return (queryFlags & (isStatic ? eSTATIC : eDYNAMIC)) != 0;
}

// Slab test: the ray's stretch from 0 to distance is cut down to the part between the two planes
// of each axis, and the box is missed once nothing is left. From x = 0 along +x, a box from 2 to 3
// gives t0 = 2 and t1 = 3; with distance 1.5, enter 2 exceeds leave 1.5 and the answer is false.
// Just touching the box counts as meeting it.
bool RayMeetsBounds(const Vec3& origin, const Vec3& direction, float distance, const Bounds3& bounds)
{
    float enter = 0.0f, leave = distance;
    for (int axis = 0; axis < 3; ++axis)
    {
        const float o = origin[axis], d = direction[axis];
        // A ray parallel to the slab never crosses its planes, so the origin alone decides;
        // dividing here could give 0 / 0 for an origin lying on a plane.
        if (d == 0.0f)
        {
            if (o < bounds.minimum[axis] || o > bounds.maximum[axis])
                return false;
            continue;
        }
        float t0 = (bounds.minimum[axis] - o) / d, t1 = (bounds.maximum[axis] - o) / d;
        // A negative direction component meets the maximum plane first, so the two distances are
        // put in order.
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::fmax(enter, t0);
        leave = std::fmin(leave, t1);
        if (enter > leave)
            return false;
    }
    return true;
}

// The type a shape gets before the exact test: the filter's answer, or a block without a filter.
QueryHitType PreFilter(const QueryFilterData& filterData, QueryFilterCallback* filterCallback, const Shape& shape,
                       const RigidActor& actor, uint16_t& queryFlags)
{
    QueryHitType type = QueryHitType::eBLOCK;
    // The callback may rewrite queryFlags, and the eNO_BLOCK test below already uses the rewritten
    // value.
    if (filterCallback != nullptr && (filterData.flags & ePREFILTER) != 0)
        type = filterCallback->preFilter(filterData.data, &shape, &actor, queryFlags);
    if (type == QueryHitType::eBLOCK && (queryFlags & eNO_BLOCK) != 0)
        type = QueryHitType::eTOUCH;
    return type;
}

// Hands the touches over in batches of the callback's buffer: a full buffer is delivered at once,
// the rest once at the end; a callback that answers false ends the delivery.
template<class Hit>
void DeliverTouches(HitCallback<Hit>& callback, const KitArray<Hit>& touches)
{
    // Without a buffer the touches are dropped; the block, if there is one, is still reported
    // through the callback.
    if (callback.touches == nullptr || callback.maxNbTouches == 0)
        return;
    for (const Hit& touch : touches)
    {
        callback.touches[callback.nbTouches++] = touch;
        if (callback.nbTouches == callback.maxNbTouches)
        {
            // The count goes back to zero only after the callback agrees to go on, so the buffer
            // is reused from its start. With room for 4 and 10 touches, the deliveries are 4, 4
            // and 2.
            if (!callback.processTouches(callback.touches, callback.nbTouches))
                return;
            callback.nbTouches = 0;
        }
    }
    if (callback.nbTouches > 0)
        callback.processTouches(callback.touches, callback.nbTouches);
}
}

// Finds the closest block and the touches in front of it. The direction must have length 1 within
// 0.001, since hit distances are measured along it.
bool Scene::raycast(const Vec3& origin, const Vec3& unitDirection, float distance, RaycastCallbackBase& hits,
                    uint16_t hitFlags, const QueryFilterData& filterData, QueryFilterCallback* filterCallback) const
{
    // The callback object may be reused between queries, so results of an earlier one are cleared
    // before any early return.
    hits.hasBlock = false;
    hits.nbTouches = 0;
    // A ray that cannot be traced meets nothing; queries come from game input and never log.
    if (!origin.isFinite() || !unitDirection.isFinite() || std::fabs(unitDirection.magnitude() - 1.0f) > 1e-3f ||
        !(distance >= 0.0f))
    {
        // The negated comparison above also refuses a NaN distance, which a plain distance < 0
        // would let through.
        hits.finalizeQuery();
        return false;
    }
    KitArray<RaycastHit> touches;
    // The reach of the bounds test and the exact test; it shrinks to the closest block found so
    // far.
    float limit = distance;
    bool stop = false;
    for (const Actor* actorBase : m_Actors)
    {
        if (stop || !VisitsActor(*actorBase, filterData.flags))
            continue;
        // The cast is unchecked, so everything in m_Actors that passes VisitsActor has to be a
        // RigidActor.
        const RigidActor& actor = static_cast<const RigidActor&>(*actorBase);
        const uint32_t shapeCount = actor.getNbShapes();
        for (uint32_t shapeIndex = 0; shapeIndex < shapeCount && !stop; ++shapeIndex)
        {
            Shape* shape = nullptr;
            actor.getShapes(&shape, 1, shapeIndex);
            if ((shape->getFlags() & eSCENE_QUERY_SHAPE) == 0)
                continue;
            const Transform pose = shape->getWorldPose();
            const GeometryHolder& geometry = shape->getGeometry();
            if (!RayMeetsBounds(origin, unitDirection, limit,
                                GeometryQuery::getWorldBounds(geometry.any(), pose, 1.0f)))
                continue;
            // A fresh copy for each shape, so flags changed by the pre-filter affect this shape
            // alone.
            uint16_t queryFlags = filterData.flags;
            QueryHitType type = PreFilter(filterData, filterCallback, *shape, actor, queryFlags);
            if (type == QueryHitType::eNONE)
                continue;
            RaycastHit hit;
            if (GeometryQuery::raycast(origin, unitDirection, geometry.any(), pose, limit, hitFlags, 1, &hit) == 0)
                continue;
            hit.actor = const_cast<RigidActor*>(&actor);
            hit.shape = shape;
            if (filterCallback != nullptr && (filterData.flags & ePOSTFILTER) != 0)
            {
                // This answer replaces the pre-filter's. An eNONE here drops the hit, because
                // neither branch below takes it, and eNO_BLOCK has to be applied again to the new
                // answer.
                type = filterCallback->postFilter(filterData.data, hit);
                if (type == QueryHitType::eBLOCK && (queryFlags & eNO_BLOCK) != 0)
                    type = QueryHitType::eTOUCH;
            }
            if (type == QueryHitType::eTOUCH)
                touches.push_back(hit);
            else if (type == QueryHitType::eBLOCK && (!hits.hasBlock || hit.distance < hits.block.distance))
            {
                // At equal distance the earlier block stays, because the comparison is strict.
                hits.block = hit;
                hits.hasBlock = true;
                // Nothing beyond the closest block counts any more.
                limit = hit.distance;
                // With eANY_HIT the first block ends the walk, so it need not be the closest one.
                stop = (queryFlags & eANY_HIT) != 0;
            }
        }
    }
    // Touches gathered before the final block was known may lie behind it. With touches at 3 and 7
    // and a block at 5, the one at 7 goes; a touch at exactly 5 would stay.
    if (hits.hasBlock)
        std::erase_if(touches, [&](const RaycastHit& touch) { return touch.distance > hits.block.distance; });
    DeliverTouches(hits, touches);
    hits.finalizeQuery();
    return hits.hasAnyHits();
}

// Overlaps have no distance, so no block is closer than another: the first one found is kept, and
// touches are all kept whether or not there is a block. The hit type comes from the pre-filter
// alone.
bool Scene::overlap(const Geometry& geometry, const Transform& pose, OverlapCallbackBase& hits,
                    const QueryFilterData& filterData, QueryFilterCallback* filterCallback) const
{
    hits.hasBlock = false;
    hits.nbTouches = 0;
    if (!IsGeometryValid(geometry) || !pose.isValid())
    {
        hits.finalizeQuery();
        return false;
    }
    const Bounds3 queryBounds = GeometryQuery::getWorldBounds(geometry, pose, 1.0f);
    KitArray<OverlapHit> touches;
    for (const Actor* actorBase : m_Actors)
    {
        if (!VisitsActor(*actorBase, filterData.flags))
            continue;
        const RigidActor& actor = static_cast<const RigidActor&>(*actorBase);
        const uint32_t shapeCount = actor.getNbShapes();
        for (uint32_t shapeIndex = 0; shapeIndex < shapeCount; ++shapeIndex)
        {
            Shape* shape = nullptr;
            actor.getShapes(&shape, 1, shapeIndex);
            if ((shape->getFlags() & eSCENE_QUERY_SHAPE) == 0)
                continue;
            const Transform shapePose = shape->getWorldPose();
            // The bounds test comes before the filter callback and the exact test, so distant
            // shapes cost neither.
            if (!queryBounds.intersects(GeometryQuery::getWorldBounds(shape->getGeometry().any(), shapePose, 1.0f)))
                continue;
            uint16_t queryFlags = filterData.flags;
            const QueryHitType type = PreFilter(filterData, filterCallback, *shape, actor, queryFlags);
            if (type == QueryHitType::eNONE ||
                !GeometryQuery::overlap(geometry, pose, shape->getGeometry().any(), shapePose))
                continue;
            OverlapHit hit;
            hit.actor = const_cast<RigidActor*>(&actor);
            hit.shape = shape;
            if (type == QueryHitType::eTOUCH)
                touches.push_back(hit);
            else if (!hits.hasBlock)
            {
                hits.block = hit;
                hits.hasBlock = true;
            }
        }
    }
    DeliverTouches(hits, touches);
    hits.finalizeQuery();
    return hits.hasAnyHits();
}
}

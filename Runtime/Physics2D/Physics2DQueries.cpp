/*
 * Answers ray and point queries against the fixtures of the 2D world. Collectors gather the
 * colliders that pass the filter and trigger setting, once each, and the methods then test them
 * exactly and put them in order. CastRay is the core of both the 2D raycast and the 3D ray
 * intersection, and takes its start-inside hits from OverlapPointAll. Results are appended to the
 * caller's array, whose earlier entries keep their place; without a world nothing is added.
 */
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DQueryRules.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <algorithm>
#include <cmath>

namespace
{
// Half the size of the box a point query asks the broad phase about.
constexpr float kPointQueryExtent = 1e-4f;
// A 3D ray whose depth changes less than this over its distance runs at one depth.
constexpr float kFlatRayLimit = 1e-6f;
// Shorter directions have none; shorter segments (squared) make no ray cast.
constexpr float kShortestDirection = 1e-12f;
// This is compared with a squared length, so the shortest segment that is cast measures about
// 1.2e-7.
constexpr float kShortestSquaredSegment = 1.4210855e-14f;

// One fixture holding the point is enough, and a collider without fixtures holds none. Box2D's
// edge and chain shapes have no inside, so they never contain a point.
bool ContainsPoint(const Collider2D& collider, const Vector2f& point)
{
    const b2Vec2 worldPoint(point.x, point.y);
    for (size_t index = 0; index < collider.GetFixtureCount(); ++index)
    {
        const b2Fixture* fixture = collider.GetFixture(index);
        if (fixture->TestPoint(worldPoint))
            return true;
    }
    return false;
}

// Every counted fixture the segment enters, one hit per collider (its nearest fixture).
class RayCollector : public b2RayCastCallback
{
public:
    RayCollector(const Physics2DQueryFilter& filter, bool hitsTriggers, dynamic_array<RaycastHit2D>& hits)
        : m_Filter(filter),
          m_HitsTriggers(hitsTriggers),
          m_Hits(hits)
    {
    }

    // Box2D steers the cast by the returned value: -1 skips this fixture, and 1 goes on with the
    // ray at full length. Returning the fraction would clip the ray and lose the colliders behind.
    // Fixtures arrive in no useful order, so CastRay sorts afterwards.
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
    {
        Collider2D* collider = CountedCollider2D(*fixture, m_Filter, m_HitsTriggers);
        if (collider == nullptr)
            return -1.0f;
        RaycastHit2D hit{Vector2f(point.x, point.y),
                         Vector2f(point.x, point.y),
                         Vector2f(normal.x, normal.y),
                         0.0f,
                         fraction,
                         collider};
        // A collider with several fixtures may be reported several times: hits at 0.6 and then 0.3
        // leave one entry at 0.3.
        auto same = std::find_if(m_Hits.begin(), m_Hits.end(),
                                 [collider](const RaycastHit2D& known) { return known.collider == collider; });
        if (same == m_Hits.end())
            m_Hits.push_back(hit);
        else if (fraction < same->fraction)
            *same = hit;
        return 1.0f;
    }

private:
    const Physics2DQueryFilter& m_Filter;
    bool m_HitsTriggers;
    dynamic_array<RaycastHit2D>& m_Hits;
};

// Every collider with a counted fixture in the box, each once.
class BoxCollector : public b2QueryCallback
{
public:
    BoxCollector(const Physics2DQueryFilter& filter, bool hitsTriggers, dynamic_array<Collider2D*>& colliders)
        : m_Filter(filter),
          m_HitsTriggers(hitsTriggers),
          m_Colliders(colliders)
    {
    }

    bool ReportFixture(b2Fixture* fixture) override
    {
        Collider2D* collider = CountedCollider2D(*fixture, m_Filter, m_HitsTriggers);
        if (collider != nullptr && std::find(m_Colliders.begin(), m_Colliders.end(), collider) == m_Colliders.end())
            m_Colliders.push_back(collider);
        // True keeps the query going; false would end it at the first fixture.
        return true;
    }

private:
    const Physics2DQueryFilter& m_Filter;
    bool m_HitsTriggers;
    dynamic_array<Collider2D*>& m_Colliders;
};

b2AABB BoxAround(const Vector2f& a, const Vector2f& b, float extent)
{
    b2AABB box;
    box.lowerBound.Set(std::min(a.x, b.x) - extent, std::min(a.y, b.y) - extent);
    box.upperBound.Set(std::max(a.x, b.x) + extent, std::max(a.y, b.y) + extent);
    return box;
}

// The sort is stable, so start-inside hits, all at fraction 0, keep the depth order in which
// OverlapPointAll found them.
void SortByFraction(RaycastHit2D* begin, RaycastHit2D* end)
{
    std::stable_sort(begin, end, [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
}

// The unit direction, or (0, 0) for a direction too short to have one.
Vector2f UnitOrZero(const Vector2f& direction)
{
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // (3, 4) becomes (0.6, 0.8). A length that is not a number fails the comparison and also gives
    // (0, 0).
    return length > kShortestDirection ? direction * (1.0f / length) : Vector2f(0.0f, 0.0f);
}
}

void Physics2DManager::RaycastAll(const Vector2f& origin, const Vector2f& direction, float distance,
                                  const Physics2DQueryFilter& filter, dynamic_array<RaycastHit2D>& hits)
{
    CastRay(origin, direction, distance, filter, false, hits);
}

void Physics2DManager::CastRay(const Vector2f& origin, const Vector2f& direction, float distance,
                               const Physics2DQueryFilter& filter, bool forceStartInside,
                               dynamic_array<RaycastHit2D>& hits)
{
    const b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
        return;
    const Physics2DQueryRules rules = CurrentPhysics2DQueryRules();
    const bool startsInside = rules.startsInColliders || forceStartInside;
    const Vector2f unit = UnitOrZero(direction);
    // A negative distance, or one that is not a number, counts as 0 and leaves only the
    // start-inside hits.
    const float length = distance > 0.0f ? distance : 0.0f;
    const Vector2f end = origin + unit * length;
    const Vector2f segment = end - origin;
    // A segment of no length would be refused by the world: only the start-inside hits count then.
    const bool casts = segment.x * segment.x + segment.y * segment.y > kShortestSquaredSegment;

    const size_t first = hits.size();
    dynamic_array<Collider2D*> inside(MemoryLabel::Physics2D);
    if (startsInside)
        OverlapPointAll(origin, filter, inside);
    // A start-inside hit has no surface point to take a normal from, so its normal faces back
    // along the ray, or is zero when there is no ray.
    const Vector2f backwards = casts ? -unit : Vector2f(0.0f, 0.0f);
    for (Collider2D* collider : inside)
        hits.push_back(RaycastHit2D{origin, origin, backwards, 0.0f, 0.0f, collider});
    if (!casts)
        return;

    // Entered hits are collected apart from the caller's array, because the collector merges hits
    // by collider and would otherwise alter entries that were there before.
    dynamic_array<RaycastHit2D> entered(MemoryLabel::Physics2D);
    RayCollector collector(filter, rules.hitsTriggers, entered);
    world->RayCast(&collector, b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y));
    for (RaycastHit2D& hit : entered)
    {
        // A ray that starts inside one fixture can still enter another of the same collider. That
        // collider is either listed at fraction 0 already or, with start-inside hits off, must not
        // appear at all. ContainsPoint is needed only in the second case, when the inside list was
        // never filled.
        const bool startedInside = std::find(inside.begin(), inside.end(), hit.collider) != inside.end();
        if (startedInside || (!startsInside && ContainsPoint(*hit.collider, origin)))
            continue;
        // The collector does not know the ray's length and left the distance at 0; a fraction of
        // 0.25 on a length of 8 gives 2.
        hit.distance = hit.fraction * length;
        hits.push_back(hit);
    }
    SortByFraction(hits.begin() + first, hits.end());
}

size_t Physics2DManager::Raycast(const Vector2f& origin, const Vector2f& direction, float distance,
                                 const Physics2DQueryFilter& filter, RaycastHit2D* buffer, size_t size)
{
    if (size == 0)
        return 0;
    dynamic_array<RaycastHit2D> hits(MemoryLabel::Physics2D);
    RaycastAll(origin, direction, distance, filter, hits);
    // The hits are sorted by fraction, so cutting the list to the buffer's size drops the farthest
    // ones.
    const size_t count = std::min(size, hits.size());
    std::copy(hits.begin(), hits.begin() + count, buffer);
    return count;
}

void Physics2DManager::OverlapPointAll(const Vector2f& point, const Physics2DQueryFilter& filter,
                                       dynamic_array<Collider2D*>& colliders)
{
    const b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
        return;
    // The box query compares bounding boxes only, so its finds are candidates; ContainsPoint then
    // tests the real shapes.
    dynamic_array<Collider2D*> near(MemoryLabel::Physics2D);
    BoxCollector collector(filter, CurrentPhysics2DQueryRules().hitsTriggers, near);
    world->QueryAABB(&collector, BoxAround(point, point, kPointQueryExtent));
    const size_t first = colliders.size();
    for (Collider2D* collider : near)
    {
        if (ContainsPoint(*collider, point))
            colliders.push_back(collider);
    }
    // The nearest to a camera that looks along +z first.
    std::stable_sort(colliders.begin() + first, colliders.end(), [](const Collider2D* a, const Collider2D* b) {
        return Physics2DDepthOf(*a) < Physics2DDepthOf(*b);
    });
}

Collider2D* Physics2DManager::OverlapPoint(const Vector2f& point, const Physics2DQueryFilter& filter)
{
    dynamic_array<Collider2D*> colliders(MemoryLabel::Physics2D);
    OverlapPointAll(point, filter, colliders);
    return colliders.empty() ? nullptr : colliders[0];
}

void Physics2DManager::GetRayIntersectionAll(const Ray& ray, float distance, uint32_t layerMask,
                                             dynamic_array<RaycastHit2D>& hits)
{
    const float rayLength = Magnitude(ray.direction);
    // The negated comparisons also turn away values that are not numbers.
    if (GetPhysics2DWorld() == nullptr || !(rayLength > 0.0f) || !(distance > 0.0f))
        return;
    const Vector3f unit = ray.direction / rayLength;
    const float z0 = ray.origin.z;
    const float z1 = z0 + distance * unit.z;
    // A ray that keeps one depth meets no collider where it crosses its depth.
    if (std::fabs(z0 - z1) <= kFlatRayLimit)
        return;

    const Vector2f origin(ray.origin.x, ray.origin.y);
    const Vector2f track(unit.x * distance, unit.y * distance);
    // The ray may run towards either end of z, so the two depths are put in order before they
    // bound the filter.
    const Physics2DQueryFilter depths{layerMask, std::min(z0, z1), std::max(z0, z1)};
    dynamic_array<RaycastHit2D> crossed(MemoryLabel::Physics2D);
    // The ray's track on the XY plane finds the candidates. A ray straight along z has a track of
    // no length, which yields only start-inside hits, so these are forced whatever the settings
    // say.
    CastRay(origin, track, std::sqrt(track.x * track.x + track.y * track.y), depths, true, crossed);
    const bool forwards = z1 > z0;
    // CastRay ordered the hits along the track. Sorting by depth in the direction of travel puts
    // the collider whose plane the ray crosses first at the front.
    std::stable_sort(crossed.begin(), crossed.end(), [forwards](const RaycastHit2D& a, const RaycastHit2D& b) {
        return forwards ? Physics2DDepthOf(*a.collider) < Physics2DDepthOf(*b.collider)
                        : Physics2DDepthOf(*a.collider) > Physics2DDepthOf(*b.collider);
    });
    for (RaycastHit2D hit : crossed)
    {
        // Where the ray crosses the plane of the collider's depth.
        const float along = (Physics2DDepthOf(*hit.collider) - z0) / unit.z;
        // From depth -10 with unit direction (0.6, 0, 0.8), a collider at depth -2 is crossed
        // after 10 units, 6 along x. The flat-ray test above keeps unit.z from being 0. The track
        // may touch a collider elsewhere than at this crossing, hence the exact test of the point.
        const Vector2f point(ray.origin.x + along * unit.x, ray.origin.y + along * unit.y);
        if (along < 0.0f || !hit.collider->OverlapPoint(point))
            continue;
        hit.point = point;
        hit.distance = along;
        // Over a distance of 20, a crossing at 10 gives 0.5. The normal is still the one from the
        // 2D cast.
        hit.fraction = along / distance;
        hits.push_back(hit);
    }
}

bool Physics2DManager::GetRayIntersection(const Ray& ray, float distance, uint32_t layerMask, RaycastHit2D& hit)
{
    dynamic_array<RaycastHit2D> hits(MemoryLabel::Physics2D);
    GetRayIntersectionAll(ray, distance, layerMask, hits);
    if (hits.empty())
        return false;
    // The hits are ordered by travel, so the first is the nearest; on a miss the caller's hit is
    // left untouched.
    hit = hits[0];
    return true;
}

Kestrum::GameObject* Physics2DManager::GetRaycastHitGameObject(const RaycastHit2D& hit) const
{
    if (hit.collider == nullptr)
        return nullptr;
    // The attached body's object goes before the collider's own, so colliders that share one body
    // all report the same object.
    if (const Rigidbody2D* body = hit.collider->GetAttachedRigidbody(false))
        return body->GetGameObjectPtr();
    return hit.collider->GetGameObjectPtr();
}

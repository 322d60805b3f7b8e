#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"

#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <algorithm>
#include <cmath>

namespace
{
// Half the size of the box a point query asks the broad phase about.
constexpr float kPointQueryExtent = 1e-4f;
// A 3D ray whose z changes less than this per unit of length runs at one depth.
constexpr float kFlatRayLimit = 1e-6f;

struct QueryRules
{
    bool hitsTriggers;
    bool startsInColliders;
};

QueryRules CurrentRules()
{
    const Physics2DSettings* settings = GetPhysics2DSettingsIfAny();
    if (settings == nullptr)
        return {true, true};
    return {settings->GetQueriesHitTriggers(), settings->GetQueriesStartInColliders()};
}

float DepthOf(const Collider2D& collider)
{
    const Transform* transform = collider.GetGameObjectPtr()->GetTransform();
    return transform != nullptr ? transform->GetPosition().z : 0.0f;
}

// The collider of the fixture when its layer, trigger flag and depth count for the query.
Collider2D* CountedCollider(const b2Fixture& fixture, uint32_t layerMask, bool hitsTriggers, const float* minDepth,
                            const float* maxDepth)
{
    Collider2D* collider = Collider2D::FromFixture(fixture);
    if (collider == nullptr || collider->GetGameObjectPtr() == nullptr)
        return nullptr;
    if ((layerMask & (1u << (collider->GetGameObjectPtr()->GetLayer() & 31))) == 0)
        return nullptr;
    if (fixture.IsSensor() && !hitsTriggers)
        return nullptr;
    if (minDepth != nullptr)
    {
        const float depth = DepthOf(*collider);
        if (depth < *minDepth || depth > *maxDepth)
            return nullptr;
    }
    return collider;
}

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

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override
    {
        Collider2D* collider =
            CountedCollider(*fixture, m_Filter.layerMask, m_HitsTriggers, &m_Filter.minDepth, &m_Filter.maxDepth);
        if (collider == nullptr)
            return -1.0f;
        RaycastHit2D hit{Vector2f(point.x, point.y),
                         Vector2f(point.x, point.y),
                         Vector2f(normal.x, normal.y),
                         0.0f,
                         fraction,
                         collider};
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

// Every collider with a counted fixture in the box, each once; the depth filter is optional.
class BoxCollector : public b2QueryCallback
{
public:
    BoxCollector(uint32_t layerMask, bool hitsTriggers, const Physics2DQueryFilter* depths,
                 dynamic_array<Collider2D*>& colliders)
        : m_LayerMask(layerMask),
          m_HitsTriggers(hitsTriggers),
          m_Depths(depths),
          m_Colliders(colliders)
    {
    }

    bool ReportFixture(b2Fixture* fixture) override
    {
        Collider2D* collider =
            CountedCollider(*fixture, m_LayerMask, m_HitsTriggers, m_Depths != nullptr ? &m_Depths->minDepth : nullptr,
                            m_Depths != nullptr ? &m_Depths->maxDepth : nullptr);
        if (collider != nullptr && std::find(m_Colliders.begin(), m_Colliders.end(), collider) == m_Colliders.end())
            m_Colliders.push_back(collider);
        return true;
    }

private:
    uint32_t m_LayerMask;
    bool m_HitsTriggers;
    const Physics2DQueryFilter* m_Depths;
    dynamic_array<Collider2D*>& m_Colliders;
};

b2AABB BoxAround(const Vector2f& a, const Vector2f& b, float extent)
{
    b2AABB box;
    box.lowerBound.Set(std::min(a.x, b.x) - extent, std::min(a.y, b.y) - extent);
    box.upperBound.Set(std::max(a.x, b.x) + extent, std::max(a.y, b.y) + extent);
    return box;
}

void SortByFraction(RaycastHit2D* begin, RaycastHit2D* end)
{
    std::stable_sort(begin, end, [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
}
}

void Physics2DManager::RaycastAll(const Vector2f& origin, const Vector2f& direction, float distance,
                                  const Physics2DQueryFilter& filter, dynamic_array<RaycastHit2D>& hits)
{
    const b2World* world = GetPhysics2DWorld();
    if (world == nullptr || !(distance > 0.0f))
        return;
    const QueryRules rules = CurrentRules();
    const size_t first = hits.size();
    dynamic_array<Collider2D*> inside(MemoryLabel::Physics2D);
    if (rules.startsInColliders)
        OverlapPointAll(origin, filter, inside);
    for (Collider2D* collider : inside)
        hits.push_back(RaycastHit2D{origin, origin, -direction, 0.0f, 0.0f, collider});

    dynamic_array<RaycastHit2D> entered(MemoryLabel::Physics2D);
    RayCollector collector(filter, rules.hitsTriggers, entered);
    const Vector2f end = origin + direction * distance;
    world->RayCast(&collector, b2Vec2(origin.x, origin.y), b2Vec2(end.x, end.y));
    for (RaycastHit2D& hit : entered)
    {
        const bool startedInside = std::find(inside.begin(), inside.end(), hit.collider) != inside.end();
        if (startedInside || (!rules.startsInColliders && ContainsPoint(*hit.collider, origin)))
            continue;
        hit.distance = hit.fraction * distance;
        hits.push_back(hit);
    }
    SortByFraction(hits.begin() + first, hits.end());
}

void Physics2DManager::OverlapPointAll(const Vector2f& point, const Physics2DQueryFilter& filter,
                                       dynamic_array<Collider2D*>& colliders)
{
    const b2World* world = GetPhysics2DWorld();
    if (world == nullptr)
        return;
    dynamic_array<Collider2D*> near(MemoryLabel::Physics2D);
    BoxCollector collector(filter.layerMask, CurrentRules().hitsTriggers, &filter, near);
    world->QueryAABB(&collector, BoxAround(point, point, kPointQueryExtent));
    for (Collider2D* collider : near)
    {
        if (ContainsPoint(*collider, point))
            colliders.push_back(collider);
    }
}

void Physics2DManager::GetRayIntersectionAll(const Ray& ray, float distance, uint32_t layerMask,
                                             dynamic_array<RaycastHit2D>& hits)
{
    const b2World* world = GetPhysics2DWorld();
    if (world == nullptr || !(distance > 0.0f))
        return;
    const Vector2f origin(ray.origin.x, ray.origin.y);
    if (std::fabs(ray.direction.z) <= kFlatRayLimit)
    {
        const Vector2f flat(ray.direction.x, ray.direction.y);
        const float length = std::sqrt(flat.x * flat.x + flat.y * flat.y);
        const Physics2DQueryFilter atDepth{layerMask, ray.origin.z, ray.origin.z};
        const size_t first = hits.size();
        // The cast runs over the ray's track in the plane; distances go back along the 3D ray.
        RaycastAll(origin, flat * (1.0f / length), distance * length, atDepth, hits);
        for (size_t index = first; index < hits.size(); ++index)
            hits[index].distance /= length;
        return;
    }
    const Vector3f end3 = ray.origin + ray.direction * distance;
    dynamic_array<Collider2D*> candidates(MemoryLabel::Physics2D);
    BoxCollector collector(layerMask, CurrentRules().hitsTriggers, nullptr, candidates);
    world->QueryAABB(&collector, BoxAround(origin, Vector2f(end3.x, end3.y), kPointQueryExtent));
    const size_t first = hits.size();
    for (Collider2D* collider : candidates)
    {
        const float along = (DepthOf(*collider) - ray.origin.z) / ray.direction.z;
        if (along < 0.0f || along > distance)
            continue;
        const Vector3f crossing = ray.origin + ray.direction * along;
        const Vector2f point(crossing.x, crossing.y);
        if (ContainsPoint(*collider, point))
            hits.push_back(RaycastHit2D{point, point, Vector2f(0.0f, 0.0f), along, along / distance, collider});
    }
    SortByFraction(hits.begin() + first, hits.end());
}

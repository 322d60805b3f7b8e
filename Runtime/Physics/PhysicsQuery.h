#pragma once

#include "Platform/PhysX/KitFoundation.h"
#include "Platform/PhysX/KitQuery.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Interfaces/RaycastHit.h"

// Whether a query's trigger interaction lets trigger colliders count (kUseGlobal and any unknown
// value: the settings).
bool QueryHitsTriggers(QueryTriggerInteraction interaction);

// Decides which kit shapes count for a query: trigger shapes only when asked, never shapes of
// bodies that detect no collisions, only the layers of the mask; a hit at distance 0 (the ray
// started inside) is dropped.
class CastFilter : public kit3d::QueryFilterCallback
{
public:
    CastFilter(kit3d::QueryHitType hitType, uint32_t layerMask, bool hitsTriggers)
        : m_HitType(hitType),
          m_LayerMask(layerMask),
          m_HitsTriggers(hitsTriggers)
    {
    }

    kit3d::QueryHitType preFilter(const kit3d::FilterData& filterData, const kit3d::Shape* shape,
                                  const kit3d::RigidActor* actor, uint16_t& queryFlags) override;
    kit3d::QueryHitType postFilter(const kit3d::FilterData& filterData, const kit3d::RaycastHit& hit) override;

private:
    kit3d::QueryHitType m_HitType;
    const kit3d::RigidActor* m_IgnoredActor = nullptr;
    uint32_t m_LayerMask;
    bool m_HitsTriggers;
};

// Converts each batch of touches into the results as the kit delivers them.
class RaycastCallback : public kit3d::RaycastCallbackBase
{
public:
    RaycastCallback(kit3d::RaycastHit* touchBuffer, uint32_t capacity, dynamic_array<RaycastHit>& results)
        : kit3d::RaycastCallbackBase(touchBuffer, capacity),
          m_Results(results)
    {
    }
    bool processTouches(const kit3d::RaycastHit* buffer, uint32_t count) override;

private:
    dynamic_array<RaycastHit>& m_Results;
};

// The engine record of a kit hit; the caller copies the barycentric coordinate.
RaycastHit ConvertRaycastHit(const kit3d::RaycastHit& hit);

// The physics manager's ray queries. One query at a time, on the main thread, between steps: the
// touch buffer and the results of the last all-hits query are shared.
class PhysicsQuery
{
public:
    static constexpr uint32_t kTouchBufferSize = 128;

    PhysicsQuery();
    PhysicsQuery(const PhysicsQuery&) = delete;
    PhysicsQuery& operator=(const PhysicsQuery&) = delete;

    // The closest hit; the out record is left as it was on a miss.
    bool Raycast(const Ray& ray, RaycastHit& hit, uint32_t layerMask, QueryTriggerInteraction interaction,
                 float maxDistance);
    // Every hit in the kit's order, valid until the next query.
    const dynamic_array<RaycastHit>& RaycastAll(const Ray& ray, uint32_t layerMask, QueryTriggerInteraction interaction,
                                                float maxDistance);

private:
    dynamic_array<kit3d::RaycastHit> m_TouchBuffer;
    dynamic_array<RaycastHit> m_Results;
    bool m_Running = false;
};

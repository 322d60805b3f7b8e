/*
 * Declares the ray query service that stands between the engine's IRaycast interface and the
 * physics manager. It has no data members, so one instance can serve all callers and needs no
 * setup before the first query.
 */
#pragma once

#include "Runtime/Interfaces/IRaycast.h"

// The ray queries of the physics manager offered to the other engine modules.
class KitRaycastService : public IRaycast
{
public:
    // False also when there is no physics manager; hit is then not written.
    bool Raycast(const Ray& ray, uint32_t layerMask, QueryTriggerInteraction interaction, RaycastHit& hit,
                 float maxDistance) override;
    void RaycastAll(const Ray& ray, uint32_t layerMask, QueryTriggerInteraction interaction,
                    dynamic_array<RaycastHit>& hits, float maxDistance) override;
    // Reads the collider pointer kept in the hit, so the collider must still exist when this is
    // called.
    Kestrum::GameObject* GetHitGameObject(const RaycastHit& hit) const override;
    int32_t BatchIntersect(const dynamic_array<BatchSegment>& segments, BatchHit* hits, uint32_t layerMask,
                           bool includeDynamic, int32_t maxColliders, QueryTriggerInteraction interaction,
                           bool acceptZeroDistance) override;
    int32_t BatchQuery(const dynamic_array<BatchSegment>& rays, BatchHit* hits, uint32_t layerMask, bool includeDynamic,
                       int32_t maxColliders, QueryTriggerInteraction interaction, bool interiorCollisions) override;
};

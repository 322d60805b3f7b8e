/*
 * Forwards ray queries to the physics manager, which is looked up anew on each call, so nothing is
 * cached that could outlive it. Without a manager a query finds nothing and leaves the caller's
 * results untouched.
 */
#include "Runtime/Physics/KitRaycastService.h"

#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

bool KitRaycastService::Raycast(const Ray& ray, uint32_t layerMask, QueryTriggerInteraction interaction,
                                RaycastHit& hit, float maxDistance)
{
    PhysicsManager* manager = GetPhysicsManagerIfAny();
    return manager != nullptr && manager->Raycast(ray, hit, layerMask, interaction, maxDistance);
}

void KitRaycastService::RaycastAll(const Ray& ray, uint32_t layerMask, QueryTriggerInteraction interaction,
                                   dynamic_array<RaycastHit>& hits, float maxDistance)
{
    PhysicsManager* manager = GetPhysicsManagerIfAny();
    if (manager == nullptr)
        return;
    // Appends behind whatever the caller's array already holds; it is not cleared first.
    for (const RaycastHit& hit : manager->RaycastAll(ray, layerMask, interaction, maxDistance))
        hits.push_back(hit);
}

Kestrum::GameObject* KitRaycastService::GetHitGameObject(const RaycastHit& hit) const
{
    if (hit.collider == nullptr)
        return nullptr;
    // A child's collider thus reports the game object of the rigidbody that carries it.
    if (const Rigidbody* body = hit.collider->GetRigidbody())
        return body->GetGameObjectPtr();
    return hit.collider->GetGameObjectPtr();
}

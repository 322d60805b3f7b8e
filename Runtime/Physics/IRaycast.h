#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Physics/RaycastHit.h"

#include <cstdint>

namespace Kestrum
{
class GameObject;
}

// The 3D ray queries other engine modules use (camera picking, visibility tests), found through
// GetPhysXRaycast; null while physics is not running.
class IRaycast
{
public:
    IRaycast() = default;
    IRaycast(const IRaycast&) = delete;
    IRaycast& operator=(const IRaycast&) = delete;
    virtual ~IRaycast() = default;

    virtual bool Raycast(const Ray& ray, uint32_t layerMask, QueryTriggerInteraction interaction, RaycastHit& hit,
                         float maxDistance) = 0;
    // Appends every hit along the ray.
    virtual void RaycastAll(const Ray& ray, uint32_t layerMask, QueryTriggerInteraction interaction,
                            dynamic_array<RaycastHit>& hits, float maxDistance) = 0;
    // The game object of the hit collider's rigidbody, else of the collider; null without one.
    virtual Kestrum::GameObject* GetHitGameObject(const RaycastHit& hit) const = 0;
};

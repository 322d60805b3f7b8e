#pragma once

#include "Platform/PhysX/KitCharacter.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Vector3.h"

#include <cstddef>
#include <cstdint>

namespace kit3d
{
class Scene;
}

// The kit's character-controller manager of the main physics scene: made once the scene exists,
// made anew for every new main scene, released at physics shutdown. Null without the kit.
void CreateControllerManager(kit3d::Scene& scene);
// Releases the manager of the old scene and makes one for the new; nothing without a manager.
void RecreateControllerManager(kit3d::Scene& scene);
void ReleaseControllerManager();
kit3d::ControllerManager* GetControllerManager();

// Decides whether two controllers collide: a controller's user data is its engine component,
// whose game object gives the layer.
class ControllerFilterCallback : public kit3d::ControllerFilterCallback
{
public:
    bool filter(const kit3d::Controller& a, const kit3d::Controller& b) override;
};

// What a controller touched in one move, kept until the move's touches are delivered.
struct ControllerHitRecord
{
    // Instance IDs: either component may be destroyed before delivery.
    int32_t mover = 0;
    int32_t other = 0;
    Vector3f point;
    Vector3f normal;
    Vector3f moveDirection;
    float moveLength = 0.0f;
};

// Records what a moving controller touched, for game objects that handle
// "OnControllerColliderHit". Whatever moves a controller delivers the move's records afterwards;
// until then at most kMaxRecords are kept and the first dropped one is logged.
class ControllerHitReport : public kit3d::UserControllerHitReport
{
public:
    static constexpr size_t kMaxRecords = 256;

    void onShapeHit(const kit3d::ControllerShapeHit& hit) override;
    void onControllerHit(const kit3d::ControllersHit& hit) override;
    void onObstacleHit(const kit3d::ControllerObstacleHit&) override {}

    const dynamic_array<ControllerHitRecord>& GetRecords() const { return m_Records; }
    // Sends each record to its mover's game object as a script ControllerColliderHit, in the order
    // recorded, then empties the list (its capacity kept). Script code may not destroy objects
    // immediately meanwhile.
    void DeliverRecords();
    // Physics shutdown: the list's memory goes back before the memory system stops.
    void FreeStorage();

private:
    void Record(const kit3d::ControllerHit& hit, void* otherComponent);

    dynamic_array<ControllerHitRecord> m_Records{MemoryLabel::Physics};
    bool m_DropLogged = false;
};

// The two process-wide callbacks a character controller is given.
ControllerFilterCallback& GetControllerFilterCallback();
ControllerHitReport& GetControllerHitReport();

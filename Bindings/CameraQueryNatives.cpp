#include "Bindings/NativeFamilies.h"
#include "Bindings/PhysicsQueryChecks.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/CoreServices/Modules/IPhysics2D.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/Interfaces/RaycastHit.h"
#include "Runtime/ObjectModel/GameObjects/FindGameObjects.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Physics2D/RaycastHit2D.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"

#include <algorithm>

// The natives of the script API's Camera that look into the scene: the main camera and the picking
// ray casts that send mouse events.
namespace
{
// Distances below the float epsilon and near-zero directions cast nothing.
constexpr float kMinimumCastDistance = 1.1920929e-07f;
constexpr float kMinimumDirectionLength = 0.00001f;
// The layer that never takes picking rays.
constexpr uint32_t kIgnoreRaycastLayerBit = 4;

ScriptingObjectPtr Camera_get_main()
{
    return GetScriptingWrapper(FindMainCamera());
}

// The camera's picking ray with a unit direction and the layers it is cast on: the camera's own
// culling and event masks, so the script's mask is not used. False when the ray casts nothing.
bool PickingRay(const char* query, const Camera& camera, const Ray& ray, Ray& unit, uint32_t& mask)
{
    if (!IsQueryRayFinite(query, ray.origin, ray.direction))
        return false;
    const float length = Magnitude(ray.direction);
    if (length <= kMinimumDirectionLength)
        return false;
    unit = Ray{ray.origin, ray.direction / length};
    mask = camera.GetCullingMask() & camera.GetEventMask() & ~kIgnoreRaycastLayerBit;
    return true;
}

// The object the camera's picking ray hits first, or null.
ScriptingObjectPtr Camera_RaycastTry(ScriptingObjectPtr self, const Ray* ray, float distance, int32_t,
                                     int32_t triggerInteraction)
{
    const Camera& camera = *RequireNativeObject<Camera>(self);
    IRaycast* raycast = GetPhysXRaycast();
    Ray unit;
    uint32_t mask = 0;
    if (distance < kMinimumCastDistance || raycast == nullptr ||
        !PickingRay("Camera.RaycastTry", camera, *ray, unit, mask))
        return ScriptingNullObject();
    RaycastHit hit{};
    if (!raycast->Raycast(unit, mask, static_cast<QueryTriggerInteraction>(triggerInteraction), hit, distance))
        return ScriptingNullObject();
    return GetScriptingWrapper(raycast->GetHitGameObject(hit));
}

// The game object of the nearest 2D collider the picking ray meets (its rigid body's when it has
// one), or null.
ScriptingObjectPtr Camera_RaycastTry2D(ScriptingObjectPtr self, const Ray* ray, float distance, int32_t)
{
    const Camera& camera = *RequireNativeObject<Camera>(self);
    IPhysics2D* physics = GetPhysics2DManager();
    Ray unit;
    uint32_t mask = 0;
    if (distance < kMinimumCastDistance || physics == nullptr ||
        !PickingRay("Camera.RaycastTry2D", camera, *ray, unit, mask))
        return ScriptingNullObject();
    RaycastHit2D hit{};
    if (!physics->GetRayIntersection(unit, std::min(distance, kPhysics2DInfiniteCastDistance), mask, hit))
        return ScriptingNullObject();
    return GetScriptingWrapper(physics->GetRaycastHitGameObject(hit));
}

const InternalCallEntry kCameraQueryNatives[] = {
    {"KestrumEngine.Camera::get_main", reinterpret_cast<const void*>(&Camera_get_main)},
    {"KestrumEngine.Camera::INTERNAL_CALL_RaycastTry", reinterpret_cast<const void*>(&Camera_RaycastTry)},
    {"KestrumEngine.Camera::INTERNAL_CALL_RaycastTry2D", reinterpret_cast<const void*>(&Camera_RaycastTry2D)},
};
}

InternalCallFamily GetCameraQueryNatives()
{
    return MakeInternalCallFamily(kCameraQueryNatives);
}

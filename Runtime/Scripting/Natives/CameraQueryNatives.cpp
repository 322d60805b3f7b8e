#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/ObjectModel/GameObjects/FindGameObjects.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Physics/IRaycast.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/Natives/NativeFamilies.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"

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

// The object the camera's picking ray hits first, or null. The layers are the camera's own (its
// culling and event masks), so the script's mask is not used.
ScriptingObjectPtr Camera_RaycastTry(ScriptingObjectPtr self, const Ray* ray, float distance, int32_t,
                                     int32_t triggerInteraction)
{
    const Camera& camera = *RequireNativeObject<Camera>(self);
    IRaycast* raycast = GetPhysXRaycast();
    if (distance < kMinimumCastDistance || raycast == nullptr)
        return ScriptingNullObject();
    const float length = Magnitude(ray->direction);
    if (length <= kMinimumDirectionLength)
        return ScriptingNullObject();
    const Ray unit{ray->origin, ray->direction / length};
    const uint32_t mask = camera.GetCullingMask() & camera.GetEventMask() & ~kIgnoreRaycastLayerBit;
    RaycastHit hit{};
    if (!raycast->Raycast(unit, mask, static_cast<QueryTriggerInteraction>(triggerInteraction), hit, distance))
        return ScriptingNullObject();
    return GetScriptingWrapper(raycast->GetHitGameObject(hit));
}

const InternalCallEntry kCameraQueryNatives[] = {
    {"KestrumEngine.Camera::get_main", reinterpret_cast<const void*>(&Camera_get_main)},
    {"KestrumEngine.Camera::INTERNAL_CALL_RaycastTry", reinterpret_cast<const void*>(&Camera_RaycastTry)},
};
}

InternalCallFamily GetCameraQueryNatives()
{
    return MakeInternalCallFamily(kCameraQueryNatives);
}

/*
 * Gives canvas code access to cameras by instance ID through two callbacks that
 * InstallCanvasCameraLookup registers. Both callbacks look the camera up anew on each call through
 * FindCanvasCamera, so no camera pointer is kept between calls.
 */
#include "Runtime/UICanvas/CanvasCameraLookup.h"

#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/UICanvas/CanvasCameraServices.h"

// Returns null for ID 0, for an unknown ID and for an object of another class.
Camera* FindCanvasCamera(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    Object* object = InstanceIDToObject(instanceID);
    // The class test is what makes the static_cast below valid; classes derived from Camera pass
    // too.
    if (object == nullptr || !ClassRegistry::IsDerivedFrom(object->GetDynamicClassID(), Camera::kClassID))
        return nullptr;
    return static_cast<Camera*>(object);
}

bool IsCanvasCameraEnabledAndActive(const Camera& camera)
{
    return camera.GetEnabled() && camera.IsActive();
}

namespace
{
// On failure info is left untouched. A disabled camera still resolves, with enabledAndActive
// false.
bool ResolveCameraForCanvas(int32_t instanceID, CanvasCameraInfo& info)
{
    Camera* camera = FindCanvasCamera(instanceID);
    if (camera == nullptr)
        return false;
    info.pixelRect = camera->GetPixelRect();
    info.orthographic = camera->GetOrthographic();
    info.orthographicSize = camera->GetOrthographicSize();
    info.fieldOfView = camera->GetFieldOfView();
    const Kestrum::GameObject* gameObject = camera->GetGameObjectPtr();
    // A camera without a game object yields a null transform, which users of info must expect.
    info.transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    info.enabledAndActive = IsCanvasCameraEnabledAndActive(*camera);
    return true;
}

// Writes origin and direction only when it returns true.
bool CanvasCameraRay(int32_t instanceID, const Vector2f& screenPoint, Vector3f& origin, Vector3f& direction)
{
    Camera* camera = FindCanvasCamera(instanceID);
    if (camera == nullptr)
        return false;
    const CameraRay ray = camera->ScreenPointToRay(screenPoint.x, screenPoint.y);
    origin = ray.origin;
    direction = ray.direction;
    return true;
}
}

void InstallCanvasCameraLookup()
{
    SetCanvasCameraResolver(&ResolveCameraForCanvas);
    SetCanvasCameraRayFunction(&CanvasCameraRay);
}

// Clears both callbacks, undoing InstallCanvasCameraLookup.
void RemoveCanvasCameraLookup()
{
    SetCanvasCameraResolver(nullptr);
    SetCanvasCameraRayFunction(nullptr);
}

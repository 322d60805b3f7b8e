/*
 * Delivers a camera event first as a message to the game object and then as a static script event.
 * Both run user code, so the camera is looked up by ID again after each step instead of reusing
 * the old pointer.
 */
#include "Runtime/Rendering/Camera/CameraEvents.h"

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"

Camera* SendCameraEvent(int32_t cameraInstanceID, const MessageIdentifier& message,
                        ScriptingMethodPtr CoreScriptingClasses::*scriptEvent)
{
    Camera* camera = Camera::FindLiving(cameraInstanceID);
    if (camera == nullptr)
        return nullptr;
    if (Kestrum::GameObject* gameObject = camera->GetGameObjectPtr())
        gameObject->SendMessage(message);
    camera = Camera::FindLiving(cameraInstanceID);
    const CoreScriptingClasses* classes = GetCoreScriptingClasses();
    // A camera destroyed by the message gets no script event.
    if (camera == nullptr || classes == nullptr || classes->*scriptEvent == nullptr)
        return camera;
    InvokeWithEngineObjectArgument(classes->*scriptEvent, camera);
    return Camera::FindLiving(cameraInstanceID);
}

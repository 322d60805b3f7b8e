#pragma once

#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"

#include <cstdint>

class Camera;
struct MessageIdentifier;

// Sends the message to the camera's game object, then, once the script runtime is ready, invokes
// the script API's static event with the camera. Scripts may destroy the camera on the way: the
// camera resolved again by its instance ID is returned, null when it is gone.
Camera* SendCameraEvent(int32_t cameraInstanceID, const MessageIdentifier& message,
                        ScriptingMethodPtr CoreScriptingClasses::*scriptEvent);

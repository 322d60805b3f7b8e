#pragma once

#include "Runtime/CoreServices/Containers/CallbackArray.h"

class Camera;

// Run for a camera rendered on request, after the canvases are placed and updated, so modules can
// hand that camera their one-frame renderers.
typedef CallbackArray<Camera&> CameraRenderCallbacks;
CameraRenderCallbacks& GetCameraRenderCallbacks();

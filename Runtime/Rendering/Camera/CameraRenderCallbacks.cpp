/*
 * Hands out one process-wide callback list, constructed on the first call.
 */
#include "Runtime/Rendering/Camera/CameraRenderCallbacks.h"

CameraRenderCallbacks& GetCameraRenderCallbacks()
{
    static CameraRenderCallbacks callbacks;
    return callbacks;
}

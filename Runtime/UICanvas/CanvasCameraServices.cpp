/*
 * Keeps two installable function pointers through which canvas code asks about a camera by
 * instance ID; both queries return false for ID 0 or while nothing is installed.
 */
#include "Runtime/UICanvas/CanvasCameraServices.h"

namespace
{
CanvasCameraResolver gCanvasCameraResolver = nullptr;
}

void SetCanvasCameraResolver(CanvasCameraResolver resolver)
{
    gCanvasCameraResolver = resolver;
}

bool ResolveCanvasCamera(int32_t instanceID, CanvasCameraInfo& info)
{
    // Reset before the checks, so ID 0 or a missing resolver leaves defaults in info, not stale
    // values.
    info = CanvasCameraInfo();
    return instanceID != 0 && gCanvasCameraResolver != nullptr && gCanvasCameraResolver(instanceID, info);
}

namespace
{
CanvasCameraRayFunction gCanvasCameraRay = nullptr;
}

void SetCanvasCameraRayFunction(CanvasCameraRayFunction function)
{
    gCanvasCameraRay = function;
}

bool CanvasCameraScreenPointToRay(int32_t instanceID, const Vector2f& screenPoint, Vector3f& origin,
                                  Vector3f& direction)
{
    return instanceID != 0 && gCanvasCameraRay != nullptr &&
           gCanvasCameraRay(instanceID, screenPoint, origin, direction);
}

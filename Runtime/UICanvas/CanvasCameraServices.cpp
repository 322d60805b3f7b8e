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
    info = CanvasCameraInfo();
    return instanceID != 0 && gCanvasCameraResolver != nullptr && gCanvasCameraResolver(instanceID, info);
}

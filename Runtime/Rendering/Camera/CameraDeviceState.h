#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

#include <cstdint>

class GfxDevice;

// What a render outside the camera manager's passes (standalone, cubemap faces) puts back on the
// device when it is done: viewport, targets, sRGB writes, matrices and the current camera, which
// is set up again for its own render.
struct CameraDeviceState
{
    explicit CameraDeviceState(GfxDevice& device);
    void Restore(GfxDevice& device) const;

    RectInt viewport;
    bool sRGBWrite;
    Matrix4x4f view;
    Matrix4x4f world;
    Matrix4x4f projection;
    int32_t colorCount;
    RenderSurfaceBase* colors[RenderTargetSetup::kMaxColorSurfaces] = {};
    RenderSurfaceBase* depth;
    int32_t currentCamera = 0;
};

#pragma once

#include "Classes/Kestrum/RenderingAPISelection.h"

// The rendering APIs this host can make: OpenGL ES 2 and 3 contexts off screen; no Metal device.
class HostRenderingAPIProbe final : public IRenderingAPIProbe
{
public:
    bool CreateGLESContext(int32_t majorVersion) override;
    bool CreateMetalDevice() override { return false; }
};

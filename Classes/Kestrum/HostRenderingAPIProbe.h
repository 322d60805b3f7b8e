#pragma once

#include "Classes/Kestrum/RenderingAPISelection.h"

namespace shell
{
class SdlHost;
}

// The rendering APIs this host can make: OpenGL ES 2 and 3 contexts off screen; no Metal device.
class HostRenderingAPIProbe final : public IRenderingAPIProbe
{
public:
    bool CreateGLESContext(int32_t majorVersion) override;
    bool CreateMetalDevice() override { return false; }
};

// The rendering APIs of a window: OpenGL ES 2 and 3 contexts of the windowed host; no Metal device.
class WindowRenderingAPIProbe final : public IRenderingAPIProbe
{
public:
    explicit WindowRenderingAPIProbe(shell::SdlHost& host) : m_Host(host) {}
    bool CreateGLESContext(int32_t majorVersion) override;
    bool CreateMetalDevice() override { return false; }

private:
    shell::SdlHost& m_Host;
};

#pragma once

#include <cstdint>

// The main surface the platform renders the back buffer into: a framebuffer object of the main
// context and its size.
struct MainSurfaceGLES
{
    uint32_t framebuffer = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// What the OpenGL ES device needs of the platform's rendering contexts. The platform layer
// installs its implementation before the device is created.
class PlatformContextGLES
{
public:
    virtual ~PlatformContextGLES() = default;
    // Creates the main context of the API version (2 OpenGL ES 2.0, 3 ES 3.x) with its surface and
    // makes it current; false when no context exists.
    virtual bool AcquireMainContext(int32_t apiVersion) = 0;
    virtual bool MakeMainContextCurrent() = 0;
    virtual void ClearCurrentContext() = 0;
    virtual void ReleaseMainContext() = 0;
    // Replaces a lost main context with a new one of the same API version and its surface, and
    // makes it current; false when none can be made yet.
    virtual bool RecreateMainContext() = 0;
    virtual void Present() = 0;
    virtual MainSurfaceGLES GetMainSurface() const = 0;
};

void SetPlatformContextGLES(PlatformContextGLES* context);
// Null until the platform layer installs one.
PlatformContextGLES* GetPlatformContextGLES();

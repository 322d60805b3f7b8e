#pragma once

#include <cstdint>

// Rendering APIs as the shell names them.
enum ShellRenderingAPI : int32_t
{
    kShellRenderingAPINone = 0,
    kShellRenderingAPIGLES2 = 2,
    kShellRenderingAPIGLES3 = 3,
    apiMetal = 4,
};

struct OSVersionFlagsRecord;

// The shell's APIs for the first min(capacity, list length) renderer codes of a graphics API list
// (16 Metal -> 4, 11 OpenGL ES 3 -> 3, 8 OpenGL ES 2 -> 2; other codes are skipped), in order.
// When none results, the one API 2. Returns the count written.
int32_t RenderingAPIsFromRendererCodes(const int32_t* rendererCodes, int32_t codeCount, int32_t capacity,
                                       int32_t* apis);
// The same over the build settings' graphics API list (none loaded: an empty list).
int32_t PlayerGetRenderingAPIs(int32_t capacity, int32_t* apis);

// What the selection asks of the device: whether a rendering context or device of an API can be
// made (and, when it can, keeps it as the main one).
class IRenderingAPIProbe
{
public:
    virtual ~IRenderingAPIProbe() = default;
    virtual bool CreateGLESContext(int32_t majorVersion) = 0;
    virtual bool CreateMetalDevice() = 0;
};

// The first API of the list that the probe can create: OpenGL ES 3 only from 7.0, Metal only from
// 8.0, OpenGL ES 2 always; 0 when none can be.
int32_t SelectRenderingAPIFrom(const int32_t* apis, int32_t count, const OSVersionFlagsRecord& flags,
                               IRenderingAPIProbe& probe);

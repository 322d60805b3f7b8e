/*
 * Holds one global pointer to the platform's context; installing another replaces it without
 * deleting it.
 */
#include "Runtime/GraphicsDevice/GLES/PlatformContextGLES.h"

namespace
{
PlatformContextGLES* s_PlatformContext = nullptr;
}

void SetPlatformContextGLES(PlatformContextGLES* context)
{
    s_PlatformContext = context;
}

PlatformContextGLES* GetPlatformContextGLES()
{
    return s_PlatformContext;
}

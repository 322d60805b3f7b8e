#include "Runtime/GraphicsDevice/GLES/GLEntryPoints.h"

#include <EGL/egl.h>

GLFunction GetGLProcAddress(const char* name)
{
    // EGL hands out core and extension functions alike for the API of the current context.
    return reinterpret_cast<GLFunction>(eglGetProcAddress(name));
}

#pragma once

#include "Runtime/GraphicsDevice/GLES/PlatformContextGLES.h"

#include <cstdint>

// The main OpenGL ES context of the host and its main surface, the main display's. Headless, the
// surface is a framebuffer object of the main context: RGBA8 colour and 24-bit depth with 8-bit
// stencil, not multisampled, made at 256 x 256 for OpenGL ES 3 and 128 x 128 for OpenGL ES 2
// until the main view rebuilds it at its own size; presenting it does nothing (frames are read
// back instead).

// Makes the main context of the API version (2 or 3) current, taking the one made when the API was
// chosen when it has that version, and builds the main surface. False when no context exists.
bool AcquireMainContextGLES(int32_t apiVersion);
bool MakeMainContextCurrentGLES();
void ClearCurrentContextGLES();
// Deletes the main surface and destroys the main context.
void ReleaseMainContextGLES();
void PresentMainContextGLES();
MainSurfaceGLES GetMainSurfaceGLES();

// The device's view of the functions above; installed as the platform context of the OpenGL ES
// device when graphics start.
PlatformContextGLES& GetMainPlatformContextGLES();

#pragma once

#include <cstdint>
#include <string_view>

namespace shell
{
// The main OpenGL ES context of the process, made off screen: an EGL display on Mesa's surfaceless
// platform (no window system needed) and a context of the asked major version without a surface.
// The surfaces themselves are made by the rendering code.

// Makes a context of the major version (2 or 3) and keeps it as the main one, replacing any earlier
// one. False when the display or a context of that version cannot be made.
bool CreateMainGLESContext(int32_t majorVersion);
// A further context of the major version in the parent's share group (its own group without a
// parent), on the main display; null when it cannot be made. Destroyed with DestroyGLESContext.
void* CreateSharedGLESContext(void* parent, int32_t majorVersion);
// Destroys a context made by CreateSharedGLESContext; the main context is left alone.
void DestroyGLESContext(void* context);
// The main context's EGL handles and version; null and 0 without one.
void* GetMainGLESDisplay();
void* GetMainGLESContext();
int32_t GetMainGLESContextVersion();
// Destroys the main context (the display stays initialised for the process).
void DestroyMainGLESContext();
// Whether the blank-separated list (an EGL or OpenGL ES extension string; null is empty) holds the name.
bool ExtensionListHolds(const char* list, std::string_view name);
}

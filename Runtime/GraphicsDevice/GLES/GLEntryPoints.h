#pragma once

#include "Runtime/GraphicsDevice/GLES/GLHeaders.h"

// A GL function as the lookup hands it out, before it is given its type.
typedef void (*GLFunction)();
// Looks an entry point up by name; null when the driver has none.
typedef GLFunction (*GLProcResolver)(const char* name);

// The entry points of the call layer, one per GL function it calls; all null until loaded.
struct GLEntryPoints
{
#define GL_ENTRY(name, type) type name = nullptr;
#define GL_ENTRY_BY_RULE(name, type) type name = nullptr;
#include "Runtime/GraphicsDevice/GLES/GLEntryPointList.inc"
#undef GL_ENTRY
#undef GL_ENTRY_BY_RULE
};

// The driver's entry point of that name, null when there is none. Any thread.
GLFunction GetGLProcAddress(const char* name);

#pragma once

#include <cstdint>

// Whether a SubProgram block written for the platform must be ignored on a device of the renderer:
// the platform string has to name the renderer (OpenGL ES devices: one of the program prefixes the
// device lists). Devices of other renderers take every block; a missing string is never skipped.
bool SubProgramPlatformSkipped(int32_t rendererId, const char* platform);

/*
 * Picks shader blocks by searching their platform string for the renderer's name, or for a program
 * prefix listed by the device.
 */
#include "Runtime/Shaders/TextParsing/SubProgramPlatform.h"

#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <cstring>

namespace
{
bool Contains(const char* text, const char* part)
{
    // A match anywhere counts, so the part "gles" is also found inside "gles3".
    return std::strstr(text, part) != nullptr;
}
}

bool SubProgramPlatformSkipped(int32_t rendererId, const char* platform)
{
    if (platform == nullptr)
        return false;
    switch (rendererId)
    {
    case 0: return !Contains(platform, "opengl");
    case 1: return !Contains(platform, "d3d9");
    case 2: return !Contains(platform, "d3d11");
    case 3: return !Contains(platform, "ps3");
    case 6: return !Contains(platform, "xbox360");
    case 12: return !Contains(platform, "psp2");
    case 13: return !Contains(platform, "ps4");
    case 14: return !Contains(platform, "xboxone");
    case 8:
    case 11:
    case 17:
    {
        const GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
        // One matching prefix is enough. With a count of 0, or only null entries, the block is
        // skipped.
        for (int32_t i = 0; i < gles.programPrefixCount; ++i)
            if (gles.programPrefixes[i] != nullptr && Contains(platform, gles.programPrefixes[i]))
                return false;
        return true;
    }
    default: return false;
    }
}

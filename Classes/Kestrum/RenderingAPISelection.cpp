/*
 * Turns the configured renderer codes into shell API values and then picks the first one the
 * device can really create. The two steps are separate: the list functions fill a buffer owned by
 * the caller, and the selection walks such a list with the version flags and a probe.
 */
#include "Classes/Kestrum/RenderingAPISelection.h"

#include "Classes/Kestrum/ShellState.h"
#include "Runtime/Settings/BuildSettings.h"

#include <algorithm>

namespace
{
constexpr int32_t kRendererGLES2 = 8;
constexpr int32_t kRendererGLES3 = 11;
constexpr int32_t kRendererMetal = 16;
}

int32_t RenderingAPIsFromRendererCodes(const int32_t* rendererCodes, int32_t codeCount, int32_t capacity, int32_t* apis)
{
    int32_t written = 0;
    // Capacity limits the codes read, not just the results. With codes {16, 5, 11, 8} and capacity
    // 3 the 8 is not looked at, and the result is {4, 3} with count 2.
    const int32_t considered = std::min(capacity, codeCount);
    for (int32_t index = 0; index < considered; ++index)
    {
        switch (rendererCodes[index])
        {
        case kRendererMetal: apis[written++] = apiMetal; break;
        case kRendererGLES3: apis[written++] = kShellRenderingAPIGLES3; break;
        case kRendererGLES2: apis[written++] = kShellRenderingAPIGLES2; break;
        default: break;
        }
    }
    // Reached for an empty list as well as for one holding only unknown codes. With capacity 0
    // nothing is written and 0 is returned.
    if (written == 0 && capacity > 0)
    {
        apis[0] = kShellRenderingAPIGLES2;
        written = 1;
    }
    return written;
}

int32_t PlayerGetRenderingAPIs(int32_t capacity, int32_t* apis)
{
    const BuildSettings* settings = GetBuildSettingsIfAny();
    // The null list is harmless because a count of 0 keeps the loop from reading it.
    if (settings == nullptr)
        return RenderingAPIsFromRendererCodes(nullptr, 0, capacity, apis);
    const auto& codes = settings->m_GraphicsAPIs;
    return RenderingAPIsFromRendererCodes(codes.data(), static_cast<int32_t>(codes.size()), capacity, apis);
}

int32_t SelectRenderingAPIFrom(const int32_t* apis, int32_t count, const OSVersionFlagsRecord& flags,
                               IRenderingAPIProbe& probe)
{
    for (int32_t index = 0; index < count; ++index)
    {
        // List order is the preference. The version test comes before the probe call, so on 7.1 a
        // list {4, 3, 2} skips Metal without asking the probe, then tries ES 3, then ES 2.
        // Returning at the first success matters because the probe keeps what it created.
        switch (apis[index])
        {
        case kShellRenderingAPIGLES2:
            if (probe.CreateGLESContext(2))
                return kShellRenderingAPIGLES2;
            break;
        case kShellRenderingAPIGLES3:
            if (flags.atLeast7_0 && probe.CreateGLESContext(3))
                return kShellRenderingAPIGLES3;
            break;
        case apiMetal:
            if (flags.atLeast8_0 && probe.CreateMetalDevice())
                return apiMetal;
            break;
        default: break;
        }
    }
    return kShellRenderingAPINone;
}

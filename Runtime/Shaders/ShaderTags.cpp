/*
 * Turns the texts of two shader tags into numbers by searching constant tables without regard to
 * letter case. A light mode text becomes its row number, and that number later picks the render
 * path from the same table. A queue text becomes the number of the name it starts with, plus an
 * offset if one follows. Nothing is kept between calls.
 */
#include "Runtime/Shaders/ShaderTags.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Utilities/StringUtility.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Vellumor
{
namespace
{
struct LightModeEntry
{
    const char* name;
    RenderPath path;
};

// The row number is the LightMode value, so rows must stay in the enum's order: "ForwardAdd" is
// found in row 5, which is kLightModeForwardAdd.
constexpr LightModeEntry kLightModes[kLightModeCount] = {
    {"ALWAYS", kRenderPathNone},
    {"VERTEX", kRenderPathVertex},
    {"VERTEXLM", kRenderPathVertexLightmapped},
    {"VERTEXLMRGBM", kRenderPathVertexLightmapped},
    {"FORWARDBASE", kRenderPathForward},
    {"FORWARDADD", kRenderPathForward},
    {"PREPASSBASE", kRenderPathPrePass},
    {"PREPASSFINAL", kRenderPathPrePass},
    {"SHADOWCASTER", kRenderPathNone},
    {"SHADOWCOLLECTOR", kRenderPathNone},
    {"DEFERRED", kRenderPathDeferred},
    {"META", kRenderPathNone},
};

struct QueueEntry
{
    const char* name;
    int32_t queue;
};

constexpr QueueEntry kQueues[] = {
    {"BACKGROUND", 1000}, {"GEOMETRY", 2000}, {"ALPHATEST", 2450}, {"TRANSPARENT", 3000}, {"OVERLAY", 4000},
};

// The offset after a queue name, as strtol reads it; false when no digit was read or the sum
// leaves the int32 range.
bool ParseQueueOffset(const char* rest, int32_t base, int32_t& queue)
{
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, so an older ERANGE would otherwise be
    // taken for this call's.
    errno = 0;
    const long offset = std::strtol(rest, &end, 10);
    if (end == rest || errno == ERANGE)
        return false;
    // Added in a wider type so the check below can see a sum past int32: "Overlay+2147483647"
    // gives 2147487647 and is refused.
    const long long sum = static_cast<long long>(base) + offset;
    if (sum < INT32_MIN || sum > INT32_MAX)
        return false;
    queue = static_cast<int32_t>(sum);
    return true;
}
}

int32_t FindLightMode(const char* text)
{
    for (int32_t mode = 0; mode < kLightModeCount; ++mode)
    {
        if (StrICmp(text, kLightModes[mode].name) == 0)
            return mode;
    }
    return -1;
}

RenderPath GetLightModeRenderPath(int32_t lightMode)
{
    // The -1 that FindLightMode returns for an unknown text must be filtered out by the caller.
    KS_ASSERT(lightMode >= 0 && lightMode < kLightModeCount);
    return kLightModes[lightMode].path;
}

bool ParseQueueName(const char* text, int32_t& queue)
{
    std::string upper = text;
    for (char& c : upper)
    {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    for (const QueueEntry& entry : kQueues)
    {
        const size_t length = std::strlen(entry.name);
        // A text shorter than the name compares unequal, so "Geo" matches no entry.
        if (upper.compare(0, length, entry.name) != 0)
            continue;
        if (upper.size() == length)
        {
            queue = entry.queue;
            return true;
        }
        if (ParseQueueOffset(upper.c_str() + length, entry.queue, queue))
            return true;
    }
    return false;
}
}

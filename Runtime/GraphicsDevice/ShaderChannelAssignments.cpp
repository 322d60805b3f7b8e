/*
 * Keeps the two masks and the target-to-channel table in step; the struct has no default values,
 * so Clear or zeroing must precede Bind.
 */
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"

#include "Runtime/CoreServices/Logging/Assert.h"

#include <cstring>
#include <strings.h>

void ShaderChannelAssignments::Clear()
{
    targetMask = 0;
    sourceMask = 0;
    // Filling by bytes works because each entry is one byte wide.
    memset(channels, kUnmapped, sizeof(channels));
}

void ShaderChannelAssignments::Bind(int32_t channel, int32_t target)
{
    KS_ASSERT(target >= -1 && target < kTargetCount && channel >= 0 && channel < 32);
    sourceMask |= 1u << channel;
    if (target < 0)
        return;
    // Bind(3, 5) sets bit 3 of sourceMask, channels[5] to 3 and bit 5 of targetMask.
    channels[target] = static_cast<int8_t>(channel);
    targetMask |= 1u << target;
}

int32_t GetShaderChannelFromName(const char* name)
{
    // The position in the array is the channel number, so the order must not change.
    static const char* const kNames[] = {"VERTEX",    "NORMAL",    "COLOR",     "TEXCOORD",
                                         "TEXCOORD1", "TEXCOORD2", "TEXCOORD3", "TANGENT"};
    if (name == nullptr)
        return -1;
    for (int32_t channel = 0; channel < static_cast<int32_t>(sizeof(kNames) / sizeof(kNames[0])); ++channel)
    {
        if (strcasecmp(name, kNames[channel]) == 0)
            return channel;
    }
    return -1;
}

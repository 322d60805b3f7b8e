#pragma once

#include <cstdint>

// Which vertex channel feeds each shader input target of a program: the targets used, the
// channels read, and per target the channel (or -1 for none).
struct ShaderChannelAssignments
{
    static constexpr int kTargetCount = 28;
    static constexpr int8_t kUnmapped = -1;

    uint32_t targetMask;
    uint32_t sourceMask;
    int8_t channels[kTargetCount];

    // Every target unmapped, no channel read.
    void Clear();
    // Feeds the target from the channel and marks both as used; a target of -1 only marks the
    // channel as read.
    void Bind(int32_t channel, int32_t target);
};
static_assert(sizeof(ShaderChannelAssignments) == 36);

// The channel number of a vertex channel name, compared in upper case ("VERTEX" 0, "NORMAL" 1,
// "COLOR" 2, "TEXCOORD" 3, "TEXCOORD1" to "TEXCOORD3" 4 to 6, "TANGENT" 7); -1 for any other.
int32_t GetShaderChannelFromName(const char* name);

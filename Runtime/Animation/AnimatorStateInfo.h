#pragma once

#include <cstdint>

// What the animator reports of the state a layer plays, in the field order script code reads.
struct AnimatorStateInfo
{
    int32_t ownNameHash;
    int32_t pathHash;
    int32_t fullPathHash;
    float normalizedTime;
    float length;
    float speed;
    float speedFactor;
    int32_t tagNameHash;
    int32_t loop;
};
static_assert(sizeof(AnimatorStateInfo) == 36, "nine 32-bit fields, shared with script code");

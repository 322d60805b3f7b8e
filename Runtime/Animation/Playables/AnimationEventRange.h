#pragma once

#include "Runtime/Animation/AnimatorStateInfo.h"

#include <cstdint>

class AnimationClip;

// The stretch of one clip that an evaluation passed over: the animator fires the clip's events
// between the previous and the current clip time, in the direction of the effective speed's sign.
struct AnimationEventRange
{
    AnimationClip* clip;
    // Seconds.
    float currentTime;
    float previousTime;
    AnimatorStateInfo stateInfo;
    int32_t clipInstanceID;
    float weight;
    float effectiveSpeed;
};

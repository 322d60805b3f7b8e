#pragma once

#include <cstdint>

namespace halvorn
{
struct AvatarConstant;
struct ClipSetClip;
struct ValueArray;
struct ValueArrayConstant;
}

// What an animator hands its playables each time it binds: the shape of its value set with the
// controller's defaults, the avatar, and the clips with the tables that bind their curves to the
// value set. Every pointer belongs to the animator's binding sets and outlives the evaluations.
struct AnimatorBindingInfo
{
    const halvorn::ValueArrayConstant* valueDescription = nullptr;
    const halvorn::ValueArray* defaultValues = nullptr;
    const halvorn::AvatarConstant* avatar = nullptr;
    // One entry per bound clip; a clip playable samples with the entry of its clip.
    const halvorn::ClipSetClip* clips = nullptr;
    uint32_t clipCount = 0;
    // Clip memories cover each entry's bound curves only, rather than every curve of the clip.
    bool useBoundCurveCount = false;
    // The float value that carries the gravity weight, or -1.
    int32_t gravityWeightIndex = -1;
    bool rootMotion = false;
    bool humanoid = false;
    // Outputs are made without the second human pose.
    bool noBasePose = false;
};

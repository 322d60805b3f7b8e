#pragma once

#include "Runtime/Animation/AnimationBinding.h"

#include <cstdint>

namespace kestrum::test
{
// Stands for the animation module: keeps the last binding it is given.
class RecordingAnimation : public IAnimation
{
public:
    void RegisterAnimationBinding(int32_t classID, int32_t customType, IAnimationBinding* binding) override
    {
        registeredClassID = classID;
        registeredType = customType;
        registered = binding;
    }
    // No animator has a skeleton to map onto here.
    bool GetSkeletonBoneIndices(Animator&, const uint32_t*, int32_t, int16_t*) override { return false; }
    JobFence* GetAnimatorFence(Animator&) override { return nullptr; }
    int32_t registeredClassID = 0;
    int32_t registeredType = 0;
    IAnimationBinding* registered = nullptr;
};
}

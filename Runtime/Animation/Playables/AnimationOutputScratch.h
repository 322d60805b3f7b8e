#pragma once

#include "Runtime/Animation/Core/Allocator.h"
#include "Runtime/Animation/Core/HumanPose.h"

struct AnimatorBindingInfo;
namespace halvorn
{
struct AnimationNodeOutput;
struct ValueArrayConstant;
struct ValueArrayWeight;
}

// The animator's value description, or an empty one before any controller is bound.
const halvorn::ValueArrayConstant& GetValueDescription(const AnimatorBindingInfo& bindings);
// An output shaped by the animator's bindings, for nodes that evaluate into it.
halvorn::AnimationNodeOutput* CreateBoundOutput(const AnimatorBindingInfo& bindings,
                                                halvorn::memory::Allocator& allocator);
// The given mask, or every part of the human pose for none.
inline halvorn::HumanPoseMask MaskOrFull(const halvorn::HumanPoseMask* mask)
{
    return mask != nullptr ? *mask : halvorn::FullHumanPoseMask();
}

// A temporary output and per-value weight sums for one weighted sum, freed when it ends.
class AnimationOutputScratch
{
public:
    explicit AnimationOutputScratch(const AnimatorBindingInfo& bindings);
    ~AnimationOutputScratch();
    AnimationOutputScratch(const AnimationOutputScratch&) = delete;
    AnimationOutputScratch& operator=(const AnimationOutputScratch&) = delete;

    // False when the memory could not be had.
    bool IsReady() const { return m_Output != nullptr && m_Weights != nullptr; }
    halvorn::AnimationNodeOutput& Output() { return *m_Output; }
    halvorn::ValueArrayWeight& Weights() { return *m_Weights; }

private:
    halvorn::memory::HalvornAllocator m_Allocator{MemoryLabel::TempAlloc};
    halvorn::AnimationNodeOutput* m_Output;
    halvorn::ValueArrayWeight* m_Weights;
};

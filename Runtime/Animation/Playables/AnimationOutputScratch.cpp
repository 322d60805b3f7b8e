/*
 * Creates outputs in the shape an animator's bindings ask for, and pairs one with weight sums for
 * as long as a scratch object lives.
 */
#include "Runtime/Animation/Playables/AnimationOutputScratch.h"

#include "Runtime/Animation/AnimatorBindingInfo.h"
#include "Runtime/Animation/Core/AnimationNodeOutput.h"
#include "Runtime/Animation/Core/ValueArray.h"

const halvorn::ValueArrayConstant& GetValueDescription(const AnimatorBindingInfo& bindings)
{
    // Static, so that the returned reference stays valid, and callers need no null check before a
    // controller is bound.
    static const halvorn::ValueArrayConstant kNoValues{};
    return bindings.valueDescription != nullptr ? *bindings.valueDescription : kNoValues;
}

halvorn::AnimationNodeOutput* CreateBoundOutput(const AnimatorBindingInfo& bindings,
                                                halvorn::memory::Allocator& allocator)
{
    return halvorn::CreateAnimationNodeOutput(GetValueDescription(bindings), bindings.rootMotion, bindings.humanoid,
                                              bindings.noBasePose, allocator);
}

// Both blocks come from m_Allocator, which works here because it is declared ahead of the two
// pointers. Either may end up null, so ask IsReady before Output or Weights.
AnimationOutputScratch::AnimationOutputScratch(const AnimatorBindingInfo& bindings)
    : m_Output(CreateBoundOutput(bindings, m_Allocator)),
      m_Weights(halvorn::CreateValueArrayWeight(GetValueDescription(bindings), m_Allocator))
{
}

AnimationOutputScratch::~AnimationOutputScratch()
{
    halvorn::DestroyAnimationNodeOutput(m_Output, m_Allocator);
    halvorn::DestroyValueArrayWeight(m_Weights, m_Allocator);
}

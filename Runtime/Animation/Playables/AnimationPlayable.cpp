/*
 * Gives graph nodes their default behaviour, which mostly is to pass a call on to the animation
 * inputs in port order. The dirty flag asks for a rebind: SetInput raises it, BeforeEvaluate
 * lowers it on its way down, and NeedsRebind gathers it over the tree. The ready flag goes up in
 * AllocateMemory and down in ReleaseScriptHandle. BeginEvaluation and EndEvaluation enclose the
 * root's evaluation; between them the value mask marks what was written, afterwards what took a
 * default.
 */
#include "Runtime/Animation/Playables/AnimationPlayable.h"

#include "Runtime/Animation/AnimatorBindingInfo.h"
#include "Runtime/Animation/Core/AnimationNodeOutput.h"
#include "Runtime/Animation/Core/AvatarRecords.h"
#include "Runtime/Animation/Core/MotionOutputMixing.h"
#include "Runtime/Animation/Core/ValueArray.h"
#include "Runtime/Animation/Core/ValueArrayOperations.h"

bool AnimationPlayable::SetInput(Playable* source, int port)
{
    // Raised whatever the base call returns, so even a refused input leads to a rebind.
    m_BindingsDirty = true;
    return Playable::SetInput(source, port);
}

void AnimationPlayable::ReleaseScriptHandle()
{
    SetMemoryReady(false);
    Playable::ReleaseScriptHandle();
}

AnimationPlayable* AnimationPlayable::GetAnimationInput(size_t port) const
{
    Playable* input = GetInput(port);
    // Tested before the cast, because dynamic_cast reads the object it is given.
    if (input == nullptr || input == PlayerMarker())
        return nullptr;
    return dynamic_cast<AnimationPlayable*>(input);
}

void AnimationPlayable::AllocateMemory(const AnimatorBindingInfo&)
{
    SetMemoryReady(true);
}

void AnimationPlayable::CollectAnimationClips(dynamic_array<AnimationClip*>& clips)
{
    ForEachAnimationInput([&](AnimationPlayable& input) { input.CollectAnimationClips(clips); });
}

void AnimationPlayable::BeforeEvaluate(const AnimatorBindingInfo& bindings, halvorn::AnimationNodeOutput* output)
{
    m_BindingsDirty = false;
    // Inputs get the same output as this node, which is how a pose playable deep in a layer's tree
    // sees the output of that layer.
    ForEachAnimationInput([&](AnimationPlayable& input) { input.BeforeEvaluate(bindings, output); });
}

void AnimationPlayable::CollectAnimationEvents(dynamic_array<AnimationEventRange>& events, float weight)
{
    for (size_t port = 0; port < GetInputCount(); ++port)
    {
        // Weights multiply on the way down: called with 0.5, an input of weight 0.5 is asked with
        // 0.25. Inputs of weight zero are asked too.
        if (AnimationPlayable* input = GetAnimationInput(port))
            input->CollectAnimationEvents(events, weight * GetInputWeightAt(port));
    }
}

void AnimationPlayable::CollectControllerPlayables(dynamic_array<AnimatorControllerPlayable*>& playables)
{
    ForEachAnimationInput([&](AnimationPlayable& input) { input.CollectControllerPlayables(playables); });
}

void AnimationPlayable::CreateStateMachineBehaviours(Animator& animator)
{
    ForEachAnimationInput([&](AnimationPlayable& input) { input.CreateStateMachineBehaviours(animator); });
}

void AnimationPlayable::DestroyStateMachineBehaviours()
{
    ForEachAnimationInput([&](AnimationPlayable& input) { input.DestroyStateMachineBehaviours(); });
}

void AnimationPlayable::DeallocateMemory()
{
    ForEachAnimationInput([&](AnimationPlayable& input) { input.DeallocateMemory(); });
}

void AnimationPlayable::AddObjectUsers(UserList& users)
{
    ForEachAnimationInput([&](AnimationPlayable& input) { input.AddObjectUsers(users); });
}

bool AnimationPlayable::NeedsRebind() const
{
    bool needed = m_BindingsDirty;
    // The call stands left of the or, so the remaining inputs are still asked once the answer is
    // true.
    ForEachAnimationInput([&](AnimationPlayable& input) { needed = input.NeedsRebind() || needed; });
    return needed;
}

void AnimationPlayable::DestroyRecursive(halvorn::memory::Allocator& allocator)
{
    // The inputs go first, because Destroy unlinks this node and they could not be reached through
    // it afterwards. The whole tree must come from this one allocator.
    ForEachAnimationInput([&](AnimationPlayable& input) { input.DestroyRecursive(allocator); });
    Destroy(allocator);
}

void AnimationPlayable::Destroy(halvorn::memory::Allocator& allocator)
{
    // Unlinking needs a live node, so it comes before the destructor. The allocator is used after
    // the destructor has run and therefore must not be the node's own.
    Playable::Unlink(this);
    // The block starts at the most derived object, which need not be where this base lies.
    void* memory = dynamic_cast<void*>(this);
    this->~AnimationPlayable();
    allocator.Deallocate(memory);
}

void AnimationPlayable::AllocateMemoryRecursive(AnimationPlayable* playable, const AnimatorBindingInfo& bindings)
{
    if (playable == nullptr)
        return;
    playable->AllocateMemory(bindings);
    for (size_t port = 0; port < playable->GetInputCount(); ++port)
        AllocateMemoryRecursive(playable->GetAnimationInput(port), bindings);
}

void AnimationPlayable::ReleaseRecursive(AnimationPlayable* playable)
{
    if (playable == nullptr)
        return;
    // The inputs go first, because a node's release may take its graph apart, as
    // AnimatorControllerPlayable's does.
    for (size_t port = 0; port < playable->GetInputCount(); ++port)
        ReleaseRecursive(playable->GetAnimationInput(port));
    playable->ReleaseScriptHandle();
}

bool AnimationPlayable::ConnectAnimation(AnimationPlayable* source, AnimationPlayable* target, int sourcePort,
                                         int targetPort)
{
    const bool connected = Playable::Connect(source, target, sourcePort, targetPort);
    // Lowered after connecting, which may raise the flags, and whether or not it succeeded. A
    // request that was already pending on either node is dropped too.
    if (source != nullptr)
        source->m_BindingsDirty = false;
    if (target != nullptr)
        target->m_BindingsDirty = false;
    return connected;
}

void AnimationPlayable::DisconnectAnimation(AnimationPlayable* playable, int port)
{
    if (playable == nullptr)
        return;
    Playable::Disconnect(playable, port);
    playable->m_BindingsDirty = false;
}

void AnimationPlayable::ResetMotionAndPoses(const AnimatorBindingInfo& bindings, halvorn::AnimationNodeOutput& output)
{
    // Motion output is used by root motion and by humanoids, so either one is enough here; the
    // poses below need a humanoid.
    if ((bindings.rootMotion || bindings.humanoid) && output.m_MotionOutput != nullptr)
        halvorn::ResetMotionOutput(*output.m_MotionOutput);
    if (!bindings.humanoid)
        return;
    if (output.m_HumanPose != nullptr)
        halvorn::ResetHumanPose(*output.m_HumanPose);
    if (output.m_HumanPoseBase != nullptr)
        halvorn::ResetHumanPose(*output.m_HumanPoseBase);
}

void AnimationPlayable::BeginEvaluation(const AnimatorBindingInfo& bindings, const AnimationEvaluationInput&,
                                        halvorn::AnimationNodeOutput& output)
{
    if (output.m_ValueMask != nullptr)
        halvorn::FillValueArrayMask(*output.m_ValueMask, false);
    ResetMotionAndPoses(bindings, output);
}

void AnimationPlayable::EndEvaluation(const AnimatorBindingInfo& bindings, const halvorn::AvatarInput& avatarInput,
                                      halvorn::AnimationNodeOutput& output)
{
    if (output.m_ValueMask != nullptr)
    {
        // With three values of which the first and third were written, the mask turns from 1,0,1
        // into 0,1,0 and the second value takes its default. Without defaults the mask is inverted
        // all the same, but the values stay as they are.
        halvorn::InvertValueArrayMask(*output.m_ValueMask);
        if (bindings.defaultValues != nullptr && output.m_Values != nullptr)
            halvorn::CopyValueArrayMasked(*bindings.defaultValues, *output.m_Values, *output.m_ValueMask);
    }
    if (!(bindings.rootMotion || bindings.humanoid) || output.m_MotionOutput == nullptr)
        return;
    halvorn::MotionOutput& motion = *output.m_MotionOutput;
    motion.m_DeltaTime = avatarInput.m_DeltaTime;
    if (avatarInput.m_NoVelocityFromDeltas)
        return;
    // Up to here the velocities hold the movement of one frame: 0.1 over a delta of 0.02 becomes 5
    // per second.
    const float factor = avatarInput.m_DeltaTime != 0.0f ? 1.0f / avatarInput.m_DeltaTime : 0.0f;
    motion.m_Velocity = motion.m_Velocity * factor;
    motion.m_AngularVelocity = motion.m_AngularVelocity * factor;
}

/*
 * Makes each playable through AnimationPlayable::Create with one shared allocator and gives whole
 * trees back to that same allocator, so a tree passed for destruction must have been made from it.
 */
#include "Runtime/Animation/Playables/ControllerStatePlayables.h"

#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animation/Playables/AnimationPosePlayable.h"

Playable* ControllerStatePlayables::CreateMixerPlayable()
{
    return AnimationPlayable::Create<AnimationMixerPlayable>(m_Allocator);
}

StateClipPlayable* ControllerStatePlayables::CreateClipPlayable(AnimationClip* clip)
{
    return AnimationPlayable::Create<AnimationClipPlayable>(m_Allocator, clip);
}

Playable* ControllerStatePlayables::CreateCapturePosePlayable()
{
    AnimationPosePlayable* pose = AnimationPlayable::Create<AnimationPosePlayable>(m_Allocator);
    if (pose != nullptr)
        pose->RequestCapture();
    return pose;
}

void ControllerStatePlayables::DestroyPlayableTree(Playable* playable)
{
    // A null pointer, or a playable that is no AnimationPlayable, comes out of the cast as null
    // and is left alone.
    auto* animation = dynamic_cast<AnimationPlayable*>(playable);
    if (animation == nullptr)
        return;
    AnimationPlayable::ReleaseRecursive(animation);
    animation->DestroyRecursive(m_Allocator);
}

#pragma once

#include "Runtime/Animation/Core/Allocator.h"
#include "Runtime/Animation/StateMachine/StatePlayableAllocator.h"

// The playables a controller's state machines put under the mixers of its layers: mixers, clip
// playables and capturing pose playables, all from the controller playable's allocator.
class ControllerStatePlayables final : public StatePlayableAllocator
{
public:
    explicit ControllerStatePlayables(halvorn::memory::Allocator& allocator) : m_Allocator(allocator) {}

    Playable* CreateMixerPlayable() override;
    StateClipPlayable* CreateClipPlayable(AnimationClip* clip) override;
    Playable* CreateCapturePosePlayable() override;
    // The caller has disconnected the playable from its consumer.
    void DestroyPlayableTree(Playable* playable) override;

private:
    halvorn::memory::Allocator& m_Allocator;
};

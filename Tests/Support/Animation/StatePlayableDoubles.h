#pragma once

#include "Runtime/Animation/StateMachine/StatePlayableAllocator.h"

#include <vector>

// Stand-ins for the animator's mixer, clip and pose playables over the real playable graph: they
// keep what the state machine gives them and count what is made and freed.
class ClipPlayableDouble final : public StateClipPlayable
{
public:
    explicit ClipPlayableDouble(AnimationClip* clip) : m_Clip(clip) {}
    AnimationClip* GetClip() const override { return m_Clip; }
    void SetMessageSet(int32_t messageSet, float weight) override { m_MessageSet = weight > 0.0f ? messageSet : 128; }
    int32_t GetMessageSet() const override { return m_MessageSet; }
    // The state machine tests never evaluate their graphs.
    void Evaluate(const AnimatorBindingInfo&, const AnimationEvaluationInput&, halvorn::AnimationNodeOutput&) override
    {
    }

private:
    AnimationClip* m_Clip;
    int32_t m_MessageSet = 128;
};

class PosePlayableDouble final : public Playable
{
public:
    PosePlayableDouble() : Playable(nullptr) {}
    bool captureRequested = true;
};

class StatePlayableAllocatorDouble final : public StatePlayableAllocator
{
public:
    ~StatePlayableAllocatorDouble();

    Playable* CreateMixerPlayable() override;
    StateClipPlayable* CreateClipPlayable(AnimationClip* clip) override;
    Playable* CreateCapturePosePlayable() override;
    void DestroyPlayableTree(Playable* playable) override;

    // Motion set mixers of a state machine output, two empty slots each; freed with the double.
    std::vector<Playable*>& MakeMotionSetMixers(uint32_t count);
    size_t LiveCount() const { return m_Live.size(); }
    int posesMade = 0;

private:
    template<class T, class... Arguments>
    T* Make(Arguments... arguments);

    std::vector<Playable*> m_Live;
    std::vector<Playable*> m_MotionSetMixers;
};

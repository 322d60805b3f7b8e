#pragma once

#include "Runtime/Animation/Playables/AnimationPlayable.h"

#include <cstdint>

class AnimationClip;
namespace halvorn
{
struct StateMachineMemory;
}

// What a state machine needs of the animator's playables: mixers that blend their inputs by
// weight, clip playables that play one clip of a state with the settings the state gives them, and
// pose playables that hold the pose they captured.

// The settings a state writes into each of its clip playables every frame.
struct StateClipSettings
{
    float speed = 1.0f;
    bool mirror = false;
    float cycleOffset = 0.0f;
    uint32_t nameID = 0;
    uint32_t pathID = 0;
    uint32_t fullPathID = 0;
    uint32_t tagID = 0;
    bool loop = false;
    // Seconds.
    float localTime = 0.0f;
    float previousLocalTime = 0.0f;
    const halvorn::StateMachineMemory* stateMachineMemory = nullptr;
    int32_t firstEvaluation = 0;
    bool writeDefaultValues = false;
    float normalizedTime = 0.0f;
    float stateDuration = 0.0f;
    float stateSpeed = 0.0f;
    float speedModifier = 1.0f;
};

class StateClipPlayable : public AnimationPlayable
{
public:
    virtual AnimationClip* GetClip() const = 0;
    // Behaviour message bits due for the clip's state (128 none), given the clip's input weight.
    virtual void SetMessageSet(int32_t messageSet, float weight) = 0;
    virtual int32_t GetMessageSet() const = 0;

    StateClipSettings& GetStateSettings() { return m_StateSettings; }
    const StateClipSettings& GetStateSettings() const { return m_StateSettings; }

private:
    StateClipSettings m_StateSettings;
};

// Creates and frees the playables of one graph.
class StatePlayableAllocator
{
public:
    virtual Playable* CreateMixerPlayable() = 0;
    // Plays clip (null for none); its play state is left to the caller.
    virtual StateClipPlayable* CreateClipPlayable(AnimationClip* clip) = 0;
    // A pose playable whose next evaluation captures the animated output and holds it from then on.
    virtual Playable* CreateCapturePosePlayable() = 0;
    // Releases the script handles of the playable and its whole input tree, then frees them.
    virtual void DestroyPlayableTree(Playable* playable) = 0;

protected:
    ~StatePlayableAllocator() = default;
};

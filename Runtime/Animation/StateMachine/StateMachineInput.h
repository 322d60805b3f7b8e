#pragma once

#include "Runtime/Animation/Core/BlendTree.h"
#include "Runtime/Animation/Core/StateMachineRecords.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"

#include <cstdint>

class AnimationClip;
class StatePlayableAllocator;
struct BehaviourMessageTarget;

// A clip the animator's override controller plays in place of a controller clip.
struct ClipOverridePair
{
    int32_t m_SourceInstanceID;
    PPtr<AnimationClip> m_Replacement;
};

// What the controller playable hands one state machine for one frame.
struct StateMachineInput
{
    float m_DeltaTime = 0.0f;
    const ClipOverridePair* m_ClipOverrides = nullptr;
    uint32_t m_ClipOverrideCount = 0;
    halvorn::ControllerClipList m_Clips;
    float m_Speed = 1.0f;
    halvorn::ValueArray* m_Values = nullptr;
    // One per motion set: how much each takes part in the shared states' duration.
    const float* m_MotionSetTimingWeights = nullptr;
    halvorn::GotoStateInfo* m_GotoState = nullptr;
    int32_t m_FirstEvaluation = 0;
    // Null when the controller has no behaviours to tell.
    BehaviourMessageTarget* m_BehaviourTarget = nullptr;
    int32_t m_LayerIndex = 0;
    StatePlayableAllocator* m_PlayableAllocator = nullptr;
};

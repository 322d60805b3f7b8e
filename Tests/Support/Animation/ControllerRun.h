#pragma once

#include "Runtime/Animation/Core/ControllerMemory.h"
#include "Runtime/Animation/StateMachine/StateMachineInput.h"
#include "Tests/Support/Animation/ControllerBuilder.h"
#include "Tests/Support/Animation/StatePlayableDoubles.h"

#include <functional>
#include <vector>

class AnimationClip;
struct BehaviourMessageTarget;

// Runs a test controller frame by frame the way the controller playable does: one input per state
// machine, motion set mixers, trigger resets after all machines ran, the first-evaluation steps.
class ControllerRun
{
public:
    // adjust, when given, changes the built constant before the instance records are made from it.
    explicit ControllerRun(const ControllerPlan& plan, std::vector<AnimationClip*> clips = {},
                           const std::function<void(halvorn::ControllerConstant&)>& adjust = {});
    ~ControllerRun();
    ControllerRun(const ControllerRun&) = delete;
    ControllerRun& operator=(const ControllerRun&) = delete;

    // One frame; false when a behaviour aborted the update.
    bool Frame(float deltaTime);

    void SetFloat(const char* name, float value);
    void SetInt(const char* name, int32_t value);
    void SetBool(const char* name, bool value);
    bool GetBool(const char* name) const;
    // A play request on the layer: jump to the state over duration (normalized unless fixed).
    void Play(uint32_t layer, const char* state, float duration = 0.0f, float normalizedTime = 0.0f);

    halvorn::StateMachineMemory& Memory(uint32_t machine) const;
    halvorn::StateMachineOutput& Output(uint32_t machine) const;
    Playable* Mixer(uint32_t machine, uint32_t motionSet) const;
    // The clip playable of leaf on the slot (0 current, 1 next) of a motion set; null when none.
    ClipPlayableDouble* Leaf(uint32_t machine, uint32_t motionSet, int32_t slot, uint32_t leaf) const;
    const BuiltController& Controller() const { return m_Controller; }
    halvorn::ControllerMemory& ControllerMemoryRecord() const { return *m_Memory; }
    StatePlayableAllocatorDouble& Playables() { return m_Playables; }
    float speed = 1.0f;
    std::vector<ClipOverridePair> overrides;
    BehaviourMessageTarget* behaviourTarget = nullptr;

private:
    const halvorn::ValueConstant* FindParameter(const char* name) const;

    BuiltController m_Controller;
    std::vector<AnimationClip*> m_Clips;
    halvorn::memory::HalvornAllocator m_Allocator;
    halvorn::ControllerMemory* m_Memory;
    halvorn::ControllerWorkspace* m_Workspace;
    halvorn::ControllerInput* m_Input;
    StatePlayableAllocatorDouble m_Playables;
    std::vector<std::vector<Playable*>> m_Mixers;
};

// Reads a clip whose muscle clip lasts length seconds into clip.
void ReadClipOfLength(AnimationClip& clip, float length);

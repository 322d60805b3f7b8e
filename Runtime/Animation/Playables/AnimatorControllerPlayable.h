#pragma once

#include "Runtime/Animation/Playables/AnimationPlayable.h"
#include "Runtime/Animation/Playables/ControllerInstance.h"
#include "Runtime/Animation/Playables/ControllerParameters.h"
#include "Runtime/Animation/Playables/ControllerStatePlayables.h"
#include "Runtime/Animation/Playables/ControllerStateQueries.h"
#include "Runtime/Animation/StateMachine/BehaviourMessages.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>

class AnimationClip;
class AnimationLayerMixerPlayable;
class Object;
class RuntimeAnimatorController;
struct AnimatorStateInfo;

// Runs one animator controller inside a playable tree. It owns the controller's run-time state
// (parameters, layer weights, state machine memories), builds the tree the state machines drive (a
// layer mixer with one mixer per layer), advances the state machines when the graph prepares a
// frame, answers the animator's parameter, layer and state requests, and is the sender through
// which the controller's state machine behaviours receive their messages. Main thread, except
// Evaluate, which runs on the animator's evaluation jobs.
class AnimatorControllerPlayable : public AnimationPlayable, public IStateMachineBehaviourSender
{
public:
    AnimatorControllerPlayable();
    ~AnimatorControllerPlayable() override;

    // Nothing for the controller it runs already; otherwise builds the memory and the tree for the
    // new one (none for null).
    void SetController(RuntimeAnimatorController* controller);
    RuntimeAnimatorController* GetController() const { return m_Controller; }

    void PrepareFrame(const DirectorFrameData& frameData) override;
    void ReleaseScriptHandle() override;

    void AllocateMemory(const AnimatorBindingInfo& bindings) override;
    void Evaluate(const AnimatorBindingInfo& bindings, const AnimationEvaluationInput& input,
                  halvorn::AnimationNodeOutput& output) override;
    void CollectAnimationClips(dynamic_array<AnimationClip*>& clips) override;
    void BeforeEvaluate(const AnimatorBindingInfo& bindings, halvorn::AnimationNodeOutput* output) override;
    void CollectControllerPlayables(dynamic_array<AnimatorControllerPlayable*>& playables) override;
    // Gives every behaviour of the controller to this run: a copy of each, named with "(Clone)" and
    // hidden, unless its class is shared between animators.
    void CreateStateMachineBehaviours(Animator& animator) override;
    void DestroyStateMachineBehaviours() override;
    void DeallocateMemory() override;
    // The controller's users gain the animator's list.
    void AddObjectUsers(UserList& users) override;
    Object* GetAsset() const override;
    void Destroy(halvorn::memory::Allocator& allocator) override;

    // Parameter requests by ID; a getter that fails writes 0.
    virtual ControllerParameterStatus GetFloat(uint32_t id, float& value) const;
    virtual ControllerParameterStatus SetFloat(uint32_t id, float value);
    virtual ControllerParameterStatus GetInteger(uint32_t id, int32_t& value) const;
    virtual ControllerParameterStatus SetInteger(uint32_t id, int32_t value);
    virtual ControllerParameterStatus GetBool(uint32_t id, bool& value) const;
    virtual ControllerParameterStatus SetBool(uint32_t id, bool value);
    virtual ControllerParameterStatus ResetTrigger(uint32_t id);
    virtual ControllerParameterStatus SetTrigger(uint32_t id);
    virtual bool HasStateMachineBehaviours() const;
    // Instance IDs of this run's behaviours (0 where a copy was not a script behaviour).
    virtual const dynamic_array<int32_t>& GetStateMachineBehaviours() const;
    virtual const StateMachineBehaviourVectorDescription& GetStateMachineBehaviourRanges() const;
    // A controller memory exists.
    bool IsValid() const override;

    int32_t GetLayerCount() const;
    // False without a memory, and, with a warning, for a layer outside the controller.
    bool CheckLayerIndex(int32_t layer) const;
    bool IsInTransition(int32_t layer) const;
    // All zero and false when the layer or the slot holds no state.
    bool GetAnimatorStateInfo(int32_t layer, ControllerStateSlot which, AnimatorStateInfo& info) const;
    bool HasState(int32_t layer, uint32_t id) const;
    // Layer -1 searches the layers; negative infinity keeps the state the layer plays running.
    bool GotoState(int32_t layer, uint32_t stateID, float normalizedTime);
    // One step of the state machines by the delta, also while the memory is held (a manual step).
    void UpdateStateMachines(float deltaTime);
    // After the animator's first prepare pass: the first update is over.
    void ClearFirstUpdate();
    // The speed the state machines advance at; a held memory runs again.
    void SetSpeed(float speed);

    // Keeps the memory as one block of this playable's allocator, of GetFlatMemorySize bytes.
    void FlattenMemory();
    // Runs from a copy of a flattened memory (of the same controller), held: frames do not advance
    // it. The states' playables go; the next update makes them again. False when no block is had.
    bool RestoreMemory(const dynamic_array<uint8_t>& snapshot);
    uint32_t GetFlatMemorySize() const { return m_Instance.flatMemorySize; }

    // What the animator reads to send the state messages: the constant, memory and workspace.
    const ControllerInstance& GetControllerInstance() const { return m_Instance; }
    // The record the state machine behaviours are reached through.
    const BehaviourMessageTarget& GetBehaviourTarget() const { return m_BehaviourTarget; }
    AnimationLayerMixerPlayable* GetLayerMixer() const;

    // IStateMachineBehaviourSender, answered as the operations above.
    bool HasBehaviours() const override { return HasStateMachineBehaviours(); }
    const dynamic_array<int32_t>& GetBehaviours() const override { return GetStateMachineBehaviours(); }
    const StateMachineBehaviourVectorDescription& GetBehaviourDescription() const override
    {
        return GetStateMachineBehaviourRanges();
    }

private:
    void Rebuild();
    void ReleaseMemory();
    void BuildGraph();
    void FreeMixerTable();
    // Rebuilds, and answers true, when the controller now yields another constant.
    bool CheckControllerChanged();
    // The clips and the curve map of the controller, as they are now.
    void RefreshControllerLinks();

    RuntimeAnimatorController* m_Controller = nullptr;
    ControllerInstance m_Instance;
    dynamic_array<int32_t> m_StateMachineBehaviours;
    BehaviourMessageTarget m_BehaviourTarget;
    // [state machine][motion set]: the mixer of each layer, from this playable's allocator.
    Playable*** m_MixerTable = nullptr;
    uint32_t m_MixerTableCount = 0;
    // The controller's clips resolved, and its override table, refreshed before every update.
    dynamic_array<AnimationClip*> m_Clips;
    dynamic_array<ClipOverridePair> m_ClipOverrides;
    ControllerStatePlayables m_StatePlayables;
    // The memory an update works on; another memory while it runs means a behaviour rebuilt the
    // controller under it.
    const halvorn::ControllerMemory* m_UpdatingMemory = nullptr;
};

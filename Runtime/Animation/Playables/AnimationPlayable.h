#pragma once

#include "Runtime/Animation/Core/Allocator.h"
#include "Runtime/Animation/Playable.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <atomic>
#include <new>
#include <utility>

class AnimationClip;
class Animator;
class AnimatorControllerPlayable;
class Object;
class UserList;
struct AnimationEventRange;
struct AnimatorBindingInfo;
namespace halvorn
{
struct AnimationNodeOutput;
struct AvatarInput;
struct HumanPoseMask;
struct ValueArray;
}

// What a caller hands a playable it evaluates; mixers derive new ones for their inputs.
struct AnimationEvaluationInput
{
    const halvorn::AvatarInput* avatarInput = nullptr;
    // The result is blended additively, so clips produce values relative to their reference.
    bool additive = false;
    // Null selects every part of the human pose.
    const halvorn::HumanPoseMask* humanPoseMask = nullptr;
    // Stand-ins for values a clip does not animate; null means the controller's defaults.
    const halvorn::ValueArray* baseValues = nullptr;
};

// A node of the animator's graph: evaluated on the animator's jobs into an output block, never by
// script code, so it has no script object and is never prepared on a worker. Memory that depends
// on the animator's bindings is taken from the node's own allocator between AllocateMemory and
// DeallocateMemory (or the release of its script handle).
class AnimationPlayable : public Playable
{
public:
    AnimationPlayable() : Playable(nullptr) {}

    // Builds a playable of class T in memory from the allocator; null when it cannot serve it. End
    // it with DestroyRecursive or Destroy on the same allocator.
    template<class T, class... Arguments>
    static T* Create(halvorn::memory::Allocator& allocator, Arguments&&... arguments)
    {
        void* memory = allocator.Allocate(sizeof(T), alignof(T));
        return memory != nullptr ? new (memory) T(std::forward<Arguments>(arguments)...) : nullptr;
    }

    bool IsJobSafe() const override { return false; }
    // Any change of inputs asks the animator to bind again.
    bool SetInput(Playable* source, int port) override;
    // Binding-dependent memory is gone with the handle.
    void ReleaseScriptHandle() override;

    virtual void AllocateMemory(const AnimatorBindingInfo& bindings);
    virtual void Evaluate(const AnimatorBindingInfo& bindings, const AnimationEvaluationInput& input,
                          halvorn::AnimationNodeOutput& output) = 0;
    virtual void CollectAnimationClips(dynamic_array<AnimationClip*>& clips);
    // Output is the block this node's result lands in, when the caller knows it (else null).
    virtual void BeforeEvaluate(const AnimatorBindingInfo& bindings, halvorn::AnimationNodeOutput* output);
    // Input i is asked with weight times its input weight.
    virtual void CollectAnimationEvents(dynamic_array<AnimationEventRange>& events, float weight);
    virtual void CollectControllerPlayables(dynamic_array<AnimatorControllerPlayable*>& playables);
    virtual void CreateStateMachineBehaviours(Animator& animator);
    virtual void DestroyStateMachineBehaviours();
    virtual void DeallocateMemory();
    virtual void AddObjectUsers(UserList& users);
    // The node's own inputs changed since it last evaluated, or an input's did.
    virtual bool NeedsRebind() const;
    virtual Object* GetAsset() const { return nullptr; }
    virtual void SetTimeFlags(uint32_t) {}
    // Every input's tree first, then the node itself.
    virtual void DestroyRecursive(halvorn::memory::Allocator& allocator);
    // Unlinks the node, runs its destructor and gives its memory back to the allocator.
    virtual void Destroy(halvorn::memory::Allocator& allocator);
    using Playable::Destroy;

    // AllocateMemory on the playable, then on its inputs' trees, depth first in port order.
    static void AllocateMemoryRecursive(AnimationPlayable* playable, const AnimatorBindingInfo& bindings);
    // Releases the script handles of the inputs' trees (depth first), then the playable's.
    static void ReleaseRecursive(AnimationPlayable* playable);
    // Connect and Disconnect for the graph's own rebuilding, which must not ask for a rebind.
    static bool ConnectAnimation(AnimationPlayable* source, AnimationPlayable* target, int sourcePort, int targetPort);
    static void DisconnectAnimation(AnimationPlayable* playable, int port);
    // Before the root evaluates: nothing written, root motion and human poses reset.
    static void BeginEvaluation(const AnimatorBindingInfo& bindings, const AnimationEvaluationInput& input,
                                halvorn::AnimationNodeOutput& output);
    // After it: the mask inverted, so that it marks the values that took the controller's defaults
    // (written here); the root motion takes the frame's delta and, unless velocities blend linearly,
    // its velocities become per second (0 for a zero delta).
    static void EndEvaluation(const AnimatorBindingInfo& bindings, const halvorn::AvatarInput& avatarInput,
                              halvorn::AnimationNodeOutput& output);

    // Resets the root motion and the human poses the avatar has: what a node that writes no value
    // leaves behind.
    static void ResetMotionAndPoses(const AnimatorBindingInfo& bindings, halvorn::AnimationNodeOutput& output);

    // The input on port as an animation playable; null when empty or of another kind.
    AnimationPlayable* GetAnimationInput(size_t port) const;
    bool AreBindingsDirty() const { return m_BindingsDirty; }
    bool IsMemoryReady() const { return m_MemoryReady.load(std::memory_order_seq_cst); }

protected:
    halvorn::memory::HalvornAllocator& GetAllocator() { return m_Allocator; }
    // Sequentially consistent: a playable's memory may be bound while another thread looks at it.
    void SetMemoryReady(bool ready) { m_MemoryReady.store(ready, std::memory_order_seq_cst); }

private:
    template<class Fn>
    void ForEachAnimationInput(Fn&& fn) const
    {
        for (size_t port = 0; port < GetInputCount(); ++port)
        {
            if (AnimationPlayable* input = GetAnimationInput(port))
                fn(*input);
        }
    }

    bool m_BindingsDirty = false;
    halvorn::memory::HalvornAllocator m_Allocator{MemoryLabel::Animation};
    std::atomic<bool> m_MemoryReady = false;

public:
    // For an owner that builds or binds a subtree itself, so that its own changes do not ask the
    // animator to bind again.
    void ClearBindingsDirty() { m_BindingsDirty = false; }
};

#pragma once

#include "Runtime/Animation/Core/Allocator.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"

// One row of an override table: the base controller's clip and the clip played in its place.
struct AnimationClipOverride
{
    PPtr<AnimationClip> m_OriginalClip;
    PPtr<AnimationClip> m_OverrideClip;

    static constexpr size_t kMinimumStreamedSize = 24;
    static const char* GetTypeString() { return "AnimationClipOverride"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_OriginalClip, "m_OriginalClip");
        transfer.Transfer(m_OverrideClip, "m_OverrideClip");
    }
};

// A controller that plays another controller's state machines with some of its clips replaced.
// The effective clip list keeps the base list's length and order, so the base constant's motion
// indices stay valid. The clip set is bound lazily and thrown away whenever the base controller or
// one of the effective clips tells this controller that it changed.
class AnimatorOverrideController : public RuntimeAnimatorController
{
public:
    typedef RuntimeAnimatorController Super;
    static constexpr int32_t kClassID = 221;
    static constexpr char kClassName[] = "AnimatorOverrideController";

    AnimatorOverrideController(MemoryLabel label, ObjectCreationMode mode);
    ~AnimatorOverrideController() override;
    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    // A changed base controller or clip drops the clip set and tells the users.
    static void InitializeClass();

    // Hangs into the base controller's user list, tells the users, binds the clip set.
    void AwakeFromLoad(int32_t mode) override;
    void CleanupBeforeDelete() override;

    // The base controller's answers; empty ones while the base does not resolve.
    const halvorn::ControllerConstant* GetControllerConstant() override;
    CoreString StringFromID(uint32_t id) const override;
    const dynamic_array<PPtr<CorvaneBehaviour>>& GetBehaviours() const override;
    const StateMachineBehaviourVectorDescription& GetBehaviourDescription() const override;

    // Binds the clip set first when there is none.
    ClipSetBindings* GetAnimationSetBindings() override;
    // The base list with every clip that has a live override replaced by it (the first row for a
    // clip counts); rebuilt on every call into one cached list.
    const AnimationClipList& GetAnimationClips() override;
    const dynamic_array<AnimationClipOverride>* GetOverrideClips() const override { return &m_Clips; }
    // As the effective list, but a row's override is taken whether it resolves or not.
    AnimationClipList GetAnimationClipsCopy() const override;

    // Without a base that has a constant nothing is bound, and the override table is kept for the
    // base that resolves later.
    void BuildClipBindings();
    void ClearClipBindings();

    PPtr<RuntimeAnimatorController> GetController() const { return m_Controller; }
    // The base controller or a clip changed: the clip set goes and the users hear of it. A change
    // that comes back around a cycle of overrides is not passed on again.
    void OnControllerOrClipChanged();

private:
    class BaseCall;

    // The base controller, or null when it does not resolve or when the call comes back through a
    // cycle of overrides (logged).
    RuntimeAnimatorController* BeginBaseCall() const;
    void EndBaseCall() const { m_CallingBase = false; }
    void TellUsersOfChange();
    // The base's clips with each row of the table applied.
    AnimationClipList OverriddenClips(bool onlyLiveOverrides) const;

    PPtr<RuntimeAnimatorController> m_Controller;
    dynamic_array<AnimationClipOverride> m_Clips;
    ClipSetBindings* m_ClipBindings = nullptr;
    halvorn::memory::HalvornAllocator m_BindingAllocator;
    UserListNode m_ControllerLink;
    AnimationClipList m_EffectiveClips;
    mutable bool m_CallingBase = false;
    bool m_TellingUsers = false;
};

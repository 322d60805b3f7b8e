#pragma once

#include "Runtime/Animation/Core/Allocator.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Animation/StateMachine/BehaviourMessages.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"

#include <map>

// The controller asset as it is stored: the compiled state machines in one relocatable blob owned
// by the asset's chained allocator, the clips its states play, the table that turns name hashes
// back into names and the state machine behaviours of its states. Loading binds the clip set once
// for every animator that plays the controller.
class AnimatorController : public RuntimeAnimatorController
{
public:
    typedef RuntimeAnimatorController Super;
    static constexpr int32_t kClassID = 91;
    static constexpr char kClassName[] = "AnimatorController";
    static constexpr int32_t kSerializedVersion = 5;

    typedef std::map<uint32_t, CoreString> NameTable;

    AnimatorController(MemoryLabel label, ObjectCreationMode mode);
    ~AnimatorController() override;
    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    // A changed or deleted clip tells every user that the controller changed.
    static void InitializeClass();

    // With a constant and no clip set yet: links the clips and binds the clip set.
    void AwakeFromLoad(int32_t mode) override;
    // Frees the constant, the clip set, the tables and the lists, then tells the users.
    void CleanupBeforeDelete() override;

    const halvorn::ControllerConstant* GetControllerConstant() override { return m_Controller; }
    ClipSetBindings* GetAnimationSetBindings() override { return m_AnimationSetBindings; }
    const AnimationClipList& GetAnimationClips() override { return m_AnimationClips; }
    CoreString StringFromID(uint32_t id) const override;
    const dynamic_array<PPtr<CorvaneBehaviour>>& GetBehaviours() const override { return m_StateMachineBehaviours; }
    const StateMachineBehaviourVectorDescription& GetBehaviourDescription() const override
    {
        return m_StateMachineBehaviourVectorDescription;
    }
    AnimationClipList GetAnimationClipsCopy() const override;

    uint32_t GetControllerSize() const { return m_ControllerSize; }
    const NameTable& GetNameTable() const { return m_TOS; }

private:
    template<class TransferFunction>
    void TransferBehaviourDescription(TransferFunction& transfer);
    // A constant whose stream ended early or whose indices do not fit its arrays is dropped with an
    // error naming the asset; any clip set bound to the previous constant goes with it.
    void CheckConstantAfterRead(bool streamFailed);
    // Forgets the constant and the clip set and frees the blocks that held them.
    void ReleaseBlob();

    AnimationClipList m_AnimationClips;
    halvorn::memory::ChainedAllocator m_Allocator;
    halvorn::ControllerConstant* m_Controller = nullptr;
    uint32_t m_ControllerSize = 0;
    ClipSetBindings* m_AnimationSetBindings = nullptr;
    NameTable m_TOS;
    StateMachineBehaviourVectorDescription m_StateMachineBehaviourVectorDescription;
    dynamic_array<PPtr<CorvaneBehaviour>> m_StateMachineBehaviours;
};

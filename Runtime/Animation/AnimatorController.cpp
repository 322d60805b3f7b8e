/*
 * Keeps a controller asset's compiled constant and its clip set in one chained allocator and gives
 * both up together. Loading binds the clip set once a constant is present, and later calls find it
 * already bound. A changed or deleted clip is passed on to the asset's users as a controller
 * change.
 */
#include "Runtime/Animation/AnimatorController.h"

#include "Runtime/Animation/Bindings/ClipSetBindings.h"
#include "Runtime/Animation/Core/ControllerConstant.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"

namespace
{
void ForwardMotionChange(Object* receiver, int32_t, MessageData*)
{
    static_cast<AnimatorController*>(receiver)->SendMessageToUsers(kOnDidModifyAnimatorController);
}
}

AnimatorController::AnimatorController(MemoryLabel label, ObjectCreationMode mode)
    : RuntimeAnimatorController(label, mode),
      m_AnimationClips(MemoryLabel::DynamicArray),
      m_Allocator(halvorn::memory::kConstantBlobBlockSize),
      m_StateMachineBehaviours(MemoryLabel::DynamicArray)
{
}

AnimatorController::~AnimatorController() = default;

int32_t AnimatorController::GetDynamicClassID() const
{
    return kClassID;
}

void AnimatorController::InitializeClass()
{
    RegisterMessageHandler(kClassID, kOnDidModifyMotion, &ForwardMotionChange, kNoMessageParameter);
    RegisterMessageHandler(kClassID, kOnDidDeleteMotion, &ForwardMotionChange, kNoMessageParameter);
}

void AnimatorController::AwakeFromLoad(int32_t mode)
{
    Super::AwakeFromLoad(mode);
    // A read resets the clip set pointer, so a reload binds again, while a second awake without a
    // read keeps the set. An asset whose constant was dropped stays unbound.
    if (m_AnimationSetBindings != nullptr || m_Controller == nullptr)
        return;
    RebuildClipDependencies();
    m_AnimationSetBindings = CreateClipSetBindingsForController(
        m_Controller, m_AnimationClips.data(), static_cast<uint32_t>(m_AnimationClips.size()), m_Allocator);
}

void AnimatorController::CleanupBeforeDelete()
{
    ReleaseBlob();
    m_TOS.clear();
    m_AnimationClips = AnimationClipList(MemoryLabel::DynamicArray);
    m_StateMachineBehaviours = dynamic_array<PPtr<CorvaneBehaviour>>(MemoryLabel::DynamicArray);
    m_StateMachineBehaviourVectorDescription.m_StateMachineBehaviourRanges =
        dynamic_array<StateBehaviourRangeEntry>(MemoryLabel::DynamicArray);
    m_StateMachineBehaviourVectorDescription.m_StateMachineBehaviourIndices =
        dynamic_array<uint32_t>(MemoryLabel::DynamicArray);
    Super::CleanupBeforeDelete();
}

CoreString AnimatorController::StringFromID(uint32_t id) const
{
    // An ID that is not in the table gives an empty string, not an error.
    const NameTable::const_iterator found = m_TOS.find(id);
    return found != m_TOS.end() ? found->second : CoreString();
}

AnimationClipList AnimatorController::GetAnimationClipsCopy() const
{
    return m_AnimationClips;
}

void AnimatorController::ReleaseBlob()
{
    // Both pointers lead into blocks of m_Allocator, so they are cleared together with the reset;
    // keeping either one would leave it dangling.
    m_Controller = nullptr;
    m_AnimationSetBindings = nullptr;
    m_Allocator.Reset();
}

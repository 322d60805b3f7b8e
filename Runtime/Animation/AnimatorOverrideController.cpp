/*
 * Answers controller queries by forwarding them to the controller in m_Controller, and edits its
 * clip list by the rows of m_Clips on the way. Every forwarded call runs inside a BaseCall, whose
 * flag turns a cycle of overrides into an empty answer instead of endless recursion. The clip set
 * is built from the base's constant and the effective clips, on load or on first request, and a
 * change message drops it again. Those messages arrive through user lists, so the build also makes
 * sure that this object is linked to its base.
 */
#include "Runtime/Animation/AnimatorOverrideController.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Bindings/ClipSetBindings.h"
#include "Runtime/Animation/StateMachine/BehaviourMessages.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"

namespace
{
// What a missing base controller answers. Empty arrays own no storage.
const AnimationClipList& NoClips()
{
    // A function-local static lives until the program ends, so callers may keep the returned
    // reference.
    static const AnimationClipList clips(MemoryLabel::DynamicArray);
    return clips;
}

const dynamic_array<PPtr<CorvaneBehaviour>>& NoBehaviours()
{
    static const dynamic_array<PPtr<CorvaneBehaviour>> behaviours(MemoryLabel::DynamicArray);
    return behaviours;
}

const StateMachineBehaviourVectorDescription& NoBehaviourDescription()
{
    static const StateMachineBehaviourVectorDescription description;
    return description;
}

// The cast holds because the handler is registered under this class's kClassID.
void DropBindingsAndTellUsers(Object* receiver, int32_t, MessageData*)
{
    static_cast<AnimatorOverrideController*>(receiver)->OnControllerOrClipChanged();
}
}

// The base controller for the length of one forwarded call.
class AnimatorOverrideController::BaseCall
{
public:
    explicit BaseCall(const AnimatorOverrideController& owner) : m_Owner(owner), m_Base(owner.BeginBaseCall()) {}
    ~BaseCall()
    {
        // A null base means that this object did not set the flag. Clearing it anyway would lift
        // the guard of the outer call that is still running.
        if (m_Base != nullptr)
            m_Owner.EndBaseCall();
    }
    // A copy would end the base call twice, the first time while the other copy still relies on
    // it.
    BaseCall(const BaseCall&) = delete;
    BaseCall& operator=(const BaseCall&) = delete;

    RuntimeAnimatorController* Get() const { return m_Base; }

private:
    const AnimatorOverrideController& m_Owner;
    RuntimeAnimatorController* m_Base;
};

AnimatorOverrideController::AnimatorOverrideController(MemoryLabel label, ObjectCreationMode mode)
    : RuntimeAnimatorController(label, mode),
      m_Clips(MemoryLabel::DynamicArray),
      m_BindingAllocator(label),
      m_ControllerLink(this),
      m_EffectiveClips(MemoryLabel::DynamicArray)
{
}

AnimatorOverrideController::~AnimatorOverrideController()
{
    // Runs before the members are destroyed, since the clip set has to go back to
    // m_BindingAllocator.
    ClearClipBindings();
}

int32_t AnimatorOverrideController::GetDynamicClassID() const
{
    return kClassID;
}

void AnimatorOverrideController::InitializeClass()
{
    RegisterMessageHandler(kClassID, kOnDidModifyAnimatorController, &DropBindingsAndTellUsers, kNoMessageParameter);
    RegisterMessageHandler(kClassID, kOnDidModifyMotion, &DropBindingsAndTellUsers, kNoMessageParameter);
    RegisterMessageHandler(kClassID, kOnDidDeleteMotion, &DropBindingsAndTellUsers, kNoMessageParameter);
}

template<class TransferFunction>
void AnimatorOverrideController::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
    transfer.Transfer(m_Controller, "m_Controller");
    transfer.Transfer(m_Clips, "m_Clips");
    // A clip set bound before describes the base and table read over.
    if constexpr (TransferFunction::kIsReading)
        ClearClipBindings();
}

IMPLEMENT_OBJECT_TRANSFER(AnimatorOverrideController)

void AnimatorOverrideController::AwakeFromLoad(int32_t mode)
{
    Super::AwakeFromLoad(mode);
    RuntimeAnimatorController* base = m_Controller.Deref();
    // A controller that names itself as base is not linked, or its own change message would come
    // straight back.
    if (base != nullptr && base != this)
        base->GetUserList().AddUser(m_ControllerLink);
    TellUsersOfChange();
    // A user that asked for the clip set while it was being told has already built it.
    if (m_ClipBindings == nullptr)
        BuildClipBindings();
}

void AnimatorOverrideController::CleanupBeforeDelete()
{
    m_ControllerLink.Clear();
    Super::CleanupBeforeDelete();
}

void AnimatorOverrideController::OnControllerOrClipChanged()
{
    // With A based on B and B based on A, a change of A tells B, B tells A, and the second arrival
    // at A ends here.
    if (m_TellingUsers)
        return;
    ClearClipBindings();
    TellUsersOfChange();
}

void AnimatorOverrideController::TellUsersOfChange()
{
    m_TellingUsers = true;
    SendMessageToUsers(kOnDidModifyAnimatorController);
    m_TellingUsers = false;
}

RuntimeAnimatorController* AnimatorOverrideController::BeginBaseCall() const
{
    RuntimeAnimatorController* base = m_Controller.Deref();
    if (base == nullptr)
        return nullptr;
    // Example: A asks its base B, B asks its base A, and A finds its flag still set. A then
    // answers B as if it had no base.
    if (m_CallingBase)
    {
        ErrorStringF(GetInstanceID(), "Animator Override Controller %s: its base controller leads back to itself",
                     GetName());
        return nullptr;
    }
    m_CallingBase = true;
    return base;
}

const halvorn::ControllerConstant* AnimatorOverrideController::GetControllerConstant()
{
    BaseCall base(*this);
    return base.Get() != nullptr ? base.Get()->GetControllerConstant() : nullptr;
}

CoreString AnimatorOverrideController::StringFromID(uint32_t id) const
{
    BaseCall base(*this);
    return base.Get() != nullptr ? base.Get()->StringFromID(id) : CoreString();
}

const dynamic_array<PPtr<CorvaneBehaviour>>& AnimatorOverrideController::GetBehaviours() const
{
    BaseCall base(*this);
    return base.Get() != nullptr ? base.Get()->GetBehaviours() : NoBehaviours();
}

const StateMachineBehaviourVectorDescription& AnimatorOverrideController::GetBehaviourDescription() const
{
    BaseCall base(*this);
    return base.Get() != nullptr ? base.Get()->GetBehaviourDescription() : NoBehaviourDescription();
}

ClipSetBindings* AnimatorOverrideController::GetAnimationSetBindings()
{
    // The result may still be null after the build; the next request then tries again.
    if (m_ClipBindings == nullptr)
        BuildClipBindings();
    return m_ClipBindings;
}

const AnimationClipList& AnimatorOverrideController::GetAnimationClips()
{
    // The returned reference shows the new content after the next call, so a caller that needs the
    // old list has to copy it.
    m_EffectiveClips = OverriddenClips(true);
    return m_EffectiveClips;
}

AnimationClipList AnimatorOverrideController::GetAnimationClipsCopy() const
{
    return OverriddenClips(false);
}

AnimationClipList AnimatorOverrideController::OverriddenClips(bool onlyLiveOverrides) const
{
    BaseCall base(*this);
    // A base that is itself an override has applied its own table here, so rows match its
    // effective clips: if it turns a into b, a row b to c yields c.
    const AnimationClipList& baseClips = base.Get() != nullptr ? base.Get()->GetAnimationClips() : NoClips();
    AnimationClipList clips(MemoryLabel::DynamicArray);
    clips.reserve(baseClips.size());
    for (const PPtr<AnimationClip>& original : baseClips)
    {
        const AnimationClipOverride* row = nullptr;
        for (const AnimationClipOverride& candidate : m_Clips)
        {
            if (candidate.m_OriginalClip == original)
            {
                row = &candidate;
                // The search ends even when this row's override is dead; a later row for the same
                // clip is not tried.
                break;
            }
        }
        const bool replaced = row != nullptr && (!onlyLiveOverrides || row->m_OverrideClip.Deref() != nullptr);
        // One entry goes out for each one in, duplicates included: [a, b, a] with a row a to x
        // gives [x, b, x].
        clips.push_back(replaced ? row->m_OverrideClip : original);
    }
    return clips;
}

void AnimatorOverrideController::BuildClipBindings()
{
    // Frees the previous set first, so a repeated build does not leak it.
    ClearClipBindings();
    RuntimeAnimatorController* base = m_Controller.Deref();
    // The table stays as read: a base that is not loaded yet, or has no constant yet, binds later.
    const halvorn::ControllerConstant* constant = GetControllerConstant();
    if (base == nullptr || constant == nullptr)
        return;
    // A base that was loaded after this controller woke has not heard of it yet.
    if (base != this && m_ControllerLink.GetList() != &base->GetUserList())
        base->GetUserList().AddUser(m_ControllerLink);
    RebuildClipDependencies();
    const AnimationClipList& clips = GetAnimationClips();
    m_ClipBindings = CreateClipSetBindingsForController(constant, clips.data(), static_cast<uint32_t>(clips.size()),
                                                        m_BindingAllocator);
}

void AnimatorOverrideController::ClearClipBindings()
{
    DestroyClipSetBindings(m_ClipBindings, m_BindingAllocator);
    // The null lets a second clear do no double free and makes the next request build again.
    m_ClipBindings = nullptr;
}

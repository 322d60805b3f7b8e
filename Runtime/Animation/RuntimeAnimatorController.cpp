/*
 * Shared base of the animator controllers: it keeps the links to the users of a controller and to
 * the clips it depends on, while derived classes supply the clips and the compiled data.
 */
#include "Runtime/Animation/RuntimeAnimatorController.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"

RuntimeAnimatorController::RuntimeAnimatorController(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode),
      m_UserList(this, MemoryLabel::DynamicArray),
      m_DependencyList(this, MemoryLabel::DynamicArray)
{
}

RuntimeAnimatorController::~RuntimeAnimatorController() = default;

int32_t RuntimeAnimatorController::GetDynamicClassID() const
{
    return kClassID;
}

void RuntimeAnimatorController::CleanupBeforeDelete()
{
    // Has to come first: once m_UserList is cleared, the message would reach nobody.
    SendMessageToUsers(kOnDidModifyAnimatorController);
    m_DependencyList.Clear();
    m_UserList.Clear();
    Super::CleanupBeforeDelete();
}

const dynamic_array<AnimationClipOverride>* RuntimeAnimatorController::GetOverrideClips() const
{
    return nullptr;
}

void RuntimeAnimatorController::RebuildClipDependencies()
{
    const AnimationClipList clips = GetAnimationClipsCopy();
    m_DependencyList.Clear();
    // An upper bound, since references that do not resolve add no link.
    m_DependencyList.Reserve(clips.size());
    for (const PPtr<AnimationClip>& reference : clips)
    {
        if (AnimationClip* clip = reference.Deref())
            clip->LinkUser(m_DependencyList);
    }
}

void RuntimeAnimatorController::SendMessageToUsers(const MessageIdentifier& message)
{
    MessageData data;
    // The message has no parameter; a handler that reads the value finds 0.
    data.value.integerValue = 0;
    m_UserList.SendMessage(message, data);
}

/*
 * Lets a motion message the users linked to its list, and cuts those links before deletion.
 */
#include "Runtime/Animation/Motion.h"

#include "Runtime/ObjectModel/Messaging/MessageHandler.h"

Motion::Motion(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode),
      m_UserList(this, MemoryLabel::DynamicArray)
{
}

Motion::~Motion() = default;

int32_t Motion::GetDynamicClassID() const
{
    return kClassID;
}

void Motion::CleanupBeforeDelete()
{
    // Runs before the base cleanup, while the list is still a live member.
    m_UserList.Clear();
    Super::CleanupBeforeDelete();
}

void Motion::LinkUser(UserList& dependencies)
{
    m_UserList.AddPeer(dependencies);
}

void Motion::SendToUsers(const MessageIdentifier& message)
{
    MessageData data;
    // There is no parameter to pass; zero gives receivers a defined value.
    data.value.integerValue = 0;
    m_UserList.SendMessage(message, data);
}

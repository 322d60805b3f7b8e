#include "Runtime/Animation/Avatar.h"

#include "Runtime/Animation/Core/AvatarConstant.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"

Avatar::Avatar(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode),
      m_UserList(this, MemoryLabel::DynamicArray)
{
}

Avatar::~Avatar() = default;

int32_t Avatar::GetDynamicClassID() const
{
    return kClassID;
}

void Avatar::CleanupBeforeDelete()
{
    // The users must not keep evaluating with a constant the avatar no longer answers for.
    TellUsersOfChange();
    m_UserList.Clear();
    Super::CleanupBeforeDelete();
}

halvorn::AvatarConstant* Avatar::Checked(halvorn::AvatarConstant* constant)
{
    if (constant == nullptr || halvorn::ValidateAvatarConstant(*constant))
        return constant;
    ErrorString("Avatar constant cannot be read; the avatar has none");
    return nullptr;
}

void Avatar::SetAvatarConstant(halvorn::AvatarConstant* constant)
{
    m_Constant = Checked(constant);
    TellUsersOfChange();
}

void Avatar::TellUsersOfChange()
{
    MessageData data;
    data.value.integerValue = 0;
    m_UserList.SendMessage(kOnDidModifyAvatar, data);
}

bool Avatar::IsHumanAvatar() const
{
    return m_Constant != nullptr && halvorn::GetUsableHuman(*m_Constant) != nullptr;
}

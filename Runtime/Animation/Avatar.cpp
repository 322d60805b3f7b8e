#include "Runtime/Animation/Avatar.h"

#include "Runtime/Animation/Core/AvatarConstant.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"

Avatar::Avatar() : m_Constant(nullptr), m_UserList(nullptr, MemoryLabel::DynamicArray) {}

Avatar::Avatar(halvorn::AvatarConstant* constant)
    : m_Constant(Checked(constant)),
      m_UserList(nullptr, MemoryLabel::DynamicArray)
{
}

Avatar::~Avatar() = default;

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
    MessageData data;
    data.value.integerValue = 0;
    m_UserList.SendMessage(kOnDidModifyAvatar, data);
}

bool Avatar::IsHumanAvatar() const
{
    return m_Constant != nullptr && halvorn::GetUsableHuman(*m_Constant) != nullptr;
}

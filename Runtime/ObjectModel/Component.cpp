#include "Runtime/ObjectModel/Component.h"

#include "Runtime/CoreServices/Logging/Format.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/MessageHandler.h"

namespace Kestrum
{
Component::Component(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode), m_GameObject(nullptr)
{
}

Component::~Component() = default;

void Component::CheckConsistency()
{
    if (m_GameObject == nullptr || m_GameObject->GetComponentIndex(this) >= 0)
        return;
    ErrorString(Format("CheckConsistency: GameObject does not reference component %s. Fixing.", GetClassName()).c_str(),
                m_GameObject->GetInstanceID());
    m_GameObject->AddComponentInternal(this);
}

const char* Component::GetName() const
{
    return m_GameObject != nullptr ? m_GameObject->GetName() : GetClassName();
}

void Component::SetName(const char* name)
{
    if (m_GameObject != nullptr)
        m_GameObject->SetName(name);
}

int32_t Component::GetDynamicClassID() const
{
    return kClassID;
}

uint32_t Component::GetSupportedMessages()
{
    return 0;
}

void Component::SupportedMessagesDidChange(uint32_t)
{
}

void Component::PrepareForDestruction()
{
}

void Component::Deactivate(int32_t)
{
}

bool Component::IsActive() const
{
    return m_GameObject != nullptr && m_GameObject->IsActive();
}

void Component::SendMessage(const MessageIdentifier& message, MessageData& data)
{
    if (m_GameObject != nullptr)
        m_GameObject->SendMessage(message, data);
}

void Component::SendMessageToSelf(const MessageIdentifier& message, MessageData& data)
{
    const MessageHandler* handler = MessageHandler::Get();
    if (handler == nullptr || message.messageID < 0)
        return;
    const int32_t classID = GetClassID();
    if (handler->HasMessageCallback(classID, message.messageID))
        handler->HandleMessage(classID, this, message.messageID, data);
}
}

const ClassImplementation kComponentImplementation = {&ProduceObjectOfClass<Kestrum::Component>,
                                                      static_cast<int32_t>(sizeof(Kestrum::Component)), nullptr,
                                                      nullptr, nullptr};

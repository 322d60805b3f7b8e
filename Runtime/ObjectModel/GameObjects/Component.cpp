/*
 * Links a component to its game object through m_GameObject: name, active state and messages go
 * through that reference, and the other hooks are empty defaults. A detached component goes by its
 * class name, is inactive, and ignores SetName and SendMessage.
 */
#include "Runtime/ObjectModel/GameObjects/Component.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"

namespace Kestrum
{
Component::Component(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

Component::~Component() = default;

void Component::CheckConsistency()
{
    GameObject* gameObject = m_GameObject.Get();
    // A negative index means the game object does not list this component, although the component
    // refers to it. Only that one-sided link is repaired; a detached component is left alone.
    if (gameObject == nullptr || gameObject->GetComponentIndex(this) >= 0)
        return;
    ErrorStringF(gameObject->GetInstanceID(), "CheckConsistency: GameObject does not reference component %s. Fixing.",
                 GetClassName());
    gameObject->AddComponentInternal(this);
}

const char* Component::GetName() const
{
    const GameObject* gameObject = m_GameObject.Get();
    return gameObject != nullptr ? gameObject->GetName() : GetClassName();
}

void Component::SetName(const char* name)
{
    // The name belongs to the game object, so this renames it for all its components.
    if (GameObject* gameObject = m_GameObject.Get())
        gameObject->SetName(name);
}

int32_t Component::GetDynamicClassID() const
{
    return kClassID;
}

uint32_t Component::GetSupportedMessages()
{
    return 0;
}

void Component::SupportedMessagesDidChange(uint32_t) {}

void Component::PrepareForDestruction() {}

void Component::Deactivate(int32_t) {}

bool Component::IsActive() const
{
    const GameObject* gameObject = m_GameObject.Get();
    return gameObject != nullptr && gameObject->IsActive();
}

void Component::SendMessage(const MessageIdentifier& message, MessageData& data)
{
    if (GameObject* gameObject = m_GameObject.Get())
        gameObject->SendMessage(message, data);
}

void Component::SendMessageToSelf(const MessageIdentifier& message, MessageData& data)
{
    // Reaches this component alone and, unlike SendMessage, needs no game object.
    SendMessageToObject(*this, message, data);
}
}

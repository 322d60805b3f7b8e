#pragma once

#include "Runtime/ObjectModel/Objects/EditorExtension.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"

#include <cstdint>

struct MessageIdentifier;
struct MessageData;

// Why a component is told to deactivate.
enum DeactivateOperation : int32_t
{
    kNormalDeactivate = 0,
    // The component is being removed from its game object.
    kWillRemoveComponentDeactivate = 1,
    // The component's game object is being destroyed.
    kWillDestroyGameObjectDeactivate = 2,
};

namespace Kestrum
{
class GameObject;

// An object attached to exactly one game object. The game object keeps the component list and
// sets the back pointer; a detached component has none. Serialized: "m_GameObject"
// ("PPtr<GameObject>", flags 0x10041), left out while serialized state is copied between objects.
class Component : public EditorExtension
{
public:
    typedef EditorExtension Super;
    static constexpr int32_t kClassID = 2;
    static constexpr char kClassName[] = "Component";

    Component(MemoryLabel label, ObjectCreationMode mode);
    ~Component() override;

    // Puts the component back into its game object's list when that list lost it.
    void CheckConsistency() override;
    // The game object's name; the class name while detached.
    const char* GetName() const override;
    // Names the game object; nothing while detached.
    void SetName(const char* name) override;
    int32_t GetDynamicClassID() const override;

    DECLARE_OBJECT_TRANSFER()

    // The engine messages this component wants its game object to route to it; OR-ed into the game
    // object's message mask.
    virtual uint32_t GetSupportedMessages();
    // The game object's message mask changed.
    virtual void SupportedMessagesDidChange(uint32_t mask);
    // Called before the component is destroyed.
    virtual void PrepareForDestruction();
    // The component's game object left the hierarchy's active state, or the component is removed.
    virtual void Deactivate(int32_t reason);

    GameObject* GetGameObjectPtr() const { return m_GameObject.Get(); }
    // The game object is active in the hierarchy; false while detached.
    bool IsActive() const;
    // Delivers the message to every component of the game object that handles it.
    void SendMessage(const MessageIdentifier& message, MessageData& data);
    // Delivers the message to this component alone when its class handles it.
    void SendMessageToSelf(const MessageIdentifier& message, MessageData& data);

    // Only the owning game object sets the back pointer.
    void SetGameObjectInternal(GameObject* gameObject) { m_GameObject = gameObject; }

private:
    DirectPtr<GameObject> m_GameObject;
};
}

/*
 * Delivers a named message to the script behaviours of one game object, of it and its ancestors,
 * or of it and its descendants. The two walks call the single-object send for each game object and
 * combine the answers. Since receivers run script code that can destroy or rearrange objects, the
 * loops keep instance IDs across each call and look the objects up again afterwards, instead of
 * holding pointers. Those lookups are main-thread ones, so the sends are too.
 */
#include "Runtime/Scripting/Behaviours/ScriptMessages.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Scripting/Behaviours/Coroutine.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"

namespace
{
// The game object of the ID while it lives and is not being destroyed.
Kestrum::GameObject* FindLivingGameObject(int32_t instanceID)
{
    auto* gameObject = static_cast<Kestrum::GameObject*>(FindRegisteredObjectOnMainThread(instanceID));
    return gameObject != nullptr && !gameObject->IsDestroying() ? gameObject : nullptr;
}

Kestrum::GameObject* ParentGameObject(const Kestrum::GameObject& gameObject)
{
    Transform* transform = gameObject.QueryTransform();
    Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
    return parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
}
}

bool SendScriptMessage(Kestrum::GameObject& gameObject, const char* methodName, ScriptingObjectPtr value)
{
    // An inactive object receives nothing itself, but the upward and downward walks still go on
    // past it.
    if (!gameObject.IsActive() || gameObject.GetComponentCount() == 0)
        return false;
    const int32_t gameObjectID = gameObject.GetInstanceID();
    bool received = false;
    // Receivers run script code that may add or remove components: the list is read again at every
    // step, through the ID.
    for (int32_t index = 0;; ++index)
    {
        Kestrum::GameObject* current = FindLivingGameObject(gameObjectID);
        // The object went away during an earlier call; the answer still tells whether a behaviour
        // had received the message by then.
        if (current == nullptr)
            return received;
        if (index >= current->GetComponentCount())
            break;
        // The class ID is what makes the static_cast below valid.
        if (current->GetComponentClassIDAtIndex(index) != CorvaneBehaviour::kClassID)
            continue;
        auto* behaviour = static_cast<CorvaneBehaviour*>(current->GetComponentAtIndex(index));
        ScriptingMethodPtr method = behaviour != nullptr ? behaviour->FindMethodForMessage(methodName) : nullptr;
        if (method.IsNull())
            continue;
        // Script code runs here, so neither current nor behaviour may be used after this call.
        StartCoroutineFromMethod(*behaviour, method, value);
        received = true;
    }
    return received;
}

bool SendScriptMessageUpwards(Kestrum::GameObject& gameObject, const char* methodName, ScriptingObjectPtr value)
{
    bool received = false;
    // An ID of 0 means there is no further parent and ends the walk.
    for (int32_t instanceID = gameObject.GetInstanceID(); instanceID != 0;)
    {
        Kestrum::GameObject* current = FindLivingGameObject(instanceID);
        if (current == nullptr)
            break;
        // With |= the send runs even when received is already true; a short-circuiting || would
        // stop delivering after the first receiver.
        received |= SendScriptMessage(*current, methodName, value);
        // The parent is read after the send, so if a receiver moved the object, the walk follows
        // its new parent.
        current = FindLivingGameObject(instanceID);
        Kestrum::GameObject* parent = current != nullptr ? ParentGameObject(*current) : nullptr;
        instanceID = parent != nullptr ? parent->GetInstanceID() : 0;
    }
    return received;
}

bool BroadcastScriptMessage(Kestrum::GameObject& gameObject, const char* methodName, ScriptingObjectPtr value)
{
    bool received = false;
    // Pending game objects by ID, the next to visit last: depth first without recursion, since
    // hierarchies read from files can be deeper than the call stack.
    dynamic_array<int32_t> pending(MemoryLabel::TempAlloc);
    pending.push_back(gameObject.GetInstanceID());
    while (!pending.empty())
    {
        const int32_t instanceID = pending.back();
        pending.resize_uninitialized(pending.size() - 1);
        Kestrum::GameObject* current = FindLivingGameObject(instanceID);
        // An object destroyed while it waited in the list is skipped, and its descendants are not
        // visited through it.
        if (current == nullptr)
            continue;
        received |= SendScriptMessage(*current, methodName, value);
        current = FindLivingGameObject(instanceID);
        Transform* transform = current != nullptr ? current->QueryTransform() : nullptr;
        if (transform == nullptr)
            continue;
        // Pushed from last to first because the list is popped from its end. Children A, B, C go
        // in as C, B, A, so A and everything below it is visited before B. They are read after the
        // send, so children that the receiver added are included.
        for (size_t child = transform->GetChildrenCount(); child-- > 0;)
        {
            Transform* childTransform = transform->GetChild(child);
            if (childTransform != nullptr && childTransform->GetGameObjectPtr() != nullptr)
                pending.push_back(childTransform->GetGameObjectPtr()->GetInstanceID());
        }
    }
    return received;
}

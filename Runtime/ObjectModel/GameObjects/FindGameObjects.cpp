/*
 * Finds game objects and components in the live scene and describes them for messages. Tag queries
 * walk the list of tagged active game objects, while hierarchy queries climb or descend through
 * the transforms. Questions about script classes go through a table of functions installed from
 * outside, with a fallback while there is none. The broadcast runs handlers that may change the
 * scene, which is why it holds instance IDs rather than pointers.
 */
#include "Runtime/ObjectModel/GameObjects/FindGameObjects.h"

#include "Runtime/CoreServices/Logging/Format.h"
#include "Runtime/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/Object.h"

using Kestrum::Component;
using Kestrum::GameObject;
using Kestrum::GameObjectList;

namespace
{
constexpr int32_t kCameraClassID = 20;
constexpr int32_t kScriptBehaviourClassID = 114;

const ScriptBehaviourQueries* s_ScriptQueries = nullptr;

// Walks the tagged active list in activation order and hands every game object with the tag to
// the visitor until it returns false.
template<class Visitor>
void ForEachActiveWithTag(uint16_t tag, Visitor visit)
{
    Kestrum::GameObjectList* tagged = Kestrum::GetActiveTaggedGameObjects();
    // The lists are missing before CreateActiveLists and after the class cleanup; no object
    // matches then.
    if (tagged == nullptr)
        return;
    // The loop runs over the live nodes, so a visitor must not retag, activate or destroy game
    // objects: that would unlink or move nodes under the iterator.
    for (ListNode<GameObject>& node : *tagged)
    {
        GameObject* gameObject = node.GetData();
        // All non-zero tags share this list, hence the comparison. Objects with tag 0 are kept in
        // the untagged list, so asking for tag 0 finds nothing.
        if (gameObject->GetTag() == tag && !visit(gameObject))
            return;
    }
}

// The game object itself, or a component's game object; null for any other object.
GameObject* GameObjectOf(Object* object)
{
    if (object == nullptr)
        return nullptr;
    if (ClassRegistry::IsDerivedFrom(object->GetClassID(), GameObject::kClassID))
        return static_cast<GameObject*>(object);
    // A detached component passes this test too but has no game object, so the result is null as
    // well.
    if (ClassRegistry::IsDerivedFrom(object->GetClassID(), Component::kClassID))
        return static_cast<Component*>(object)->GetGameObjectPtr();
    return nullptr;
}
}

GameObject* FindGameObjectWithTag(uint16_t tag)
{
    GameObject* found = nullptr;
    ForEachActiveWithTag(tag, [&found](GameObject* gameObject) {
        found = gameObject;
        return false;
    });
    return found;
}

void FindGameObjectsWithTag(uint16_t tag, dynamic_array<GameObject*>& result)
{
    ForEachActiveWithTag(tag, [&result](GameObject* gameObject) {
        result.push_back(gameObject);
        return true;
    });
}

Behaviour* FindMainCamera()
{
    Behaviour* camera = nullptr;
    ForEachActiveWithTag(kMainCameraTag, [&camera](GameObject* gameObject) {
        Component* candidate = gameObject->QueryComponentExactClass(kCameraClassID);
        // A tagged object whose camera is absent or disabled does not end the search; the walk
        // goes on to the next one.
        if (candidate == nullptr || !static_cast<Behaviour*>(candidate)->GetEnabled())
            return true;
        camera = static_cast<Behaviour*>(candidate);
        return false;
    });
    return camera;
}

GameObject* FindGameObjectByPath(const char* path)
{
    Transform* transform = FindTransformByPath(path);
    return transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
}

void GetComponentsInChildren(GameObject& gameObject, bool includeInactive, int32_t classID,
                             dynamic_array<Component*>& result)
{
    if (includeInactive || gameObject.IsActive())
    {
        for (const GameObject::ComponentPair& pair : gameObject.GetComponentContainer())
        {
            if (ClassRegistry::IsDerivedFrom(pair.classID, classID))
                result.push_back(pair.component);
        }
    }
    Transform* transform = gameObject.QueryTransform();
    // Without a transform there are no children to visit; the object's own components are already
    // in the result.
    if (transform == nullptr)
        return;
    for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
    {
        if (GameObject* child = transform->GetChild(i)->GetGameObjectPtr())
            GetComponentsInChildren(*child, includeInactive, classID, result);
    }
}

Component* FindComponentInParents(GameObject& gameObject, int32_t classID)
{
    for (Transform* transform = gameObject.QueryTransform(); transform != nullptr; transform = transform->GetParent())
    {
        GameObject* owner = transform->GetGameObjectPtr();
        // A transform without a game object is passed over; continue still steps on to its parent.
        if (owner == nullptr)
            continue;
        if (Component* component = owner->QueryComponentExactClass(classID))
            return component;
    }
    return nullptr;
}

CoreString GetHierarchyPath(Object* object)
{
    GameObject* gameObject = GameObjectOf(object);
    if (gameObject == nullptr || gameObject->QueryTransform() == nullptr)
        return CoreString();
    // Collected leaf first, then written from the root down.
    dynamic_array<const char*> names(MemoryLabel::TempAlloc);
    // The array borrows the name pointers, so no name may change until the path is built.
    for (Transform* transform = gameObject->QueryTransform(); transform != nullptr; transform = transform->GetParent())
        names.push_back(transform->GetName());
    CoreString path;
    // For the names {Child, Root}, i starts at 1: "Root" and a slash are written, then "Child" at
    // i = 0 without one.
    for (size_t i = names.size(); i-- > 0;)
    {
        path += names[i];
        if (i != 0)
            path += '/';
    }
    return path;
}

CoreString FormatHierarchyPathForMessage(Object* object)
{
    const CoreString path = GetHierarchyPath(object);
    if (path.empty())
        return path;
    CoreString message("Scene hierarchy path \"");
    message += path;
    message += '"';
    return message;
}

CoreString GetObjectDescription(Object* object)
{
    if (object == nullptr)
        return CoreString("null");
    std::string text;
    // The exact ID is compared here, while GetComponentOfScriptClass also accepts classes deriving
    // from it.
    if (object->GetClassID() == kScriptBehaviourClassID && s_ScriptQueries != nullptr)
        text = Format("%s (%s)", object->GetName(), s_ScriptQueries->scriptClassFullName(*object).c_str());
    else
        text = Format("%s (KestrumEngine.%s)", object->GetName(), object->GetClassName());
    return CoreString(text.c_str(), text.size());
}

void SetScriptBehaviourQueries(const ScriptBehaviourQueries* queries)
{
    // The pointer is kept, not a copy of the table, so the table must live as long as it is
    // installed; null uninstalls it.
    s_ScriptQueries = queries;
}

Component* GetComponentOfScriptClass(GameObject& gameObject, int32_t classID, Object* scriptAsset)
{
    if (classID != kScriptBehaviourClassID)
        return gameObject.QueryComponentDerivedFrom(classID);
    if (scriptAsset == nullptr || s_ScriptQueries == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component* component = gameObject.GetComponentAtIndex(i);
        // The class test comes first because the query expects a script behaviour, and the list
        // holds components of other classes too.
        if (ClassRegistry::IsDerivedFrom(component->GetClassID(), kScriptBehaviourClassID) &&
            s_ScriptQueries->runsScriptOf(*component, *scriptAsset))
            return component;
    }
    return nullptr;
}

void SendMessageToAllActiveGameObjects(const MessageIdentifier& message, MessageData& data)
{
    dynamic_array<int32_t> instanceIDs(MemoryLabel::TempAlloc);
    FindInstanceIDsOfClass(GameObject::kClassID, instanceIDs, FoundObjectOrder::kUnsorted);
    for (int32_t instanceID : instanceIDs)
    {
        Object* object = InstanceIDToObject(instanceID);
        if (object == nullptr)
            continue;
        GameObject* gameObject = static_cast<GameObject*>(object);
        // Activity is tested right before sending, so a listed object that an earlier handler
        // deactivated gets no message, and one it activated does.
        if (gameObject->IsActive())
            gameObject->SendMessage(message, data);
    }
}

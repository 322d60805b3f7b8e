#include "Runtime/ObjectModel/DestroyObjects.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/Component.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/ObjectModel/Transform.h"

using Kestrum::Component;
using Kestrum::GameObject;

namespace
{
void LogActivationRefusal(GameObject& gameObject)
{
    ErrorStringF(gameObject.GetInstanceID(), "Cannot destroy GameObject while it is being activated or deactivated.");
}

// Marks the hierarchy as being destroyed and tells its components, depth first. False for a game
// object in an activation pass, which is left as it is with its subtree.
bool PrepareHierarchy(GameObject& gameObject)
{
    if (gameObject.IsActivating())
    {
        LogActivationRefusal(gameObject);
        return false;
    }
    gameObject.WillDestroyGameObject();
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
        gameObject.GetComponentAtIndex(i)->PrepareForDestruction();
    Transform* transform = gameObject.QueryTransform();
    if (transform == nullptr)
        return true;
    for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
    {
        if (GameObject* child = transform->GetChild(i)->GetGameObjectPtr())
            PrepareHierarchy(*child);
    }
    return true;
}

void DeleteDestroyedObject(Object* object)
{
    if (object->IsPersistent())
        MakeObjectUnpersistent(object->GetInstanceID(), UnpersistMode::kDestroyStoredObject);
    DeleteObjectImmediately(object);
}

// Deletes the prepared hierarchy post-order. Children that were refused stay alive and are only
// detached.
void DeleteHierarchy(GameObject& gameObject)
{
    if (Transform* transform = gameObject.QueryTransform())
    {
        while (transform->GetChildrenCount() != 0)
        {
            Transform* child = transform->GetChild(transform->GetChildrenCount() - 1);
            GameObject* childObject = child->GetGameObjectPtr();
            if (childObject != nullptr && childObject->IsDestroying())
            {
                DeleteHierarchy(*childObject);
                continue;
            }
            child->RemoveFromParent(HierarchyMessages::kSuppress);
            if (childObject == nullptr)
                DeleteDestroyedObject(child);
            else
                LogActivationRefusal(*childObject);
        }
        transform->RemoveFromParent(HierarchyMessages::kSuppress);
    }
    // Entries leave from the back, so the transform stays first while the others go; the
    // components are then deleted in list order.
    dynamic_array<Component*> components(MemoryLabel::TempAlloc);
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
        components.push_back(gameObject.GetComponentAtIndex(i));
    while (gameObject.GetComponentCount() != 0)
        gameObject.RemoveComponentEntry(gameObject.GetComponentCount() - 1);
    for (Component* component : components)
        DeleteDestroyedObject(component);
    DeleteDestroyedObject(&gameObject);
}
}

void DestroyGameObjectHierarchy(GameObject& gameObject)
{
    gameObject.Deactivate(kWillDestroyGameObjectDeactivate);
    if (!PrepareHierarchy(gameObject))
        return;
    DeleteHierarchy(gameObject);
}

/*
 * Carries out the script API's Destroy and DestroyImmediate. Destroy without a delay first
 * disables the behaviours concerned and then queues the object through DestroyObjectDelayed; with
 * a delay it only queues it. Disabling can run script code, so the helpers pass instance IDs
 * instead of pointers and look the object up again at each step. DestroyImmediate skips the
 * disabling and goes straight to the ordinary destruction.
 */
#include "Runtime/Scripting/Objects/ScriptObjectDestruction.h"

#include "Runtime/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"

namespace
{
bool IsBehaviour(const Object& object)
{
    return ClassRegistry::IsDerivedFrom(object.GetClassID(), Behaviour::kClassID);
}

// Disables every behaviour of the game object. OnDisable runs script code, which may add, remove
// or destroy components: the list is read again at every step and the walk ends with the object.
void DisableBehavioursOf(int32_t gameObjectID)
{
    for (int32_t index = 0;; ++index)
    {
        auto* gameObject = static_cast<Kestrum::GameObject*>(FindRegisteredObjectOnMainThread(gameObjectID));
        if (gameObject == nullptr || index >= gameObject->GetComponentCount())
            return;
        Kestrum::Component* component = gameObject->GetComponentAtIndex(index);
        if (component != nullptr && IsBehaviour(*component))
            static_cast<Behaviour*>(component)->SetEnabled(false);
    }
}

// Takes the object's own behaviours first, then those of each direct child in index order;
// grandchildren are not visited. The transform and its child count are fetched anew in each round,
// because a child's script code may destroy this object or change its children.
void DisableBehavioursOfObjectAndChildren(int32_t gameObjectID)
{
    DisableBehavioursOf(gameObjectID);
    for (size_t index = 0;; ++index)
    {
        auto* gameObject = static_cast<Kestrum::GameObject*>(FindRegisteredObjectOnMainThread(gameObjectID));
        Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
        if (transform == nullptr || index >= transform->GetChildrenCount())
            return;
        Transform* child = transform->GetChild(index);
        if (child != nullptr && child->GetGameObjectPtr() != nullptr)
            DisableBehavioursOf(child->GetGameObjectPtr()->GetInstanceID());
    }
}
}

void DestroyObjectFromScript(int32_t instanceID, float delaySeconds)
{
    Object* object = InstanceIDToObject(instanceID);
    if (object == nullptr)
        return;
    // With a delay of 2 the behaviours keep running until the time is up; 0 and negative delays
    // disable them now.
    if (delaySeconds <= 0.0f)
    {
        if (IsBehaviour(*object))
            static_cast<Behaviour*>(object)->SetEnabled(false);
        else if (object->GetClassID() == Kestrum::GameObject::kClassID)
            DisableBehavioursOfObjectAndChildren(instanceID);
        // The disabling ran script code, which may have destroyed the object already.
        object = FindRegisteredObjectOnMainThread(instanceID);
        if (object == nullptr)
            return;
    }
    DestroyObjectDelayed(object, delaySeconds);
}

void DestroyObjectImmediateFromScript(Object* object, bool /*allowDestroyingAssets*/)
{
    DestroyObjectHighLevel(object, DestroyForce::kCheckDependencies);
}

#include "Runtime/ObjectModel/Objects/DestroyObjects.h"

#include "Runtime/CoreServices/Logging/Format.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/ObjectModel/GameObjects/Component.h"
#include "Runtime/ObjectModel/GameObjects/ComponentRequirements.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/ScriptComponentServices.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/DelayedCallManager.h"
#include "Runtime/ObjectModel/Objects/BatchDelete.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/ObjectModel/Objects/Object.h"

using Kestrum::Component;
using Kestrum::GameObject;

namespace
{
constexpr int32_t kGameObjectClassID = 1;
constexpr int32_t kComponentClassID = 2;
constexpr int32_t kAssetBundleClassID = 142;
constexpr int32_t kRectTransformClassID = 224;

// The delayed destruction runs in fixed and frame passes, and still runs when the manager is
// cleared while the object lives.
constexpr int32_t kDelayedDestroyMode = DelayedCallManager::kRunFixedFrameRate |
                                        DelayedCallManager::kRunDynamicFrameRate |
                                        DelayedCallManager::kRunOnClearDelayedCall;

const char kDestroyedTwiceMessage[] =
    "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.";

void LogGameObjectActivationRefusal(const GameObject& gameObject)
{
    ErrorStringF(gameObject.GetInstanceID(), "Cannot destroy GameObject while it is being activated or deactivated.");
}

// Script code run by a notification may have destroyed the object; it is then not touched again.
bool StillExists(int32_t instanceID)
{
    return FindRegisteredObjectOnMainThread(instanceID) != nullptr;
}

bool IsScriptBehaviour(const Component& component)
{
    return ClassRegistry::IsDerivedFrom(component.GetClassID(), kCorvaneBehaviourClassID);
}

// The script class of a script behaviour; null for other components or without the script bridge.
ScriptingClassPtr ScriptClassOf(Component& component)
{
    IScriptComponentServices* services = GetScriptComponentServices();
    return services != nullptr && IsScriptBehaviour(component) ? services->GetBehaviourScriptClass(component) : nullptr;
}

bool ScriptDestructionStarted(Component& component)
{
    IScriptComponentServices* services = GetScriptComponentServices();
    return services != nullptr && IsScriptBehaviour(component) && services->IsBehaviourDestructionStarted(component);
}

void DestroyComponent(Component& component, DestroyForce force)
{
    const int32_t instanceID = component.GetInstanceID();
    if (ScriptDestructionStarted(component))
    {
        ErrorStringF(0, "%s", kDestroyedTwiceMessage);
        return;
    }
    GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr)
    {
        component.PrepareForDestruction();
        if (StillExists(instanceID))
            DeleteObjectImmediately(&component);
        return;
    }
    if (IsImmediateDestroyDisallowed())
    {
        ErrorStringF(instanceID, "Destroying components immediately is not permitted during physics trigger/contact, "
                                 "animation event callbacks or OnValidate. You must use Destroy instead.");
        return;
    }
    if (gameObject->IsDestroying())
    {
        ErrorStringF(0, "%s", kDestroyedTwiceMessage);
        return;
    }
    if (gameObject->IsActivating())
    {
        ErrorStringF(gameObject->GetInstanceID(),
                     "Cannot destroy Component while GameObject is being activated or deactivated.");
        return;
    }
    CoreString error;
    if (force == DestroyForce::kCheckDependencies && !CanRemoveComponent(component, error))
    {
        if (!error.empty())
            ErrorStringF(instanceID, "%s", error.c_str());
        return;
    }
    if (ClassRegistry::IsDerivedFrom(component.GetClassID(), kRectTransformClassID))
    {
        ErrorStringF(instanceID,
                     "Can't destroy RectTransform component of '%s'. If you want to destroy the game object, please "
                     "call 'Destroy' on the game object instead. Destroying the RectTransform component is not "
                     "allowed.",
                     gameObject->GetName());
        return;
    }

    if (gameObject->IsActive())
    {
        component.Deactivate(kWillRemoveComponentDeactivate);
        if (!StillExists(instanceID))
            return;
    }
    component.PrepareForDestruction();
    if (!StillExists(instanceID))
        return;
    // The notifications may have moved the component to another place in the list.
    GameObject* owner = component.GetGameObjectPtr();
    const int32_t index = owner != nullptr ? owner->GetComponentIndex(&component) : -1;
    if (index < 0)
        ErrorStringF(0, "Component Removing internal failure");
    else
        owner->RemoveComponentEntry(index);
    DeleteObjectImmediately(&component);
}

void DestroyGameObject(GameObject& gameObject)
{
    if (IsImmediateDestroyDisallowed())
    {
        ErrorStringF(gameObject.GetInstanceID(),
                     "Destroying GameObjects immediately is not permitted during physics trigger/contact, animation "
                     "event callbacks or OnValidate. You must use Destroy instead.");
        return;
    }
    if (gameObject.IsDestroying())
    {
        ErrorStringF(0, "%s", kDestroyedTwiceMessage);
        return;
    }
    const Transform* transform = gameObject.QueryTransform();
    const Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
    const GameObject* parentObject = parent != nullptr ? parent->GetGameObjectPtr() : nullptr;
    if (gameObject.IsActivating() || (parentObject != nullptr && parentObject->IsActivating()))
    {
        LogGameObjectActivationRefusal(gameObject);
        return;
    }
    DestroyGameObjectHierarchy(gameObject);
}

// Marks the hierarchy as being destroyed and tells its components, depth first; returns how many
// objects it holds. A game object in an activation pass is left as it is with its subtree.
// Repaired data can leave a game object with a transform besides its own (one added for a
// missing transform, then the stored one listed again), still a child of a transform elsewhere.
// Each such transform leaves its parent before it goes, so that no live transform keeps it as a
// child; its children go down with the game object as the own transform's do.
template<class Visit>
void ForEachTransformOf(GameObject& gameObject, Visit&& visit)
{
    Transform* own = gameObject.QueryTransform();
    if (own != nullptr)
        visit(*own);
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        auto* extra = dynamic_cast<Transform*>(gameObject.GetComponentAtIndex(i));
        if (extra != nullptr && extra != own)
            visit(*extra);
    }
}

size_t PrepareHierarchy(GameObject& gameObject)
{
    if (gameObject.IsActivating())
    {
        LogGameObjectActivationRefusal(gameObject);
        return 0;
    }
    gameObject.WillDestroyGameObject();
    // Indexed afresh each time: a component's OnDestroy may change the list.
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
        gameObject.GetComponentAtIndex(i)->PrepareForDestruction();
    size_t count = static_cast<size_t>(gameObject.GetComponentCount()) + 1;
    Transform* own = gameObject.QueryTransform();
    ForEachTransformOf(gameObject, [&](Transform& transform) {
        if (&transform != own)
            transform.RemoveFromParent(HierarchyMessages::kSuppress);
        for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        {
            GameObject* child = transform.GetChild(i)->GetGameObjectPtr();
            if (child != nullptr && child != &gameObject)
                count += PrepareHierarchy(*child);
        }
    });
    return count;
}

// Collects the prepared hierarchy post-order. A game object in an activation pass is detached
// from its parent and kept alive with its subtree.
void CollectHierarchy(GameObject& gameObject, DeleteBatch& batch)
{
    ForEachTransformOf(gameObject, [&](Transform& transform) {
        for (size_t i = 0; i < transform.GetChildrenCount();)
        {
            Transform* child = transform.GetChild(i);
            GameObject* childObject = child->GetGameObjectPtr();
            if (childObject != nullptr && childObject->IsActivating())
            {
                child->RemoveFromParent(HierarchyMessages::kSuppress);
                LogGameObjectActivationRefusal(*childObject);
                continue;
            }
            // Another transform of this game object goes with its components below.
            if (childObject == nullptr)
                AddToDeleteBatch(child, batch);
            else if (childObject != &gameObject)
                CollectHierarchy(*childObject, batch);
            ++i;
        }
    });
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
        AddToDeleteBatch(gameObject.GetComponentAtIndex(i), batch);
    AddToDeleteBatch(&gameObject, batch);
}

// Behaviours of one script class are one kind; other components are of the kind of their class.
bool IsSameKind(Component& a, Component& b)
{
    if (a.GetClassID() != b.GetClassID())
        return false;
    return !IsScriptBehaviour(a) || ScriptClassOf(a) == ScriptClassOf(b);
}

CoreString KindName(Component& component)
{
    ScriptingClassPtr scriptClass = ScriptClassOf(component);
    if (scriptClass == nullptr)
        return CoreString(component.GetClassName());
    CoreString name(ScriptingClassGetName(scriptClass));
    name += " (Script)";
    return name;
}

void DestroyDelayedCallback(Object* object, void*)
{
    DestroyObjectHighLevel(object);
}
}

void DestroyObjectHighLevel(Object* object, DestroyForce force)
{
    if (object == nullptr)
        return;
    const int32_t classID = object->GetClassID();
    if (ClassRegistry::IsDerivedFrom(classID, kComponentClassID))
        DestroyComponent(*static_cast<Component*>(object), force);
    else if (ClassRegistry::IsDerivedFrom(classID, kGameObjectClassID))
        DestroyGameObject(*static_cast<GameObject*>(object));
    // By ID as well: the registry knows the bundle class only in builds that have bundles.
    else if (classID == kAssetBundleClassID || ClassRegistry::IsDerivedFrom(classID, kAssetBundleClassID))
        ErrorStringF(object->GetInstanceID(), "Destroying AssetBundle directly is not permitted.\nUse "
                                              "AssetBundle.UnloadBundle to destroy an AssetBundle.");
    else
        DeleteObjectImmediately(object);
}

void DestroyObjectDelayed(Object* object, float delaySeconds)
{
    const int32_t instanceID = object != nullptr ? object->GetInstanceID() : 0;
    GetDelayedCallManager().CallDelayed(DestroyDelayedCallback, instanceID, nullptr, nullptr, kDelayedDestroyMode,
                                        delaySeconds, 0.0f);
}

bool CanRemoveComponent(Component& component, CoreString& error)
{
    error.clear();
    GameObject* gameObject = component.GetGameObjectPtr();
    if (gameObject == nullptr || gameObject->GetComponentIndex(&component) < 0)
        return false;
    const int32_t classID = component.GetClassID();
    if (classID == Transform::kClassID)
    {
        error = Format("Can't destroy Transform component of '%s'. If you want to destroy the game object, please call "
                       "'Destroy' on the game object instead. Destroying the transform component is not allowed.",
                       gameObject->GetName())
                    .c_str();
        return false;
    }
    CoreString dependents;
    int32_t sameKind = 0;
    for (int32_t i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Component& entry = *gameObject->GetComponentAtIndex(i);
        if (RequiresClass(entry.GetClassID(), classID))
        {
            if (!dependents.empty())
                dependents += ", ";
            dependents += entry.GetClassName();
        }
        if (IsSameKind(entry, component))
            ++sameKind;
    }
    if (sameKind < 2 && !dependents.empty())
    {
        error =
            Format("Can't remove %s because %s depends on it", KindName(component).c_str(), dependents.c_str()).c_str();
        return false;
    }
    return true;
}

void DestroyGameObjectHierarchy(GameObject& gameObject)
{
    gameObject.Deactivate(kWillDestroyGameObjectDeactivate);
    const size_t count = PrepareHierarchy(gameObject);
    if (Transform* transform = gameObject.QueryTransform())
        transform->RemoveFromParent(HierarchyMessages::kSuppress);
    if (count == 0)
        return;
    DeleteBatch batch;
    BeginDeleteBatch(batch, count);
    CollectHierarchy(gameObject, batch);
    FlushDeleteBatch(batch);
}

#include "Bindings/GameObjectNatives.h"

#include "Bindings/NativeFamilies.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/ObjectModel/GameObjects/Component.h"
#include "Runtime/ObjectModel/GameObjects/FindGameObjects.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Managers/TagManager.h"
#include "Runtime/Player/CreatePrimitive.h"
#include "Runtime/Scripting/Behaviours/ScriptMessages.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/InternalCalls/ScriptReferenceResolution.h"
#include "Runtime/Scripting/InternalCalls/TagNameToNumber.h"
#include "Runtime/Scripting/Objects/ScriptObjectCreation.h"
#include "Runtime/Scripting/Objects/ScriptObjectLookup.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"

#include <cstdint>
#include <string>

using Kestrum::GameObject;

ScriptingObjectPtr GetTransformWrapperOf(GameObject& gameObject)
{
    return gameObject.GetComponentCount() != 0 ? GetScriptingWrapper(gameObject.GetComponentAtIndex(0)) : nullptr;
}

void GetComponentFastPathInto(GameObject* gameObject, ScriptingObjectPtr receiver, ScriptingObjectPtr type,
                              ScriptingObjectPtr* resultEnd)
{
    // The address comes from script code: it is checked in every build, since a write through a bad
    // one would land anywhere.
    if (resultEnd == nullptr || reinterpret_cast<uintptr_t>(resultEnd) % alignof(ScriptingObjectPtr) != 0)
        RaiseArgumentExceptionFormat("%s", "GetComponentFastPath needs the address just past its result variable");
    ScriptingObjectPtr& result = resultEnd[-1];
    if (gameObject == nullptr)
    {
        result = nullptr;
        RaiseNullReferenceForObject(receiver);
    }
    result = FindComponentFast(*gameObject, type);
}

namespace
{
GameObject& Receiver(ScriptingObjectPtr self)
{
    return *ResolveNativeGameObject(self);
}

ScriptingObjectPtr CreatePrimitiveNative(int32_t kind)
{
    return GetScriptingWrapper(CreatePrimitive(kind));
}

ScriptingObjectPtr SearchComponents(ComponentSearch& search, ScriptingObjectPtr self, ScriptingObjectPtr type)
{
    search.gameObject = &Receiver(self);
    search.type = type;
    return FindComponents(search);
}

ScriptingObjectPtr GetComponentNative(ScriptingObjectPtr self, ScriptingObjectPtr type)
{
    ComponentSearch search;
    search.firstOnly = true;
    search.includeInactive = true;
    search.typedResultArray = true;
    return SearchComponents(search, self, type);
}

void GetComponentFastPathNative(ScriptingObjectPtr self, ScriptingObjectPtr type, ScriptingObjectPtr* resultEnd)
{
    GetComponentFastPathInto(static_cast<GameObject*>(ScriptingObjectGetCachedPtr(self)), self, type, resultEnd);
}

ScriptingObjectPtr GetComponentByNameNative(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    GameObject& gameObject = Receiver(self);
    return FindComponentByName(gameObject, ScriptStringArg(name).ToUTF8().c_str());
}

ScriptingObjectPtr GetComponentInChildrenNative(ScriptingObjectPtr self, ScriptingObjectPtr type, bool includeInactive)
{
    ComponentSearch search;
    search.recursive = true;
    search.firstOnly = true;
    search.includeInactive = includeInactive;
    search.typedResultArray = true;
    return SearchComponents(search, self, type);
}

ScriptingObjectPtr GetComponentInParentNative(ScriptingObjectPtr self, ScriptingObjectPtr type)
{
    ComponentSearch search;
    search.recursive = true;
    search.firstOnly = true;
    search.direction = ComponentSearchDirection::kParents;
    search.typedResultArray = true;
    return SearchComponents(search, self, type);
}

ScriptingObjectPtr GetComponentsInternalNative(ScriptingObjectPtr self, ScriptingObjectPtr type, bool typedResultArray,
                                               bool recursive, bool includeInactive, bool reverse,
                                               ScriptingObjectPtr resultList)
{
    ComponentSearch search;
    search.resultList = resultList;
    search.recursive = recursive;
    search.includeInactive = includeInactive;
    search.direction = reverse ? ComponentSearchDirection::kParents : ComponentSearchDirection::kChildren;
    search.typedResultArray = typedResultArray;
    return SearchComponents(search, self, type);
}

ScriptingObjectPtr GetTransformNative(ScriptingObjectPtr self)
{
    return GetTransformWrapperOf(Receiver(self));
}

int32_t GetLayerNative(ScriptingObjectPtr self)
{
    return static_cast<int32_t>(Receiver(self).GetLayer());
}

void SetLayerNative(ScriptingObjectPtr self, int32_t layer)
{
    Receiver(self).SetLayer(static_cast<uint32_t>(layer));
}

void SetActiveNative(ScriptingObjectPtr self, bool active)
{
    Receiver(self).SetActive(active);
}

bool GetActiveSelfNative(ScriptingObjectPtr self)
{
    return Receiver(self).IsSelfActive();
}

bool GetActiveInHierarchyNative(ScriptingObjectPtr self)
{
    return Receiver(self).IsActive();
}

ScriptingStringPtr GetTagNative(ScriptingObjectPtr self)
{
    const CoreString& name = GetTagManager().TagToString(Receiver(self).GetTag());
    if (name.empty())
        RaiseKestrumException("%s", "GameObject has undefined tag!");
    return ScriptingStringNewLength(name.c_str(), name.size());
}

void SetTagNative(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    GameObject& gameObject = Receiver(self);
    gameObject.SetTag(static_cast<uint16_t>(TagNameToNumber(name)));
}

ScriptingObjectPtr FindGameObjectWithTagNative(ScriptingStringPtr name)
{
    return GetScriptingWrapper(FindGameObjectWithTag(static_cast<uint16_t>(TagNameToNumber(name))));
}

void SendMessageNative(ScriptingObjectPtr self, ScriptingStringPtr methodName, ScriptingObjectPtr value,
                       int32_t /*options*/)
{
    GameObject& gameObject = Receiver(self);
    SendScriptMessage(gameObject, ScriptStringArg(methodName).ToUTF8().c_str(), value);
}

void BroadcastMessageNative(ScriptingObjectPtr self, ScriptingStringPtr methodName, ScriptingObjectPtr value,
                            int32_t /*options*/)
{
    GameObject& gameObject = Receiver(self);
    BroadcastScriptMessage(gameObject, ScriptStringArg(methodName).ToUTF8().c_str(), value);
}

ScriptingObjectPtr AddComponentWithTypeNative(ScriptingObjectPtr self, ScriptingObjectPtr type)
{
    GameObject& gameObject = Receiver(self);
    return AddComponentFromScript(gameObject, type);
}

// The script object under construction becomes the new game object's wrapper.
void CreateGameObjectNative(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    const ScriptStringArg text(name);
    const std::string utf8 = text.ToUTF8();
    if (GameObject* gameObject = CreateGameObjectFromScript(text.IsNull() ? nullptr : utf8.c_str()))
        BindScriptingWrapper(self, gameObject);
}

ScriptingObjectPtr FindNative(ScriptingStringPtr path)
{
    return GetScriptingWrapper(FindGameObjectByPath(ScriptStringArg(path).ToUTF8().c_str()));
}

const InternalCallEntry kGameObjectNatives[] = {
    {"KestrumEngine.GameObject::CreatePrimitive", reinterpret_cast<const void*>(&CreatePrimitiveNative)},
    {"KestrumEngine.GameObject::GetComponent", reinterpret_cast<const void*>(&GetComponentNative)},
    {"KestrumEngine.GameObject::GetComponentFastPath", reinterpret_cast<const void*>(&GetComponentFastPathNative)},
    {"KestrumEngine.GameObject::GetComponentByName", reinterpret_cast<const void*>(&GetComponentByNameNative)},
    {"KestrumEngine.GameObject::GetComponentInChildren", reinterpret_cast<const void*>(&GetComponentInChildrenNative)},
    {"KestrumEngine.GameObject::GetComponentInParent", reinterpret_cast<const void*>(&GetComponentInParentNative)},
    {"KestrumEngine.GameObject::GetComponentsInternal", reinterpret_cast<const void*>(&GetComponentsInternalNative)},
    {"KestrumEngine.GameObject::get_transform", reinterpret_cast<const void*>(&GetTransformNative)},
    {"KestrumEngine.GameObject::get_layer", reinterpret_cast<const void*>(&GetLayerNative)},
    {"KestrumEngine.GameObject::set_layer", reinterpret_cast<const void*>(&SetLayerNative)},
    {"KestrumEngine.GameObject::SetActive", reinterpret_cast<const void*>(&SetActiveNative)},
    {"KestrumEngine.GameObject::get_activeSelf", reinterpret_cast<const void*>(&GetActiveSelfNative)},
    {"KestrumEngine.GameObject::get_activeInHierarchy", reinterpret_cast<const void*>(&GetActiveInHierarchyNative)},
    {"KestrumEngine.GameObject::get_tag", reinterpret_cast<const void*>(&GetTagNative)},
    {"KestrumEngine.GameObject::set_tag", reinterpret_cast<const void*>(&SetTagNative)},
    {"KestrumEngine.GameObject::FindGameObjectWithTag", reinterpret_cast<const void*>(&FindGameObjectWithTagNative)},
    {"KestrumEngine.GameObject::SendMessage", reinterpret_cast<const void*>(&SendMessageNative)},
    {"KestrumEngine.GameObject::BroadcastMessage", reinterpret_cast<const void*>(&BroadcastMessageNative)},
    {"KestrumEngine.GameObject::Internal_AddComponentWithType",
     reinterpret_cast<const void*>(&AddComponentWithTypeNative)},
    {"KestrumEngine.GameObject::Internal_CreateGameObject", reinterpret_cast<const void*>(&CreateGameObjectNative)},
    {"KestrumEngine.GameObject::Find", reinterpret_cast<const void*>(&FindNative)},
};
}

InternalCallFamily GetGameObjectNatives()
{
    return MakeInternalCallFamily(kGameObjectNatives);
}

/*
 * Serves the script API's Component by passing most requests on to the game object that the
 * component is attached to. Receiver resolves the wrapper, and AttachedGameObject adds the rule
 * that a game object must exist. Component searches, tag tests and messages then go to helpers
 * that take that game object.
 */
#include "Bindings/GameObjectNatives.h"
#include "Bindings/NativeFamilies.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/ObjectModel/GameObjects/Component.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Scripting/Behaviours/ScriptMessages.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/InternalCalls/TagNameToNumber.h"
#include "Runtime/Scripting/Objects/ScriptObjectLookup.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"

using Kestrum::Component;
using Kestrum::GameObject;

namespace
{
Component& Receiver(ScriptingObjectPtr self)
{
    return *RequireNativeObject<Component>(self);
}

// Raises a script exception for a component without a game object, so callers can use the
// reference without a test. The raise must not return, since the pointer is dereferenced right
// after it.
GameObject& AttachedGameObject(ScriptingObjectPtr self)
{
    GameObject* gameObject = Receiver(self).GetGameObjectPtr();
    if (gameObject == nullptr)
        RaiseKestrumException("%s", "The component is not attached to any game object!");
    return *gameObject;
}

ScriptingObjectPtr GetTransformNative(ScriptingObjectPtr self)
{
    return GetTransformWrapperOf(AttachedGameObject(self));
}

// Uses Receiver and not AttachedGameObject, so asking a detached component for its game object
// does not raise the "not attached" exception.
ScriptingObjectPtr GetGameObjectNative(ScriptingObjectPtr self)
{
    return GetScriptingWrapper(Receiver(self).GetGameObjectPtr());
}

void GetComponentFastPathNative(ScriptingObjectPtr self, ScriptingObjectPtr type, ScriptingObjectPtr* resultEnd)
{
    // Reads the cached pointer directly instead of using RequireNativeObject. A wrapper without an
    // engine object leads to a null game object being passed on, not to an error here.
    auto* component = static_cast<Component*>(ScriptingObjectGetCachedPtr(self));
    GetComponentFastPathInto(component != nullptr ? component->GetGameObjectPtr() : nullptr, self, type, resultEnd);
}

ScriptingObjectPtr GetComponentByNameNative(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    GameObject& gameObject = AttachedGameObject(self);
    return FindComponentByName(gameObject, ScriptStringArg(name).ToUTF8().c_str());
}

void GetComponentsForListNative(ScriptingObjectPtr self, ScriptingObjectPtr type, ScriptingObjectPtr resultList)
{
    ComponentSearch search;
    search.gameObject = &AttachedGameObject(self);
    search.type = type;
    search.resultList = resultList;
    // Components on inactive game objects are to be part of the list too.
    search.includeInactive = true;
    FindComponents(search);
}

bool CompareTagNative(ScriptingObjectPtr self, ScriptingStringPtr tag)
{
    GameObject& gameObject = AttachedGameObject(self);
    // Tags are compared as numbers, so the name is translated first. The game object has already
    // been resolved, so a detached component raises before the tag name is looked up.
    return TagNameToNumber(tag) == gameObject.GetTag();
}

typedef bool (*MessageFunction)(GameObject&, const char*, ScriptingObjectPtr);

// The sending function is a template argument, so each kind of message gets a plain function of
// its own whose address fits in the table. The options argument is accepted to match the script
// signature but has no effect, and the bool result of send is dropped.
template<MessageFunction send>
void MessageNative(ScriptingObjectPtr self, ScriptingStringPtr methodName, ScriptingObjectPtr value,
                   int32_t /*options*/)
{
    GameObject& gameObject = AttachedGameObject(self);
    // The temporary UTF-8 string lives until the end of this statement, which covers the whole
    // send.
    send(gameObject, ScriptStringArg(methodName).ToUTF8().c_str(), value);
}

const InternalCallEntry kComponentNatives[] = {
    {"KestrumEngine.Component::get_transform", reinterpret_cast<const void*>(&GetTransformNative)},
    {"KestrumEngine.Component::get_gameObject", reinterpret_cast<const void*>(&GetGameObjectNative)},
    {"KestrumEngine.Component::GetComponentFastPath", reinterpret_cast<const void*>(&GetComponentFastPathNative)},
    {"KestrumEngine.Component::GetComponent", reinterpret_cast<const void*>(&GetComponentByNameNative)},
    {"KestrumEngine.Component::GetComponentsForListInternal",
     reinterpret_cast<const void*>(&GetComponentsForListNative)},
    {"KestrumEngine.Component::CompareTag", reinterpret_cast<const void*>(&CompareTagNative)},
    {"KestrumEngine.Component::SendMessage", reinterpret_cast<const void*>(&MessageNative<&SendScriptMessage>)},
    {"KestrumEngine.Component::SendMessageUpwards",
     reinterpret_cast<const void*>(&MessageNative<&SendScriptMessageUpwards>)},
    {"KestrumEngine.Component::BroadcastMessage",
     reinterpret_cast<const void*>(&MessageNative<&BroadcastScriptMessage>)},
};
}

InternalCallFamily GetComponentNatives()
{
    return MakeInternalCallFamily(kComponentNatives);
}

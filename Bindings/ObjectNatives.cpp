/*
 * Implements the script API's static and instance calls on Object as thin functions that turn
 * script objects into engine objects and pass the work on. Two ways of reaching the engine object
 * set the behaviour: RequireNativeObject raises a script exception for a null or destroyed object,
 * while ScriptingObjectGetCachedPtr yields null and lets the call go on. The table at the end
 * binds each function to its script name, and GetObjectNatives hands that table out for
 * registration.
 */
#include "Bindings/NativeFamilies.h"
#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/ObjectModel/GameObjects/FindGameObjects.h"
#include "Runtime/ObjectModel/Objects/IPersistentManager.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/ObjectModel/Scenes/RuntimeSceneManager.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/Objects/ScriptObjectDestruction.h"
#include "Runtime/Scripting/Objects/ScriptObjectLookup.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Serialization/Lifetime/CloneObject.h"

namespace
{
ScriptingObjectPtr CloneSingleNative(ScriptingObjectPtr data)
{
    return GetScriptingWrapper(CloneSingle(*RequireNativeObject<Object>(data)));
}

// Position and rotation come by address and are read without a null check, so the script side must
// pass both. The source is resolved first, so a destroyed one raises before either is read.
ScriptingObjectPtr InstantiateSingleNative(ScriptingObjectPtr data, const Vector3f* position,
                                           const Quaternionf* rotation)
{
    Object& source = *RequireNativeObject<Object>(data);
    return GetScriptingWrapper(InstantiateSingle(source, *position, *rotation));
}

// Passes the instance ID instead of a pointer, so this function never touches the engine object,
// and a destroyed object does not raise here.
void DestroyNative(ScriptingObjectPtr object, float delaySeconds)
{
    DestroyObjectFromScript(ScriptingObjectGetInstanceID(object), delaySeconds);
}

void DestroyImmediateNative(ScriptingObjectPtr object, bool allowDestroyingAssets)
{
    // The cached pointer is null for an object already destroyed, and that null is passed on
    // instead of raising.
    DestroyObjectImmediateFromScript(static_cast<Object*>(ScriptingObjectGetCachedPtr(object)), allowDestroyingAssets);
}

ScriptingObjectPtr FindSceneObjectsOfTypeNative(ScriptingObjectPtr type)
{
    return FindAllObjectsOfType(type, FindObjectsMode::kSceneOnly);
}

ScriptingObjectPtr FindObjectsOfTypeIncludingAssetsNative(ScriptingObjectPtr type)
{
    return FindAllObjectsOfType(type, FindObjectsMode::kSceneAndAssets);
}

ScriptingStringPtr GetNameNative(ScriptingObjectPtr self)
{
    return ScriptingStringNew(RequireNativeObject<Object>(self)->GetName());
}

void SetNameNative(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    Object* object = RequireNativeObject<Object>(self);
    // The UTF-8 text is a temporary that lives only until this statement ends, so the pointer is
    // valid just for the SetName call.
    object->SetName(ScriptStringArg(name).ToUTF8().c_str());
}

// Does nothing, without an exception, when the object is already destroyed or no scene manager
// exists.
void DontDestroyOnLoadNative(ScriptingObjectPtr object)
{
    auto* native = static_cast<Object*>(ScriptingObjectGetCachedPtr(object));
    RuntimeSceneManager* sceneManager = GetSceneManager();
    if (native != nullptr && sceneManager != nullptr)
        sceneManager->DontDestroyOnLoad(native);
}

int32_t GetHideFlagsNative(ScriptingObjectPtr self)
{
    return RequireNativeObject<Object>(self)->GetHideFlags();
}

void SetHideFlagsNative(ScriptingObjectPtr self, int32_t flags)
{
    RequireNativeObject<Object>(self)->SetHideFlags(flags);
}

// Uses the cached pointer so that a destroyed object can still be turned into text, as when a
// script logs it; the description function then receives null.
ScriptingStringPtr ToStringNative(ScriptingObjectPtr object)
{
    const CoreString text = GetObjectDescription(static_cast<Object*>(ScriptingObjectGetCachedPtr(object)));
    return ScriptingStringNewLength(text.c_str(), text.size());
}

bool DoesObjectWithInstanceIDExistNative(int32_t instanceID)
{
    // The map's two reserved keys name no object and must never be looked up.
    if (instanceID == 0 || instanceID == InstanceIDMap::kEmptyKey || instanceID == InstanceIDMap::kDeletedKey)
        return false;
    // The result is kept in a local so that the lock has a single way out. A return added between
    // the two lock calls would leave object creation locked.
    bool live = false;
    LockObjectCreation();
    if (InstanceIDMap* map = GetInstanceIDMap())
    {
        InstanceIDMap::iterator found = map->Find(instanceID);
        // An ID can be in the map with a null object, so finding the key is not enough to call it
        // live.
        live = found != map->end() && found->second != nullptr;
    }
    UnlockObjectCreation();
    if (live)
        return true;
    // Asked only after the lock is released, and only for IDs without a live object. An ID can
    // therefore exist with nothing in the map, if the persistent manager reports it as available.
    IPersistentManager* persistentManager = GetInstalledPersistentManager();
    return persistentManager != nullptr && persistentManager->IsObjectAvailable(instanceID);
}

// Some script names share one function: Destroy with DestroyObject, and FindObjectsOfType with
// FindSceneObjectsOfType, so a change to either function affects both names. The casts drop the
// signatures, so parameters must be kept in step with the script declarations by hand.
const InternalCallEntry kObjectNatives[] = {
    {"KestrumEngine.Object::Internal_CloneSingle", reinterpret_cast<const void*>(&CloneSingleNative)},
    {"KestrumEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle",
     reinterpret_cast<const void*>(&InstantiateSingleNative)},
    {"KestrumEngine.Object::Destroy", reinterpret_cast<const void*>(&DestroyNative)},
    {"KestrumEngine.Object::DestroyObject", reinterpret_cast<const void*>(&DestroyNative)},
    {"KestrumEngine.Object::DestroyImmediate", reinterpret_cast<const void*>(&DestroyImmediateNative)},
    {"KestrumEngine.Object::FindObjectsOfType", reinterpret_cast<const void*>(&FindSceneObjectsOfTypeNative)},
    {"KestrumEngine.Object::FindSceneObjectsOfType", reinterpret_cast<const void*>(&FindSceneObjectsOfTypeNative)},
    {"KestrumEngine.Object::FindObjectsOfTypeIncludingAssets",
     reinterpret_cast<const void*>(&FindObjectsOfTypeIncludingAssetsNative)},
    {"KestrumEngine.Object::get_name", reinterpret_cast<const void*>(&GetNameNative)},
    {"KestrumEngine.Object::set_name", reinterpret_cast<const void*>(&SetNameNative)},
    {"KestrumEngine.Object::DontDestroyOnLoad", reinterpret_cast<const void*>(&DontDestroyOnLoadNative)},
    {"KestrumEngine.Object::get_hideFlags", reinterpret_cast<const void*>(&GetHideFlagsNative)},
    {"KestrumEngine.Object::set_hideFlags", reinterpret_cast<const void*>(&SetHideFlagsNative)},
    {"KestrumEngine.Object::ToString", reinterpret_cast<const void*>(&ToStringNative)},
    {"KestrumEngine.Object::DoesObjectWithInstanceIDExist",
     reinterpret_cast<const void*>(&DoesObjectWithInstanceIDExistNative)},
};
}

InternalCallFamily GetObjectNatives()
{
    return MakeInternalCallFamily(kObjectNatives);
}

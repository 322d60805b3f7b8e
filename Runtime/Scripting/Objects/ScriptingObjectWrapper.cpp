/*
 * Pairs native objects with their script objects, reusing an existing one where there is one. For
 * engine objects the path is a cache check, a new script object chosen by class ID, then binding
 * under the object creation lock, which settles races between callers. Native records that are not
 * engine objects take a separate path through a handle stored in the record itself. Failure
 * anywhere on the engine object path comes back as null.
 */
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/CoreServices/Threads/DeletionThreadCheck.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/TrackedReferenceWrapper.h"
#include "Runtime/Scripting/Scripts/ScriptingManager.h"

#include <cstring>

namespace
{
constexpr int32_t kScriptBehaviourClassID = 114;
}

ScriptingObjectPtr GetScriptingWrapper(Object* object)
{
    KS_ASSERT_NOT_ON_DELETION_THREAD();
    if (object == nullptr)
        return nullptr;
    // A plain read: the decision is taken again under the lock when binding.
    if (ScriptingObjectPtr cached = object->GetCachedScriptingObject())
        return cached;
    // Tested after the cache, so a behaviour that already has its own script object still returns
    // it; only making a new one is refused here.
    if (object->GetClassID() == kScriptBehaviourClassID)
        return nullptr;
    ScriptingObjectPtr wrapper = NewScriptingObjectForClassID(object->GetClassID());
    if (wrapper == nullptr)
        return nullptr;
    // The result of binding is returned, not the local wrapper: if another thread bound first, the
    // object made here is dropped unbound.
    return BindScriptingWrapper(wrapper, object);
}

ScriptingObjectPtr BindScriptingWrapper(ScriptingObjectPtr wrapper, Object* object)
{
    KS_ASSERT(wrapper != nullptr && object != nullptr);
    // The wrapper must be fresh. Rebinding a used one would leave its former native object caching
    // a wrapper that points elsewhere.
    KS_ASSERT(ScriptingObjectGetCachedPtr(wrapper) == nullptr);
    LockObjectCreation();
    ScriptingObjectPtr bound = object->GetCachedScriptingObject();
    // Destruction clears the instance ID under this lock: a destroyed object never gets a wrapper
    // again, so script code cannot reach it through a new one.
    if (bound == nullptr && object->GetInstanceID() != 0)
    {
        ScriptingObjectSetCachedPtr(wrapper, object);
        ScriptingObjectSetInstanceID(wrapper, object->GetInstanceID());
        // Stored last, once the wrapper has its address and ID, because GetScriptingWrapper reads
        // this field without taking the lock.
        object->SetCachedScriptingObject(wrapper);
        bound = wrapper;
    }
    UnlockObjectCreation();
    return bound;
}

ScriptingObjectPtr GetScriptingWrapperForInstanceID(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    return GetScriptingWrapper(InstanceIDToObject(instanceID));
}

ScriptingObjectPtr NewScriptingObjectForClassID(int32_t classID)
{
    const ScriptingManager* manager = ScriptingManagerExists();
    if (manager == nullptr)
        return nullptr;
    ScriptingClassPtr klass = manager->GetScriptingClassForClassID(classID);
    // The root class is itself looked up before the loop ends. If it has no script class either,
    // the null class passes on and gives a null object.
    while (klass == nullptr && classID != Object::kClassID)
    {
        classID = ClassRegistry::GetSuperClassID(classID);
        klass = manager->GetScriptingClassForClassID(classID);
    }
    return manager->NewScriptingObjectOfClass(klass);
}

ScriptingObjectPtr GetHandleOwnedScriptingObject(void* record, ScriptingClassPtr klass)
{
    // The record keeps its twin's handle in its first field.
    ScriptingGCHandle handle;
    // Copied bytewise because the record is untyped; it must be at least as large as a handle.
    memcpy(&handle, record, sizeof(handle));
    ScriptingObjectPtr twin = GetTrackedReferenceWrapper(record, handle, klass);
    // Written back because the call may have replaced the handle. Otherwise the record would keep
    // the old one and the next call would make yet another twin.
    memcpy(record, &handle, sizeof(handle));
    return twin;
}

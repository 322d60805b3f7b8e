#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/CoreServices/Threads/DeletionThreadCheck.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Scripts/ScriptingManager.h"

#include <cstring>

namespace
{
constexpr int32_t kScriptBehaviourClassID = 114;
// A handle-owned twin keeps its record's address in its first field.
constexpr size_t kTwinRecordOffset = 16;
}

ScriptingObjectPtr GetScriptingWrapper(Object* object)
{
    KS_ASSERT_NOT_ON_DELETION_THREAD();
    if (object == nullptr)
        return nullptr;
    // A plain read: the decision is taken again under the lock when binding.
    if (ScriptingObjectPtr cached = object->GetCachedScriptingObject())
        return cached;
    if (object->GetClassID() == kScriptBehaviourClassID)
        return nullptr;
    ScriptingObjectPtr wrapper = NewScriptingObjectForClassID(object->GetClassID());
    if (wrapper == nullptr)
        return nullptr;
    return BindScriptingWrapper(wrapper, object);
}

ScriptingObjectPtr BindScriptingWrapper(ScriptingObjectPtr wrapper, Object* object)
{
    KS_ASSERT(wrapper != nullptr && object != nullptr);
    KS_ASSERT(ScriptingObjectGetCachedPtr(wrapper) == nullptr);
    LockObjectCreation();
    ScriptingObjectPtr bound = object->GetCachedScriptingObject();
    // Destruction clears the instance ID under this lock: a destroyed object never gets a wrapper
    // again, so script code cannot reach it through a new one.
    if (bound == nullptr && object->GetInstanceID() != 0)
    {
        ScriptingObjectSetCachedPtr(wrapper, object);
        ScriptingObjectSetInstanceID(wrapper, object->GetInstanceID());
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
    while (klass == nullptr && classID != Object::kClassID)
    {
        classID = ClassRegistry::GetSuperClassID(classID);
        klass = manager->GetScriptingClassForClassID(classID);
    }
    return manager->NewScriptingObjectOfClass(klass);
}

ScriptingObjectPtr GetHandleOwnedScriptingObject(void* record, ScriptingClassPtr klass)
{
    ScriptingGCHandle handle;
    memcpy(&handle, record, sizeof(handle));
    if (ScriptingObjectPtr twin = ScriptingGCHandleGetTarget(handle))
        return twin;
    ScriptingGCHandleFree(handle);
    handle = 0;
    // Only a class with room for the record's address after the header can be a twin.
    const bool fits = klass != nullptr &&
                      ScriptingClassInstanceSize(klass) >= static_cast<int32_t>(kTwinRecordOffset + sizeof(void*));
    ScriptingObjectPtr twin = fits ? ScriptingObjectNew(klass) : nullptr;
    if (twin != nullptr)
    {
        // Weak: the record must not keep its twin alive, or the twin (which points back at the
        // record) would never be finalized; a collected twin is made again on the next demand.
        handle = ScriptingGCHandleNew(twin, GCHandleKind::kWeak);
        memcpy(reinterpret_cast<char*>(twin) + kTwinRecordOffset, &record, sizeof(record));
    }
    memcpy(record, &handle, sizeof(handle));
    return twin;
}

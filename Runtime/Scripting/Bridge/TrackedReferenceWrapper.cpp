#include "Runtime/Scripting/Bridge/TrackedReferenceWrapper.h"

#include "Platform/Corvane/Object.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"

ScriptingObjectPtr GetTrackedReferenceWrapper(void* record, ScriptingGCHandle& handle, ScriptingClassPtr klass)
{
    if (record == nullptr)
        return nullptr;
    if (ScriptingObjectPtr alive = ScriptingGCHandleGetTarget(handle))
        return alive;
    ScriptingGCHandleFree(handle);
    handle = 0;
    // Only a class with room for the record's address after the object header can be a twin.
    const bool fits = klass != nullptr && ScriptingClassInstanceSize(klass) >=
                                              static_cast<int32_t>(corvane::kObjectHeaderSize + sizeof(void*));
    ScriptingObjectPtr twin = fits ? ScriptingObjectNew(klass) : nullptr;
    if (twin == nullptr)
        return nullptr;
    SetNativeRecord(twin, record);
    // Weak: the record must not keep its twin alive, or the twin (which points back at the record)
    // would never be finalized; a collected twin is made again on the next demand.
    handle = ScriptingGCHandleNew(twin, GCHandleKind::kWeak);
    return twin;
}

void ReleaseTrackedReference(ScriptingGCHandle& handle)
{
    if (handle == 0)
        return;
    if (ScriptingObjectPtr alive = ScriptingGCHandleGetTarget(handle))
        SetNativeRecord(alive, nullptr);
    ScriptingGCHandleFree(handle);
    handle = 0;
}

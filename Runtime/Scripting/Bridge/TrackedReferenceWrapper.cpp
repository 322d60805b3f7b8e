#include "Runtime/Scripting/Bridge/TrackedReferenceWrapper.h"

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
    ScriptingObjectPtr twin = klass != nullptr ? ScriptingObjectNew(klass) : nullptr;
    if (twin == nullptr)
        return nullptr;
    SetNativeRecord(twin, record);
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

#include "Runtime/Scripting/Bridge/TrackedReferenceWrapper.h"

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"

#include <cstring>

namespace
{
// The address field follows the 16-byte header of every script object.
constexpr size_t kTrackedAddressOffset = 16;

void StoreAddress(ScriptingObjectPtr twin, void* record)
{
    std::memcpy(reinterpret_cast<char*>(twin) + kTrackedAddressOffset, &record, sizeof(record));
}
}

void* GetTrackedReferencePtr(ScriptingObjectPtr twin)
{
    if (twin == nullptr)
        return nullptr;
    void* record = nullptr;
    std::memcpy(&record, reinterpret_cast<const char*>(twin) + kTrackedAddressOffset, sizeof(record));
    return record;
}

ScriptingObjectPtr GetTrackedReferenceWrapper(void* record, ScriptingGCHandle& handle, ScriptingClassPtr klass)
{
    if (record == nullptr)
        return nullptr;
    if (ScriptingObjectPtr alive = ScriptingGCHandleGetTarget(handle))
        return alive;
    ScriptingGCHandleFree(handle);
    handle = 0;
    ScriptingObjectPtr twin = ScriptingObjectNew(klass);
    if (twin == nullptr)
        return nullptr;
    StoreAddress(twin, record);
    handle = ScriptingGCHandleNew(twin, GCHandleKind::kWeak);
    return twin;
}

void ReleaseTrackedReference(ScriptingGCHandle& handle)
{
    if (handle == 0)
        return;
    if (ScriptingObjectPtr alive = ScriptingGCHandleGetTarget(handle))
        StoreAddress(alive, nullptr);
    ScriptingGCHandleFree(handle);
    handle = 0;
}

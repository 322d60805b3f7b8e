/*
 * Ties the lifetime of an engine operation to a script object and lets scripts query and steer it.
 * NewAsyncOperationScriptObject stores the operation in the wrapper's native record, and the
 * property functions read it back from there. The wrapper owns one reference, which
 * InternalDestroy gives up. After that the record is empty, so the wrapper no longer leads to the
 * operation.
 */
#include "Bindings/AsyncOperationNatives.h"

#include "Bindings/NativeFamilies.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Threads/AsyncOperation.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"

// The script API's AsyncOperation: the handle scripts hold on an engine operation (a scene load,
// unloading unused assets...) and wait for.
namespace
{
AsyncOperation& OperationOf(ScriptingObjectPtr self)
{
    return *static_cast<AsyncOperation*>(RequireNativeRecord(self, kMissingRecordMessage));
}

// The script object's finaliser drops its reference; the handle is emptied first, so that the
// operation is never released twice.
void AsyncOperation_InternalDestroy(ScriptingObjectPtr self)
{
    // Uses GetNativeRecord and not OperationOf, because an empty record is a normal case here: a
    // second destroy finds null and returns.
    auto* operation = static_cast<AsyncOperation*>(GetNativeRecord(self));
    if (operation == nullptr)
        return;
    SetNativeRecord(self, nullptr);
    operation->Release();
}

bool AsyncOperation_get_isDone(ScriptingObjectPtr self)
{
    return OperationOf(self).IsDone();
}

float AsyncOperation_get_progress(ScriptingObjectPtr self)
{
    return OperationOf(self).GetProgress();
}

int32_t AsyncOperation_get_priority(ScriptingObjectPtr self)
{
    return OperationOf(self).GetPriority();
}

void AsyncOperation_set_priority(ScriptingObjectPtr self, int32_t priority)
{
    // A negative value is reported and then replaced, not refused: -5 logs the error and sets 0.
    if (priority < 0)
    {
        ErrorString("Priority can't be set to negative value");
        priority = 0;
    }
    OperationOf(self).SetPriority(priority);
}

bool AsyncOperation_get_allowSceneActivation(ScriptingObjectPtr self)
{
    return OperationOf(self).GetAllowSceneActivation();
}

void AsyncOperation_set_allowSceneActivation(ScriptingObjectPtr self, bool allow)
{
    OperationOf(self).SetAllowSceneActivation(allow);
}

// Joins class and method with an underscore for the function and with "::" for the script name, so
// the two cannot drift apart.
#define NATIVE(type, name)                                                                                             \
    {                                                                                                                  \
        "KestrumEngine." #type "::" #name, reinterpret_cast<const void*>(&type##_##name)                               \
    }
const InternalCallEntry kAsyncOperationNatives[] = {
    NATIVE(AsyncOperation, InternalDestroy),
    NATIVE(AsyncOperation, get_isDone),
    NATIVE(AsyncOperation, get_progress),
    NATIVE(AsyncOperation, get_priority),
    NATIVE(AsyncOperation, set_priority),
    NATIVE(AsyncOperation, get_allowSceneActivation),
    NATIVE(AsyncOperation, set_allowSceneActivation),
};
#undef NATIVE
}

// The operation must not be null: the failure path calls Release on it.
ScriptingObjectPtr NewAsyncOperationScriptObject(AsyncOperation* operation)
{
    const CoreScriptingClasses* classes = GetCoreScriptingClasses();
    ScriptingObjectPtr wrapper = classes != nullptr && classes->asyncOperation != nullptr
                                     ? ScriptingObjectNew(classes->asyncOperation)
                                     : nullptr;
    if (wrapper == nullptr)
    {
        // No wrapper will ever drop the reference passed in, so it is dropped here. The caller
        // must not use the operation after a null result unless it holds another reference.
        operation->Release();
        return nullptr;
    }
    // No reference is added, since the caller's own moves into the record; InternalDestroy
    // releases that one.
    SetNativeRecord(wrapper, operation);
    return wrapper;
}

InternalCallFamily GetAsyncOperationNatives()
{
    return MakeInternalCallFamily(kAsyncOperationNatives);
}

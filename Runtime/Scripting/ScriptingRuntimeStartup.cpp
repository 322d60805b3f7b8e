/*
 * Starts and stops the script runtime and collects its heap on demand. Startup runs in a fixed
 * order: native functions are registered and the command line and directories set before the
 * runtime starts, so that script code finds them in place. Only the last step decides whether
 * startup succeeded.
 */
#include "Runtime/Scripting/ScriptingRuntimeStartup.h"

#include "Platform/Corvane/Collector.h"
#include "Platform/Corvane/Domain.h"
#include "Runtime/CoreServices/Logging/LogPreprocessHook.h"
#include "Runtime/Scripting/CorvaneScriptingRuntime.h"
#include "Runtime/Scripting/InternalCallList.h"
#include "Runtime/Scripting/ScriptingApi.h"

namespace
{
constexpr const char kRootDomainName[] = "CORVANE Root Domain";
}

void RegisterAllInternalCalls()
{
    size_t count = 0;
    const InternalCallEntry* entries = GetInternalCallList(count);
    for (size_t i = 0; i < count; ++i)
        RegisterInternalCall(entries[i].name, entries[i].function);
}

int GetInternalCallListSize()
{
    size_t count = 0;
    // Called for the count alone; the returned entries are ignored.
    GetInternalCallList(count);
    return static_cast<int>(count);
}

bool InitializeScriptingRuntime(const char* configurationFolder, const char* dataFolder, int argumentCount,
                                const char* const* arguments)
{
    RegisterAllInternalCalls();
    corvane::SetCommandLineArguments(argumentCount, arguments);
    corvane::SetDirectories(configurationFolder, dataFolder);
    return StartCorvaneScriptingRuntime(kRootDomainName);
}

void CleanupScriptingRuntime()
{
    // Removed before the runtime stops, so a message logged during shutdown does not call a hook
    // that needs script stack traces.
    SetLogPreprocessHook(nullptr);
    StopCorvaneScriptingRuntime();
}

void CollectScriptHeap()
{
    if (!corvane::IsCollectorInitialized())
        return;
    corvane::Collect();
    // Follows the collection, which is what finds the unreachable objects whose finalizers are
    // due.
    corvane::RunPendingFinalizers();
}

#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"

#include "Platform/Corvane/Collector.h"
#include "Platform/Corvane/Domain.h"
#include "Runtime/CoreServices/Logging/LogPreprocessHook.h"
#include "Runtime/Scripting/Behaviours/Coroutine.h"
#include "Runtime/Scripting/Bridge/CorvaneScriptingRuntime.h"
#include "Runtime/Scripting/Bridge/ScriptFrameStatistics.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/FieldSerialization/BinaryStreamFieldCommands.h"
#include "Runtime/Scripting/FieldSerialization/ConvertingReadFieldCommands.h"
#include "Runtime/Scripting/FieldSerialization/RemapperFieldCommands.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandRunner.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFormerFieldNames.h"
#include "Runtime/Scripting/FieldSerialization/TypeTreeFieldCommands.h"
#include "Runtime/Scripting/InternalCalls/InternalCallList.h"

namespace
{
constexpr const char kRootDomainName[] = "CORVANE Root Domain";
}

void RegisterAllInternalCalls()
{
    size_t familyCount = 0;
    const InternalCallFamily* families = GetInternalCallFamilies(familyCount);
    for (size_t f = 0; f < familyCount; ++f)
        for (size_t i = 0; i < families[f].count; ++i)
            RegisterInternalCall(families[f].entries[i].name, families[f].entries[i].function);
}

int GetInternalCallListSize()
{
    size_t familyCount = 0;
    const InternalCallFamily* families = GetInternalCallFamilies(familyCount);
    size_t total = 0;
    for (size_t f = 0; f < familyCount; ++f)
        total += families[f].count;
    return static_cast<int>(total);
}

void RegisterScriptFieldTransfers()
{
    InstallScriptFieldCommandListBuilder();
    RegisterBinaryStreamFieldCommands();
    RegisterRemapperFieldCommands();
    RegisterTypeTreeFieldCommands();
    RegisterConvertingReadFieldCommands();
}

bool InitializeScriptingRuntime(const char* configurationFolder, const char* dataFolder, int argumentCount,
                                const char* const* arguments)
{
    RegisterAllInternalCalls();
    RegisterScriptFieldTransfers();
    RegisterScriptFormerFieldNames();
    corvane::SetCommandLineArguments(argumentCount, arguments);
    corvane::SetDirectories(configurationFolder, dataFolder);
    return StartCorvaneScriptingRuntime(kRootDomainName);
}

void CleanupScriptingRuntime()
{
    SetLogPreprocessHook(nullptr);
    // The runtime's end finalizes what one collection finds; what a finalized object still held,
    // or a stale word on a stack still points to, would be left to outlive it: the records behind
    // coroutine handles go here.
    CollectScriptHeapUntilSettled();
    FreeCoroutinesAwaitingHandles();
    StopCorvaneScriptingRuntime();
}

void CollectScriptHeap()
{
    if (!corvane::IsCollectorInitialized())
        return;
    corvane::Collect();
    corvane::RunPendingFinalizers();
}

int CollectScriptHeapUntilSettled()
{
    if (!corvane::IsCollectorInitialized())
        return 0;
    int collections = 0;
    while (collections < kSettlingCollections)
    {
        corvane::Collect();
        ++collections;
        if (corvane::RunPendingFinalizers() == 0 && corvane::GetPendingFinalizerCount() == 0)
            break;
    }
    return collections;
}

void RunScriptFinalizersForFrame()
{
    if (!corvane::IsCollectorInitialized())
        return;
    corvane::RunPendingFinalizers(kFinalizersPerFrame, kFinalizerMicrosecondsPerFrame);
    NoteScriptFrameEnd();
}

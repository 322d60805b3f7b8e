/*
 * Looks up the script methods that feed audio clips and keeps them in one heap table for the
 * current script domain. The getter hands a build and a free function to the class-table registry,
 * and both work on the same static pointer, whose null state means "not built".
 */
#include "Runtime/Audio/AudioScriptingClasses.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Runtime/Scripting/ClassTables/ScriptingClassTableRegistry.h"

namespace
{
constexpr char kAudioEngineAssembly[] = "KestrumEngine.dll";
constexpr char kAudioEngineNamespace[] = "KestrumEngine";

AudioScriptingClasses* s_AudioTable = nullptr;

void FreeAudioTable()
{
    KS_DELETE(s_AudioTable, MemoryLabel::ScriptManager);
    // The getter judges by this pointer whether a table exists, so it must not keep the freed
    // address.
    s_AudioTable = nullptr;
}

ScriptingMethodPtr AudioMethod(const char* className, const char* methodName)
{
    return GetScriptingMethodOrLog(kAudioEngineAssembly, kAudioEngineNamespace, className, methodName);
}

void BuildAudioTable()
{
    AudioScriptingClasses* table = KS_NEW(AudioScriptingClasses, MemoryLabel::ScriptManager)();
    table->audioClip_InvokePCMReaderCallback_Internal = AudioMethod("AudioClip", "InvokePCMReaderCallback_Internal");
    table->audioClip_InvokePCMSetPositionCallback_Internal =
        AudioMethod("AudioClip", "InvokePCMSetPositionCallback_Internal");
    // The new table is filled completely before the old one goes, and only then published.
    FreeAudioTable();
    s_AudioTable = table;
}
}

const AudioScriptingClasses* GetAudioScriptingClasses()
{
    static ScriptingClassTableSlot slot{&BuildAudioTable, &FreeAudioTable};
    EnsureScriptingClassTableBuilt(s_AudioTable != nullptr, slot);
    // The pointer is good only until the next build or free, so callers should ask again rather
    // than keep it across a domain load.
    return s_AudioTable;
}

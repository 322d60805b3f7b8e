/*
 * Keeps the per-kind tables of transfer commands and runs a class's command list over an instance.
 * Subsystems first register a command set, and optionally single value commands, under a kind
 * number; FindScriptValueCommand then resolves a value to a function. A transfer takes the class's
 * cached list, or builds a temporary one, and walks it with a cursor that the commands share with
 * the loop. The tables are process-wide atomics, while everything else a run needs travels in its
 * ScriptTransferState.
 */
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandRunner.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandBuilder.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandSet.h"

#include <atomic>
#include <memory>

namespace
{
// One slot for each possible uint8_t kind number, so indexing needs no range check. The sets are
// held by pointer and not copied, so a registered set must stay alive while it can be looked up.
std::atomic<const ScriptFieldCommandSet*> s_CommandSets[256];
// Registered value commands per kind, single fields and array elements.
std::atomic<ScriptFieldCommandFunction> s_ValueCommands[256][kValueCommandCount][2];

ScriptFieldCommandList* NewCommandList()
{
    return KS_NEW(ScriptFieldCommandList, MemoryLabel::Corvane)();
}

// Must delete under the same memory label that NewCommandList allocates with.
struct CommandListDeleter
{
    void operator()(ScriptFieldCommandList* list) const { KS_DELETE(list, MemoryLabel::Corvane); }
};
typedef std::unique_ptr<ScriptFieldCommandList, CommandListDeleter> TemporaryCommandList;

// One list of a class's cache block: depth 0, callbacks included, starting with the block's
// depth-limit flag and handing it on to the next list.
ScriptCommandList* BuildCachedCommandList(ScriptingClassPtr klass, uint16_t kindCode, uint8_t& flags)
{
    ScriptFieldCommandList* list = NewCommandList();
    list->depthLimitReported = flags;
    const CommandListBuildState state = {klass, GetCoreScriptingClasses(), 0, kindCode};
    BuildScriptFieldCommands(state, *list, false);
    flags = list->depthLimitReported;
    return list;
}
}

void RegisterScriptFieldCommandSet(uint8_t kindNumber, const ScriptFieldCommandSet* commands)
{
    // The release store pairs with the acquire load in GetScriptFieldCommandSet: a thread that
    // sees the pointer also sees the table filled in before registration.
    s_CommandSets[kindNumber].store(commands, std::memory_order_release);
}

const ScriptFieldCommandSet* GetScriptFieldCommandSet(uint8_t kindNumber)
{
    return s_CommandSets[kindNumber].load(std::memory_order_acquire);
}

void RegisterScriptValueCommands(uint8_t kindNumber, ScriptValueCommand value, ScriptFieldCommandFunction field,
                                 ScriptFieldCommandFunction arrayElements)
{
    // The value indexes the table directly, so callers must pass one below kValueCommandCount.
    s_ValueCommands[kindNumber][value][0].store(field, std::memory_order_release);
    s_ValueCommands[kindNumber][value][1].store(arrayElements, std::memory_order_release);
}

ScriptFieldCommandFunction FindScriptValueCommand(uint8_t kindNumber, ScriptValueCommand value, bool arrayElements)
{
    if (value == kValueCommandNone || value >= kValueCommandCount)
        return nullptr;
    // A kind without its own set transfers nothing, registered values included.
    const ScriptFieldCommandSet* commands = GetScriptFieldCommandSet(kindNumber);
    if (commands == nullptr)
        return nullptr;
    // The kind's own entry wins; a registered command only fills a null one.
    if (ScriptFieldCommandFunction own = arrayElements ? commands->arrayElements[value] : commands->field[value])
        return own;
    return s_ValueCommands[kindNumber][value][arrayElements ? 1 : 0].load(std::memory_order_acquire);
}

void InstallScriptFieldCommandListBuilder()
{
    ScriptCommandListCache::SetBuilder(&BuildCachedCommandList);
}

void RunScriptFieldCommandRange(CommandCursor& cursor, void* transfer, const ScriptDataRef& data)
{
    ScriptTransferState state = {data, &cursor, transfer, nullptr};
    while (cursor.current != cursor.end)
    {
        const ScriptFieldCommand& record = *cursor.current;
        // Step past the record before calling it, so the command finds the cursor at the first
        // record of its nested range. With a nested class at index 2 and a rangeCount of 3, the
        // command starts at 3 and has to leave the cursor at 6; otherwise this loop would run the
        // nested records on the outer value.
        ++cursor.current;
        --cursor.remaining;
        record.command(record, state);
    }
}

void RunScriptFieldCommands(const ScriptFieldCommandList& list, void* transfer, const ScriptDataRef& data)
{
    const uint32_t count = static_cast<uint32_t>(list.Size());
    CommandCursor cursor = {list.begin(), list.begin(), list.end(), count, count};
    RunScriptFieldCommandRange(cursor, transfer, data);
}

ScriptFieldCommandList* GetScriptCommandList(CorvaneScriptCache* cache, uint16_t kindCode)
{
    uint8_t flags = 0;
    // Every list in a class's block is built by this builder.
    return static_cast<ScriptFieldCommandList*>(ScriptCommandListCache::Find(cache, kindCode, flags));
}

void TransferScriptObjectFields(uint16_t kindCode, void* transfer, ScriptingObjectPtr instance, ScriptingClassPtr klass,
                                CorvaneScriptCache* cache)
{
    const ScriptFieldCommandList* list = GetScriptCommandList(cache, kindCode);
    // Declared at function scope because list may point into it until the run has finished.
    TemporaryCommandList temporary;
    if (list == nullptr)
    {
        temporary.reset(NewCommandList());
        // A fresh list starts with depthLimitReported at 0, so the depth-limit message can be
        // logged again on each uncached call.
        const CommandListBuildState state = {klass, GetCoreScriptingClasses(), 0, kindCode};
        BuildScriptFieldCommands(state, *temporary, false);
        list = temporary.get();
    }
    RunScriptFieldCommands(*list, transfer, {1, instance, klass});
}

void InvokeSerializationCallback(const ScriptFieldCommand& record, const ScriptTransferState& state)
{
    // Data is null when an instance could not be made, which leaves no receiver to call.
    if (state.data.data == nullptr)
        return;
    ScriptingInvocationNoArgs invocation(record.callbackMethod);
    // Value data is the method's receiver as it lies in its holder, so the callback changes it in place.
    invocation.object = static_cast<ScriptingObjectPtr>(state.data.data);
    invocation.InvokeWithoutExceptionOut();
}

void RunBeforeSerializeCallback(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    if (record.isBeforeCallback)
        InvokeSerializationCallback(record, state);
}

void RunAfterDeserializeCallback(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    // The record's own flag decides, because a set has one serializationCallback function for both
    // kinds of callback record.
    if (record.isAfterCallback)
        InvokeSerializationCallback(record, state);
}

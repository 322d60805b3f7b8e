#include "Runtime/Scripting/FieldSerialization/RemapperFieldCommands.h"

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/FieldSerialization/NestedScriptClasses.h"
#include "Runtime/Scripting/FieldSerialization/ScriptArrayFieldAccessor.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandRunner.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandSet.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldConversion.h"
#include "Runtime/Scripting/FieldSerialization/WrappedFieldCommands.h"
#include "Runtime/Serialization/Persistence/PPtrRemapper.h"

namespace
{
using RemapFlagScope = wrapped_field_commands::FieldMetaFlagScope<PPtrRemapper>;

PPtrRemapper& RemapperOf(const ScriptTransferState& state)
{
    return *static_cast<PPtrRemapper*>(state.transfer);
}

// Values that cannot hold references: nothing to visit.
void SkipRemapValue(const ScriptFieldCommand&, ScriptTransferState&) {}

// The field is rewritten even without write-back: a reference to an object that is gone clears.
void RemapReferenceField(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    if (state.data.data == nullptr)
        return;
    PPtrRemapper& remapper = RemapperOf(state);
    auto& field = *static_cast<ScriptingObjectPtr*>(ScriptFieldAddress(state.data, record.description.offset));
    int32_t instanceID = ScriptingObjectGetInstanceID(field);
    {
        RemapFlagScope flags(remapper, record.description.metaFlags);
        remapper.TransferReference(instanceID);
    }
    field = ResolveScriptReference(instanceID, record.description.elementClass, remapper.GetFlags());
}

void RemapReferenceElements(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    PPtrRemapper& remapper = RemapperOf(state);
    NativeElementVector<ScriptReferenceRecord> native;
    ConvertScriptArrayToNative(native, *state.arrayHolder);
    {
        RemapFlagScope flags(remapper, record.description.metaFlags);
        for (ScriptReferenceRecord& element : native.elements)
            remapper.TransferReference(element.instanceID);
    }
    ConvertNativeToScriptArray(native, *state.arrayHolder, record.description.elementClass, remapper.GetFlags());
}

// A null array or list is visited as empty; only write-back stores the holder into the field.
void RunArrayFieldRemapCommand(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    ScriptArrayFieldAccessor accessor(record.description.field, state.data);
    ScriptArrayHolder holder = accessor.GetArrayOrEmpty();
    RunArrayElementCommand(record, state, holder);
    if (RemapperOf(state).IsWriteBack() && state.data.data != nullptr)
        accessor.StoreArray(holder);
}

void RemapNestedClass(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    const ScriptDataRef nested = GetNestedFieldRef(record.description, state);
    CommandCursor range = TakeNestedRange(record, state);
    RemapFlagScope flags(RemapperOf(state), record.description.metaFlags);
    RunNestedCommands(range, state.transfer, nested);
}

void RemapNestedElements(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    const CommandCursor range = TakeNestedRange(record, state);
    RemapFlagScope flags(RemapperOf(state), record.description.metaFlags);
    RunNestedRangeOnEachElement(*state.arrayHolder, record.description.elementClass, range, state.transfer);
}

// Before-serialize always runs; after-deserialize only when the pass changes references.
void RunRemapSerializationCallback(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    if (record.isBeforeCallback || (record.isAfterCallback && RemapperOf(state).IsWriteBack()))
        InvokeSerializationCallback(record, state);
}

ScriptFieldCommandSet MakeRemapperCommands()
{
    ScriptFieldCommandSet commands = {};
    for (int value = kValueCommandNone + 1; value < kValueCommandCount; ++value)
    {
        commands.field[value] = &SkipRemapValue;
        commands.arrayElements[value] = &SkipRemapValue;
    }
    commands.field[kValueCommandObjectReference] = &RemapReferenceField;
    commands.arrayElements[kValueCommandObjectReference] = &RemapReferenceElements;
    // Styles come from the GUI's own registration.
    commands.field[kValueCommandGUIStyle] = nullptr;
    commands.arrayElements[kValueCommandGUIStyle] = nullptr;
    commands.array = &RunArrayFieldRemapCommand;
    commands.nestedClass = &RemapNestedClass;
    commands.nestedArrayElements = &RemapNestedElements;
    commands.serializationCallback = &RunRemapSerializationCallback;
    return commands;
}

const ScriptFieldCommandSet kRemapperCommands = MakeRemapperCommands();
}

void RegisterRemapperFieldCommands()
{
    RegisterScriptFieldCommandSet(TransferKindNumber(kTransferPPtrRemapper), &kRemapperCommands);
}

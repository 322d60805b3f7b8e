/*
 * Supplies a command set that writes text entries to one shared log, so tests can compare what ran
 * with a list of strings. A Scope copies the prebuilt set, adds its own callback and registers the
 * copy under the given kind numbers until it is destroyed. The array commands pass the current
 * array to the element commands through the transfer state, and the nested ones wrap the runner's
 * own nested calls in braces. Since each chooser outcome has its own function, a function pointer
 * found in a record can be turned back into that outcome.
 */
#include "RecordingCommandKind.h"

#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/FieldSerialization/NestedScriptClasses.h"

#include <utility>

namespace RecordingKind
{
namespace
{
// Only int32 fields with data get a value, as in "count=3". Other fields log just their name, and
// so does an int32 field whose owner has no data.
template<ScriptValueCommand Command>
void RecordField(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    std::string entry = record.description.name;
    if (Command == kValueCommandInt32 && state.data.data != nullptr)
        entry +=
            "=" + std::to_string(*static_cast<int32_t*>(ScriptFieldAddress(state.data, record.description.offset)));
    Log().push_back(entry);
}

template<ScriptValueCommand Command>
void RecordElements(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    Log().push_back(std::string(record.description.name) + "[" + std::to_string(state.arrayHolder->count) + "]");
}

// The holder lives on this stack frame, so state.arrayHolder is valid only while the element
// command runs and is reset afterwards. A null array, or an owner without data, keeps the count -1
// and is logged as "numbers[-1]".
void RecordArray(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    ScriptArrayHolder holder = {nullptr, -1};
    if (state.data.data != nullptr)
    {
        holder.array = *static_cast<ScriptingArrayPtr*>(ScriptFieldAddress(state.data, record.description.offset));
        if (holder.array != nullptr)
            holder.count = static_cast<int32_t>(ScriptingArrayLength(holder.array));
    }
    state.arrayHolder = &holder;
    record.elementCommand(record, state);
    state.arrayHolder = nullptr;
}

void RecordNestedClass(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    Log().push_back(std::string(record.description.name) + "{");
    RunNestedClassCommand(record, state);
    Log().push_back("}");
}

void RecordNestedElements(const ScriptFieldCommand& record, ScriptTransferState& state)
{
    // The range is taken once, before the loop over the elements, so each element runs the same
    // records.
    const CommandCursor range = TakeNestedRange(record, state);
    Log().push_back(std::string(record.description.name) + "[" + std::to_string(state.arrayHolder->count) + "]{");
    RunNestedRangeOnEachElement(*state.arrayHolder, record.description.elementClass, range, state.transfer);
    Log().push_back("}");
}

// Template arguments must be compile-time constants, so the tables are filled by expanding an
// index pack and not by a loop.
template<size_t... Index>
void FillTables(ScriptFieldCommandSet& commands, std::index_sequence<Index...>)
{
    ((commands.field[Index] = &RecordField<static_cast<ScriptValueCommand>(Index)>), ...);
    ((commands.arrayElements[Index] = &RecordElements<static_cast<ScriptValueCommand>(Index)>), ...);
    // The expansion above also filled this slot, so clearing it has to come last.
    commands.field[kValueCommandNone] = nullptr;
    commands.arrayElements[kValueCommandNone] = nullptr;
}

ScriptFieldCommandSet MakeCommands()
{
    ScriptFieldCommandSet commands = {};
    FillTables(commands, std::make_index_sequence<kValueCommandCount>());
    commands.array = &RecordArray;
    commands.nestedClass = &RecordNestedClass;
    commands.nestedArrayElements = &RecordNestedElements;
    return commands;
}

const ScriptFieldCommandSet& AllCommands()
{
    static const ScriptFieldCommandSet commands = MakeCommands();
    return commands;
}

// A null or foreign pointer matches no entry and gives kValueCommandNone.
ScriptValueCommand IdIn(ScriptFieldCommandFunction const* table, ScriptFieldCommandFunction command)
{
    for (int i = 1; i < kValueCommandCount; ++i)
    {
        if (table[i] == command)
            return static_cast<ScriptValueCommand>(i);
    }
    return kValueCommandNone;
}
}

// The callback and the bool setting go into this scope's own copy, so the shared set stays
// unchanged. The address of that copy is what gets registered, which is why a Scope must not be
// copied or moved while it lives.
Scope::Scope(std::initializer_list<uint8_t> kindNumbers, ScriptFieldCommandFunction callback, bool hasOwnBoolCommand)
    : m_Kinds(kindNumbers),
      m_Commands(AllCommands())
{
    m_Commands.serializationCallback = callback;
    m_Commands.hasOwnBoolCommand = hasOwnBoolCommand;
    for (uint8_t kind : m_Kinds)
        RegisterScriptFieldCommandSet(kind, &m_Commands);
    Log().clear();
}

// Leaves the kinds without commands. A set that was registered before this scope is not put back.
Scope::~Scope()
{
    for (uint8_t kind : m_Kinds)
        RegisterScriptFieldCommandSet(kind, nullptr);
}

ScriptValueCommand FieldCommandId(ScriptFieldCommandFunction command)
{
    return IdIn(AllCommands().field, command);
}

ScriptValueCommand ElementCommandId(ScriptFieldCommandFunction command)
{
    return IdIn(AllCommands().arrayElements, command);
}

std::vector<std::string>& Log()
{
    static std::vector<std::string> log;
    return log;
}
}

#pragma once

#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommandSet.h"
#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommands.h"

#include <cstdint>

struct CoreScriptingClasses;

// Fields at this depth or deeper that could open a cycle (class references, arrays) are dropped.
constexpr int32_t kScriptSerializationDepthLimit = 8;

struct CommandListBuildState
{
    // The class whose fields are enumerated.
    ScriptingClassPtr klass;
    const CoreScriptingClasses* core;
    // 0 for the class an entry transfers; nested classes and arrays add 1.
    int32_t depth;
    uint16_t kindCode;
};

// One field while a list is built.
struct ScriptFieldCandidate
{
    ScriptingFieldPtr field;
    ScriptingClassPtr typeClass;
    ScriptingTypePtr type;
    uint32_t typeCode;
    uint32_t fieldFlags;
    const char* name;
    uint16_t kindCode;
    uint32_t metaFlags;
    int32_t depth;
    const CoreScriptingClasses* core;
    // The element of an array or list.
    ScriptingClassPtr elementClass;
    uint32_t elementTypeCode;
};

// Appends the class's commands for the state's kind: its before-serialize callback, the fields of
// its bases (stopping at the engine's behaviour, scriptable-object and object classes), its own
// fields in declaration order, its after-deserialize callback. Callbacks are left out on request.
void BuildScriptFieldCommands(const CommandListBuildState& state, ScriptFieldCommandList& list, bool skipCallbacks);

// Fills the candidate from the field's metadata; true when the field is serialized.
bool PrepareScriptFieldCandidate(ScriptFieldCandidate& candidate, ScriptingFieldPtr field, ScriptingClassPtr klass,
                                 const CommandListBuildState& state, ScriptFieldCommandList& list);
// The field filter; sets the candidate's meta flags and reports the depth limit once per list.
bool ScriptFieldIsSerializable(ScriptFieldCommandList& list, ScriptingClassPtr klass, int32_t depth,
                               ScriptFieldCandidate& candidate, const CoreScriptingClasses* core);
void DescribeScriptField(ScriptFieldDescription& description, ScriptingFieldPtr field);

// The command for a single field, or for a whole array of the element; may add meta flags to the
// description and reports whether the value can hold object references.
ScriptValueCommand ChooseFieldCommand(const ScriptFieldCandidate& candidate, ScriptFieldDescription& description,
                                      bool& holdsReferences);
ScriptValueCommand ChooseArrayElementCommand(const ScriptFieldCandidate& candidate, ScriptFieldDescription& description,
                                             bool& holdsReferences);

// One-dimensional arrays and the core library's List`1.
bool IsArrayOrListType(uint32_t typeCode, ScriptingClassPtr klass);

#pragma once

#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommands.h"

#include <cstdint>

// What the field chooser picks for a value; each transfer kind maps it to its own command.
enum ScriptValueCommand : uint8_t
{
    kValueCommandNone = 0,
    kValueCommandByte, // byte and bool
    kValueCommandSByte,
    kValueCommandInt16,
    kValueCommandUInt16, // ushort and char
    kValueCommandInt32,
    kValueCommandUInt32,
    kValueCommandInt64,
    kValueCommandUInt64,
    kValueCommandFloat,
    kValueCommandDouble,
    kValueCommandString,
    kValueCommandVector3,
    kValueCommandVector2,
    kValueCommandVector4,
    kValueCommandRect,
    kValueCommandQuaternion,
    kValueCommandMatrix4x4,
    kValueCommandBounds,
    kValueCommandColor,
    kValueCommandColor32,
    kValueCommandLayerMask,
    kValueCommandAnimationCurve,
    kValueCommandGradient,
    kValueCommandRectOffset,
    kValueCommandGUIStyle,
    kValueCommandObjectReference,
    // A single bool field of the kinds that have their own bool command (the JSON kinds).
    kValueCommandBool,
    kValueCommandCount
};

// The command functions of one transfer kind. A null entry means the kind cannot transfer that
// value: the field gets no record.
struct ScriptFieldCommandSet
{
    // Single fields, by chooser outcome.
    ScriptFieldCommandFunction field[kValueCommandCount];
    // Whole arrays of one element type, called by the array command with the holder.
    ScriptFieldCommandFunction arrayElements[kValueCommandCount];
    // Builds the holder of an array or list field and calls the record's element command.
    ScriptFieldCommandFunction array;
    // Runs the range of a nested class field on the nested value.
    ScriptFieldCommandFunction nestedClass;
    // Runs the range of an array of nested classes over the holder's elements.
    ScriptFieldCommandFunction nestedArrayElements;
    ScriptFieldCommandFunction serializationCallback;
    // Single bool fields take field[kValueCommandBool] without the bool meta flag.
    bool hasOwnBoolCommand;
};

// The set a transfer kind registers under its kind number (the low byte of its code); null
// removes it. Lists of a kind without a set hold nothing.
void RegisterScriptFieldCommandSet(uint8_t kindNumber, const ScriptFieldCommandSet* commands);
const ScriptFieldCommandSet* GetScriptFieldCommandSet(uint8_t kindNumber);

// Commands for a value whose native type lives in a subsystem above this one (the immediate-mode
// GUI's style): that subsystem registers them per kind at start-up. The builder takes them where
// the kind's own set has no command for the value.
void RegisterScriptValueCommands(uint8_t kindNumber, ScriptValueCommand value, ScriptFieldCommandFunction field,
                                 ScriptFieldCommandFunction arrayElements);
// The kind's command for the value, from its set or from the registered ones; null for none and
// for a kind without a set.
ScriptFieldCommandFunction FindScriptValueCommand(uint8_t kindNumber, ScriptValueCommand value, bool arrayElements);

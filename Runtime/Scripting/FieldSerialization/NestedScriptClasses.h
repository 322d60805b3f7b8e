#pragma once

#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommands.h"

#include <cstdint>

// Plain serializable classes and structs of the game's assemblies, serialized in line inside the
// object that holds them: a nested record is followed by the rangeCount records of the nested
// class's own list, which run on the nested value.

// True for a class marked serializable that is neither abstract, an interface nor a generic
// parameter, and that comes from one of the script manager's loaded assemblies (not the core library).
bool IsSerializableNestedClass(ScriptingClassPtr klass);

// The value a nested-class record's range runs on. Without holder data (type-tree descriptions) a
// struct gives null data and a class a blank instance.
ScriptDataRef GetNestedFieldRef(const ScriptFieldDescription& description, const ScriptTransferState& state);
// The object in a reference field; a null field gets a new, constructed instance, stored back when
// asked. Without holder data: (1, null, null).
ScriptDataRef GetFieldObject(ScriptingFieldPtr field, const ScriptDataRef& holder, bool store);

// A cursor over the rangeCount records that follow the running record; the shared cursor moves
// past them, so the enclosing loop skips them.
CommandCursor TakeNestedRange(const ScriptFieldCommand& record, ScriptTransferState& state);
// Runs a range's records in order on the value. A value without data is left alone.
void RunNestedCommands(CommandCursor& range, void* transfer, const ScriptDataRef& data);

// Gives the holder a new array of the element class when its count differs from the length; an
// equal length keeps the array and its elements.
void ResizeNestedArray(ScriptArrayHolder& holder, ScriptingClassPtr elementClass, int32_t length);

// Walks the holder's elements for a nested range: value elements in place, null reference elements
// replaced by constructed instances stored into the array.
class NestedArrayIterator
{
public:
    NestedArrayIterator(ScriptArrayHolder& holder, ScriptingClassPtr elementClass, const CommandCursor& range);

    bool HasNext() const { return m_Index < m_Holder.count; }
    // The next element; the range cursor is reset to the range's start.
    ScriptDataRef Next();
    CommandCursor& Range() { return m_Range; }

private:
    ScriptArrayHolder& m_Holder;
    int32_t m_Index;
    bool m_IsValueType;
    int32_t m_ElementSize;
    ScriptingClassPtr m_ElementClass;
    CommandCursor m_Range;
};

// The nested-class command of the kinds that just run the range (the binary streams).
void RunNestedClassCommand(const ScriptFieldCommand& record, ScriptTransferState& state);
// Runs the range on every element of the holder, in order; the kind's element command transfers
// the count (and resizes) before.
void RunNestedRangeOnEachElement(ScriptArrayHolder& holder, ScriptingClassPtr elementClass, const CommandCursor& range,
                                 void* transfer);

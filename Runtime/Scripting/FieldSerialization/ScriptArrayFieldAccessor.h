#pragma once

#include "Runtime/Scripting/FieldSerialization/ScriptFieldCommands.h"

// The managed array behind one array or list field of one instance, for the array commands of
// every transfer kind. A list is reached through its element array and size; a list field that
// holds null gets a new constructed list, stored only by StoreArray.
class ScriptArrayFieldAccessor
{
public:
    ScriptArrayFieldAccessor(ScriptingFieldPtr field, const ScriptDataRef& owner);

    // (array, length) for an array, (element array, size) for a list; (null, -1) when the field
    // holds null or there is no instance data.
    ScriptArrayHolder GetArray() const;
    // As GetArray, with a new empty array of the element class in place of a null field (for the
    // kinds that go over the elements without storing the field back).
    ScriptArrayHolder GetArrayOrEmpty() const;
    // An array field gets the array; a list gets the array as its elements and the count as its
    // size, and the list is stored into the field.
    void StoreArray(const ScriptArrayHolder& holder);
    ScriptingClassPtr GetElementClass() const { return m_ElementClass; }
    bool IsArray() const { return m_IsArray; }

private:
    ScriptingFieldPtr m_ArrayField;
    ScriptDataRef m_Instance;
    ScriptingClassPtr m_ElementClass;
    bool m_IsArray;
    ScriptingFieldPtr m_ListField;
    ScriptDataRef m_ListOwner;
    ScriptingFieldPtr m_SizeField;
};

// Runs the record's element command with the holder as the state's array holder.
void RunArrayElementCommand(const ScriptFieldCommand& record, ScriptTransferState& state, ScriptArrayHolder& holder);

// The reading kinds' array command: the holder of the field's current array (or (null, -1)),
// the record's element command, and the holder stored back when the element command filled it.
void RunArrayFieldReadCommand(const ScriptFieldCommand& record, ScriptTransferState& state);

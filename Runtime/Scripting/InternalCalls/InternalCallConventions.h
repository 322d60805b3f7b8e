#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"

#include <cstddef>

// The receiver and result forms that every native of the script API shares.

// The native object behind an engine-object wrapper; a null wrapper, or one whose object was
// destroyed, raises System.NullReferenceException with an empty message. The instance ID is not
// consulted.
template<class T>
T* RequireNativeObject(ScriptingObjectPtr wrapper)
{
    void* native = ScriptingObjectGetCachedPtr(wrapper);
    if (native == nullptr)
        RaiseNullReferenceForObject(wrapper);
    return static_cast<T*>(native);
}

// What the pointer-holding classes raise for a missing native record.
constexpr const char kMissingRecordMessage[] = "GetRef";
// The same for bit streams.
constexpr const char kMissingBitStreamMessage[] = "CHECK_PTR";

// The native record whose address a pointer-holding script object keeps in its first field; null
// when the object is null or holds none.
void* GetNativeRecord(ScriptingObjectPtr holder);
// The same, raising System.NullReferenceException with the message when there is none.
void* RequireNativeRecord(ScriptingObjectPtr holder, const char* message);
// Stores the record's address (null: none) in the holder's first field.
void SetNativeRecord(ScriptingObjectPtr holder, void* record);

// Fills the caller's List`1 with the objects: its element array is kept when long enough (the old
// elements past the new count are cleared) and otherwise replaced by one of exactly the count, of
// the list's own element class; the count is set and the version increased by one. A null list
// raises System.ArgumentException "The results list cannot be null".
void FillScriptingList(ScriptingObjectPtr list, const ScriptingObjectPtr* objects, size_t count);
// The same for a List`1 of a value type: the records (elementSize bytes each) are copied into its
// element array unchanged.
void FillScriptingValueList(ScriptingObjectPtr list, ScriptingClassPtr elementClass, const void* records,
                            size_t elementSize, size_t count);

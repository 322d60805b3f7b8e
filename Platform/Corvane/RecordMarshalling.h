#pragma once

#include <cstdint>

// The marshalling of script records across a native call or callback boundary: value types and
// sequential classes are copied field by field into the native layout and back. Internal calls
// never use it (they see the script layout directly).
//
// Native layout: the fields in declaration order at their natural alignment, a boolean as a 32-bit
// 0 or 1, a string as a pointer to its UTF-8 text (owned by the native copy until it is cleaned
// up), a nested record in its own native layout. A record with a field of another reference type
// cannot be marshalled: both copies raise System.Runtime.InteropServices.MarshalDirectiveException
// "Cannot marshal field '<field>' of type '<record>': Reference type field marshaling is not
// supported." for the first such field; an array field, or a nested record that cannot be
// marshalled, raises System.TypeLoadException "Cannot marshal field '<field>' of type '<record>'.".
//
// "record" is the address of the record's first field: a value type's unboxed data, or a class
// instance's address plus the object header.

namespace corvane
{
class Class;

// Bytes of the record's native layout; 0 for a record that cannot be marshalled.
uint32_t GetNativeRecordSize(const Class& type);
// The native copy of the record, into nativeSize bytes at native.
void MarshalRecordToNative(const Class& type, const void* record, void* native);
// The record from its native copy (strings become new script strings).
void MarshalRecordFromNative(const Class& type, const void* native, void* record);
// Frees what a native copy owns (its texts, those of nested records); nothing for a record that
// cannot be marshalled.
void CleanUpNativeRecord(const Class& type, void* native);
}

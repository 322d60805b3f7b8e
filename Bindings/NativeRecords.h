#pragma once

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"

// Frees the native record a pointer-holding script object owns and empties its field; nothing
// when it holds none.
template<class T>
void DeleteNativeRecord(ScriptingObjectPtr holder, MemoryLabel label)
{
    T* record = static_cast<T*>(GetNativeRecord(holder));
    if (record == nullptr)
        return;
    SetNativeRecord(holder, nullptr);
    KS_DELETE(record, label);
}

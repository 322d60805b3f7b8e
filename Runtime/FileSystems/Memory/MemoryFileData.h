#pragma once

#include "Runtime/CoreServices/Threads/ThreadSharedObject.h"

#include <cstdint>

// The storage behind a memory file, shared by reference count between the files and threads that
// use it. Each kind guards its own state.
class MemoryFileData : public ThreadSharedObject
{
public:
    // The whole content as one contiguous block (none when empty); false, with no block, when the
    // kind cannot give one. Every Lock is followed by one Unlock with what it handed out, and no
    // other operation on the storage proceeds in between.
    virtual bool Lock(void*& data) = 0;
    virtual void Unlock(void* data) = 0;
    // Bytes copied from the position (callers keep it within the size).
    virtual uint64_t Read(uint64_t position, uint64_t size, void* destination) = 0;
    virtual uint64_t Write(uint64_t position, uint64_t size, const void* source) = 0;
    virtual void SetSize(uint64_t size) = 0;
    virtual uint64_t GetSize() = 0;
};

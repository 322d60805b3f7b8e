#pragma once

#include "Runtime/CoreServices/Strings/CoreString.h"

#include <cstddef>
#include <cstdint>

// A sink of fixed-size blocks that the writing cursor (BlockCacheWriter) fills.
class CacheWriterBase
{
public:
    virtual ~CacheWriterBase() = default;
    // Writing is finished and the content is size bytes long.
    virtual bool CompleteWriting(uint64_t size) = 0;
    // Not used by the engine; false in every sink.
    virtual bool IsSharedWrite() const { return false; }
    // As for readers; the sink creates the block when it does not exist yet.
    virtual void LockCacheBlock(int32_t blockIndex, uint8_t** begin, uint8_t** end) = 0;
    virtual void UnlockCacheBlock(int32_t blockIndex) = 0;
    virtual uint64_t GetCacheSize() const = 0;
    virtual CoreString GetPathName() const = 0;
    virtual uint64_t GetFileLength() const = 0;
    // The base logs an error and returns null.
    virtual void* GetAddressOfMemory();
};

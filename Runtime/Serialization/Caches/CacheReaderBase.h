#pragma once

#include "Runtime/CoreServices/Strings/CoreString.h"

#include <cstddef>
#include <cstdint>

// A source of fixed-size blocks that the reading cursor (BlockCacheReader) works over.
class CacheReaderBase
{
public:
    virtual ~CacheReaderBase() = default;
    // Copies size bytes starting at the absolute position, bypassing the cached blocks. False when
    // not every byte could be read; the bytes that were not read are then zero.
    virtual bool DirectRead(void* destination, uint64_t position, size_t size) = 0;
    // Makes the block available and returns its bytes [begin, end); end - begin is the block size
    // except for the last block of the source.
    virtual void LockCacheBlock(int32_t blockIndex, uint8_t** begin, uint8_t** end) = 0;
    virtual void UnlockCacheBlock(int32_t blockIndex) = 0;
    virtual uint64_t GetCacheSize() const = 0;
    // The source's name, used in messages.
    virtual CoreString GetPathName() const = 0;
    virtual uint64_t GetFileLength() const = 0;
    // The whole content, for sources that hold it in one piece; the base logs an error and
    // returns null.
    virtual void* GetAddressOfMemory();
};

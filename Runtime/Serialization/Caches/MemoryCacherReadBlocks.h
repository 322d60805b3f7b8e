#pragma once

#include "Runtime/Serialization/Caches/CacheReaderBase.h"

#include <cstddef>
#include <cstdint>

// Reads a list of equally sized memory blocks that it does not own (the blocks a
// BlockMemoryCacheWriter filled, when an object is copied through memory). Blocks and ranges that
// lie beyond the length are handed out empty; nothing outside the blocks is ever touched.
class MemoryCacherReadBlocks : public CacheReaderBase
{
public:
    // blockAddresses holds (length + blockSize - 1) / blockSize block addresses, or may be null
    // when the length is 0.
    MemoryCacherReadBlocks(uint8_t* const* blockAddresses, uint64_t length, uint64_t blockSize);

    // False (with the missing bytes zero) when the range leaves the length.
    bool DirectRead(void* destination, uint64_t position, size_t size) override;
    void LockCacheBlock(int32_t blockIndex, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(int32_t) override {}
    uint64_t GetCacheSize() const override { return m_BlockSize; }
    CoreString GetPathName() const override { return CoreString("none"); }
    uint64_t GetFileLength() const override { return m_Length; }
    // The first block.
    void* GetAddressOfMemory() override;

private:
    uint8_t* const* m_BlockAddresses;
    uint64_t m_Length;
    uint64_t m_BlockSize;
};

#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Serialization/Caches/CacheWriterBase.h"

#include <cstdint>

// A block sink over a caller-owned byte array: each locked block grows the array (at least
// twofold), and completing the write cuts it to the written length. Serializing an object into
// memory goes through it.
class MemoryCacheWriter : public CacheWriterBase
{
public:
    static constexpr uint64_t kBlockSize = 256;

    explicit MemoryCacheWriter(dynamic_array<uint8_t>& bytes) : m_Bytes(bytes), m_LockCount(0) {}

    // The array's size becomes the total; an owned buffer is cut to exactly that size.
    bool CompleteWriting(uint64_t size) override;
    void LockCacheBlock(int32_t blockIndex, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(int32_t blockIndex) override;
    uint64_t GetCacheSize() const override { return kBlockSize; }
    CoreString GetPathName() const override { return CoreString("MemoryStream"); }
    uint64_t GetFileLength() const override { return m_Bytes.size(); }

    int32_t GetLockCount() const { return m_LockCount; }

private:
    dynamic_array<uint8_t>& m_Bytes;
    int32_t m_LockCount;
};

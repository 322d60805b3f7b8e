#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Serialization/Caches/CacheReaderBase.h"

#include <cstdint>

// A block source over a caller-owned byte array, in 256-byte blocks; blocks and bytes past the
// array's end are handed out empty.
class MemoryCacheReader : public CacheReaderBase
{
public:
    static constexpr uint64_t kBlockSize = 256;

    explicit MemoryCacheReader(const dynamic_array<uint8_t>& bytes) : m_Bytes(bytes), m_LockCount(0) {}

    // False (the missing bytes zero) when the range leaves the array.
    bool DirectRead(void* destination, uint64_t position, size_t size) override;
    void LockCacheBlock(int32_t blockIndex, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(int32_t blockIndex) override;
    uint64_t GetCacheSize() const override { return kBlockSize; }
    CoreString GetPathName() const override { return CoreString("MemoryStream"); }
    uint64_t GetFileLength() const override { return m_Bytes.size(); }
    void* GetAddressOfMemory() override { return const_cast<uint8_t*>(m_Bytes.data()); }

    int32_t GetLockCount() const { return m_LockCount; }

private:
    const dynamic_array<uint8_t>& m_Bytes;
    int32_t m_LockCount;
};

#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/FileSystems/Memory/MemoryFileData.h"

// Growable storage in fixed-size blocks: growth never moves bytes, and a block is allocated only
// when something is written into it (a block never written reads as zeros).
class MultiBlocksMemoryFileData final : public MemoryFileData
{
public:
    static constexpr uint64_t kDefaultBlockSize = 8192;

    MultiBlocksMemoryFileData(MemoryLabel label, uint64_t blockSize);
    ~MultiBlocksMemoryFileData() override;

    // Holds the storage locked until Unlock. Empty: none. One block or less: that block itself;
    // larger: a copy of all bytes that Unlock frees.
    bool Lock(void*& data) override;
    void Unlock(void* data) override;
    uint64_t Read(uint64_t position, uint64_t size, void* destination) override;
    uint64_t Write(uint64_t position, uint64_t size, const void* source) override;
    // Frees the blocks wholly past the size. Bytes past a smaller size are zeroed, so growing the
    // size again shows zeros, never old content.
    void SetSize(uint64_t size) override;
    uint64_t GetSize() override;

    // Blocks allocated so far.
    size_t GetAllocatedBlockCount();

private:
    MemoryLabel m_Label;
    uint64_t m_BlockSize;
    dynamic_array<uint8_t*> m_Blocks;
    uint64_t m_Size;
    Mutex m_Lock;
};

#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Serialization/Caches/CacheWriterBase.h"

#include <cstdint>

// A growing list of 256-byte memory blocks that a writing cursor fills (objects are copied by
// writing them here and reading them back through a MemoryCacherReadBlocks over the same blocks).
class BlockMemoryCacheWriter : public CacheWriterBase
{
public:
    static constexpr uint64_t kBlockSize = 256;

    explicit BlockMemoryCacheWriter(MemoryLabel label);
    ~BlockMemoryCacheWriter() override;
    BlockMemoryCacheWriter(const BlockMemoryCacheWriter&) = delete;
    BlockMemoryCacheWriter& operator=(const BlockMemoryCacheWriter&) = delete;

    // Records the length and keeps the blocks it needs plus one (a length that is a multiple of
    // the block size keeps an empty block at the end).
    bool CompleteWriting(uint64_t size) override;
    // Creates the block (and those before it) when it does not exist yet.
    void LockCacheBlock(int32_t blockIndex, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(int32_t blockIndex) override;
    uint64_t GetCacheSize() const override { return kBlockSize; }
    CoreString GetPathName() const override { return CoreString("MemoryStream"); }
    uint64_t GetFileLength() const override { return m_WrittenLength; }

    // The block addresses, for reading them back; null when there is none.
    uint8_t* const* GetBlocks() const { return m_Blocks.empty() ? nullptr : m_Blocks.data(); }
    size_t GetBlockCount() const { return m_Blocks.size(); }

private:
    // Frees the blocks from index count on, or adds blocks up to count.
    void ResizeBlocks(size_t count);

    uint64_t m_WrittenLength;
    int32_t m_LockCount;
    MemoryLabel m_Label;
    dynamic_array<uint8_t*> m_Blocks;
};

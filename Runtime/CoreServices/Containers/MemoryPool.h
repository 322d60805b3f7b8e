#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Memory/MemoryLabel.h"

#include <cstddef>

// Hands out fixed-size blocks from page-sized chunks. Blocks are at least 8 bytes; chunks are a
// multiple of 4096 bytes and hold at least one block. A free block's first word links to the next
// free block. Not locked: a pool belongs to one thread or is used under its owner's lock.
class MemoryPool
{
public:
    static constexpr int kMinimumBlockSize = 8;
    static constexpr int kChunkGranularity = 4096;

    // The name and the thread-safety flag describe the pool; neither changes its behaviour.
    MemoryPool(bool threadSafe, const char* name, int blockSize, int chunkSize, MemoryLabel label, int alignment = 16);
    // Frees every chunk: all blocks become invalid.
    ~MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    // A block, or null (a request larger than the block size, or no memory for a new chunk; both
    // logged).
    void* Allocate();
    void* Allocate(size_t size);
    // Returns a block of this pool; null is ignored.
    void Deallocate(void* block);

    int GetBlockSize() const { return m_BlockSize; }
    int GetChunkSize() const { return m_ChunkSize; }
    int GetBlocksPerChunk() const { return m_BlocksPerChunk; }
    size_t GetChunkCount() const { return m_Chunks.size(); }
    MemoryLabel GetMemoryLabel() const { return m_Label; }

private:
    bool AddChunk();

    int m_BlockSize;
    int m_ChunkSize;
    int m_BlocksPerChunk;
    dynamic_array<void*> m_Chunks;
    void* m_FreeHead;
    int m_Alignment;
    MemoryLabel m_Label;
    bool m_AllowGrowing;
};

// Adds a pool (created with the label PoolAlloc) to the registry whose runtime clean-up destroys
// and frees every registered pool.
void RegisterMemoryPool(MemoryPool* pool);

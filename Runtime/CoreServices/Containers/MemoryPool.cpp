#include "Runtime/CoreServices/Containers/MemoryPool.h"

#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <cstring>

namespace
{
// The free-list link lives in the block's first bytes; blocks need not be pointer-aligned.
inline void* ReadLink(const void* block)
{
    void* next;
    memcpy(&next, block, sizeof(next));
    return next;
}

inline void WriteLink(void* block, void* next)
{
    memcpy(block, &next, sizeof(next));
}

int RoundUpToChunkGranularity(int64_t size)
{
    const int64_t granularity = MemoryPool::kChunkGranularity;
    const int64_t rounded = (size + granularity - 1) / granularity * granularity;
    return static_cast<int>(rounded > granularity ? rounded : granularity);
}
}

MemoryPool::MemoryPool(bool threadSafe, const char* name, int blockSize, int chunkSize, MemoryLabel label,
                       int alignment)
    : m_BlockSize(blockSize > kMinimumBlockSize ? blockSize : kMinimumBlockSize),
      m_ChunkSize(0),
      m_BlocksPerChunk(0),
      m_Chunks(label),
      m_FreeHead(nullptr),
      m_Alignment(alignment),
      m_Label(label),
      m_AllowGrowing(true)
{
    (void)threadSafe;
    (void)name;
    // A chunk smaller than one block would give no blocks, and an allocation would then hand out
    // the empty free list: chunks always hold at least one block.
    m_ChunkSize = RoundUpToChunkGranularity(chunkSize > m_BlockSize ? chunkSize : m_BlockSize);
    m_BlocksPerChunk = m_ChunkSize / m_BlockSize;
}

MemoryPool::~MemoryPool()
{
    for (void* chunk : m_Chunks)
        FreeWithLabel(chunk, m_Label);
    m_FreeHead = nullptr;
}

bool MemoryPool::AddChunk()
{
    char* chunk = static_cast<char*>(AllocateWithLabel(static_cast<size_t>(m_ChunkSize), m_Alignment, m_Label,
                                                       kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (chunk == nullptr)
    {
        ErrorString("out of memory!");
        return false;
    }
    m_Chunks.push_back(chunk);

    // Link the blocks in address order; the last one continues with the previous free list.
    for (int i = 0; i < m_BlocksPerChunk - 1; ++i)
        WriteLink(chunk + i * m_BlockSize, chunk + (i + 1) * m_BlockSize);
    WriteLink(chunk + (m_BlocksPerChunk - 1) * m_BlockSize, m_FreeHead);
    m_FreeHead = chunk;
    return true;
}

void* MemoryPool::Allocate()
{
    return Allocate(static_cast<size_t>(m_BlockSize));
}

void* MemoryPool::Allocate(size_t size)
{
    if (size > static_cast<size_t>(m_BlockSize))
    {
        ErrorStringF("requested larger amount than block size! requested: %d, blocksize: %d", static_cast<int>(size),
                     m_BlockSize);
        return nullptr;
    }
    if (m_FreeHead == nullptr && (!m_AllowGrowing || !AddChunk()))
        return nullptr;
    void* block = m_FreeHead;
    m_FreeHead = ReadLink(block);
    return block;
}

void MemoryPool::Deallocate(void* block)
{
    if (block == nullptr)
        return;
    WriteLink(block, m_FreeHead);
    m_FreeHead = block;
}

namespace
{
// Pools whose destruction the runtime clean-up takes care of.
dynamic_array<MemoryPool*>* s_RegisteredPools = nullptr;

void CreatePoolRegistry(void*)
{
    if (s_RegisteredPools == nullptr)
        s_RegisteredPools = KS_NEW(dynamic_array<MemoryPool*>, MemoryLabel::PoolAlloc)(MemoryLabel::PoolAlloc);
}

void DestroyPoolRegistry(void*)
{
    if (s_RegisteredPools == nullptr)
        return;
    for (MemoryPool* pool : *s_RegisteredPools)
        KS_DELETE(pool, MemoryLabel::PoolAlloc);
    KS_DELETE(s_RegisteredPools, MemoryLabel::PoolAlloc);
    s_RegisteredPools = nullptr;
}

const int s_PoolRegistryRegistered =
    RegisterRuntimeInitializeAndCleanupAt<int>(0, &CreatePoolRegistry, &DestroyPoolRegistry, 0, nullptr);
}

void RegisterMemoryPool(MemoryPool* pool)
{
    if (pool == nullptr)
        return;
    // A pool registered before the runtime initialisation still reaches the clean-up.
    CreatePoolRegistry(nullptr);
    s_RegisteredPools->push_back(pool);
}

/*
 * Keeps written data in separately allocated 256-byte blocks, which a writing cursor obtains by
 * locking. Locking an index past the end grows the list, while unlocking only lowers a count and
 * frees nothing. Blocks live until CompleteWriting trims the surplus or the destructor frees the
 * rest.
 */
#include "Runtime/Serialization/Caches/BlockMemoryCacheWriter.h"

#include "Runtime/CoreServices/Memory/MemoryAllocation.h"

BlockMemoryCacheWriter::BlockMemoryCacheWriter(MemoryLabel label)
    : m_WrittenLength(0),
      m_LockCount(0),
      m_Label(label),
      m_Blocks(label)
{
    m_Blocks.reserve(256);
}

BlockMemoryCacheWriter::~BlockMemoryCacheWriter()
{
    ResizeBlocks(0);
}

void BlockMemoryCacheWriter::ResizeBlocks(size_t count)
{
    for (size_t i = count; i < m_Blocks.size(); ++i)
        FreeWithLabel(m_Blocks[i], m_Label);
    if (count <= m_Blocks.size())
    {
        m_Blocks.resize_uninitialized(count);
        return;
    }
    // Growth moves only the array of pointers, so block addresses already handed out stay valid.
    if (count > m_Blocks.capacity())
    {
        const size_t doubled = m_Blocks.capacity() * 2;
        m_Blocks.reserve(count > doubled ? count : doubled);
    }
    for (size_t i = m_Blocks.size(); i < count; ++i)
    {
        m_Blocks.push_back(
            static_cast<uint8_t*>(AllocateWithLabel(kBlockSize, 16, m_Label, kAllocateOptionNone, __FILE__, __LINE__)));
    }
}

void BlockMemoryCacheWriter::LockCacheBlock(int32_t blockIndex, uint8_t** begin, uint8_t** end)
{
    const size_t needed = static_cast<size_t>(blockIndex) + 1;
    if (needed > m_Blocks.size())
        ResizeBlocks(needed);
    *begin = m_Blocks[blockIndex];
    *end = *begin + kBlockSize;
    ++m_LockCount;
}

void BlockMemoryCacheWriter::UnlockCacheBlock(int32_t)
{
    --m_LockCount;
}

bool BlockMemoryCacheWriter::CompleteWriting(uint64_t size)
{
    m_WrittenLength = size;
    // 300 bytes keep 2 blocks, 512 keep 3, and 0 still keeps 1.
    ResizeBlocks(static_cast<size_t>(size / kBlockSize) + 1);
    return true;
}

/*
 * Grows a caller's byte array as blocks are locked and trims it at completion; growth may move the
 * array, so pointers from one lock may not survive a later one.
 */
#include "Runtime/Serialization/Caches/MemoryCacheWriter.h"

bool MemoryCacheWriter::CompleteWriting(uint64_t size)
{
    m_Bytes.resize_uninitialized(static_cast<size_t>(size));
    m_Bytes.shrink_to_fit();
    return true;
}

void MemoryCacheWriter::LockCacheBlock(int32_t blockIndex, uint8_t** begin, uint8_t** end)
{
    // Block 2 needs 3 * 256 = 768 bytes; from a capacity of 512, 1024 are reserved.
    const size_t needed = static_cast<size_t>(blockIndex + 1) * kBlockSize;
    if (m_Bytes.capacity() < needed)
    {
        const size_t doubled = m_Bytes.capacity() * 2;
        m_Bytes.reserve(needed > doubled ? needed : doubled);
    }
    if (m_Bytes.size() < needed)
        m_Bytes.resize_uninitialized(needed);
    *begin = m_Bytes.data() + static_cast<size_t>(blockIndex) * kBlockSize;
    *end = *begin + kBlockSize;
    ++m_LockCount;
}

void MemoryCacheWriter::UnlockCacheBlock(int32_t)
{
    --m_LockCount;
}

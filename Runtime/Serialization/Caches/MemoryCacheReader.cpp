/*
 * Serves reads from a caller's byte array, either copying a range out or lending pointers straight
 * into the array, so the array must outlive the reader and must not be reallocated while a block
 * is locked.
 */
#include "Runtime/Serialization/Caches/MemoryCacheReader.h"

#include <cstring>

bool MemoryCacheReader::DirectRead(void* destination, uint64_t position, size_t size)
{
    const uint64_t length = m_Bytes.size();
    const size_t available = position < length ? static_cast<size_t>(length - position) : 0;
    const size_t copied = available < size ? available : size;
    if (copied != 0)
        memcpy(destination, m_Bytes.data() + position, copied);
    if (copied != size)
        memset(static_cast<uint8_t*>(destination) + copied, 0, size - copied);
    return copied == size;
}

void MemoryCacheReader::LockCacheBlock(int32_t blockIndex, uint8_t** begin, uint8_t** end)
{
    // Counted before the range check, so a lock that is handed no bytes still needs its unlock.
    ++m_LockCount;
    const uint64_t start = static_cast<uint64_t>(blockIndex) * kBlockSize;
    if (blockIndex < 0 || start >= m_Bytes.size())
    {
        // No bytes, but a real address: the cursor computes positions from it.
        static uint8_t s_NoBytes;
        *begin = &s_NoBytes;
        *end = &s_NoBytes;
        return;
    }
    // With 600 bytes, block 2 starts at 512 and ends after the 88 bytes left.
    const uint64_t left = m_Bytes.size() - start;
    *begin = const_cast<uint8_t*>(m_Bytes.data()) + start;
    *end = *begin + (left < kBlockSize ? left : kBlockSize);
}

void MemoryCacheReader::UnlockCacheBlock(int32_t)
{
    --m_LockCount;
}

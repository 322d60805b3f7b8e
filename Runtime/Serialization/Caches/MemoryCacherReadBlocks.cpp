/*
 * Presents separately stored blocks of equal size as one continuous range of bytes. Locking lends
 * a block's own memory without copying, while direct reads gather a range that may cross blocks;
 * both stop at the length, so the unused tail of the last block is not handed out.
 */
#include "Runtime/Serialization/Caches/MemoryCacherReadBlocks.h"

#include <algorithm>
#include <cstring>

// A null list forces the length to 0, so locks and direct reads end before indexing it; a block
// size of 0 becomes 1 because it is used as a divisor.
MemoryCacherReadBlocks::MemoryCacherReadBlocks(uint8_t* const* blockAddresses, uint64_t length, uint64_t blockSize)
    : m_BlockAddresses(blockAddresses),
      m_Length(blockAddresses != nullptr ? length : 0),
      m_BlockSize(blockSize != 0 ? blockSize : 1)
{
}

void MemoryCacherReadBlocks::LockCacheBlock(int32_t blockIndex, uint8_t** begin, uint8_t** end)
{
    const uint64_t start = static_cast<uint64_t>(blockIndex) * m_BlockSize;
    if (blockIndex < 0 || start >= m_Length)
    {
        static uint8_t s_NoBytes;
        *begin = &s_NoBytes;
        *end = &s_NoBytes;
        return;
    }
    *begin = m_BlockAddresses[blockIndex];
    *end = *begin + std::min(m_BlockSize, m_Length - start);
}

bool MemoryCacherReadBlocks::DirectRead(void* destination, uint64_t position, size_t size)
{
    uint8_t* output = static_cast<uint8_t*>(destination);
    const uint64_t available = position < m_Length ? std::min<uint64_t>(size, m_Length - position) : 0;
    uint64_t done = 0;
    while (done < available)
    {
        const uint64_t current = position + done;
        const uint64_t offset = current % m_BlockSize;
        // With 256-byte blocks, 100 bytes from position 200 are copied as 56 from block 0 and 44
        // from block 1.
        const uint64_t chunk = std::min(m_BlockSize - offset, available - done);
        memcpy(output + done, m_BlockAddresses[current / m_BlockSize] + offset, static_cast<size_t>(chunk));
        done += chunk;
    }
    if (available < size)
        memset(output + available, 0, size - static_cast<size_t>(available));
    return available == size;
}

void* MemoryCacherReadBlocks::GetAddressOfMemory()
{
    return m_BlockAddresses != nullptr ? m_BlockAddresses[0] : nullptr;
}

/*
 * Stores content in blocks found by dividing a position by the block size: the quotient is the
 * index into m_Blocks, the remainder the offset within the block. A null entry stands for a block
 * of zeros, so a write far past the end allocates only the blocks it touches. Reads, writes and
 * size changes each hold m_Lock throughout, and Lock keeps it held until Unlock.
 */
#include "Runtime/FileSystems/Memory/MultiBlocksMemoryFileData.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <algorithm>
#include <cstring>

MultiBlocksMemoryFileData::MultiBlocksMemoryFileData(MemoryLabel label, uint64_t blockSize)
    : m_Label(label),
      m_BlockSize(blockSize),
      m_Blocks(label),
      m_Size(0)
{
    KS_ASSERT(blockSize != 0);
}

MultiBlocksMemoryFileData::~MultiBlocksMemoryFileData()
{
    for (uint8_t* block : m_Blocks)
        KS_FREE(block, m_Label);
}

uint64_t MultiBlocksMemoryFileData::Read(uint64_t position, uint64_t size, void* destination)
{
    ScopedMutexLock lock(m_Lock);
    if (position >= m_Size)
        return 0;
    // Comparing with what is left of the content cannot overflow, as position + size could.
    size = std::min(size, m_Size - position);
    uint8_t* out = static_cast<uint8_t*>(destination);
    uint64_t done = 0;
    uint64_t index = position / m_BlockSize;
    uint64_t offset = position % m_BlockSize;
    // Blocks never written, and those past the array after the size grew, read as zeros.
    while (done < size)
    {
        // With blocks of 8192, reading 500 bytes at 8000 takes 192 from block 0 and then 308 from
        // the start of block 1.
        const uint64_t count = std::min(size - done, m_BlockSize - offset);
        if (index < m_Blocks.size() && m_Blocks[index] != nullptr)
            memcpy(out + done, m_Blocks[index] + offset, count);
        else
            memset(out + done, 0, count);
        done += count;
        ++index;
        offset = 0;
    }
    return done;
}

uint64_t MultiBlocksMemoryFileData::Write(uint64_t position, uint64_t size, const void* source)
{
    ScopedMutexLock lock(m_Lock);
    if (size == 0 || position + size < position)
        return 0;
    // Can count one entry more than the write touches: 192 bytes at 8000 end at 8192 and give 2.
    // The spare entry stays null and costs no block.
    const uint64_t needed = (position + size) / m_BlockSize + 1;
    if (needed > m_Blocks.size())
    {
        const size_t old = m_Blocks.size();
        m_Blocks.reserve(std::max<size_t>(m_Blocks.capacity() * 2, needed));
        m_Blocks.resize_uninitialized(needed);
        // The resize leaves the new entries unset, while reading, writing and freeing all depend
        // on an unwritten block being null.
        std::fill(m_Blocks.begin() + old, m_Blocks.end(), nullptr);
    }
    const uint8_t* in = static_cast<const uint8_t*>(source);
    uint64_t done = 0;
    uint64_t index = position / m_BlockSize;
    uint64_t offset = position % m_BlockSize;
    while (done < size)
    {
        uint8_t*& block = m_Blocks[index];
        if (block == nullptr)
        {
            // Zeroed, so the bytes of the block around the write read as zeros.
            block = static_cast<uint8_t*>(KS_MALLOC(m_BlockSize, m_Label));
            memset(block, 0, m_BlockSize);
        }
        const uint64_t count = std::min(size - done, m_BlockSize - offset);
        memcpy(block + offset, in + done, count);
        done += count;
        ++index;
        offset = 0;
    }
    m_Size = std::max(m_Size, position + done);
    return done;
}

void MultiBlocksMemoryFileData::SetSize(uint64_t size)
{
    ScopedMutexLock lock(m_Lock);
    // Rounds up: size 10000 keeps 2 blocks, 8192 keeps 1. Growth allocates nothing, as the added
    // range has no blocks and reads as zeros.
    const uint64_t kept = size / m_BlockSize + (size % m_BlockSize != 0 ? 1 : 0);
    for (size_t index = kept; index < m_Blocks.size(); ++index)
        KS_FREE(m_Blocks[index], m_Label);
    if (kept < m_Blocks.size())
        m_Blocks.resize_uninitialized(kept);
    // The kept last block may hold bytes past the new size; they must not come back on growth.
    if (size < m_Size && size % m_BlockSize != 0 && kept <= m_Blocks.size() && m_Blocks[kept - 1] != nullptr)
        memset(m_Blocks[kept - 1] + size % m_BlockSize, 0, m_BlockSize - size % m_BlockSize);
    m_Size = size;
}

uint64_t MultiBlocksMemoryFileData::GetSize()
{
    ScopedMutexLock lock(m_Lock);
    return m_Size;
}

size_t MultiBlocksMemoryFileData::GetAllocatedBlockCount()
{
    ScopedMutexLock lock(m_Lock);
    return static_cast<size_t>(
        std::count_if(m_Blocks.begin(), m_Blocks.end(), [](uint8_t* b) { return b != nullptr; }));
}

bool MultiBlocksMemoryFileData::Lock(void*& data)
{
    m_Lock.Lock();
    data = nullptr;
    if (m_Size == 0)
        return true;
    // A first block never written is null and falls through to the copy, so non-empty content
    // still gets a pointer, to zeros.
    if (m_Size <= m_BlockSize && !m_Blocks.empty() && m_Blocks[0] != nullptr)
    {
        data = m_Blocks[0];
        return true;
    }
    void* copy = KS_MALLOC(m_Size, m_Label);
    // Read locks m_Lock again on the thread that already holds it, so Mutex has to allow nested
    // locking.
    Read(0, m_Size, copy);
    data = copy;
    return true;
}

void MultiBlocksMemoryFileData::Unlock(void* data)
{
    // Comparing with the first block tells Lock's two kinds of pointer apart, so only a copy is
    // freed. This happens before m_Lock is released, while m_Blocks cannot change.
    if (data != nullptr && (m_Blocks.empty() || data != m_Blocks[0]))
        KS_FREE(data, m_Label);
    m_Lock.Unlock();
}

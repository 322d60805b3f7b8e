/*
 * Copies values into the sink's locked block and, when a write reaches the block's end, unlocks it
 * and locks the next one. Init must come first, since writes need both the sink and the block it
 * locks. CompleteWriting comes last and leaves the cursor without a block.
 */
#include "Runtime/Serialization/Caches/BlockCacheWriter.h"

#include <algorithm>

void BlockCacheWriter::LockBlock(int32_t blockIndex)
{
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    m_Sink->LockCacheBlock(blockIndex, &begin, &end);
    m_BlockIndex = blockIndex;
    m_BlockBegin = begin;
    m_BlockEnd = end;
    m_Cursor = begin;
}

void BlockCacheWriter::Init(CacheWriterBase* sink)
{
    m_Sink = sink;
    LockBlock(0);
}

void BlockCacheWriter::WriteAcrossBlocks(const void* source, size_t length)
{
    const uint64_t blockSize = m_Sink->GetCacheSize();
    if (blockSize < length)
        return;
    const uint8_t* input = static_cast<const uint8_t*>(source);
    const uint64_t position = GetPosition();
    // With 256-byte blocks, 10 bytes at position 250 split into 6 here and 4 at the start of block
    // 1, leaving the cursor at offset 4. Six bytes would end at 256 and still move on to block 1,
    // with nothing left to copy.
    const size_t first = std::min(length, static_cast<size_t>(m_BlockEnd - m_Cursor));
    memcpy(m_Cursor, input, first);

    const uint64_t end = position + length;
    const int32_t newIndex = static_cast<int32_t>(end / blockSize);
    if (newIndex == m_BlockIndex + 1)
    {
        m_Sink->UnlockCacheBlock(m_BlockIndex);
        LockBlock(newIndex);
    }
    m_Cursor = m_BlockBegin + (end - static_cast<uint64_t>(m_BlockIndex) * blockSize);
    if (first < length)
        memcpy(m_BlockBegin, input + first, length - first);
}

void BlockCacheWriter::WriteDirect(const void* source, size_t length)
{
    if (length == 0)
        return;
    if (m_Cursor + length < m_BlockEnd)
    {
        memcpy(m_Cursor, source, length);
        m_Cursor += length;
        return;
    }
    const uint8_t* input = static_cast<const uint8_t*>(source);
    const size_t blockSize = static_cast<size_t>(m_Sink->GetCacheSize());
    while (length > 0)
    {
        const size_t chunk = std::min(blockSize, length);
        WriteAcrossBlocks(input, chunk);
        input += chunk;
        length -= chunk;
    }
}

void BlockCacheWriter::Align()
{
    while ((GetPosition() & 3) != 0)
        Write<uint8_t>(0);
}

bool BlockCacheWriter::CompleteWriting()
{
    // Taken before the index becomes -1, because GetPosition computes from it.
    const uint64_t size = GetPosition();
    m_Sink->UnlockCacheBlock(m_BlockIndex);
    m_BlockIndex = -1;
    return m_Sink->CompleteWriting(size);
}

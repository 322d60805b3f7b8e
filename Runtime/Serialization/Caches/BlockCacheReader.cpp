#include "Runtime/Serialization/Caches/BlockCacheReader.h"

#include "Runtime/CoreServices/Logging/LogSink.h"

#include <algorithm>
#include <string>

namespace
{
// The window of a block that has no bytes: never null, so no offset is ever added to null.
uint8_t s_NoBytes;
}

BlockCacheReader::BlockCacheReader()
    : m_Cursor(nullptr),
      m_BlockBegin(nullptr),
      m_BlockEnd(nullptr),
      m_BlockDataEnd(nullptr),
      m_Source(nullptr),
      m_BlockIndex(-1),
      m_BlockSize(1),
      m_RangeStart(0),
      m_RangeEnd(0),
      m_FileLength(0),
      m_AlignmentOrigin(0),
      m_RefusedEnd(0),
      m_OutOfBounds(0),
      m_BlockKept(0),
      m_ResourceImages{nullptr, nullptr, nullptr}
{
}

BlockCacheReader::~BlockCacheReader()
{
    UnlockBlock();
}

void BlockCacheReader::LockBlock(int32_t blockIndex)
{
    m_BlockIndex = blockIndex;
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    m_Source->LockCacheBlock(blockIndex, &begin, &end);
    // A source that hands out no address for a block gets an empty one: no offset is ever added
    // to null.
    if (begin == nullptr)
        begin = &s_NoBytes;
    if (end == nullptr || end < begin)
        end = begin;
    m_BlockDataEnd = end;
    // Bytes beyond the object's range are never read on the fast path.
    const uint64_t blockStart = static_cast<uint64_t>(blockIndex) * m_BlockSize;
    if (blockStart >= m_RangeEnd)
        end = begin;
    else if (m_RangeEnd - blockStart < static_cast<uint64_t>(end - begin))
        end = begin + (m_RangeEnd - blockStart);
    m_BlockBegin = begin;
    m_BlockEnd = end;
    m_Cursor = begin;
}

void BlockCacheReader::UnlockBlock()
{
    if (m_Source != nullptr && m_BlockIndex >= 0)
        m_Source->UnlockCacheBlock(m_BlockIndex);
    m_BlockIndex = -1;
    m_BlockKept = 0;
}

void BlockCacheReader::Open(CacheReaderBase* source, uint64_t position, uint64_t size, uint64_t alignmentOrigin)
{
    UnlockBlock();
    m_Source = source;
    m_OutOfBounds = 0;
    m_RefusedEnd = 0;
    m_AlignmentOrigin = alignmentOrigin;
    m_BlockSize = source->GetCacheSize();
    if (m_BlockSize == 0)
        m_BlockSize = 1;
    m_FileLength = source->GetFileLength();
    m_RangeStart = position;
    m_RangeEnd = size <= UINT64_MAX - position ? position + size : UINT64_MAX;
    const int32_t blockIndex = BlockIndexOf(position);
    if (blockIndex < 0)
    {
        // No block number reaches the position: nothing can be read there, and the cursor stands
        // in an empty window rather than in the last source's block.
        m_BlockBegin = m_BlockEnd = m_BlockDataEnd = m_Cursor = &s_NoBytes;
        m_RefusedEnd = position;
        MarkCorrupted();
        return;
    }
    LockBlock(blockIndex);
    SetPosition(position);
}

int32_t BlockCacheReader::BlockIndexOf(uint64_t position) const
{
    const uint64_t block = position / m_BlockSize;
    return block <= static_cast<uint64_t>(INT32_MAX) ? static_cast<int32_t>(block) : -1;
}

void BlockCacheReader::MarkCorrupted()
{
    if (m_OutOfBounds != 0)
        return;
    m_OutOfBounds = 1;
    if (m_RefusedEnd == 0)
        m_RefusedEnd = GetPosition();
    LogAtF(kLogModeInternalError, "", 0,
           "The file '%s' is corrupted! Remove it and launch kestrum again!\n[Position out of bounds!]",
           m_Source != nullptr ? m_Source->GetPathName().c_str() : "");
    // An empty window sends every later read to the zero-filling slow path.
    m_BlockEnd = m_BlockBegin;
    if (m_Cursor < m_BlockBegin)
        m_Cursor = m_BlockBegin;
}

bool BlockCacheReader::CheckPositionInBounds(uint64_t position, uint64_t length)
{
    if (m_OutOfBounds != 0)
        return false;
    const uint64_t fileLength = m_FileLength;
    // Compared without adding, so a huge length cannot wrap around.
    if (position > fileLength || length > fileLength - position || position < m_RangeStart || position > m_RangeEnd ||
        length > m_RangeEnd - position)
    {
        m_RefusedEnd = length <= UINT64_MAX - position ? position + length : UINT64_MAX;
        MarkCorrupted();
        return false;
    }
    return true;
}

void BlockCacheReader::SetPosition(uint64_t position)
{
    if (!CheckPositionInBounds(position, 0))
        return;
    // A position inside the locked block needs no division.
    const uint64_t lockedStart = static_cast<uint64_t>(m_BlockIndex) * m_BlockSize;
    if (m_BlockIndex >= 0 && position >= lockedStart && position - lockedStart < m_BlockSize)
    {
        m_Cursor = m_BlockBegin + (position - lockedStart);
        return;
    }
    const int32_t blockIndex = BlockIndexOf(position);
    if (blockIndex < 0)
    {
        MarkCorrupted();
        return;
    }
    if (blockIndex != m_BlockIndex)
    {
        UnlockBlock();
        LockBlock(blockIndex);
    }
    m_Cursor = m_BlockBegin + (position - static_cast<uint64_t>(blockIndex) * m_BlockSize);
}

void BlockCacheReader::ReadAcrossBlocks(void* destination, size_t length)
{
    const uint64_t position = GetPosition();
    if (!CheckPositionInBounds(position, length))
    {
        memset(destination, 0, length);
        return;
    }
    uint8_t* output = static_cast<uint8_t*>(destination);
    size_t done = 0;
    uint64_t current = position;
    // Block by block until the value is complete (a value of at most one block spans two).
    while (done < length)
    {
        SetPosition(current);
        if (m_OutOfBounds != 0)
        {
            memset(output + done, 0, length - done);
            return;
        }
        // The cursor lies beyond the end of a block shorter than its offset (an empty block).
        const size_t available = m_Cursor < m_BlockEnd ? static_cast<size_t>(m_BlockEnd - m_Cursor) : 0;
        if (available == 0)
        {
            // The source has fewer bytes than it claims (a block that could not be read): treat
            // like any other bad position, and give none of the value's bytes.
            MarkCorrupted();
            memset(output, 0, length);
            return;
        }
        const size_t chunk = std::min(available, length - done);
        memcpy(output + done, m_Cursor, chunk);
        m_Cursor += chunk;
        done += chunk;
        current += chunk;
    }
}

void BlockCacheReader::ReadAtAcrossBlocks(void* destination, size_t length, uint64_t position)
{
    SetPosition(position);
    ReadAcrossBlocks(destination, length);
}

void BlockCacheReader::ReadDirectSlow(void* destination, size_t length)
{
    uint64_t position = GetPosition();
    if (!CheckPositionInBounds(position, length))
    {
        memset(destination, 0, length);
        return;
    }
    uint8_t* output = static_cast<uint8_t*>(destination);
    // Up to the next block boundary through the cache.
    if (position % m_BlockSize != 0)
    {
        const size_t head = static_cast<size_t>(std::min<uint64_t>(m_BlockSize - position % m_BlockSize, length));
        ReadAcrossBlocks(output, head);
        output += head;
        position += head;
        length -= head;
    }
    // Whole blocks straight from the source.
    const uint64_t whole = length / m_BlockSize;
    if (whole > 0 && m_OutOfBounds == 0)
    {
        const size_t bytes = static_cast<size_t>(whole * m_BlockSize);
        // Bytes the source could not give (a failed read) count like bytes outside the file.
        if (!m_Source->DirectRead(output, position, bytes))
            MarkCorrupted();
        output += bytes;
        position += bytes;
        length -= bytes;
        SetPosition(position);
    }
    if (length > 0)
        ReadAcrossBlocks(output, length);
}

void BlockCacheReader::ReadDirectAt(void* destination, size_t length, uint64_t position)
{
    SetPosition(position);
    if (m_OutOfBounds != 0)
    {
        // An empty destination may have no address at all.
        if (length != 0)
            memset(destination, 0, length);
        return;
    }
    ReadDirect(destination, length);
}

void BlockCacheReader::SkipSlow(uint64_t length)
{
    const uint64_t position = GetPosition();
    if (length > UINT64_MAX - position)
    {
        MarkCorrupted();
        return;
    }
    SetPosition(position + length);
}

uint64_t BlockCacheReader::End()
{
    const uint64_t position = EndKeepingBlock();
    UnlockBlock();
    return position;
}

uint64_t BlockCacheReader::EndKeepingBlock()
{
    const uint64_t position = GetPosition();
    CheckPositionInBounds(position, 0);
    m_BlockKept = 1;
    return position;
}

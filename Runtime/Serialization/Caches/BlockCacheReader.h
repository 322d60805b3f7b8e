#pragma once

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/Serialization/Caches/CacheReaderBase.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// The reading cursor of every binary transfer: reads values from a block source one block at a
// time, within the byte range of one object. A value inside the current block is a compare and a
// copy; everything else goes through the out-of-line slow paths, which check positions against
// the source and the object's range. The first failed check logs the corruption message once and
// marks the cursor out of bounds: from then on every read fills its destination with zeros.
class BlockCacheReader
{
public:
    BlockCacheReader();
    ~BlockCacheReader();
    BlockCacheReader(const BlockCacheReader&) = delete;
    BlockCacheReader& operator=(const BlockCacheReader&) = delete;

    // Opens the cursor on [position, position + size) of the source. Align counts from
    // alignmentOrigin: the start of the serialized file, which may lie anywhere in the source (a
    // file inside an archive). A block kept locked by EndKeepingBlock on the same source serves
    // again when the position lies in its bytes: then only the range and the cursor move.
    void Init(CacheReaderBase* source, uint64_t position, uint64_t size, uint64_t alignmentOrigin = 0)
    {
        if (m_BlockKept != 0 && source == m_Source && m_BlockIndex >= 0)
        {
            const uint64_t blockStart = static_cast<uint64_t>(m_BlockIndex) * m_BlockSize;
            const uint64_t blockBytes = static_cast<uint64_t>(m_BlockDataEnd - m_BlockBegin);
            if (position >= blockStart && position - blockStart < blockBytes && size <= UINT64_MAX - position)
            {
                m_BlockKept = 0;
                m_OutOfBounds = 0;
                m_RefusedEnd = 0;
                m_AlignmentOrigin = alignmentOrigin;
                m_RangeStart = position;
                m_RangeEnd = position + size;
                const uint64_t reach = m_RangeEnd - blockStart;
                m_BlockEnd = reach < blockBytes ? m_BlockBegin + reach : m_BlockDataEnd;
                m_Cursor = m_BlockBegin + (position - blockStart);
                return;
            }
        }
        Open(source, position, size, alignmentOrigin);
    }
    // Moves to an absolute position (checked against the range).
    void SetPosition(uint64_t position);
    uint64_t GetPosition() const
    {
        return static_cast<uint64_t>(m_Cursor - m_BlockBegin) + static_cast<uint64_t>(m_BlockIndex) * m_BlockSize;
    }
    // False (and the cursor marked out of bounds) when [position, position + length) leaves the
    // source or the object's range.
    bool CheckPositionInBounds(uint64_t position, uint64_t length);

    template<class T>
    void Read(T& value)
    {
        if (m_Cursor + sizeof(T) <= m_BlockEnd)
        {
            memcpy(&value, m_Cursor, sizeof(T));
            m_Cursor += sizeof(T);
        }
        else
        {
            ReadAcrossBlocks(&value, sizeof(T));
        }
    }

    // A read at an absolute position; the cursor ends behind the value. The locked block may begin
    // before the object's range: positions there are refused like any other outside it.
    template<class T>
    void ReadAt(T& value, uint64_t position)
    {
        const uint64_t blockStart = static_cast<uint64_t>(m_BlockIndex) * m_BlockSize;
        if (m_BlockIndex >= 0 && position >= blockStart && position >= m_RangeStart &&
            position - blockStart + sizeof(T) <= static_cast<uint64_t>(m_BlockEnd - m_BlockBegin))
        {
            m_Cursor = m_BlockBegin + (position - blockStart);
            memcpy(&value, m_Cursor, sizeof(T));
            m_Cursor += sizeof(T);
        }
        else
        {
            ReadAtAcrossBlocks(&value, sizeof(T), position);
        }
    }

    // A 64-bit value at an absolute position (the converting reader's 64-bit fields).
    void ReadUInt64At(uint64_t& value, uint64_t position) { ReadAt(value, position); }

    // The slow path for a length of at most one block.
    void ReadAcrossBlocks(void* destination, size_t length);
    // Any length; whole blocks are read straight from the source.
    void ReadDirect(void* destination, size_t length)
    {
        if (length == 0)
            return;
        if (m_Cursor <= m_BlockEnd && length <= static_cast<size_t>(m_BlockEnd - m_Cursor))
        {
            memcpy(destination, m_Cursor, length);
            m_Cursor += length;
            return;
        }
        ReadDirectSlow(destination, length);
    }
    // The next length bytes, the cursor moved past them, when the block holds them all; null
    // (and nothing moved) otherwise: they are then read with ReadDirect.
    const uint8_t* TakeBytes(size_t length)
    {
        if (m_Cursor > m_BlockEnd || length > static_cast<size_t>(m_BlockEnd - m_Cursor))
            return nullptr;
        const uint8_t* bytes = m_Cursor;
        m_Cursor += length;
        return bytes;
    }
    // ReadDirect at an absolute position.
    void ReadDirectAt(void* destination, size_t length, uint64_t position);
    void Skip(uint64_t length)
    {
        if (m_Cursor <= m_BlockEnd && length <= static_cast<uint64_t>(m_BlockEnd - m_Cursor))
            m_Cursor += length;
        else
            SkipSlow(length);
    }
    // To the next multiple of 4 counted from the alignment origin.
    void Align()
    {
        const uint64_t padding = (4 - ((GetPosition() - m_AlignmentOrigin) & 3)) & 3;
        if (padding != 0)
            Skip(padding);
    }
    // Returns the final position, checks it and unlocks the block.
    uint64_t End();
    // The same, but the block stays locked, so that the next Init on the same source (the next
    // object of a file read in order) mostly only moves the cursor. ReleaseBlock unlocks it.
    uint64_t EndKeepingBlock();
    void ReleaseBlock() { UnlockBlock(); }

    // Logs the corruption message (once) and turns every later read into zero bytes. Readers call
    // it for stored counts that cannot be right.
    void MarkCorrupted();
    bool IsOutOfBounds() const { return m_OutOfBounds != 0; }
    // Where the first refused read would have ended: how far the reading got, for reports. The
    // position at the time when a reader refused a count.
    uint64_t GetRefusedEnd() const { return m_RefusedEnd; }

    uint64_t GetRangeStart() const { return m_RangeStart; }
    uint64_t GetRangeEnd() const { return m_RangeEnd; }
    // Bytes between the cursor and the end of the object's range.
    uint64_t GetBytesLeft() const
    {
        const uint64_t position = GetPosition();
        return position < m_RangeEnd ? m_RangeEnd - position : 0;
    }
    CacheReaderBase* GetSource() const { return m_Source; }

    // The owning serialized file's resource images, copied in before an object is read; the
    // cursor never reads them.
    void SetResourceImages(void* first, void* second, void* third)
    {
        m_ResourceImages[0] = first;
        m_ResourceImages[1] = second;
        m_ResourceImages[2] = third;
    }
    void* GetResourceImage(int index) const
    {
        KS_ASSERT(index >= 0 && index < 3);
        return m_ResourceImages[index];
    }

private:
    // Init for every other start: unlocks the old block and locks the start's block.
    void Open(CacheReaderBase* source, uint64_t position, uint64_t size, uint64_t alignmentOrigin);
    void LockBlock(int32_t blockIndex);
    // The number of the block holding the position; -1 past the block numbers a source knows.
    int32_t BlockIndexOf(uint64_t position) const;
    void UnlockBlock();
    void ReadAtAcrossBlocks(void* destination, size_t length, uint64_t position);
    void ReadDirectSlow(void* destination, size_t length);
    void SkipSlow(uint64_t length);

    uint8_t* m_Cursor;
    uint8_t* m_BlockBegin;
    uint8_t* m_BlockEnd;
    // The end of the locked block's bytes, whatever the range.
    uint8_t* m_BlockDataEnd;
    CacheReaderBase* m_Source;
    int32_t m_BlockIndex;
    uint64_t m_BlockSize;
    uint64_t m_RangeStart;
    uint64_t m_RangeEnd;
    // The source's length, taken once at Init: every position check compares with it.
    uint64_t m_FileLength;
    uint64_t m_AlignmentOrigin;
    uint64_t m_RefusedEnd;
    uint8_t m_OutOfBounds;
    // Set by EndKeepingBlock: the locked block may serve the next Init.
    uint8_t m_BlockKept;
    void* m_ResourceImages[3];
};

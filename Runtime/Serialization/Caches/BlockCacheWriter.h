#pragma once

#include "Runtime/Serialization/Caches/CacheWriterBase.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// The writing cursor of the streamed writer: fills a block sink one block at a time. After any
// write the cursor lies inside a locked block (a write that ends exactly at the block end moves
// on to the next block at once).
class BlockCacheWriter
{
public:
    BlockCacheWriter()
        : m_Cursor(nullptr),
          m_BlockBegin(nullptr),
          m_BlockEnd(nullptr),
          m_BlockIndex(-1),
          m_Sink(nullptr)
    {
    }
    BlockCacheWriter(const BlockCacheWriter&) = delete;
    BlockCacheWriter& operator=(const BlockCacheWriter&) = delete;

    void Init(CacheWriterBase* sink);

    template<class T>
    void Write(const T& value)
    {
        if (m_Cursor + sizeof(T) < m_BlockEnd)
        {
            memcpy(m_Cursor, &value, sizeof(T));
            m_Cursor += sizeof(T);
        }
        else
        {
            WriteAcrossBlocks(&value, sizeof(T));
        }
    }

    void WriteDirect(const void* source, size_t length);
    // The slow path for a length of at most one block.
    void WriteAcrossBlocks(const void* source, size_t length);
    // Zero bytes up to the next multiple of 4.
    void Align();
    uint64_t GetPosition() const
    {
        return static_cast<uint64_t>(m_Cursor - m_BlockBegin) +
               static_cast<uint64_t>(m_BlockIndex) * m_Sink->GetCacheSize();
    }
    // Unlocks the block and tells the sink the final length.
    bool CompleteWriting();

    CacheWriterBase* GetSink() const { return m_Sink; }

private:
    void LockBlock(int32_t blockIndex);

    uint8_t* m_Cursor;
    uint8_t* m_BlockBegin;
    uint8_t* m_BlockEnd;
    int32_t m_BlockIndex;
    CacheWriterBase* m_Sink;
};

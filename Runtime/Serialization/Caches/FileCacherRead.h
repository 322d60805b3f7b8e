#pragma once

#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/Serialization/Caches/AsyncReadManager.h"
#include "Runtime/Serialization/Caches/CacheReaderBase.h"

#include <cstddef>
#include <cstdint>

// A file read in fixed-size blocks through the asynchronous reader. It keeps two buffers: the one
// holding the block the cursor has locked and the one after it, which is fetched ahead while the
// current one is transferred. Each buffer holds one block while the cursor moves around the file;
// once it has walked kSequentialLocksForSpans blocks in a row, each read fetches a span of blocks
// (kSpanBytes), so that streaming a large file takes a few large reads instead of a round trip to
// the reader thread per block. The next block out of order goes back to single blocks.
// A block that could not be read (or lies past the end of the file) is handed out empty, so the
// cursor treats reading it like reading outside the file; stale bytes are never handed out.
// An opener that will read most of a small file can have it read whole at once (ReadSmallFileAhead):
// the header, the metadata and every block then come out of that one read.
class FileCacherRead : public CacheReaderBase
{
public:
    static constexpr int kSequentialLocksForSpans = 4;
    static constexpr uint64_t kSpanBytes = 256 * 1024;
    // The largest file ReadSmallFileAhead reads whole; its buffer lives as long as the cacher.
    static constexpr uint64_t kSmallFileBytes = 1024 * 1024;

    FileCacherRead(const char* path, uint64_t blockSize);
    // Waits for the reads still in flight, then asks the reader to close the file.
    ~FileCacherRead() override;
    FileCacherRead(const FileCacherRead&) = delete;
    FileCacherRead& operator=(const FileCacherRead&) = delete;

    // Starts reading a file of at most kSmallFileBytes whole into one buffer, which then serves
    // every lock and every direct read inside the file; larger files are left to the blocks.
    void ReadSmallFileAhead();
    // Starts reading a span from the block holding the position on, as a cursor streaming through
    // the file does, so that bytes wanted next (the objects after the metadata) are in before the
    // first lock asks for them. A first lock of that block goes on streaming in spans; a lock
    // elsewhere goes back to single blocks. Nothing for a file read whole or a block already held.
    void ReadAheadFrom(uint64_t position);
    // Bytes past the end of the file are not asked for: they are zero, the error
    // "m_FileSize - position < size" is logged and the result is false. A failed read zeroes
    // the destination and is false as well. Bytes a buffer holds are copied from it.
    bool DirectRead(void* destination, uint64_t position, size_t size) override;
    void LockCacheBlock(int32_t blockIndex, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(int32_t blockIndex) override;
    uint64_t GetCacheSize() const override { return m_BlockSize; }
    CoreString GetPathName() const override { return m_Path; }
    uint64_t GetFileLength() const override { return m_FileSize; }

private:
    struct Slot
    {
        uint8_t* buffer = nullptr;
        size_t capacity = 0;
        // The blocks the buffer holds (or will hold once its read is done).
        int32_t firstBlock = -1;
        int32_t blockCount = 0;
        bool locked = false;
        AsyncReadCommand request;

        bool Holds(int32_t blockIndex) const
        {
            // In 64 bits: the distance between two block numbers may pass the 32-bit range.
            return blockIndex >= firstBlock &&
                   static_cast<int64_t>(blockIndex) - firstBlock < static_cast<int64_t>(blockCount);
        }
    };
    static constexpr int kSlotCount = 2;

    // The slot that holds or will hold the block; -1 when the block lies outside the file.
    int FindOrLoadBlock(int32_t blockIndex);
    // Queues the read of blockCount blocks from the first one on (fewer at the end of the file)
    // into the slot; false when the block lies outside the file or no buffer can be had.
    bool StartRead(int32_t firstBlock, int32_t blockCount, Slot& slot);
    // The slot whose finished read holds [position, position + size); null when none does. A slot
    // whose read failed is emptied.
    Slot* FindSlotHolding(uint64_t position, size_t size);
    bool BlockInFile(int32_t blockIndex) const;
    // Counts the locks that follow each other block by block, and sets the blocks per read.
    void NoteLock(int32_t blockIndex);

    uint64_t m_BlockSize;
    uint64_t m_FileSize;
    CoreString m_Path;
    Slot m_Slots[kSlotCount];
    AsyncReadCommand m_DirectRequest;
    int32_t m_LastLocked;
    int32_t m_SequentialLocks;
    // Blocks per read: 1, or a span once the cursor streams through the file.
    int32_t m_BlocksPerRead;
};

#pragma once

#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/Serialization/AsyncReadManager.h"
#include "Runtime/Serialization/CacheReaderBase.h"

#include <cstddef>
#include <cstdint>

// A file read in fixed-size blocks through the asynchronous reader. It keeps two blocks: the one
// the cursor holds and the next one, which is fetched ahead while the current one is transferred.
// A block that could not be read (or lies past the end of the file) is handed out empty, so the
// cursor treats reading it like reading outside the file; stale bytes are never handed out.
class FileCacherRead : public CacheReaderBase
{
public:
    FileCacherRead(const char* path, uint64_t blockSize);
    // Waits for the reads still in flight, then asks the reader to close the file.
    ~FileCacherRead() override;
    FileCacherRead(const FileCacherRead&) = delete;
    FileCacherRead& operator=(const FileCacherRead&) = delete;

    // Bytes past the end of the file are not asked for: they are zero, the error
    // "m_FileSize - position < size" is logged and the result is false. A failed read zeroes
    // the destination and is false as well.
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
        int32_t blockIndex = -1;
        bool locked = false;
        AsyncReadCommand request;
    };
    static constexpr int kSlotCount = 2;

    // The slot that holds or will hold the block; -1 when the block lies outside the file.
    int FindOrLoadBlock(int32_t blockIndex);
    // Queues the read of the block into the slot; false when the block lies outside the file.
    bool StartBlockRead(int32_t blockIndex, Slot& slot);
    bool BlockInFile(int32_t blockIndex) const;

    uint64_t m_BlockSize;
    uint64_t m_FileSize;
    CoreString m_Path;
    Slot m_Slots[kSlotCount];
    AsyncReadCommand m_DirectRequest;
};

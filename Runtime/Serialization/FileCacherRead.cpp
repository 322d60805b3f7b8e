/*
 * Reads a file through two block buffers filled by asynchronous requests. Locking a block finds
 * the buffer assigned to it or queues its read, then puts the other buffer to work on the
 * following block before waiting for the wanted one, so a cursor moving forward can find its next
 * block already loaded. Direct reads bypass both buffers with a request of their own and wait for
 * it. A buffer gets its block number when the read is queued, not when it ends, so the request's
 * status decides whether its bytes may be used.
 */
#include "Runtime/Serialization/FileCacherRead.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryAllocation.h"
#include "Runtime/FileSystems/FileOperations.h"

#include <algorithm>
#include <cstring>
#include <string>

FileCacherRead::FileCacherRead(const char* path, uint64_t blockSize) : m_BlockSize(blockSize != 0 ? blockSize : 1)
{
    const std::string absolute = PathToAbsolutePath(path);
    m_Path.assign(absolute.data(), absolute.size());
    m_FileSize = ::GetFileLength(m_Path.c_str());
    for (Slot& slot : m_Slots)
    {
        slot.buffer = static_cast<uint8_t*>(AllocateWithLabel(static_cast<size_t>(m_BlockSize), 16, MemoryLabel::File,
                                                              kAllocateOptionNone, __FILE__, __LINE__));
    }
}

FileCacherRead::~FileCacherRead()
{
    for (Slot& slot : m_Slots)
    {
        // The reader may write into the buffer until the request ends, so the wait has to come
        // before the free.
        AsyncReadWaitDone(slot.request);
        FreeWithLabel(slot.buffer, MemoryLabel::File);
    }
    AsyncReadCloseFile(m_Path.c_str());
}

bool FileCacherRead::BlockInFile(int32_t blockIndex) const
{
    // Rounding up counts a short last block: 1000 bytes in blocks of 256 make blocks 0 to 3, and
    // an empty file has none.
    return blockIndex >= 0 && static_cast<uint64_t>(blockIndex) < (m_FileSize + m_BlockSize - 1) / m_BlockSize;
}

bool FileCacherRead::StartBlockRead(int32_t blockIndex, Slot& slot)
{
    if (!BlockInFile(blockIndex) || slot.buffer == nullptr)
        return false;
    const uint64_t offset = static_cast<uint64_t>(blockIndex) * m_BlockSize;
    slot.request.path = m_Path;
    slot.request.buffer = slot.buffer;
    // The last block stops at the end of the file: block 3 of a 1000-byte file asks for 1000 - 768
    // = 232 bytes.
    slot.request.size = std::min(m_BlockSize, m_FileSize - offset);
    slot.request.offset = offset;
    slot.blockIndex = blockIndex;
    AsyncReadRequest(slot.request);
    return true;
}

int FileCacherRead::FindOrLoadBlock(int32_t blockIndex)
{
    for (int i = 0; i < kSlotCount; ++i)
    {
        // A match may still be in flight or may have failed; LockCacheBlock waits for it and
        // checks the status.
        if (m_Slots[i].blockIndex == blockIndex)
            return i;
    }
    if (!BlockInFile(blockIndex))
        return -1;
    // The highest slot whose request is not in flight; when both are, the first once it is done.
    int chosen = -1;
    for (int i = kSlotCount - 1; i >= 0 && chosen < 0; --i)
    {
        if (m_Slots[i].request.GetStatus() != AsyncReadCommand::kQueued)
            chosen = i;
    }
    if (chosen < 0)
    {
        AsyncReadWaitDone(m_Slots[0].request);
        chosen = 0;
    }
    return StartBlockRead(blockIndex, m_Slots[chosen]) ? chosen : -1;
}

void FileCacherRead::LockCacheBlock(int32_t blockIndex, uint8_t** begin, uint8_t** end)
{
    const int chosen = FindOrLoadBlock(blockIndex);
    if (chosen < 0)
    {
        // Outside the file: no bytes.
        static uint8_t s_NoBytes;
        *begin = &s_NoBytes;
        *end = &s_NoBytes;
        return;
    }
    Slot& slot = m_Slots[chosen];
    Slot& other = m_Slots[1 - chosen];
    // The first test keeps blockIndex + 1 from overflowing. A slot in flight is left alone because
    // its buffer is still being filled. Past the last block StartBlockRead refuses, and that
    // result is ignored since reading ahead is optional.
    if (blockIndex < INT32_MAX && other.request.GetStatus() != AsyncReadCommand::kQueued &&
        other.blockIndex != blockIndex + 1)
        StartBlockRead(blockIndex + 1, other);

    // A block read ahead is normally in by now: the wait is only asked for while it is not.
    if (slot.request.GetStatus() == AsyncReadCommand::kQueued)
        AsyncReadWaitDone(slot.request);
    slot.locked = true;
    *begin = slot.buffer;
    // A block whose read failed is handed out empty: reading it counts as reading outside the file.
    const bool read = slot.request.GetStatus() == AsyncReadCommand::kDone;
    *end = read ? slot.buffer + slot.request.size : slot.buffer;
}

void FileCacherRead::UnlockCacheBlock(int32_t blockIndex)
{
    for (Slot& slot : m_Slots)
    {
        if (slot.blockIndex == blockIndex && slot.locked)
        {
            slot.locked = false;
            return;
        }
    }
}

bool FileCacherRead::DirectRead(void* destination, uint64_t position, size_t size)
{
    const uint64_t available = position < m_FileSize ? std::min<uint64_t>(size, m_FileSize - position) : 0;
    if (available < size)
        LogSink("m_FileSize - position < size", 0, "", 0, kLogModeInternalError, 0, 0);
    bool read = true;
    if (available != 0)
    {
        m_DirectRequest.path = m_Path;
        m_DirectRequest.buffer = destination;
        m_DirectRequest.size = available;
        m_DirectRequest.offset = position;
        // The request writes straight into the caller's memory, so it has to finish before this
        // method returns.
        AsyncReadRequest(m_DirectRequest);
        AsyncReadWaitDone(m_DirectRequest);
        read = m_DirectRequest.GetStatus() == AsyncReadCommand::kDone;
    }
    if (!read)
        memset(destination, 0, size);
    else if (available < size)
        memset(static_cast<uint8_t*>(destination) + available, 0, size - static_cast<size_t>(available));
    return read && available == size;
}

#include "Runtime/Serialization/Caches/FileCacherRead.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryAllocation.h"
#include "Runtime/FileSystems/FileOperations.h"

#include <algorithm>
#include <cstring>
#include <string>

FileCacherRead::FileCacherRead(const char* path, uint64_t blockSize)
    : m_BlockSize(blockSize != 0 ? blockSize : 1),
      m_LastLocked(-2),
      m_SequentialLocks(0),
      m_BlocksPerRead(1)
{
    const std::string absolute = PathToAbsolutePath(path);
    m_Path.assign(absolute.data(), absolute.size());
    m_FileSize = ::GetFileLength(m_Path.c_str());
    for (Slot& slot : m_Slots)
    {
        slot.buffer = static_cast<uint8_t*>(AllocateWithLabel(static_cast<size_t>(m_BlockSize), 16, MemoryLabel::File,
                                                              kAllocateOptionNone, __FILE__, __LINE__));
        slot.capacity = slot.buffer != nullptr ? static_cast<size_t>(m_BlockSize) : 0;
    }
}

FileCacherRead::~FileCacherRead()
{
    for (Slot& slot : m_Slots)
    {
        AsyncReadWaitDone(slot.request);
        FreeWithLabel(slot.buffer, MemoryLabel::File);
    }
    AsyncReadCloseFile(m_Path.c_str());
}

bool FileCacherRead::BlockInFile(int32_t blockIndex) const
{
    return blockIndex >= 0 && static_cast<uint64_t>(blockIndex) < (m_FileSize + m_BlockSize - 1) / m_BlockSize;
}

void FileCacherRead::NoteLock(int32_t blockIndex)
{
    m_SequentialLocks = blockIndex == m_LastLocked + 1 ? m_SequentialLocks + 1 : 0;
    m_LastLocked = blockIndex;
    const uint64_t spanBlocks = kSpanBytes > m_BlockSize ? kSpanBytes / m_BlockSize : 1;
    m_BlocksPerRead = m_SequentialLocks >= kSequentialLocksForSpans ? static_cast<int32_t>(spanBlocks) : 1;
}

bool FileCacherRead::StartRead(int32_t firstBlock, int32_t blockCount, Slot& slot)
{
    if (!BlockInFile(firstBlock))
        return false;
    const uint64_t offset = static_cast<uint64_t>(firstBlock) * m_BlockSize;
    const uint64_t size = std::min(m_BlockSize * static_cast<uint64_t>(blockCount), m_FileSize - offset);
    // The buffer is resized only here, when no read into it is in flight: to a span's size when
    // spans begin, back to one block when they end.
    if (size > slot.capacity || (size <= m_BlockSize && slot.capacity > m_BlockSize))
    {
        FreeWithLabel(slot.buffer, MemoryLabel::File);
        slot.buffer =
            static_cast<uint8_t*>(AllocateWithLabel(static_cast<size_t>(size), 16, MemoryLabel::File,
                                                    kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
        slot.capacity = slot.buffer != nullptr ? static_cast<size_t>(size) : 0;
    }
    if (slot.buffer == nullptr)
    {
        slot.firstBlock = -1;
        slot.blockCount = 0;
        return false;
    }
    slot.request.path = m_Path;
    slot.request.buffer = slot.buffer;
    slot.request.size = size;
    slot.request.offset = offset;
    slot.firstBlock = firstBlock;
    slot.blockCount = static_cast<int32_t>((size + m_BlockSize - 1) / m_BlockSize);
    AsyncReadRequest(slot.request);
    return true;
}

int FileCacherRead::FindOrLoadBlock(int32_t blockIndex)
{
    for (int i = 0; i < kSlotCount; ++i)
    {
        if (m_Slots[i].Holds(blockIndex))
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
    return StartRead(blockIndex, m_BlocksPerRead, m_Slots[chosen]) ? chosen : -1;
}

void FileCacherRead::LockCacheBlock(int32_t blockIndex, uint8_t** begin, uint8_t** end)
{
    NoteLock(blockIndex);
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
    // The read ahead starts behind everything this slot holds.
    const int64_t next = static_cast<int64_t>(slot.firstBlock) + slot.blockCount;
    if (next <= INT32_MAX && other.request.GetStatus() != AsyncReadCommand::kQueued &&
        other.firstBlock != static_cast<int32_t>(next))
        StartRead(static_cast<int32_t>(next), m_BlocksPerRead, other);

    // A block read ahead is normally in by now: the wait is only asked for while it is not.
    if (slot.request.GetStatus() == AsyncReadCommand::kQueued)
        AsyncReadWaitDone(slot.request);
    slot.locked = true;
    const uint64_t offset = static_cast<uint64_t>(blockIndex - slot.firstBlock) * m_BlockSize;
    *begin = slot.buffer + offset;
    // A block whose read failed is handed out empty: reading it counts as reading outside the file.
    const bool read = slot.request.GetStatus() == AsyncReadCommand::kDone;
    *end = read ? *begin + std::min(m_BlockSize, slot.request.size - offset) : *begin;
}

void FileCacherRead::UnlockCacheBlock(int32_t blockIndex)
{
    for (Slot& slot : m_Slots)
    {
        if (slot.Holds(blockIndex) && slot.locked)
        {
            slot.locked = false;
            return;
        }
    }
}

void FileCacherRead::ReadSmallFileAhead()
{
    if (m_FileSize == 0 || m_FileSize > kSmallFileBytes)
        return;
    // Block reads take the other slot first, so the whole file stays in this one.
    Slot& slot = m_Slots[0];
    AsyncReadWaitDone(slot.request);
    StartRead(0, static_cast<int32_t>((m_FileSize + m_BlockSize - 1) / m_BlockSize), slot);
}

void FileCacherRead::ReadAheadFrom(uint64_t position)
{
    const uint64_t block = position / m_BlockSize;
    if (block > INT32_MAX || !BlockInFile(static_cast<int32_t>(block)))
        return;
    const int32_t blockIndex = static_cast<int32_t>(block);
    for (const Slot& slot : m_Slots)
    {
        if (slot.Holds(blockIndex))
            return;
    }
    // The other slot is the one a small file read whole keeps; here it is idle or holds header bytes.
    Slot& slot = m_Slots[1];
    if (slot.request.GetStatus() == AsyncReadCommand::kQueued)
        return;
    const uint64_t spanBlocks = kSpanBytes > m_BlockSize ? kSpanBytes / m_BlockSize : 1;
    if (!StartRead(blockIndex, static_cast<int32_t>(spanBlocks), slot))
        return;
    // As if the cursor had walked up to the block: its first lock continues the stream.
    m_LastLocked = blockIndex - 1;
    m_SequentialLocks = kSequentialLocksForSpans - 1;
    m_BlocksPerRead = static_cast<int32_t>(spanBlocks);
}

FileCacherRead::Slot* FileCacherRead::FindSlotHolding(uint64_t position, size_t size)
{
    for (Slot& slot : m_Slots)
    {
        if (slot.blockCount == 0)
            continue;
        const uint64_t start = static_cast<uint64_t>(slot.firstBlock) * m_BlockSize;
        if (position < start || position - start > slot.request.size || size > slot.request.size - (position - start))
            continue;
        if (slot.request.GetStatus() == AsyncReadCommand::kQueued)
            AsyncReadWaitDone(slot.request);
        if (slot.request.GetStatus() == AsyncReadCommand::kDone)
            return &slot;
        // A failed read holds nothing: its blocks are read again when next asked for, so that one
        // failed read of a whole small file does not leave the file unreadable.
        slot.firstBlock = -1;
        slot.blockCount = 0;
        return nullptr;
    }
    return nullptr;
}

bool FileCacherRead::DirectRead(void* destination, uint64_t position, size_t size)
{
    const uint64_t available = position < m_FileSize ? std::min<uint64_t>(size, m_FileSize - position) : 0;
    if (available < size)
        LogSink("m_FileSize - position < size", 0, "", 0, kLogModeInternalError, 0, 0);
    if (available == size && size != 0)
    {
        if (const Slot* slot = FindSlotHolding(position, size))
        {
            const uint64_t offset = position - static_cast<uint64_t>(slot->firstBlock) * m_BlockSize;
            memcpy(destination, slot->buffer + offset, size);
            return true;
        }
    }
    bool read = true;
    if (available != 0)
    {
        m_DirectRequest.path = m_Path;
        m_DirectRequest.buffer = destination;
        m_DirectRequest.size = available;
        m_DirectRequest.offset = position;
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

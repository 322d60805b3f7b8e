/*
 * Holds the unread part of a stream: bytes before m_Discarded are gone, the next m_Filled bytes
 * sit in m_ActiveBlocks, and positions count from the stream's start throughout. A writer appends
 * through GetWritePointer; a reader copies with Read and then lets go of blocks with Discard,
 * which recycles them through m_FreeBlocks. In blocking mode a writer too far ahead sleeps until
 * it is signalled. m_Lock guards the counters and block lists, m_WakeUpLock only the wake-up
 * count.
 */
#include "Runtime/FileSystems/Memory/RingBufferMemoryFileData.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <algorithm>
#include <cstring>

RingBufferMemoryFileData::RingBufferMemoryFileData(MemoryLabel label, uint64_t blockSize)
    : m_Label(label),
      m_Discarded(0),
      m_ActiveBlocks(label),
      m_FreeBlocks(label),
      m_Filled(0),
      m_BlockSize(blockSize),
      m_Closed(false),
      m_NonBlocking(true),
      m_WakeUps(0)
{
    KS_ASSERT(blockSize != 0);
}

RingBufferMemoryFileData::~RingBufferMemoryFileData()
{
    {
        ScopedMutexLock lock(m_Lock);
        m_Closed = true;
        m_NonBlocking = true;
    }
    SignalWakeUp();
    for (uint8_t* block : m_ActiveBlocks)
        KS_FREE(block, m_Label);
    for (uint8_t* block : m_FreeBlocks)
        KS_FREE(block, m_Label);
}

void RingBufferMemoryFileData::SignalWakeUp()
{
    {
        std::lock_guard<std::mutex> lock(m_WakeUpLock);
        // The count keeps a signal that arrives before the writer starts to wait.
        ++m_WakeUps;
    }
    m_WakeUpCondition.notify_one();
}

void RingBufferMemoryFileData::WaitForWakeUp()
{
    std::unique_lock<std::mutex> lock(m_WakeUpLock);
    m_WakeUpCondition.wait(lock, [this] { return m_WakeUps > 0; });
    --m_WakeUps;
}

uint8_t* RingBufferMemoryFileData::GetWritePointer(uint64_t position, uint64_t& room)
{
    m_Lock.Lock();
    if (!m_NonBlocking && m_Filled > kMaxUnreadBlocks * m_BlockSize)
    {
        // The lock is let go during the wait, because Discard needs it to free blocks before it
        // signals.
        m_Lock.Unlock();
        WaitForWakeUp();
        m_Lock.Lock();
    }
    // The end itself is accepted, for appending, but nothing beyond it, so the stream has no gaps.
    // With m_Discarded 8 and m_Filled 6, positions 8 to 14 pass.
    if (position < m_Discarded || position > m_Discarded + m_Filled)
    {
        m_Lock.Unlock();
        return nullptr;
    }
    const uint64_t index = (position - m_Discarded) / m_BlockSize;
    const uint64_t offset = (position - m_Discarded) % m_BlockSize;
    // The caller's wish is cut to what fits in one block: with blocks of 4, m_Discarded 8 and
    // position 14, the index is 1, the offset 2 and the room at most 2.
    room = std::min(room, m_BlockSize - offset);
    if (index == m_ActiveBlocks.size())
    {
        uint8_t* block;
        if (!m_FreeBlocks.empty())
        {
            // A recycled block still has old bytes, which Read cannot reach until m_Filled covers
            // them.
            block = m_FreeBlocks.back();
            m_FreeBlocks.erase(m_FreeBlocks.end() - 1);
        }
        else
            block = static_cast<uint8_t*>(KS_MALLOC(m_BlockSize, m_Label));
        m_ActiveBlocks.push_back(block);
    }
    uint8_t* pointer = m_ActiveBlocks[index] + offset;
    m_Lock.Unlock();
    return pointer;
}

uint64_t RingBufferMemoryFileData::Write(uint64_t position, uint64_t size, const void* source)
{
    const uint8_t* in = static_cast<const uint8_t*>(source);
    uint64_t written = 0;
    while (written < size)
    {
        uint64_t room = size - written;
        uint8_t* pointer = GetWritePointer(position + written, room);
        if (pointer == nullptr)
            break;
        memcpy(pointer, in + written, room);
        written += room;
        // m_Filled grows only after the copy, so Read, which stops at the filled end, does not
        // meet appended bytes that are still being copied.
        ScopedMutexLock lock(m_Lock);
        // Counted from the stream's end, so rewriting held bytes adds nothing.
        m_Filled = std::max(m_Filled, position + written - m_Discarded);
    }
    return written;
}

uint64_t RingBufferMemoryFileData::Read(uint64_t position, uint64_t size, void* destination)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    uint64_t done = 0;
    while (done < size)
    {
        const uint64_t at = position + done;
        const uint8_t* block;
        uint64_t available;
        {
            ScopedMutexLock lock(m_Lock);
            if (at < m_Discarded)
                break;
            const uint64_t index = (at - m_Discarded) / m_BlockSize;
            // At the end of the data the read comes back short; it does not wait for the writer.
            if (index >= m_ActiveBlocks.size() || at >= m_Discarded + m_Filled)
                break;
            const uint64_t offset = (at - m_Discarded) % m_BlockSize;
            block = m_ActiveBlocks[index] + offset;
            available = std::min(m_BlockSize - offset, m_Discarded + m_Filled - at);
        }
        // Only this thread discards, so the block stays while it is copied.
        const uint64_t count = std::min(available, size - done);
        memcpy(out + done, block, count);
        done += count;
    }
    return done;
}

void RingBufferMemoryFileData::Discard(uint64_t position)
{
    bool freed = false;
    bool blocking;
    {
        ScopedMutexLock lock(m_Lock);
        // Only whole written blocks go: the stream's end must stay where the writer left it.
        while (!m_ActiveBlocks.empty() && m_Filled >= m_BlockSize && m_Discarded + m_BlockSize < position)
        {
            m_FreeBlocks.push_back(m_ActiveBlocks[0]);
            m_ActiveBlocks.erase(m_ActiveBlocks.begin());
            // Both counters move by one block, so their sum, the stream's size, is unchanged. With
            // blocks of 4 and 12 bytes held from 0, Discard(9) frees two blocks and leaves
            // m_Discarded 8 and m_Filled 4.
            m_Discarded += m_BlockSize;
            m_Filled -= m_BlockSize;
            freed = true;
        }
        blocking = !m_NonBlocking;
    }
    if (freed && blocking)
        SignalWakeUp();
}

void RingBufferMemoryFileData::SetBlocking(bool blocking)
{
    if (blocking)
    {
        {
            std::lock_guard<std::mutex> lock(m_WakeUpLock);
            // Signals left from earlier would let a writer pass before any block was freed, so the
            // count is cleared before blocking begins.
            m_WakeUps = 0;
        }
        ScopedMutexLock lock(m_Lock);
        if (!m_Closed)
            m_NonBlocking = false;
        return;
    }
    {
        ScopedMutexLock lock(m_Lock);
        // Set before the signal, so a writer woken by it finds blocking off at its next block.
        m_NonBlocking = true;
    }
    SignalWakeUp();
}

uint64_t RingBufferMemoryFileData::GetSize()
{
    ScopedMutexLock lock(m_Lock);
    return m_Discarded + m_Filled;
}

// The size follows from writes alone, so a requested one is ignored.
void RingBufferMemoryFileData::SetSize(uint64_t) {}

bool RingBufferMemoryFileData::Lock(void*& data)
{
    // The content is spread over blocks, so there is no single one to give. No mutex stays held,
    // and Unlock has nothing to release.
    data = nullptr;
    return false;
}

void RingBufferMemoryFileData::Unlock(void*) {}

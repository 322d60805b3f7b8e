#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/FileSystems/Memory/MemoryFileData.h"

#include <condition_variable>
#include <mutex>

// A stream buffer between one writing thread and one reading thread. Positions count from the start
// of the stream; the reader frees what it no longer needs with Discard, and freed blocks are reused.
// With blocking on, the writer waits while more than kMaxUnreadBlocks blocks of unread data are
// held, so memory stays bounded for a stream of any length.
class RingBufferMemoryFileData final : public MemoryFileData
{
public:
    static constexpr uint64_t kMaxUnreadBlocks = 7;

    RingBufferMemoryFileData(MemoryLabel label, uint64_t blockSize);
    // Wakes a waiting writer before the blocks go.
    ~RingBufferMemoryFileData() override;

    // A ring buffer has no contiguous content: false, no block.
    bool Lock(void*& data) override;
    void Unlock(void* data) override;
    // Copies what is held from the position on; never waits, so it may return fewer bytes than
    // asked while the writer is behind. A discarded position gives 0.
    uint64_t Read(uint64_t position, uint64_t size, void* destination) override;
    // Writes continue the stream: a position past its end (a gap) or before what is held takes
    // nothing. May wait for the reader when blocking is on.
    uint64_t Write(uint64_t position, uint64_t size, const void* source) override;
    // The stream cannot be resized: nothing happens.
    void SetSize(uint64_t size) override;
    // Bytes written so far.
    uint64_t GetSize() override;

    // Frees the blocks that end before the position (a block ending exactly there is kept) and
    // wakes a waiting writer when any was freed.
    void Discard(uint64_t position);
    // On: the writer waits when too much is unread (wake-ups given before are dropped). Off: it
    // never waits, and a waiting writer goes on.
    void SetBlocking(bool blocking);

private:
    // A block of the stream with room for at most `room` bytes at the position, waiting first when
    // the writer must; null when the position is not writable.
    uint8_t* GetWritePointer(uint64_t position, uint64_t& room);
    void SignalWakeUp();
    void WaitForWakeUp();

    MemoryLabel m_Label;
    uint64_t m_Discarded;
    dynamic_array<uint8_t*> m_ActiveBlocks;
    dynamic_array<uint8_t*> m_FreeBlocks;
    uint64_t m_Filled;
    uint64_t m_BlockSize;
    Mutex m_Lock;
    bool m_Closed;
    bool m_NonBlocking;

    // The writer's wake-up: a count of signals, like a semaphore that can be emptied.
    std::mutex m_WakeUpLock;
    std::condition_variable m_WakeUpCondition;
    int m_WakeUps;
};

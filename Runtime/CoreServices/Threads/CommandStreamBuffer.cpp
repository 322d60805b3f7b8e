#include "Runtime/CoreServices/Threads/CommandStreamBuffer.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryAllocation.h"
#include "Runtime/CoreServices/Threads/Semaphore.h"

#include <algorithm>
#include <ctime>
#include <sched.h>

namespace
{
uint32_t RoundUp(uint32_t value, uint32_t granule)
{
    return (value + granule - 1) / granule * granule;
}

// Where a chunk of streamed data starts: aligned only for alignments of 5 or more.
uint32_t ChunkStart(uint32_t position, uint32_t alignment)
{
    return alignment >= 5 ? RoundUp(position, alignment) : position;
}

uint32_t ChunkSpan(uint32_t length, uint32_t alignment)
{
    return RoundUp(length, std::max(4u, alignment));
}

int64_t MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The signed distance from one stream offset to another, taken modulo 2^32.
int64_t StreamDistance(uint32_t from, uint32_t to)
{
    return static_cast<int32_t>(to - from);
}
}

CommandStreamBuffer::CommandStreamBuffer()
    : m_Mode(kModeReadOnly),
      m_Buffer(nullptr),
      m_Size(0),
      m_GrowStep(kDefaultGrowStep),
      m_SpinCount(kDefaultSpinCount),
      m_WriterSemaphore(nullptr),
      m_ReaderSemaphore(nullptr),
      m_ReaderWaitCallback(nullptr),
      m_WriterWaitCallback(nullptr),
      m_ReaderIdleCallback(nullptr),
      m_ReadPublished(0),
      m_ReaderWaiting(0),
      m_ReaderWaitTime(0),
      m_WritePublished(0),
      m_WriterWaiting(0),
      m_WriterWaitTime(0)
{
    ResetPositions();
}

CommandStreamBuffer::CommandStreamBuffer(Mode mode, uint32_t size) : CommandStreamBuffer()
{
    Create(mode, size);
}

CommandStreamBuffer::~CommandStreamBuffer()
{
    Destroy();
}

void CommandStreamBuffer::ResetPositions()
{
    m_ReadPosition = m_ReadLimit = m_ReadWrapBase = 0;
    m_WritePosition = m_WriteLimit = m_WriteWrapBase = 0;
    m_ReadPublished.store(0, std::memory_order_relaxed);
    m_WritePublished.store(0, std::memory_order_relaxed);
}

void CommandStreamBuffer::Create(Mode mode, uint32_t size)
{
    KS_ASSERT(mode == kModeThreaded || mode == kModeGrowable);
    KS_ASSERT(size <= kMaxSize && (mode != kModeThreaded || size > 0));
    Destroy();
    m_Mode = mode;
    m_Size = size;
    if (size != 0)
        m_Buffer = static_cast<uint8_t*>(
            AllocateWithLabel(size, 64, MemoryLabel::Utility, kAllocateOptionNone, __FILE__, __LINE__));
    ResetPositions();
    m_WriteLimit = m_Buffer != nullptr ? size : 0;
    if (mode == kModeThreaded)
    {
        m_WriterSemaphore = new Semaphore();
        m_ReaderSemaphore = new Semaphore();
    }
}

void CommandStreamBuffer::CreateReadOnly(const void* bytes, uint32_t size)
{
    Destroy();
    m_Mode = kModeReadOnly;
    m_Buffer = static_cast<uint8_t*>(const_cast<void*>(bytes));
    m_Size = size;
    m_ReadLimit = size;
    m_WritePublished.store(size, std::memory_order_relaxed);
}

void CommandStreamBuffer::Destroy()
{
    if (m_Mode != kModeReadOnly)
        FreeWithLabel(m_Buffer, MemoryLabel::Utility);
    delete m_WriterSemaphore;
    delete m_ReaderSemaphore;
    m_WriterSemaphore = nullptr;
    m_ReaderSemaphore = nullptr;
    m_Mode = kModeReadOnly;
    m_Buffer = nullptr;
    m_Size = 0;
    ResetPositions();
}

void CommandStreamBuffer::ResetGrowable()
{
    KS_ASSERT(m_Mode == kModeGrowable);
    ResetPositions();
    m_WriteLimit = m_Size;
}

void CommandStreamBuffer::SetStreamOffset(uint32_t offset)
{
    KS_ASSERT(m_ReadPosition == 0 && m_WritePosition == 0);
    m_ReadWrapBase = m_WriteWrapBase = offset;
    m_ReadPublished.store(offset, std::memory_order_relaxed);
    m_WritePublished.store(offset, std::memory_order_relaxed);
}

uint32_t CommandStreamBuffer::GetCurrentSize() const
{
    return m_Mode == kModeGrowable ? m_WritePosition : m_Size;
}

uint32_t CommandStreamBuffer::ComputeWriteLimit(uint32_t readPublished) const
{
    // The writer may fill the ring up to one pass ahead of what the reader has released.
    return static_cast<uint32_t>(
        std::clamp<int64_t>(m_Size + StreamDistance(m_WriteWrapBase, readPublished), 0, m_Size));
}

uint32_t CommandStreamBuffer::ComputeReadLimit(uint32_t writePublished) const
{
    return static_cast<uint32_t>(std::clamp<int64_t>(StreamDistance(m_ReadWrapBase, writePublished), 0, m_Size));
}

bool CommandStreamBuffer::Grow(uint32_t start, uint32_t end)
{
    const uint64_t grown = std::max<uint64_t>(uint64_t(m_Size) + std::max(end - start, m_GrowStep), end);
    KS_ERROR_RETURN_IF(grown > kMaxSize, false, "A command stream cannot grow past %u bytes (%llu asked for)", kMaxSize,
                       static_cast<unsigned long long>(grown));
    void* buffer = ReallocateWithLabel(m_Buffer, static_cast<size_t>(grown), 16, MemoryLabel::Utility,
                                       kAllocateOptionNone, __FILE__, __LINE__);
    if (buffer == nullptr)
        return false; // reported by the memory manager; the old buffer stays
    m_Buffer = static_cast<uint8_t*>(buffer);
    m_Size = static_cast<uint32_t>(grown);
    m_WriteLimit = m_Size;
    return true;
}

bool CommandStreamBuffer::FitInRing(uint32_t& start, uint32_t& end, uint32_t& position, uint32_t& wrapBase,
                                    const char* request) const
{
    // Nothing frees room for a request larger than the ring: the other side would wait for ever.
    KS_ERROR_RETURN_IF(end - start > m_Size, false,
                       "A command stream %s of %u bytes is larger than its ring of %u bytes", request, end - start,
                       m_Size);
    // A request that passes the end moves to the start, and the side begins its next pass.
    if (end > m_Size)
    {
        end -= start;
        start = 0;
        position = 0;
        wrapBase += m_Size;
    }
    return true;
}

bool CommandStreamBuffer::ReserveWriteSpace(uint32_t& start, uint32_t& end)
{
    KS_ERROR_RETURN_IF(m_Mode == kModeReadOnly, false, "A read-only command stream cannot be written to");
    if (m_Mode == kModeGrowable)
        return Grow(start, end);
    // The reader makes room only by reading, so what is written so far becomes readable before
    // this side can wait for it: a writer that submits seldom never waits on data it holds back.
    SubmitWrites();
    if (!FitInRing(start, end, m_WritePosition, m_WriteWrapBase, "write"))
        return false;
    m_WriteLimit = ComputeWriteLimit(m_ReadPublished.load(std::memory_order_acquire));
    if (end > m_WriteLimit)
        WaitForReader(end);
    return true;
}

bool CommandStreamBuffer::HandleReadOverflow(uint32_t& start, uint32_t& end)
{
    if (m_Mode != kModeThreaded)
    {
        // Nobody writes on while a growable or read-only stream is read.
        m_ReadLimit = ComputeReadLimit(m_WritePublished.load(std::memory_order_acquire));
        KS_ERROR_RETURN_IF(end > m_ReadLimit, false, "A command stream read up to byte %u passes its end at %u", end,
                           m_ReadLimit);
        return true;
    }
    // The bytes a wrap skips at the ring's end are nobody's; when the reader holds nothing else,
    // they are released at once, or a writer that needs them for a record longer than what was
    // released would wait for a reader that is waiting for that record.
    const bool holdsNothing = m_ReadPublished.load(std::memory_order_relaxed) == m_ReadWrapBase + m_ReadPosition;
    const uint32_t wrapBase = m_ReadWrapBase;
    if (!FitInRing(start, end, m_ReadPosition, m_ReadWrapBase, "read"))
        return false;
    if (holdsNothing && m_ReadWrapBase != wrapBase)
        ReleaseReadData();
    m_ReadLimit = ComputeReadLimit(m_WritePublished.load(std::memory_order_acquire));
    if (end > m_ReadLimit)
        WaitForWriter(end);
    return true;
}

void CommandStreamBuffer::WaitForReader(uint32_t end)
{
    for (int spins = 0;; ++spins)
    {
        const uint32_t seen = m_ReadPublished.load(std::memory_order_acquire);
        m_WriteLimit = ComputeWriteLimit(seen);
        if (end <= m_WriteLimit)
            return;
        if (spins >= m_SpinCount)
            SleepOnce(m_WriterWaiting, *m_WriterSemaphore, m_ReaderWaiting, *m_ReaderSemaphore, m_ReadPublished, seen,
                      m_WriterWaitCallback, m_WriterWaitTime);
    }
}

void CommandStreamBuffer::WaitForWriter(uint32_t end)
{
    for (int spins = 0;;)
    {
        const uint32_t seen = m_WritePublished.load(std::memory_order_acquire);
        m_ReadLimit = ComputeReadLimit(seen);
        if (end <= m_ReadLimit)
            return;
        if (spins >= m_SpinCount)
        {
            SleepOnce(m_ReaderWaiting, *m_ReaderSemaphore, m_WriterWaiting, *m_WriterSemaphore, m_WritePublished, seen,
                      m_ReaderWaitCallback, m_ReaderWaitTime);
            continue;
        }
        ++spins;
        if (m_ReaderIdleCallback != nullptr)
        {
            if (m_ReaderIdleCallback())
                spins = 0;
        }
        else
            sched_yield();
    }
}

void CommandStreamBuffer::SleepOnce(std::atomic<int32_t>& waiting, Semaphore& semaphore,
                                    std::atomic<int32_t>& otherWaiting, Semaphore& otherSemaphore,
                                    const std::atomic<uint32_t>& otherPublished, uint32_t seen, WaitCallback callback,
                                    double& waitTime)
{
    waiting.fetch_add(1, std::memory_order_seq_cst);
    // The other side may have moved on before it could see the announcement: then this side
    // sends its own wake-up, so the wait below returns at once.
    if (otherPublished.load(std::memory_order_seq_cst) != seen)
        Wake(waiting, semaphore);
    Wake(otherWaiting, otherSemaphore);
    if (callback != nullptr)
        callback(true);
    const int64_t start = MonotonicNanoseconds();
    semaphore.WaitForSignal();
    waitTime += static_cast<float>((MonotonicNanoseconds() - start) * 1e-9);
    if (callback != nullptr)
        callback(false);
}

void CommandStreamBuffer::Wake(std::atomic<int32_t>& waiting, Semaphore& semaphore)
{
    int32_t expected = 1;
    if (waiting.load(std::memory_order_seq_cst) == 1 &&
        waiting.compare_exchange_strong(expected, 0, std::memory_order_seq_cst))
        semaphore.Signal();
}

void* CommandStreamBuffer::GetWriteDataPointer(uint32_t size, uint32_t alignment)
{
    uint32_t start = AlignUp(m_WritePosition, alignment);
    uint32_t end = start + size;
    if (end > m_WriteLimit && !ReserveWriteSpace(start, end))
        return nullptr;
    m_WritePosition = end;
    return m_Buffer + start;
}

const void* CommandStreamBuffer::GetReadDataPointer(uint32_t size, uint32_t alignment)
{
    uint32_t start = AlignUp(m_ReadPosition, alignment);
    uint32_t end = start + size;
    if (end > m_ReadLimit && !HandleReadOverflow(start, end))
        return nullptr;
    m_ReadPosition = end;
    return m_Buffer + start;
}

void CommandStreamBuffer::SubmitWrites()
{
    m_WritePublished.store(m_WriteWrapBase + m_WritePosition, std::memory_order_seq_cst);
    if (m_Mode == kModeThreaded)
        Wake(m_ReaderWaiting, *m_ReaderSemaphore);
}

void CommandStreamBuffer::ReleaseReadData()
{
    m_ReadPublished.store(m_ReadWrapBase + m_ReadPosition, std::memory_order_seq_cst);
    if (m_Mode == kModeThreaded)
        Wake(m_WriterWaiting, *m_WriterSemaphore);
}

bool CommandStreamBuffer::WriteStreamingData(const void* data, uint32_t size, uint32_t alignment, uint32_t chunkSize)
{
    KS_ASSERT(chunkSize > 0);
    if (!WriteValue(size))
        return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (uint32_t offset = 0; offset < size; offset += chunkSize)
    {
        const uint32_t length = std::min(chunkSize, size - offset);
        uint32_t start = ChunkStart(m_WritePosition, alignment);
        uint32_t end = start + ChunkSpan(length, alignment);
        if (end > m_WriteLimit && !ReserveWriteSpace(start, end))
            return false;
        memcpy(m_Buffer + start, bytes + offset, length);
        m_WritePosition = end;
        if (!WriteValue(kStreamingChunkMarker))
            return false;
        SubmitWrites();
    }
    SubmitWrites();
    return true;
}

bool CommandStreamBuffer::ReadStreamingData(void* destination, uint32_t size, uint32_t alignment, uint32_t chunkSize)
{
    KS_ASSERT(chunkSize > 0);
    uint32_t streamedSize = 0;
    if (!ReadValue(streamedSize))
        return false;
    KS_ASSERT(streamedSize == size);
    // Every chunk releases what came before it anyway; the size word goes at once, so a chunk as
    // large as a small ring has all of it.
    ReleaseReadData();
    uint8_t* bytes = static_cast<uint8_t*>(destination);
    for (uint32_t offset = 0; offset < size; offset += chunkSize)
    {
        const uint32_t length = std::min(chunkSize, size - offset);
        uint32_t start = ChunkStart(m_ReadPosition, alignment);
        uint32_t end = start + ChunkSpan(length, alignment);
        if (end > m_ReadLimit && !HandleReadOverflow(start, end))
            return false;
        if (bytes != nullptr)
            memcpy(bytes + offset, m_Buffer + start, length);
        m_ReadPosition = end;
        // Copied out: the chunk's room goes back before the marker, which may lie past a wrap the
        // writer can only reach with that room.
        ReleaseReadData();
        uint32_t marker = 0;
        if (!ReadValue(marker))
            return false;
        KS_ASSERT(marker == kStreamingChunkMarker);
        ReleaseReadData();
    }
    return true;
}

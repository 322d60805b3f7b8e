#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <type_traits>

class Semaphore;

// A byte stream from exactly one writing thread to one reading thread, without locks: each side
// owns its positions and publishes its progress through one 32-bit stream offset. Three modes: a
// ring shared by the two threads (the writer waits while the ring is full, the reader while it
// is empty; both spin first, then sleep), a growable buffer that one thread fills for a later
// replay, and a read-only view over bytes that already exist.
//
// Stream offsets (a wrap base, the bytes of earlier passes, plus a position) are kept in 32 bits
// and wrap after 4 GiB of traffic, so every distance between two of them is taken modulo 2^32.
class CommandStreamBuffer
{
public:
    enum Mode : int32_t
    {
        kModeThreaded = 0,
        kModeReadOnly = 1,
        kModeGrowable = 2,
    };

    static constexpr uint32_t kDefaultGrowStep = 8192;
    static constexpr int kDefaultSpinCount = 10000;
    // Follows every chunk of streamed data.
    static constexpr uint32_t kStreamingChunkMarker = 1234;
    // Distances between stream offsets must stay unambiguous in 32 bits.
    static constexpr uint32_t kMaxSize = 1u << 30;

    // Called with true before a side sleeps and with false after it wakes.
    typedef void (*WaitCallback)(bool sleeping);
    // Polled by a waiting reader; true restarts its spinning.
    typedef bool (*IdleCallback)();

    CommandStreamBuffer();
    CommandStreamBuffer(Mode mode, uint32_t size);
    ~CommandStreamBuffer();
    CommandStreamBuffer(const CommandStreamBuffer&) = delete;
    CommandStreamBuffer& operator=(const CommandStreamBuffer&) = delete;

    // A ring or a growable buffer of the given size (label Utility, 64-byte aligned).
    void Create(Mode mode, uint32_t size);
    // Reads the given bytes, which stay the caller's.
    void CreateReadOnly(const void* bytes, uint32_t size);
    // Frees what Create allocated and returns to the constructed state.
    void Destroy();
    // Empties a growable buffer for refilling; it keeps its memory.
    void ResetGrowable();
    // Starts an empty stream's offsets at the given value instead of 0, as if that many bytes
    // had passed already (a long-running stream reaches every value).
    void SetStreamOffset(uint32_t offset);

    Mode GetMode() const { return m_Mode; }
    // The bytes written so far of a growable buffer, else the buffer size.
    uint32_t GetCurrentSize() const;
    uint8_t* GetBuffer() const { return m_Buffer; }
    // Writers send payloads larger than this with WriteStreamingData.
    uint32_t GetHalfBufferSize() const { return m_Size / 2; }

    void SetWriterWaitCallback(WaitCallback callback) { m_WriterWaitCallback = callback; }
    void SetReaderWaitCallback(WaitCallback callback) { m_ReaderWaitCallback = callback; }
    void SetReaderIdleCallback(IdleCallback callback) { m_ReaderIdleCallback = callback; }
    // Polls of the other side's progress before a waiting side sleeps. A stream whose reader need
    // not start at once takes 0: each spin is CPU time the machine could give the writer.
    void SetSpinCount(int spins) { m_SpinCount = spins < 0 ? 0 : spins; }
    // Seconds each side has slept; read them on that side's thread or after it stopped.
    double GetWriterWaitTime() const { return m_WriterWaitTime; }
    double GetReaderWaitTime() const { return m_ReaderWaitTime; }

    uint32_t GetWritePosition() const { return m_WritePosition; }
    uint32_t GetWriteWrapBase() const { return m_WriteWrapBase; }
    uint32_t GetReadPosition() const { return m_ReadPosition; }
    uint32_t GetReadWrapBase() const { return m_ReadWrapBase; }

    // Writer side. A write that can never fit (larger than the ring, or into a read-only view)
    // is refused with a logged error and returns false; nothing is written then.
    template<class T>
    bool WriteValue(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        uint32_t start = AlignUp(m_WritePosition, alignof(T));
        uint32_t end = start + static_cast<uint32_t>(sizeof(T));
        if (end > m_WriteLimit && !ReserveWriteSpace(start, end))
            return false;
        memcpy(m_Buffer + start, &value, sizeof(T));
        m_WritePosition = end;
        return true;
    }
    // The 32-bit size, then chunks of at most chunkSize bytes, each at a position aligned to the
    // alignment (when it is 5 or more), taking its length rounded up to max(4, alignment) and
    // followed by kStreamingChunkMarker. Each chunk is submitted, so the reader starts on it while
    // the next one is written.
    bool WriteStreamingData(const void* data, uint32_t size, uint32_t alignment, uint32_t chunkSize);
    // Reserves size contiguous bytes at the alignment (a power of two) and returns them for the
    // caller to fill before the next submit; null when they can never fit. A growable buffer may
    // move on a later write, so fill them before writing on.
    void* GetWriteDataPointer(uint32_t size, uint32_t alignment);
    // Lets the reader see everything written so far.
    void SubmitWrites();
    // Makes [start, end) writable, moving a request that passes the ring's end to its start and
    // waiting for the reader while the ring is full; a growable buffer grows instead.
    bool ReserveWriteSpace(uint32_t& start, uint32_t& end);

    // Reader side. A read that can never be served (larger than the ring, or past the end of a
    // growable or read-only stream) is refused with a logged error; the value is zeroed then.
    template<class T>
    bool ReadValue(T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        uint32_t start = AlignUp(m_ReadPosition, alignof(T));
        uint32_t end = start + static_cast<uint32_t>(sizeof(T));
        if (end > m_ReadLimit && !HandleReadOverflow(start, end))
        {
            memset(static_cast<void*>(&value), 0, sizeof(T));
            return false;
        }
        memcpy(static_cast<void*>(&value), m_Buffer + start, sizeof(T));
        m_ReadPosition = end;
        return true;
    }
    // Reads what WriteStreamingData wrote with the same arguments, into the destination when one
    // is given, releasing each chunk as soon as it is read.
    bool ReadStreamingData(void* destination, uint32_t size, uint32_t alignment, uint32_t chunkSize);
    // The reader's mirror of GetWriteDataPointer: the same size and alignment give the same bytes,
    // read in place until they are released.
    const void* GetReadDataPointer(uint32_t size, uint32_t alignment);
    // Lets the writer reuse everything read so far.
    void ReleaseReadData();
    // Makes [start, end) readable: the reader's mirror of ReserveWriteSpace.
    bool HandleReadOverflow(uint32_t& start, uint32_t& end);

private:
    static uint32_t AlignUp(uint32_t value, uint32_t alignment) { return (value + alignment - 1) & ~(alignment - 1); }

    bool Grow(uint32_t start, uint32_t end);
    bool FitInRing(uint32_t& start, uint32_t& end, uint32_t& position, uint32_t& wrapBase, const char* request) const;
    uint32_t ComputeWriteLimit(uint32_t readPublished) const;
    uint32_t ComputeReadLimit(uint32_t writePublished) const;
    void WaitForReader(uint32_t end);
    void WaitForWriter(uint32_t end);
    // Announces that this side sleeps, makes sure no wake-up is lost, and sleeps once.
    void SleepOnce(std::atomic<int32_t>& waiting, Semaphore& semaphore, std::atomic<int32_t>& otherWaiting,
                   Semaphore& otherSemaphore, const std::atomic<uint32_t>& otherPublished, uint32_t seen,
                   WaitCallback callback, double& waitTime);
    static void Wake(std::atomic<int32_t>& waiting, Semaphore& semaphore);
    void ResetPositions();

    Mode m_Mode;
    uint8_t* m_Buffer;
    uint32_t m_Size;
    uint32_t m_GrowStep;
    int m_SpinCount;
    Semaphore* m_WriterSemaphore;
    Semaphore* m_ReaderSemaphore;
    WaitCallback m_ReaderWaitCallback;
    WaitCallback m_WriterWaitCallback;
    IdleCallback m_ReaderIdleCallback;

    // The reader's fields, on a cache line of their own.
    alignas(64) std::atomic<uint32_t> m_ReadPublished;
    std::atomic<int32_t> m_ReaderWaiting;
    uint32_t m_ReadPosition;
    uint32_t m_ReadLimit;
    uint32_t m_ReadWrapBase;
    double m_ReaderWaitTime;

    // The writer's fields, on the next line.
    alignas(64) std::atomic<uint32_t> m_WritePublished;
    std::atomic<int32_t> m_WriterWaiting;
    uint32_t m_WritePosition;
    uint32_t m_WriteLimit;
    uint32_t m_WriteWrapBase;
    double m_WriterWaitTime;
};

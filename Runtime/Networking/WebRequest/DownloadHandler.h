#pragma once

#include "Runtime/Networking/WebRequest/ScriptBoundTransferHandler.h"

#include <atomic>
#include <cstdint>

// The sink of a transfer's body. Its receive, expect and complete operations run on the
// transport's thread (completion and failure also on the request's job thread); the done flag and
// the counts may be read from any thread, the data once the transfer has ended.
class DownloadHandler : public ScriptBoundTransferHandler
{
public:
    // Takes one chunk of the body; answers the number of bytes taken (fewer than given when it
    // cannot keep them, which ends the transfer as out of memory).
    virtual uint32_t OnReceiveData(const void* bytes, uint32_t length) = 0;
    // The transport announces the body length it expects.
    virtual void OnExpectLength(uint64_t length) = 0;
    // The transfer has ended successfully.
    virtual void OnComplete() { m_Done.store(true, std::memory_order_release); }
    // The transfer has ended with an error or was aborted.
    virtual void OnFailed() {}
    // Before the first send of a request; a result code, 0 to go on.
    virtual int32_t OnPrepare() { return 0; }
    // Whether received data still waits to be handed to the main thread.
    virtual bool HasPendingData() const { return false; }
    virtual const uint8_t* GetData() const = 0;
    virtual uint64_t GetExpectedLength() const = 0;
    virtual uint64_t GetSize() const = 0;
    // 0 to 1.
    virtual float GetProgress() const = 0;

    bool IsDone() const { return m_Done.load(std::memory_order_acquire); }
    uint64_t GetBytesReceived() const { return m_BytesReceived.load(std::memory_order_acquire); }

protected:
    void AddBytesReceived(uint64_t count) { m_BytesReceived.fetch_add(count, std::memory_order_acq_rel); }

private:
    std::atomic<bool> m_Done{false};
    std::atomic<uint64_t> m_BytesReceived{0};
};

// A download handler that keeps the raw bytes in a growing buffer: a full buffer doubles, or grows
// to exactly what is needed when doubling is not enough. An announced length is kept apart for the
// progress; at most kMaxReservation bytes of it are reserved up front, so that a server's claim
// alone cannot make the handler take a huge block. A buffer that cannot grow takes nothing more.
class DownloadHandlerBuffer : public DownloadHandler
{
public:
    static constexpr uint64_t kMaxReservation = 16u * 1024 * 1024;

    uint32_t OnReceiveData(const void* bytes, uint32_t length) override;
    void OnExpectLength(uint64_t length) override;
    const uint8_t* GetData() const override { return m_Data; }
    // The capacity, or the announced length when that is larger.
    uint64_t GetExpectedLength() const override;
    uint64_t GetSize() const override { return m_Size.load(std::memory_order_acquire); }
    uint64_t GetCapacity() const { return m_Capacity.load(std::memory_order_acquire); }
    // 1 when done; else size over the expected length when there is one; else 0.5.
    float GetProgress() const override;

protected:
    ~DownloadHandlerBuffer() override;

private:
    // Grows the buffer to the capacity; false, with the buffer as it was, when memory runs out.
    bool Reserve(uint64_t capacity);

    uint8_t* m_Data = nullptr;
    // Written on the transport's thread; read by progress queries from any thread.
    std::atomic<uint64_t> m_Size{0};
    std::atomic<uint64_t> m_Capacity{0};
    std::atomic<uint64_t> m_Announced{0};
};

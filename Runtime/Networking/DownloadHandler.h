#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <atomic>
#include <cstdint>

// The sink of a transfer's body. Reference counted: the last Release destroys it. Its receive,
// expect and complete operations run on the transport's thread; the done flag and the counts may
// be read from any thread, the data once the transfer has ended.
class DownloadHandler
{
public:
    DownloadHandler() = default;
    DownloadHandler(const DownloadHandler&) = delete;
    DownloadHandler& operator=(const DownloadHandler&) = delete;

    void Retain();
    void Release();

    // Takes one chunk of the body; answers the number of bytes taken.
    virtual uint32_t OnReceiveData(const void* bytes, uint32_t length) = 0;
    // The transport announces the body length it expects.
    virtual void OnExpectLength(uint64_t length) = 0;
    // The transfer has ended successfully.
    virtual void OnComplete() { m_Done.store(true, std::memory_order_release); }
    // The transfer has ended with an error or was aborted.
    virtual void OnFailed() {}
    virtual const uint8_t* GetData() const = 0;
    virtual uint64_t GetExpectedLength() const = 0;
    virtual uint64_t GetSize() const = 0;
    virtual float GetProgress() const = 0;

    bool IsDone() const { return m_Done.load(std::memory_order_acquire); }

protected:
    virtual ~DownloadHandler() = default;

private:
    std::atomic<bool> m_Done{false};
    std::atomic<int32_t> m_References{1};
};

// A download handler that keeps the raw bytes in a growing buffer. An announced length is kept for
// the progress; at most kMaxReservation bytes of it are reserved up front, so that a server's
// claim alone cannot make it allocate a huge block.
class DownloadHandlerBuffer : public DownloadHandler
{
public:
    static constexpr uint64_t kMaxReservation = 16u * 1024 * 1024;

    DownloadHandlerBuffer();

    uint32_t OnReceiveData(const void* bytes, uint32_t length) override;
    void OnExpectLength(uint64_t length) override;
    const uint8_t* GetData() const override { return m_Data.data(); }
    // The largest length announced so far.
    uint64_t GetExpectedLength() const override { return m_Expected.load(std::memory_order_acquire); }
    uint64_t GetSize() const override { return m_Received.load(std::memory_order_acquire); }
    // 1 when done; else received / expected once a length was announced; else 0.5.
    float GetProgress() const override;

private:
    dynamic_array<uint8_t> m_Data;
    std::atomic<uint64_t> m_Received{0};
    std::atomic<uint64_t> m_Expected{0};
};

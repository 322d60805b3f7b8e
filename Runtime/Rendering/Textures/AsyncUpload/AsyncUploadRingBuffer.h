#pragma once

#include "Runtime/CoreServices/Memory/MemoryLabel.h"

#include <atomic>
#include <cstdint>

// A ring of bytes that one producer takes from and one consumer releases to, in the order taken.
// Taking wraps to the start when the tail is too short and the start is free; releasing follows
// the taker around the end mark where it wrapped.
class AsyncUploadRingBuffer
{
public:
    AsyncUploadRingBuffer() = default;
    ~AsyncUploadRingBuffer() { Free(); }
    AsyncUploadRingBuffer(const AsyncUploadRingBuffer&) = delete;
    AsyncUploadRingBuffer& operator=(const AsyncUploadRingBuffer&) = delete;

    // Replaces the buffer by one of at least size bytes (the next power of two), empty; false when
    // no memory was left (the ring is then freed).
    bool Allocate(uint64_t size, MemoryLabel label);
    void Free();

    // The next size contiguous bytes, or null when they do not fit now.
    uint8_t* Take(uint64_t size);
    // Gives back the oldest size bytes taken.
    void Release(uint64_t size);

    bool HasBuffer() const { return m_Buffer != nullptr; }
    uint64_t GetCapacity() const { return m_Capacity; }

private:
    uint8_t* m_Buffer = nullptr;
    uint64_t m_Capacity = 0;
    MemoryLabel m_Label = MemoryLabel::GfxDevice;
    std::atomic<uint64_t> m_Read{0};
    std::atomic<uint64_t> m_Write{0};
    std::atomic<uint32_t> m_Wrapped{0};
    std::atomic<uint64_t> m_EndMark{0};
};

/*
 * Gathers arriving chunks in one block that Reserve enlarges, and publishes size, capacity and
 * announced length as atomics, so that progress can be read on other threads while the transport
 * still writes.
 */
#include "Runtime/Networking/WebRequest/DownloadHandler.h"

#include <algorithm>
#include <cstring>
#include <limits>

DownloadHandlerBuffer::~DownloadHandlerBuffer()
{
    KS_FREE(m_Data, MemoryLabel::WebRequest);
}

bool DownloadHandlerBuffer::Reserve(uint64_t capacity)
{
    if (capacity <= GetCapacity())
        return true;
    if (capacity > std::numeric_limits<size_t>::max())
        return false;
    void* grown = ReallocateWithLabel(m_Data, static_cast<size_t>(capacity), 16, MemoryLabel::WebRequest,
                                      kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
    if (grown == nullptr)
        return false;
    m_Data = static_cast<uint8_t*>(grown);
    m_Capacity.store(capacity, std::memory_order_release);
    return true;
}

uint32_t DownloadHandlerBuffer::OnReceiveData(const void* bytes, uint32_t length)
{
    if (length == 0)
        return 0;
    const uint64_t size = GetSize();
    if (size > std::numeric_limits<uint64_t>::max() - length)
        return 0;
    const uint64_t needed = size + length;
    const uint64_t capacity = GetCapacity();
    if (needed > capacity)
    {
        // With a capacity of 100 and 90 bytes used, 20 more need 110 and get 200, while 300 more
        // need 390 and get exactly that. An empty buffer doubles to 0 and so takes the size of its
        // first chunk.
        const uint64_t doubled = capacity <= std::numeric_limits<uint64_t>::max() / 2 ? capacity * 2 : needed;
        if (!Reserve(std::max(doubled, needed)))
            return 0;
    }
    memcpy(m_Data + size, bytes, length);
    // Stored after the copy, so that the published size does not cover bytes still to be written.
    m_Size.store(needed, std::memory_order_release);
    AddBytesReceived(length);
    return length;
}

void DownloadHandlerBuffer::OnExpectLength(uint64_t length)
{
    if (length > m_Announced.load(std::memory_order_acquire))
        m_Announced.store(length, std::memory_order_release);
    // A reservation that memory cannot serve is no failure: the buffer grows with what arrives.
    Reserve(std::min(length, kMaxReservation));
}

uint64_t DownloadHandlerBuffer::GetExpectedLength() const
{
    return std::max(GetCapacity(), m_Announced.load(std::memory_order_acquire));
}

float DownloadHandlerBuffer::GetProgress() const
{
    if (IsDone())
        return 1.0f;
    const uint64_t expected = GetExpectedLength();
    if (expected == 0)
        return 0.5f;
    // The expected length is read before the size, and a chunk may land in between: 100 expected
    // and 150 stored by then would give 1.5 without the cap.
    return std::min(1.0f, static_cast<float>(GetSize()) / static_cast<float>(expected));
}

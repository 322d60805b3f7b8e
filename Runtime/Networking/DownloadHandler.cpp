/*
 * Keeps a transfer's body in memory and publishes its counts through atomics, so other threads can
 * follow progress while the transport appends.
 */
#include "Runtime/Networking/DownloadHandler.h"

#include <algorithm>
#include <cstring>

void DownloadHandler::Retain()
{
    m_References.fetch_add(1, std::memory_order_relaxed);
}

void DownloadHandler::Release()
{
    // fetch_sub returns the count before the decrement, so 1 means the last reference has gone.
    if (m_References.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

DownloadHandlerBuffer::DownloadHandlerBuffer() : m_Data(MemoryLabel::WebRequest) {}

uint32_t DownloadHandlerBuffer::OnReceiveData(const void* bytes, uint32_t length)
{
    if (length == 0)
        return 0;
    uint8_t* destination = m_Data.insert_uninitialized(m_Data.size(), length);
    memcpy(destination, bytes, length);
    m_Received.store(m_Data.size(), std::memory_order_release);
    return length;
}

void DownloadHandlerBuffer::OnExpectLength(uint64_t length)
{
    if (length <= GetExpectedLength())
        return;
    m_Expected.store(length, std::memory_order_release);
    m_Data.reserve(static_cast<size_t>(std::min(length, kMaxReservation)));
}

float DownloadHandlerBuffer::GetProgress() const
{
    if (IsDone())
        return 1.0f;
    const uint64_t expected = GetExpectedLength();
    if (expected == 0)
        return 0.5f;
    // 50 of 200 bytes gives 0.25; the cap covers a body longer than announced.
    return std::min(1.0f, static_cast<float>(GetSize()) / static_cast<float>(expected));
}

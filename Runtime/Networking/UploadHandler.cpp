/*
 * Counts the references to a body source and serves a body from a private copy of its bytes: Read
 * copies from the current position and moves it on, and the remaining count and the progress
 * derive from that same position.
 */
#include "Runtime/Networking/UploadHandler.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <algorithm>
#include <cstring>

void UploadHandler::Retain()
{
    m_References.fetch_add(1, std::memory_order_relaxed);
}

void UploadHandler::Release()
{
    if (m_References.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void UploadHandler::OnUploadProgress(uint64_t) {}

UploadHandlerRaw::UploadHandlerRaw(const void* bytes, uint64_t length)
{
    if (bytes == nullptr || length == 0)
        return;
    m_Data = static_cast<uint8_t*>(KS_MALLOC(length, MemoryLabel::WebRequest));
    memcpy(m_Data, bytes, length);
    m_Size = length;
}

UploadHandlerRaw::~UploadHandlerRaw()
{
    KS_FREE(m_Data, MemoryLabel::WebRequest);
}

uint32_t UploadHandlerRaw::Read(void* destination, uint32_t elementSize, uint32_t elementCount)
{
    if (m_Data == nullptr || m_Size == 0)
        return kNoBody;
    if (m_Position >= m_Size)
        return 0;
    const uint64_t wanted = static_cast<uint64_t>(elementSize) * elementCount;
    // Capped one below kNoBody, so that a byte count cannot be mistaken for the answer of a
    // handler without a body. With 8 of 10 bytes read, a request for 4 x 1 copies 2.
    const uint32_t copied = static_cast<uint32_t>(std::min<uint64_t>({wanted, m_Size - m_Position, kNoBody - 1}));
    memcpy(destination, m_Data + m_Position, copied);
    m_Position += copied;
    return copied;
}

uint64_t UploadHandlerRaw::GetRemaining() const
{
    return m_Position < m_Size ? m_Size - m_Position : 0;
}

float UploadHandlerRaw::GetProgress() const
{
    // An absent body counts as fully sent; the test also keeps the division from being 0 / 0.
    if (m_Size == 0)
        return 1.0f;
    return static_cast<float>(m_Position) / static_cast<float>(m_Size);
}

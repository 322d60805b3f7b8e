/*
 * Keeps cooked mesh bytes in one buffer with separate write and read positions, so a cook's output
 * can be read back from the same object. Writes append and reads advance, and neither moves the
 * other's position. A stream over outside bytes can only be read.
 */
#include "Runtime/Physics/MemoryStream.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <cstring>

namespace
{
constexpr uint32_t kMemoryStreamAlignment = 16;
constexpr uint32_t kSmallWriteGrowth = 4096;
}

MemoryStream::MemoryStream(uint32_t capacity) : m_Capacity(capacity)
{
    if (capacity > 0)
        m_Buffer = static_cast<uint8_t*>(KS_MALLOC_ALIGNED(capacity, kMemoryStreamAlignment, MemoryLabel::File));
}

// The const_cast is harmless because write refuses a buffer the stream does not own. Null data
// counts as zero bytes, whatever the size.
MemoryStream::MemoryStream(const void* data, uint32_t size)
    : m_Buffer(static_cast<uint8_t*>(const_cast<void*>(data))),
      m_WrittenLength(data != nullptr ? size : 0),
      m_Capacity(m_WrittenLength),
      m_OwnsBuffer(false)
{
}

MemoryStream::~MemoryStream()
{
    if (m_OwnsBuffer && m_Buffer != nullptr)
        KS_FREE(m_Buffer, MemoryLabel::File);
}

uint32_t MemoryStream::write(const void* source, uint32_t count)
{
    if (!m_OwnsBuffer || count == 0)
        return 0;
    // An exact fit grows too: with capacity 100 and 90 bytes written, 10 more give 100 >= 100 and
    // a new capacity of 4196. The sum is 64-bit so that it cannot wrap.
    if (static_cast<uint64_t>(m_WrittenLength) + count >= m_Capacity)
    {
        // Small writes grow by a whole step so that cooking does not reallocate on each of them.
        const uint64_t growth = count <= kSmallWriteGrowth ? kSmallWriteGrowth : 2ull * count;
        const uint64_t capacity = m_Capacity + growth;
        if (capacity > UINT32_MAX)
            return 0;
        auto* grown = static_cast<uint8_t*>(
            KS_MALLOC_ALIGNED(static_cast<size_t>(capacity), kMemoryStreamAlignment, MemoryLabel::File));
        // The old buffer is still in place here, so a failed growth loses nothing already written.
        if (grown == nullptr)
            return 0;
        if (m_WrittenLength > 0)
            std::memcpy(grown, m_Buffer, m_WrittenLength);
        if (m_Buffer != nullptr)
            KS_FREE(m_Buffer, MemoryLabel::File);
        m_Buffer = grown;
        m_Capacity = static_cast<uint32_t>(capacity);
    }
    std::memcpy(m_Buffer + m_WrittenLength, source, count);
    m_WrittenLength += count;
    return count;
}

uint32_t MemoryStream::read(void* destination, uint32_t count)
{
    // Only written bytes are read: past them the buffer holds nothing the cook wrote.
    const uint32_t left = m_WrittenLength - m_ReadPosition;
    if (count > left)
        count = left;
    if (count > 0)
        std::memcpy(destination, m_Buffer + m_ReadPosition, count);
    m_ReadPosition += count;
    // Less than asked for near the end, and 0 once everything is read.
    return count;
}

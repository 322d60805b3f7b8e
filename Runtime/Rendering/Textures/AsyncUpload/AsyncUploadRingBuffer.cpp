#include "Runtime/Rendering/Textures/AsyncUpload/AsyncUploadRingBuffer.h"

#include "Runtime/CoreServices/Memory/MemoryAllocation.h"

#include <algorithm>

namespace
{
uint64_t NextPowerOfTwo(uint64_t value)
{
    uint64_t power = 1;
    while (power < value && power != 0)
        power <<= 1;
    return power;
}
}

bool AsyncUploadRingBuffer::Allocate(uint64_t size, MemoryLabel label)
{
    Free();
    const uint64_t capacity = NextPowerOfTwo(size);
    if (capacity == 0 || capacity > SIZE_MAX)
        return false;
    m_Buffer = static_cast<uint8_t*>(AllocateWithLabel(static_cast<size_t>(capacity), 16, label,
                                                       kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (m_Buffer == nullptr)
        return false;
    m_Capacity = capacity;
    m_Label = label;
    return true;
}

void AsyncUploadRingBuffer::Free()
{
    if (m_Buffer != nullptr)
        FreeWithLabel(m_Buffer, m_Label);
    m_Buffer = nullptr;
    m_Capacity = 0;
    m_Read.store(0);
    m_Write.store(0);
    m_Wrapped.store(0);
    m_EndMark.store(0);
}

uint8_t* AsyncUploadRingBuffer::Take(uint64_t size)
{
    if (m_Buffer == nullptr)
        return nullptr;
    uint64_t read = m_Read.load(std::memory_order_acquire);
    uint64_t write = m_Write.load(std::memory_order_relaxed);
    if (m_Wrapped.load(std::memory_order_acquire) == 0)
    {
        // An empty ring starts again at the front, so any size up to the capacity fits.
        if (read == write && write != 0)
        {
            read = 0;
            write = 0;
            m_Read.store(0, std::memory_order_release);
        }
        if (m_Capacity - write >= size)
        {
            m_Write.store(write + size, std::memory_order_release);
            return m_Buffer + write;
        }
        // Wrap only when the start leaves room without meeting the reader (one byte stays free).
        if (read <= size)
            return nullptr;
        m_EndMark.store(write, std::memory_order_relaxed);
        m_Write.store(size, std::memory_order_relaxed);
        m_Wrapped.store(1, std::memory_order_release);
        return m_Buffer;
    }
    if (read <= write || read - write - 1 < size)
        return nullptr;
    m_Write.store(write + size, std::memory_order_release);
    return m_Buffer + write;
}

void AsyncUploadRingBuffer::Release(uint64_t size)
{
    uint64_t read = m_Read.load(std::memory_order_relaxed);
    const uint64_t write = m_Write.load(std::memory_order_acquire);
    if (m_Wrapped.load(std::memory_order_acquire) != 0)
    {
        const uint64_t endMark = m_EndMark.load(std::memory_order_relaxed);
        if (read < endMark || write == 0)
        {
            m_Read.store(std::min(read + size, endMark), std::memory_order_release);
            return;
        }
        // The oldest bytes are the ones taken after the wrap.
        read = 0;
        m_Wrapped.store(0, std::memory_order_release);
    }
    m_Read.store(std::min(read + size, write), std::memory_order_release);
}

/*
 * Holds a file's content in one contiguous buffer, either owned or lent by the caller, and serves
 * positioned reads and writes under one mutex. Writes and size changes secure room through Reserve
 * first, then move the end with GrowContent, so that gaps read as zeros. Lock leaves the mutex
 * held until Unlock, so the two calls must be paired.
 */
#include "Runtime/FileSystems/Memory/SingleBlockMemoryFileData.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <algorithm>
#include <cstring>

SingleBlockMemoryFileData::SingleBlockMemoryFileData(MemoryLabel label, void* bytes, uint64_t size, bool takeOwnership)
    : m_Label(label),
      m_Data(nullptr),
      m_Size(0),
      m_Capacity(0),
      m_Owned(true)
{
    if (size == 0)
    {
        // Nothing to hold: bytes handed over are not kept.
        if (bytes != nullptr && takeOwnership)
            KS_FREE(bytes, label);
        return;
    }
    if (bytes != nullptr)
    {
        m_Data = static_cast<uint8_t*>(bytes);
        m_Size = size;
        m_Capacity = size;
        m_Owned = takeOwnership;
    }
    else
        Reserve(size);
}

SingleBlockMemoryFileData::~SingleBlockMemoryFileData()
{
    if (m_Owned)
        KS_FREE(m_Data, m_Label);
}

void SingleBlockMemoryFileData::Reserve(uint64_t capacity)
{
    // A lent buffer does not take this exit, so after any call that goes on the buffer is an owned
    // copy.
    if (capacity <= m_Capacity && m_Owned)
        return;
    uint8_t* buffer = static_cast<uint8_t*>(KS_MALLOC(capacity, m_Label));
    if (m_Size != 0)
        memcpy(buffer, m_Data, std::min(m_Size, capacity));
    if (m_Owned)
        KS_FREE(m_Data, m_Label);
    m_Data = buffer;
    m_Capacity = capacity;
    m_Owned = true;
}

void SingleBlockMemoryFileData::GrowContent(uint64_t size)
{
    if (size > m_Size)
        memset(m_Data + m_Size, 0, size - m_Size);
    m_Size = size;
}

uint64_t SingleBlockMemoryFileData::Read(uint64_t position, uint64_t size, void* destination)
{
    ScopedMutexLock lock(m_Lock);
    if (position >= m_Size)
        return 0;
    const uint64_t count = std::min(size, m_Size - position);
    memcpy(destination, m_Data + position, count);
    return count;
}

uint64_t SingleBlockMemoryFileData::Write(uint64_t position, uint64_t size, const void* source)
{
    ScopedMutexLock lock(m_Lock);
    if (!m_Owned)
    {
        if (position >= m_Capacity)
            return 0;
        size = std::min(size, m_Capacity - position);
    }
    // The second test catches an end that wraps past 64 bits, which would otherwise look like a
    // small one.
    if (size == 0 || position + size < position)
        return 0;
    const uint64_t end = position + size;
    // Doubling spares a run of small appends a copy each: with a capacity of 100, an end of 101
    // gives 200 and an end of 500 gives 500.
    if (end > m_Capacity)
        Reserve(std::max(m_Capacity * 2, end));
    if (end > m_Size)
        GrowContent(end);
    memcpy(m_Data + position, source, size);
    return size;
}

void SingleBlockMemoryFileData::SetSize(uint64_t size)
{
    ScopedMutexLock lock(m_Lock);
    if (size > m_Capacity)
        Reserve(size);
    // A smaller size just moves the end back and keeps the capacity.
    GrowContent(size);
}

uint64_t SingleBlockMemoryFileData::GetSize()
{
    ScopedMutexLock lock(m_Lock);
    return m_Size;
}

bool SingleBlockMemoryFileData::Lock(void*& data)
{
    m_Lock.Lock();
    data = m_Size != 0 ? m_Data : nullptr;
    return true;
}

void SingleBlockMemoryFileData::Unlock(void*)
{
    m_Lock.Unlock();
}

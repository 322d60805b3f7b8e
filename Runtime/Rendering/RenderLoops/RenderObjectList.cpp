/*
 * Manages the storage of a render-object array that either belongs to the list or is borrowed from
 * a caller. Growth always ends in owned storage.
 */
#include "Runtime/Rendering/RenderLoops/RenderObjectList.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <cstring>

RenderObjectList::RenderObjectList(RenderObjectData* storage, size_t count, size_t capacity, MemoryLabel label)
    : m_Data(storage),
      m_Label(label),
      m_Size(count),
      m_Capacity(capacity | kNotOwnedBit)
{
    KS_ASSERT(count <= capacity);
}

RenderObjectData& RenderObjectList::Push()
{
    // capacity() masks out the ownership bit, so borrowed storage is filled to its real limit
    // before it is copied.
    if (m_Size == capacity())
        Grow(m_Size == 0 ? 1 : m_Size * 2);
    return m_Data[m_Size++];
}

void RenderObjectList::Reserve(size_t count)
{
    if (count > capacity())
        Grow(count);
}

void RenderObjectList::Free()
{
    if (OwnsStorage() && m_Data != nullptr)
        KS_FREE(m_Data, m_Label);
    m_Data = nullptr;
    m_Size = 0;
    m_Capacity = 0;
}

RenderObjectData& RenderObjectList::operator[](size_t i)
{
    KS_ASSERT(i < m_Size);
    return m_Data[i];
}

const RenderObjectData& RenderObjectList::operator[](size_t i) const
{
    KS_ASSERT(i < m_Size);
    return m_Data[i];
}

void RenderObjectList::Grow(size_t newCapacity)
{
    // Entries are moved as plain bytes, so RenderObjectData has to stay trivially copyable.
    auto* grown = static_cast<RenderObjectData*>(KS_MALLOC(newCapacity * sizeof(RenderObjectData), m_Label));
    if (m_Size != 0)
        std::memcpy(grown, m_Data, m_Size * sizeof(RenderObjectData));
    if (OwnsStorage() && m_Data != nullptr)
        KS_FREE(m_Data, m_Label);
    m_Data = grown;
    // Stored without the not-owned bit, which makes the list the owner of the new block.
    m_Capacity = newCapacity;
}

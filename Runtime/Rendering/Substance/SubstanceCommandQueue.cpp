/*
 * Keeps commands in one contiguous array that doubles when full and is reused after Reset unless
 * the batch was large. Append, Reset and UseStorage let go of old storage through FreeStorage,
 * which frees only what the queue owns.
 */
#include "Runtime/Rendering/Substance/SubstanceCommandQueue.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <utility>

SubstanceCommandQueue::~SubstanceCommandQueue()
{
    FreeStorage();
}

SubstanceCommand* SubstanceCommandQueue::Append(SubstanceCommandType type)
{
    const uint64_t capacity = GetCapacity();
    if (m_Count + 1 > capacity)
    {
        // Capacity runs 1, 2, 4, 8. Growing moves the records, so pointers from earlier Append
        // calls become invalid.
        const uint64_t grown = capacity == 0 ? 1 : capacity * 2;
        auto* data = static_cast<SubstanceCommand*>(
            KS_MALLOC_ALIGNED(grown * sizeof(SubstanceCommand), alignof(SubstanceCommand), m_Label));
        if (data == nullptr)
        {
            ErrorString("Could not grow the procedural-material command queue");
            return nullptr;
        }
        if (m_Count != 0)
            memcpy(data, m_Data, m_Count * sizeof(SubstanceCommand));
        FreeStorage();
        m_Data = data;
        // The plain number has no kNotOwnedBit, so a queue that was using borrowed storage owns
        // its block from here on.
        m_Capacity = grown;
    }
    SubstanceCommand* command = &m_Data[m_Count++];
    memset(command, 0, sizeof(*command));
    command->type = type;
    return command;
}

void SubstanceCommandQueue::Reset()
{
    // Read before the count is cleared: 32 commands keep the storage, 33 drop it.
    const bool shrink = m_Count >= kShrinkAt;
    m_Count = 0;
    if (!shrink)
        return;
    FreeStorage();
    m_Data = nullptr;
    m_Capacity = 0;
}

void SubstanceCommandQueue::Swap(SubstanceCommandQueue& other)
{
    std::swap(m_Data, other.m_Data);
    // The label travels with its block because KS_FREE needs it.
    std::swap(m_Label, other.m_Label);
    std::swap(m_Count, other.m_Count);
    std::swap(m_Capacity, other.m_Capacity);
}

void SubstanceCommandQueue::UseStorage(SubstanceCommand* storage, uint64_t capacity)
{
    FreeStorage();
    m_Data = storage;
    m_Count = 0;
    m_Capacity = capacity | kNotOwnedBit;
}

void SubstanceCommandQueue::FreeStorage()
{
    if (m_Data != nullptr && OwnsStorage())
        KS_FREE(m_Data, m_Label);
}

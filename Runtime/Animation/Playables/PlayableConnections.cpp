/*
 * Hands out and takes back connection records through one free stack per size class, whose arrays
 * hold 4, 8, 16, 32 or 64 entries. Acquire pops a free record, or allocates one and raises a flag;
 * Refill later sees that flag and stocks the empty classes. Release restores a record's capacity
 * before pushing it, and Grow moves the ports into a record of the next class. Two counters per
 * class track the records allocated and those in use.
 */
#include "Runtime/Animation/Playables/PlayableConnections.h"

#include "Runtime/Animation/Playables/PlayableScheduler.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/AtomicStack.h"

#include <cstring>

namespace
{
constexpr size_t kRecordAlignment = 16;

// A record that doubled in place goes back with its class's capacity, so that every record of a class
// is alike and the large arrays are not kept.
template<class Entry>
void ResetCapacity(dynamic_array<Entry>& entries, size_t capacity)
{
    entries.clear();
    if (entries.capacity() <= capacity)
        return;
    // The array is empty by now, so no entries are carried over. One of the largest class that had
    // doubled to 128 goes back with 64.
    entries.shrink_to_fit();
    entries.reserve(capacity);
}

template<class Entry>
void CopyEntries(dynamic_array<Entry>& to, const dynamic_array<Entry>& from)
{
    to.resize_uninitialized(from.size());
    if (!from.empty())
        memcpy(to.data(), from.data(), from.size() * sizeof(Entry));
}
}

PlayableConnectionsPool::PlayableConnectionsPool()
{
    for (AtomicStack*& stack : m_Free)
        stack = AtomicStack::Create();
}

PlayableConnectionsPool::~PlayableConnectionsPool()
{
    Drain();
}

PlayableConnections* PlayableConnectionsPool::Allocate(int32_t sizeClass)
{
    PlayableConnections* record = KS_NEW_ALIGNED(PlayableConnections, MemoryLabel::Director, kRecordAlignment)();
    const size_t capacity = PlayableConnections::CapacityOfClass(sizeClass);
    record->inputs.reserve(capacity);
    record->outputs.reserve(capacity);
    record->sizeClass = sizeClass;
    m_Allocated[sizeClass].fetch_add(1);
    m_InUse[sizeClass].fetch_add(1);
    return record;
}

void PlayableConnectionsPool::Free(PlayableConnections* record)
{
    KS_DELETE(record, MemoryLabel::Director);
}

PlayableConnections* PlayableConnectionsPool::Acquire(int32_t sizeClass)
{
    KS_ASSERT(sizeClass >= 0 && sizeClass < PlayableConnections::kClassCount);
    if (AtomicNode* node = m_Free[sizeClass]->Pop())
    {
        m_InUse[sizeClass].fetch_add(1);
        // The node is the record's first member, so its address is also the record's.
        auto* record = reinterpret_cast<PlayableConnections*>(node);
        record->inputs.clear();
        record->outputs.clear();
        return record;
    }
    int32_t expected = 0;
    // A weak exchange may fail with the flag still 0, which calls for another try; a failure that
    // reads 1 means that the flag is already raised.
    while (!m_GrowNeeded.compare_exchange_weak(expected, 1) && expected != 1)
        expected = 0;
    return Allocate(sizeClass);
}

void PlayableConnectionsPool::Release(PlayableConnections* record)
{
    if (record == nullptr)
        return;
    const size_t capacity = PlayableConnections::CapacityOfClass(record->sizeClass);
    ResetCapacity(record->inputs, capacity);
    ResetCapacity(record->outputs, capacity);
    m_InUse[record->sizeClass].fetch_sub(1);
    // Pushed last, since from here on another thread may pop the record and fill it.
    m_Free[record->sizeClass]->Push(&record->node);
}

PlayableConnections* PlayableConnectionsPool::Grow(PlayableConnections* record)
{
    if (record->sizeClass == PlayableConnections::kLargestClass)
    {
        record->inputs.reserve(record->inputs.capacity() * 2);
        record->outputs.reserve(record->outputs.capacity() * 2);
        return record;
    }
    PlayableConnections* larger = Acquire(record->sizeClass + 1);
    CopyEntries(larger->inputs, record->inputs);
    CopyEntries(larger->outputs, record->outputs);
    // Comes after the copies because Release clears the arrays. The caller must go on with the
    // returned record.
    Release(record);
    return larger;
}

void PlayableConnectionsPool::Refill()
{
    if (m_GrowNeeded.load() == 0)
        return;
    for (int32_t sizeClass = 0; sizeClass < PlayableConnections::kClassCount; ++sizeClass)
    {
        const int32_t allocated = m_Allocated[sizeClass].load();
        if (allocated < 1 || !m_Free[sizeClass]->IsEmpty())
            continue;
        // With a factor of 1, an empty class that has allocated 6 records gets 6 more. Allocate
        // counts each as in use, and Release takes that back.
        const auto count = static_cast<int32_t>(static_cast<float>(allocated) * m_GrowFactor);
        for (int32_t i = 0; i < count; ++i)
            Release(Allocate(sizeClass));
    }
    m_GrowNeeded.store(0);
}

void PlayableConnectionsPool::Drain()
{
    for (AtomicStack*& stack : m_Free)
    {
        if (stack == nullptr)
            continue;
        for (AtomicNode* node = stack->PopAll(); node != nullptr;)
        {
            // Read before Free, because the link lives inside the record.
            AtomicNode* next = node->Next();
            auto* record = reinterpret_cast<PlayableConnections*>(node);
            m_Allocated[record->sizeClass].fetch_sub(1);
            Free(record);
            node = next;
        }
        AtomicStack::Destroy(stack);
        stack = nullptr;
    }
}

PlayableConnectionsPool& GetPlayableConnectionsPool()
{
    return GetPlayableScheduler().GetConnectionsPool();
}

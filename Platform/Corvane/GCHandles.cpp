#include "Platform/Corvane/GCHandles.h"

#include "Platform/Corvane/Collector.h"
#include "Platform/Corvane/GCHeap.h"

#include <cstring>
#include <mutex>
#include <new>

namespace corvane
{
namespace
{
// The table lives in uncollectable collector memory: scanned for references, never freed by the
// collector. Slot i holds handle i + 1; a free slot holds the next free index, tagged with the
// low bit so that it is never mistaken for an object address.
struct HandleTable
{
    std::mutex mutex;
    uintptr_t* slots = nullptr;
    uint32_t capacity = 0;
    uint32_t used = 0;
    // Index + 1 of the first free slot below used, 0 when none.
    uint32_t freeList = 0;
    int live = 0;
};

HandleTable& Table()
{
    // Never destroyed: it outlives every static destructor that may still reach it at exit.
    static HandleTable& table = *new HandleTable;
    return table;
}

bool IsFreeSlot(uintptr_t slot)
{
    return (slot & 1u) != 0;
}

void Grow(HandleTable& table)
{
    const uint32_t capacity = table.capacity == 0 ? 1024 : table.capacity * 2;
    auto* slots = static_cast<uintptr_t*>(GC_MALLOC_UNCOLLECTABLE(capacity * sizeof(uintptr_t)));
    if (slots == nullptr)
        throw std::bad_alloc();
    if (table.slots != nullptr)
    {
        memcpy(slots, table.slots, table.capacity * sizeof(uintptr_t));
        GC_FREE(table.slots);
    }
    table.slots = slots;
    table.capacity = capacity;
}
}

GCHandle NewGCHandle(Object* object)
{
    if (object == nullptr)
        return 0;
    InitializeCollector();
    HandleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    uint32_t index;
    if (table.freeList != 0)
    {
        index = table.freeList - 1;
        table.freeList = static_cast<uint32_t>(table.slots[index] >> 1);
    }
    else
    {
        if (table.used == table.capacity)
            Grow(table);
        index = table.used++;
    }
    table.slots[index] = reinterpret_cast<uintptr_t>(object);
    ++table.live;
    return index + 1;
}

Object* GetGCHandleTarget(GCHandle handle)
{
    HandleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    if (handle == 0 || handle > table.used || IsFreeSlot(table.slots[handle - 1]))
        return nullptr;
    return reinterpret_cast<Object*>(table.slots[handle - 1]);
}

void FreeGCHandle(GCHandle handle)
{
    HandleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    if (handle == 0 || handle > table.used || IsFreeSlot(table.slots[handle - 1]))
        return;
    table.slots[handle - 1] = (static_cast<uintptr_t>(table.freeList) << 1) | 1u;
    table.freeList = handle;
    --table.live;
}

int GetLiveGCHandleCount()
{
    HandleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    return table.live;
}
}

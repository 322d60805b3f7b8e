#include "Platform/Corvane/GCHandles.h"

#include "Platform/Corvane/Collector.h"
#include "Platform/Corvane/Diagnostics.h"
#include "Platform/Corvane/GCHeap.h"

#include <atomic>
#include <mutex>
#include <new>

namespace corvane
{
namespace
{
// A handle number: the slot index + 1 in the low bits (so that no handle is 0), the slot's
// generation above it. A slot's generation grows each time it is freed.
constexpr uint32_t kIndexBits = 22;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr uint32_t kGenerationMask = (1u << (32 - kIndexBits)) - 1;
constexpr uint32_t kMaxSlots = kIndexMask;

// Slots come in chunks that never move or go away: readers take no lock, and the collector keeps
// the addresses of weak slots (it clears them when their objects die).
constexpr uint32_t kChunkBits = 12;
constexpr uint32_t kChunkSize = 1u << kChunkBits;
constexpr uint32_t kChunkCount = (kMaxSlots >> kChunkBits) + 1;

// A slot's state word: its generation, its kind, and whether a handle holds it.
constexpr uint32_t kLiveBit = 1;
constexpr uint32_t kKindShift = 1;
constexpr uint32_t kKindMask = 3;
constexpr uint32_t kGenerationShift = 3;

uint32_t MakeStamp(uint32_t generation, GCHandleKind kind, bool live)
{
    return (generation << kGenerationShift) | (static_cast<uint32_t>(kind) << kKindShift) | (live ? kLiveBit : 0);
}
uint32_t GenerationOf(uint32_t stamp)
{
    return stamp >> kGenerationShift;
}
GCHandleKind KindOf(uint32_t stamp)
{
    return static_cast<GCHandleKind>((stamp >> kKindShift) & kKindMask);
}
bool StampMatches(uint32_t stamp, GCHandle handle)
{
    return (stamp & kLiveBit) != 0 && GenerationOf(stamp) == (handle >> kIndexBits);
}

struct SlotState
{
    std::atomic<uint32_t> stamp{0};
    // Index + 1 of the next slot in the free queue, 0 at its end; changed under the table's mutex.
    uint32_t nextFree = 0;
};

struct Chunk
{
    // The targets live in uncollectable collector memory, scanned for references: a strong slot
    // holds its object's address, a weak slot the address hidden from the scan, a free slot 0.
    std::atomic<uintptr_t>* targets;
    // The states live in native memory, where no generation number can pass for a reference.
    SlotState* states;
};

struct HandleTable
{
    std::mutex mutex;
    std::atomic<Chunk*> chunks[kChunkCount] = {};
    uint32_t used = 0;
    // Freed slots are reused oldest first, so that a slot's generation comes round again as late
    // as possible.
    uint32_t freeHead = 0;
    uint32_t freeTail = 0;
    std::atomic<int> live{0};
};

HandleTable& Table()
{
    // Never destroyed: it outlives every static destructor that may still reach it at exit.
    static HandleTable& table = *new HandleTable;
    return table;
}

struct SlotRef
{
    Chunk* chunk;
    uint32_t offset;

    std::atomic<uintptr_t>& Target() const { return chunk->targets[offset]; }
    SlotState& State() const { return chunk->states[offset]; }
};

// The slot a number names, or a null chunk when no such slot was ever handed out.
SlotRef Locate(HandleTable& table, uint32_t index)
{
    if (index >= kMaxSlots)
        return SlotRef{nullptr, 0};
    return SlotRef{table.chunks[index >> kChunkBits].load(std::memory_order_acquire), index & (kChunkSize - 1)};
}

uint32_t IndexOf(GCHandle handle)
{
    return (handle & kIndexMask) - 1;
}

void ReportStale(const char* operation, GCHandle handle)
{
    ReportRuntimeError("%s: GC handle %u is stale (freed, or never made); refused", operation, handle);
}

void AddChunk(HandleTable& table, uint32_t chunkIndex)
{
    auto* targets =
        static_cast<std::atomic<uintptr_t>*>(GC_MALLOC_UNCOLLECTABLE(kChunkSize * sizeof(std::atomic<uintptr_t>)));
    if (targets == nullptr)
        throw std::bad_alloc();
    for (uint32_t i = 0; i < kChunkSize; ++i)
        new (&targets[i]) std::atomic<uintptr_t>(0);
    auto* chunk = new Chunk{targets, new SlotState[kChunkSize]};
    table.chunks[chunkIndex].store(chunk, std::memory_order_release);
}

// Takes a free slot, the oldest freed first; under the table's mutex.
uint32_t TakeSlot(HandleTable& table)
{
    if (table.freeHead != 0)
    {
        const uint32_t index = table.freeHead - 1;
        table.freeHead = Locate(table, index).State().nextFree;
        if (table.freeHead == 0)
            table.freeTail = 0;
        return index;
    }
    if (table.used == kMaxSlots)
        throw std::bad_alloc();
    if ((table.used & (kChunkSize - 1)) == 0)
        AddChunk(table, table.used >> kChunkBits);
    return table.used++;
}

void ReturnSlot(HandleTable& table, uint32_t index)
{
    Locate(table, index).State().nextFree = 0;
    if (table.freeTail != 0)
        Locate(table, table.freeTail - 1).State().nextFree = index + 1;
    else
        table.freeHead = index + 1;
    table.freeTail = index + 1;
}

struct WeakRead
{
    SlotRef slot;
    GCHandle handle;
    Object* target;
    bool stale;
};

// Runs under the collector's lock: no collection can be between finding the object unreachable
// and clearing the slot, so a revealed address is always a live object.
void* ReadWeakSlot(void* data)
{
    auto* read = static_cast<WeakRead*>(data);
    const uintptr_t hidden = read->slot.Target().load(std::memory_order_acquire);
    read->stale = !StampMatches(read->slot.State().stamp.load(std::memory_order_acquire), read->handle);
    if (!read->stale && hidden != 0)
        read->target = static_cast<Object*>(GC_REVEAL_POINTER(hidden));
    return nullptr;
}
}

GCHandle NewGCHandle(Object* object, GCHandleKind kind)
{
    if (object == nullptr)
        return 0;
    InitializeCollector();
    HandleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    const uint32_t index = TakeSlot(table);
    const SlotRef slot = Locate(table, index);
    const uint32_t generation = GenerationOf(slot.State().stamp.load(std::memory_order_relaxed));
    if (kind == GCHandleKind::kWeak)
    {
        slot.Target().store(GC_HIDE_POINTER(object), std::memory_order_release);
        if (GC_general_register_disappearing_link(reinterpret_cast<void**>(&slot.Target()), object) == GC_NO_MEMORY)
        {
            slot.Target().store(0, std::memory_order_release);
            ReturnSlot(table, index);
            throw std::bad_alloc();
        }
    }
    else
    {
        slot.Target().store(reinterpret_cast<uintptr_t>(object), std::memory_order_release);
    }
    slot.State().stamp.store(MakeStamp(generation, kind, true), std::memory_order_release);
    table.live.fetch_add(1, std::memory_order_relaxed);
    return (generation << kIndexBits) | (index + 1);
}

Object* GetGCHandleTarget(GCHandle handle)
{
    if (handle == 0)
        return nullptr;
    const SlotRef slot = Locate(Table(), IndexOf(handle));
    const uint32_t stamp = slot.chunk != nullptr ? slot.State().stamp.load(std::memory_order_acquire) : 0;
    if (!StampMatches(stamp, handle))
    {
        ReportStale("GetGCHandleTarget", handle);
        return nullptr;
    }
    if (KindOf(stamp) == GCHandleKind::kWeak)
    {
        WeakRead read{slot, handle, nullptr, false};
        GC_call_with_alloc_lock(&ReadWeakSlot, &read);
        if (read.stale)
            ReportStale("GetGCHandleTarget", handle);
        return read.target;
    }
    const uintptr_t target = slot.Target().load(std::memory_order_acquire);
    // Freed and handed to another owner between the two reads: the state word shows it.
    if (slot.State().stamp.load(std::memory_order_acquire) != stamp)
    {
        ReportStale("GetGCHandleTarget", handle);
        return nullptr;
    }
    return reinterpret_cast<Object*>(target);
}

void FreeGCHandle(GCHandle handle)
{
    if (handle == 0)
        return;
    HandleTable& table = Table();
    {
        std::lock_guard<std::mutex> lock(table.mutex);
        const uint32_t index = IndexOf(handle);
        const SlotRef slot = Locate(table, index);
        const uint32_t stamp = slot.chunk != nullptr ? slot.State().stamp.load(std::memory_order_relaxed) : 0;
        if (StampMatches(stamp, handle))
        {
            if (KindOf(stamp) == GCHandleKind::kWeak)
                GC_unregister_disappearing_link(reinterpret_cast<void**>(&slot.Target()));
            const uint32_t next = (GenerationOf(stamp) + 1) & kGenerationMask;
            slot.State().stamp.store(MakeStamp(next, GCHandleKind::kNormal, false), std::memory_order_release);
            slot.Target().store(0, std::memory_order_release);
            ReturnSlot(table, index);
            table.live.fetch_sub(1, std::memory_order_relaxed);
            return;
        }
    }
    ReportStale("FreeGCHandle", handle);
}

int GetLiveGCHandleCount()
{
    return Table().live.load(std::memory_order_relaxed);
}
}

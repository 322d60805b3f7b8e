#include "Platform/Corvane/ReleaseFinalizers.h"

#include "Platform/Corvane/GCHeap.h"
#include "Platform/Corvane/Object.h"

#include <gc/gc_disclaim.h>
#include <gc/gc_inline.h>
#include <gc/gc_mark.h>

#include <cstdint>
#include <cstring>
#include <utility>

namespace corvane
{
namespace
{
// Every object of the heap is preceded by its state word, padded so that the object keeps the
// collector's 16-byte alignment. The states are odd: the collector's free-list links in free
// objects of the heap are even, and it asks about free objects too.
constexpr size_t kStateBytes = 16;
enum ObjectState : uintptr_t
{
    kLive = 1,
    // Found unreachable and in the queue: kept until its finalizer has run.
    kWaiting = 3,
    // Its finalizer has run (or is running): reclaimed when next found unreachable.
    kFinalized = 5,
};

// The waiting objects, oldest first, in uncollectable memory the collector scans. Changed only
// with the collector's allocation lock held: the collector calls Disclaim with it held, the
// runtime takes it through GC_call_with_alloc_lock.
struct ReleaseQueue
{
    Object** slots = nullptr;
    size_t capacity = 0;
    size_t head = 0;
    size_t tail = 0;
    // An object found unreachable found the queue full; it stays live until a later collection.
    bool wantsRoom = false;
};

constexpr size_t kFirstCapacity = 4096;
ReleaseQueue s_Queue;
int s_Kind = -1;

uintptr_t& StateOf(void* base)
{
    return *static_cast<uintptr_t*>(base);
}

void* BaseOf(Object* object)
{
    return reinterpret_cast<char*>(object) - kStateBytes;
}

// Called by the collector, its allocation lock held, for every unreachable or free object of the
// heap it is about to reclaim; non-zero keeps the object. It may call nothing of the collector.
int GC_CALLBACK Disclaim(void* base)
{
    uintptr_t& state = StateOf(base);
    if (state == kWaiting)
        return 1;
    if (state != kLive)
        return 0;
    ReleaseQueue& queue = s_Queue;
    if (queue.tail == queue.capacity && queue.head > 0)
    {
        memmove(queue.slots, queue.slots + queue.head, (queue.tail - queue.head) * sizeof(Object*));
        memset(queue.slots + (queue.tail - queue.head), 0, queue.head * sizeof(Object*));
        queue.tail -= queue.head;
        queue.head = 0;
    }
    if (queue.tail == queue.capacity)
    {
        queue.wantsRoom = true;
        return 1;
    }
    queue.slots[queue.tail++] = reinterpret_cast<Object*>(static_cast<char*>(base) + kStateBytes);
    state = kWaiting;
    return 1;
}

void* GC_CALLBACK TakeLocked(void* out)
{
    ReleaseQueue& queue = s_Queue;
    Object* object = nullptr;
    if (queue.head < queue.tail)
    {
        object = std::exchange(queue.slots[queue.head++], nullptr);
        StateOf(BaseOf(object)) = kFinalized;
    }
    if (queue.head == queue.tail)
        queue.head = queue.tail = 0;
    *static_cast<Object**>(out) = object;
    return nullptr;
}

struct Resize
{
    Object** slots;
    size_t capacity;
    Object** previous;
};

void* GC_CALLBACK ResizeLocked(void* data)
{
    auto& resize = *static_cast<Resize*>(data);
    ReleaseQueue& queue = s_Queue;
    resize.previous = queue.slots;
    if (queue.slots != nullptr && !queue.wantsRoom)
    {
        resize.previous = resize.slots; // another call grew it first
        return nullptr;
    }
    const size_t count = queue.tail - queue.head;
    if (count > 0)
        memcpy(resize.slots, queue.slots + queue.head, count * sizeof(Object*));
    queue.slots = resize.slots;
    queue.capacity = resize.capacity;
    queue.head = 0;
    queue.tail = count;
    queue.wantsRoom = false;
    return nullptr;
}

void* GC_CALLBACK WantsRoomLocked(void*)
{
    return s_Queue.wantsRoom ? &s_Queue : nullptr;
}

void* GC_CALLBACK CountLocked(void* out)
{
    *static_cast<size_t*>(out) = s_Queue.tail - s_Queue.head;
    return nullptr;
}
}

void MakeRoomForReleasedObjects()
{
    if (GC_call_with_alloc_lock(&WantsRoomLocked, nullptr) == nullptr)
        return;
    const size_t capacity = s_Queue.capacity > 0 ? s_Queue.capacity * 2 : kFirstCapacity;
    auto* slots = static_cast<Object**>(GC_MALLOC_UNCOLLECTABLE(capacity * sizeof(Object*)));
    if (slots == nullptr)
        return; // no memory now: the objects stay live and ask again
    Resize resize{slots, capacity, nullptr};
    GC_call_with_alloc_lock(&ResizeLocked, &resize);
    GC_FREE(resize.previous);
}

void InitializeReleaseFinalizers()
{
    s_Queue.slots = static_cast<Object**>(GC_MALLOC_UNCOLLECTABLE(kFirstCapacity * sizeof(Object*)));
    s_Queue.capacity = s_Queue.slots != nullptr ? kFirstCapacity : 0;
    // Scanned whole like the collector's ordinary objects, and cleared when handed out.
    s_Kind = static_cast<int>(GC_new_kind(GC_new_free_list(), GC_DS_LENGTH, 1, 1));
    // The collector marks from the objects of the heap also when they are unreachable, so that
    // what a waiting object points to stays intact for its finalizer.
    GC_register_disclaim_proc(s_Kind, &Disclaim, 1);
    // A pointer to the object, past its state word, is a pointer to the block.
    GC_register_displacement(kStateBytes);
}

void* AllocateWithReleaseFinalizer(size_t size)
{
    void* base = GC_malloc_kind(size + kStateBytes, s_Kind);
    if (base == nullptr)
        return nullptr;
    StateOf(base) = kLive;
    return static_cast<char*>(base) + kStateBytes;
}

Object* TakeReleasedObject()
{
    Object* object = nullptr;
    GC_call_with_alloc_lock(&TakeLocked, &object);
    return object;
}

void MarkReleaseFinalized(Object* object)
{
    // The caller holds the object, so the collector is not asking about it now.
    uintptr_t& state = StateOf(BaseOf(object));
    if (state == kLive)
        state = kFinalized;
}

size_t GetReleasedObjectCount()
{
    size_t count = 0;
    GC_call_with_alloc_lock(&CountLocked, &count);
    return count;
}
}

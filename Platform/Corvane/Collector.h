#pragma once

#include <cstddef>
#include <cstdint>

// The collector under the script heap (a conservative mark-and-sweep collector). It scans the
// heap, global data, and the stacks and registers of attached threads; a thread that touches
// script objects without being attached (Threads.h) hides its references from it.

namespace corvane
{
class Object;

// How the collector works; fixed once it has started.
struct CollectorSettings
{
    enum class Mode : uint8_t
    {
        // Every collection marks the whole heap with the world stopped.
        kStopTheWorld,
        // Most collections mark only what changed since the last one (write-protected pages).
        kGenerational,
        // Collections are spread over steps of at most pauseLimitMilliseconds (one marker only).
        kIncremental,
    };
    Mode mode;
    // Threads that mark together during a collection, the collecting one included; 0 takes one
    // per processor.
    int markerCount;
    // Incremental mode: the longest step.
    int pauseLimitMilliseconds;
    // Heap growth: the heap grows when less than heap / divisor is free after a collection; a
    // larger divisor keeps the heap smaller and collects more often.
    int freeSpaceDivisor;
    // The heap the collector starts with: until that much of it is in use, allocations take fresh
    // blocks rather than collect. 0 starts from the collector's own small heap.
    size_t initialHeapBytes = 0;
};

// What the runtime starts with unless told otherwise: the configuration with the shortest
// collection stalls on a game's heap (see Benchmarks/CollectorPauseBenchmarks.cpp).
CollectorSettings GetDefaultCollectorSettings();

// Starts the collector once per process, on the main thread, before the first allocation; the
// first start decides the settings.
void InitializeCollector();
void InitializeCollector(const CollectorSettings& settings);
bool IsCollectorInitialized();
// The settings the collector runs with (the defaults before it starts).
CollectorSettings GetCollectorSettings();

// A full collection; finalizers of the objects found unreachable are queued, not run. A thread
// that is not attached is attached for the call.
void Collect();

// Runs queued finalizers on the calling thread (the main thread), oldest first: all of them, or
// until maxCount have run or maxMicroseconds have passed. Returns how many ran.
int RunPendingFinalizers();
int RunPendingFinalizers(int maxCount, int64_t maxMicroseconds);
// Objects found unreachable whose finalizers have not run yet.
size_t GetPendingFinalizerCount();
// The object's finalizer has nothing left to do (what it would release is released): it will not
// run, and the collector treats the object as one without a finalizer. Only for objects that
// nothing else finalizes yet (not one whose finalizer is running or queued).
void SuppressFinalize(Object* object);

// The runtime's statistics: script allocations (objects, strings, arrays, boxes, coroutine frames)
// the calling thread has made since it started. A steady frame of the main thread makes none.
uint64_t GetThreadAllocationCount();
// Counts one allocation of the runtime's own that does not go through AllocateObjectMemory.
void CountScriptAllocation();

// Debugging aid for tests: while on, every allocation first runs a full collection.
void SetCollectOnEveryAllocation(bool enabled);

// The heap in use by the collector; blocks long free are handed back to the system and not counted.
size_t GetHeapSize();
// The heap with the blocks handed back: all the collector has taken for it.
size_t GetReservedHeapSize();
// Collections the collector has made since it started.
uint64_t GetCollectionCount();
}

#pragma once

#include <cstddef>

// The collector under the script heap (a conservative mark-and-sweep collector). It scans the
// heap, global data, and the stacks and registers of attached threads; a thread that touches
// script objects without being attached (Threads.h) hides its references from it.

namespace corvane
{
// Starts the collector once per process, on the main thread, before the first allocation.
void InitializeCollector();
bool IsCollectorInitialized();

// A full collection; finalizers of the objects found unreachable are queued, not run.
void Collect();
// Runs the queued finalizers on the calling thread; returns how many ran.
int RunPendingFinalizers();

// Debugging aid for tests: while on, every allocation first runs a full collection.
void SetCollectOnEveryAllocation(bool enabled);

size_t GetHeapSize();
}

#pragma once

#include <cstddef>

// Objects of classes declared WithReleaseFinalizer live in a collector heap of their own: the
// collector asks the runtime about each one it found unreachable before it reclaims it, instead of
// keeping them in its finalizer table. The first time, the object is kept and waits in the release
// queue (a root of the collector, so the object and what it points to stay intact); its finalizer
// runs once from RunPendingFinalizers, and the object is reclaimed at a later collection. Making
// one costs about what a plain object does, whatever number wait. Only the collector's sources use
// this.

namespace corvane
{
class Object;

// Sets the heap up; once, after the collector has started.
void InitializeReleaseFinalizers();
// Zeroed memory for an instance, in that heap. Null when the heap is exhausted.
void* AllocateWithReleaseFinalizer(size_t size);
// Gives the queue room when an object found it full; the main thread calls it before it takes
// objects.
void MakeRoomForReleasedObjects();
// The oldest waiting object, now marked as finalized (its finalizer is the caller's to run), or
// null when none waits.
Object* TakeReleasedObject();
size_t GetReleasedObjectCount();
// A live object of the heap whose finalizer is not to run: reclaimed as soon as it is unreachable.
void MarkReleaseFinalized(Object* object);
}

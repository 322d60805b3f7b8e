#pragma once

#include <cstddef>

class Object;

// The thread "BatchDeleteObjects" frees objects whose teardown already ran on the main thread
// (destructor and memory), so that destroying many objects does not stall the frame. Started by
// the engine start-up, stopped by its clean-up once every object is gone.

// False when the thread could not be started; deletions then happen on the calling thread.
bool StartBatchDeleteThread();
// Frees what is still queued, then ends and joins the thread. Nothing when it is not running.
void StopBatchDeleteThread();
bool IsBatchDeleteThreadRunning();
// Hands the objects to the thread (copied; the array may go at once). Without the thread they are
// freed before the call returns.
void BatchDeleteObjectsAfterCleanup(Object* const* objects, size_t count);

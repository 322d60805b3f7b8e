#pragma once

#include <cstddef>
#include <cstdint>

class Object;
class CommandStreamBuffer;

// Objects are deleted in two phases: on the main thread each object of a batch is torn down and
// leaves the instance-ID map (under the object lock, so the loading thread never sees half of
// it); the batch then goes to the "BatchDeleteObjects" thread as one record of its stream, and
// that thread runs the destructors and frees. Without the thread (before engine start-up, after
// shut-down) a flush finishes the deletion on the calling thread instead.
//
// Stream record: count (4 bytes, 1 to 256; 0 stops the thread), padding to 8, count object
// pointers; null slots are skipped.
constexpr uint32_t kMaxDeleteBatchSize = 256;
constexpr uint32_t kBatchDeleteStreamSize = 0x100000;

// A batch fills its own slots and writes them to the stream whole when it is flushed, so a
// batch begun by a destroy event or a clean-up while another is open can never publish the
// other's half-filled record.
struct DeleteBatch
{
    uint32_t capacity = 0;
    uint32_t length = 0;
    Object* objects[kMaxDeleteBatchSize];
    // The objects' IDs when they were added: an object that the destroy events of another one
    // deleted meanwhile is no longer registered under its ID and is skipped.
    int32_t instanceIDs[kMaxDeleteBatchSize];
};

// A batch for min(count, 256) objects.
void BeginDeleteBatch(DeleteBatch& batch, size_t count);
// An object of a data file is recorded as destroyed in it first, so it is never loaded again. A
// full batch is flushed and a new one of up to 256 objects begun.
void AddToDeleteBatch(Object* object, DeleteBatch& batch);
// Tears down every object of the batch under the object lock (they stop resolving by instance
// ID here), then writes the record for the thread, which takes it at the next submit (or when the
// stream runs out of room). The batch is empty afterwards.
void FlushDeleteBatch(DeleteBatch& batch);
// Lets the thread delete every record written since the last submit. The player submits once a
// frame, so the thread wakes at most once a frame however many destroys the frame made.
void SubmitDeleteBatches();
// Deletes the objects of the IDs through batches; IDs without an object are skipped. Objects of
// data files keep their binding, so they load again when asked for (unloading, not destroying).
void DeleteObjectsByInstanceID(const int32_t* instanceIDs, size_t count);

// Engine start-up and shut-down. False when the thread could not be started (logged); deletions
// then finish on the calling thread. Stopping waits until every published record was deleted.
bool StartBatchDeleteThread();
void StopBatchDeleteThread();
bool IsBatchDeleteThreadRunning();
// The thread's stream, for diagnostics of what was written; null while the thread is stopped.
const CommandStreamBuffer* GetBatchDeleteStream();

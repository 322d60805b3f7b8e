/*
 * Tears objects down on the main thread and passes their pointers through a command stream to a
 * low-priority thread that deletes them. A batch is begun, filled and flushed; the flush cleans up
 * its objects and writes one record, and a later submit lets the thread read it. The stream and
 * thread pointers are created and cleared together by start and stop, and a null stream makes a
 * flush delete its objects itself.
 */
#include "Runtime/ObjectModel/Objects/BatchDelete.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/CommandStreamBuffer.h"
#include "Runtime/CoreServices/Threads/DeletionThreadCheck.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/ObjectModel/Objects/Object.h"

#include <algorithm>
#include <cstring>

namespace
{
// Cannot be mistaken for a record, because a flush writes nothing for a batch of capacity 0.
constexpr uint32_t kStopThreadCount = 0;
constexpr uint32_t kSlotAlignment = 8;

Thread* s_Thread = nullptr;
CommandStreamBuffer* s_Stream = nullptr;
// A record was written since the last submit. Only the main thread writes the stream.
bool s_Unsubmitted = false;

void* BatchDeleteLoop(void* userData)
{
    CommandStreamBuffer& stream = *static_cast<CommandStreamBuffer*>(userData);
    SetCurrentThreadIsDeletionThread(true);
    for (;;)
    {
        // Stays at the stop value if the read fails, and either case ends the loop.
        uint32_t count = kStopThreadCount;
        if (!stream.ReadValue(count) || count == kStopThreadCount)
            break;
        // The size and alignment must match those in WriteRecord, or the two sides would disagree
        // on where the next record begins.
        const void* slots = stream.GetReadDataPointer(count * sizeof(Object*), kSlotAlignment);
        if (slots == nullptr)
            break;
        Object* const* objects = static_cast<Object* const*>(slots);
        for (uint32_t i = 0; i < count; ++i)
        {
            if (objects[i] != nullptr)
                DeleteObjectAfterCleanup(objects[i]);
        }
        // The slots are read in place, so the record is released only after its last object is
        // deleted.
        stream.ReleaseReadData();
    }
    stream.ReleaseReadData();
    SetCurrentThreadIsDeletionThread(false);
    return nullptr;
}

// Writes the whole record; false when the stream refused it (the error is logged).
bool WriteRecord(const DeleteBatch& batch)
{
    // The capacity is written rather than the length, so the reader's count matches the slots
    // copied below, unused null ones included.
    if (!s_Stream->WriteValue(batch.capacity))
        return false;
    // At most 256 * 8 = 2048 bytes with 8-byte pointers, so the product cannot overflow.
    const uint32_t bytes = batch.capacity * static_cast<uint32_t>(sizeof(Object*));
    void* slots = s_Stream->GetWriteDataPointer(bytes, kSlotAlignment);
    if (slots == nullptr)
        return false;
    memcpy(slots, batch.objects, bytes);
    s_Unsubmitted = true;
    return true;
}
}

// Leaves the slots uninitialised; the flush nulls those that were not filled.
void BeginDeleteBatch(DeleteBatch& batch, size_t count)
{
    batch.capacity = static_cast<uint32_t>(std::min<size_t>(count, kMaxDeleteBatchSize));
    batch.length = 0;
}

void AddToDeleteBatch(Object* object, DeleteBatch& batch)
{
    if (object->IsPersistent())
        MakeObjectUnpersistent(object->GetInstanceID(), UnpersistMode::kDestroyStoredObject);
    // Also true for a batch begun for 0 objects or just flushed: that flush writes no record, and
    // the batch restarts with room for 256.
    if (batch.length == batch.capacity)
    {
        FlushDeleteBatch(batch);
        BeginDeleteBatch(batch, kMaxDeleteBatchSize);
    }
    batch.instanceIDs[batch.length] = object->GetInstanceID();
    batch.objects[batch.length++] = object;
}

void FlushDeleteBatch(DeleteBatch& batch)
{
    KS_ASSERT(batch.length <= batch.capacity && batch.capacity <= kMaxDeleteBatchSize);
    LockObjectCreation();
    for (uint32_t i = 0; i < batch.length; ++i)
    {
        Object*& object = batch.objects[i];
        // Checked just before each tear-down, not once up front, because cleaning up an earlier
        // object can delete a later one. An object listed twice is caught here too: its first
        // tear-down unregistered it, so the second slot becomes null.
        if (object != nullptr && FindRegisteredObjectOnMainThread(batch.instanceIDs[i]) != object)
            object = nullptr;
        if (object != nullptr)
            object->UnregisterAndCleanup();
    }
    // The record covers the full capacity. A batch begun for 10 objects that received 7 gets null
    // in slots 7 to 9, which the thread skips.
    std::fill(batch.objects + batch.length, batch.objects + batch.capacity, nullptr);
    UnlockObjectCreation();

    // Torn-down objects are unreachable by ID; if the thread cannot take them they are deleted
    // here rather than leaked.
    if (batch.capacity != 0 && (s_Stream == nullptr || !WriteRecord(batch)))
    {
        for (uint32_t i = 0; i < batch.length; ++i)
        {
            if (batch.objects[i] != nullptr)
                DeleteObjectAfterCleanup(batch.objects[i]);
        }
    }
    batch.capacity = 0;
    batch.length = 0;
}

void DeleteObjectsByInstanceID(const int32_t* instanceIDs, size_t count)
{
    DeleteBatch batch;
    for (size_t done = 0; done < count;)
    {
        // 600 IDs make batches of 256, 256 and 88.
        BeginDeleteBatch(batch, count - done);
        for (uint32_t i = 0; i < batch.capacity; ++i)
        {
            const int32_t instanceID = instanceIDs[done + i];
            // An ID of 0 or one without an object still takes a slot, as null, so slot i stays in
            // step with ID done + i.
            batch.objects[i] = instanceID != 0 ? FindRegisteredObjectOnMainThread(instanceID) : nullptr;
            batch.instanceIDs[i] = instanceID;
        }
        batch.length = batch.capacity;
        done += batch.capacity;
        FlushDeleteBatch(batch);
    }
}

bool StartBatchDeleteThread()
{
    if (s_Thread != nullptr)
        return true;
    // Created before the thread, which receives it as the argument of its loop.
    s_Stream = KS_NEW(CommandStreamBuffer, MemoryLabel::GarbageCollector)(CommandStreamBuffer::kModeThreaded,
                                                                          kBatchDeleteStreamSize);
    // Nothing waits for the deletions: the thread sleeps as soon as it runs dry.
    s_Stream->SetSpinCount(0);
    s_Thread = KS_NEW(Thread, MemoryLabel::GarbageCollector)();
    s_Thread->SetName("BatchDeleteObjects");
    s_Thread->SetPriority(Thread::kBelowNormalPriority);
    if (!s_Thread->Run(BatchDeleteLoop, s_Stream))
    {
        // Reported by Run; deletions finish on the main thread instead.
        KS_DELETE(s_Thread, MemoryLabel::GarbageCollector);
        KS_DELETE(s_Stream, MemoryLabel::GarbageCollector);
        s_Thread = nullptr;
        s_Stream = nullptr;
        return false;
    }
    return true;
}

void StopBatchDeleteThread()
{
    if (s_Thread == nullptr)
        return;
    // Records are read in the order written, so the thread finishes those already in the stream
    // before it meets the stop value.
    s_Stream->WriteValue(kStopThreadCount);
    s_Stream->SubmitWrites();
    s_Unsubmitted = false;
    // The thread reads the stream until it exits, so neither may be deleted before this wait ends.
    s_Thread->WaitForExit(QuitSignal::kDontSend);
    KS_DELETE(s_Thread, MemoryLabel::GarbageCollector);
    KS_DELETE(s_Stream, MemoryLabel::GarbageCollector);
    s_Thread = nullptr;
    s_Stream = nullptr;
}

void SubmitDeleteBatches()
{
    // A frame that deleted nothing leaves the thread asleep: a submit wakes it even with nothing
    // new to read, and it only went back to sleep.
    if (s_Stream == nullptr || !s_Unsubmitted)
        return;
    s_Unsubmitted = false;
    s_Stream->SubmitWrites();
}

bool IsBatchDeleteThreadRunning()
{
    return s_Thread != nullptr;
}

// The stream stays owned here; the pointer must not be kept across StopBatchDeleteThread, which
// deletes it.
const CommandStreamBuffer* GetBatchDeleteStream()
{
    return s_Stream;
}

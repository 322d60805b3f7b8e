#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/Rendering/Textures/AsyncUpload/AsyncUploadRecord.h"
#include "Runtime/Rendering/Textures/AsyncUpload/AsyncUploadRingBuffer.h"
#include "Runtime/Serialization/Caches/AsyncReadManager.h"

#include <atomic>
#include <cstdint>

class AtomicQueue;
class AtomicStack;
class GfxDevice;
class Object;

// Uploads texture data that lives in resource files: records queued by textures (from any
// thread) are read into a ring buffer by the asynchronous reader, 32 reads in flight, and uploaded
// to the device within a time slice per step. The ring is sized from the quality level, grows to
// the largest record while nothing is in flight, and is freed whenever everything queued is done.
class AsyncUploadManager
{
public:
    static constexpr int kReadSlots = 32;
    static constexpr int kPreallocated = 32;

    // How reads reach the reader: the asynchronous read manager unless a test brings its own.
    struct ReadFunctions
    {
        void (*request)(AsyncReadCommand& command);
        void (*waitDone)(AsyncReadCommand& command);
    };

    explicit AsyncUploadManager(ReadFunctions reads = ReadFunctions{&AsyncReadRequest, &AsyncReadWaitDone});
    // Waits for the reads in flight, then frees the ring, the records and the queue nodes.
    ~AsyncUploadManager();
    AsyncUploadManager(const AsyncUploadManager&) = delete;
    AsyncUploadManager& operator=(const AsyncUploadManager&) = delete;

    // A cleared record from the pool (a new one when the pool is empty), for the texture to fill.
    AsyncUploadRecord* AcquireRecord();
    // Queues the filled record for reading and returns its handle. Its resource path is resolved
    // against the owning file's folder first; a path that leaves that folder finishes the record
    // at once, unread.
    AsyncUploadHandle QueueRecord(AsyncUploadRecord* record);
    static bool IsUploadDone(const AsyncUploadHandle& handle);
    // The handle a Texture2D (or a texture derived from it) stored when it queued its upload; a null
    // record for any other object and for a texture that queued none. The preload integration
    // holds a loaded texture back until this handle is done.
    static AsyncUploadHandle GetUploadHandle(const Object& object);

    // One step: collects finished reads, uploads within timeSliceMs, resizes the ring for
    // bufferSizeMB megabytes (at least 1) and issues new reads.
    void Step(GfxDevice& device, int32_t timeSliceMs, int32_t bufferSizeMB);
    // Steps with 2-millisecond slices until the handle's upload is done.
    void WaitForUpload(GfxDevice& device, const AsyncUploadHandle& handle, int32_t bufferSizeMB);

    uint64_t GetRingSize() const { return m_RingSize; }
    uint64_t GetRingCapacity() const { return m_Ring.GetCapacity(); }
    uint64_t GetLargestSize() const { return m_LargestSize; }
    uint32_t GetIssued() const { return m_Issued; }
    uint32_t GetCompleted() const { return m_Completed; }
    uint32_t GetEnqueued() const { return m_Enqueued.load(std::memory_order_acquire); }

private:
    struct Reservation
    {
        uint64_t size;
        bool finished;
    };

    void CollectFinishedReads();
    void UploadWithinBudget(GfxDevice& device, int32_t timeSliceMs);
    bool Upload(GfxDevice& device, AsyncUploadRecord& record);
    void ResizeRing(int32_t bufferSizeMB);
    void IssueReads();
    // Takes the record's bytes from the ring; false when they do not fit now.
    bool Reserve(AsyncUploadRecord& record);
    // Marks the record's ring bytes unused and gives back the oldest unused bytes in taking order.
    void ReleaseReservation(const AsyncUploadRecord& record);
    // Counts the record completed, moves its generation on and returns it to the pool.
    void Finish(AsyncUploadRecord* record);
    void ReturnToPool(AsyncUploadRecord* record);

    AtomicNode* AcquireNode(AtomicStack& pool);
    static void FreeNodes(AtomicStack& pool);

    ReadFunctions m_Reads;
    uint32_t m_Issued;
    uint32_t m_Completed;
    std::atomic<uint32_t> m_Enqueued;
    uint64_t m_RingSize;
    uint64_t m_DesiredSize;
    uint64_t m_LargestSize;
    int m_OldestSlot;
    int m_NextSlot;
    AtomicQueue* m_ReadQueue;
    AtomicQueue* m_UploadQueue;
    AtomicStack* m_ReadNodePool;
    AtomicStack* m_UploadNodePool;
    AtomicStack* m_RecordPool;
    AsyncUploadRecord* m_HeldRecord;
    AsyncReadCommand m_Slots[kReadSlots];
    AsyncUploadRecord* m_SlotRecords[kReadSlots];
    AsyncUploadRingBuffer m_Ring;
    // Ring bytes in the order taken; released from the front once finished, so a record that
    // finishes early never frees bytes another record still uses.
    dynamic_array<Reservation> m_Reservations;
    size_t m_ReservationHead;
    uint64_t m_ReservationBase;
    uint64_t m_NextReservation;
    // Every record made, for destruction; records may be made on loading threads.
    Mutex m_RecordsMutex;
    dynamic_array<AsyncUploadRecord*> m_AllRecords;
};

// The manager created at runtime start-up and destroyed at its clean-up.
AsyncUploadManager& GetAsyncUploadManager();

// The frame's upload step on the current device with the quality level's time slice and buffer
// size (the level clamps both); nothing without a device.
void AsyncUploadStepWithQualitySettings();

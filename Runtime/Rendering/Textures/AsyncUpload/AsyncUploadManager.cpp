/*
 * Streams texture data from files to the graphics device through one ring buffer. A queued record
 * waits until Step can reserve ring space and a read slot for it, is read into the ring, uploaded
 * from there and returned to a pool. A handle pairs a record with its generation at queueing;
 * finishing raises the generation, which is how waiters see the end. Reads are collected in the
 * order they were issued, and ring space is given back in the order it was taken. Queued work
 * advances only through Step.
 */
#include "Runtime/Rendering/Textures/AsyncUpload/AsyncUploadManager.h"

#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/AtomicQueue.h"
#include "Runtime/CoreServices/Threads/AtomicStack.h"
#include "Runtime/GraphicsDevice/AsyncUploadFunctions.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Rendering/Textures/Cubemap.h"
#include "Runtime/Rendering/Textures/Texture.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Serialization/Files/StreamingInfo.h"
#include "Runtime/Serialization/Loading/LoadOperation.h"
#include "Runtime/Settings/QualitySetting.h"
#include "Runtime/Settings/QualitySettings.h"

#include <algorithm>
#include <chrono>

namespace
{
constexpr uint64_t kBytesPerMegabyte = 1048576;
constexpr int32_t kWaitTimeSliceMs = 2;
constexpr int32_t kDimension2D = 2;
constexpr int32_t kDimensionCube = 4;
// The usage mode whose converted data goes only to target A.
constexpr int32_t kUsageModeTargetAOnly = 6;

AsyncUploadManager* s_Manager = nullptr;

void CreateAsyncUploadManager(void*)
{
    s_Manager = KS_NEW(AsyncUploadManager, MemoryLabel::GfxDevice)();
}

void DestroyAsyncUploadManager(void*)
{
    KS_DELETE(s_Manager, MemoryLabel::GfxDevice);
    s_Manager = nullptr;
}

[[maybe_unused]] const int s_Registered =
    RegisterRuntimeInitializeAndCleanupAt<int>(0, &CreateAsyncUploadManager, &DestroyAsyncUploadManager, 0, nullptr);

// The device's upload calls run the manager's steps; installed before main (the layers are linked
// whole).
void StepUploads(GfxDevice& device, int32_t timeSliceMs, int32_t bufferSizeMB)
{
    GetAsyncUploadManager().Step(device, timeSliceMs, bufferSizeMB);
}

void WaitForUploadToFinish(GfxDevice& device, const AsyncUploadHandle& handle, int32_t bufferSizeMB)
{
    GetAsyncUploadManager().WaitForUpload(device, handle, bufferSizeMB);
}

[[maybe_unused]] const AsyncUploadFunctions s_ReplacedUploadFunctions =
    SetAsyncUploadFunctions({&StepUploads, &WaitForUploadToFinish});

// A loaded texture's upload as the preload integration waits for it: the record, and one more
// than the generation it was queued at, so that a pending upload never reads as value 0 (nothing
// pending). Without a device nothing steps the uploads, so nothing is waited for.
UploadFence PendingUploadFence(Object& texture)
{
    const AsyncUploadHandle handle = AsyncUploadManager::GetUploadHandle(texture);
    if (handle.record == nullptr || GetGfxDevice() == nullptr)
        return UploadFence{nullptr, 0};
    // Widened before the addition, so generation 0xFFFFFFFF gives 0x100000000 and not 0.
    return UploadFence{handle.record, static_cast<uint64_t>(handle.generation) + 1};
}

bool IsUploadFenceDone(const UploadFence& fence)
{
    AsyncUploadHandle handle;
    handle.record = static_cast<AsyncUploadRecord*>(const_cast<void*>(fence.fence));
    // Takes the added 1 off again: a fence value of 0x100000000 gives back generation 0xFFFFFFFF.
    handle.generation = static_cast<uint32_t>(fence.value - 1);
    return AsyncUploadManager::IsUploadDone(handle);
}

[[maybe_unused]] const bool s_InstalledTextureUploadFunctions =
    (SetTextureUploadFunctions({&PendingUploadFence, &IsUploadFenceDone, &AsyncUploadStepWithQualitySettings}), true);

// QueueRecord and CollectFinishedReads store the record in the node's data slot 0.
AsyncUploadRecord* RecordOf(AtomicNode* node)
{
    return static_cast<AsyncUploadRecord*>(node->GetData(0));
}

// The sampling settings the texture packed into the record; uploads leave the depth comparison
// state alone.
void ApplyRecordSettings(GfxDevice& device, TextureID texture, int32_t dimension, const AsyncUploadRecord& record)
{
    constexpr int32_t kLeaveShadowSampling = 2;
    device.SetTextureParams(texture, dimension, record.GetFilterMode(), record.GetWrapMode(), record.GetAnisoLevel(),
                            record.HasMipMaps(), record.GetColorSpace(), record.mipBias, kLeaveShadowSampling);
}
}

AsyncUploadManager& GetAsyncUploadManager()
{
    KS_ASSERT(s_Manager != nullptr);
    return *s_Manager;
}

void AsyncUploadStepWithQualitySettings()
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    // Before the quality settings are loaded, a level's defaults serve.
    const QualitySettings* settings = GetQualitySettingsIfAny();
    const QualitySetting defaults;
    const QualitySetting& level = settings != nullptr ? settings->GetCurrent() : defaults;
    device->AsyncResourceUpload(level.asyncUploadTimeSlice, level.asyncUploadBufferSize);
}

AsyncUploadManager::AsyncUploadManager(ReadFunctions reads)
    : m_Reads(reads),
      m_Issued(0),
      m_Completed(0),
      m_Enqueued(0),
      m_RingSize(0),
      m_DesiredSize(0),
      m_LargestSize(0),
      m_OldestSlot(0),
      m_NextSlot(0),
      m_ReadQueue(AtomicQueue::Create()),
      m_UploadQueue(AtomicQueue::Create()),
      m_ReadNodePool(AtomicStack::Create()),
      m_UploadNodePool(AtomicStack::Create()),
      m_RecordPool(AtomicStack::Create()),
      m_HeldRecord(nullptr),
      m_SlotRecords(),
      m_Reservations(MemoryLabel::GfxDevice),
      m_ReservationHead(0),
      m_ReservationBase(0),
      m_NextReservation(0),
      m_AllRecords(MemoryLabel::GfxDevice)
{
    // Stocks the pools so that early uploads need no allocation here. This sets no limit:
    // AcquireNode and AcquireRecord allocate when a pool is empty.
    for (int i = 0; i < kPreallocated; ++i)
    {
        m_ReadNodePool->Push(KS_NEW(AtomicNode, MemoryLabel::GfxDevice)());
        m_UploadNodePool->Push(KS_NEW(AtomicNode, MemoryLabel::GfxDevice)());
        AsyncUploadRecord* record = KS_NEW(AsyncUploadRecord, MemoryLabel::GfxDevice)();
        m_AllRecords.push_back(record);
        m_RecordPool->Push(record);
    }
}

AsyncUploadManager::~AsyncUploadManager()
{
    // The reader writes into the ring until its commands are done.
    for (AsyncReadCommand& slot : m_Slots)
    {
        if (slot.GetStatus() == AsyncReadCommand::kQueued)
            m_Reads.waitDone(slot);
    }
    m_Ring.Free();
    // Deletes the nodes only. The records they point to are also in m_AllRecords and would
    // otherwise be deleted twice.
    for (AtomicQueue* queue : {m_ReadQueue, m_UploadQueue})
    {
        while (AtomicNode* node = queue->Dequeue())
            KS_DELETE(node, MemoryLabel::GfxDevice);
        AtomicQueue::Destroy(queue);
    }
    FreeNodes(*m_ReadNodePool);
    FreeNodes(*m_UploadNodePool);
    AtomicStack::Destroy(m_ReadNodePool);
    AtomicStack::Destroy(m_UploadNodePool);
    // Records are freed from the list of all records, wherever they are.
    m_RecordPool->PopAll();
    AtomicStack::Destroy(m_RecordPool);
    for (AsyncUploadRecord* record : m_AllRecords)
        KS_DELETE(record, MemoryLabel::GfxDevice);
}

void AsyncUploadManager::FreeNodes(AtomicStack& pool)
{
    while (AtomicNode* node = pool.Pop())
        KS_DELETE(node, MemoryLabel::GfxDevice);
}

AtomicNode* AsyncUploadManager::AcquireNode(AtomicStack& pool)
{
    if (AtomicNode* node = pool.Pop())
        return node;
    return KS_NEW(AtomicNode, MemoryLabel::GfxDevice)();
}

AsyncUploadRecord* AsyncUploadManager::AcquireRecord()
{
    if (AtomicNode* node = m_RecordPool->Pop())
        return static_cast<AsyncUploadRecord*>(node);
    AsyncUploadRecord* record = KS_NEW(AsyncUploadRecord, MemoryLabel::GfxDevice)();
    // A pooled record is already listed, so only a new one is added. The lock keeps simultaneous
    // additions from damaging the array.
    ScopedMutexLock lock(m_RecordsMutex);
    m_AllRecords.push_back(record);
    return record;
}

// Old handles may still point to this record, so its generation count has to survive Clear; a
// reset count could match an old handle again.
void AsyncUploadManager::ReturnToPool(AsyncUploadRecord* record)
{
    record->Clear();
    m_RecordPool->Push(record);
}

// Resolves the record's path, queues it for reading and returns the handle to wait on. The handle
// is made first because, once the record is enqueued, a step may finish it, and its generation
// would then be a later one.
AsyncUploadHandle AsyncUploadManager::QueueRecord(AsyncUploadRecord* record)
{
    KS_ASSERT(record != nullptr);
    const AsyncUploadHandle handle{record, record->generation.load(std::memory_order_acquire)};
    CoreString resolved;
    if (!ResolveStreamedDataPath(record->owningFilePath.c_str(), record->path.c_str(), resolved))
    {
        // Refused (and logged): the texture keeps what it had, and waits for it return.
        record->generation.fetch_add(1, std::memory_order_acq_rel);
        ReturnToPool(record);
        return handle;
    }
    record->path = resolved;
    AtomicNode* node = AcquireNode(*m_ReadNodePool);
    node->SetData(0, record);
    m_ReadQueue->Enqueue(node);
    // Counts accepted records; ResizeRing compares this with m_Issued to learn whether any are
    // left. A refused record has already returned above and is not counted.
    m_Enqueued.fetch_add(1, std::memory_order_acq_rel);
    return handle;
}

// A different generation means done, even if the record is in use again: a handle with generation
// 4 is finished once the count reads 5 or 6. Records are deleted only with the manager, so an old
// handle can be tested until then.
bool AsyncUploadManager::IsUploadDone(const AsyncUploadHandle& handle)
{
    return handle.record == nullptr || handle.record->generation.load(std::memory_order_acquire) != handle.generation;
}

AsyncUploadHandle AsyncUploadManager::GetUploadHandle(const Object& object)
{
    const Texture2D* texture = dynamic_cast<const Texture2D*>(&object);
    return texture != nullptr ? texture->GetAsyncUploadHandle() : AsyncUploadHandle();
}

// The order lets one step do the most: finished reads can be uploaded at once, uploads give back
// ring space, and the ring is resized before new reads take pointers into it.
void AsyncUploadManager::Step(GfxDevice& device, int32_t timeSliceMs, int32_t bufferSizeMB)
{
    CollectFinishedReads();
    UploadWithinBudget(device, timeSliceMs);
    ResizeRing(bufferSizeMB);
    IssueReads();
}

// Uploads run in queue order, so earlier ones are carried out on the way. The slice passed here
// has to be above 0: with 0 nothing would be uploaded and the loop would not end.
void AsyncUploadManager::WaitForUpload(GfxDevice& device, const AsyncUploadHandle& handle, int32_t bufferSizeMB)
{
    while (!IsUploadDone(handle))
        Step(device, kWaitTimeSliceMs, bufferSizeMB);
}

// Goes through the slots in the order they were issued and stops at the first unfinished one. If
// slot 3 is still reading, a finished slot 4 waits for a later step.
void AsyncUploadManager::CollectFinishedReads()
{
    for (int visited = 0; visited < kReadSlots; ++visited)
    {
        AsyncReadCommand& slot = m_Slots[m_OldestSlot];
        const AsyncReadCommand::Status status = slot.GetStatus();
        if (status != AsyncReadCommand::kDone && status != AsyncReadCommand::kFailed)
            return;
        AsyncUploadRecord* record = m_SlotRecords[m_OldestSlot];
        m_SlotRecords[m_OldestSlot] = nullptr;
        // Marks the slot free; IssueReads refills a slot only in this state.
        slot.status.store(AsyncReadCommand::kNotQueued, std::memory_order_release);
        m_OldestSlot = (m_OldestSlot + 1) % kReadSlots;
        if (status == AsyncReadCommand::kDone)
        {
            AtomicNode* node = AcquireNode(*m_UploadNodePool);
            node->SetData(0, record);
            m_UploadQueue->Enqueue(node);
            continue;
        }
        PrintConsole("async texture load: failed to load %s from %s\n", record->name.c_str(), record->path.c_str());
        // A failed read skips the upload but is still finished, which ends the waits on it and
        // gives back its ring space.
        Finish(record);
    }
}

// The clock is checked only between uploads, so one long upload can overrun the slice. A slice of
// 2 gives 0.002 seconds; 0 or less uploads nothing.
void AsyncUploadManager::UploadWithinBudget(GfxDevice& device, int32_t timeSliceMs)
{
    typedef std::chrono::steady_clock Clock;
    const Clock::time_point start = Clock::now();
    const std::chrono::duration<double> budget(timeSliceMs / 1000.0);
    while (Clock::now() - start < budget)
    {
        AtomicNode* node = m_UploadQueue->Dequeue();
        if (node == nullptr)
            return;
        AsyncUploadRecord* record = RecordOf(node);
        // The node only carried the pointer, so it can be reused before the upload starts.
        m_UploadNodePool->Push(node);
        if (!Upload(device, *record))
            ErrorString("AsyncResourceUpload failed.");
        if (!record->name.empty())
            device.SetTextureName(record->texture, record->name.c_str());
        // Runs after a failed upload too; otherwise the record would keep its ring space and its
        // waiters would never return.
        Finish(record);
    }
}

bool AsyncUploadManager::Upload(GfxDevice& device, AsyncUploadRecord& record)
{
    // The texture's own conversion makes the copies the device can keep.
    if (record.NeedsConversion())
    {
        const bool uploaded = UploadConvertedStreamedTexture(device, record);
        ApplyRecordSettings(device, record.texture, kDimension2D, record);
        // Here the second texture gets its settings only if the upload worked, while the first
        // gets them either way.
        if (uploaded && record.HasSecondTexture())
            ApplyRecordSettings(device, record.secondTexture, kDimension2D, record);
        return uploaded;
    }

    GfxTextureUpload upload;
    // The data lies in the ring, whose space can be given back once Upload has returned.
    upload.data = record.data;
    upload.size = record.GetReadSize();
    upload.width = record.width;
    upload.height = record.height;
    upload.mipCount = record.GetMipCount();
    upload.format = record.format;
    upload.uploadFlags = record.uploadFlags;
    upload.usageMode = record.GetUsageMode();
    upload.colorSpace = record.GetColorSpace();
    upload.mipLimit = GetMasterTextureLimit();

    const int32_t dimension = record.GetDimension();
    if (dimension == kDimensionCube)
    {
        // Every level of all six faces: cubes leave none out.
        UploadCubeLevels(record.texture, upload.data, upload.size, upload.width, upload.height, upload.mipCount,
                         static_cast<TextureFormat>(upload.format), upload.uploadFlags, upload.usageMode,
                         upload.colorSpace, upload.mipLimit, device);
        ApplyRecordSettings(device, record.texture, kDimensionCube, record);
        return true;
    }
    // Other dimensions count as a failed upload, which the caller logs before it finishes the
    // record.
    if (dimension != kDimension2D)
        return false;
    bool uploaded = device.UploadTexture2D(record.texture, upload);
    ApplyRecordSettings(device, record.texture, kDimension2D, record);
    if (record.HasSecondTexture())
    {
        // The call stands left of the &&, so the second texture is uploaded even if the first
        // failed. The result is true only if both worked.
        uploaded = device.UploadTexture2D(record.secondTexture, upload) && uploaded;
        ApplyRecordSettings(device, record.secondTexture, kDimension2D, record);
    }
    return uploaded;
}

// Frees or replaces the ring, but only when the issued records are finished, because reads and
// uploads hold pointers into it.
void AsyncUploadManager::ResizeRing(int32_t bufferSizeMB)
{
    if (m_Issued != m_Completed)
        return;
    uint32_t expected = m_Issued;
    // Equal counts mean that no queued record is left, not even a held one, which is enqueued but
    // not issued. With 5 issued and m_Enqueued at 6 the exchange fails, and the ring stays for the
    // sixth record.
    if (m_Enqueued.compare_exchange_strong(expected, 0, std::memory_order_acq_rel))
    {
        m_Ring.Free();
        m_RingSize = 0;
        m_DesiredSize = 0;
        m_Issued = 0;
        m_Completed = 0;
        return;
    }
    // Sizes in 64 bits: a large quality setting must not wrap to a small or negative ring. A ring
    // is needed to make progress at all, so it has at least a megabyte.
    const uint64_t configured = static_cast<uint64_t>(std::max(bufferSizeMB, 1)) * kBytesPerMegabyte;
    // The wanted size only grows while work remains. With 4 MB configured and a 6 MB record that
    // Reserve could not place, 6 MB wins.
    m_DesiredSize = std::max(m_DesiredSize, configured);
    if (m_DesiredSize <= m_RingSize)
        return;
    // Zeroed before the attempt, so that after a failure the next step finds the ring too small
    // and tries again.
    m_RingSize = 0;
    if (!m_Ring.Allocate(m_DesiredSize, MemoryLabel::GfxDevice))
    {
        ErrorStringF("Could not allocate an async upload buffer of %llu bytes",
                     static_cast<unsigned long long>(m_DesiredSize));
        // Drops the size that failed; the next step starts again from the configured one.
        m_DesiredSize = 0;
        // A record that cannot fit the configured ring would otherwise wait forever.
        if (m_HeldRecord != nullptr && m_HeldRecord->ComputeReservedSize() > configured)
        {
            AsyncUploadRecord* record = m_HeldRecord;
            m_HeldRecord = nullptr;
            PrintConsole("async texture load: failed to load %s from %s\n", record->name.c_str(), record->path.c_str());
            // This record was never issued, so it is counted here to balance the completion that
            // Finish adds. Without that, m_Issued and m_Completed would stay unequal and the ring
            // could not be resized again.
            ++m_Issued;
            Finish(record);
        }
        return;
    }
    m_RingSize = m_DesiredSize;
    // Unlike m_RingSize, this high mark is not reset when the ring is freed.
    m_LargestSize = std::max(m_LargestSize, m_RingSize);
}

// Starts reads until the queue is empty, the next slot is still taken or the ring lacks room. The
// record that could not be placed is held and tried first next time, so smaller ones behind it
// cannot overtake it.
void AsyncUploadManager::IssueReads()
{
    while (m_Ring.HasBuffer())
    {
        AsyncUploadRecord* record = m_HeldRecord;
        m_HeldRecord = nullptr;
        if (record == nullptr)
        {
            AtomicNode* node = m_ReadQueue->Dequeue();
            if (node == nullptr)
                return;
            record = RecordOf(node);
            m_ReadNodePool->Push(node);
        }
        AsyncReadCommand& slot = m_Slots[m_NextSlot];
        // The slot is tested first: reserving without a free slot would take ring space again on
        // each later try.
        if (slot.GetStatus() != AsyncReadCommand::kNotQueued || !Reserve(*record))
        {
            m_HeldRecord = record;
            return;
        }
        slot.path = record->path;
        slot.offset = record->dataOffset;
        slot.buffer = record->data;
        slot.size = record->GetReadSize();
        slot.kind = AsyncReadCommand::kRead;
        m_SlotRecords[m_NextSlot] = record;
        ++m_Issued;
        m_NextSlot = (m_NextSlot + 1) % kReadSlots;
        // Comes last, since the reader may use the slot as soon as it is requested.
        m_Reads.request(slot);
    }
}

// Takes ring space for a record, or returns false and leaves the record as it was. A record larger
// than the ring also raises m_DesiredSize, and ResizeRing allocates that size once the issued
// reads are finished.
bool AsyncUploadManager::Reserve(AsyncUploadRecord& record)
{
    const uint64_t needed = record.ComputeReservedSize();
    if (needed >= m_RingSize)
        m_DesiredSize = std::max(m_DesiredSize, needed);
    uint8_t* bytes = m_Ring.Take(needed);
    if (bytes == nullptr)
        return false;
    record.reserved = needed;
    record.data = bytes;
    if (record.NeedsConversion())
    {
        // The read data comes first, then target B, then target A, with an allowance after each of
        // the first two. With 1000 bytes read, a 4000-byte target B and allowances of 16, B starts
        // at 1016 and A at 5032.
        record.targetBData = bytes + record.GetReadSize() + record.extraAllowance;
        record.targetAData = record.targetBData + record.targetB.size + record.targetB.extraAllowance;
    }
    record.reservationSequence = m_NextReservation++;
    m_Reservations.push_back(Reservation{needed, false});
    return true;
}

// Gives ring space back strictly in the order it was taken, although records can finish out of
// order. If reservations 5, 6 and 7 are open and 6 finishes first, it is only marked; when 5
// finishes, both are released.
void AsyncUploadManager::ReleaseReservation(const AsyncUploadRecord& record)
{
    KS_ASSERT(record.reservationSequence >= m_ReservationBase &&
              record.reservationSequence - m_ReservationBase < m_Reservations.size() - m_ReservationHead);
    // m_ReservationBase is the sequence number of the entry at the head. With base 5 and head 2,
    // sequence 7 is at index 4.
    m_Reservations[m_ReservationHead + (record.reservationSequence - m_ReservationBase)].finished = true;
    while (m_ReservationHead < m_Reservations.size() && m_Reservations[m_ReservationHead].finished)
    {
        m_Ring.Release(m_Reservations[m_ReservationHead].size);
        ++m_ReservationHead;
        ++m_ReservationBase;
    }
    // Released entries are dropped together once none is open, which saves moving the rest. The
    // base is kept, so the numbering continues.
    if (m_ReservationHead == m_Reservations.size())
    {
        m_Reservations.clear();
        m_ReservationHead = 0;
    }
}

// Ends a record's use after an upload or a failure. The ring space goes back first, while the
// record still has its sequence number; then the new generation lets waiters go, and the record is
// cleared last.
void AsyncUploadManager::Finish(AsyncUploadRecord* record)
{
    if (record->data != nullptr)
        ReleaseReservation(*record);
    ++m_Completed;
    record->generation.fetch_add(1, std::memory_order_acq_rel);
    ReturnToPool(record);
}

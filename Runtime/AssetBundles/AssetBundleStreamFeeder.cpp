/*
 * Passes downloaded bytes to a bundle load operation and, once the stream is complete, queues that
 * operation with the preload manager. Feeders sit in a circular list whose mutex also guards their
 * reference counts, while the downloading side reports progress through atomic flags. FeedData
 * sets those flags, and UpdateAll or WaitUntilComplete acts on them through ProcessIfComplete,
 * which takes the feeder off the list.
 */
#include "Runtime/AssetBundles/AssetBundleStreamFeeder.h"

#include "Runtime/AssetBundles/AssetBundleLoadFromStreamAsyncOperation.h"
#include "Runtime/AssetBundles/Cache.h"
#include "Runtime/AssetBundles/CachingManager.h"
#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Serialization/Loading/PreloadManager.h"

namespace
{
// Constructed at program start; guards the list and every feeder's reference count.
Mutex s_ListMutex;
// A bare links node that is never a feeder, so it must not be cast to one. An empty list is the
// head pointing at itself.
AssetBundleFeederLinks* s_Head = nullptr;

void CreateFeederList(void*)
{
    ScopedMutexLock lock(s_ListMutex);
    // GetHead may have made the list before initialisation gets here.
    if (s_Head != nullptr)
        return;
    s_Head = KS_NEW(AssetBundleFeederLinks, MemoryLabel::File)();
    s_Head->previous = s_Head;
    s_Head->next = s_Head;
}

void CleanupFeederList(void*)
{
    AssetBundleStreamFeeder::ShutdownList();
}

const int s_FeederListRegistration =
    RegisterRuntimeInitializeAndCleanupAt<int>(0, &CreateFeederList, &CleanupFeederList, 0, nullptr);
}

AssetBundleFeederLinks* AssetBundleStreamFeeder::GetHead()
{
    // Callers already hold the list mutex and CreateFeederList takes it again, which works because
    // the mutex is recursive.
    if (s_Head == nullptr)
        CreateFeederList(nullptr);
    return s_Head;
}

AssetBundleStreamFeeder::AssetBundleStreamFeeder(const std::string& url, const uint8_t (&versionHash)[16],
                                                 uint32_t expectedCRC, bool useCache, CachingManager* cachingManager)
    : m_References(0),
      m_Processed(false),
      m_DownloadComplete(false),
      m_Failed(false),
      m_Cached(false),
      m_Operation(nullptr),
      m_BytesFed(0)
{
    m_Operation = KS_NEW(AssetBundleLoadFromStreamAsyncOperation, MemoryLabel::NewDelete)(url, cachingManager);
    if (useCache)
    {
        // Left out, the entry name stays empty and the bundle is not cached.
        m_Operation->SetCacheEntryName(Cache::GetBundleFolderName(url, versionHash));
    }
    m_Operation->SetExpectedCRC(expectedCRC);
    m_Operation->SetThreadedConversion(true);

    // The operation is fully set up before the feeder becomes reachable through the list. Linking
    // in front of the head appends at the tail, so UpdateAll visits feeders in the order they were
    // linked.
    ScopedMutexLock lock(s_ListMutex);
    AssetBundleFeederLinks* head = GetHead();
    previous = head->previous;
    next = head;
    head->previous->next = this;
    head->previous = this;
    // This one reference belongs to the list; whoever keeps the feeder beyond its time there must
    // call Retain.
    m_References = 1;
}

AssetBundleStreamFeeder::~AssetBundleStreamFeeder() = default;

void AssetBundleStreamFeeder::Retain()
{
    ScopedMutexLock lock(s_ListMutex);
    ++m_References;
}

void AssetBundleStreamFeeder::Release()
{
    {
        ScopedMutexLock lock(s_ListMutex);
        if (--m_References != 0)
            return;
        // A null next marks a feeder that is off the list.
        if (next != nullptr)
        {
            previous->next = next;
            next->previous = previous;
            previous = nullptr;
            next = nullptr;
        }
    }
    if (m_Operation != nullptr)
    {
        // The operation was made with two references; the feeder held both.
        m_Operation->Release();
        m_Operation->Release();
    }
    AssetBundleStreamFeeder* self = this;
    KS_DELETE(self, MemoryLabel::File);
}

// The caller holds the list mutex. The release may destroy the feeder, so nothing of it may be
// touched afterwards; a feeder already unlinked is left alone, so the list's reference is dropped
// just once.
void AssetBundleStreamFeeder::UnlinkAndRelease()
{
    if (next == nullptr)
        return;
    previous->next = next;
    next->previous = previous;
    previous = nullptr;
    next = nullptr;
    Release();
}

void AssetBundleStreamFeeder::RecordFailure()
{
    if (m_Failed.load(std::memory_order_relaxed))
        return;
    // The text is written before the flag is released, so a reader that acquires the flag sees the
    // complete message. Later failures keep the first text.
    m_Error = m_Operation->GetErrorMessage();
    m_Failed.store(true, std::memory_order_release);
}

void AssetBundleStreamFeeder::FeedData(const void* bytes, uint64_t count, bool last)
{
    if (m_Operation == nullptr)
        return;
    m_BytesFed += count;
    if (!m_Operation->FeedStream(bytes, count))
        RecordFailure();
    // A failed stream is not finished, but its last block still marks the download complete below,
    // which ends WaitUntilComplete.
    if (!HasFailed() && last)
    {
        if (m_Operation->FinishStream())
            m_Cached.store(!m_Operation->GetCacheEntryName().empty(), std::memory_order_release);
        else
            RecordFailure();
    }
    // Published last, so that whoever sees it sees the opened archive too.
    if (last)
        m_DownloadComplete.store(true, std::memory_order_release);
}

// Done means failed, or handed to the preload queue; the load itself may still be running.
bool AssetBundleStreamFeeder::IsDone() const
{
    return HasFailed() || (IsDownloadComplete() && m_Processed.load(std::memory_order_acquire));
}

uint64_t AssetBundleStreamFeeder::GetExpectedSize() const
{
    return m_Operation != nullptr ? m_Operation->GetExpectedSize() : 0;
}

void AssetBundleStreamFeeder::SetPriority(int32_t priority)
{
    if (m_Operation != nullptr)
        m_Operation->SetPriority(priority);
}

void AssetBundleStreamFeeder::ProcessIfComplete()
{
    ScopedMutexLock lock(s_ListMutex);
    // A failed feeder is never processed; it leaves the list so that its operation and data go
    // when the download lets go of it, not at shutdown.
    if (HasFailed())
    {
        UnlinkAndRelease();
        return;
    }
    if (m_Operation == nullptr || !IsDownloadComplete() || m_Processed.load(std::memory_order_relaxed))
        return;
    GetPreloadManager().AddToQueue(m_Operation);
    // Set after queueing, so IsDone cannot report success before the operation is in the queue.
    m_Processed.store(true, std::memory_order_release);
    UnlinkAndRelease();
}

// Only the last FeedData ends the wait, so it must come from another thread. The caller needs its
// own reference, since processing drops the list's.
void AssetBundleStreamFeeder::WaitUntilComplete()
{
    while (!IsDownloadComplete())
        Thread::Sleep(0.001);
    ProcessIfComplete();
}

void AssetBundleStreamFeeder::UpdateAll()
{
    ScopedMutexLock lock(s_ListMutex);
    AssetBundleFeederLinks* head = GetHead();
    for (AssetBundleFeederLinks* links = head->next; links != head;)
    {
        // Read ahead of the call, which may unlink and destroy the current feeder.
        AssetBundleFeederLinks* following = links->next;
        static_cast<AssetBundleStreamFeeder*>(links)->ProcessIfComplete();
        links = following;
    }
}

void AssetBundleStreamFeeder::ShutdownList()
{
    ScopedMutexLock lock(s_ListMutex);
    AssetBundleFeederLinks* head = s_Head;
    if (head == nullptr)
        return;
    for (AssetBundleFeederLinks* links = head->next; links != head;)
    {
        AssetBundleFeederLinks* following = links->next;
        // A feeder whose count reaches zero unlinks and destroys itself here. One that is still
        // held stays linked for the next loop, which clears its links so that a later Release does
        // not reach the deleted head.
        static_cast<AssetBundleStreamFeeder*>(links)->Release();
        links = following;
    }
    // Feeders the downloads still hold stay alive, unlisted.
    for (AssetBundleFeederLinks* links = head->next; links != head;)
    {
        AssetBundleFeederLinks* following = links->next;
        links->previous = nullptr;
        links->next = nullptr;
        links = following;
    }
    head->previous = head;
    head->next = head;
    KS_DELETE(head, MemoryLabel::File);
    // A null head lets GetHead build a fresh list if a feeder is made afterwards.
    s_Head = nullptr;
}

void UpdateAssetBundleStreamFeeders()
{
    AssetBundleStreamFeeder::UpdateAll();
}

#pragma once

#include <atomic>
#include <cstdint>
#include <string>

class AssetBundleLoadFromStreamAsyncOperation;
class CachingManager;

// Passes a bundle download's bytes, as they arrive, to its stream load operation, finishes it with
// the last chunk and tells the download when the bundle is ready. Reference counted: the
// process-wide feeder list holds one reference until the per-frame update takes the feeder out
// (once its download is complete, or at once when it failed), the download holds another.
// A place in the process-wide circular feeder list; both links null when not listed.
struct AssetBundleFeederLinks
{
    AssetBundleFeederLinks* previous = nullptr;
    AssetBundleFeederLinks* next = nullptr;
};

class AssetBundleStreamFeeder : private AssetBundleFeederLinks
{
public:
    // Lists the feeder with the list's reference. With useCache the bundle is written into the
    // disk cache under the URL's and version's folder when it can be; the caching manager serves
    // that (null: the process's).
    AssetBundleStreamFeeder(const std::string& url, const uint8_t (&versionHash)[16], uint32_t expectedCRC,
                            bool useCache, CachingManager* cachingManager = nullptr);

    // Feeders end through Release, never directly.
    ~AssetBundleStreamFeeder();

    void Retain();
    // The last release unlinks and frees the feeder and releases its operation.
    void Release();

    // On the thread that delivers the download.
    void FeedData(const void* bytes, uint64_t count, bool last);
    // Failed, or complete and processed.
    bool IsDone() const;
    bool WasCached() const { return m_Cached.load(std::memory_order_acquire); }
    bool HasFailed() const { return m_Failed.load(std::memory_order_acquire); }
    bool IsDownloadComplete() const { return m_DownloadComplete.load(std::memory_order_acquire); }
    // The first error's text; read once HasFailed answers true.
    const std::string& GetError() const { return m_Error; }
    uint64_t GetExpectedSize() const;
    uint64_t GetBytesFed() const { return m_BytesFed; }
    void SetPriority(int32_t priority);
    // Sleeps until the last chunk was fed, then runs the processed step.
    void WaitUntilComplete();
    AssetBundleLoadFromStreamAsyncOperation* GetOperation() const { return m_Operation; }
    bool IsListed() const { return next != nullptr; }

    // Main thread, once per frame: a complete feeder hands its operation to the preload manager and
    // leaves the list; a failed one leaves it too, so its operation and data go with the download.
    static void UpdateAll();
    // Runtime clean-up: releases the list's reference of every listed feeder, once.
    static void ShutdownList();

private:
    // Drops the feeder from the list and its reference; list mutex held.
    void UnlinkAndRelease();
    void ProcessIfComplete();
    void RecordFailure();

    static AssetBundleFeederLinks* GetHead();

    int32_t m_References;
    // Written by the feeding thread, read by the main thread: released after the operation's
    // results they announce.
    std::atomic<bool> m_Processed;
    std::atomic<bool> m_DownloadComplete;
    std::atomic<bool> m_Failed;
    std::atomic<bool> m_Cached;
    std::string m_Error;
    AssetBundleLoadFromStreamAsyncOperation* m_Operation;
    uint64_t m_BytesFed;
};

// The player loop's per-frame step.
void UpdateAssetBundleStreamFeeders();

/*
 * Runs the platform-independent part of a download: creation, shared ownership, coroutine waits,
 * and feeding received bytes to an asset bundle loader. FeedStream inspects the first bytes and
 * publishes a loader only if they belong to a bundle; from then on completion, errors and expected
 * length come from that loader. A coroutine's wait holds its own reference, so the download
 * outlives the wait even when its owner lets go.
 */
#include "Runtime/Networking/WebRequest/WWW.h"

#include "Runtime/AssetBundles/AssetBundleDownload.h"
#include "Runtime/AssetBundles/AssetBundleStreamFeeder.h"
#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Utilities/EngineVersion.h"
#include "Runtime/Networking/WebRequest/HeaderHelper.h"
#include "Runtime/Networking/WebRequest/WebTransportPlatform.h"
#include "Runtime/ObjectModel/Managers/DelayedCallManager.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Scripting/Behaviours/Coroutine.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace
{
// Floor for the elapsed time, so a rate taken right after the start is neither a division by zero
// nor wildly high.
constexpr double kMinimumElapsedSeconds = 0.1;

// A coroutine's wait runs after each Update until it is cancelled.
constexpr int32_t kCoroutineWaitMode = DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kWaitForNextFrame;
constexpr float kEveryFrame = -1.0f;

// Consumes the caller's reference. Cancel comes first because Release may delete the download.
void CancelAndRelease(void* userData)
{
    WWW* www = static_cast<WWW*>(userData);
    www->Cancel();
    www->Release();
}

// One coroutine waiting for a download.
struct CoroutineWait
{
    WWW* www;
    WWW::CoroutineContinuation continuation;
    Object* behaviour;
    void* userData;
    WWW::CoroutineCleanup cleanup;
};

// Compares addresses without reading either wait, so other waits of the same behaviour stay
// scheduled.
bool IsThisWait(void* userData, void* matchData)
{
    return userData == matchData;
}

void CheckCoroutineWait(Object* behaviour, void* userData)
{
    auto* wait = static_cast<CoroutineWait*>(userData);
    if (!wait->www->IsDone())
        return;
    // Taken first: the continuation may destroy the behaviour.
    const int32_t behaviourID = behaviour->GetInstanceID();
    // From here on the behaviour is known only by the ID saved above, and the wait only by its
    // address.
    wait->continuation(wait->behaviour, wait->userData);
    GetDelayedCallManager().CancelCallDelayed(behaviourID, &CheckCoroutineWait, &IsThisWait, wait);
}

// Handed to the delayed call as its cleanup; gives back the reference WaitInCoroutine took, then
// lets the coroutine clean up its own data before the wait is freed.
void EndCoroutineWait(void* userData)
{
    auto* wait = static_cast<CoroutineWait*>(userData);
    wait->www->Release();
    if (wait->cleanup != nullptr)
        wait->cleanup(wait->userData);
    KS_DELETE(wait, MemoryLabel::WebRequest);
}

void WaitForYieldedDownload(void* download, void (*continuation)(Object*, void*), Object* behaviour, void* userData,
                            void (*cleanup)(void*))
{
    WWW::WaitInCoroutine(static_cast<WWW*>(download), continuation, behaviour, userData, cleanup);
}

// Coroutines that yield a download wait through WaitInCoroutine.
const bool s_CoroutineWaitInstalled = (SetDownloadYieldWait(&WaitForYieldedDownload), true);
}

WWW* WWW::Create(const char* url, const void* body, int32_t bodyLength, const HeaderHelper* headers,
                 const WWWCacheParameters& cache)
{
    const char* urlText = url != nullptr ? url : "";
    HeaderHelper sent;
    if (headers != nullptr)
        sent = *headers;
    // The prefix matches https as well as http. The header goes into the local copy, so the
    // caller's headers stay unchanged.
    if (strlen(urlText) >= 4 && strncmp(urlText, "http", 4) == 0)
        sent.SetUnchecked("X-Kestrum-Version", kEngineVersionText);
    IWebTransportPlatform* platform = GetWebTransportPlatform();
    KS_ERROR_RETURN_IF(platform == nullptr, nullptr, "No web transport is installed; a download cannot start");
    return platform->NewDownload(urlText, body, bodyLength, sent, cache);
}

WWW::WWW(const WWWCacheParameters& cache) : m_Cache(cache) {}

WWW::~WWW()
{
    // The download owns its loader; deleting null does nothing when the data was no bundle.
    delete GetStreamLoader();
}

void WWW::Retain()
{
    m_References.fetch_add(1, std::memory_order_relaxed);
}

void WWW::Release()
{
    if (m_References.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void WWW::Destroy(WWW* www, bool cancel)
{
    if (www == nullptr)
        return;
    // Without a cancel the transfer may go on for as long as others hold references.
    if (!cancel)
    {
        www->Release();
        return;
    }
    if (!JobQueueExists())
    {
        CancelAndRelease(www);
        return;
    }
    // The caller's reference passes to the job, so the download must not be used through it after
    // this call.
    JobFence fence;
    ScheduleJob(fence, &CancelAndRelease, www, kJobDeferred | kJobNoDefaultDependency);
    fence.Clear();
}

void WWW::WaitInCoroutine(WWW* www, CoroutineContinuation continuation, Object* behaviour, void* userData,
                          CoroutineCleanup cleanup)
{
    // Taken before scheduling, so the polled pointer stays valid until EndCoroutineWait releases
    // it.
    www->Retain();
    auto* wait = KS_NEW(CoroutineWait, MemoryLabel::WebRequest){www, continuation, behaviour, userData, cleanup};
    GetDelayedCallManager().CallDelayed(&CheckCoroutineWait, behaviour->GetInstanceID(), wait, &EndCoroutineWait,
                                        kCoroutineWaitMode, 0.0f, kEveryFrame);
}

// Divides the bytes left by the average rate since the start. With 250 of 1000 bytes after 5
// seconds the rate is 50 per second, so the 750 left take 15 seconds.
double WWW::EstimateRemainingTime(uint64_t received, uint64_t expected, double startTime, double now)
{
    // The subtraction is unsigned, so an expected size that is unknown (0) or already passed must
    // give 0 rather than wrap around.
    const uint64_t remaining = expected > received ? expected - received : 0;
    if (remaining == 0)
        return 0.0;
    // No rate can be formed yet, and a zero rate would be a divisor below.
    if (received == 0)
        return std::numeric_limits<double>::infinity();
    const double rate = static_cast<double>(received) / std::max(now - startTime, kMinimumElapsedSeconds);
    return static_cast<double>(remaining) / rate;
}

bool WWW::IsDone() const
{
    // With a loader, done means that the loader has finished, not merely that the bytes have
    // arrived.
    if (const AssetBundleDownload* loader = GetStreamLoader())
        return loader->IsDone();
    return IsPlatformDone();
}

std::string WWW::GetError() const
{
    ScopedMutexLock lock(m_ErrorLock);
    const AssetBundleDownload* loader = GetStreamLoader();
    // The feeder's failure is turned into text on the first call that finds it and then kept; an
    // error already set through SetError wins.
    if (m_Error.empty() && loader != nullptr && loader->GetFeeder() != nullptr && loader->GetFeeder()->HasFailed())
        m_Error = loader->GetFeeder()->GetError() + " URL: " + GetUrl();
    return m_Error;
}

void WWW::SetError(const std::string& error)
{
    ScopedMutexLock lock(m_ErrorLock);
    m_Error = error;
}

bool WWW::IsAssetBundleReady() const
{
    const AssetBundleDownload* loader = GetStreamLoader();
    // Without a loader the answer is just the cache parameter, whatever the transfer's state.
    if (loader == nullptr)
        return m_Cache.cached;
    return loader->IsDone() && !(loader->GetFeeder() != nullptr && loader->GetFeeder()->HasFailed());
}

void WWW::SetThreadPriority(int32_t priority)
{
    // Stored even without a loader, since FeedStream passes the download's priority to the loader
    // it creates.
    m_ThreadPriority.store(priority, std::memory_order_release);
    if (AssetBundleDownload* loader = GetStreamLoader())
        loader->SetPriority(priority);
}

uint64_t WWW::StreamExpectedLength() const
{
    const AssetBundleDownload* loader = GetStreamLoader();
    return loader != nullptr ? loader->GetExpectedSize() : 0;
}

// Works on the whole data received so far, holding the partial data lock so that buffer and size
// agree until the loader has taken the bytes.
void WWW::FeedStream(bool final)
{
    LockPartialData();
    const uint64_t size = GetPartialSize();
    if (!m_StreamExamined && size == 0)
    {
        // Nothing to look at yet; a download that ends empty is no bundle.
        m_StreamExamined = final;
    }
    else if (!m_StreamExamined)
    {
        // Set whatever the outcome, so data found not to be a bundle is never examined again.
        m_StreamExamined = true;
        AssetBundleDownload::Request request;
        request.url = GetUrl();
        // The two hash halves are copied byte for byte, low half first and high half from offset
        // 8.
        memcpy(request.versionHash, &m_Cache.versionHashLow, sizeof(m_Cache.versionHashLow));
        memcpy(request.versionHash + 8, &m_Cache.versionHashHigh, sizeof(m_Cache.versionHashHigh));
        request.expectedCRC = m_Cache.crc;
        request.useCache = m_Cache.cached;
        request.priority = GetThreadPriority();
        auto* loader = new AssetBundleDownload(request);
        // The first delivery tells whether the download is a bundle at all.
        loader->OnDataReceived(GetPartialData(), size, final);
        // The first delivery already handed over these bytes, so the next one must start after
        // them. The loader is published only once it is known to be a bundle, so readers never see
        // one that is about to be deleted.
        m_BytesFed = size;
        if (loader->IsBundle())
            m_StreamLoader.store(loader, std::memory_order_release);
        else
            delete loader;
    }
    else if (AssetBundleDownload* loader = GetStreamLoader(); loader != nullptr && (size > m_BytesFed || final))
    {
        // Passes only the new part: after 100 bytes fed and 250 present, it hands over 150 from
        // offset 100. A final call without new bytes passes length 0, to tell the loader that the
        // data has ended.
        loader->OnDataReceived(GetPartialData() + m_BytesFed, size - m_BytesFed, final);
        m_BytesFed = size;
    }
    UnlockPartialData();
}

void WWW::WaitForStreamLoader()
{
    const AssetBundleDownload* loader = GetStreamLoader();
    // Returns at once when there is no loader or it has no feeder.
    if (loader != nullptr && loader->GetFeeder() != nullptr)
        loader->GetFeeder()->WaitUntilComplete();
}

#pragma once

#include "Runtime/CoreServices/Threads/Mutex.h"

#include <atomic>
#include <cstdint>
#include <string>

class AssetBundleDownload;
class AudioClip;
class HeaderHelper;
class Object;

// What a download hands to an asset-bundle stream loader when its bytes turn out to be a bundle.
struct WWWCacheParameters
{
    bool cached = false;
    uint64_t versionHashLow = 0;
    uint64_t versionHashHigh = 0;
    uint32_t crc = 0;
};

// A legacy download: one object per transfer, created with URL, optional body and headers, started
// at once and polled until done. Reference counted; the platform implementation does the transfer,
// the base hands the bytes of an asset bundle to a stream loader while they arrive.
class WWW
{
public:
    // GetKind of a plain download.
    static constexpr int32_t kKindDownload = 1;

    typedef void (*CoroutineContinuation)(Object* behaviour, void* userData);
    typedef void (*CoroutineCleanup)(void* userData);
    // What GetSecurityPolicy answers: access is always allowed.
    static constexpr int32_t kSecurityPolicyAllowAccess = 1;

    // A new download (one reference) of the platform's kind; null when no platform transport is
    // installed. "X-Kestrum-Version" is put into a copy of the headers for URLs that begin with
    // "http". A body length of -1 means no body.
    static WWW* Create(const char* url, const void* body, int32_t bodyLength, const HeaderHelper* headers,
                       const WWWCacheParameters& cache = WWWCacheParameters());

    void Retain();
    void Release();
    // The script side's destroy: with cancel, a worker job cancels the transfer and then drops the
    // reference, so that the caller never waits for the connection; else the reference goes at once.
    static void Destroy(WWW* www, bool cancel);

    // A coroutine of the behaviour waits for the download: the object is held, and once it is done
    // the continuation runs once with the behaviour and the user data. The clean-up runs once,
    // after the object was let go, also when the wait ends unfinished (its behaviour destroyed).
    // Main thread.
    static void WaitInCoroutine(WWW* www, CoroutineContinuation continuation, Object* behaviour, void* userData,
                                CoroutineCleanup cleanup);

    // Seconds left at the time now: the bytes still to come over the rate so far, the elapsed time
    // counted as at least 0.1 s; 0 when nothing remains, infinite while nothing has been received.
    static double EstimateRemainingTime(uint64_t received, uint64_t expected, double startTime, double now);

    // With a stream loader, whether the loader is done; else IsPlatformDone.
    virtual bool IsDone() const;
    // The error text; empty when there is none. A failed stream loader's error becomes the text,
    // with " URL: " and the URL after it, the first time it is asked for.
    virtual std::string GetError() const;
    void SetError(const std::string& error);
    virtual std::string GetResponseHeaders() const = 0;
    int32_t GetSecurityPolicy() const { return kSecurityPolicyAllowAccess; }
    AssetBundleDownload* GetStreamLoader() const { return m_StreamLoader.load(std::memory_order_acquire); }
    // With a stream loader, whether its bundle is ready; else whether the download was cached.
    bool IsAssetBundleReady() const;
    // The length the stream loader expects, 0 without one.
    uint64_t StreamExpectedLength() const;
    int32_t GetThreadPriority() const { return m_ThreadPriority.load(std::memory_order_acquire); }
    // Also passed to the stream loader when there is one.
    void SetThreadPriority(int32_t priority);
    // An object the owner keeps with the download.
    // The clip that plays this download as it arrives: set by the clip while it streams from it
    // (holding a reference), cleared when the clip goes.
    AudioClip* GetStreamingAudioClip() const { return m_StreamingAudioClip; }
    void SetStreamingAudioClip(AudioClip* clip) { m_StreamingAudioClip = clip; }
    void* GetOwner() const { return m_Owner; }
    void SetOwner(void* owner) { m_Owner = owner; }

    // The platform implementation.
    virtual const uint8_t* GetData() const = 0;
    virtual uint64_t GetDataLength() const = 0;
    // The bytes received so far, between LockPartialData and UnlockPartialData.
    virtual const uint8_t* GetPartialData() const = 0;
    virtual uint64_t GetPartialSize() const = 0;
    virtual void LockPartialData() = 0;
    virtual void UnlockPartialData() = 0;
    virtual double GetTimeLeft() const = 0;
    virtual void Cancel() = 0;
    virtual float GetProgress() const = 0;
    virtual float GetUploadProgress() const = 0;
    virtual const std::string& GetUrl() const = 0;
    virtual bool IsDataComplete() const = 0;
    virtual void BlockUntilDone() = 0;
    virtual int32_t GetKind() const = 0;
    virtual bool IsPlatformDone() const = 0;
    virtual uint64_t GetExpectedLength() const = 0;

protected:
    explicit WWW(const WWWCacheParameters& cache);
    virtual ~WWW();
    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

    // After each chunk (final with the last): on the first call looks whether the bytes begin an
    // asset bundle and, when they do, makes a stream loader; then hands it the new bytes.
    void FeedStream(bool final);
    // Waits for a stream loader to finish, when there is one.
    void WaitForStreamLoader();

private:
    // Set on the transport's thread, read on the main thread.
    std::atomic<AssetBundleDownload*> m_StreamLoader{nullptr};
    bool m_StreamExamined = false;
    uint64_t m_BytesFed = 0;
    WWWCacheParameters m_Cache;
    // Normal priority, forwarded to the stream loader.
    std::atomic<int32_t> m_ThreadPriority{2};
    AudioClip* m_StreamingAudioClip = nullptr;
    void* m_Owner = nullptr;
    mutable Mutex m_ErrorLock;
    mutable std::string m_Error;
    std::atomic<int32_t> m_References{1};
};

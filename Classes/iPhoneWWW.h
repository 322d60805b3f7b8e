#pragma once

#include "Runtime/Networking/DownloadHandler.h"
#include "Runtime/Networking/ResponseHelper.h"
#include "Runtime/Networking/TransportiPhone.h"
#include "Runtime/Networking/UploadHandler.h"
#include "Runtime/Networking/WWW.h"

#include <atomic>
#include <string>

class iPhoneWWW;

// The body of a download, with the progress of its upload reported to the download.
class iPhoneWWWUploadHandler : public UploadHandlerRaw
{
public:
    iPhoneWWWUploadHandler(iPhoneWWW& owner, const void* bytes, uint64_t length);
    void OnUploadProgress(uint64_t bytesWritten) override;

private:
    iPhoneWWW& m_Owner;
};

// The buffer of a download: each chunk updates the download's time estimate and feeds its stream
// loader; the expected length falls back on the stream loader's when the server gives none.
class iPhoneWWWDownloadBuffer : public DownloadHandlerBuffer
{
public:
    explicit iPhoneWWWDownloadBuffer(iPhoneWWW& owner);
    uint32_t OnReceiveData(const void* bytes, uint32_t length) override;
    void OnExpectLength(uint64_t length) override;
    void OnComplete() override;

private:
    iPhoneWWW& m_Owner;
};

// The download object of this platform: created on the main thread, starts its transfer at once
// (POST with a body, GET without), lets the transport follow redirects, and is polled until done.
// Destroying it cancels a transfer still running; no callback reaches it afterwards.
class iPhoneWWW : public WWW
{
public:
    // A body length of -1 or 0 means no body.
    iPhoneWWW(const char* url, const void* body, int32_t bodyLength, const HeaderHelper& headers,
              const WWWCacheParameters& cache);

    const uint8_t* GetData() const override;
    uint64_t GetDataLength() const override;
    const uint8_t* GetPartialData() const override { return GetData(); }
    uint64_t GetPartialSize() const override { return GetDataLength(); }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    double GetTimeLeft() const override;
    void Cancel() override;
    float GetProgress() const override;
    float GetUploadProgress() const override;
    std::string GetError() const override;
    const std::string& GetUrl() const override { return m_Url; }
    std::string GetResponseHeaders() const override;
    bool IsDataComplete() const override;
    void BlockUntilDone() override;
    int32_t GetKind() const override { return kKindDownload; }
    bool IsPlatformDone() const override;
    uint64_t GetExpectedLength() const override;

    double GetStartTime() const { return m_StartTime; }

protected:
    ~iPhoneWWW() override;

private:
    friend class iPhoneWWWUploadHandler;
    friend class iPhoneWWWDownloadBuffer;

    iPhoneWWWUploadHandler* m_UploadHandler = nullptr;
    iPhoneWWWDownloadBuffer* m_DownloadBuffer = nullptr;
    std::string m_Url;
    ResponseHelper m_Response;
    TransportiPhone m_Transport;
    double m_StartTime;
    std::atomic<double> m_TimeLeft{0.0};
    std::atomic<float> m_UploadProgress{0.0f};
    std::atomic<bool> m_DownloadStarted{false};
};

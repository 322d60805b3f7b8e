#pragma once

#include "Runtime/Networking/WebRequest/WWW.h"

#include <atomic>
#include <string>

namespace kestrum::test
{
// A download object whose bytes and end the test decides: nothing is transferred. Made with new;
// the last Release deletes it.
class FakeDownload final : public WWW
{
public:
    static std::atomic<int> s_Alive;

    explicit FakeDownload(const std::string& url, const WWWCacheParameters& cache = WWWCacheParameters());

    // Appends bytes as the transport would deliver a chunk, then hands them to the stream loader;
    // final ends the download.
    void Deliver(const std::string& bytes, bool final);
    void SetDone(bool done) { m_Done.store(done); }
    bool WasCancelled() const { return m_Cancelled.load(); }

    const uint8_t* GetData() const override { return reinterpret_cast<const uint8_t*>(m_Bytes.data()); }
    uint64_t GetDataLength() const override { return m_Bytes.size(); }
    const uint8_t* GetPartialData() const override { return GetData(); }
    uint64_t GetPartialSize() const override { return GetDataLength(); }
    void LockPartialData() override {}
    void UnlockPartialData() override {}
    double GetTimeLeft() const override { return 0.0; }
    void Cancel() override { m_Cancelled.store(true); }
    float GetProgress() const override { return m_Done.load() ? 1.0f : 0.0f; }
    float GetUploadProgress() const override { return 1.0f; }
    const std::string& GetUrl() const override { return m_Url; }
    std::string GetResponseHeaders() const override { return std::string(); }
    bool IsDataComplete() const override { return m_Done.load(); }
    void BlockUntilDone() override {}
    int32_t GetKind() const override { return kKindDownload; }
    bool IsPlatformDone() const override { return m_Done.load(); }
    uint64_t GetExpectedLength() const override { return m_Bytes.size(); }

protected:
    ~FakeDownload() override;

private:
    std::string m_Url;
    std::string m_Bytes;
    std::atomic<bool> m_Done{false};
    std::atomic<bool> m_Cancelled{false};
};
}

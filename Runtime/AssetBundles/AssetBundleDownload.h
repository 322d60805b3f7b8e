#pragma once

#include <cstdint>
#include <string>

class AssetBundleStreamFeeder;
class CachingManager;

// The bundle side of a web request's data handler: when the first bytes delivered are an archive
// signature, the download is a bundle and every delivery goes to a stream feeder; the request
// then answers done, from-cache and its expected size through the feeder. A download that is not
// a bundle has no feeder and is left to the request.
class AssetBundleDownload
{
public:
    struct Request
    {
        std::string url;
        uint8_t versionHash[16] = {};
        uint32_t expectedCRC = 0;
        bool useCache = false;
        int32_t priority = 0;
    };

    // The caching manager serves cached bundles; null is the process's.
    explicit AssetBundleDownload(const Request& request, CachingManager* cachingManager = nullptr);
    // Releases the request's reference to the feeder.
    ~AssetBundleDownload();
    AssetBundleDownload(const AssetBundleDownload&) = delete;
    AssetBundleDownload& operator=(const AssetBundleDownload&) = delete;

    // Every delivery: the bytes received since the previous one; finished with the last.
    void OnDataReceived(const void* bytes, uint64_t count, bool finished);

    bool IsBundle() const { return m_Feeder != nullptr; }
    // The feeder's answers; false and 0 for a download that is not a bundle.
    bool IsDone() const;
    bool WasCached() const;
    uint64_t GetExpectedSize() const;
    void SetPriority(int32_t priority);
    AssetBundleStreamFeeder* GetFeeder() const { return m_Feeder; }

private:
    Request m_Request;
    CachingManager* m_CachingManager;
    AssetBundleStreamFeeder* m_Feeder;
    bool m_FirstDelivery;
};

#pragma once

#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/Serialization/Loading/PreloadManagerOperation.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class ArchiveStorageReader;
class AssetBundle;
class CachingManager;

// Why a bundle load failed; only the first error of an operation is kept.
enum AssetBundleLoadError : int32_t
{
    kAssetBundleLoadNoError = 0,
    kAssetBundleLoadCancelled = 1,
    kAssetBundleLoadInvalidCRC = 2,
    kAssetBundleLoadCacheFailed = 3,
    kAssetBundleLoadNotAnAssetBundle = 4,
    kAssetBundleLoadNoSerializedData = 5,
    kAssetBundleLoadIncompatible = 6,
    kAssetBundleLoadAlreadyLoaded = 7,
    kAssetBundleLoadReadFailed = 8,
    kAssetBundleLoadDecompressFailed = 9,
};

// Integrates an opened bundle archive on the main thread: mounts it, loads and checks its
// serialized files, then creates (or finds) and registers the bundle object. The first error is
// kept with its text and logged at integration. A new operation holds two references.
class AssetBundleLoadFromAsyncOperation : public PreloadManagerOperation
{
public:
    // The name is the download's URL; every message names it.
    explicit AssetBundleLoadFromAsyncOperation(const std::string& bundleName);
    // Closes an archive still held and releases a target folder still held.
    ~AssetBundleLoadFromAsyncOperation() override;

    // Ignored once an error is recorded; a null text takes the code's own.
    void SetError(int32_t code, const char* text = nullptr);
    int32_t GetError() const { return m_ErrorCode.load(std::memory_order_acquire); }
    std::string GetErrorMessage() const;

    // All loading-thread work was done while the stream was fed.
    void Perform() override {}
    void IntegrateMainThread() override;

    // Before integration only.
    void DisableCompatibilityChecks() { m_CompatibilityChecks = false; }
    // The bundle's instance ID once integrated, else 0.
    int32_t GetAssetBundleInstanceID() const { return m_BundleInstanceID.load(std::memory_order_acquire); }
    const std::string& GetBundleName() const { return m_BundleName; }
    bool HoldsArchive() const { return m_Archive != nullptr; }

    // The default text of a code, with the bundle name.
    static std::string GetDefaultErrorText(int32_t code, const std::string& bundleName);

protected:
    // The integration steps; false on failure (the error, if any, recorded).
    bool Integrate();
    // Loads each path as a whole file and checks it; on failure everything loaded is undone.
    bool LoadSerializedFiles(const std::vector<std::string>& paths);
    // The type check of one loaded file; false with the error recorded.
    bool CheckTypes(const std::string& path);
    AssetBundle* CreateAssetBundle(const std::string& firstFilePath);
    void UnloadSerializedFiles(const std::vector<std::string>& paths);
    void DestroyArchive();

    std::string m_TargetFolder;
    bool m_TargetInCache;
    // The cache the target folder belongs to; null for the process's.
    CachingManager* m_CachingManager;
    ArchiveStorageReader* m_Archive;
    std::atomic<int32_t> m_BundleInstanceID;
    uint32_t m_ExpectedCRC;
    std::atomic<int32_t> m_ErrorCode;
    std::string m_ErrorMessage;
    mutable Mutex m_ErrorMutex;
    std::string m_BundleName;
    bool m_CompatibilityChecks;
};

#pragma once

#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"
#include "Runtime/AssetBundles/CachedBundleWrite.h"
#include "Runtime/FileSystems/Archive/ArchiveStorageConverter.h"

// A bundle arriving as a byte stream: the bytes are converted into a current-format archive while
// they arrive (on the converter's thread when threaded), written into the disk cache or else into
// a folder of the memory file system, checked against the expected CRC and opened.
class AssetBundleLoadFromStreamAsyncOperation final : public AssetBundleLoadFromAsyncOperation,
                                                      public IArchiveStorageConverterListener
{
public:
    static constexpr const char* kMemoryFolderBase = "mem:/KestrumAssetBundle";

    // The caching manager serves a cache entry name; null is the process's.
    AssetBundleLoadFromStreamAsyncOperation(const std::string& bundleName, CachingManager* cachingManager = nullptr);
    ~AssetBundleLoadFromStreamAsyncOperation() override;

    // An empty name is never cached.
    void SetCacheEntryName(const std::string& name) { m_Write.cacheFolderName = name; }
    const std::string& GetCacheEntryName() const { return m_Write.cacheFolderName; }
    void SetExpectedCRC(uint32_t crc) { m_ExpectedCRC = crc; }
    void SetThreadedConversion(bool threaded) { m_ThreadedConversion = threaded; }

    // False once an error is recorded or the archive is open, and when the converter refuses.
    bool FeedStream(const void* bytes, uint64_t count);
    // Completes the conversion, checks the CRC, commits a cache entry and opens the archive.
    bool FinishStream();
    // The archive's total size once its header has been read, else 0.
    uint64_t GetExpectedSize() const { return m_ExpectedSize.load(std::memory_order_acquire); }
    // The target folder ("" before the header was read).
    const std::string& GetTargetFolder() const { return m_TargetFolder; }

    float GetProgress() override;
    void SetPriority(int32_t priority) override;

    bool OnHeaderRead(ArchiveStorageConverter& converter, ArchiveStorageReader& reader) override;
    bool OnDirectoryRead(ArchiveStorageConverter& converter, ArchiveStorageReader& reader) override;

private:
    CachingManager& GetCaching();
    // A new folder of the memory file system, under a fixed name and a unique suffix: no text of the
    // download shapes the path. "" when none could be made.
    std::string CreateMemoryTarget();
    bool FinishConversion();
    bool OpenArchive();
    // CRC-32 of the archive's uncompressed data; false (code 2) when it differs.
    bool VerifyArchiveCRC(ArchiveStorageReader& reader);
    void DestroyConverter();

    // Guards the converter against its destruction while the main thread asks it for progress.
    mutable Mutex m_ConverterLock;
    ArchiveStorageConverter* m_Converter;
    CachedBundleWrite m_Write;
    bool m_ThreadedConversion;
    std::atomic<uint64_t> m_ExpectedSize;
};

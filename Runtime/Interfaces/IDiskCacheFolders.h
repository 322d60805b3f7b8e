#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Folders of the engine's disk cache for content other than downloaded bundles: each folder has an
// index of the files it holds, a last-use time, and counts toward the cache's space.
class IDiskCacheFolders
{
public:
    virtual ~IDiskCacheFolders() = default;

    // The named folder below the cache, made when missing with create; "" without a cache.
    virtual std::string GetFolderPath(const std::string& name, bool create) = 0;
    // False when the folder has no readable index.
    virtual bool ReadFolderIndex(const std::string& folder, std::vector<std::string>& files) = 0;
    virtual bool WriteFolderIndex(const std::string& folder, const std::vector<std::string>& files, int64_t time) = 0;
    // Seconds since 1970.
    virtual int64_t GetTimeNow() = 0;
    virtual void MarkFolderUsed(const std::string& folder, int64_t time) = 0;
    // Counts the folder's bytes in the cache.
    virtual void RegisterFolder(const std::string& folder, int64_t size) = 0;
    // Evicts unused folders until the bytes fit; false when they cannot.
    virtual bool ReserveSpace(uint64_t bytes) = 0;
    virtual void DeleteFolder(const std::string& folder) = 0;
    // A held folder is never evicted.
    virtual void HoldFolder(const std::string& folder, bool held) = 0;
};

// The folders of the bundle cache the caching manager owns.
IDiskCacheFolders& GetBundleCacheFolders();

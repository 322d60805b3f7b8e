#pragma once

#include <string>

class Cache;

// Owns the bundle cache in use ("Shared" below the caching root) and the choice of block
// compression for cached bundles.
class CachingManager
{
public:
    CachingManager();
    ~CachingManager();
    CachingManager(const CachingManager&) = delete;
    CachingManager& operator=(const CachingManager&) = delete;

    // Makes a new cache, opens "Shared" (its scan starts) and deletes the temporary folders that
    // no writer holds any more.
    void Initialize();
    Cache& GetCache() { return *m_Cache; }
    // LZ4 blocks for cached bundles when true, stored blocks when false.
    bool IsCompressionEnabled() const { return m_CompressionEnabled; }
    // The folder's bundle is no longer loaded; a folder not in use changes nothing.
    void MarkNoLongerUsed(const std::string& path);

private:
    void CleanTemporaryFolders();

    Cache* m_Cache;
    bool m_CompressionEnabled;
};

// The process's manager, made and initialised by the first call and kept for the process.
CachingManager& GetCachingManager();

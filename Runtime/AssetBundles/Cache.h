#pragma once

#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

// One indexed folder of the cache.
struct CacheEntry
{
    std::string path;
    int64_t size;
    // Last use, seconds since 1970; 0 when the folder has no readable info file.
    int64_t time;
};

// The free space of the volume holding a path; false when it cannot be told.
typedef bool (*CacheFreeSpaceQuery)(const char* path, uint64_t& bytes);

// One cache folder below the caching root: an index of its bundle folders ordered by last use,
// the space they take, and the folders whose bundles are loaded now. A thread scans the folder
// once when the cache opens; writers, eviction and the scan meet under one mutex.
class Cache
{
public:
    static constexpr int64_t kExpirationDelay = 12960000; // 150 days

    // The folder name of a downloaded bundle: the SHA-1 of its URL without the query, followed by
    // the version hash in hexadecimal unless that is all zero, as 40 lowercase hexadecimal digits.
    // The whole URL counts, so bundles of one file name from two places never share a folder.
    static std::string GetBundleFolderName(const std::string& url, const uint8_t (&hash)[16]);

    Cache();
    // Stops the scan before its next folder and joins it.
    ~Cache();
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;

    // Reads the index file and starts the scan. Without a caching root the cache stays closed.
    void Open(const std::string& name);
    // Names an existing cache folder and writes its index with a renewed expiry, before Open.
    void RenewIndex(const std::string& name);
    // Whether the cache has a folder to work in.
    bool IsOpen() const { return !m_Name.empty(); }
    const std::string& GetName() const { return m_Name; }
    // The cache folder joined with the name (the cache folder itself for an empty name); "" when
    // the cache is not open or, with create, the folder cannot be made.
    std::string GetFolderPath(const std::string& name, bool create) const;

    void MarkInUse(const std::string& path);
    void MarkNoLongerUsed(const std::string& path);
    bool IsInUse(const std::string& path);

    // Deletes a folder that has expired; otherwise indexes it, in place of an entry of the same path.
    void AddFolderToIndex(const std::string& path, int64_t size);
    // Deletes the folder and drops its entry, unless its bundle is loaded; true when it is gone.
    bool RemoveFolder(const std::string& path);
    void UpdateEntryTime(const std::string& path, int64_t time);

    uint64_t GetSpaceAvailable();
    // Evicts the oldest folders until the bytes fit in the space available.
    bool MakeRoom(uint64_t bytes);
    // Evicts the oldest folders until the bytes fit under the maximum.
    bool MakeRoomWithinMaximum(int64_t bytes);
    void WriteIndex(bool renewExpiry);

    void SetMaximumAvailableDiskSpace(int64_t bytes);
    int64_t GetSpaceOccupied();
    uint64_t GetExpires();
    // A copy of the index, oldest first.
    std::vector<CacheEntry> GetEntries();
    bool IsIndexDone() const { return m_IndexDone.load(std::memory_order_acquire); }
    // Waits for the scan to end (the index is complete afterwards).
    void WaitForIndex();
    // The volume query; null puts back the file system's.
    void SetFreeSpaceQuery(CacheFreeSpaceQuery query);

private:
    static void* ScanEntry(void* cache);
    void Scan();
    // The oldest first, an equal time after those already there.
    void InsertEntry(const CacheEntry& entry);
    // Drops every entry of the path and its size; mutex held.
    void ForgetEntry(const std::string& path);
    // Evicts the entry at the index when the shared rule allows it; mutex held.
    bool TryEvict(size_t index);
    void StopScan();

    std::string m_Name;
    uint64_t m_Expires;
    int64_t m_SpaceOccupied;
    int64_t m_MaximumAvailableDiskSpace;
    Thread m_IndexThread;
    bool m_IndexThreadStarted;
    Mutex m_Mutex;
    std::atomic<bool> m_IndexDone;
    std::vector<CacheEntry> m_Entries;
    std::set<std::string> m_FoldersInUse;
    CacheFreeSpaceQuery m_FreeSpaceQuery;
};

/*
 * Keeps an index of the folders in one cache, sorted by last use, and deletes the oldest when room
 * is needed. Opening reads the stored expiry, empties the index and starts a thread that adds the
 * folders found on disk; writers add theirs through the same call. The sum of the entries' sizes
 * is kept beside the index, so both change together under the mutex. Some methods call others that
 * lock again, so the mutex has to let its holder take it twice.
 */
#include "Runtime/AssetBundles/Cache.h"

#include "Runtime/AssetBundles/CacheFiles.h"
#include "Runtime/CoreServices/Hashing/ComputeSHA1Hex.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/CoreServices/Utilities/StringUtility.h"
#include "Runtime/FileSystems/FileAccessor.h"
#include "Runtime/FileSystems/FileOperations.h"
#include "Runtime/FileSystems/FileSystem.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

namespace
{
// File flags: excluded from device backups.
constexpr uint32_t kExcludedFromBackupFlags = 10;

bool QueryFileSystemFreeSpace(const char* path, uint64_t& bytes)
{
    FileSystem* fileSystem = GetFileSystem();
    return fileSystem != nullptr && fileSystem->GetAvailableDiskSpace(path, bytes);
}
}

std::string Cache::GetBundleFolderName(const std::string& url, const uint8_t (&hash)[16])
{
    // Without a '?' find gives npos and substr keeps the whole URL; "a/b.bundle?x=1" becomes
    // "a/b.bundle", so a changed query still leads to the same folder.
    std::string key = url.substr(0, url.find('?'));
    bool zero = true;
    for (uint8_t byte : hash)
        zero = zero && byte == 0;
    if (!zero)
        key += BytesToHexString(hash, sizeof(hash));
    return ComputeSHA1Hex(key.data(), key.size()).c_str();
}

Cache::Cache()
    : m_Expires(0),
      m_SpaceOccupied(0),
      m_MaximumAvailableDiskSpace(INT64_MAX),
      m_IndexThreadStarted(false),
      m_IndexDone(false),
      m_FreeSpaceQuery(&QueryFileSystemFreeSpace)
{
    m_IndexThread.SetName("ReadCacheIndex");
}

Cache::~Cache()
{
    StopScan();
}

void Cache::StopScan()
{
    // The flag also serves as the stop request: the scan reads it before each folder, and joining
    // afterwards ensures the thread no longer touches the cache.
    m_IndexDone.store(true, std::memory_order_release);
    if (m_IndexThreadStarted)
    {
        m_IndexThread.WaitForExit(QuitSignal::kSend);
        m_IndexThreadStarted = false;
    }
}

void Cache::WaitForIndex()
{
    if (m_IndexThreadStarted)
    {
        m_IndexThread.WaitForExit(QuitSignal::kDontSend);
        m_IndexThreadStarted = false;
    }
}

std::string Cache::GetFolderPath(const std::string& name, bool create) const
{
    if (m_Name.empty())
        return std::string();
    return GetCachingFolderPath(name.empty() ? m_Name : AppendPathName(m_Name, name), create);
}

void Cache::Open(const std::string& name)
{
    // A running scan reads the name and adds entries, so it has to end before either is reset.
    StopScan();
    // Without a root every path would be relative to the current folder, which is the data folder.
    if (GetCachingRootPath().empty())
        return;
    m_Name = name;
    {
        ScopedMutexLock lock(m_Mutex);
        m_Expires = static_cast<uint64_t>(GetCacheTimeNow() + kExpirationDelay);
        std::string text;
        if (ReadTextFile(text, GetFolderPath("__info", false).c_str()))
        {
            const std::vector<std::string> lines = SplitCacheLines(text);
            if (!lines.empty())
                m_Expires = static_cast<uint64_t>(ParseCacheNumber(lines[0]));
        }
        m_SpaceOccupied = 0;
        m_Entries.clear();
    }
    // Cleared before the thread starts; clearing it later could overwrite the finished mark of a
    // quick scan.
    m_IndexDone.store(false, std::memory_order_release);
    m_IndexThreadStarted = m_IndexThread.Run(&Cache::ScanEntry, this);
    if (!m_IndexThreadStarted)
        m_IndexDone.store(true, std::memory_order_release);
}

void Cache::RenewIndex(const std::string& name)
{
    if (GetCachingRootPath().empty())
        return;
    m_Name = name;
    WriteIndex(true);
}

void* Cache::ScanEntry(void* cache)
{
    static_cast<Cache*>(cache)->Scan();
    return nullptr;
}

void Cache::Scan()
{
    std::set<std::string> items;
    GetFolderContentsAtPath(GetFolderPath("", false).c_str(), 0, items);
    for (const std::string& item : items)
    {
        if (m_IndexDone.load(std::memory_order_acquire))
            break;
        if (DirectoryExists(item.c_str()))
            AddFolderToIndex(item, GetFolderSizeRecursive(item));
        if (m_IndexThread.IsQuitSignaled())
            break;
    }
    // A scan that was stopped comes here too, and the index file then gives the oldest time among
    // the folders added so far.
    ScopedMutexLock lock(m_Mutex);
    WriteIndex(false);
    m_IndexDone.store(true, std::memory_order_release);
}

void Cache::MarkInUse(const std::string& path)
{
    ScopedMutexLock lock(m_Mutex);
    m_FoldersInUse.insert(path);
}

void Cache::MarkNoLongerUsed(const std::string& path)
{
    ScopedMutexLock lock(m_Mutex);
    m_FoldersInUse.erase(path);
}

bool Cache::IsInUse(const std::string& path)
{
    ScopedMutexLock lock(m_Mutex);
    return m_FoldersInUse.count(path) != 0;
}

void Cache::InsertEntry(const CacheEntry& entry)
{
    // The search finds the first later time: inserting 20 into 10, 20, 20, 30 gives position 3,
    // behind its equals.
    const auto at = std::upper_bound(m_Entries.begin(), m_Entries.end(), entry.time,
                                     [](int64_t time, const CacheEntry& other) { return time < other.time; });
    m_Entries.insert(at, entry);
}

void Cache::ForgetEntry(const std::string& path)
{
    for (size_t i = 0; i < m_Entries.size();)
    {
        if (m_Entries[i].path == path)
        {
            m_SpaceOccupied -= m_Entries[i].size;
            m_Entries.erase(m_Entries.begin() + i);
        }
        else
            ++i;
    }
}

void Cache::AddFolderToIndex(const std::string& path, int64_t size)
{
    int64_t time = 0;
    // A failed read may already have filled the time, so it is put back to 0. Such a folder does
    // not expire here, but it sorts ahead of dated ones and is considered for eviction before
    // them.
    if (!ReadFolderInfo(path, &time, nullptr))
        time = 0;
    ScopedMutexLock lock(m_Mutex);
    // The scan and a writer may both come to a folder written while the scan runs: one entry only.
    ForgetEntry(path);
    // At 1700000000 the limit is 1687040000: a folder last used before that is deleted, unless it
    // is in use. Its old entry is already gone, so no size stays counted.
    if (time > 0 && time < GetCacheTimeNow() - kExpirationDelay && m_FoldersInUse.count(path) == 0)
    {
        DeleteFileOrDirectory(path.c_str());
        return;
    }
    m_SpaceOccupied += size;
    InsertEntry({path, size, time});
}

bool Cache::RemoveFolder(const std::string& path)
{
    ScopedMutexLock lock(m_Mutex);
    // The mutex stays held from this check through the deletion, so no other thread can mark the
    // folder in use in between.
    if (m_FoldersInUse.count(path) != 0)
        return false;
    FileEntry entry(path.c_str());
    if (entry.Exists() && !DeleteFileOrDirectory(path.c_str()))
        return false;
    // The entry goes with the folder, or it would count space that is free and later evict the
    // folder written in its place.
    ForgetEntry(path);
    return true;
}

void Cache::UpdateEntryTime(const std::string& path, int64_t time)
{
    ScopedMutexLock lock(m_Mutex);
    const auto found =
        std::find_if(m_Entries.begin(), m_Entries.end(), [&](const CacheEntry& entry) { return entry.path == path; });
    if (found == m_Entries.end())
        return;
    // Copied first, because erasing invalidates the iterator; inserting again with the new time
    // keeps the order eviction relies on.
    CacheEntry entry = *found;
    m_Entries.erase(found);
    entry.time = time;
    InsertEntry(entry);
}

uint64_t Cache::GetSpaceAvailable()
{
    int64_t headroom;
    CacheFreeSpaceQuery query;
    {
        ScopedMutexLock lock(m_Mutex);
        // A lowered maximum can leave the difference negative; it counts as 0, since the cast to
        // unsigned would turn it into a huge number.
        headroom = std::max<int64_t>(m_MaximumAvailableDiskSpace - m_SpaceOccupied, 0);
        query = m_FreeSpaceQuery;
    }
    uint64_t free = 0;
    const std::string root = GetCachingFolderPath("", true);
    if (!root.empty() && query(root.c_str(), free))
        return std::min(free, static_cast<uint64_t>(headroom));
    return static_cast<uint64_t>(headroom);
}

bool Cache::TryEvict(size_t index)
{
    const CacheEntry& entry = m_Entries[index];
    const char* path = entry.path.c_str();
    // A refused entry keeps its place and its size in the sum, so the caller has to step past it.
    if (!DirectoryExists(path) || m_FoldersInUse.count(entry.path) != 0 || IsFileLocked(path) ||
        !DeleteFileOrDirectory(path))
        return false;
    m_SpaceOccupied -= entry.size;
    m_Entries.erase(m_Entries.begin() + index);
    return true;
}

bool Cache::MakeRoom(uint64_t bytes)
{
    ScopedMutexLock lock(m_Mutex);
    // The space is asked for once and then counted up: with 100 available and 250 needed, evicting
    // 80 and 90 gives 180, then 270, and the loop ends. After an eviction the next entry slides
    // into the same index.
    uint64_t available = GetSpaceAvailable();
    for (size_t i = 0; available < bytes && i < m_Entries.size();)
    {
        const int64_t size = m_Entries[i].size;
        if (TryEvict(i))
            available += static_cast<uint64_t>(std::max<int64_t>(size, 0));
        else
            ++i;
    }
    return available >= bytes;
}

bool Cache::MakeRoomWithinMaximum(int64_t bytes)
{
    ScopedMutexLock lock(m_Mutex);
    // Looks at the maximum alone, not the volume: with a maximum of 1000, 900 occupied and 300
    // asked for, evicting 150 leaves 250, so a further folder has to go.
    for (size_t i = 0; m_MaximumAvailableDiskSpace - m_SpaceOccupied < bytes && i < m_Entries.size();)
    {
        if (!TryEvict(i))
            ++i;
    }
    return m_MaximumAvailableDiskSpace - m_SpaceOccupied >= bytes;
}

void Cache::WriteIndex(bool renewExpiry)
{
    ScopedMutexLock lock(m_Mutex);
    const std::string folder = GetFolderPath("", false);
    if (folder.empty() || !DirectoryExists(folder.c_str()))
        return;
    if (renewExpiry)
        m_Expires = static_cast<uint64_t>(GetCacheTimeNow() + kExpirationDelay);
    const int64_t oldest = m_Entries.empty() ? 0 : std::max<int64_t>(m_Entries.front().time, 0);
    // Two numbers of up to 20 digits, the 1 and three line ends make 44 characters, plus the
    // terminator, which fits the buffer.
    char text[80];
    const int length =
        snprintf(text, sizeof(text), "%" PRIu64 "\n%d\n%" PRIu64 "\n", m_Expires, 1, static_cast<uint64_t>(oldest));
    const std::string path = AppendPathName(folder, "__info");
    FileAccessor file;
    if (!file.Open(path.c_str(), kWritePermission, 0))
        return;
    SetFileFlags(path.c_str(), kExcludedFromBackupFlags, kExcludedFromBackupFlags);
    uint64_t written = 0;
    file.Write(static_cast<uint64_t>(length), text, written);
    file.Close();
}

void Cache::SetMaximumAvailableDiskSpace(int64_t bytes)
{
    ScopedMutexLock lock(m_Mutex);
    m_MaximumAvailableDiskSpace = bytes;
}

int64_t Cache::GetSpaceOccupied()
{
    ScopedMutexLock lock(m_Mutex);
    return m_SpaceOccupied;
}

uint64_t Cache::GetExpires()
{
    ScopedMutexLock lock(m_Mutex);
    return m_Expires;
}

std::vector<CacheEntry> Cache::GetEntries()
{
    ScopedMutexLock lock(m_Mutex);
    return m_Entries;
}

void Cache::SetFreeSpaceQuery(CacheFreeSpaceQuery query)
{
    ScopedMutexLock lock(m_Mutex);
    m_FreeSpaceQuery = query != nullptr ? query : &QueryFileSystemFreeSpace;
}

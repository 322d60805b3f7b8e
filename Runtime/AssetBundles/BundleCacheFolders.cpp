/*
 * Adapts one bundle cache to the disk cache folder interface: index files go through the shared
 * folder info functions, while space, last use and in-use marks go to the cache, so this content
 * competes with bundles for the same room.
 */
#include "Runtime/AssetBundles/BundleCacheFolders.h"

#include "Runtime/AssetBundles/Cache.h"
#include "Runtime/AssetBundles/CacheFiles.h"
#include "Runtime/AssetBundles/CachingManager.h"
#include "Runtime/FileSystems/FileOperations.h"

std::string BundleCacheFolders::GetFolderPath(const std::string& name, bool create)
{
    return m_Cache.GetFolderPath(name, create);
}

bool BundleCacheFolders::ReadFolderIndex(const std::string& folder, std::vector<std::string>& files)
{
    return ReadFolderInfo(folder, nullptr, &files);
}

bool BundleCacheFolders::WriteFolderIndex(const std::string& folder, const std::vector<std::string>& files,
                                          int64_t time)
{
    return WriteFolderInfo(folder, files, time) != 0;
}

int64_t BundleCacheFolders::GetTimeNow()
{
    return GetCacheTimeNow();
}

void BundleCacheFolders::MarkFolderUsed(const std::string& folder, int64_t time)
{
    m_Cache.UpdateEntryTime(folder, time);
}

void BundleCacheFolders::RegisterFolder(const std::string& folder, int64_t size)
{
    m_Cache.AddFolderToIndex(folder, size);
}

bool BundleCacheFolders::ReserveSpace(uint64_t bytes)
{
    return m_Cache.MakeRoom(bytes);
}

void BundleCacheFolders::DeleteFolder(const std::string& folder)
{
    // A folder the index never counted is deleted all the same.
    if (!m_Cache.RemoveFolder(folder))
        DeleteFileOrDirectory(folder.c_str());
}

void BundleCacheFolders::HoldFolder(const std::string& folder, bool held)
{
    // The marks form a set, not a count: holding a folder twice and letting it go once leaves it
    // unmarked.
    if (held)
        m_Cache.MarkInUse(folder);
    else
        m_Cache.MarkNoLongerUsed(folder);
}

IDiskCacheFolders& GetBundleCacheFolders()
{
    // Made by the first call and bound to the cache the manager returns then; later calls give the
    // same object.
    static BundleCacheFolders folders(GetCachingManager().GetCache());
    return folders;
}

/*
 * Writes a converted bundle into the cache in three steps: the first clears the old folder, makes
 * room and picks a temporary folder, the second locks that folder and opens the output, the third
 * writes the info file and moves the folder into place. They share the write record, whose output
 * path names the temporary folder until the move succeeds and the final one afterwards. The
 * bundle's data has to be fully written before the third step, which measures the file.
 */
#include "Runtime/AssetBundles/CachedBundleWrite.h"

#include "Runtime/AssetBundles/Cache.h"
#include "Runtime/AssetBundles/CacheFiles.h"
#include "Runtime/AssetBundles/CachingManager.h"
#include "Runtime/CoreServices/Logging/Format.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/FileSystems/Archive/ArchiveStorageConverter.h"
#include "Runtime/FileSystems/Compression/CompressionKind.h"
#include "Runtime/FileSystems/FileOperations.h"

namespace
{
constexpr uint32_t kCachedBlockSize = 131072;
// File flags: excluded from device backups.
constexpr uint32_t kExcludedFromBackupFlags = 10;
}

bool BeginCachedBundleWrite(CachingManager& manager, CachedBundleWrite& write, const ArchiveStorageConverter& converter)
{
    Cache& cache = manager.GetCache();
    if (write.cacheFolderName.empty() || !cache.IsOpen())
        return false;

    const std::string final = cache.GetFolderPath(write.cacheFolderName, false);
    // A folder in use is not removed, so the write gives up and a loaded bundle keeps its files.
    // Removing comes before the space check, so the old copy's bytes no longer count against the
    // new one.
    if (FileEntry(final.c_str()).Exists() && !cache.RemoveFolder(final))
    {
        WarningStringF("Couldn't remove existing cached file '%s'.", final.c_str());
        return false;
    }

    const uint64_t needed = converter.GetConvertedSize();
    if (cache.GetSpaceAvailable() < needed && !cache.MakeRoom(needed))
    {
        WarningStringF("Not enough space in cache to write file.");
        return false;
    }

    const std::string temp = CreateCachingTempFolder();
    if (temp.empty() || !CreateDirectory(temp.c_str()))
    {
        WarningStringF("Couldn't create temporary cache directory '%s'!", temp.c_str());
        return false;
    }
    // Set after the last check, so a false result leaves the record as it came.
    write.outputPath = temp;
    write.cached = true;
    return true;
}

CachedBundleOutputResult OpenCachedBundleOutput(CachingManager& manager, CachedBundleWrite& write,
                                                ArchiveStorageConverter& converter)
{
    SetFileFlags(write.outputPath.c_str(), 3, 3);
    const std::string lockPath = AppendPathName(write.outputPath, "__lock");
    // The exclusive lock is taken before the data file is opened and is let go by the commit, just
    // before the move.
    if (!write.lockFile.Open(lockPath.c_str(), kWritePermission, 0) || !write.lockFile.Lock(kFileLockExclusive))
        return CachedBundleOutputResult::kLockFailed;
    const uint32_t kind = manager.IsCompressionEnabled() ? kCompressionLz4 : kCompressionNone;
    if (!converter.OpenOutput(AppendPathName(write.outputPath, "__data").c_str(), kind, kCachedBlockSize))
        return CachedBundleOutputResult::kOutputFailed;
    return CachedBundleOutputResult::kOpened;
}

bool CommitCachedBundle(CachingManager& manager, CachedBundleWrite& write)
{
    if (write.cacheFolderName.empty())
        return true;
    Cache& cache = manager.GetCache();
    const std::string temp = write.outputPath;
    const std::string data = AppendPathName(temp, "__data");

    const uint64_t infoSize = WriteFolderInfo(temp, {"__data"}, GetCacheTimeNow());
    if (infoSize == 0)
    {
        write.error = Format("Couldn't write cache header file when caching AssetBundle '%s'.", write.url.c_str());
        return false;
    }
    const uint64_t dataSize = GetFileLength(data.c_str());

    // The lock file goes before the move, so that it does not end up in the final folder, whose
    // counted size covers the info and data files alone.
    write.lockFile.Lock(kFileUnlock);
    write.lockFile.Close();
    DeleteFileOrDirectory(AppendPathName(temp, "__lock").c_str());

    if (cache.GetFolderPath("", true).empty())
    {
        write.error =
            Format("Couldn't create cache folder '%s' when caching AssetBundle '%s'.", temp.c_str(), write.url.c_str());
        return false;
    }
    const std::string final = cache.GetFolderPath(write.cacheFolderName, false);
    if (!MoveCacheFolder(temp, final))
    {
        write.error = Format("Couldn't move cache data '%s' into place '%s' when caching AssetBundle '%s'.",
                             temp.c_str(), final.c_str(), write.url.c_str());
        return false;
    }

    const std::string finalData = AppendPathName(final, "__data");
    SetFileFlags(finalData.c_str(), kExcludedFromBackupFlags, kExcludedFromBackupFlags);
    // Marked before it is indexed: once listed, an unmarked folder could be evicted by another
    // thread making room. With 23 bytes of info and 1000 of data, 1023 are counted.
    cache.MarkInUse(final);
    cache.AddFolderToIndex(final, static_cast<int64_t>(infoSize + dataSize));
    write.outputPath = final;
    return true;
}

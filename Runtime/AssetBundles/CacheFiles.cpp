/*
 * Builds the paths below the caching root, creates and moves folders there, and reads and writes
 * the small text file that describes each one. An empty string stands for failure in the path
 * functions, so a missing root carries through to their callers. The writer puts -1 on the first
 * line and the reader demands a negative number there, which keeps the cache's own index, whose
 * first line is an expiry time, from passing as folder info.
 */
#include "Runtime/AssetBundles/CacheFiles.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/FileSystems/ApplicationFolders.h"
#include "Runtime/FileSystems/FileAccessor.h"
#include "Runtime/FileSystems/FileEntry.h"
#include "Runtime/FileSystems/FileOperations.h"
#include "Runtime/FileSystems/FileSystemPlatform.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>

namespace
{
constexpr int kTempFolderAttempts = 100;
// File flags: excluded from device backups.
constexpr uint32_t kExcludedFromBackupFlags = 10;

// Serialises folder creation under the root, so two writers never race to make one parent.
Mutex& GetFolderCreationMutex()
{
    static Mutex mutex;
    return mutex;
}
}

std::string GetCachingRootPath()
{
    const std::string library = GetFileSystemPlatform().GetLibraryFolder();
    return library.empty() ? library : AppendPathName(library, "KestrumCache");
}

std::string GetCachingFolderPath(const std::string& name, bool create)
{
    const std::string root = GetCachingRootPath();
    if (root.empty())
        return root;
    const std::string path = name.empty() ? root : AppendPathName(root, name);
    if (!create)
        return path;
    ScopedMutexLock lock(GetFolderCreationMutex());
    return CreateDirectoryRecursive(path) ? path : std::string();
}

std::string CreateCachingTempFolder()
{
    const std::string parent = GetCachingFolderPath("Temp", true);
    KS_ERROR_RETURN_IF(parent.empty(), std::string(), "Failed to get Caching Temp directory!");
    return CreateUniqueTemporaryFolder(parent + "/", kTempFolderAttempts);
}

int64_t GetCacheTimeNow()
{
    return static_cast<int64_t>(time(nullptr));
}

std::vector<std::string> SplitCacheLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // The text "-1\n50\n\n1\n" gives -1, 50 and 1: the blank line and the end after the last line
    // break have nothing between start and end, so neither is added.
    while (start <= text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

int64_t ParseCacheNumber(const std::string& line)
{
    return strtoll(line.c_str(), nullptr, 10);
}

bool ReadFolderInfo(const std::string& folder, int64_t* time, std::vector<std::string>* names)
{
    std::string text;
    if (!ReadTextFile(text, AppendPathName(folder, "__info").c_str()))
        return false;
    const std::vector<std::string> lines = SplitCacheLines(text);
    if (lines.empty() || ParseCacheNumber(lines[0]) >= 0)
        return false;
    // The time is stored before the later checks, so it can change even when the result is false.
    if (time != nullptr && lines.size() > 1)
        *time = ParseCacheNumber(lines[1]);
    if (lines.size() < 3)
        return false;
    if (names == nullptr)
        return true;
    // A folder written with no names at all has its count and nothing after it.
    const int64_t count = ParseCacheNumber(lines[2]);
    // With the lines -1, 1700000000, 1 and __data the count 1 fits the 4 - 3 = 1 lines left; a
    // larger count than that is refused. Checking it first keeps the iterators below inside the
    // list.
    if (count < 0 || static_cast<uint64_t>(count) > lines.size() - 3)
        return false;
    names->assign(lines.begin() + 3, lines.begin() + 3 + count);
    return true;
}

uint64_t WriteFolderInfo(const std::string& folder, const std::vector<std::string>& names, int64_t time)
{
    char head[64];
    snprintf(head, sizeof(head), "-1\n%" PRId64 "\n%zu\n", time, names.size());
    std::string text = head;
    for (const std::string& name : names)
        text += name + "\n";

    const std::string path = AppendPathName(folder, "__info");
    FileAccessor file;
    if (!file.Open(path.c_str(), kWritePermission, 0))
        return 0;
    SetFileFlags(path.c_str(), kExcludedFromBackupFlags, kExcludedFromBackupFlags);
    uint64_t written = 0;
    // A short write or a failed close counts as failure too. For the one name "__data" and the
    // time 1700000000 the text is 3 + 11 + 2 + 7 = 23 bytes, the number returned.
    const bool wrote = file.Write(text.size(), text.data(), written) && written == text.size();
    const bool closed = file.Close();
    return wrote && closed ? text.size() : 0;
}

bool MoveCacheFolder(const std::string& from, const std::string& to)
{
    FileEntry destination(to.c_str());
    // Refusing an existing destination means a caller replacing a folder has to remove the old one
    // first.
    KS_ERROR_RETURN_IF(destination.Exists(), false, "Unable to move cache folder '%s' to '%s': destination exists",
                       from.c_str(), to.c_str());
    FileEntry source(from.c_str());
    if (!MoveFileOrDirectory(source, destination, 0))
    {
        // Either entry may hold the error: the source's is taken when set, the destination's
        // otherwise.
        const FileSystemError error =
            source.GetLastError() != kFileErrorNone ? source.GetLastError() : destination.GetLastError();
        ErrorStringF("Unable to move cache folder '%s' to '%s': error code - %d", from.c_str(), to.c_str(),
                     static_cast<int>(error));
        return false;
    }
    SetFileFlags(to.c_str(), 1, 0);
    return true;
}

int64_t GetFolderSizeRecursive(const std::string& path)
{
    if (!DirectoryExists(path.c_str()))
        return 0;
    std::set<std::string> items;
    GetFolderContentsAtPath(path.c_str(), 0, items);
    int64_t size = 0;
    for (const std::string& item : items)
    {
        // A directory adds just what is below it, nothing for itself, so an empty one counts 0.
        if (DirectoryExists(item.c_str()))
            size += GetFolderSizeRecursive(item);
        else
            size += static_cast<int64_t>(GetFileLength(item.c_str()));
    }
    return size;
}

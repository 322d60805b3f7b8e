/*
 * Finds the application's folders and records which files are excluded from backups. The bundle
 * and Library paths are looked up once and kept, and SetBundlePath can replace the bundle path. An
 * exclusion lives in two places, a mutex-guarded set for this process and an extended attribute on
 * the file; setting updates both, and a query accepts either.
 */
#include "Classes/Kestrum/PlatformPaths.h"

#include "Classes/Kestrum/PlatformFolders.h"
#include "Runtime/CoreServices/Threads/Mutex.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <set>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

namespace
{
const char kBackupAttribute[] = "user.kestrum.excluded-from-backup";

Mutex& ExclusionMutex()
{
    static Mutex mutex;
    return mutex;
}

std::set<std::string>& ExcludedPaths()
{
    static std::set<std::string> paths;
    return paths;
}

// These errors mean that the attribute cannot be kept on this file. The callers then carry on with
// the process-wide set alone.
bool AttributeUnsupported(int error)
{
    return error == ENOTSUP || error == EOPNOTSUPP || error == EPERM || error == EACCES;
}
}

std::string FindBundlePath()
{
    const char* configured = getenv("KESTRUM_BUNDLE_PATH");
    if (configured != nullptr && configured[0] == '/')
        return configured;
    char program[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof(program) - 1);
    if (length <= 0)
        return std::string();
    // readlink does not terminate the text, so the string is built from the returned length.
    std::string path(program, static_cast<size_t>(length));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    // "/opt/app/player" becomes "/opt/app", while "/player" keeps its slash and becomes "/".
    path.resize(slash == 0 ? 1 : slash);
    return path;
}

namespace
{
std::string& BundlePath()
{
    static std::string path = FindBundlePath();
    return path;
}
}

const std::string& GetBundlePath()
{
    return BundlePath();
}

void SetBundlePath(std::string path)
{
    BundlePath() = std::move(path);
}

const std::string& GetCachesFolderPath()
{
    return GetCachesFolder();
}

std::string FindLibraryFolderPath()
{
    return FindApplicationFolder("XDG_STATE_HOME", ".local/state");
}

const char* GetLibraryFolderPath()
{
    static const std::string path = FindLibraryFolderPath();
    return path.empty() ? nullptr : path.c_str();
}

bool SetPlatformFileFlags(const char* path, uint32_t mask, uint32_t value)
{
    if ((mask & 0x9u) == 0)
        return true;
    // Mask 0x8 with value 0 removes the exclusion, but mask 0x1 with value 0 changes nothing. Mask
    // 0x1 with value 0x1 sets it.
    if ((mask & 0x8u) != 0 || (value & 0x9u) != 0)
        return SetExcludedFromBackup(path, (value & 0x9u) != 0);
    return true;
}

bool SetExcludedFromBackup(const char* path, bool exclude)
{
    struct stat status;
    if (path == nullptr || stat(path, &status) != 0)
        return false;

    if (exclude)
    {
        const char one = 1;
        if (setxattr(path, kBackupAttribute, &one, 1, 0) != 0 && !AttributeUnsupported(errno))
            return false;
    }
    else if (removexattr(path, kBackupAttribute) != 0 && errno != ENODATA && !AttributeUnsupported(errno))
        return false;

    // Taken after the file system calls, so the lock is held only while the set changes.
    ScopedMutexLock lock(ExclusionMutex());
    if (exclude)
        ExcludedPaths().insert(path);
    else
        ExcludedPaths().erase(path);
    return true;
}

bool IsExcludedFromBackup(const char* path)
{
    {
        // The inner block releases the lock before the attribute is read from the file system.
        ScopedMutexLock lock(ExclusionMutex());
        if (ExcludedPaths().count(path) != 0)
            return true;
    }
    char value = 0;
    return getxattr(path, kBackupAttribute, &value, 1) == 1 && value == 1;
}

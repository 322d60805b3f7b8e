/*
 * Implements the local file system with C streams for file contents and POSIX calls for paths,
 * folders and locks. Open stores a FILE* in the entry's data; reads, writes, seeks and locks work
 * on that stream until Close, ReleaseEntry or a failed or released Lock closes it. Queries such as
 * GetSize and IsDirectory go by the entry's path instead, so buffered writes must be flushed
 * before the size is read or changed. Many failures pass through Record, which turns errno into
 * the entry's last error and so has to run before another call can overwrite errno.
 */
#include "Runtime/FileSystems/LocalFileSystemPosix.h"
#include "Runtime/FileSystems/FileEntryInfo.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/FileSystems/FileOperations.h"
#include "Runtime/FileSystems/FileSystem.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace
{
// Null means that the entry holds no open stream; callers test for it before any stream call.
FILE* StreamOf(const FileEntry& entry)
{
    return static_cast<FILE*>(entry.GetData());
}

// Records the outcome of a call that sets errno on failure; returns whether it succeeded.
bool Record(FileEntry& entry, bool succeeded)
{
    // errno means something only after a failure, so it is not read on success.
    entry.SetLastError(succeeded ? kFileErrorNone : FileSystemErrorFromErrno(errno));
    return succeeded;
}

// Read-write on a missing file: create it without truncating anything that appeared meanwhile.
FILE* CreateReadWriteStream(const char* path)
{
    // Without O_EXCL, a file that another process created in the meantime is simply opened.
    const int descriptor = open(path, O_RDWR | O_CREAT, 0666);
    if (descriptor < 0)
        return nullptr;
    FILE* stream = fdopen(descriptor, "r+b");
    if (stream == nullptr)
    {
        // close may overwrite errno, and the caller reports the reason fdopen failed.
        const int error = errno;
        close(descriptor);
        errno = error;
    }
    return stream;
}

bool SeekTo(FILE* stream, uint64_t position)
{
    // Offsets are signed, so a larger position would turn negative in the cast.
    if (position > static_cast<uint64_t>(LLONG_MAX))
    {
        errno = EINVAL;
        return false;
    }
    return fseeko(stream, static_cast<off_t>(position), SEEK_SET) == 0;
}
}

LocalFileSystemPosix::LocalFileSystemPosix() = default;

FILE* LocalFileSystemPosix::OpenStream(const char* path, const char* mode)
{
    return fopen(path, mode);
}

bool LocalFileSystemPosix::Open(FileEntry& entry, FilePermission permission, uint32_t)
{
    // An entry holds one stream: a stream left from an earlier open is closed, not leaked.
    if (FILE* earlier = StreamOf(entry))
    {
        fclose(earlier);
        entry.SetData(nullptr);
    }
    entry.SetHandlers(this, this);

    const char* mode;
    switch (permission)
    {
    case kReadPermission: mode = "rb"; break;
    case kWritePermission: mode = "wb"; break;
    case kReadWritePermission: mode = "r+b"; break;
    case kAppendPermission: mode = "ab"; break;
    default: entry.SetLastError(kFileErrorFailed); return false;
    }

    // Clears any ENOENT left by an earlier call, so the fallback below runs only when this attempt
    // reported a missing file.
    errno = 0;
    FILE* stream = OpenStream(entry.GetPath(), mode);
    if (stream == nullptr && permission == kReadWritePermission && errno == ENOENT)
        stream = CreateReadWriteStream(entry.GetPath());
    // The C standard leaves the initial position of an append stream to the implementation;
    // seeking makes GetPosition report the end before the first write.
    if (stream != nullptr && permission == kAppendPermission)
        fseeko(stream, 0, SEEK_END);
    // A failed open stores null, so later operations see an entry without a stream.
    entry.SetData(stream);
    return Record(entry, stream != nullptr);
}

bool LocalFileSystemPosix::ReadAt(FileEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return false;
    // This moves the stream's own position, so a following Read continues after the bytes read
    // here.
    if (!SeekTo(stream, position))
        return Record(entry, false);
    clearerr(stream);
    bytesRead = fread(buffer, 1, size, stream);
    // Only a stream error counts as failure. A read at or past the end succeeds with bytesRead 0,
    // so callers have to check the count.
    return Record(entry, ferror(stream) == 0);
}

bool LocalFileSystemPosix::Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t& bytesRead)
{
    bytesRead = 0;
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return false;
    // The error and end flags of a stream stay set until cleared; without this an old error would
    // fail a good read.
    clearerr(stream);
    bytesRead = fread(buffer, 1, size, stream);
    if (ferror(stream) != 0)
        return Record(entry, false);
    // Reaching the end is no error: the result is false, but the recorded error is none, which
    // lets a caller tell the two apart.
    entry.SetLastError(kFileErrorNone);
    return bytesRead != 0;
}

bool LocalFileSystemPosix::WriteAt(FileEntry& entry, uint64_t position, uint64_t size, const void* data,
                                   uint64_t& bytesWritten)
{
    bytesWritten = 0;
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return false;
    if (!SeekTo(stream, position))
        return Record(entry, false);
    return Write(entry, size, data, bytesWritten);
}

bool LocalFileSystemPosix::Write(FileEntry& entry, uint64_t size, const void* data, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return false;
    clearerr(stream);
    bytesWritten = fwrite(data, 1, size, stream);
    // fwrite may only fill the stream's buffer, so a full disk can show up as late as the flush in
    // Close.
    return Record(entry, ferror(stream) == 0);
}

bool LocalFileSystemPosix::Close(FileEntry& entry)
{
    FILE* stream = StreamOf(entry);
    // Closing an entry that is not open counts as success, so a second Close does no harm.
    if (stream == nullptr)
        return true;
    entry.SetLastError(kFileErrorNone);
    // fclose ends the stream even when it fails, so the pointer is dropped first and cannot be
    // used again.
    entry.SetData(nullptr);
    return Record(entry, fclose(stream) == 0);
}

bool LocalFileSystemPosix::Seek(FileEntry& entry, int64_t offset, FileOrigin origin)
{
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return false;
    int whence = SEEK_SET;
    if (origin == kFileOriginCurrent)
        whence = SEEK_CUR;
    else if (origin == kFileOriginEnd)
        whence = SEEK_END;
    // The offset is signed for all origins: -4 from the end of a 100-byte file gives 96. The
    // outcome is returned but not recorded in the entry.
    return fseeko(stream, static_cast<off_t>(offset), whence) == 0;
}

uint64_t LocalFileSystemPosix::GetPosition(FileEntry& entry)
{
    FILE* stream = StreamOf(entry);
    if (stream == nullptr)
        return 0;
    const off_t position = ftello(stream);
    return position < 0 ? 0 : static_cast<uint64_t>(position);
}

bool LocalFileSystemPosix::SetSize(FileEntry& entry, uint64_t size)
{
    // truncate works on the file and knows nothing of the stream's buffer. Writes still pending
    // would otherwise land after the cut and could make the file grow again.
    if (FILE* stream = StreamOf(entry))
        fflush(stream);
    if (size > static_cast<uint64_t>(LLONG_MAX))
    {
        errno = EINVAL;
        return Record(entry, false);
    }
    return Record(entry, truncate(entry.GetPath(), static_cast<off_t>(size)) == 0);
}

uint64_t LocalFileSystemPosix::GetSize(FileEntry& entry)
{
    if (FILE* stream = StreamOf(entry))
        fflush(stream);
    struct stat status;
    if (stat(entry.GetPath(), &status) != 0)
        return 0;
    return static_cast<uint64_t>(status.st_size);
}

bool LocalFileSystemPosix::OwnsPath(const char*)
{
    return true;
}

std::string LocalFileSystemPosix::ToAbsolute(const char* path)
{
    // The order matters: "/a" returns unchanged, "~/a" with home "/home/u" gives "/home/u/a"
    // because only the tilde is skipped, and other paths are joined to the current directory.
    if (IsAbsolute(path))
        return path;
    if (path[0] == '~')
        return GetHomeDirectory() + (path + 1);
    return AppendPathName(FileSystem::GetCurrentDirectory(), path);
}

bool LocalFileSystemPosix::IsAbsolute(const char* path)
{
    return path[0] == '/';
}

void LocalFileSystemPosix::InitEntry(FileEntry& entry)
{
    entry.SetHandlers(this, this);
}

void LocalFileSystemPosix::ReleaseEntry(FileEntry& entry)
{
    if (FILE* stream = StreamOf(entry))
    {
        entry.SetData(nullptr);
        fclose(stream);
    }
}

const char* LocalFileSystemPosix::GetName() const
{
    return "Local";
}

bool LocalFileSystemPosix::GetParentDirectory(const char* path, std::string& parent)
{
    std::string text(path);
    ConvertBackslashes(text);
    while (!text.empty() && text.back() == '/')
        text.pop_back();
    // "a\b\" has become "a/b" here and yields "a". "/a" yields an empty parent with true, while
    // "/" has been stripped to nothing and returns false.
    const size_t slash = text.rfind('/');
    if (slash == std::string::npos)
        return false;
    parent.assign(text, 0, slash);
    return true;
}

const char* LocalFileSystemPosix::GetLastPathComponent(const char* path)
{
    return FindLastPathComponent(path);
}

bool LocalFileSystemPosix::IsDirectory(FileEntry& entry)
{
    struct stat status;
    // stat follows links, so a link to a folder is a folder here; Delete depends on asking
    // IsSymLink as well.
    return stat(entry.GetPath(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool LocalFileSystemPosix::IsFile(FileEntry& entry)
{
    struct stat status;
    // Anything that exists and is no folder counts, devices and pipes included. A link whose
    // target is missing is neither file nor folder.
    return stat(entry.GetPath(), &status) == 0 && !S_ISDIR(status.st_mode);
}

bool LocalFileSystemPosix::IsSymLink(FileEntry& entry)
{
    struct stat status;
    // lstat looks at the link itself, where stat would report its target.
    return lstat(entry.GetPath(), &status) == 0 && S_ISLNK(status.st_mode);
}

FileTimeStamp LocalFileSystemPosix::GetLastModificationTime(FileEntry& entry)
{
    FileTimeStamp time;
    // A file that cannot be queried keeps this cleared time.
    time.Clear();
    struct stat status;
    if (stat(entry.GetPath(), &status) == 0)
        time.FromSeconds(static_cast<uint64_t>(status.st_mtime));
    return time;
}

bool LocalFileSystemPosix::IsLocked(FileEntry& entry)
{
    const char* path = entry.GetPath();
    if (DirectoryExists(path))
    {
        // A folder that cannot be listed may hold a file in use: it counts as locked, as an
        // unreadable file does.
        std::set<std::string> items;
        if (!GetFolderContentsAtPath(path, 0, items))
            return true;
        for (const std::string& item : items)
        {
            if (IsFileLocked(item.c_str()))
                return true;
        }
        return false;
    }
    if (!FileExists(path))
        return false;

    FileEntry probe(entry);
    if (!Open(probe, kReadPermission, 0))
        return true;
    const int descriptor = fileno(StreamOf(probe));
    // LOCK_NB makes the test return at once instead of waiting. An flock belongs to the open file,
    // not to the process, so a lock held through another stream of this same process is noticed
    // too, and a shared lock is enough to refuse the exclusive one.
    const bool locked = flock(descriptor, LOCK_EX | LOCK_NB) != 0;
    if (!locked)
        flock(descriptor, LOCK_UN | LOCK_NB);
    Close(probe);
    return locked;
}

bool LocalFileSystemPosix::SetFileFlags(FileEntry&, uint32_t, uint32_t)
{
    return true;
}

bool LocalFileSystemPosix::CreateAsFile(FileEntry& entry)
{
    // Mode "w" empties a file that already exists. The stream is closed again, so the entry does
    // not become open.
    FILE* stream = OpenStream(entry.GetPath(), "w");
    if (stream == nullptr)
        return Record(entry, false);
    fclose(stream);
    entry.SetLastError(kFileErrorNone);
    return true;
}

bool LocalFileSystemPosix::CreateDirectory(FileEntry& entry)
{
    // The process umask may take bits away from 0755. An existing folder or a missing parent is a
    // failure.
    return Record(entry, mkdir(entry.GetPath(), 0755) == 0);
}

bool LocalFileSystemPosix::Delete(FileEntry& entry, Recursion recursion)
{
    const char* path = entry.GetPath();
    if (!IsDirectory(entry))
        return Record(entry, unlink(path) == 0);

    // IsDirectory follows links, so a link to a folder gets this far. It must be unlinked as a
    // link, or the recursion would empty the folder it points to.
    const bool isLink = IsSymLink(entry);
    if (recursion == Recursion::kRecursive && !isLink)
    {
        FileEntryInfoList items;
        // The listing is complete before the first delete, so the folder does not change while it
        // is read. Neither its result nor that of the child deletes is checked: whatever remains
        // makes rmdir fail below.
        Enumerate(entry, items, Recursion::kNonRecursive, 0);
        for (const FileEntryInfo& item : items)
        {
            FileEntry child(item.entry.GetPath());
            child.Delete(Recursion::kRecursive);
        }
    }
    return Record(entry, (isLink ? unlink(path) : rmdir(path)) == 0);
}

bool LocalFileSystemPosix::ResolveSymLink(FileEntry& entry, FileEntry& target)
{
    // A path that is no link, even a missing one, resolves to itself.
    if (!IsSymLink(entry))
    {
        target.Set(entry.GetPath());
        return true;
    }
    char buffer[1024];
    const ssize_t length = readlink(entry.GetPath(), buffer, sizeof(buffer));
    if (length < 0)
        return Record(entry, false);
    // readlink cuts a long target without notice and adds no terminator. A full buffer may
    // therefore be a cut target, and it leaves no room for the '\0'; 1023 bytes is the longest
    // target accepted.
    if (static_cast<size_t>(length) >= sizeof(buffer))
    {
        entry.SetLastError(kFileErrorFailed);
        return false;
    }
    buffer[length] = '\0';

    std::string resolved(buffer);
    // The link "/a/l" with target "b" resolves to "/a/b". Only one link is followed; the result
    // may be a link itself.
    if (buffer[0] != '/')
    {
        const std::string folder = GetParentFolder(entry.GetPath());
        if (!folder.empty())
            resolved = AppendPathName(folder, buffer);
    }
    if (resolved.size() >= FileEntry::kPathBufferSize)
    {
        entry.SetLastError(kFileErrorFailed);
        return false;
    }
    target.Set(resolved.c_str());
    return true;
}

bool LocalFileSystemPosix::CopyPermissions(FileEntry& from, FileEntry& to)
{
    struct stat status;
    // The mask keeps the permission, set-id and sticky bits and drops the file type. Errors are
    // recorded in the source entry, even when the call on the destination failed.
    if (stat(from.GetPath(), &status) != 0 || chmod(to.GetPath(), status.st_mode & 07777) != 0)
        return Record(from, false);
    // Only a privileged process may give a file away; anyone else keeps owning the copy.
    if (chown(to.GetPath(), status.st_uid, status.st_gid) != 0 && errno != EPERM)
        return Record(from, false);
    return Record(from, true);
}

bool LocalFileSystemPosix::Lock(FileEntry& entry, FileLockMode mode)
{
    FILE* stream = StreamOf(entry);
    if (mode == kFileUnlock)
    {
        if (stream == nullptr || flock(fileno(stream), LOCK_UN) != 0)
            return false;
        return Close(entry);
    }

    if (stream == nullptr)
    {
        // Read-write access creates a missing file, so locking can leave a new empty file behind.
        if (!Open(entry, kReadWritePermission, 1))
            return false;
        stream = StreamOf(entry);
    }
    // The mode goes straight to flock, so the FileLockMode values must equal the system's LOCK_
    // constants.
    if (flock(fileno(stream), mode | LOCK_NB) == 0)
        return true;
    // Close resets the entry's error and may change errno, so the reason is saved first and put
    // back afterwards.
    const FileSystemError error = FileSystemErrorFromErrno(errno);
    Close(entry);
    entry.SetLastError(error);
    return false;
}

bool LocalFileSystemPosix::Copy(FileEntry& from, FileEntry& to)
{
    return CopyFileContents(from, to);
}

bool LocalFileSystemPosix::Move(FileEntry& from, FileEntry& to)
{
    const std::string source = ToAbsolute(from.GetPath());
    const std::string destination = ToAbsolute(to.GetPath());
    // rename replaces an existing destination file and fails when the two paths lie on different
    // file systems. The outcome is recorded in the source entry.
    return Record(from, rename(source.c_str(), destination.c_str()) == 0);
}

bool LocalFileSystemPosix::Enumerate(FileEntry& folder, FileEntryInfoList& list, Recursion recursion, uint32_t flags)
{
    DIR* directory = opendir(folder.GetPath());
    if (directory == nullptr)
        return Record(folder, false);

    std::string folderText(folder.GetPath());
    // Ends the folder with a slash without doubling it: "/a" becomes "/a/", and "/" stays as it
    // is.
    if (folderText.empty() || folderText.back() != '/')
        folderText.push_back('/');

    bool complete = true;
    while (const dirent* item = readdir(directory))
    {
        const char* name = item->d_name;
        // Following "." or ".." would make the recursion re-enter this folder or climb out of it.
        if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
            continue;
        const std::string path = folderText + name;

        FileEntryInfo& info = list.emplace_back();
        // An item whose path does not fit is left out and the listing goes on, but the final
        // result is false.
        if (!info.entry.SetPathOnly(path.c_str()))
        {
            list.pop_back();
            complete = false;
            continue;
        }
        struct stat status;
        // This describes a link's target, so a link to a folder is listed as a folder and entered
        // when recursive. An item that cannot be queried, such as a dangling link, is still
        // listed, as a non-folder with a cleared time.
        if (stat(path.c_str(), &status) == 0)
        {
            info.isDirectory = S_ISDIR(status.st_mode);
            info.lastModified.FromSeconds(static_cast<uint64_t>(status.st_mtime));
        }
        else
        {
            info.isDirectory = false;
            info.lastModified.Clear();
        }
        info.isSymLink = lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
        info.isHidden = name[0] == '.';

        // A folder that is filtered out is not entered either, so its contents are missing from a
        // recursive listing.
        if (!PassesEnumerationFilter(info, flags))
        {
            list.pop_back();
            continue;
        }
        if (recursion == Recursion::kRecursive && info.isDirectory)
        {
            FileEntry subfolder;
            subfolder.SetPathOnly(path.c_str());
            InitEntry(subfolder);
            // The nested call appends to the same list, so info should not be used after it. Its
            // failure ends the whole listing, with the items found so far left in the list.
            if (!Enumerate(subfolder, list, Recursion::kRecursive, flags))
            {
                closedir(directory);
                return false;
            }
        }
    }
    closedir(directory);
    folder.SetLastError(complete ? kFileErrorNone : kFileErrorFailed);
    return complete;
}

bool LocalFileSystemPosix::Exists(FileEntry& entry)
{
    // access follows links, so a link with a missing target does not exist here.
    return access(entry.GetPath(), F_OK) == 0;
}

namespace
{
// The application path of a plain POSIX build; nothing fills it.
const std::string& ProcessApplicationPath()
{
    static const std::string path;
    return path;
}
}

std::string LocalFileSystemPosix::GetApplicationPath()
{
    return ProcessApplicationPath();
}

std::string LocalFileSystemPosix::GetApplicationContentsPath()
{
    return GetParentFolder(GetApplicationPath());
}

std::string LocalFileSystemPosix::GetDataPath()
{
    // These folders build on each other: application path, contents folder, "Data", then
    // "Managed", so a change to one moves those after it.
    return AppendPathName(GetApplicationContentsPath(), "Data");
}

std::string LocalFileSystemPosix::GetManagedPath()
{
    return AppendPathName(GetDataPath(), "Managed");
}

std::string LocalFileSystemPosix::GetCachesPath()
{
    const std::string userData = GetUserDataPath();
    // Without a user data folder there is no base, so nothing is created.
    if (userData.empty())
        return userData;
    const std::string caches = AppendPathName(userData, "Caches");
    ::CreateDirectory(caches.c_str());
    return caches;
}

std::string LocalFileSystemPosix::GetUserDataPath()
{
    return GetUserConfigPath();
}

std::string LocalFileSystemPosix::GetUserConfigPath()
{
    const char* home = getenv("HOME");
    if (home == nullptr)
        return std::string();
    const std::string path = AppendPathName(home, ".config/kestrum3d");
    if (!DirectoryExists(path.c_str()))
    {
        PrintConsole("Creating user config folder: %s\n", path.c_str());
        // Mode 0700 keeps the folder to its user. The path is returned whether or not the folder
        // could be made.
        mkdir(path.c_str(), 0700);
    }
    return path;
}

std::string LocalFileSystemPosix::GetLastErrorString()
{
    return std::string();
}

bool LocalFileSystemPosix::GetAvailableDiskSpace(const char* path, uint64_t& bytes)
{
    struct statvfs status;
    if (statvfs(path, &status) != 0)
    {
        PrintConsole("statvfs failed with errno=%d; path was %s\n", errno, path);
        return false;
    }
    // f_bavail counts units of f_frsize bytes: 1000 units of 4096 are 4096000 bytes. Both are
    // widened first so the product is computed in 64 bits.
    bytes = static_cast<uint64_t>(status.f_bavail) * static_cast<uint64_t>(status.f_frsize);
    return true;
}

const std::string& LocalFileSystemPosix::GetHomeDirectory()
{
    // Concurrent first callers wait for one lookup. The string does not change afterwards, so the
    // returned reference can be read without a lock; a later change of HOME goes unnoticed.
    std::call_once(m_HomeDirectoryOnce, [this] {
        const char* home = getenv("HOME");
        if (home != nullptr)
        {
            m_HomeDirectory = home;
            return;
        }
        struct passwd record;
        struct passwd* found = nullptr;
        // getpwuid_r places the strings of the record in this buffer, so the folder is copied into
        // the member before the buffer goes out of scope. A failed lookup leaves the home folder
        // empty and is not repeated.
        char buffer[4096];
        if (getpwuid_r(getuid(), &record, buffer, sizeof(buffer), &found) == 0 && found != nullptr &&
            found->pw_dir != nullptr)
            m_HomeDirectory = found->pw_dir;
    });
    return m_HomeDirectory;
}

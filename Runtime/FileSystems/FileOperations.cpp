#include "Runtime/FileSystems/FileOperations.h"
#include "Runtime/FileSystems/FileEntryInfo.h"

#include "Runtime/CoreServices/Hashing/GUID.h"
#include "Runtime/CoreServices/Logging/Format.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/FileSystems/FileAccessor.h"
#include "Runtime/FileSystems/FileSystem.h"
#include "Runtime/FileSystems/FileSystemHandler.h"

#include <algorithm>

namespace
{
constexpr uint64_t kCopyChunkSize = 65536;

constexpr char kCleanupFailedMessage[] =
    "Unable to cleanup copied data after failed file move operation from '%s' to '%s'.";
constexpr char kRollbackFailedMessage[] =
    "Error while rolling data back after failed file move operation from '%s' to '%s'. Backup is located at '%s'";

bool SameHandlers(const FileEntry& a, const FileEntry& b)
{
    return a.GetHandler() == b.GetHandler() && a.GetAccessorHandler() == b.GetAccessorHandler();
}

// A scratch buffer from the temporary allocator.
class CopyBuffer
{
public:
    explicit CopyBuffer(uint64_t size) : m_Data(KS_MALLOC(size, MemoryLabel::TempAlloc)) {}
    ~CopyBuffer() { KS_FREE(m_Data, MemoryLabel::TempAlloc); }
    CopyBuffer(const CopyBuffer&) = delete;
    CopyBuffer& operator=(const CopyBuffer&) = delete;
    void* Get() const { return m_Data; }

private:
    void* m_Data;
};

// Copies into the destination as it stands: a file is written (created or truncated), a folder is
// created when missing and every item is copied into it.
bool CopyInto(FileEntry& from, FileEntry& to)
{
    FileSystemHandler* source = from.GetHandler();
    if (source->IsDirectory(from))
    {
        // A folder that cannot be listed cannot be copied: reporting success would let a move
        // delete the source afterwards.
        FileEntryInfoList items;
        if (!source->Enumerate(from, items, Recursion::kNonRecursive, 0))
            return false;
        to.GetHandler()->CreateDirectory(to);
        for (const FileEntryInfo& item : items)
        {
            FileEntry child(item.entry.GetPath());
            FileEntry target(AppendPathName(to.GetPath(), child.GetLastPathComponent()).c_str());
            if (!CopyFileOrDirectory(child, target, kMoveOverwrite))
                return false;
        }
        return true;
    }
    if (SameHandlers(from, to))
        return source->Copy(from, to);
    return CopyFileContents(from, to);
}

// The entry a write through the path lands on: symbolic links are followed, so a linked
// destination has its target replaced and stays a link. False after too many links (a loop) or
// a link that cannot be read; the error goes to the entry.
bool FollowLinks(FileEntry& entry, FileEntry& resolved)
{
    constexpr int kMaxLinkHops = 40;
    resolved = entry;
    for (int hop = 0; hop < kMaxLinkHops; ++hop)
    {
        FileSystemHandler* handler = resolved.GetHandler();
        if (handler == nullptr)
            break;
        if (!handler->IsSymLink(resolved))
        {
            resolved.SetLastError(kFileErrorNone);
            return true;
        }
        FileEntry target;
        if (!handler->ResolveSymLink(resolved, target))
        {
            entry.SetLastError(resolved.GetLastError());
            return false;
        }
        resolved = target;
    }
    entry.SetLastError(kFileErrorFailed);
    return false;
}

// A free name beside the destination whose path is never longer than a path may be: where the
// usual name does not fit, a shorter one of hex digits does, since the destination's own name fits.
bool MakeTemporarySibling(FileEntry& to, FileEntry& temporary)
{
    constexpr int kAttempts = 16;
    const std::string path = to.GetPath();
    const size_t slash = path.rfind('/');
    const std::string folder = slash != std::string::npos ? path.substr(0, slash + 1) : std::string();
    const size_t room = FileEntry::kPathBufferSize - 1 - folder.size();
    for (int attempt = 0; attempt < kAttempts; ++attempt)
    {
        const std::string unique = FormatGUID(CreateGUID());
        std::string name = "." + unique + ".tmp";
        if (name.size() > room)
            name = unique.substr(0, room);
        temporary.Set((folder + name).c_str());
        if (temporary.GetHandler() == nullptr)
            break;
        if (!temporary.GetHandler()->Exists(temporary))
            return true;
    }
    to.SetLastError(kFileErrorFailed);
    return false;
}

// Replaces an existing destination: the copy is made at a temporary sibling, which then takes the
// destination's place with the destination's permissions (and owner, where the process may set
// it). A failed copy leaves the destination untouched.
bool ReplaceByCopy(FileEntry& from, FileEntry& destination)
{
    FileEntry to;
    if (!FollowLinks(destination, to))
        return false;
    FileEntry temporary;
    if (!MakeTemporarySibling(to, temporary))
    {
        destination.SetLastError(to.GetLastError());
        return false;
    }
    if (!SameHandlers(temporary, to))
    {
        destination.SetLastError(kFileErrorCrossDevice);
        return false;
    }
    FileSystemHandler* handler = to.GetHandler();
    if (!CopyInto(from, temporary))
    {
        handler->Delete(temporary, Recursion::kRecursive);
        return false;
    }
    // Handlers without permissions have none to keep.
    handler->CopyPermissions(to, temporary);
    if (handler->Move(temporary, to))
        return true;
    // A rename does not replace a folder, nor a file by a folder or the other way round: the old
    // destination goes first. A handler that cannot rename this kind of item gets the finished copy
    // copied into place.
    handler->Delete(to, Recursion::kRecursive);
    if (handler->Move(temporary, to))
        return true;
    const bool placed = CopyInto(temporary, to);
    handler->Delete(temporary, Recursion::kRecursive);
    return placed;
}
}

bool DirectoryExists(const char* path)
{
    FileEntry entry(PathToAbsolutePath(path).c_str());
    return entry.DirectoryExists();
}

bool FileExists(const char* path)
{
    FileEntry entry(PathToAbsolutePath(path).c_str());
    return entry.IsFile();
}

bool IsAbsolutePath(const char* path)
{
    FileSystem* fileSystem = GetFileSystem();
    return fileSystem != nullptr && fileSystem->IsAbsolute(path);
}

std::string PathToAbsolutePath(const char* path)
{
    FileSystem* fileSystem = GetFileSystem();
    return fileSystem != nullptr ? fileSystem->ToAbsolute(path) : std::string(path);
}

bool CreateDirectory(const char* path)
{
    const std::string absolute = PathToAbsolutePath(path);
    FileEntry entry(absolute.c_str());
    if (entry.Exists())
        return entry.IsDirectory();
    if (entry.CreateDirectory())
        return true;
    FileSystem* fileSystem = GetFileSystem();
    const std::string reason = fileSystem != nullptr ? fileSystem->GetLastErrorString() : std::string();
    PrintConsole("CreateDirectory '%s' failed: %s\n", absolute.c_str(), reason.c_str());
    return false;
}

bool DeleteFileOrDirectory(const char* path)
{
    FileSystem* fileSystem = GetFileSystem();
    return fileSystem != nullptr && fileSystem->Delete(path, Recursion::kRecursive);
}

uint64_t GetFileLength(const char* path)
{
    FileEntry entry(path);
    return entry.GetSize();
}

bool SetFileFlags(const char* path, uint32_t mask, uint32_t value)
{
    FileEntry entry(path);
    return entry.SetFileFlags(mask, value);
}

bool IsFileLocked(const char* path)
{
    FileEntry entry(path);
    return entry.IsLocked();
}

bool GetFolderContentsAtPath(const char* path, uint32_t flags, std::set<std::string>& paths)
{
    FileSystem* fileSystem = GetFileSystem();
    if (fileSystem == nullptr)
        return false;
    const FileEntry folder(path);
    FileEntryInfoList items;
    const bool listed = fileSystem->Enumerate(folder, items, Recursion::kNonRecursive, flags);
    for (const FileEntryInfo& item : items)
        paths.insert(item.entry.GetPath());
    return listed;
}

bool ReadTextFile(std::string& text, const char* path)
{
    FileEntry entry(path);
    const uint64_t size = entry.GetSize();
    FileAccessor accessor;
    if (!accessor.Open(entry, kReadPermission, 0))
    {
        accessor.Close();
        return false;
    }
    text.assign(size, '\0');
    bool read = true;
    if (size != 0)
    {
        uint64_t bytesRead = 0;
        read = accessor.Read(size, text.data(), bytesRead) && bytesRead == size;
    }
    if (!read)
        text.clear();
    accessor.Close();
    return read;
}

bool WriteBytesToFile(const void* data, uint64_t size, const char* path)
{
    FileAccessor accessor;
    if (!accessor.Open(path, kWritePermission, 0))
    {
        accessor.Close();
        return false;
    }
    uint64_t bytesWritten = 0;
    const bool written = accessor.Write(size, data, bytesWritten) && bytesWritten == size;
    // Buffered bytes reach the disk at the close: a failed close means the data is not there.
    const bool closed = accessor.Close();
    return written && closed;
}

bool ReadFromFile(const char* path, void* buffer, uint64_t position, uint64_t size)
{
    FileAccessor accessor;
    bool read = false;
    if (accessor.Open(path, kReadPermission, 0))
    {
        uint64_t bytesRead = 0;
        read = accessor.ReadAt(position, size, buffer, bytesRead);
    }
    accessor.Close();
    return read;
}

bool CopyFileContents(const FileEntry& from, const FileEntry& to)
{
    FileAccessor source;
    FileAccessor destination;
    if (!source.Open(from, kReadPermission, 0) || !destination.Open(to, kWritePermission, 0))
        return false;

    const uint64_t size = source.GetSize();
    const uint64_t chunk = std::min(size, kCopyChunkSize);
    if (chunk != 0)
    {
        CopyBuffer buffer(chunk);
        if (buffer.Get() == nullptr)
            return false;
        uint64_t written = 0;
        while (written < size)
        {
            uint64_t bytesRead = 0;
            // A source that shrank, or a read that brings nothing, ends the copy as a failure.
            if (!source.Read(std::min(chunk, size - written), buffer.Get(), bytesRead) || bytesRead == 0)
                return false;
            uint64_t bytesWritten = 0;
            if (!destination.Write(bytesRead, buffer.Get(), bytesWritten) || bytesWritten != bytesRead)
                return false;
            written += bytesWritten;
        }
    }
    return destination.Close();
}

bool CopyFileOrDirectory(FileEntry& from, FileEntry& to, uint32_t options)
{
    if (from.GetHandler() == nullptr || to.GetHandler() == nullptr)
        return false;
    if (to.GetHandler()->Exists(to))
    {
        // An existing file is always replaced through a temporary copy (a straight write would
        // truncate it first). A folder is replaced as a whole with kMoveOverwrite, else the
        // source's items are copied into it.
        const bool sourceIsFolder = from.GetHandler()->IsDirectory(from);
        if (!sourceIsFolder || (options & kMoveOverwrite) != 0)
            return ReplaceByCopy(from, to);
    }
    return CopyInto(from, to);
}

bool MoveByCopy(FileEntry& from, FileEntry& to, uint32_t options)
{
    FileSystemHandler* source = from.GetHandler();
    FileSystemHandler* destination = to.GetHandler();
    if (source == nullptr || destination == nullptr)
        return false;

    // A destination that existed before is left as the copy left it; only one the copy created is
    // removed after a failure.
    const bool destinationExisted = destination->Exists(to);
    const auto removeNewDestination = [&] {
        if (!destinationExisted && destination->Exists(to) && !destination->Delete(to, Recursion::kRecursive))
            ErrorStringF(kCleanupFailedMessage, from.GetPath(), to.GetPath());
    };

    if (!CopyFileOrDirectory(from, to, options))
    {
        removeNewDestination();
        return false;
    }

    if (!source->IsDirectory(from))
    {
        if (source->Delete(from, Recursion::kNonRecursive))
            return true;
        if (!destination->Delete(to, Recursion::kNonRecursive))
            ErrorStringF(kCleanupFailedMessage, from.GetPath(), to.GetPath());
        return false;
    }

    FileEntry temporary(AppendPathNameExtension(from.GetPath(), "tmp").c_str());
    FileEntry* moved = &temporary;
    if (!SameHandlers(temporary, from))
    {
        from.SetLastError(kFileErrorCrossDevice);
        moved = &from;
    }
    else if (!source->Move(from, temporary))
    {
        const FileSystemError error = from.GetLastError();
        if (error != kFileErrorCrossDevice && error != kFileErrorNotSupported)
        {
            removeNewDestination();
            return false;
        }
        moved = &from;
    }

    if (moved->GetHandler()->Delete(*moved, Recursion::kRecursive))
        return true;
    from.SetLastError(moved->GetLastError());
    if (!CopyFileOrDirectory(to, from, 0))
        LogAtF(kLogModeFatalError, "", 0, kRollbackFailedMessage, from.GetPath(), to.GetPath(), to.GetPath());
    return false;
}

bool MoveFileOrDirectory(FileEntry& from, FileEntry& to, uint32_t options)
{
    if (from.GetHandler() == nullptr || to.GetHandler() == nullptr)
        return false;

    if (SameHandlers(from, to))
    {
        if (from.GetHandler()->Move(from, to))
            return true;
        const FileSystemError error = from.GetLastError();
        if (error != kFileErrorCrossDevice && error != kFileErrorNotSupported)
            return false;
    }
    else
        from.SetLastError(kFileErrorCrossDevice);

    const bool keepBackup =
        (options & (kMoveOverwrite | kMoveKeepBackup)) == kMoveKeepBackup && to.GetHandler()->Exists(to);
    FileEntry backup;
    if (keepBackup)
    {
        backup.Set(AppendPathNameExtension(to.GetPath(), "bak").c_str());
        if (!SameHandlers(backup, to))
        {
            to.SetLastError(kFileErrorCrossDevice);
            return false;
        }
        if (!to.GetHandler()->Move(to, backup))
            return false;
        // Excluded from the device backup.
        backup.GetHandler()->SetFileFlags(backup, 11, 3);
    }

    if (MoveByCopy(from, to, options))
    {
        if (keepBackup && !backup.GetHandler()->Delete(backup, Recursion::kRecursive))
        {
            ErrorStringF("Unable to delete backup after file move operation from '%s' to '%s'.", from.GetPath(),
                         to.GetPath());
        }
        return true;
    }
    if (!keepBackup)
        return false;
    if (!backup.GetHandler()->Move(backup, to))
        LogAtF(kLogModeFatalError, "", 0, kRollbackFailedMessage, from.GetPath(), to.GetPath(), backup.GetPath());
    return false;
}

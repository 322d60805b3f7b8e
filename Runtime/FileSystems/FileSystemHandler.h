#pragma once

#include "Runtime/CoreServices/Utilities/FileTimeStamp.h"
#include "Runtime/FileSystems/FileEntry.h"

#include <cstdint>
#include <string>

class FileEntryInfoList;

// The file operations on an entry. A successful Open stores the open state in the entry's data and
// points the entry's handler and accessor handler at the handler that opened it.
class FileAccessorHandler
{
public:
    virtual ~FileAccessorHandler() = default;

    // The options word is not interpreted by any handler.
    virtual bool Open(FileEntry& entry, FilePermission permission, uint32_t options) = 0;
    virtual bool ReadAt(FileEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead) = 0;
    virtual bool Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t& bytesRead) = 0;
    virtual bool WriteAt(FileEntry& entry, uint64_t position, uint64_t size, const void* data,
                         uint64_t& bytesWritten) = 0;
    virtual bool Write(FileEntry& entry, uint64_t size, const void* data, uint64_t& bytesWritten) = 0;
    // Closes the open file and clears the entry's data.
    virtual bool Close(FileEntry& entry) = 0;
    virtual bool Seek(FileEntry& entry, int64_t offset, FileOrigin origin) = 0;
    // 0 without an open file.
    virtual uint64_t GetPosition(FileEntry& entry) = 0;
    virtual bool SetSize(FileEntry& entry, uint64_t size) = 0;
    // 0 when the size cannot be had.
    virtual uint64_t GetSize(FileEntry& entry) = 0;
};

// A file system: the file operations plus the path and folder operations. The base versions of the
// optional operations answer as a handler that does not support them.
class FileSystemHandler : public FileAccessorHandler
{
public:
    // Whether this handler claims the path (asked of mounted handlers).
    virtual bool OwnsPath(const char* path) = 0;
    virtual std::string ToAbsolute(const char* path) = 0;
    virtual bool IsAbsolute(const char* path) = 0;
    // Binds a fresh entry: its handler and accessor handler become this handler.
    virtual void InitEntry(FileEntry& entry) = 0;
    // Releases per-entry state when the entry dies.
    virtual void ReleaseEntry(FileEntry& entry) = 0;
    virtual const char* GetName() const = 0;

    // Base: false.
    virtual bool GetParentDirectory(const char* path, std::string& parent);
    // The text after the last separator, inside the path. Base: null.
    virtual const char* GetLastPathComponent(const char* path);
    virtual bool IsDirectory(FileEntry& entry) = 0;
    // Whether the entry exists and is no folder, in one look-up where the handler can.
    // Base: Exists, then IsDirectory.
    virtual bool IsFile(FileEntry& entry);
    // Base: records kFileErrorNotSupported, false.
    virtual bool IsSymLink(FileEntry& entry);
    // Base: records kFileErrorNotSupported, a cleared time.
    virtual FileTimeStamp GetLastModificationTime(FileEntry& entry);
    // Whether the file, or any file in the folder, is locked by another holder.
    // Base: records kFileErrorNotSupported, false.
    virtual bool IsLocked(FileEntry& entry);
    // Base: false.
    virtual bool SetFileFlags(FileEntry& entry, uint32_t mask, uint32_t value);
    // Creates the file, emptying an existing one. Base: false.
    virtual bool CreateAsFile(FileEntry& entry);
    // Creates one folder.
    virtual bool CreateDirectory(FileEntry& entry) = 0;
    virtual bool Delete(FileEntry& entry, Recursion recursion) = 0;
    // A recursive Delete, then true whatever it returned.
    virtual bool ForceDelete(FileEntry& entry);
    // Sets the target entry to the link's target, or to the entry's own path when it is no link.
    // Base: records kFileErrorNotSupported, false.
    virtual bool ResolveSymLink(FileEntry& entry, FileEntry& target);
    // Advisory lock held through the entry's open file.
    virtual bool Lock(FileEntry& entry, FileLockMode mode) = 0;
    // Gives the to entry the from entry's permission bits and, where the process may, its owner
    // and group; errors go to the from entry. Base: records kFileErrorNotSupported, false.
    virtual bool CopyPermissions(FileEntry& from, FileEntry& to);
    // Copy and rename between two entries of this handler; errors go to the from entry.
    // Base: records kFileErrorNotSupported on the from entry, false.
    virtual bool Copy(FileEntry& from, FileEntry& to);
    virtual bool Move(FileEntry& from, FileEntry& to);
    // Appends the folder's items (and, when recursive, those of its sub-folders) to the list.
    virtual bool Enumerate(FileEntry& folder, FileEntryInfoList& list, Recursion recursion, uint32_t flags) = 0;
    virtual bool Exists(FileEntry& entry) = 0;
};

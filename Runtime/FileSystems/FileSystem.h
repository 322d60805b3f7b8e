#pragma once

#include "Runtime/CoreServices/Threads/Mutex.h"

#include <cstdint>
// Declares std::string only: the paths below are returned by value, and their callers include
// <string> themselves.
#include <iosfwd>

class FileEntry;
class FileEntryInfoList;
class FileSystemHandler;
class FileSystemMounts;
class LocalFileSystemHandler;
class HandlerChain;
class MemoryFileSystem;
enum class Recursion;

// Creates the handler that serves the player data archive: its prefix is the data folder and the
// archive file is mounted into it. Returns null, having cleaned up after itself, when the archive
// cannot be installed. The handler is allocated with KS_NEW(..., MemoryLabel::File); the file
// system owns it from then on.
typedef FileSystemHandler* (*PlayerDataArchiveFactory)(const char* dataFolder, const char* archivePath);

// The process-wide virtual file system: the local handler, the root handler that serves every
// path no mounted handler claims, the stack of mounted handlers (the newest is asked first) and
// the memory file system for "mem:/", mounted by its first user.
//
// Handler lookups run on any thread while handlers are mounted and unmounted: the mounted list is
// published as an immutable snapshot, replaced as a whole under a lock, so a lookup always walks a
// consistent list and never holds a lock while it asks the handlers. A handler must stay alive
// until no entry bound to it is in use; its owner unmounts it first and destroys it afterwards.
class FileSystem
{
public:
    FileSystem();
    ~FileSystem();
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;

    // The newest mounted handler whose OwnsPath is true, else the root handler.
    FileSystemHandler* FindHandler(const char* path) const;
    // Appends the handler (null is ignored; the same handler may be mounted twice).
    void Mount(FileSystemHandler* handler);
    // Removes every occurrence, keeping the order of the others.
    void Unmount(FileSystemHandler* handler);

    // When the archive file exists: installs it through the archive factory and makes a chain of the
    // local handler and the archive (asked first) the root handler. True when that happened.
    bool MountPlayerDataArchive(const char* dataFolder, const char* archivePath);
    // The archive file system is installed unless another factory is set; null sets it back.
    static void SetPlayerDataArchiveFactory(PlayerDataArchiveFactory factory);

    // The memory file system, mounted by the first call; it stays mounted.
    MemoryFileSystem* AcquireMemoryFileSystem();

    // The path unchanged when a mounted handler calls it absolute, else the local handler's form.
    std::string ToAbsolute(const char* path) const;
    bool IsAbsolute(const char* path) const;
    bool Delete(const char* path, Recursion recursion);
    // Lists the entry's path through the handler that owns it.
    bool Enumerate(const FileEntry& entry, FileEntryInfoList& list, Recursion recursion, uint32_t flags);

    // The process-wide current directory that relative paths are joined to; empty at start.
    static std::string GetCurrentDirectory();
    // Replaces it and returns the previous value.
    static std::string SetCurrentDirectory(const char* path);

    LocalFileSystemHandler* GetLocalFileSystem() const { return m_Local; }
    FileSystemHandler* GetRootHandler() const;
    FileSystemHandler* GetPlayerDataArchive() const { return m_PlayerDataArchive; }
    // Forwarded to the local handler.
    std::string GetApplicationContentsPath() const;
    std::string GetLastErrorString() const;
    bool GetAvailableDiskSpace(const char* path, uint64_t& bytes) const;

private:
    LocalFileSystemHandler* m_Local;
    FileSystemHandler* m_PlayerDataArchive;
    HandlerChain* m_Chain;
    MemoryFileSystem* m_MemoryFileSystem;
    int32_t m_MemoryFileSystemUsers;
    // Guards the player data archive's installation and the memory file system's users.
    Mutex m_Lock;
    // The mounted handlers and the root handler, published as snapshots.
    FileSystemMounts* m_Mounts;
};

// The one file system; null before CreateFileSystem and after DestroyFileSystem.
FileSystem* GetFileSystem();
// Creates it (once; a second call returns the existing one).
FileSystem& CreateFileSystem();
// Destroys it with the handlers it owns and empties the current directory.
void DestroyFileSystem();

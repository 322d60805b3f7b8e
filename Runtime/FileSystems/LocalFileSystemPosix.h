#pragma once

#include "Runtime/FileSystems/LocalFileSystemHandler.h"

#include <cstdio>
#include <mutex>
#include <string>

// The device's own file system over the C standard streams and POSIX calls. An open entry holds
// its C stream in the entry's data; the stream is closed by Close, by a failed or released Lock,
// and when the entry is released.
class LocalFileSystemPosix : public LocalFileSystemHandler
{
public:
    LocalFileSystemPosix();

    // "rb", "wb", "r+b", "ab". Read-write falls back to creating the file only when it is missing,
    // and never truncates; append seeks to the end.
    bool Open(FileEntry& entry, FilePermission permission, uint32_t options) override;
    // Fails, with the error recorded, when the position cannot be reached.
    bool ReadAt(FileEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead) override;
    // False at the end of the file (0 bytes, error 0).
    bool Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t& bytesRead) override;
    bool WriteAt(FileEntry& entry, uint64_t position, uint64_t size, const void* data, uint64_t& bytesWritten) override;
    bool Write(FileEntry& entry, uint64_t size, const void* data, uint64_t& bytesWritten) override;
    bool Close(FileEntry& entry) override;
    // Origins other than current and end seek from the start.
    bool Seek(FileEntry& entry, int64_t offset, FileOrigin origin) override;
    uint64_t GetPosition(FileEntry& entry) override;
    // Truncates or extends the file at the entry's path.
    bool SetSize(FileEntry& entry, uint64_t size) override;
    // The size on disk (pending writes of an open stream flushed first); 0 when it cannot be had.
    uint64_t GetSize(FileEntry& entry) override;

    // Always true.
    bool OwnsPath(const char* path) override;
    // Absolute paths unchanged; "~" becomes the home folder; else joined to the current directory.
    std::string ToAbsolute(const char* path) override;
    // A path beginning with "/".
    bool IsAbsolute(const char* path) override;
    void InitEntry(FileEntry& entry) override;
    // Closes a stream the entry still holds, so a lock held through it is let go.
    void ReleaseEntry(FileEntry& entry) override;
    const char* GetName() const override;
    // Separators "\" count as "/", trailing ones are dropped; false without a "/".
    bool GetParentDirectory(const char* path, std::string& parent) override;
    const char* GetLastPathComponent(const char* path) override;
    bool IsDirectory(FileEntry& entry) override;
    bool IsFile(FileEntry& entry) override;
    bool IsSymLink(FileEntry& entry) override;
    FileTimeStamp GetLastModificationTime(FileEntry& entry) override;
    // A folder is locked when a file in it is, or when it cannot be listed; a file when another
    // holder has an advisory lock on it, or when it cannot be opened for reading.
    bool IsLocked(FileEntry& entry) override;
    // Nothing to set on a plain POSIX system: true.
    bool SetFileFlags(FileEntry& entry, uint32_t mask, uint32_t value) override;
    bool CreateAsFile(FileEntry& entry) override;
    // mkdir with mode 0755.
    bool CreateDirectory(FileEntry& entry) override;
    // A file or link is unlinked; a folder is emptied first when recursive (never through a link).
    bool Delete(FileEntry& entry, Recursion recursion) override;
    // A relative target is taken relative to the link's folder.
    bool ResolveSymLink(FileEntry& entry, FileEntry& target) override;
    bool CopyPermissions(FileEntry& from, FileEntry& to) override;
    // Shared or exclusive: opens the entry read-write when it holds no stream and takes a
    // non-blocking flock that lives as long as the stream. Unlock releases it and closes the stream.
    bool Lock(FileEntry& entry, FileLockMode mode) override;
    bool Copy(FileEntry& from, FileEntry& to) override;
    // One rename of the two absolute paths.
    bool Move(FileEntry& from, FileEntry& to) override;
    // Items in the order the system yields them, each folder's items directly followed by those of
    // its sub-folders when recursive. False when a folder cannot be listed or an item's path is
    // too long for an entry.
    bool Enumerate(FileEntry& folder, FileEntryInfoList& list, Recursion recursion, uint32_t flags) override;
    bool Exists(FileEntry& entry) override;

    // The process-wide application path, which nothing fills on a plain POSIX system.
    std::string GetApplicationPath() override;
    // The application path without its last component.
    std::string GetApplicationContentsPath() override;
    std::string GetManagedPath() override;
    std::string GetDataPath() override;
    // "Caches" in the user data folder, created when missing; empty without a user data folder.
    std::string GetCachesPath() override;
    std::string GetUserDataPath() override;
    // $HOME/.config/kestrum3d, created (one level, mode 0700) when missing; empty without $HOME.
    std::string GetUserConfigPath() override;
    std::string GetLastErrorString() override;
    bool GetAvailableDiskSpace(const char* path, uint64_t& bytes) override;

    // $HOME, else the home folder of the user's password entry; looked up once.
    const std::string& GetHomeDirectory();

protected:
    // Every fopen of this handler goes through here.
    virtual FILE* OpenStream(const char* path, const char* mode);

private:
    std::once_flag m_HomeDirectoryOnce;
    std::string m_HomeDirectory;
};

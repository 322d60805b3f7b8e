#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/FileSystems/FileSystemHandler.h"

#include <vector>

// A handler that stands for an ordered list of other handlers and answers each operation by asking
// them, the last pushed first. "Any" operations stop at the first handler that succeeds, so a
// change reaches an older handler only after every newer one declined it; "owner" operations are
// answered by the first handler in which the entry exists. The chain does not own its handlers and
// is not changed after it has been filled, so any thread may use it.
class HandlerChain : public FileSystemHandler
{
public:
    void Push(FileSystemHandler* handler);

    // The first handler that opens the entry re-points it at itself, so the chain never sees the
    // file operations of an open entry: those answer false (position 0, close true).
    bool Open(FileEntry& entry, FilePermission permission, uint32_t options) override;
    bool ReadAt(FileEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead) override;
    bool Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t& bytesRead) override;
    bool WriteAt(FileEntry& entry, uint64_t position, uint64_t size, const void* data, uint64_t& bytesWritten) override;
    bool Write(FileEntry& entry, uint64_t size, const void* data, uint64_t& bytesWritten) override;
    bool Close(FileEntry& entry) override;
    bool Seek(FileEntry& entry, int64_t offset, FileOrigin origin) override;
    uint64_t GetPosition(FileEntry& entry) override;
    bool SetSize(FileEntry& entry, uint64_t size) override;
    uint64_t GetSize(FileEntry& entry) override;

    bool OwnsPath(const char* path) override;
    // The first answer that differs from the path, else the path.
    std::string ToAbsolute(const char* path) override;
    bool IsAbsolute(const char* path) override;
    void InitEntry(FileEntry& entry) override;
    void ReleaseEntry(FileEntry& entry) override;
    const char* GetName() const override;
    bool GetParentDirectory(const char* path, std::string& parent) override;
    const char* GetLastPathComponent(const char* path) override;
    bool IsDirectory(FileEntry& entry) override;
    bool IsSymLink(FileEntry& entry) override;
    FileTimeStamp GetLastModificationTime(FileEntry& entry) override;
    bool IsLocked(FileEntry& entry) override;
    bool SetFileFlags(FileEntry& entry, uint32_t mask, uint32_t value) override;
    bool CreateAsFile(FileEntry& entry) override;
    bool CreateDirectory(FileEntry& entry) override;
    bool Delete(FileEntry& entry, Recursion recursion) override;
    // The chain's own recursive Delete, with its result.
    bool ForceDelete(FileEntry& entry) override;
    bool ResolveSymLink(FileEntry& entry, FileEntry& target) override;
    bool CopyPermissions(FileEntry& from, FileEntry& to) override;
    bool Lock(FileEntry& entry, FileLockMode mode) override;
    bool Copy(FileEntry& from, FileEntry& to) override;
    bool Move(FileEntry& from, FileEntry& to) override;
    // Every handler appends to the list, newest first; true when any listing succeeded.
    bool Enumerate(FileEntry& folder, FileEntryInfoList& list, Recursion recursion, uint32_t flags) override;
    bool Exists(FileEntry& entry) override;

private:
    // True at the first handler, newest first, for which the call is true.
    template<class Call>
    bool Any(Call call) const;
    // The newest handler in which the entry exists, or null.
    FileSystemHandler* Owner(FileEntry& entry) const;

    std::vector<FileSystemHandler*, stl_allocator<FileSystemHandler*, MemoryLabel::File>> m_Handlers;
};

#pragma once

#include "Runtime/FileSystems/FileSystemHandler.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace kestrum::test
{
// An in-memory file system handler for tests: it claims the paths that begin with its prefix
// ("fake:/" for instance) and holds files and folders in a map. Faults can be switched on to see
// how callers cope with a handler that fails part-way.
class FakeFileSystemHandler : public FileSystemHandler
{
public:
    struct Faults
    {
        // Opens that fail before one succeeds.
        int failingOpens = 0;
        // Bytes that writes may still store; a write beyond it stores what fits and fails. -1: no limit.
        int64_t writeBudget = -1;
        // At most this many bytes per write, reported as success (a short write). 0: no limit.
        uint64_t writeChunkLimit = 0;
        // Reads succeed with 0 bytes.
        bool emptyReads = false;
        // Renames that succeed before every further one fails. -1: renames never fail.
        int movesBeforeFailure = -1;
        // Deletes or listings fail.
        bool failDeletes = false;
        bool failListings = false;
        // Opens for writing and every change are declined, as a packed archive declines them.
        bool readOnly = false;
    };

    explicit FakeFileSystemHandler(std::string prefix, const char* name = "Fake");
    ~FakeFileSystemHandler() override;

    // Test set-up and inspection; paths are full paths with the prefix.
    void AddFile(const std::string& path, const std::string& contents);
    void AddFolder(const std::string& path);
    bool HasFile(const std::string& path) const;
    bool HasFolder(const std::string& path) const;
    std::string Contents(const std::string& path) const;
    // Every path held, in order.
    std::vector<std::string> Paths() const;
    // "Move <from> <to>", "Delete <path>"... in call order.
    std::vector<std::string> Calls() const;
    int OpenAttempts() const;
    Faults& GetFaults() { return m_Faults; }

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
    // A relative path is joined to the prefix.
    std::string ToAbsolute(const char* path) override;
    bool IsAbsolute(const char* path) override;
    void InitEntry(FileEntry& entry) override;
    void ReleaseEntry(FileEntry& entry) override;
    const char* GetName() const override;
    bool IsDirectory(FileEntry& entry) override;
    bool CreateDirectory(FileEntry& entry) override;
    bool Delete(FileEntry& entry, Recursion recursion) override;
    bool Lock(FileEntry& entry, FileLockMode mode) override;
    bool Copy(FileEntry& from, FileEntry& to) override;
    bool Move(FileEntry& from, FileEntry& to) override;
    bool Enumerate(FileEntry& folder, FileEntryInfoList& list, Recursion recursion, uint32_t flags) override;
    bool Exists(FileEntry& entry) override;

private:
    struct Node
    {
        bool folder = false;
        std::string data;
    };
    struct OpenFile
    {
        std::string key;
        uint64_t position = 0;
        bool writable = false;
    };

    static std::string Key(const char* path);
    bool HasNodeLocked(const std::string& key, bool folder) const;
    // Whether the folder that would hold the key exists.
    bool HasParentFolderLocked(const std::string& key) const;
    void Record(std::string call);
    void ListLocked(const std::string& key, FileEntryInfoList& list, Recursion recursion, uint32_t flags) const;

    const std::string m_Prefix;
    const char* m_Name;
    Faults m_Faults;
    mutable std::mutex m_Mutex;
    std::map<std::string, Node> m_Nodes;
    std::vector<std::string> m_Calls;
    int m_OpenAttempts = 0;
};
}

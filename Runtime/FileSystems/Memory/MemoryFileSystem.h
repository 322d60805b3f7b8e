#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/CoreServices/Utilities/FileTimeStamp.h"
#include "Runtime/FileSystems/IFileHandler.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

class MultiBlocksMemoryFileData;

// Files and folders that exist only in memory, under a root text ("mem:" for the process's one).
// A path's key is the path after the root, without leading and trailing "/", in small letters, so
// "mem:/Data/A.bin" and "mem:/data/a.BIN" are one file. Folders need no parent: any key may be made.
//
// Many readers may
// hold a file open at once, or one writer alone: a writer is refused while readers hold the file,
// so nothing they read is cut short or changed under them.
class MemoryFileSystem final : public IFileHandler
{
public:
    // The root text is kept without one trailing "/"; the root folder exists from the start.
    explicit MemoryFileSystem(const char* root);
    ~MemoryFileSystem() override;

    std::string NormalizePath(const char* path) const;

    // Reading: an existing file (a folder reads as empty). Writing, read-write and appending: a file
    // made when missing; writing empties it. False, with an error recorded, when the file is
    // missing (reading), is a folder, or is held open in a way that excludes the open.
    bool Open(FileEntry& entry, FilePermission permission, uint32_t options) override;
    bool Close(FileEntry& entry) override;
    uint64_t GetSize(FileEntry& entry) override;

    const char* GetName() const override;
    bool GetParentDirectory(const char* path, std::string& parent) override;
    bool IsDirectory(FileEntry& entry) override;
    // Memory files have no links and no times (the zero time): answers without an error.
    bool IsSymLink(FileEntry& entry) override;
    FileTimeStamp GetLastModificationTime(FileEntry& entry) override;
    // A file open for writing.
    bool IsLocked(FileEntry& entry) override;
    bool CreateAsFile(FileEntry& entry) override;
    bool CreateDirectory(FileEntry& entry) override;
    // The root folder cannot be deleted; a folder with items only recursively.
    bool Delete(FileEntry& entry, Recursion recursion) override;
    // Not supported here: false without an error.
    bool ForceDelete(FileEntry& entry) override;
    bool ResolveSymLink(FileEntry& entry, FileEntry& target) override;
    bool Lock(FileEntry& entry, FileLockMode mode) override;
    bool Copy(FileEntry& from, FileEntry& to) override;
    // Files only, onto a missing path or over a file that is not open for writing. The data stays
    // shared with a file still open on the source.
    bool Move(FileEntry& from, FileEntry& to) override;
    // Items in byte order of their keys, sub-folders' items in place when recursive; false for a
    // path that is no folder.
    bool Enumerate(FileEntry& folder, FileEntryInfoList& list, Recursion recursion, uint32_t flags) override;
    bool Exists(FileEntry& entry) override;

private:
    enum class NodeState
    {
        kReading = 1,
        kWriting = 2,
        kClosed = 8,
    };
    struct Node
    {
        // The file's content; null for a folder.
        MultiBlocksMemoryFileData* data;
        FileTimeStamp time;
        NodeState state;
    };
    typedef std::map<std::string, Node, std::less<>,
                     stl_allocator<std::pair<const std::string, Node>, MemoryLabel::File>>
        NodeMap;

    Node* FindNodeLocked(std::string_view key);
    // The existing node of the key, or a new closed one (a file with empty data, or a folder).
    Node& FindOrCreateNodeLocked(const std::string& key, bool folder);
    // Releases the node's data and removes it.
    NodeMap::iterator EraseNodeLocked(NodeMap::iterator node);

    // Guards the nodes; file contents are guarded by their own storage.
    Mutex m_Lock;
    NodeMap m_Nodes;
};

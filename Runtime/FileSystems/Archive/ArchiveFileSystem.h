#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/FileSystems/IFileHandler.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

struct ArchiveNode;
class ArchiveStorageReader;
struct ArchivesByPath;

// A read-only handler that shows the nodes of archive containers as files under a path prefix.
// An item's path is its reader's archive name followed by the node's path; a later reader shadows
// an earlier one's item of the same path, and removing it removes the item.
//
// The prefix is the handler's root: it claims only paths that begin with it. Any thread may open
// and read items while another adds or removes readers; an open item keeps its reader alive.
class ArchiveFileSystem final : public IFileHandler
{
public:
    // The prefix is kept without one trailing "/".
    explicit ArchiveFileSystem(const char* prefix);
    // Lets go of the readers it opened itself; readers added by their owners stay theirs.
    ~ArchiveFileSystem() override;

    // Opens the archive file and adds its reader; false when it does not read (the reader logs why)
    // and when the path is mounted already. The archive's file stays closed until an item is opened.
    bool MountArchive(const char* archivePath, const char* archiveName);
    // Adds the reader's nodes without taking a reference; true.
    bool AddReader(ArchiveStorageReader* reader);
    // Removes the items of the reader's node paths, whichever reader serves them now; true.
    bool RemoveReader(ArchiveStorageReader* reader);
    bool HasReaders();
    // The path after the prefix and one "/"; the whole path when it does not begin with the prefix.
    const char* StripPrefix(const char* path) const;

    // Only reading opens an item; any other permission fails without an error.
    bool Open(FileEntry& entry, FilePermission permission, uint32_t options) override;
    bool Close(FileEntry& entry) override;
    uint64_t GetSize(FileEntry& entry) override;

    const char* GetName() const override;
    bool GetParentDirectory(const char* path, std::string& parent) override;
    bool IsDirectory(FileEntry& entry) override;
    // The archive has no times, links or locks: answers without an error.
    bool IsSymLink(FileEntry& entry) override;
    FileTimeStamp GetLastModificationTime(FileEntry& entry) override;
    bool IsLocked(FileEntry& entry) override;
    bool ResolveSymLink(FileEntry& entry, FileEntry& target) override;
    // Nothing in an archive changes: false, no error (a rename records kFileErrorNotSupported).
    bool CreateDirectory(FileEntry& entry) override;
    bool Delete(FileEntry& entry, Recursion recursion) override;
    bool ForceDelete(FileEntry& entry) override;
    bool Lock(FileEntry& entry, FileLockMode mode) override;
    bool Copy(FileEntry& from, FileEntry& to) override;
    // Items in byte order of their paths, sub-folders' items in place when recursive; false for a
    // path that is no folder of the archive.
    bool Enumerate(FileEntry& folder, FileEntryInfoList& list, Recursion recursion, uint32_t flags) override;
    bool Exists(FileEntry& entry) override;

private:
    struct Item
    {
        ArchiveStorageReader* reader;
        const ArchiveNode* node;
    };
    typedef std::map<std::string, Item, std::less<>,
                     stl_allocator<std::pair<const std::string, Item>, MemoryLabel::File>>
        ItemMap;

    const Item* FindItemLocked(std::string_view path) const;
    void AddReaderLocked(ArchiveStorageReader* reader);

    // Guards the readers, the archives by path and the items.
    Mutex m_Lock;
    dynamic_array<ArchiveStorageReader*> m_Readers;
    ArchivesByPath* m_ArchivesByPath;
    ItemMap m_Items;
};

// The player data archive: an archive file system whose prefix is the data folder, with the archive
// file mounted into it under an empty name; null, having cleaned up, when the archive does not read.
FileSystemHandler* CreatePlayerDataArchiveFileSystem(const char* dataFolder, const char* archivePath);

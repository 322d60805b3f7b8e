/*
 * Presents the contents of mounted archives as read-only files and folders. MountArchive opens an
 * archive itself and AddReader accepts an existing reader; both index the directory nodes in
 * m_Items under the archive name joined with the node path. Path calls strip the handler's prefix
 * and look there, and Open turns the item found into an ArchiveReadFile kept in the file entry.
 * m_Lock guards the reader list and the index. Items point into a reader's directory, so a reader
 * must be removed before it is destroyed or its directory changes.
 */
#include "Runtime/FileSystems/Archive/ArchiveFileSystem.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/FileSystems/Archive/ArchiveReadFile.h"
#include "Runtime/FileSystems/Archive/ArchiveStorageReader.h"
#include "Runtime/FileSystems/FileEntryInfo.h"

#include <sparsehash/dense_hash_map>

#include <algorithm>
#include <cstring>

namespace
{
// Node flag of a folder.
constexpr uint32_t kArchiveNodeDirectory = 0x1;
// Keys the archives-by-path map reserves for itself.
constexpr const char kEmptyArchivePath[] = "";
// Has to differ from the empty key, since the map tells unused slots from erased ones by these two
// values.
constexpr const char kDeletedArchivePath[] = "<>";

// 64-bit: from 5381, each byte (as a signed value) in turn, h = h * 33 xor byte.
struct ArchivePathHash
{
    // For "a" this computes 5381 * 33 = 177573, then xor 97, which gives 177604.
    size_t operator()(const std::string& path) const
    {
        uint64_t hash = 5381;
        for (const char byte : path)
        {
            // Hashing ends at an embedded zero byte while equality compares the whole string;
            // equal strings still hash alike, as the map requires.
            if (byte == '\0')
                break;
            // The sign extension matters from 0x80 up: 0xE9 becomes -23 and flips the upper bits
            // of the hash as well.
            hash = (hash * 33) ^ static_cast<uint64_t>(static_cast<int64_t>(static_cast<int8_t>(byte)));
        }
        return static_cast<size_t>(hash);
    }
};

bool IsDirectoryNode(const ArchiveNode& node)
{
    return (node.flags & kArchiveNodeDirectory) != 0;
}
}

// The readers this handler opened itself, by archive file path; it holds a reference to each.
struct ArchivesByPath
{
    ArchivesByPath()
    {
        // The empty key must be set before the first insert, so the constructor does it.
        map.set_empty_key(kEmptyArchivePath);
        map.set_deleted_key(kDeletedArchivePath);
    }

    google::dense_hash_map<std::string, ArchiveStorageReader*, ArchivePathHash, std::equal_to<std::string>,
                           stl_allocator<std::pair<const std::string, ArchiveStorageReader*>, MemoryLabel::File>>
        map;
};

ArchiveFileSystem::ArchiveFileSystem(const char* prefix)
    : IFileHandler(prefix),
      m_Readers(MemoryLabel::File),
      m_ArchivesByPath(nullptr)
{
    m_ArchivesByPath = KS_NEW(ArchivesByPath, MemoryLabel::File)();
}

ArchiveFileSystem::~ArchiveFileSystem()
{
    // Only readers from MountArchive are released. Those passed to AddReader are absent from this
    // map and remain their owner's concern.
    for (auto& [path, reader] : m_ArchivesByPath->map)
        reader->Release(MemoryLabel::File);
    KS_DELETE(m_ArchivesByPath, MemoryLabel::File);
}

bool ArchiveFileSystem::MountArchive(const char* archivePath, const char* archiveName)
{
    // The map's own keys can name no archive.
    KS_ERROR_RETURN_IF(strcmp(archivePath, kEmptyArchivePath) == 0 || strcmp(archivePath, kDeletedArchivePath) == 0,
                       false, "Unable to open archive file: %s", archivePath);
    // The archive is opened and read before the lock is taken, so lookups in other archives do not
    // wait for it. The reader's first reference passes to the path map when the insert succeeds.
    ArchiveStorageReader* reader = KS_NEW(ArchiveStorageReader, MemoryLabel::File)();
    if (reader->Initialize(archivePath, 0) != ArchiveReadResult::kSuccess)
    {
        reader->Release(MemoryLabel::File);
        return false;
    }
    // Must come before AddReaderLocked, which builds the item keys from this name.
    reader->SetArchiveName(archiveName);
    {
        ScopedMutexLock lock(m_Lock);
        // A path already mounted is refused: the new reader is dropped and the earlier mount
        // stays. Paths are compared as text, so another spelling of the same file counts as a
        // different archive.
        if (!m_ArchivesByPath->map.insert(std::make_pair(std::string(archivePath), reader)).second)
        {
            reader->CloseFile();
            reader->Release(MemoryLabel::File);
            return false;
        }
        AddReaderLocked(reader);
    }
    // Lookups use the directory the items point to, so the archive file need not stay open for
    // them.
    reader->CloseFile();
    return true;
}

// Takes no reference; the caller keeps the reader alive until RemoveReader.
bool ArchiveFileSystem::AddReader(ArchiveStorageReader* reader)
{
    ScopedMutexLock lock(m_Lock);
    AddReaderLocked(reader);
    return true;
}

// Call with m_Lock held. A reader whose directory is not known yet is listed without any items.
void ArchiveFileSystem::AddReaderLocked(ArchiveStorageReader* reader)
{
    m_Readers.push_back(reader);
    if (!reader->IsDirectoryKnown())
        return;
    const std::string& name = reader->GetArchiveName();
    // No separator is added: the name "arc/" and the node path "level0" give "arc/level0". When
    // two readers yield the same key, the one added later takes it.
    for (const ArchiveNode& node : reader->GetDirectory())
        m_Items[name + node.path] = Item{reader, &node};
}

bool ArchiveFileSystem::RemoveReader(ArchiveStorageReader* reader)
{
    ScopedMutexLock lock(m_Lock);
    auto found = std::find(m_Readers.begin(), m_Readers.end(), reader);
    // Removing a reader that is not registered counts as success, so a repeated call does no harm.
    if (found == m_Readers.end())
        return true;
    if (reader->IsDirectoryKnown())
    {
        const std::string& name = reader->GetArchiveName();
        // The keys are rebuilt from name and directory, so neither may change while the reader is
        // registered. No reference is released here.
        for (const ArchiveNode& node : reader->GetDirectory())
            m_Items.erase(name + node.path);
    }
    m_Readers.erase(found);
    return true;
}

bool ArchiveFileSystem::HasReaders()
{
    ScopedMutexLock lock(m_Lock);
    return !m_Readers.empty();
}

// With the root "arc:", both "arc:/x" and "arc:x" give "x"; a path without the root comes back
// unchanged, so relative paths work too. The result points into the argument and lives only as
// long as it does.
const char* ArchiveFileSystem::StripPrefix(const char* path) const
{
    if (!BeginsWithRoot(path))
        return path;
    const char* rest = path + m_Root.size();
    return *rest == '/' ? rest + 1 : rest;
}

// Call with m_Lock held and use the result under the same lock, as removing a reader erases its
// items.
const ArchiveFileSystem::Item* ArchiveFileSystem::FindItemLocked(std::string_view path) const
{
    auto found = m_Items.find(path);
    return found != m_Items.end() ? &found->second : nullptr;
}

bool ArchiveFileSystem::Open(FileEntry& entry, FilePermission permission, uint32_t)
{
    // Not an error: a chain goes on to the device, which may write the path.
    if (permission != kReadPermission)
        return false;
    ArchiveReadFile* file = nullptr;
    {
        ScopedMutexLock lock(m_Lock);
        const Item* item = FindItemLocked(StripPrefix(entry.GetPath()));
        if (item == nullptr)
        {
            entry.SetLastError(kFileErrorNotFound);
            return false;
        }
        // Built under the lock, so the reader cannot be removed between the lookup and the
        // constructor that receives it and its node.
        file = KS_NEW(ArchiveReadFile, MemoryLabel::File)(*item->reader, *item->node);
    }
    if (!file->IsOpen())
    {
        KS_DELETE(file, MemoryLabel::File);
        entry.SetLastError(kFileErrorFailed);
        return false;
    }
    // The entry is bound only after the file has opened; the failure paths above leave its
    // handlers and data untouched.
    entry.SetHandlers(this, this);
    entry.SetData(file);
    entry.SetLastError(kFileErrorNone);
    return true;
}

bool ArchiveFileSystem::Close(FileEntry& entry)
{
    IFile* file = GetOpenFile(entry);
    if (file == nullptr)
        return false;
    KS_DELETE(file, MemoryLabel::File);
    // Cleared so the entry does not keep a pointer to the deleted file.
    entry.SetData(nullptr);
    entry.SetLastError(kFileErrorNone);
    return true;
}

uint64_t ArchiveFileSystem::GetSize(FileEntry& entry)
{
    // An open file answers for itself without the lock. Otherwise the size comes from the
    // directory node, and a missing path gives 0 just like an empty file; Exists tells them apart.
    if (IFile* file = GetOpenFile(entry))
        return file->GetSize();
    ScopedMutexLock lock(m_Lock);
    const Item* item = FindItemLocked(StripPrefix(entry.GetPath()));
    return item != nullptr ? item->node->size : 0;
}

const char* ArchiveFileSystem::GetName() const
{
    return "Archive";
}

bool ArchiveFileSystem::GetParentDirectory(const char* path, std::string& parent)
{
    // The parent is written whatever the result; the return value says whether the index holds an
    // item for it.
    parent = GetParentFolder(path);
    ScopedMutexLock lock(m_Lock);
    return FindItemLocked(StripPrefix(parent.c_str())) != nullptr;
}

bool ArchiveFileSystem::IsDirectory(FileEntry& entry)
{
    ScopedMutexLock lock(m_Lock);
    const Item* item = FindItemLocked(StripPrefix(entry.GetPath()));
    // Needs a node of its own with the folder flag: a folder that appears only inside the paths of
    // its files is not reported.
    return item != nullptr && IsDirectoryNode(*item->node);
}

bool ArchiveFileSystem::IsSymLink(FileEntry&)
{
    return false;
}

FileTimeStamp ArchiveFileSystem::GetLastModificationTime(FileEntry&)
{
    // The index offers no modification time, so every item gets a cleared stamp.
    FileTimeStamp time;
    time.Clear();
    return time;
}

bool ArchiveFileSystem::IsLocked(FileEntry&)
{
    return false;
}

bool ArchiveFileSystem::ResolveSymLink(FileEntry&, FileEntry&)
{
    return false;
}

bool ArchiveFileSystem::CreateDirectory(FileEntry&)
{
    return false;
}

bool ArchiveFileSystem::Delete(FileEntry&, Recursion)
{
    return false;
}

bool ArchiveFileSystem::ForceDelete(FileEntry&)
{
    return false;
}

bool ArchiveFileSystem::Lock(FileEntry&, FileLockMode)
{
    return false;
}

bool ArchiveFileSystem::Copy(FileEntry&, FileEntry&)
{
    return false;
}

bool ArchiveFileSystem::Enumerate(FileEntry& folder, FileEntryInfoList& list, Recursion recursion, uint32_t flags)
{
    // Remembered so that the listed paths come back in the form the caller used, with or without
    // the prefix.
    const bool usedPrefix = IsAbsolute(folder.GetPath());
    std::string relative = StripPrefix(folder.GetPath());
    // "data/" is looked up as "data", and the slash is put back for the prefix search.
    if (!relative.empty() && relative.back() == '/')
        relative.pop_back();

    // Held for the whole walk, because adding or removing a reader would change the index under
    // the iterator.
    ScopedMutexLock lock(m_Lock);
    std::string beginning;
    if (!relative.empty())
    {
        // A folder is listed only when the archive holds a folder node for it.
        const Item* item = FindItemLocked(relative);
        if (item == nullptr || !IsDirectoryNode(*item->node))
            return false;
        beginning = relative + "/";
    }
    // Items that only share the folder's name ("data.txt" beside "data") sort before "data/" and
    // after "data/~": starting at the folder's "/" and stopping at the first item past it skips them.
    bool allListed = true;
    // For the root, the beginning is empty: the walk starts at the first item, each item matches,
    // and no folder node is required.
    for (auto it = m_Items.lower_bound(beginning);
         it != m_Items.end() && it->first.compare(0, beginning.size(), beginning) == 0; ++it)
    {
        const std::string& path = it->first;
        // Listing "data/" without recursion keeps "data/a.txt" and the folder node "data/sub", but
        // skips "data/sub/b.txt", which has another slash after the beginning.
        if (recursion != Recursion::kRecursive && path.find('/', beginning.size()) != std::string::npos)
            continue;
        // The entry is appended first and filled in place; a rejected one is popped again, after
        // which info must not be used.
        FileEntryInfo& info = list.emplace_back();
        const std::string listed = usedPrefix ? AppendPathName(m_Root, path) : path;
        info.lastModified.Clear();
        info.isDirectory = IsDirectoryNode(*it->second.node);
        info.isSymLink = false;
        info.isHidden = false;
        // A path too long for an entry is refused, not cut: a cut path could name another file.
        const bool stored = info.entry.SetPathOnly(listed.c_str());
        // One refused path does not stop the walk. A false result can therefore come with a partly
        // filled list.
        allListed = allListed && stored;
        if (!stored || !PassesEnumerationFilter(info, flags))
            list.pop_back();
    }
    return allListed;
}

bool ArchiveFileSystem::Exists(FileEntry& entry)
{
    ScopedMutexLock lock(m_Lock);
    return FindItemLocked(StripPrefix(entry.GetPath())) != nullptr;
}

// The data folder becomes the handler's prefix, so paths below it resolve inside the archive. The
// caller owns the returned handler, which is allocated under MemoryLabel::File.
FileSystemHandler* CreatePlayerDataArchiveFileSystem(const char* dataFolder, const char* archivePath)
{
    ArchiveFileSystem* archive = KS_NEW(ArchiveFileSystem, MemoryLabel::File)(dataFolder);
    if (!archive->MountArchive(archivePath, nullptr))
    {
        // A failed mount has already released its reader, so just the empty handler is left to
        // delete.
        KS_DELETE(archive, MemoryLabel::File);
        return nullptr;
    }
    return archive;
}

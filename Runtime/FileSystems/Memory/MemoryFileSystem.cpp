/*
 * Keeps files and folders in one sorted map from normalized path keys to nodes, where a node
 * without storage is a folder. Open finds or creates a node under m_Lock and puts a MemoryFile
 * over the node's storage into the entry; Close deletes that file and resets the node's state.
 * Reference counts show whether a file is still open: the node holds one reference and each open
 * file another. Methods ending in Locked expect m_Lock to be held, except during construction and
 * destruction.
 */
#include "Runtime/FileSystems/Memory/MemoryFileSystem.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/FileSystems/FileEntryInfo.h"
#include "Runtime/FileSystems/Memory/MemoryFile.h"
#include "Runtime/FileSystems/Memory/MultiBlocksMemoryFileData.h"

namespace
{
FileTimeStamp ZeroTime()
{
    FileTimeStamp time;
    time.Clear();
    return time;
}
}

MemoryFileSystem::MemoryFileSystem(const char* root) : IFileHandler(root)
{
    // The root folder's key is the empty text, which NormalizePath gives for the bare root and for
    // "/".
    FindOrCreateNodeLocked(std::string(), true);
}

MemoryFileSystem::~MemoryFileSystem()
{
    // Only the node's reference goes here; storage under a file that is still open lives until
    // that file lets go.
    for (auto node = m_Nodes.begin(); node != m_Nodes.end();)
        node = EraseNodeLocked(node);
}

std::string MemoryFileSystem::NormalizePath(const char* path) const
{
    // With root "mem:", "mem:/Data/A.bin" loses the root, then the slash, then its capitals,
    // giving "data/a.bin". A path without the root takes the same steps, so "Data/A.bin" has the
    // same key.
    const char* rest = BeginsWithRoot(path) ? path + m_Root.size() : path;
    while (*rest == '/')
        ++rest;
    std::string key(rest);
    if (!key.empty() && key.back() == '/')
        key.pop_back();
    for (char& character : key)
    {
        // Only A to Z change, so names that differ in the case of accented letters stay distinct.
        if (character >= 'A' && character <= 'Z')
            character = static_cast<char>(character - 'A' + 'a');
    }
    return key;
}

MemoryFileSystem::Node* MemoryFileSystem::FindNodeLocked(std::string_view key)
{
    auto found = m_Nodes.find(key);
    return found != m_Nodes.end() ? &found->second : nullptr;
}

MemoryFileSystem::Node& MemoryFileSystem::FindOrCreateNodeLocked(const std::string& key, bool folder)
{
    auto found = m_Nodes.find(key);
    // An existing node is returned whatever its kind, so a caller asking for a file may get a
    // folder and must test data.
    if (found != m_Nodes.end())
        return found->second;
    // The new storage's first reference belongs to the node; EraseNodeLocked, or Move when it
    // replaces the content, gives it back.
    MultiBlocksMemoryFileData* data = folder ? nullptr
                                             : KS_NEW(MultiBlocksMemoryFileData, MemoryLabel::File)(
                                                   MemoryLabel::File, MultiBlocksMemoryFileData::kDefaultBlockSize);
    return m_Nodes.emplace(key, Node{data, ZeroTime(), NodeState::kClosed}).first->second;
}

MemoryFileSystem::NodeMap::iterator MemoryFileSystem::EraseNodeLocked(NodeMap::iterator node)
{
    if (node->second.data != nullptr)
        node->second.data->Release(MemoryLabel::File);
    return m_Nodes.erase(node);
}

bool MemoryFileSystem::Open(FileEntry& entry, FilePermission permission, uint32_t)
{
    const std::string key = NormalizePath(entry.GetPath());
    MemoryFile* file = nullptr;
    {
        // One lock covers the state test, the state change and the new file's reference, so two
        // openers cannot both pass the test.
        ScopedMutexLock lock(m_Lock);
        if (permission == kReadPermission)
        {
            Node* node = FindNodeLocked(key);
            if (node == nullptr)
            {
                entry.SetLastError(kFileErrorNotFound);
                return false;
            }
            if (node->data != nullptr && node->state == NodeState::kWriting)
            {
                entry.SetLastError(kFileErrorAccessDenied);
                return false;
            }
            node->state = NodeState::kReading;
            // A folder has null data here, so MemoryFile makes empty storage of its own and the
            // folder reads as 0 bytes.
            file = KS_NEW(MemoryFile, MemoryLabel::File)(MemoryLabel::File, node->data, kReadPermission);
        }
        else if (permission == kWritePermission || permission == kReadWritePermission ||
                 permission == kAppendPermission)
        {
            Node& node = FindOrCreateNodeLocked(key, false);
            // A folder cannot be written; a file only by one writer, and not under readers, whose
            // bytes a write would change or cut short (every open file holds a reference).
            if (node.data == nullptr || node.state == NodeState::kWriting || node.data->GetRefCount() > 1)
            {
                entry.SetLastError(node.data == nullptr ? kFileErrorFailed : kFileErrorAccessDenied);
                return false;
            }
            node.state = NodeState::kWriting;
            file = KS_NEW(MemoryFile, MemoryLabel::File)(MemoryLabel::File, node.data, permission);
            // Done under the lock, before another open can reach the node. Writing empties the
            // file; appending to a file of 300 bytes starts at 300; read-write keeps the content
            // and starts at 0.
            const bool ready = permission == kWritePermission    ? file->SetSize(0)
                               : permission == kAppendPermission ? file->Seek(0, kFileOriginEnd)
                                                                 : true;
            if (!ready)
                file->Close();
        }
        else
        {
            entry.SetLastError(kFileErrorFailed);
            return false;
        }
    }
    // A file that could not be prepared was closed above. The entry gets its handlers and data
    // only after this test, so a failed open leaves just an error in it.
    if (!file->IsOpen())
    {
        KS_DELETE(file, MemoryLabel::File);
        entry.SetLastError(kFileErrorFailed);
        return false;
    }
    entry.SetHandlers(this, this);
    entry.SetData(file);
    entry.SetLastError(kFileErrorNone);
    return true;
}

bool MemoryFileSystem::Close(FileEntry& entry)
{
    MemoryFile* file = static_cast<MemoryFile*>(GetOpenFile(entry));
    if (file == nullptr)
        return false;
    // The file must go before the count is tested, since its destructor drops its reference. With
    // two readers the count is 3; the first Close leaves 2 and the node stays kReading, the second
    // leaves 1 and the node becomes kClosed.
    KS_DELETE(file, MemoryLabel::File);
    entry.SetData(nullptr);
    entry.SetLastError(kFileErrorNone);
    ScopedMutexLock lock(m_Lock);
    Node* node = FindNodeLocked(NormalizePath(entry.GetPath()));
    if (node != nullptr && (node->data == nullptr || node->data->GetRefCount() == 1))
        node->state = NodeState::kClosed;
    return true;
}

uint64_t MemoryFileSystem::GetSize(FileEntry& entry)
{
    // An open entry answers from its own storage, even when its path has since been deleted.
    // Without an open file, a folder or a missing path gives 0.
    if (IFile* file = GetOpenFile(entry))
        return file->GetSize();
    ScopedMutexLock lock(m_Lock);
    Node* node = FindNodeLocked(NormalizePath(entry.GetPath()));
    return node != nullptr && node->data != nullptr ? node->data->GetSize() : 0;
}

const char* MemoryFileSystem::GetName() const
{
    return "Memory";
}

bool MemoryFileSystem::GetParentDirectory(const char* path, std::string& parent)
{
    // The parent text is filled in even when the result is false.
    parent = GetParentFolder(path);
    ScopedMutexLock lock(m_Lock);
    return FindNodeLocked(NormalizePath(parent.c_str())) != nullptr;
}

bool MemoryFileSystem::IsDirectory(FileEntry& entry)
{
    ScopedMutexLock lock(m_Lock);
    Node* node = FindNodeLocked(NormalizePath(entry.GetPath()));
    return node != nullptr && node->data == nullptr;
}

bool MemoryFileSystem::IsSymLink(FileEntry&)
{
    return false;
}

FileTimeStamp MemoryFileSystem::GetLastModificationTime(FileEntry& entry)
{
    ScopedMutexLock lock(m_Lock);
    Node* node = FindNodeLocked(NormalizePath(entry.GetPath()));
    return node != nullptr ? node->time : ZeroTime();
}

bool MemoryFileSystem::IsLocked(FileEntry& entry)
{
    ScopedMutexLock lock(m_Lock);
    Node* node = FindNodeLocked(NormalizePath(entry.GetPath()));
    return node != nullptr && node->data != nullptr && node->state == NodeState::kWriting;
}

bool MemoryFileSystem::CreateAsFile(FileEntry& entry)
{
    const std::string key = NormalizePath(entry.GetPath());
    ScopedMutexLock lock(m_Lock);
    if (FindNodeLocked(key) != nullptr)
        return false;
    FindOrCreateNodeLocked(key, false);
    return true;
}

bool MemoryFileSystem::CreateDirectory(FileEntry& entry)
{
    const std::string key = NormalizePath(StripLeadingSlash(entry.GetPath()).c_str());
    ScopedMutexLock lock(m_Lock);
    if (FindNodeLocked(key) != nullptr)
        return false;
    FindOrCreateNodeLocked(key, true);
    return true;
}

bool MemoryFileSystem::Delete(FileEntry& entry, Recursion recursion)
{
    const std::string key = NormalizePath(entry.GetPath());
    if (key.empty())
        return false;
    ScopedMutexLock lock(m_Lock);
    auto node = m_Nodes.find(key);
    if (node == m_Nodes.end())
        return false;
    if (node->second.data == nullptr)
    {
        // Children continue the key with "/"; keys that merely begin with it ("database.txt" beside
        // "data") sort before them and are never reached from the "/".
        const std::string children = key + "/";
        // Keys sort by bytes, so everything below the folder forms one run starting here: for
        // "data", that is "data/a" as well as "data/sub/b".
        auto child = m_Nodes.lower_bound(children);
        const bool hasChildren = child != m_Nodes.end() && child->first.compare(0, children.size(), children) == 0;
        if (hasChildren && recursion != Recursion::kRecursive)
            return false;
        while (child != m_Nodes.end() && child->first.compare(0, children.size(), children) == 0)
            child = EraseNodeLocked(child);
    }
    // A map's erase disturbs only the erased element, so this iterator outlived the removal of the
    // children. Files still open keep the storage alive through their own references.
    EraseNodeLocked(node);
    return true;
}

bool MemoryFileSystem::ForceDelete(FileEntry&)
{
    return false;
}

bool MemoryFileSystem::ResolveSymLink(FileEntry&, FileEntry&)
{
    return false;
}

bool MemoryFileSystem::Lock(FileEntry&, FileLockMode)
{
    ScopedMutexLock lock(m_Lock);
    return false;
}

bool MemoryFileSystem::Copy(FileEntry&, FileEntry&)
{
    return false;
}

bool MemoryFileSystem::Move(FileEntry& from, FileEntry& to)
{
    const std::string source = NormalizePath(from.GetPath());
    const std::string target = NormalizePath(to.GetPath());
    if (source.empty())
        return false;
    ScopedMutexLock lock(m_Lock);
    auto moving = m_Nodes.find(source);
    if (moving == m_Nodes.end() || moving->second.data == nullptr || source == target)
        return false;
    Node* existing = FindNodeLocked(target);
    if (existing != nullptr && (existing->data == nullptr || existing->state == NodeState::kWriting))
        return false;

    MultiBlocksMemoryFileData* data = moving->second.data;
    // The target needs its own reference before EraseNodeLocked gives back the source's; otherwise
    // the count could reach zero and the content be lost.
    data->AddRef();
    if (existing != nullptr)
    {
        // Readers of the replaced content hold references too and go on seeing the old bytes.
        existing->data->Release(MemoryLabel::File);
        existing->data = data;
    }
    else
        m_Nodes.emplace(target, Node{data, ZeroTime(), NodeState::kClosed});
    EraseNodeLocked(moving);
    return true;
}

bool MemoryFileSystem::Enumerate(FileEntry& folder, FileEntryInfoList& list, Recursion recursion, uint32_t flags)
{
    // Listed paths take the form of the request: an absolute folder gives "mem:/data/a.bin", a
    // relative one "data/a.bin", both in the key's small letters.
    const bool absolute = IsAbsolute(folder.GetPath());
    const std::string key = NormalizePath(folder.GetPath());
    ScopedMutexLock lock(m_Lock);
    Node* node = FindNodeLocked(key);
    if (node == nullptr || node->data != nullptr)
        return false;

    // Children continue the key with "/"; keys that merely begin with it sort elsewhere.
    const std::string beginning = key.empty() ? key : key + "/";
    bool allListed = true;
    for (auto it = m_Nodes.lower_bound(beginning);
         it != m_Nodes.end() && it->first.compare(0, beginning.size(), beginning) == 0; ++it)
    {
        const std::string& path = it->first;
        // The root folder itself.
        if (path.empty())
            continue;
        // Deeper items have another slash after the beginning: listing "data" keeps "data/sub" and
        // skips "data/sub/b".
        if (recursion != Recursion::kRecursive && path.find('/', beginning.size()) != std::string::npos)
            continue;
        FileEntryInfo& info = list.emplace_back();
        const std::string listed = absolute ? m_Root + "/" + path : path;
        info.lastModified = it->second.time;
        info.isDirectory = it->second.data == nullptr;
        info.isSymLink = false;
        info.isHidden = false;
        // A path too long for an entry is refused, not cut: a cut path could name another file.
        const bool stored = info.entry.SetPathOnly(listed.c_str());
        // One path that does not fit turns the whole result false, though the other items stay
        // listed; an item dropped by the filter has no such effect.
        allListed = allListed && stored;
        if (!stored || !PassesEnumerationFilter(info, flags))
            list.pop_back();
    }
    return allListed;
}

bool MemoryFileSystem::Exists(FileEntry& entry)
{
    const std::string key = NormalizePath(entry.GetPath());
    ScopedMutexLock lock(m_Lock);
    return FindNodeLocked(key) != nullptr;
}

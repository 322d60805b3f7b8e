/*
 * Keeps a whole file system in one sorted map from normalized path to node, where a folder is a
 * node of its own and its contents are the keys that begin with its path and a slash. Open
 * attaches an OpenFile with a key and a position to the entry; reads, writes and seeks work
 * through it until Close deletes it, while the other operations go by the entry's path. Faults are
 * consulted inside the operations, and some count down as they are used. One non-recursive mutex
 * guards the map, the call log and the open positions, so public methods take it and the private
 * helpers expect it to be held.
 */
#include "Tests/Support/FakeFileSystemHandler.h"
#include "Runtime/FileSystems/FileEntryInfo.h"

#include <algorithm>
#include <cstring>

namespace kestrum::test
{
FakeFileSystemHandler::FakeFileSystemHandler(std::string prefix, const char* name)
    : m_Prefix(std::move(prefix)),
      m_Name(name)
{
    // The root folder must exist from the start, or nothing could be created below it. For the
    // prefix "fake:/" its key is "fake:", which is also what HasParentFolderLocked finds for
    // "fake:/a".
    m_Nodes[Key(m_Prefix.c_str())].folder = true;
}

FakeFileSystemHandler::~FakeFileSystemHandler() = default;

// Drops trailing slashes so that a folder has one key however it is written: "fake:/a//" becomes
// "fake:/a". A lone "/" is kept.
std::string FakeFileSystemHandler::Key(const char* path)
{
    std::string key(path);
    while (key.size() > 1 && key.back() == '/')
        key.pop_back();
    return key;
}

void FakeFileSystemHandler::AddFile(const std::string& path, const std::string& contents)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Replaces the contents of a file already there. Parent folders are not added, so a test that
    // wants to list them adds them itself.
    Node& node = m_Nodes[Key(path.c_str())];
    node.folder = false;
    node.data = contents;
}

void FakeFileSystemHandler::AddFolder(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Nodes[Key(path.c_str())].folder = true;
}

// The caller holds m_Mutex; taking it again here would deadlock. A node of the other kind counts
// as not found.
bool FakeFileSystemHandler::HasNodeLocked(const std::string& key, bool folder) const
{
    auto it = m_Nodes.find(key);
    return it != m_Nodes.end() && it->second.folder == folder;
}

bool FakeFileSystemHandler::HasParentFolderLocked(const std::string& key) const
{
    const size_t slash = key.rfind('/');
    // A key without a slash, such as the root's, has no parent to look for and passes.
    return slash == std::string::npos || HasNodeLocked(key.substr(0, slash), true);
}

bool FakeFileSystemHandler::HasFile(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return HasNodeLocked(Key(path.c_str()), false);
}

bool FakeFileSystemHandler::HasFolder(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return HasNodeLocked(Key(path.c_str()), true);
}

std::string FakeFileSystemHandler::Contents(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Nodes.find(Key(path.c_str()));
    // A missing path and an empty file both give an empty string; HasFile tells them apart.
    return it != m_Nodes.end() ? it->second.data : std::string();
}

std::vector<std::string> FakeFileSystemHandler::Paths() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::vector<std::string> paths;
    for (const auto& node : m_Nodes)
        paths.push_back(node.first);
    return paths;
}

std::vector<std::string> FakeFileSystemHandler::Calls() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Calls;
}

int FakeFileSystemHandler::OpenAttempts() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_OpenAttempts;
}

void FakeFileSystemHandler::Record(std::string call)
{
    m_Calls.push_back(std::move(call));
}

bool FakeFileSystemHandler::Open(FileEntry& entry, FilePermission permission, uint32_t)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Counted before any check, so refused opens are included.
    ++m_OpenAttempts;
    entry.SetHandlers(this, this);
    const std::string key = Key(entry.GetPath());
    const bool writing = permission != kReadPermission;
    // With failingOpens at 2, two opens of any kind fail and the third goes on to the checks
    // below. The read-only fault stops only opens for writing.
    if (m_Faults.failingOpens > 0 || (writing && m_Faults.readOnly))
    {
        if (m_Faults.failingOpens > 0)
            --m_Faults.failingOpens;
        entry.SetLastError(kFileErrorFailed);
        return false;
    }
    auto it = m_Nodes.find(key);
    if (it != m_Nodes.end() && it->second.folder)
    {
        entry.SetLastError(kFileErrorFailed);
        return false;
    }
    if (it == m_Nodes.end())
    {
        // Reading never creates a file, and writing creates one only in a folder that exists.
        if (!writing || !HasParentFolderLocked(key))
        {
            entry.SetLastError(kFileErrorNotFound);
            return false;
        }
        it = m_Nodes.emplace(key, Node()).first;
    }
    // Only the plain write permission empties an existing file. Appending starts at its end, and
    // other permissions start at 0 with the contents kept.
    if (permission == kWritePermission)
        it->second.data.clear();
    // The entry holds this object until Close deletes it. It refers to the file by key, so the
    // contents are looked up afresh on each call.
    OpenFile* file = new OpenFile{key, permission == kAppendPermission ? it->second.data.size() : 0, writing};
    entry.SetData(file);
    entry.SetLastError(kFileErrorNone);
    return true;
}

bool FakeFileSystemHandler::ReadAt(FileEntry& entry, uint64_t position, uint64_t size, void* buffer,
                                   uint64_t& bytesRead)
{
    // Seek and Read each take the mutex, so it must not be held here. The position moves as in a
    // plain read.
    if (!Seek(entry, static_cast<int64_t>(position), kFileOriginBegin))
        return false;
    // The result of Read is not passed on: at the end of the file this method returns true with 0
    // bytes, where Read returns false.
    Read(entry, size, buffer, bytesRead);
    return true;
}

bool FakeFileSystemHandler::Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t& bytesRead)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    bytesRead = 0;
    OpenFile* file = static_cast<OpenFile*>(entry.GetData());
    if (file == nullptr)
        return false;
    // Tested before the end of the file, so the fault gives success with 0 bytes even there, and
    // the position stays.
    if (m_Faults.emptyReads)
        return true;
    const std::string& data = m_Nodes[file->key].data;
    if (file->position >= data.size())
        return false;
    // A read across the end is cut short and succeeds: with 10 bytes held, asking for 4 at
    // position 8 gives 2, and the next read returns false.
    bytesRead = std::min<uint64_t>(size, data.size() - file->position);
    memcpy(buffer, data.data() + file->position, bytesRead);
    file->position += bytesRead;
    return true;
}

bool FakeFileSystemHandler::WriteAt(FileEntry& entry, uint64_t position, uint64_t size, const void* data,
                                    uint64_t& bytesWritten)
{
    // Set here because a failed seek skips Write, which would otherwise clear it.
    bytesWritten = 0;
    return Seek(entry, static_cast<int64_t>(position), kFileOriginBegin) && Write(entry, size, data, bytesWritten);
}

bool FakeFileSystemHandler::Write(FileEntry& entry, uint64_t size, const void* data, uint64_t& bytesWritten)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    bytesWritten = 0;
    OpenFile* file = static_cast<OpenFile*>(entry.GetData());
    if (file == nullptr)
        return false;
    if (!file->writable)
    {
        entry.SetLastError(kFileErrorFailed);
        return false;
    }
    uint64_t count = size;
    bool succeeded = true;
    // The chunk limit comes before the budget. For a write of 10 with a limit of 6 and a budget of
    // 4, the count becomes 6, then 4, and the write fails with 4 bytes stored. With the limit
    // alone, 6 bytes are stored and the write succeeds.
    if (m_Faults.writeChunkLimit != 0)
        count = std::min(count, m_Faults.writeChunkLimit);
    if (m_Faults.writeBudget >= 0 && count > static_cast<uint64_t>(m_Faults.writeBudget))
    {
        count = static_cast<uint64_t>(m_Faults.writeBudget);
        succeeded = false;
    }
    // A used-up budget stays at 0 and never turns into the -1 that means no limit, so later writes
    // of one byte or more store nothing and fail.
    if (m_Faults.writeBudget >= 0)
        m_Faults.writeBudget -= static_cast<int64_t>(count);
    std::string& contents = m_Nodes[file->key].data;
    // Grows the file but never shrinks it. After a seek past the end the gap is filled with zeros:
    // 3 bytes held and 2 written at position 5 give a length of 7.
    if (contents.size() < file->position + count)
        contents.resize(file->position + count);
    memcpy(contents.data() + file->position, data, count);
    file->position += count;
    bytesWritten = count;
    entry.SetLastError(succeeded ? kFileErrorNone : kFileErrorFailed);
    return succeeded;
}

bool FakeFileSystemHandler::Close(FileEntry& entry)
{
    delete static_cast<OpenFile*>(entry.GetData());
    // Cleared so that a second Close, or ReleaseEntry after Close, deletes nothing.
    entry.SetData(nullptr);
    return true;
}

bool FakeFileSystemHandler::Seek(FileEntry& entry, int64_t offset, FileOrigin origin)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    OpenFile* file = static_cast<OpenFile*>(entry.GetData());
    if (file == nullptr)
        return false;
    int64_t base = 0;
    if (origin == kFileOriginCurrent)
        base = static_cast<int64_t>(file->position);
    else if (origin == kFileOriginEnd)
        base = static_cast<int64_t>(m_Nodes[file->key].data.size());
    // A target before the start is refused and the position stays as it was. A target past the end
    // is allowed; Read then fails and Write fills the gap.
    if (base + offset < 0)
        return false;
    file->position = static_cast<uint64_t>(base + offset);
    return true;
}

uint64_t FakeFileSystemHandler::GetPosition(FileEntry& entry)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    OpenFile* file = static_cast<OpenFile*>(entry.GetData());
    return file != nullptr ? file->position : 0;
}

bool FakeFileSystemHandler::SetSize(FileEntry& entry, uint64_t size)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Goes by path, so the entry need not be open. Growth adds zeros, and positions of open files
    // are not adjusted.
    auto it = m_Nodes.find(Key(entry.GetPath()));
    if (m_Faults.readOnly || it == m_Nodes.end() || it->second.folder)
        return false;
    it->second.data.resize(size);
    return true;
}

uint64_t FakeFileSystemHandler::GetSize(FileEntry& entry)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Nodes.find(Key(entry.GetPath()));
    return it != m_Nodes.end() && !it->second.folder ? it->second.data.size() : 0;
}

bool FakeFileSystemHandler::OwnsPath(const char* path)
{
    // The prefix must match in full, slash included: with "fake:/", the path "fake:/a" is owned
    // and "fake:" is not.
    return strncmp(path, m_Prefix.c_str(), m_Prefix.size()) == 0;
}

std::string FakeFileSystemHandler::ToAbsolute(const char* path)
{
    // A path with a leading slash is returned unchanged even though it lacks the prefix; "a/b"
    // becomes "fake:/a/b".
    if (IsAbsolute(path) || path[0] == '/')
        return path;
    return m_Prefix + path;
}

bool FakeFileSystemHandler::IsAbsolute(const char* path)
{
    return OwnsPath(path);
}

void FakeFileSystemHandler::InitEntry(FileEntry& entry)
{
    entry.SetHandlers(this, this);
}

void FakeFileSystemHandler::ReleaseEntry(FileEntry& entry)
{
    Close(entry);
}

const char* FakeFileSystemHandler::GetName() const
{
    return m_Name;
}

bool FakeFileSystemHandler::IsDirectory(FileEntry& entry)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return HasNodeLocked(Key(entry.GetPath()), true);
}

bool FakeFileSystemHandler::CreateDirectory(FileEntry& entry)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const std::string key = Key(entry.GetPath());
    // Fails when the path is already taken, by a file or a folder, and makes no missing parents.
    if (m_Faults.readOnly || m_Nodes.count(key) != 0 || !HasParentFolderLocked(key))
        return false;
    m_Nodes[key].folder = true;
    return true;
}

bool FakeFileSystemHandler::Delete(FileEntry& entry, Recursion recursion)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const std::string key = Key(entry.GetPath());
    // Recorded before the checks, so that Calls also shows deletes that were refused.
    Record("Delete " + key);
    auto it = m_Nodes.find(key);
    if (m_Faults.readOnly || m_Faults.failDeletes || it == m_Nodes.end())
        return false;
    // The slash keeps siblings out: "fake:/ab" is not a child of "fake:/a". As the map is sorted,
    // all keys with this prefix lie together from lower_bound on.
    const std::string childPrefix = key + "/";
    auto child = m_Nodes.lower_bound(childPrefix);
    const bool hasChildren = child != m_Nodes.end() && child->first.compare(0, childPrefix.size(), childPrefix) == 0;
    if (hasChildren && recursion != Recursion::kRecursive)
        return false;
    while (child != m_Nodes.end() && child->first.compare(0, childPrefix.size(), childPrefix) == 0)
        child = m_Nodes.erase(child);
    m_Nodes.erase(key);
    return true;
}

bool FakeFileSystemHandler::Lock(FileEntry&, FileLockMode)
{
    return false;
}

bool FakeFileSystemHandler::Copy(FileEntry& from, FileEntry& to)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto it = m_Nodes.find(Key(from.GetPath()));
    const std::string target = Key(to.GetPath());
    // Copies single files only; a file already at the target is replaced.
    if (m_Faults.readOnly || it == m_Nodes.end() || it->second.folder || !HasParentFolderLocked(target))
        return false;
    const Node copy = it->second;
    m_Nodes[target] = copy;
    return true;
}

bool FakeFileSystemHandler::Move(FileEntry& from, FileEntry& to)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const std::string source = Key(from.GetPath());
    const std::string target = Key(to.GetPath());
    Record("Move " + source + " " + target);
    // With movesBeforeFailure at 1, the first move brings it to 0 and every later one is refused.
    // -1 is never counted down. A move that fails for another reason uses up one of the count too.
    const bool refused = m_Faults.movesBeforeFailure == 0;
    if (m_Faults.movesBeforeFailure > 0)
        --m_Faults.movesBeforeFailure;
    // An existing folder at the target refuses the move, while an existing file there is
    // overwritten.
    if (m_Faults.readOnly || refused || m_Nodes.count(source) == 0 || HasNodeLocked(target, true) ||
        !HasParentFolderLocked(target))
    {
        from.SetLastError(kFileErrorFailed);
        return false;
    }
    // Collected apart and inserted after the loop, so that the walk never meets a node it has
    // already moved.
    std::map<std::string, Node> moved;
    const std::string childPrefix = source + "/";
    // The whole map is walked because a folder and its contents need not be neighbours:
    // "fake:/a-b" sorts between "fake:/a" and "fake:/a/x".
    for (auto it = m_Nodes.begin(); it != m_Nodes.end();)
    {
        if (it->first == source || it->first.compare(0, childPrefix.size(), childPrefix) == 0)
        {
            // Keeps what follows the source path: moving "fake:/a" to "fake:/b" turns "fake:/a/x"
            // into "fake:/b/x", and the source itself into "fake:/b".
            moved[target + it->first.substr(source.size())] = it->second;
            it = m_Nodes.erase(it);
        }
        else
            ++it;
    }
    for (auto& node : moved)
        m_Nodes[node.first] = node.second;
    from.SetLastError(kFileErrorNone);
    return true;
}

// Needs m_Mutex held by the caller, also for its calls to itself. A folder's contents are listed
// straight after the folder.
void FakeFileSystemHandler::ListLocked(const std::string& key, FileEntryInfoList& list, Recursion recursion,
                                       uint32_t flags) const
{
    const std::string childPrefix = key + "/";
    for (auto it = m_Nodes.lower_bound(childPrefix);
         it != m_Nodes.end() && it->first.compare(0, childPrefix.size(), childPrefix) == 0; ++it)
    {
        // Another slash after the prefix means a deeper node, which the recursive call lists
        // through its own folder.
        if (it->first.find('/', childPrefix.size()) != std::string::npos)
            continue;
        FileEntryInfo& info = list.emplace_back();
        info.entry.SetPathOnly(it->first.c_str());
        info.lastModified.Clear();
        info.isDirectory = it->second.folder;
        info.isSymLink = false;
        // Keys do not end in a slash, so a character of the name is always there to test.
        info.isHidden = it->first[childPrefix.size()] == '.';
        // The filter needs a filled-in entry, so one is added first and taken back if declined. A
        // folder declined here is not descended into.
        if (!PassesEnumerationFilter(info, flags))
        {
            list.pop_back();
            continue;
        }
        if (recursion == Recursion::kRecursive && it->second.folder)
            ListLocked(it->first, list, Recursion::kRecursive, flags);
    }
}

bool FakeFileSystemHandler::Enumerate(FileEntry& folder, FileEntryInfoList& list, Recursion recursion, uint32_t flags)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const std::string key = Key(folder.GetPath());
    // A missing folder and a file both fail; an empty folder succeeds and adds nothing.
    if (m_Faults.failListings || !HasNodeLocked(key, true))
        return false;
    ListLocked(key, list, recursion, flags);
    return true;
}

bool FakeFileSystemHandler::Exists(FileEntry& entry)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Nodes.count(Key(entry.GetPath())) != 0;
}
}

/*
 * Combines several handlers into one by forwarding each path or entry operation from the newest
 * handler to the oldest. Any and Owner carry most of the forwarding: the former takes the first
 * success, the latter first finds where the entry exists. ToAbsolute, GetLastPathComponent and
 * Enumerate walk the list themselves because their answers are not a plain first true. An entry
 * starts bound to the chain by InitEntry and leaves it when a handler opens it.
 */
#include "Runtime/FileSystems/HandlerChain.h"
#include "Runtime/FileSystems/FileEntryInfo.h"

// The handler must not be null, since the walks dereference it unchecked. Finish pushing before
// sharing the chain: growing the vector would invalidate a walk in progress.
void HandlerChain::Push(FileSystemHandler* handler)
{
    m_Handlers.push_back(handler);
}

template<class Call>
bool HandlerChain::Any(Call call) const
{
    // With local pushed first and the archive second, the archive is asked first, and local only
    // if the archive returned false. An empty chain gives false.
    for (auto it = m_Handlers.rbegin(); it != m_Handlers.rend(); ++it)
    {
        if (call(**it))
            return true;
    }
    return false;
}

// Asks Exists anew on each call and remembers nothing, so the owner can change between two
// operations on one entry.
FileSystemHandler* HandlerChain::Owner(FileEntry& entry) const
{
    for (auto it = m_Handlers.rbegin(); it != m_Handlers.rend(); ++it)
    {
        if ((*it)->Exists(entry))
            return *it;
    }
    return nullptr;
}

bool HandlerChain::Open(FileEntry& entry, FilePermission permission, uint32_t options)
{
    // Any failure in a newer handler, not just a missing file, passes the open on to the older
    // ones.
    return Any([&](FileSystemHandler& handler) { return handler.Open(entry, permission, options); });
}

bool HandlerChain::ReadAt(FileEntry&, uint64_t, uint64_t, void*, uint64_t&)
{
    return false;
}

bool HandlerChain::Read(FileEntry&, uint64_t, void*, uint64_t&)
{
    return false;
}

bool HandlerChain::WriteAt(FileEntry&, uint64_t, uint64_t, const void*, uint64_t&)
{
    return false;
}

bool HandlerChain::Write(FileEntry&, uint64_t, const void*, uint64_t&)
{
    return false;
}

bool HandlerChain::Close(FileEntry&)
{
    // The chain holds no open state, so there is nothing that could fail to close.
    return true;
}

bool HandlerChain::Seek(FileEntry&, int64_t, FileOrigin)
{
    return false;
}

uint64_t HandlerChain::GetPosition(FileEntry&)
{
    return 0;
}

bool HandlerChain::SetSize(FileEntry&, uint64_t)
{
    return false;
}

// Unlike the read and write calls above, this works on an entry that is still bound to the chain,
// by asking its owner.
uint64_t HandlerChain::GetSize(FileEntry& entry)
{
    FileSystemHandler* owner = Owner(entry);
    return owner != nullptr ? owner->GetSize(entry) : 0;
}

bool HandlerChain::OwnsPath(const char* path)
{
    return Any([&](FileSystemHandler& handler) { return handler.OwnsPath(path); });
}

std::string HandlerChain::ToAbsolute(const char* path)
{
    for (auto it = m_Handlers.rbegin(); it != m_Handlers.rend(); ++it)
    {
        std::string answer = (*it)->ToAbsolute(path);
        // An unchanged path counts as no answer. For "a.txt", if the newest handler returns
        // "a.txt" and the next "/data/a.txt", the result is "/data/a.txt".
        if (answer != path)
            return answer;
    }
    return path;
}

bool HandlerChain::IsAbsolute(const char* path)
{
    return Any([&](FileSystemHandler& handler) { return handler.IsAbsolute(path); });
}

void HandlerChain::InitEntry(FileEntry& entry)
{
    // Both roles go to the chain, so that Open reaches it and can try each handler.
    entry.SetHandlers(this, this);
}

void HandlerChain::ReleaseEntry(FileEntry&) {}

const char* HandlerChain::GetName() const
{
    return "Chain";
}

bool HandlerChain::GetParentDirectory(const char* path, std::string& parent)
{
    // The same string is passed to each handler in turn, so read it only when the result is true.
    return Any([&](FileSystemHandler& handler) { return handler.GetParentDirectory(path, parent); });
}

const char* HandlerChain::GetLastPathComponent(const char* path)
{
    for (auto it = m_Handlers.rbegin(); it != m_Handlers.rend(); ++it)
    {
        if (const char* component = (*it)->GetLastPathComponent(path))
            return component;
    }
    return nullptr;
}

bool HandlerChain::IsDirectory(FileEntry& entry)
{
    FileSystemHandler* owner = Owner(entry);
    return owner != nullptr && owner->IsDirectory(entry);
}

bool HandlerChain::IsSymLink(FileEntry& entry)
{
    FileSystemHandler* owner = Owner(entry);
    return owner != nullptr && owner->IsSymLink(entry);
}

FileTimeStamp HandlerChain::GetLastModificationTime(FileEntry& entry)
{
    // Without an owner the time is cleared and the chain records no error on the entry.
    if (FileSystemHandler* owner = Owner(entry))
        return owner->GetLastModificationTime(entry);
    FileTimeStamp time;
    time.Clear();
    return time;
}

bool HandlerChain::IsLocked(FileEntry& entry)
{
    // Asks beyond the owner: false means that no handler reported a lock.
    return Any([&](FileSystemHandler& handler) { return handler.IsLocked(entry); });
}

bool HandlerChain::SetFileFlags(FileEntry& entry, uint32_t mask, uint32_t value)
{
    return Any([&](FileSystemHandler& handler) { return handler.SetFileFlags(entry, mask, value); });
}

bool HandlerChain::CreateAsFile(FileEntry& entry)
{
    return Any([&](FileSystemHandler& handler) { return handler.CreateAsFile(entry); });
}

bool HandlerChain::CreateDirectory(FileEntry& entry)
{
    return Any([&](FileSystemHandler& handler) { return handler.CreateDirectory(entry); });
}

bool HandlerChain::Delete(FileEntry& entry, Recursion recursion)
{
    // Stops after one success, so a copy of the path in an older handler remains. If the archive
    // and local both hold it and the archive deletes its own, Exists is still true through local.
    return Any([&](FileSystemHandler& handler) { return handler.Delete(entry, recursion); });
}

bool HandlerChain::ForceDelete(FileEntry& entry)
{
    return Delete(entry, Recursion::kRecursive);
}

bool HandlerChain::ResolveSymLink(FileEntry& entry, FileEntry& target)
{
    return Any([&](FileSystemHandler& handler) { return handler.ResolveSymLink(entry, target); });
}

bool HandlerChain::CopyPermissions(FileEntry& from, FileEntry& to)
{
    return Any([&](FileSystemHandler& handler) { return handler.CopyPermissions(from, to); });
}

bool HandlerChain::Lock(FileEntry& entry, FileLockMode mode)
{
    return Any([&](FileSystemHandler& handler) { return handler.Lock(entry, mode); });
}

bool HandlerChain::Copy(FileEntry& from, FileEntry& to)
{
    // Each handler gets both entries, so the copy happens inside one handler and not from one to
    // another.
    return Any([&](FileSystemHandler& handler) { return handler.Copy(from, to); });
}

bool HandlerChain::Move(FileEntry& from, FileEntry& to)
{
    return Any([&](FileSystemHandler& handler) { return handler.Move(from, to); });
}

bool HandlerChain::Enumerate(FileEntry& folder, FileEntryInfoList& list, Recursion recursion, uint32_t flags)
{
    bool listed = false;
    // The call stands left of the ||, so every handler is listed even after one succeeded: true
    // from the newest and false from the next still gives true. A name held by two handlers can be
    // reported by both.
    for (auto it = m_Handlers.rbegin(); it != m_Handlers.rend(); ++it)
        listed = (*it)->Enumerate(folder, list, recursion, flags) || listed;
    return listed;
}

bool HandlerChain::Exists(FileEntry& entry)
{
    return Any([&](FileSystemHandler& handler) { return handler.Exists(entry); });
}

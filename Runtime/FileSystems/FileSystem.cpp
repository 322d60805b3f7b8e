/*
 * Routes each path to the handler that serves it and owns the built-in handlers. FindHandler loads
 * one mount snapshot, walks it from the newest mount back and falls back to the root, which starts
 * as the local handler and becomes a chain once the player data archive is installed. Mount,
 * Unmount and that installation publish their changes through FileSystemMounts::Update. m_Lock is
 * taken before the snapshot lock, never after it. The current directory is static state under its
 * own mutex, so it works without a FileSystem object.
 */
#include "Runtime/FileSystems/FileSystem.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/FileSystems/Archive/ArchiveFileSystem.h"
#include "Runtime/FileSystems/FileEntryInfo.h"
#include "Runtime/FileSystems/HandlerChain.h"
#include "Runtime/FileSystems/LocalFileSystemiPhone.h"
#include "Runtime/FileSystems/Memory/MemoryFileSystem.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

// The mounted handlers and the root handler, published as immutable snapshots: a lookup takes the
// current snapshot under the lock and walks it without one; a change builds the next snapshot from
// a copy and replaces the pointer, and the old snapshot lives on for lookups still walking it.
class FileSystemMounts
{
public:
    struct State
    {
        std::vector<FileSystemHandler*, stl_allocator<FileSystemHandler*, MemoryLabel::File>> mounted;
        FileSystemHandler* root = nullptr;
    };

    explicit FileSystemMounts(FileSystemHandler* root)
    {
        std::shared_ptr<State> state = NewState();
        state->root = root;
        m_State = std::move(state);
    }

    std::shared_ptr<const State> Load() const
    {
        // Covers just the pointer copy: a shared_ptr must not be copied while another thread
        // assigns it.
        ScopedMutexLock lock(m_Lock);
        return m_State;
    }

    // Publishes a copy of the current snapshot after the change ran on it.
    template<class Change>
    void Update(Change change)
    {
        // Held from the copy to the replacement, so two concurrent updates cannot start from the
        // same snapshot and lose one change. The change must not call Load or Update, which take
        // the same lock.
        ScopedMutexLock lock(m_Lock);
        std::shared_ptr<State> next = NewState();
        *next = *m_State;
        change(*next);
        m_State = std::move(next);
    }

private:
    static std::shared_ptr<State> NewState()
    {
        return std::allocate_shared<State>(stl_allocator<State, MemoryLabel::File>());
    }

    mutable Mutex m_Lock;
    std::shared_ptr<const State> m_State;
};

namespace
{
std::atomic<FileSystem*> s_FileSystem{nullptr};
// Never null: it starts at the default and the setter maps null to the default, so the caller
// invokes it unchecked.
std::atomic<PlayerDataArchiveFactory> s_PlayerDataArchiveFactory{&CreatePlayerDataArchiveFileSystem};

Mutex& CurrentDirectoryMutex()
{
    // Built on first use, so static initialisers in other files can already use it.
    static Mutex mutex;
    return mutex;
}

// Held whole: a current directory cut short would make relative paths name other files.
std::string& CurrentDirectory()
{
    static std::string directory;
    return directory;
}

}

FileSystem::FileSystem()
    : m_Local(nullptr),
      m_PlayerDataArchive(nullptr),
      m_Chain(nullptr),
      m_MemoryFileSystem(nullptr),
      m_MemoryFileSystemUsers(0),
      m_Mounts(nullptr)
{
    m_Local = KS_NEW(LocalFileSystemiPhone, MemoryLabel::File)();
    m_MemoryFileSystem = KS_NEW(MemoryFileSystem, MemoryLabel::File)("mem:/");
    // Needs m_Local, the first root. The memory file system exists from here on but is not mounted
    // until it is acquired.
    m_Mounts = KS_NEW(FileSystemMounts, MemoryLabel::File)(m_Local);
}

FileSystem::~FileSystem()
{
    // Users go before what they point at: the snapshots refer to every handler, and the chain
    // refers to the archive and the local handler.
    KS_DELETE(m_Mounts, MemoryLabel::File);
    KS_DELETE(m_MemoryFileSystem, MemoryLabel::File);
    KS_DELETE(m_Chain, MemoryLabel::File);
    KS_DELETE(m_PlayerDataArchive, MemoryLabel::File);
    KS_DELETE(m_Local, MemoryLabel::File);
}

FileSystemHandler* FileSystem::FindHandler(const char* path) const
{
    // Keeps the list alive during the walk, but not the handler that is returned.
    const std::shared_ptr<const FileSystemMounts::State> state = m_Mounts->Load();
    for (auto it = state->mounted.rbegin(); it != state->mounted.rend(); ++it)
    {
        if ((*it)->OwnsPath(path))
            return *it;
    }
    return state->root;
}

void FileSystem::Mount(FileSystemHandler* handler)
{
    if (handler == nullptr)
        return;
    m_Mounts->Update([handler](FileSystemMounts::State& next) { next.mounted.push_back(handler); });
}

// With A, B, A mounted, unmounting A leaves B. A handler that is not mounted leaves the list as it
// was.
void FileSystem::Unmount(FileSystemHandler* handler)
{
    m_Mounts->Update([handler](FileSystemMounts::State& next) {
        next.mounted.erase(std::remove(next.mounted.begin(), next.mounted.end(), handler), next.mounted.end());
    });
}

FileSystemHandler* FileSystem::GetRootHandler() const
{
    return m_Mounts->Load()->root;
}

void FileSystem::SetPlayerDataArchiveFactory(PlayerDataArchiveFactory factory)
{
    s_PlayerDataArchiveFactory.store(factory != nullptr ? factory : &CreatePlayerDataArchiveFileSystem,
                                     std::memory_order_release);
}

MemoryFileSystem* FileSystem::AcquireMemoryFileSystem()
{
    // Spans the count and the mount, so a second caller cannot get the pointer back before the
    // first has mounted it.
    ScopedMutexLock lock(m_Lock);
    if (m_MemoryFileSystemUsers++ == 0)
        Mount(m_MemoryFileSystem);
    return m_MemoryFileSystem;
}

bool FileSystem::MountPlayerDataArchive(const char* dataFolder, const char* archivePath)
{
    // A missing archive file returns false without a console message, unlike the failures below.
    FileEntry archive(archivePath);
    if (archive.GetHandler() == nullptr || !archive.Exists())
        return false;

    // Held until the new root is published, so two calls cannot both install an archive. The
    // factory runs under it and must not call back into this method or AcquireMemoryFileSystem.
    ScopedMutexLock lock(m_Lock);
    if (m_PlayerDataArchive != nullptr)
    {
        PrintConsole("Player data archive is already mounted!");
        return false;
    }
    const PlayerDataArchiveFactory factory = s_PlayerDataArchiveFactory.load(std::memory_order_acquire);
    FileSystemHandler* archiveHandler = factory(dataFolder, archivePath);
    // No member has been set yet, so a later call can try again.
    if (archiveHandler == nullptr)
    {
        PrintConsole("Failed to install Player data archive: %s!", archivePath);
        return false;
    }

    // Filled completely before it is published, because other threads may walk it as soon as it is
    // the root. The archive is pushed last and is therefore asked before the local handler.
    HandlerChain* chain = KS_NEW(HandlerChain, MemoryLabel::File)();
    chain->Push(m_Local);
    chain->Push(archiveHandler);
    m_PlayerDataArchive = archiveHandler;
    m_Chain = chain;
    // Replaces the root alone: mounted handlers still come first, and entries already bound to the
    // local handler stay valid because it lives on.
    m_Mounts->Update([chain](FileSystemMounts::State& next) { next.root = chain; });
    return true;
}

// The fallback is the local handler even when the chain is the root, so the archive is not asked
// here.
std::string FileSystem::ToAbsolute(const char* path) const
{
    const std::shared_ptr<const FileSystemMounts::State> state = m_Mounts->Load();
    for (auto it = state->mounted.rbegin(); it != state->mounted.rend(); ++it)
    {
        if ((*it)->IsAbsolute(path))
            return path;
    }
    return m_Local->ToAbsolute(path);
}

bool FileSystem::IsAbsolute(const char* path) const
{
    const std::shared_ptr<const FileSystemMounts::State> state = m_Mounts->Load();
    for (auto it = state->mounted.rbegin(); it != state->mounted.rend(); ++it)
    {
        if ((*it)->IsAbsolute(path))
            return true;
    }
    return m_Local->IsAbsolute(path);
}

bool FileSystem::Delete(const char* path, Recursion recursion)
{
    FileEntry entry(path);
    return entry.Delete(recursion);
}

// The handler is looked up afresh from the path rather than taken from the entry. It needs an
// entry it can modify, so a local one with the same path is bound to it; the caller's entry is not
// rebound, and an error recorded on the local one is lost on return.
bool FileSystem::Enumerate(const FileEntry& entry, FileEntryInfoList& list, Recursion recursion, uint32_t flags)
{
    FileSystemHandler* handler = FindHandler(entry.GetPath());
    FileEntry folder;
    if (handler == nullptr || !folder.SetPathOnly(entry.GetPath()))
        return false;
    handler->InitEntry(folder);
    return handler->Enumerate(folder, list, recursion, flags);
}

std::string FileSystem::GetCurrentDirectory()
{
    ScopedMutexLock lock(CurrentDirectoryMutex());
    return CurrentDirectory();
}

std::string FileSystem::SetCurrentDirectory(const char* path)
{
    ScopedMutexLock lock(CurrentDirectoryMutex());
    // Taking the old value and storing the new one under one lock gives each of two concurrent
    // callers exactly the value it replaced. A null path stores an empty directory.
    std::string previous = std::move(CurrentDirectory());
    CurrentDirectory() = path != nullptr ? path : "";
    return previous;
}

std::string FileSystem::GetApplicationContentsPath() const
{
    return m_Local->GetApplicationContentsPath();
}

std::string FileSystem::GetLastErrorString() const
{
    return m_Local->GetLastErrorString();
}

bool FileSystem::GetAvailableDiskSpace(const char* path, uint64_t& bytes) const
{
    return m_Local->GetAvailableDiskSpace(path, bytes);
}

FileSystem* GetFileSystem()
{
    // Pairs with the release store in CreateFileSystem: a thread that sees the pointer also sees
    // the finished object.
    return s_FileSystem.load(std::memory_order_acquire);
}

FileSystem& CreateFileSystem()
{
    FileSystem* existing = s_FileSystem.load(std::memory_order_acquire);
    if (existing != nullptr)
        return *existing;
    FileSystem* created = KS_NEW(FileSystem, MemoryLabel::File)();
    s_FileSystem.store(created, std::memory_order_release);
    return *created;
}

void DestroyFileSystem()
{
    // Clears the pointer before the object is destroyed, so new callers get null. Threads that
    // fetched it earlier must have finished with it.
    FileSystem* fileSystem = s_FileSystem.exchange(nullptr, std::memory_order_acq_rel);
    KS_DELETE(fileSystem, MemoryLabel::File);
    FileSystem::SetCurrentDirectory("");
}

/*
 * Redirects paths under the archive root to one archive file system shared by the loaded bundles.
 * Adding a reader mounts the handler and makes that file system on first need; removing the last
 * reader unmounts the handler but keeps the file system. Path lookups reach it through an atomic
 * pointer without taking the lock, while mounting and reader changes are serialized by the lock.
 * Since entries are bound to another handler when they are set up, the file operations here do
 * nothing but fail.
 */
#include "Runtime/AssetBundles/AssetBundleFileSystem.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/FileSystems/Archive/ArchiveFileSystem.h"
#include "Runtime/FileSystems/FileSystem.h"
#include "Runtime/FileSystems/LocalFileSystemHandler.h"

#include <cstring>
#include <string>

namespace
{
// A function-local static is built on first call, so the lock is ready even for a caller that runs
// during static initialization.
Mutex& InstanceLock()
{
    static Mutex lock;
    return lock;
}

AssetBundleFileSystem* s_Instance = nullptr;
}

AssetBundleFileSystem& AssetBundleFileSystem::Get()
{
    // Covers both the test and the creation, so two threads calling at once can't make two
    // instances.
    ScopedMutexLock lock(InstanceLock());
    if (s_Instance == nullptr)
        s_Instance = KS_NEW(AssetBundleFileSystem, MemoryLabel::File)();
    return *s_Instance;
}

void AssetBundleFileSystem::Destroy()
{
    ScopedMutexLock lock(InstanceLock());
    KS_DELETE(s_Instance, MemoryLabel::File);
    // A later Get() makes a new instance; references handed out before this call are dead.
    s_Instance = nullptr;
}

AssetBundleFileSystem::AssetBundleFileSystem() : m_Archives(nullptr), m_Mounted(false) {}

AssetBundleFileSystem::~AssetBundleFileSystem()
{
    // Never left in the file system's list once gone.
    FileSystem* fileSystem = GetFileSystem();
    if (m_Mounted && fileSystem != nullptr)
        fileSystem->Unmount(this);
    KS_DELETE(m_Archives.load(std::memory_order_relaxed), MemoryLabel::File);
}

bool AssetBundleFileSystem::AddArchive(ArchiveStorageReader* reader)
{
    ScopedMutexLock lock(m_Lock);
    // Mounting comes first and is undone below if the reader is refused and no other is held.
    Mount();
    // Relaxed is enough here: the pointer is stored under the same lock.
    ArchiveFileSystem* archives = m_Archives.load(std::memory_order_relaxed);
    if (archives == nullptr)
    {
        archives = KS_NEW(ArchiveFileSystem, MemoryLabel::File)(kRoot);
        // Pairs with the acquire loads in InitEntry and GetArchives: a thread that sees the
        // pointer also sees the finished object behind it.
        m_Archives.store(archives, std::memory_order_release);
    }
    const bool added = archives->AddReader(reader);
    if (!added)
        UnmountIfUnused();
    return added;
}

void AssetBundleFileSystem::RemoveArchive(ArchiveStorageReader* reader)
{
    ScopedMutexLock lock(m_Lock);
    ArchiveFileSystem* archives = m_Archives.load(std::memory_order_relaxed);
    if (archives == nullptr)
        return;
    archives->RemoveReader(reader);
    UnmountIfUnused();
}

bool AssetBundleFileSystem::IsMounted() const
{
    ScopedMutexLock lock(m_Lock);
    return m_Mounted;
}

// The caller holds m_Lock. With no file system yet, the handler stays unmounted and the next
// AddArchive tries again.
void AssetBundleFileSystem::Mount()
{
    FileSystem* fileSystem = GetFileSystem();
    if (m_Mounted || fileSystem == nullptr)
        return;
    fileSystem->Mount(this);
    m_Mounted = true;
}

// The caller holds m_Lock. The archive file system is not deleted here, because a lookup may have
// read its pointer without the lock.
void AssetBundleFileSystem::UnmountIfUnused()
{
    ArchiveFileSystem* archives = m_Archives.load(std::memory_order_relaxed);
    FileSystem* fileSystem = GetFileSystem();
    if (!m_Mounted || archives == nullptr || archives->HasReaders() || fileSystem == nullptr)
        return;
    fileSystem->Unmount(this);
    m_Mounted = false;
}

bool AssetBundleFileSystem::Open(FileEntry&, FilePermission, uint32_t)
{
    return false;
}

bool AssetBundleFileSystem::ReadAt(FileEntry&, uint64_t, uint64_t, void*, uint64_t& bytesRead)
{
    // The count is cleared on failure too, so the caller never reads a stale one.
    bytesRead = 0;
    return false;
}

bool AssetBundleFileSystem::Read(FileEntry&, uint64_t, void*, uint64_t& bytesRead)
{
    bytesRead = 0;
    return false;
}

bool AssetBundleFileSystem::WriteAt(FileEntry&, uint64_t, uint64_t, const void*, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return false;
}

bool AssetBundleFileSystem::Write(FileEntry&, uint64_t, const void*, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return false;
}

bool AssetBundleFileSystem::Close(FileEntry&)
{
    return false;
}

bool AssetBundleFileSystem::Seek(FileEntry&, int64_t, FileOrigin)
{
    return false;
}

uint64_t AssetBundleFileSystem::GetPosition(FileEntry&)
{
    return 0;
}

bool AssetBundleFileSystem::SetSize(FileEntry&, uint64_t)
{
    return false;
}

uint64_t AssetBundleFileSystem::GetSize(FileEntry&)
{
    return 0;
}

bool AssetBundleFileSystem::OwnsPath(const char* path)
{
    // A case-sensitive prefix test over the 9 characters of the root: "archive:/a/b" is owned,
    // "Archive:/a/b" is not.
    return strncmp(path, kRoot, strlen(kRoot)) == 0;
}

std::string AssetBundleFileSystem::ToAbsolute(const char* path)
{
    // A path already under the root is returned unchanged, so converting twice doesn't double the
    // root.
    return OwnsPath(path) ? std::string(path) : AppendPathName(kRoot, path);
}

bool AssetBundleFileSystem::IsAbsolute(const char* path)
{
    return OwnsPath(path);
}

void AssetBundleFileSystem::InitEntry(FileEntry& entry)
{
    // Read once into a local, so the test and the call use the same target. If there is neither an
    // archive file system nor a local handler, the entry is left as it came.
    FileSystemHandler* target = m_Archives.load(std::memory_order_acquire);
    if (target == nullptr)
    {
        FileSystem* fileSystem = GetFileSystem();
        target = fileSystem != nullptr ? fileSystem->GetLocalFileSystem() : nullptr;
    }
    if (target != nullptr)
        target->InitEntry(entry);
}

void AssetBundleFileSystem::ReleaseEntry(FileEntry&) {}

const char* AssetBundleFileSystem::GetName() const
{
    return "ArchiveRedirect";
}

bool AssetBundleFileSystem::IsDirectory(FileEntry&)
{
    return false;
}

bool AssetBundleFileSystem::CreateDirectory(FileEntry&)
{
    return false;
}

bool AssetBundleFileSystem::Delete(FileEntry&, Recursion)
{
    return false;
}

bool AssetBundleFileSystem::Lock(FileEntry& entry, FileLockMode)
{
    // Unlike the other operations, this one leaves an error code in the entry.
    entry.SetLastError(kFileErrorNotSupported);
    return false;
}

bool AssetBundleFileSystem::Enumerate(FileEntry&, FileEntryInfoList&, Recursion, uint32_t)
{
    return false;
}

bool AssetBundleFileSystem::Exists(FileEntry&)
{
    return false;
}

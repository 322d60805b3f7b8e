#pragma once

#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/FileSystems/FileSystemHandler.h"

#include <atomic>

class ArchiveFileSystem;
class ArchiveStorageReader;

// Serves "archive:/" paths from the archives of loaded asset bundles. It is mounted in the file
// system while it holds an archive, and hands every entry made under the root to an archive file
// system of those archives (or, before any archive came, to the device), so no entry stays with it.
class AssetBundleFileSystem final : public FileSystemHandler
{
public:
    static constexpr const char* kRoot = "archive:/";

    // The one instance, made on first use.
    static AssetBundleFileSystem& Get();
    // Engine shutdown: destroys the instance with its archive file system.
    static void Destroy();

    // Mounts the handler when needed and adds the reader's nodes under the root; the reader stays
    // its owner's.
    bool AddArchive(ArchiveStorageReader* reader);
    // Removes the reader's nodes and unmounts the handler once no archive is left.
    void RemoveArchive(ArchiveStorageReader* reader);
    bool IsMounted() const;
    // The archive file system of the archives; null until the first archive came. It is kept when
    // the last archive goes, and used again by the next.
    ArchiveFileSystem* GetArchives() const { return m_Archives.load(std::memory_order_acquire); }

    // File operations: entries never stay with this handler, so these fail.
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

    // Paths that begin with the root.
    bool OwnsPath(const char* path) override;
    std::string ToAbsolute(const char* path) override;
    bool IsAbsolute(const char* path) override;
    // Binds the entry to the archive file system, or to the device's handler before any archive.
    void InitEntry(FileEntry& entry) override;
    void ReleaseEntry(FileEntry& entry) override;
    const char* GetName() const override;
    bool IsDirectory(FileEntry& entry) override;
    bool CreateDirectory(FileEntry& entry) override;
    bool Delete(FileEntry& entry, Recursion recursion) override;
    // Records kFileErrorNotSupported.
    bool Lock(FileEntry& entry, FileLockMode mode) override;
    bool Enumerate(FileEntry& folder, FileEntryInfoList& list, Recursion recursion, uint32_t flags) override;
    bool Exists(FileEntry& entry) override;

    AssetBundleFileSystem();
    // Unmounts itself when mounted.
    ~AssetBundleFileSystem() override;

private:
    void Mount();
    void UnmountIfUnused();

    // Guards mounting and the making of the archive file system; lookups read the pointer alone.
    mutable Mutex m_Lock;
    std::atomic<ArchiveFileSystem*> m_Archives;
    bool m_Mounted;
};

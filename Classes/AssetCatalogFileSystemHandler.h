#pragma once

#include "Runtime/FileSystems/FileSystemHandler.h"

#include <string>

// Serves the data assets of the application's asset catalog as read-only files: mounted with the
// prefix "res:", the path "res:a/b" (or "res:/a/b", "res://a/b") names the asset "a/b". Files can be
// opened for reading, read, sought and measured; every write and every change of the tree fails,
// the changes with kFileErrorNotSupported left in the entry. Asset names that could lead out of the
// catalog (".." or "." segments, backslashes, NUL) name no asset.
class AssetCatalogFileSystemHandler final : public FileSystemHandler
{
public:
    // The catalog is the bundle's "DataAssets" folder unless another folder is given.
    explicit AssetCatalogFileSystemHandler(const char* prefix);
    AssetCatalogFileSystemHandler(const char* prefix, std::string catalogFolder);
    ~AssetCatalogFileSystemHandler() override;

    // The asset name of a path: the path after its longest common start with the prefix, with any
    // leading "/" skipped.
    std::string AssetNameOfPath(const char* path) const;

    bool Open(FileEntry& entry, FilePermission permission, uint32_t options) override;
    bool ReadAt(FileEntry& entry, uint64_t position, uint64_t size, void* buffer, uint64_t& bytesRead) override;
    bool Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t& bytesRead) override;
    bool WriteAt(FileEntry& entry, uint64_t position, uint64_t size, const void* data, uint64_t& bytesWritten) override;
    bool Write(FileEntry& entry, uint64_t size, const void* data, uint64_t& bytesWritten) override;
    bool Close(FileEntry& entry) override;
    // Begin: the offset; current: position + offset; end: length - offset. A target past the end
    // (or before the start) fails and leaves the position; an unknown origin rewinds.
    bool Seek(FileEntry& entry, int64_t offset, FileOrigin origin) override;
    uint64_t GetPosition(FileEntry& entry) override;
    bool SetSize(FileEntry& entry, uint64_t size) override;
    // The open asset's length, else the length of the path's asset, 0 when there is none.
    uint64_t GetSize(FileEntry& entry) override;

    bool OwnsPath(const char* path) override;
    std::string ToAbsolute(const char* path) override;
    bool IsAbsolute(const char* path) override;
    void InitEntry(FileEntry& entry) override;
    void ReleaseEntry(FileEntry& entry) override;
    const char* GetName() const override { return "AssetCatalog"; }
    bool IsDirectory(FileEntry& entry) override;
    bool CreateDirectory(FileEntry& entry) override;
    bool Delete(FileEntry& entry, Recursion recursion) override;
    // Unlocking succeeds; locking is not supported.
    bool Lock(FileEntry& entry, FileLockMode mode) override;
    bool Enumerate(FileEntry& folder, FileEntryInfoList& list, Recursion recursion, uint32_t flags) override;
    bool Exists(FileEntry& entry) override;

    const std::string& GetPrefix() const { return m_Prefix; }
    const std::string& GetCatalogFolder() const { return m_CatalogFolder; }

private:
    struct OpenAsset;

    bool ReadFromAsset(OpenAsset& open, uint64_t offset, uint64_t count, void* buffer, uint64_t& bytesRead);

    std::string m_Prefix;
    std::string m_CatalogFolder;
};

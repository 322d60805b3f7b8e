/*
 * Serves read-only files from an asset catalog: a path is cut down to an asset name, and that name
 * is opened in the catalog folder. Open hangs an OpenAsset on the entry's data; reading, seeking
 * and position queries work on it until Close frees it and sets the data to null. Null data
 * therefore means the entry is not open. Exists and GetSize also answer for such an entry, by
 * opening the asset just for the call. Writing, resizing and enumerating fail with a not-supported
 * error.
 */
#include "Classes/AssetCatalogFileSystemHandler.h"

#include "Classes/Kestrum/PlatformPaths.h"
#include "Platform/Shell/DataAsset.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"

#include <cstring>
#include <memory>

// The state of an open asset, held in the entry's data.
struct AssetCatalogFileSystemHandler::OpenAsset
{
    std::unique_ptr<shell::DataAsset> asset;
    // Taken once in Open; reads and seeks are limited by it.
    uint64_t length = 0;
    uint64_t position = 0;
};

namespace
{
// Open, GetSize and Exists all open assets through here, so the name check covers each of them.
// The path serves only the error message.
std::unique_ptr<shell::DataAsset> OpenNamedAsset(const std::string& catalogFolder, const std::string& name,
                                                 const char* path)
{
    if (!shell::IsSafeAssetName(name))
    {
        ErrorStringF("Asset catalog: the path \"%s\" does not name an asset inside the catalog", path);
        return nullptr;
    }
    return shell::DataAsset::Open(catalogFolder, name);
}

bool StartsWith(const char* path, const std::string& prefix)
{
    return path != nullptr && std::strncmp(path, prefix.c_str(), prefix.size()) == 0;
}

bool NotSupported(FileEntry& entry)
{
    entry.SetLastError(kFileErrorNotSupported);
    return false;
}
}

AssetCatalogFileSystemHandler::AssetCatalogFileSystemHandler(const char* prefix)
    : AssetCatalogFileSystemHandler(prefix, shell::CatalogFolderOfBundle(GetBundlePath()))
{
}

AssetCatalogFileSystemHandler::AssetCatalogFileSystemHandler(const char* prefix, std::string catalogFolder)
    : m_Prefix(prefix),
      m_CatalogFolder(std::move(catalogFolder))
{
}

AssetCatalogFileSystemHandler::~AssetCatalogFileSystemHandler() = default;

std::string AssetCatalogFileSystemHandler::AssetNameOfPath(const char* path) const
{
    size_t skip = 0;
    while (skip < m_Prefix.size() && path[skip] != '\0' && path[skip] == m_Prefix[skip])
        ++skip;
    while (path[skip] == '/')
        ++skip;
    return std::string(path + skip);
}

bool AssetCatalogFileSystemHandler::Open(FileEntry& entry, FilePermission permission, uint32_t)
{
    if (permission != kReadPermission)
        return false;
    std::unique_ptr<shell::DataAsset> asset =
        OpenNamedAsset(m_CatalogFolder, AssetNameOfPath(entry.GetPath()), entry.GetPath());
    if (asset == nullptr)
        return false;
    OpenAsset* open = KS_NEW(OpenAsset, MemoryLabel::File)();
    // The length is read before the move, which leaves the local pointer null.
    open->length = asset->GetLength();
    open->asset = std::move(asset);
    entry.SetHandlers(this, this);
    entry.SetData(open);
    return true;
}

bool AssetCatalogFileSystemHandler::ReadFromAsset(OpenAsset& open, uint64_t offset, uint64_t count, void* buffer,
                                                  uint64_t& bytesRead)
{
    if (open.asset == nullptr)
        return false;
    // The offset is compared first because the unsigned subtraction would wrap. With a length of
    // 100, 20 bytes at 90 become 10, and a read at 100 or beyond succeeds with 0 bytes.
    const uint64_t n = offset > open.length ? 0 : std::min(count, open.length - offset);
    if (n > 0 && !open.asset->GetBytes(offset, n, buffer))
    {
        ErrorStringF("Asset catalog: reading %llu bytes at %llu failed", static_cast<unsigned long long>(n),
                     static_cast<unsigned long long>(offset));
        bytesRead = 0;
        return false;
    }
    bytesRead = n;
    // ReadAt moves the position as well, so a Read after it goes on where it ended. A failed read
    // leaves the position as it was.
    open.position = offset + n;
    return true;
}

bool AssetCatalogFileSystemHandler::ReadAt(FileEntry& entry, uint64_t position, uint64_t size, void* buffer,
                                           uint64_t& bytesRead)
{
    auto* open = static_cast<OpenAsset*>(entry.GetData());
    return open != nullptr && ReadFromAsset(*open, position, size, buffer, bytesRead);
}

bool AssetCatalogFileSystemHandler::Read(FileEntry& entry, uint64_t size, void* buffer, uint64_t& bytesRead)
{
    auto* open = static_cast<OpenAsset*>(entry.GetData());
    return open != nullptr && ReadFromAsset(*open, open->position, size, buffer, bytesRead);
}

bool AssetCatalogFileSystemHandler::WriteAt(FileEntry& entry, uint64_t, uint64_t, const void*, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return NotSupported(entry);
}

bool AssetCatalogFileSystemHandler::Write(FileEntry& entry, uint64_t, const void*, uint64_t& bytesWritten)
{
    bytesWritten = 0;
    return NotSupported(entry);
}

bool AssetCatalogFileSystemHandler::Close(FileEntry& entry)
{
    auto* open = static_cast<OpenAsset*>(entry.GetData());
    if (open == nullptr)
        return false;
    KS_DELETE(open, MemoryLabel::File);
    // Makes a second Close return false instead of freeing the state again.
    entry.SetData(nullptr);
    entry.SetLastError(kFileErrorNone);
    return true;
}

bool AssetCatalogFileSystemHandler::Seek(FileEntry& entry, int64_t offset, FileOrigin origin)
{
    auto* open = static_cast<OpenAsset*>(entry.GetData());
    if (open == nullptr || open->asset == nullptr)
        return false;
    const auto length = static_cast<int64_t>(open->length);
    int64_t target;
    switch (origin)
    {
    case kFileOriginBegin: target = offset; break;
    case kFileOriginCurrent: target = static_cast<int64_t>(open->position) + offset; break;
    case kFileOriginEnd: target = length - offset; break;
    // An unknown origin rewinds to the start and counts as success.
    default: open->position = 0; return true;
    }
    // The end itself is a valid target, and a refused seek leaves the position unchanged. With a
    // length of 100 and the position at 90, moving 10 from the current position works and 11
    // fails.
    if (target < 0 || target > length)
        return false;
    open->position = static_cast<uint64_t>(target);
    return true;
}

uint64_t AssetCatalogFileSystemHandler::GetPosition(FileEntry& entry)
{
    const auto* open = static_cast<const OpenAsset*>(entry.GetData());
    return open != nullptr ? open->position : 0;
}

bool AssetCatalogFileSystemHandler::SetSize(FileEntry& entry, uint64_t)
{
    return NotSupported(entry);
}

uint64_t AssetCatalogFileSystemHandler::GetSize(FileEntry& entry)
{
    if (const auto* open = static_cast<const OpenAsset*>(entry.GetData()))
        return open->length;
    // An entry that is not open has its asset opened only to ask the length; the pointer releases
    // it on return. A result of 0 can mean an empty asset or one that could not be opened.
    const std::unique_ptr<shell::DataAsset> asset =
        OpenNamedAsset(m_CatalogFolder, AssetNameOfPath(entry.GetPath()), entry.GetPath());
    return asset != nullptr ? asset->GetLength() : 0;
}

bool AssetCatalogFileSystemHandler::OwnsPath(const char* path)
{
    return StartsWith(path, m_Prefix);
}

std::string AssetCatalogFileSystemHandler::ToAbsolute(const char* path)
{
    return AppendPathName(m_Prefix, path);
}

bool AssetCatalogFileSystemHandler::IsAbsolute(const char* path)
{
    return StartsWith(path, m_Prefix);
}

void AssetCatalogFileSystemHandler::InitEntry(FileEntry& entry)
{
    entry.SetHandlers(this, this);
}

void AssetCatalogFileSystemHandler::ReleaseEntry(FileEntry& entry)
{
    // An entry dropped while open must not keep its asset open.
    Close(entry);
}

bool AssetCatalogFileSystemHandler::IsDirectory(FileEntry&)
{
    return false;
}

bool AssetCatalogFileSystemHandler::CreateDirectory(FileEntry&)
{
    return false;
}

bool AssetCatalogFileSystemHandler::Delete(FileEntry&, Recursion)
{
    return false;
}

bool AssetCatalogFileSystemHandler::Lock(FileEntry& entry, FileLockMode mode)
{
    // Unlocking succeeds because there is no lock to release: every other mode is refused below.
    if (mode == kFileUnlock)
        return true;
    return NotSupported(entry);
}

bool AssetCatalogFileSystemHandler::Enumerate(FileEntry& folder, FileEntryInfoList&, Recursion, uint32_t)
{
    return NotSupported(folder);
}

bool AssetCatalogFileSystemHandler::Exists(FileEntry& entry)
{
    // The temporary asset is released at the end of this statement. A name that fails the check
    // also logs an error.
    return OpenNamedAsset(m_CatalogFolder, AssetNameOfPath(entry.GetPath()), entry.GetPath()) != nullptr;
}

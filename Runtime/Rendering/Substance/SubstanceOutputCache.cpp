#include "Runtime/Rendering/Substance/SubstanceOutputCache.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/FileSystems/FileAccessor.h"
#include "Runtime/FileSystems/FileOperations.h"
#include "Runtime/GraphicsDevice/Formats/TextureFormat.h"
#include "Runtime/Interfaces/IDiskCacheFolders.h"
#include "Runtime/Rendering/Substance/ProceduralMaterialData.h"
#include "Runtime/Rendering/Substance/SubstanceSystem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <lz4.h>
#include <vector>

namespace
{
constexpr uint32_t kExcludedFromBackupFlags = 10;
constexpr size_t kTemporaryAlignment = 16;
// Larger outputs than the kit can describe (16-bit sides) cannot be in a valid file.
constexpr uint64_t kMaxUncompressedSize = 0x7FFFFFFF;

uint32_t ReadUInt32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void WriteUInt32(uint8_t* bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The bytes an output's pixels take: its level-0 size, format and mips (0 = the full chain).
uint64_t ExpectedPixelBytes(uint32_t width, uint32_t height, int32_t kitFormat, uint32_t mipmaps)
{
    if (width == 0 || height == 0)
        return 0;
    const int32_t fullChain = CalculateMipMapCount3D(width, height, 1);
    const int32_t count = mipmaps == 0 ? fullChain : std::min(static_cast<int32_t>(mipmaps), fullChain);
    TextureFormat format = kTexFormatRGBA32;
    switch (kitFormat)
    {
    case substance::kFormatRGBA8: format = kTexFormatRGBA32; break;
    case substance::kFormatDXT1: format = kTexFormatDXT1; break;
    case substance::kFormatPVRTC4: format = kTexFormatPVRTC_RGBA4; break;
    case substance::kFormatETC1: format = kTexFormatETC_RGB4; break;
    case substance::kFormatDXT5: format = kTexFormatDXT5; break;
    default: return 0;
    }
    return CalculateImageMipMapSize(static_cast<int32_t>(width), static_cast<int32_t>(height), format, count);
}

void RemoveFromList(std::vector<std::string>& list, const std::string& path)
{
    list.erase(std::remove(list.begin(), list.end(), path), list.end());
}
}

std::string GetCacheFolderName(const ProceduralMaterialData& data)
{
    // The bytes in memory order, as the stored "bytes[0]".."bytes[15]".
    uint8_t bytes[sizeof(Hash128)];
    memcpy(bytes, &data.hash, sizeof(bytes));
    std::string name;
    char number[8];
    for (uint8_t byte : bytes)
    {
        snprintf(number, sizeof(number), "%u", static_cast<unsigned>(byte));
        name += number;
    }
    return name;
}

std::string GetCacheFolder(SubstanceSystem& system, const ProceduralMaterialData& data)
{
    return system.GetOutputCache().GetFolderPath(GetCacheFolderName(data), true);
}

std::string GetCacheFileName(const ProceduralOutputInfo& output)
{
    char name[24];
    snprintf(name, sizeof(name), "%u.cache", output.packageUID);
    return name;
}

bool ReadCacheFile(SubstanceSystem& system, std::string& path, std::map<int32_t, substance::OutputTexture>& entries,
                   const std::string& folder, const ProceduralOutputInfo& output, bool checkOnly)
{
    path = folder + "/" + GetCacheFileName(output);
    File file;
    if (!file.Open(path.c_str(), kReadPermission, 0))
        return false;
    uint8_t header[kSubstanceCacheHeaderSize];
    const uint64_t length = file.GetFileLength();
    bool valid = file.Read(header, sizeof(header)) == sizeof(header) && ReadUInt32(header) == kSubstanceCacheMagic;
    const uint32_t compressed = valid ? ReadUInt32(header + 12) : 0;
    const uint32_t uncompressed = valid ? ReadUInt32(header + 16) : 0;
    valid = valid && length == static_cast<uint64_t>(compressed) + kSubstanceCacheHeaderSize;
    if (checkOnly || !valid)
    {
        file.Close();
        return valid;
    }
    substance::OutputTexture entry{};
    entry.width = static_cast<uint16_t>(header[4] | header[5] << 8);
    entry.height = static_cast<uint16_t>(header[6] | header[7] << 8);
    entry.pixelFormat = header[8];
    entry.channelOrder = header[9];
    entry.mipmaps = header[10];
    // The header must describe exactly the pixels the block holds, or they would be uploaded short.
    const uint64_t expected = ExpectedPixelBytes(entry.width, entry.height, entry.pixelFormat, entry.mipmaps);
    bool result =
        compressed != 0 && uncompressed != 0 && expected == uncompressed && uncompressed <= kMaxUncompressedSize;
    if (result)
    {
        void* block = KS_MALLOC_ALIGNED(compressed, kTemporaryAlignment, MemoryLabel::TempAlloc);
        void* pixels = block != nullptr ? system.OnMalloc(uncompressed, kTemporaryAlignment) : nullptr;
        result = pixels != nullptr && file.Read(block, compressed) == compressed &&
                 LZ4_decompress_safe(static_cast<const char*>(block), static_cast<char*>(pixels),
                                     static_cast<int>(compressed),
                                     static_cast<int>(uncompressed)) == static_cast<int>(uncompressed);
        if (block != nullptr)
            KS_FREE(block, MemoryLabel::TempAlloc);
        if (result)
        {
            entry.pixels = pixels;
            substance::OutputTexture& slot = entries[output.textureID];
            system.FreeOutputBuffer(slot.pixels);
            slot = entry;
        }
        else
            system.FreeOutputBuffer(pixels);
    }
    file.Close();
    return result;
}

bool LoadOutputsFromCache(SubstanceSystem& system, ProceduralMaterialData& data, std::set<uint32_t>& cached)
{
    if (!UsesOutputCache(data.loadingBehavior) || (data.flags & kProceduralCacheBypassed) != 0)
        return false;
    const std::string folder = GetCacheFolder(system, data);
    IDiskCacheFolders& cache = system.GetOutputCache();
    std::vector<std::string> list;
    if (folder.empty() || !cache.ReadFolderIndex(folder, list) || list.empty())
        return false;
    std::map<int32_t, substance::OutputTexture> entries;
    bool ok = true;
    for (const ProceduralOutputInfo& output : data.outputs)
    {
        if (output.textureID == 0)
            continue;
        std::string path;
        if (ReadCacheFile(system, path, entries, folder, output, false))
            cached.insert(output.packageUID);
        else
        {
            DeleteFileOrDirectory(path.c_str());
            RemoveFromList(list, path);
            ok = false;
        }
    }
    std::map<int32_t, substance::OutputTexture>& results = system.GetCurrentResults();
    for (auto& result : results)
        system.FreeOutputBuffer(result.second.pixels);
    results = std::move(entries);
    if (list.empty())
    {
        cache.DeleteFolder(folder);
        return false;
    }
    const int64_t now = cache.GetTimeNow();
    cache.WriteFolderIndex(folder, list, now);
    cache.MarkFolderUsed(folder, now);
    return ok;
}

bool WriteCacheFile(IDiskCacheFolders& cache, std::string& path, const std::string& folder,
                    const ProceduralOutputInfo& output, const substance::OutputTexture& pixels)
{
    path = folder + "/" + GetCacheFileName(output);
    if (FileExists(path.c_str()) &&
        (output.uploadState == ProceduralOutputInfo::kBaked || output.uploadState == ProceduralOutputInfo::kGenerated))
        return true;
    const uint64_t size = ExpectedPixelBytes(pixels.width, pixels.height, pixels.pixelFormat, pixels.mipmaps);
    File file;
    if (!file.Open(path.c_str(), kWritePermission, 0))
        return false;
    bool result = false;
    const int bound = size != 0 && size <= kMaxUncompressedSize ? LZ4_compressBound(static_cast<int>(size)) : 0;
    void* buffer = bound > 0
                       ? KS_MALLOC_ALIGNED(static_cast<size_t>(bound), kTemporaryAlignment, MemoryLabel::TempAlloc)
                       : nullptr;
    if (bound > 0 && buffer == nullptr)
        ErrorStringF("Could not allocate %d bytes for cache data compression", bound);
    else
    {
        // Pixels of no known size cannot be compressed either.
        const int compressed = buffer != nullptr && pixels.pixels != nullptr
                                   ? LZ4_compress_default(static_cast<const char*>(pixels.pixels),
                                                          static_cast<char*>(buffer), static_cast<int>(size), bound)
                                   : 0;
        if (compressed <= 0)
            ErrorString("LZ4 compression failure during cache data compression");
        else if (cache.ReserveSpace(static_cast<uint64_t>(compressed) + kSubstanceCacheHeaderSize))
        {
            uint8_t header[kSubstanceCacheHeaderSize] = {};
            WriteUInt32(header, kSubstanceCacheMagic);
            header[4] = static_cast<uint8_t>(pixels.width);
            header[5] = static_cast<uint8_t>(pixels.width >> 8);
            header[6] = static_cast<uint8_t>(pixels.height);
            header[7] = static_cast<uint8_t>(pixels.height >> 8);
            header[8] = pixels.pixelFormat;
            header[9] = pixels.channelOrder;
            header[10] = pixels.mipmaps;
            WriteUInt32(header + 12, static_cast<uint32_t>(compressed));
            WriteUInt32(header + 16, static_cast<uint32_t>(size));
            result = file.Write(header, sizeof(header)) && file.Write(buffer, static_cast<uint64_t>(compressed));
            if (!result)
                ErrorString("Error while writing compressed cache data");
        }
        if (buffer != nullptr)
            KS_FREE(buffer, MemoryLabel::TempAlloc);
    }
    file.Close();
    SetFileFlags(path.c_str(), kExcludedFromBackupFlags, kExcludedFromBackupFlags);
    return result;
}

void SaveOutputsToCache(SubstanceSystem& system, ProceduralMaterialData& data,
                        const std::map<int32_t, substance::OutputTexture>& results, const std::set<uint32_t>& cached)
{
    if (!UsesOutputCache(data.loadingBehavior) ||
        (data.flags & (kProceduralCacheWritten | kProceduralCacheBypassed)) != 0)
        return;
    const std::string folder = GetCacheFolder(system, data);
    if (folder.empty())
        return;
    IDiskCacheFolders& cache = system.GetOutputCache();
    // Eviction that makes room for these files must not take their own folder.
    cache.HoldFolder(folder, true);
    std::vector<std::string> list;
    cache.ReadFolderIndex(folder, list);
    for (const auto& [textureID, pixels] : results)
    {
        const auto output =
            std::find_if(data.outputs.begin(), data.outputs.end(),
                         [textureID = textureID](const ProceduralOutputInfo& o) { return o.textureID == textureID; });
        if (output == data.outputs.end() || cached.count(output->packageUID) != 0)
            continue;
        std::string path;
        if (!WriteCacheFile(cache, path, folder, *output, pixels))
        {
            DeleteFileOrDirectory(path.c_str());
            RemoveFromList(list, path);
        }
        else if (std::find(list.begin(), list.end(), path) == list.end())
            list.push_back(path);
    }
    cache.HoldFolder(folder, false);
    if (list.empty())
    {
        cache.DeleteFolder(folder);
        return;
    }
    int64_t size = 0;
    for (const std::string& path : list)
        size += static_cast<int64_t>(GetFileLength(path.c_str()));
    cache.RegisterFolder(folder, size);
    cache.WriteFolderIndex(folder, list, cache.GetTimeNow());
    data.flags |= kProceduralCacheWritten;
}

/*
 * Builds the kit's precomputed objects from a stream, reading fields in the order they are stored.
 * Each reader creates its object, then chains its reads so that the first failure skips the rest
 * and returns null; a partly filled object never reaches the caller. Variable-length data goes
 * through one routine that grows its buffer only as bytes arrive.
 */
#include "Platform/Enlighten/KitData.h"

#include <algorithm>

namespace gikit
{
namespace
{
// Copies raw bytes into the value, so the stream must match the host's byte order and the type's
// layout.
template<typename T>
bool ReadValue(Stream& stream, T& value)
{
    return stream.Read(&value, sizeof(T), 1) == 1;
}

bool ReadHeader(Stream& stream, uint32_t version)
{
    uint32_t magic = 0;
    uint32_t found = 0;
    // The version must be equal, so older data is refused as well as newer.
    return ReadValue(stream, magic) && ReadValue(stream, found) && magic == kDataMagic && found == version;
}

// A negative count is already stored when this returns false, so callers must discard it.
bool ReadCount(Stream& stream, int32_t& count)
{
    return ReadValue(stream, count) && count >= 0;
}

// A length read from the stream is believed only as far as the stream delivers: the block grows a
// piece at a time, so a corrupt length costs at most one piece beyond the stream's real end.
bool ReadBytes(Stream& stream, uint64_t length, std::vector<uint8_t>& bytes)
{
    constexpr uint64_t kPiece = 64 * 1024;
    std::vector<uint8_t> read;
    while (read.size() < length)
    {
        // A length of 150000 is read in pieces of 65536, 65536 and 18928 bytes.
        size_t piece = static_cast<size_t>(std::min(kPiece, length - read.size()));
        size_t start = read.size();
        read.resize(start + piece);
        if (stream.Read(read.data() + start, 1, piece) != piece)
            return false;
    }
    // Swapping only after the last piece leaves the caller's vector untouched on failure.
    bytes.swap(read);
    return true;
}

template<typename T>
KitPtr<T> NewData(const char* text)
{
    return KitPtr<T>(KitNew<T>(text));
}
}

bool RGBXTexture::ReadFromStream(Stream& stream)
{
    int32_t readWidth = 0;
    int32_t readHeight = 0;
    std::vector<uint8_t> readTexels;
    // The sizes are widened before multiplying: 40000 by 40000 texels need 6400000000 bytes, too
    // many for 32 bits. Even two of the largest counts fit in 64.
    if (!ReadCount(stream, readWidth) || !ReadCount(stream, readHeight) ||
        !ReadBytes(stream, uint64_t(readWidth) * uint64_t(readHeight) * 4, readTexels))
        return false;
    width = readWidth;
    height = readHeight;
    texels.swap(readTexels);
    return true;
}

KitPtr<InputWorkspace> ReadInputWorkspace(Stream& stream)
{
    KitPtr<InputWorkspace> workspace = NewData<InputWorkspace>("InputWorkspace");
    // The null test comes first because the later reads write through the pointer.
    if (!workspace || !ReadHeader(stream, kInputWorkspaceVersion) || !ReadValue(stream, workspace->systemGuid) ||
        !ReadValue(stream, workspace->platform) || !ReadCount(stream, workspace->clusterCount))
        return nullptr;
    return workspace;
}

KitPtr<VisibilityData> ReadVisibilityData(Stream& stream)
{
    KitPtr<VisibilityData> data = NewData<VisibilityData>("VisibilityData");
    uint32_t length = 0;
    // This kind has no header, only a 32-bit length and its bytes.
    if (!data || !ReadValue(stream, length) || !ReadBytes(stream, length, data->bytes))
        return nullptr;
    return data;
}

KitPtr<AlbedoMaterialData> ReadAlbedoMaterialData(Stream& stream)
{
    KitPtr<AlbedoMaterialData> data = NewData<AlbedoMaterialData>("AlbedoMaterialData");
    int32_t materialCount = 0;
    // The material count is not kept; it equals the size of the identities divided by 32.
    if (!data || !ReadHeader(stream, kAlbedoMaterialDataVersion) || !ReadValue(stream, data->systemGuid) ||
        !ReadCount(stream, data->clusterCount) || !ReadCount(stream, materialCount) ||
        !ReadBytes(stream, uint64_t(materialCount) * 32, data->materialIdentities))
        return nullptr;
    return data;
}

KitPtr<RadiosityCore> ReadRadiosityCore(Stream& stream)
{
    KitPtr<RadiosityCore> core = NewData<RadiosityCore>("RadiosityCore");
    if (!core || !ReadHeader(stream, kRadiosityCoreVersion) || !ReadValue(stream, core->systemGuid) ||
        !ReadValue(stream, core->platform) || !ReadCount(stream, core->outputWidth) ||
        !ReadCount(stream, core->outputHeight) || !ReadCount(stream, core->albedoWidth) ||
        !ReadCount(stream, core->albedoHeight))
        return nullptr;
    return core;
}

KitPtr<ProbeSetCore> ReadProbeSetCore(Stream& stream)
{
    KitPtr<ProbeSetCore> core = NewData<ProbeSetCore>("ProbeSetCore");
    if (!core || !ReadHeader(stream, kProbeSetCoreVersion) || !ReadValue(stream, core->probeSetGuid) ||
        !ReadValue(stream, core->platform) || !ReadCount(stream, core->probeCount))
        return nullptr;
    return core;
}

KitPtr<RGBXTexture> ReadRGBXTexture(Stream& stream)
{
    KitPtr<RGBXTexture> texture = NewData<RGBXTexture>("RGBXTexture");
    if (!texture || !texture->ReadFromStream(stream))
        return nullptr;
    return texture;
}
}

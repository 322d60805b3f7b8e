/*
 * Keeps a table of sparse textures by texture id and commits, fills or releases their memory tile
 * by tile. Creation asks GL for the tile size and stores it with the texture's dimensions and
 * formats; uploads rely on that entry to turn tile coordinates into pixels and do nothing for a
 * texture without one. The GL name lives in the shared texture record, so dropping a table entry
 * does not delete the texture. The table asserts that it is used on the device thread.
 */
#include "Runtime/GraphicsDevice/GLES/SparseTexturesGLES.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/Formats/TextureFormat.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"

#include <algorithm>
#include <map>
#include <vector>

namespace
{
constexpr int kSparseDimension = 2;

// Used only on the thread that owns the GL context, like the device itself.
std::map<int32_t, SparseTextureInfo>& SparseTextures()
{
    KS_ASSERT(IsRealGfxDeviceThread());
    static std::map<int32_t, SparseTextureInfo> textures;
    return textures;
}

TextureRecordGLES& BindSparseTexture(GfxDeviceGLES& device, TextureID texture)
{
    TextureRecordGLES& record = GetOrCreateTextureRecordGLES(texture);
    // The name has to exist before SetTextures, which is given only the TextureID.
    if (record.name == 0)
    {
        record.name = device.GetCallLayer().GenTexture();
        record.dimension = kSparseDimension;
    }
    const GfxTextureBinding binding{0, 0, texture};
    device.SetTextures(kShaderStageFragment, 1, &binding);
    return record;
}
}

SparseTextureTileSize CreateSparseTextureGLES(GfxDeviceGLES& device, TextureID texture, int32_t width, int32_t height,
                                              int32_t format, int32_t mipCount)
{
    // The old entry goes first, so if creation fails the texture is no longer listed as sparse and
    // tile uploads to it return at once.
    SparseTextures().erase(static_cast<int32_t>(texture.value));
    TextureRecordGLES& record = BindSparseTexture(device, texture);
    record.width = width;
    record.height = height;
    const int row = device.GetCallLayer().GetTranslationTables().GetTextureFormatRow(format, false);
    int tileWidth = 0;
    int tileHeight = 0;
    int sparseLevels = 0;
    if (!device.GetCallLayer().CreateSparseTexture(kSparseDimension, row, std::max(mipCount, 1), width, height,
                                                   &tileWidth, &tileHeight, &sparseLevels) ||
        tileWidth <= 0 || tileHeight <= 0)
        return SparseTextureTileSize{1, 1};
    // Both formats are kept: the table row for GL calls, the engine format for computing the byte
    // size of a tile.
    SparseTextures()[static_cast<int32_t>(texture.value)] = SparseTextureInfo{
        static_cast<int32_t>(texture.value), width, height, tileWidth, tileHeight, sparseLevels, row, format};
    return SparseTextureTileSize{tileWidth, tileHeight};
}

void UploadSparseTextureTileGLES(GfxDeviceGLES& device, TextureID texture, int32_t tileX, int32_t tileY,
                                 int32_t mipLevel, const uint8_t* data, uint64_t size, int32_t rowPitch)
{
    const auto found = SparseTextures().find(static_cast<int32_t>(texture.value));
    if (found == SparseTextures().end())
        return;
    const SparseTextureInfo info = found->second;
    KS_ERROR_RETURN_IF(tileX < 0 || tileY < 0 || mipLevel < 0, , "Sparse texture tile (%d, %d) of level %d is invalid",
                       tileX, tileY, mipLevel);
    // Shifting a 32-bit value by 32 or more is undefined, hence the cap; 30 already brings any
    // size down to 1 at most. A width of 1000 at level 3 gives 125.
    const int32_t levelWidth = std::max(1, info.width >> std::min(mipLevel, 30));
    const int32_t levelHeight = std::max(1, info.height >> std::min(mipLevel, 30));
    // Multiplied in 64 bits so that a huge tile index cannot wrap; once past this check, the
    // 32-bit products below fit.
    KS_ERROR_RETURN_IF(static_cast<int64_t>(tileX) * info.tileWidth >= levelWidth ||
                           static_cast<int64_t>(tileY) * info.tileHeight >= levelHeight,
                       , "Sparse texture tile (%d, %d) lies outside level %d", tileX, tileY, mipLevel);
    const int32_t x = tileX * info.tileWidth;
    const int32_t y = tileY * info.tileHeight;
    // Tiles at the right and bottom edges are cut to the level: at width 300 with tiles of 128,
    // tile 2 starts at 256 and is 44 wide.
    const int32_t width = std::min(info.tileWidth, levelWidth - x);
    const int32_t height = std::min(info.tileHeight, levelHeight - y);
    // Tiles come from files: every row the upload reads must be inside the data, checked before
    // anything is committed.
    const TextureFormat format = static_cast<TextureFormat>(info.textureFormat);
    const uint64_t rowBytes = CalculateImageSize64(width, 1, format);
    // Counts rows as the format stores them, so for block-compressed data a row is a row of
    // blocks, not of pixels.
    const uint64_t rows = CalculateImageSize64(width, height, format) / std::max<uint64_t>(rowBytes, 1);
    // The last row needs only its own bytes, not a full pitch: 128 rows of 176 bytes, 256 apart,
    // need 127 * 256 + 176 = 32688. A negative pitch counts as 0 and is refused.
    KS_ERROR_RETURN_IF(data != nullptr && (rowBytes == 0 || static_cast<uint64_t>(std::max(rowPitch, 0)) < rowBytes ||
                                           (rows - 1) * static_cast<uint64_t>(rowPitch) + rowBytes > size),
                       , "Sparse texture tile of %dx%d needs rows of %llu bytes %d apart; %llu bytes were given", width,
                       height, static_cast<unsigned long long>(rowBytes), rowPitch,
                       static_cast<unsigned long long>(size));

    const TextureRecordGLES& record = BindSparseTexture(device, texture);
    GLCallLayer& layer = device.GetCallLayer();
    // Pages are committed before the upload because writes to uncommitted ones are lost. Levels
    // past the sparse ones skip this, so for them a call without data changes nothing.
    if (mipLevel < info.sparseLevelCount)
        layer.CommitTexturePages(kSparseDimension, mipLevel, x, y, 0, info.tileWidth, info.tileHeight, 1,
                                 data != nullptr);
    if (data == nullptr)
        return;
    const uint8_t* pixels = data;
    std::vector<uint8_t> packed;
    // The upload call takes no pitch, so padded rows are first copied together: 128 rows of 176
    // bytes become 22528 bytes.
    if (static_cast<uint64_t>(rowPitch) != rowBytes)
    {
        packed.resize(static_cast<size_t>(rowBytes * rows));
        for (uint64_t r = 0; r < rows; ++r)
            std::copy_n(data + r * static_cast<uint64_t>(rowPitch), rowBytes, packed.data() + r * rowBytes);
        pixels = packed.data();
    }
    layer.UploadTextureSubImage(record.name, kSparseDimension, info.format, mipLevel, x, y, 0, width, height, 1,
                                static_cast<int>(rowBytes * rows), pixels);
}

bool DeleteSparseTextureGLES(TextureID texture)
{
    return SparseTextures().erase(static_cast<int32_t>(texture.value)) != 0;
}

// The pointer stays valid until this texture is deleted or re-created, or the table is cleared.
const SparseTextureInfo* FindSparseTextureGLES(TextureID texture)
{
    const auto found = SparseTextures().find(static_cast<int32_t>(texture.value));
    return found != SparseTextures().end() ? &found->second : nullptr;
}

void ClearSparseTexturesGLES()
{
    SparseTextures().clear();
}

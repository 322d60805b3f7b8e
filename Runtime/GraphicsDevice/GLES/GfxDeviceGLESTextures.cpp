/*
 * Uploads textures and tracks which texture sits on which unit. Each engine texture id maps to a
 * record holding the GL name, dimension, size and last image write, and uploads, parameters, binds
 * and deletion all go through that record. An upload picks a format the GPU takes, converts or
 * decodes on the CPU where that differs from the source, waits for earlier kernel writes, then
 * binds on unit 0 and sends the pixels. The unit cache in m_State is shared by these paths, so
 * binds must go through BindTextureOnUnit to keep it true.
 */
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/GraphicsDevice/Formats/TextureDecompression.h"
#include "Runtime/GraphicsDevice/Formats/TextureFormat.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GLES/SparseTexturesGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TextureIdMap.h"

#include <algorithm>

namespace
{
constexpr int32_t kDimension2D = 2;
constexpr int32_t kDimension3D = 3;
constexpr int32_t kDimensionCube = 4;
constexpr int kCubeFaceCount = 6;
constexpr int32_t kFilterTrilinear = 2;
constexpr int32_t kFilterBilinear = 1;
constexpr int32_t kSRGBColorSpace = 1;

// A scratch buffer of the temporary label, freed on every return path.
class ScratchBuffer
{
public:
    // A size of 0 allocates nothing and Get returns null, which is how uploads that need no
    // conversion use it.
    explicit ScratchBuffer(uint64_t size)
        : m_Data(size > 0 ? static_cast<uint8_t*>(KS_MALLOC(size, MemoryLabel::TempAlloc)) : nullptr)
    {
    }
    ~ScratchBuffer()
    {
        if (m_Data != nullptr)
            KS_FREE(m_Data, MemoryLabel::TempAlloc);
    }
    // A copy would free the same block a second time.
    ScratchBuffer(const ScratchBuffer&) = delete;
    ScratchBuffer& operator=(const ScratchBuffer&) = delete;
    uint8_t* Get() const { return m_Data; }

private:
    uint8_t* m_Data;
};

// Converts (or, for a compressed source, decodes) the slices of one level into out, one after
// the other as the GPU takes a volume level. False when a compressed slice cannot be decoded.
bool ConvertLevelSlices(TextureFormat source, TextureFormat target, bool decompress, int32_t width, int32_t height,
                        int32_t depth, const uint8_t* pixels, uint8_t* out)
{
    // Source and target slices differ in size, so each side has its own stride. For 4x4 slices at
    // 1 byte a pixel in and 4 out, slice 2 is read at byte 32 and written at byte 128.
    const uint64_t sourceSliceBytes = CalculateImageSize64(width, height, source);
    const uint64_t targetSliceBytes = CalculateImageSize64(width, height, target);
    for (int32_t slice = 0; slice < depth; ++slice)
    {
        const uint8_t* from = pixels + sourceSliceBytes * static_cast<uint64_t>(slice);
        uint8_t* to = out + targetSliceBytes * static_cast<uint64_t>(slice);
        if (decompress)
        {
            if (!DecompressTextureImage(source, width, height, from, sourceSliceBytes, width, height, to))
                return false;
            continue;
        }
        // The image reference takes a mutable pointer, hence the const_cast; the source is just
        // read by the copy.
        const ImageReference fromImage(width, height, GetRowBytesFromWidthAndFormat(width, source), source,
                                       const_cast<uint8_t*>(from));
        const ImageReference toImage(width, height, GetRowBytesFromWidthAndFormat(width, target), target, to);
        BlitImage(toImage, fromImage, kBlitCopy);
    }
    return true;
}

// The format the GPU receives for a source format (uncompressed formats it cannot take are
// converted on the CPU); kTexFormatNone when it takes neither the format nor a conversion.
TextureFormat ChooseUploadFormat(TextureFormat source, uint32_t level)
{
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    // Compressed data is passed on when the device samples it. Otherwise the target is RGBA32, and
    // UploadLevels recognises that pair as a decode rather than a pixel conversion.
    if (IsCompressedTextureFormat(source))
        return caps.textureFormatSupport[source] ? source : kTexFormatRGBA32; // decoded on the CPU
    switch (source)
    {
    case kTexFormatAlpha8:
        // Desktop levels keep Alpha8 only in swizzle mode 2, where UploadLevels sets a swizzle on
        // the texture; in other modes the pixels are expanded to RGBA32.
        return IsGfxLevelDesktop(level) && caps.gles.textureSwizzleMode != 2 ? kTexFormatRGBA32 : kTexFormatAlpha8;
    case kTexFormatARGB4444: return kTexFormatRGBA4444;
    case kTexFormatARGB32: return kTexFormatRGBA32;
    case kTexFormatARGBFloat:
        // Falls back in steps: the format itself, then the same floats in RGBA order, then RGBA32,
        // which gives up float range and precision.
        if (caps.textureFormatSupport[kTexFormatARGBFloat])
            return kTexFormatARGBFloat;
        return caps.textureFormatSupport[kTexFormatRGBAFloat] ? kTexFormatRGBAFloat : kTexFormatRGBA32;
    case kTexFormatBGR24: return kTexFormatRGB24;
    case kTexFormatBGRA32: return caps.textureFormatSupport[kTexFormatBGRA32] ? kTexFormatBGRA32 : kTexFormatRGBA32;
    default: return source;
    }
}

int32_t LevelSize(int32_t size, int level)
{
    // Halves the size for each level and stops at 1, so the short side of a non-square texture
    // stays valid: 64 at level 3 is 8, at level 7 it is 1 rather than 0.
    return std::max(1, size >> level);
}
}

// Binds a texture to a unit through the state cache and leaves that unit active, even when the
// texture was already there. Callers rely on this, because the sampling and swizzle calls that
// follow name no texture and act on the active unit. Units outside the cache are ignored.
void GfxDeviceGLES::BindTextureOnUnit(int unit, uint32_t name, uint32_t dimension)
{
    if (unit < 0 || unit >= StateCacheGLES::kTextureUnitCount)
        return;
    StateCacheGLES::TextureUnit& cached = m_State.textureUnits[unit];
    if (m_State.activeUnit != unit)
    {
        m_Layer.ActiveTexture(unit);
        m_State.activeUnit = unit;
    }
    // A sampler object overrides the texture's own sampling parameters, so it is taken off here.
    // This comes before the cache test, since the same texture may be bound with a sampler still
    // on the unit.
    if (cached.samplerKind != StateCacheGLES::kNoSampler && GetGraphicsCaps().hasComputeShaders)
    {
        m_Layer.BindSampler(unit, 0);
        cached.samplerKind = StateCacheGLES::kNoSampler;
    }
    // A unit beyond those in use is bound without consulting its cache entry, and the count grows
    // to cover it: with 2 in use, unit 4 raises it to 5. Units below the count skip the bind when
    // name and dimension both match.
    if (static_cast<uint32_t>(unit) >= m_State.unitsInUse)
        m_State.unitsInUse = static_cast<uint32_t>(unit) + 1;
    else if (cached.name == name && cached.dimension == dimension)
        return;
    m_Layer.BindTexture(name, static_cast<int>(dimension));
    cached.name = name;
    cached.dimension = dimension;
}

// Installs a program of the device's own. The cached program and parameters are cleared and the
// matrices marked dirty, because what the cache recorded for the previous program no longer
// describes what GL has current.
void GfxDeviceGLES::UseInternalProgram(uint32_t program)
{
    m_Layer.UseProgram(program, false);
    m_State.currentProgram = nullptr;
    m_State.currentParameters = nullptr;
    m_State.matrixDirty |= StateCacheGLES::kWorldDirty | StateCacheGLES::kViewDirty | StateCacheGLES::kProjectionDirty;
}

void GfxDeviceGLES::SetTextures(ShaderStage, int32_t count, const GfxTextureBinding* bindings)
{
    for (int32_t i = 0; i < count; ++i)
    {
        const TextureRecordGLES* record = FindTextureRecordGLES(bindings[i].texture);
        // Sampling what a kernel wrote waits for the write at the next draw.
        if (record != nullptr)
            m_State.barriers.AddPendingIfNeeded(MemoryBarriersGLES::kTextureFetch, record->lastImageWrite);
        // An unknown texture binds name 0, so the unit does not keep sampling what an earlier draw
        // left there.
        BindTextureOnUnit(bindings[i].bindingIndex, record != nullptr ? record->name : 0,
                          record != nullptr ? record->dimension : kDimension2D);
    }
}

// Sets filtering, wrapping and the other sampling state on the texture itself. The GL name is
// created here if no upload came first, so parameters and pixels may arrive in either order.
void GfxDeviceGLES::SetTextureParams(TextureID texture, int32_t dimension, int32_t filterMode, int32_t wrapMode,
                                     int32_t anisoLevel, bool hasMipMap, int32_t colorSpace, float mipBias,
                                     int32_t shadowSamplingMode)
{
    if (dimension != kDimension2D && dimension != kDimension3D && dimension != kDimensionCube)
        return;
    TextureRecordGLES& record = GetOrCreateTextureRecordGLES(texture);
    if (record.name == 0)
    {
        record.name = m_Layer.GenTexture();
        record.dimension = static_cast<uint32_t>(dimension);
    }
    // SetTextureSampling is given a dimension but no name, so the texture has to be on the active
    // unit before it is called.
    BindTextureOnUnit(0, record.name, record.dimension);
    // Trilinear filtering blends between mip levels, and without mips there is nothing to blend,
    // so it drops to bilinear.
    if (filterMode == kFilterTrilinear && !hasMipMap)
        filterMode = kFilterBilinear;
    // sRGB textures decode on sampling; linear data is left as it is.
    const int decodeKind = colorSpace == kSRGBColorSpace ? 0 : 1;
    m_Layer.SetTextureSampling(dimension, filterMode, wrapMode, anisoLevel, hasMipMap, shadowSamplingMode, mipBias,
                               decodeKind);
}

// Adopts a GL texture made elsewhere. The pointer is not an address: its value is the GL name, and
// GetNativeTexturePointer turns it back the same way.
void GfxDeviceGLES::RegisterNativeTexture(TextureID texture, void* nativeTexture, int32_t dimension)
{
    TextureRecordGLES& record = GetOrCreateTextureRecordGLES(texture);
    record.name = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(nativeTexture));
    // Binds go to the target of the kind the creator made.
    record.dimension = static_cast<uint32_t>(dimension);
    // Its size is the creator's: rectangles uploaded into it are left to GL to check.
    record.width = 0;
    // With a size of 0, UploadTextureSubData2D treats the size as unknown and skips its bounds
    // test.
    record.height = 0;
}

void GfxDeviceGLES::UnregisterNativeTexture(TextureID texture)
{
    // Drops the record and leaves the GL texture alone, as it belongs to its creator.
    // DeleteTexture is the call that also deletes the GL object.
    EraseTextureRecordGLES(texture);
}

void* GfxDeviceGLES::GetNativeTexturePointer(TextureID texture)
{
    const TextureRecordGLES* record = FindTextureRecordGLES(texture);
    return record != nullptr ? reinterpret_cast<void*>(static_cast<uintptr_t>(record->name)) : nullptr;
}

void GfxDeviceGLES::SetTextureName(TextureID texture, const char* name)
{
    constexpr int kLabelTexture = 8;
    const TextureRecordGLES* record = FindTextureRecordGLES(texture);
    if (record != nullptr && record->name != 0 && name != nullptr && GetGraphicsCaps().gles.hasDebugLabel)
        m_Layer.SetObjectLabel(kLabelTexture, record->name, 0, name);
}

// Shared by the 2D, cube and volume uploads. The data is read face by face, each face with its
// whole mip chain, largest level first. A 4x4 RGBA32 cube with 3 levels has 64 + 16 + 4 = 84 bytes
// a face, so face 1 starts at byte 84. A false return can come after some levels were already
// sent.
bool GfxDeviceGLES::UploadLevels(TextureID texture, const GfxTextureUpload& upload, int32_t dimension, int32_t depth)
{
    const TextureFormat source = static_cast<TextureFormat>(upload.format);
    KS_ERROR_RETURN_IF(upload.width <= 0 || upload.height <= 0 || depth <= 0 || upload.data == nullptr, false,
                       "Texture upload of %dx%dx%d has no pixels", upload.width, upload.height, depth);
    const TextureFormat target = ChooseUploadFormat(source, m_Level);
    KS_ERROR_RETURN_IF(target == kTexFormatNone, false,
                       "Texture format %d cannot be uploaded: this device does not sample it", upload.format);
    // Three cases follow from this: the same format goes up untouched, a compressed source is
    // decoded, and anything else is converted pixel by pixel, for which both sides must be image
    // formats.
    const bool convert = target != source;
    const bool decompress = convert && IsCompressedTextureFormat(source);
    KS_ERROR_RETURN_IF(convert && !decompress && (!IsImageFormat(source) || !IsImageFormat(target)), false,
                       "Texture format %d cannot be converted for upload", upload.format);
    if (decompress)
        WarnTextureFormatNotSupported(source);

    const GLESTranslationTables& tables = m_Layer.GetTranslationTables();
    // The row describes the target, not the source, because it has to match the pixels that are
    // really sent.
    const int row = tables.GetTextureFormatRow(target, upload.colorSpace == kSRGBColorSpace);
    TextureRecordGLES& record = GetOrCreateTextureRecordGLES(texture);
    if (record.name == 0)
    {
        record.name = m_Layer.GenTexture();
        record.dimension = static_cast<uint32_t>(dimension);
    }
    // The size is kept so that UploadTextureSubData2D can refuse rectangles outside the texture.
    record.width = upload.width;
    record.height = upload.height;
    // New pixels must not be overwritten by a kernel's earlier write landing later.
    IssueMemoryBarrier(m_State.barriers.WaitFor(MemoryBarriersGLES::kTextureUpdate, record.lastImageWrite));
    BindTextureOnUnit(0, record.name, record.dimension);
    const GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    // The test is on the source format, since these formats may need their channels rearranged
    // whether or not the CPU converted them. The texture was bound just above, which the swizzle
    // call needs.
    if (gles.textureSwizzleMode == 2 && (source == kTexFormatAlpha8 || source == kTexFormatBGR24 ||
                                         source == kTexFormatR16 || source == kTexFormatBGRA32))
        m_Layer.SetTextureSwizzle(dimension, static_cast<int>(tables.GetFormatRow(row).swizzle));

    int mipCount = std::max(upload.mipCount, 1);
    // Immutable storage has to be allocated with all its levels before pixels go in. The
    // allocation returns the level count to use, and the loop below skips levels past it.
    if ((tables.GetFormatRow(row).flags & kGLFormatImmutableStorage) != 0)
        mipCount = m_Layer.AllocateTexture(record.name, dimension, row, mipCount, upload.width, upload.height, depth);

    // Level 0 is the largest: its slices, converted, fill the buffer every later level reuses.
    const ScratchBuffer scratch(
        convert ? CalculateImageSize64(upload.width, upload.height, target) * static_cast<uint64_t>(depth) : 0);
    // Just cubes have more than one face; a volume's slices are handled inside each level instead.
    const int faces = dimension == kDimensionCube ? kCubeFaceCount : 1;
    uint64_t offset = 0;
    for (int face = 0; face < faces; ++face)
    {
        for (int level = 0; level < std::max(upload.mipCount, 1); ++level)
        {
            const int32_t width = LevelSize(upload.width, level);
            const int32_t height = LevelSize(upload.height, level);
            // A volume shrinks in depth as well: depth 8 gives 8, 4, 2, 1 over four levels.
            const int32_t levelDepth = dimension == kDimension3D ? LevelSize(depth, level) : 1;
            const uint64_t sliceBytes = CalculateImageSize64(width, height, source);
            const uint64_t levelBytes = sliceBytes * static_cast<uint64_t>(levelDepth);
            // Texture data comes from files: a level that is not all there stops the upload.
            KS_ERROR_RETURN_IF(sliceBytes == 0 || levelBytes > upload.size || offset > upload.size - levelBytes, false,
                               "Texture data of %llu bytes ends inside mip level %d of face %d (format %d, %dx%d)",
                               static_cast<unsigned long long>(upload.size), level, face, upload.format, width, height);
            // Skipped levels still advance the offset. They are present in the data, and the next
            // face would otherwise start reading in the middle of this one's chain.
            if (level >= mipCount)
            {
                offset += levelBytes;
                continue;
            }
            const uint8_t* pixels = upload.data + offset;
            if (convert)
            {
                KS_ERROR_RETURN_IF(
                    !ConvertLevelSlices(source, target, decompress, width, height, levelDepth, pixels, scratch.Get()),
                    false, "Texture format %d could not be decompressed for upload", upload.format);
                pixels = scratch.Get();
            }
            // Measured in the target format, because after a conversion the source size no longer
            // matches the buffer being sent.
            const int32_t imageSize =
                static_cast<int32_t>(CalculateImageSize64(width, height, target) * static_cast<uint64_t>(levelDepth));
            // Face is -1 for textures that are not cubes. The argument after the height has two
            // meanings: the slice count for a volume, the byte size for the others.
            m_Layer.UploadTextureImage(record.name, dimension, dimension == kDimensionCube ? face : -1, row, level,
                                       width, height, dimension == kDimension3D ? levelDepth : imageSize, pixels);
            offset += levelBytes;
        }
    }
    return true;
}

bool GfxDeviceGLES::UploadTexture2D(TextureID texture, const GfxTextureUpload& upload)
{
    return UploadLevels(texture, upload, kDimension2D, 1);
}

void GfxDeviceGLES::UploadTextureCube(TextureID texture, const GfxTextureUpload& upload)
{
    // The result is dropped here and for volumes, so a failed upload shows up just in the log.
    UploadLevels(texture, upload, kDimensionCube, 1);
}

void GfxDeviceGLES::UploadTexture3D(TextureID texture, const GfxTextureUpload& upload, int32_t depth)
{
    UploadLevels(texture, upload, kDimension3D, depth);
}

// Replaces a rectangle of one level of an existing texture. Unlike UploadLevels it creates no
// texture and does not decode compressed data; it checks the rectangle and the data size, converts
// if needed, and sends.
void GfxDeviceGLES::UploadTextureSubData2D(TextureID texture, const GfxTextureSubUpload& upload)
{
    const TextureFormat source = static_cast<TextureFormat>(upload.format);
    const TextureRecordGLES* record = FindTextureRecordGLES(texture);
    KS_ERROR_RETURN_IF(record == nullptr || record->name == 0, , "Texture %u has no pixels to replace", texture.value);
    KS_ERROR_RETURN_IF(upload.x < 0 || upload.y < 0 || upload.width <= 0 || upload.height <= 0 ||
                           upload.data == nullptr,
                       , "Texture rectangle (%d, %d, %d, %d) is empty or outside the texture", upload.x, upload.y,
                       upload.width, upload.height);
    // A texture of known size takes only rectangles inside the level.
    const bool sizeKnown = record->width > 0 && record->height > 0;
    // The sums are done in 64 bits so a large x plus width cannot wrap around and pass. The level
    // limit comes first because LevelSize shifts by it, and a shift by 32 or more is undefined. On
    // a 256-wide texture, level 2 is 64 wide, so x 48 with width 32 is refused.
    KS_ERROR_RETURN_IF(
        sizeKnown && (upload.mipLevel < 0 || upload.mipLevel > 30 ||
                      static_cast<int64_t>(upload.x) + upload.width > LevelSize(record->width, upload.mipLevel) ||
                      static_cast<int64_t>(upload.y) + upload.height > LevelSize(record->height, upload.mipLevel)),
        , "Texture rectangle (%d, %d, %d, %d) lies outside level %d of the %dx%d texture", upload.x, upload.y,
        upload.width, upload.height, upload.mipLevel, record->width, record->height);
    const uint64_t needed = CalculateImageSize64(upload.width, upload.height, source);
    KS_ERROR_RETURN_IF(needed == 0 || needed > upload.size, ,
                       "Texture rectangle of %dx%d needs %llu bytes; %llu were given", upload.width, upload.height,
                       static_cast<unsigned long long>(needed), static_cast<unsigned long long>(upload.size));
    const TextureFormat target = ChooseUploadFormat(source, m_Level);
    // A compressed source the device does not take would need decoding, which this path lacks, so
    // it is refused rather than handed to BlitImage.
    KS_ERROR_RETURN_IF(target == kTexFormatNone || (target != source && !IsImageFormat(source)), ,
                       "Texture format %d cannot be uploaded: this device does not sample it", upload.format);

    const int row = m_Layer.GetTranslationTables().GetTextureFormatRow(target, upload.colorSpace == kSRGBColorSpace);
    IssueMemoryBarrier(m_State.barriers.WaitFor(MemoryBarriersGLES::kTextureUpdate, record->lastImageWrite));
    BindTextureOnUnit(0, record->name, record->dimension);
    // Declared outside the conversion block because pixels may point into it until the upload call
    // below has run.
    const ScratchBuffer scratch(target != source ? CalculateImageSize64(upload.width, upload.height, target) : 0);
    const uint8_t* pixels = upload.data;
    if (target != source)
    {
        const ImageReference from(upload.width, upload.height, GetRowBytesFromWidthAndFormat(upload.width, source),
                                  source, const_cast<uint8_t*>(upload.data));
        const ImageReference to(upload.width, upload.height, GetRowBytesFromWidthAndFormat(upload.width, target),
                                target, scratch.Get());
        BlitImage(to, from, kBlitCopy);
        pixels = scratch.Get();
    }
    const int32_t imageSize = static_cast<int32_t>(CalculateImageSize64(upload.width, upload.height, target));
    m_Layer.UploadTextureSubImage(record->name, kDimension2D, row, upload.mipLevel, upload.x, upload.y, 0, upload.width,
                                  upload.height, 1, imageSize, pixels);
}

void GfxDeviceGLES::DeleteTexture(TextureID texture)
{
    TextureRecordGLES* record = FindTextureRecordGLES(texture);
    if (record == nullptr)
        return;
    // Done while the record still exists, ahead of the erase below.
    DeleteSparseTextureGLES(texture);
    const int units = std::min(GetGraphicsCaps().maxTextureBindings, StateCacheGLES::kTextureUnitCount);
    // GL can hand a deleted name out again. A unit still cached with it would make
    // BindTextureOnUnit skip binding the new texture, so entries holding the name are reset.
    for (int unit = 0; unit < units; ++unit)
    {
        if (m_State.textureUnits[unit].name == record->name)
            m_State.textureUnits[unit] = StateCacheGLES::TextureUnit();
    }
    // Copied out because erasing the record ends its use, and the GL name is still needed for the
    // delete.
    uint32_t name = record->name;
    EraseTextureRecordGLES(texture);
    m_Layer.DeleteTexture(name);
}

SparseTextureTileSize GfxDeviceGLES::CreateSparseTexture(TextureID texture, int32_t width, int32_t height,
                                                         int32_t format, int32_t mipCount)
{
    // Without sparse support no texture is made, and the 1x1 tile size is what the caller gets
    // back.
    if (!GetGraphicsCaps().hasSparseTextures)
        return SparseTextureTileSize{1, 1};
    return CreateSparseTextureGLES(*this, texture, width, height, format, mipCount);
}

void GfxDeviceGLES::UploadSparseTextureTile(TextureID texture, int32_t tileX, int32_t tileY, int32_t mipLevel,
                                            const uint8_t* data, uint64_t size, int32_t rowPitch)
{
    if (GetGraphicsCaps().hasSparseTextures)
        UploadSparseTextureTileGLES(*this, texture, tileX, tileY, mipLevel, data, size, rowPitch);
}

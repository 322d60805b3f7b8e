/*
 * Keeps a volume texture's pixels in a buffer of its own and copies them to the graphics device.
 * InitTexture3D and a reading Transfer replace the buffer and drop the device texture; Upload,
 * reached through Apply, AwakeFromLoad and UploadToDevice, creates or refreshes the device texture
 * from that buffer. m_Pixels, m_DataSize and m_Uploaded tie these together: without pixels nothing
 * is sent, and a cleared m_Uploaded makes the next upload a create. New sizes, from code or from a
 * file, pass the same side, format and size limits before a buffer is allocated for them.
 */
#include "Runtime/Rendering/Textures/Texture3D.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Rendering/Textures/TextureIDObjectMap.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace
{
constexpr int32_t kVolumeClassVersion = 2;
constexpr int32_t kVolumePixelAlignment = 32;
// The largest data size a volume may have.
constexpr uint64_t kVolumeMaxDataSize = uint64_t(1) << 31;
constexpr uint32_t kUpload3DCreate = 2;
constexpr uint32_t kUpload3DUpdate = 0;
// Made from code: a texture without pixels stays without a device texture.
constexpr int32_t kVolumeAwakeFromCode = 4;
constexpr uint8_t kVolumeFreshPixelByte = 0xCD;
// Formats 1 to 9 are the ones a volume takes.
constexpr int32_t kVolumeLastFormat = 9;

bool IsVolumeSide(int32_t value)
{
    // The sign test has to come first: the cast turns INT32_MIN into 0x80000000, which has a
    // single bit set and would pass. 1 is a power of two, so a side of 1 is accepted.
    return value > 0 && std::has_single_bit(static_cast<uint32_t>(value));
}

bool IsVolumeFormat(int32_t format)
{
    // The range is tested on the plain integer, so a number read from a file is cast to
    // TextureFormat only once it is within 1 to 9.
    return format >= 1 && format <= kVolumeLastFormat && IsValidTextureFormat(static_cast<TextureFormat>(format));
}

uint8_t* AllocateVolumePixels(uint64_t size)
{
    // The option makes running out of memory come back as null, which both callers test before
    // they use the buffer.
    return static_cast<uint8_t*>(AllocateWithLabel(static_cast<size_t>(size), kVolumePixelAlignment,
                                                   MemoryLabel::Texture, kAllocateOptionReturnNullIfOutOfMemory,
                                                   __FILE__, __LINE__));
}
}

// Adds up the levels, each side halved per level and held at 1. For 4 x 2 x 1 pixels of 4 bytes
// and 3 levels that is 32 + 8 + 4 = 44 bytes.
uint64_t CalculateTexture3DDataSize(int32_t width, int32_t height, int32_t depth, TextureFormat format,
                                    int32_t mipCount)
{
    // A negative size per pixel would turn into a huge unsigned number, so it counts as 0.
    const uint64_t bytesPerPixel = static_cast<uint64_t>(std::max(GetBytesPerPixel(format), 0));
    uint64_t total = 0;
    // Shifting a 32-bit value by 32 or more is undefined, so the loop ends after level 31 whatever
    // mipCount says.
    for (int32_t level = 0; level < mipCount && level < 32; ++level)
    {
        const uint64_t w = static_cast<uint64_t>(std::max(width >> level, 1));
        const uint64_t h = static_cast<uint64_t>(std::max(height >> level, 1));
        const uint64_t d = static_cast<uint64_t>(std::max(depth >> level, 1));
        total += w * h * d * bytesPerPixel;
    }
    return total;
}

Texture3D::Texture3D(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

Texture3D::~Texture3D()
{
    FreePixels();
    Unload();
}

// Leaves m_DataSize alone, so a caller that goes on using the object has to set it to match. The
// null pointer makes a second call do nothing.
void Texture3D::FreePixels()
{
    if (m_Pixels != nullptr)
        KS_FREE(m_Pixels, MemoryLabel::Texture);
    m_Pixels = nullptr;
}

void Texture3D::CleanupBeforeDelete()
{
    // The device texture is deleted by the inherited m_TexID, so this is done before the base
    // class cleans up.
    Unload();
    Super::CleanupBeforeDelete();
}

void Texture3D::AwakeFromLoad(int32_t mode)
{
    Super::AwakeFromLoad(mode);
    if (m_Pixels != nullptr || (mode & ~kVolumeAwakeFromCode) != 0)
        Upload(false);
}

void Texture3D::Reset()
{
    Super::Reset();
    m_TextureSettings = GLTextureSettings();
}

size_t Texture3D::GetMemoryUsage() const
{
    // Counts the pixel data only, without the spare pixel at the end of the buffer or the device's
    // copy.
    return m_DataSize;
}

int32_t Texture3D::GetDynamicClassID() const
{
    return kClassID;
}

bool Texture3D::HasReloadableData() const
{
    // The buffer outlives the upload, so it is enough to make the device texture again; only
    // without it does the disk matter.
    return m_Pixels != nullptr || CanReloadFromDisk();
}

void Texture3D::UnloadFromDevice(bool)
{
    Unload();
}

void Texture3D::UploadToDevice()
{
    // Forces a create, so the texture is made anew even when m_Uploaded is still set.
    Upload(true);
}

bool Texture3D::CopyToImage(ImageReference& image, int32_t blitMode, bool, int32_t) const
{
    if (m_Pixels == nullptr)
        return false;
    const TextureFormat format = GetTextureFormat();
    // Level 0 starts the buffer and its slices follow each other, so the first width x height
    // pixels are slice 0. Rows have no padding: 16 pixels of 4 bytes are 64 bytes apart.
    const ImageReference slice(m_Width, m_Height, m_Width * GetBytesPerPixel(format), format, m_Pixels);
    BlitImage(image, slice, blitMode);
    return true;
}

// Every check and the allocation come before the first member changes, so a false answer, also for
// lack of memory, leaves the old volume and its device texture in place.
bool Texture3D::InitTexture3D(int32_t width, int32_t height, int32_t depth, TextureFormat format, bool mipmap)
{
    if (!IsVolumeSide(width) || !IsVolumeSide(height) || !IsVolumeSide(depth))
    {
        ErrorString("Texture3D has non-power of two size", GetInstanceID());
        return false;
    }
    if (!IsVolumeFormat(format))
    {
        ErrorString("Invalid texture format for Texture3D", GetInstanceID());
        return false;
    }
    if (width > kMaxSide || height > kMaxSide || depth > kMaxSide)
    {
        ErrorString("Texture3D has out of range width / height / depth", GetInstanceID());
        return false;
    }
    const int32_t mipCount = mipmap
                                 ? CalculateMipMapCount3D(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                                          static_cast<uint32_t>(depth))
                                 : 1;
    const uint64_t dataSize = CalculateTexture3DDataSize(width, height, depth, format, mipCount);
    // The limit itself is refused: 1024 x 1024 x 512 pixels of 4 bytes without mips are exactly
    // 2^31 bytes and too large. This also keeps the size within the 32 bits of m_DataSize.
    if (dataSize >= kVolumeMaxDataSize)
    {
        ErrorString("Texture3D is too large", GetInstanceID());
        return false;
    }
    const uint64_t bytesPerPixel = static_cast<uint64_t>(GetBytesPerPixel(format));
    // The buffer is one pixel longer than m_DataSize tells: 2 x 2 x 2 pixels of 4 bytes take 32
    // bytes of data and 36 allocated.
    uint8_t* pixels = AllocateVolumePixels(dataSize + bytesPerPixel);
    if (pixels == nullptr)
        return false;
    std::memset(pixels, kVolumeFreshPixelByte, static_cast<size_t>(dataSize + bytesPerPixel));

    FreePixels();
    // Clears m_Uploaded, so the next Upload creates a texture of the new size instead of updating
    // one of the old size. Until then there is no device texture.
    Unload();
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_Format = format;
    m_MipCount = mipCount;
    m_Pixels = pixels;
    m_DataSize = static_cast<uint32_t>(dataSize);
    SetTexelSize(1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height));
    return true;
}

void Texture3D::Apply(bool updateMipmaps)
{
    // The levels are rebuilt before the upload, so the device receives them together with level 0.
    if (updateMipmaps)
        RebuildMipMaps();
    Upload(false);
}

void Texture3D::RebuildMipMaps()
{
    if (GetMipMapCount() <= 1 || m_Pixels == nullptr)
        return;
    if (IsCompressedTextureFormat(GetTextureFormat()))
    {
        ErrorString("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    // The chain is written whole: a buffer from a file that holds less is left alone.
    const uint64_t chain = CalculateTexture3DDataSize(m_Width, m_Height, m_Depth, GetTextureFormat(),
                                                      CalculateMipMapCount3D(static_cast<uint32_t>(m_Width),
                                                                             static_cast<uint32_t>(m_Height),
                                                                             static_cast<uint32_t>(m_Depth)));
    // The generator is given no level count, so the test uses the full chain and not m_MipCount. A
    // 4 x 4 x 4 volume of 4-byte pixels needs 256 + 32 + 4 = 292 bytes; one loaded with two levels
    // in 288 bytes is refused here.
    KS_ERROR_RETURN_IF(chain > m_DataSize, , "Texture '%s' holds no full mip chain to rebuild", GetName());
    GenerateMipMapChain(m_Pixels, m_Width, m_Height, m_Depth, GetTextureFormat());
}

void Texture3D::Upload(bool forceCreate)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || !GetGraphicsCaps().has3DTextures || m_Pixels == nullptr)
        return;
    GfxTextureUpload upload;
    upload.data = m_Pixels;
    upload.size = m_DataSize;
    upload.width = m_Width;
    upload.height = m_Height;
    upload.mipCount = GetMipMapCount();
    upload.format = m_Format;
    // An update needs an existing device texture, so the first upload after Unload is a create
    // even when not forced.
    upload.uploadFlags = forceCreate || !m_Uploaded ? kUpload3DCreate : kUpload3DUpdate;
    upload.colorSpace = GetActiveStoredColorSpace();
    device->UploadTexture3D(m_TexID, upload, m_Depth);
    // Runs on each upload; an id that is in the map already keeps its entry.
    TextureIDObjectMap::Insert(m_TexID, this);
    ApplySettings();
    device->SetTextureName(m_TexID, GetName());
    m_Uploaded = true;
}

void Texture3D::Unload()
{
    if (!m_Uploaded)
        return;
    // Without a device there is nothing to delete, but the flag is still cleared so that a later
    // Upload creates the texture. The pixels are not touched.
    if (GfxDevice* device = GetGfxDevice())
        device->DeleteTexture(m_TexID);
    m_Uploaded = false;
}

namespace
{
// Stored sizes a buffer of the length can be read for: power-of-two sides within range, a volume
// format, a mip count of the chain and a chain the bytes hold.
bool AreStoredVolumeDimensionsUsable(int32_t width, int32_t height, int32_t depth, int32_t format, int32_t mipCount,
                                     uint32_t length)
{
    // Three zero sides stand for an empty texture, which is usable only when no bytes come with
    // it.
    if (width == 0 && height == 0 && depth == 0)
        return length == 0;
    if (!IsVolumeSide(width) || !IsVolumeSide(height) || !IsVolumeSide(depth) || width > Texture3D::kMaxSide ||
        height > Texture3D::kMaxSide || depth > Texture3D::kMaxSide || !IsVolumeFormat(format))
        return false;
    const int32_t fullChain = CalculateMipMapCount3D(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                                     static_cast<uint32_t>(depth));
    if (mipCount < 1 || mipCount > fullChain)
        return false;
    const uint64_t needed =
        CalculateTexture3DDataSize(width, height, depth, static_cast<TextureFormat>(format), mipCount);
    // The bytes may be more than the chain needs but not fewer: 2 x 2 x 2 pixels of 4 bytes with
    // one level need 32, so 40 pass and 31 do not.
    return needed < kVolumeMaxDataSize && needed <= length;
}
}

// Runs for reading and writing alike, so the order of the calls is the order of the stored fields.
// Values that need conversion or checking go through locals and reach the members only when
// reading.
template<class TransferFunction>
void Texture3D::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
    transfer.SetVersion(kVolumeClassVersion);
    transfer.Transfer(m_Width, "m_Width", kMetaNotEditable);
    transfer.Transfer(m_Height, "m_Height", kMetaNotEditable);
    transfer.Transfer(m_Depth, "m_Depth", kMetaNotEditable);
    int32_t format = m_Format;
    transfer.Transfer(format, "m_Format");

    bool readMipMapFlag = false;
    // IsStoredVersion is asked only of converting readers. Version 1 data holds a yes/no mip flag
    // where later data holds a level count.
    if constexpr (TransferFunction::kIsConvertingReader)
        readMipMapFlag = transfer.IsStoredVersion(1);
    int32_t mipCount = m_MipCount;
    bool mipMap = false;
    if (readMipMapFlag)
        transfer.Transfer(mipMap, "m_MipMap", kMetaNotEditable);
    else
        transfer.Transfer(mipCount, "m_MipCount", kMetaNotEditable);
    transfer.Align();
    // The stored number is read into a local and not used further: when reading, m_DataSize comes
    // from the length of the image data.
    uint32_t dataSize = m_DataSize;
    transfer.Transfer(dataSize, "m_DataSize", kMetaNotEditable);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");

    if constexpr (TransferFunction::kIsReading)
    {
        m_Format = format;
        // The sides are not checked yet at this point, so zero or negative ones are raised to 1
        // before the unsigned casts.
        if (readMipMapFlag)
            mipCount = mipMap ? CalculateMipMapCount3D(static_cast<uint32_t>(std::max(m_Width, 1)),
                                                       static_cast<uint32_t>(std::max(m_Height, 1)),
                                                       static_cast<uint32_t>(std::max(m_Depth, 1)))
                              : 1;
        m_MipCount = mipCount;
        uint32_t length = 0;
        transfer.TransferTypelessData(length, "image data", kMetaHideInEditor);
        // Unlike InitTexture3D, reading drops the old volume before the new sizes are judged, so a
        // refusal leaves no pixels at all.
        FreePixels();
        Unload();
        m_DataSize = 0;
        // Sizes come from the file: the device reads the chain they describe from the buffer.
        if (!AreStoredVolumeDimensionsUsable(m_Width, m_Height, m_Depth, m_Format, m_MipCount, length))
        {
            if (m_Width != 0 || m_Height != 0 || m_Depth != 0 || length != 0)
                ErrorString("Texture3D has invalid stored dimensions; its image data is not read", GetInstanceID());
            transfer.TransferTypelessDataBytes(length, nullptr);
            // Clearing the sides keeps the refused sizes from being reported or used later.
            m_Width = m_Height = m_Depth = 0;
            m_MipCount = 1;
            return;
        }
        const uint64_t bytesPerPixel = static_cast<uint64_t>(GetBytesPerPixel(GetTextureFormat()));
        m_Pixels = AllocateVolumePixels(static_cast<uint64_t>(length) + bytesPerPixel);
        if (m_Pixels == nullptr)
        {
            transfer.TransferTypelessDataBytes(length, nullptr);
            // The sizes stay, but m_Pixels is null and m_DataSize is 0, so Upload and CopyToImage
            // do nothing.
            return;
        }
        m_DataSize = length;
        // The divisions need sides above 0, which the check of the stored sizes has ensured.
        SetTexelSize(1.0f / static_cast<float>(m_Width), 1.0f / static_cast<float>(m_Height));
        transfer.TransferTypelessDataBytes(length, m_Pixels);
    }
    else
    {
        // Without pixels an image data length of 0 is written, which reads back as an empty volume
        // only if the sides are 0 too.
        uint32_t length = m_Pixels != nullptr ? m_DataSize : 0;
        transfer.TransferTypelessData(length, "image data", kMetaHideInEditor);
        transfer.TransferTypelessDataBytes(length, m_Pixels);
    }
}

IMPLEMENT_OBJECT_TRANSFER(Texture3D)

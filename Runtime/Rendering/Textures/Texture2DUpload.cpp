/*
 * Turns the pixels of a 2D texture into images the device accepts and uploads them.
 * PrepareUploadImages passes the record on unchanged or builds device-sized images from it;
 * UploadTexture sends the main one and, where the sizes differ, an unscaled second one.
 * UploadConvertedStreamedTexture does similar work for a streaming request, inside the request's
 * own buffers. Both paths end in UploadTexture2DLevels, which leaves out large levels to respect
 * the master limit and the device's maximum size. The images are reference counted, and each
 * reference taken has to be given back once.
 */
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Rendering/Textures/SharedTextureData.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Rendering/Textures/TextureIDObjectMap.h"

#include <algorithm>
#include <bit>

namespace
{
constexpr int32_t kLegacyDimension = 1;
// Skipped levels never leave an upload smaller than this.
constexpr int32_t kMinimumSkippedSide = 8;
// The picture a texture too large for the device gets instead: one ARGB32 pixel.
constexpr uint8_t kPlaceholderPixel[4] = {0xFF, 0x80, 0x80, 0xFF};

// The sign is tested before the cast: the lowest int32_t would turn into 0x80000000, which has a
// single bit and would pass as a power of two.
bool IsPowerOfTwoSize(int32_t width, int32_t height)
{
    return width > 0 && height > 0 && std::has_single_bit(static_cast<uint32_t>(width)) &&
           std::has_single_bit(static_cast<uint32_t>(height));
}

int32_t FullChainCount(int32_t width, int32_t height)
{
    return CalculateMipMapCount3D(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 1);
}

// A record of the device size in the format, with a full chain when the texture has one.
SharedTextureData* MakeDeviceSizedRecord(const SharedTextureData& source, TextureFormat format, bool hasMipMap,
                                         MemoryLabel pixelLabel)
{
    // The device size is asked for per format, so a compressed image and an RGBA32 image made from
    // the same source may differ in size. The pixels are allocated but not yet filled, and the
    // caller owns the reference.
    const int32_t width = GetGLSize(source.GetWidth(), hasMipMap, format);
    const int32_t height = GetGLSize(source.GetHeight(), hasMipMap, format);
    const int32_t mipCount = hasMipMap ? FullChainCount(width, height) : 1;
    const uint32_t imageSize =
        hasMipMap ? CalculateFullMipChainSize(width, height, format) : CalculateImageSize(width, height, format);
    return KS_NEW(SharedTextureData, Texture2D::kRecordLabel)(pixelLabel, width, height, format,
                                                              static_cast<int32_t>(imageSize), source.GetImageCount(),
                                                              mipCount, false, true);
}

}

// Fills each level of the target without filtering. Compressed blocks are copied as they are,
// under the source's format, so a compressed target must have that same format.
void FillUnscaledTextureImage(SharedTextureData& target, const SharedTextureData& source)
{
    const TextureFormat format = source.GetFormat();
    for (int32_t image = 0; image < target.GetImageCount(); ++image)
    {
        for (int32_t mip = 0; mip < target.GetMipCount(); ++mip)
        {
            const int32_t width = target.GetMipWidth(mip), height = target.GetMipHeight(mip);
            if (IsCompressedTextureFormat(format))
            {
                // Picks the source level that matches the target level's size. The target's chain
                // can be longer than the source's, so the choice is capped at the last stored
                // level: with 5 levels, index 4 at most.
                const int32_t sourceMip =
                    std::min(MipLevelForSize(source.GetWidth(), source.GetHeight(), width, height),
                             std::max(source.GetMipCount() - 1, 0));
                CopyBlockImageWithPadding(format, source.GetMipData(image, sourceMip), source.GetMipWidth(sourceMip),
                                          source.GetMipHeight(sourceMip), target.GetMipData(image, mip), width, height,
                                          true);
                continue;
            }
            ImageReference level;
            if (target.GetImageReference(level, image, mip))
                source.CopyMipToImage(level, kBlitCopy, true, image);
        }
    }
}

// Scales the source into each target level with bilinear filtering. The target must be
// uncompressed; both callers replace a compressed format with RGBA32.
void FillScaledTextureImage(SharedTextureData& target, const SharedTextureData& source)
{
    for (int32_t image = 0; image < target.GetImageCount(); ++image)
    {
        for (int32_t mip = 0; mip < target.GetMipCount(); ++mip)
        {
            ImageReference level;
            if (target.GetImageReference(level, image, mip))
                source.CopyMipToImage(level, kBlitBilinear, true, image);
        }
    }
}

namespace
{

// The record holds the levels it holds, whatever the device size would allow.
void UploadOneImage(GfxDevice& device, TextureID texture, const SharedTextureData& image, int32_t mipCount,
                    uint32_t flags, int32_t usageMode, int32_t colorSpace)
{
    // The count asked for comes from the device size and can exceed what the record holds: 8 asked
    // with 7 stored uploads 7. At least one level is sent.
    mipCount = std::max(std::min(mipCount, image.GetMipCount()), 1);
    UploadTexture2DLevels(texture, image.GetPixels(), image.GetPixelBytes(), image.GetWidth(), image.GetHeight(),
                          mipCount, image.GetFormat(), flags, usageMode, colorSpace, GetMasterTextureLimit(), device);
}
}

// Chooses the first level to upload, moves past the bytes of the larger ones and sends the rest.
// The master limit is applied first, then the device's maximum size.
void UploadTexture2DLevels(TextureID texture, const uint8_t* pixels, uint64_t byteCount, int32_t width, int32_t height,
                           int32_t mipCount, TextureFormat format, uint32_t uploadFlags, int32_t usageMode,
                           int32_t colorSpace, int32_t masterLimit, GfxDevice& device)
{
    // The limit is lowered until both sides of the first level are at least kMinimumSkippedSide.
    // For 64x16 with 7 levels and a limit of 2, the height would be 4, so only one level is
    // skipped and the upload starts at 32x8. The cap of mipCount - 1 keeps the last level.
    int32_t skip = std::max(std::min(masterLimit, mipCount - 1), 0);
    while (skip >= 1 && ((width >> skip) < kMinimumSkippedSide || (height >> skip) < kMinimumSkippedSide))
        --skip;

    uint64_t offset = 0;
    // The size is added before the sides are halved, since the offset must grow by the level being
    // left. A 64x16 RGBA32 level adds 4096 bytes.
    auto skipLevel = [&]() {
        offset += CalculateImageSize(width, height, format);
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    };
    for (int32_t level = 0; level < skip; ++level)
        skipLevel();
    const int32_t maxSize = GetGraphicsCaps().maxTextureSize;
    // Unlike the master limit, the device's maximum ignores the minimum side: 8192x8 with a
    // maximum of 2048 starts at 2048x2. The last level is not skipped, even if it is still too
    // large.
    while (skip < mipCount - 1 && (width > maxSize || height > maxSize))
    {
        skipLevel();
        ++skip;
    }

    GfxTextureUpload upload;
    upload.uploadFlags = uploadFlags;
    upload.usageMode = usageMode;
    upload.colorSpace = colorSpace;
    // Comparing the offset here also protects the subtraction below: in unsigned arithmetic,
    // byteCount - offset would wrap to a huge size.
    if (width > maxSize || height > maxSize || offset > byteCount)
    {
        upload.data = kPlaceholderPixel;
        upload.size = sizeof(kPlaceholderPixel);
        upload.width = 1;
        upload.height = 1;
        upload.mipCount = 1;
        upload.format = kTexFormatARGB32;
        device.UploadTexture2D(texture, upload);
        return;
    }
    upload.data = pixels + offset;
    upload.size = byteCount - offset;
    upload.width = width;
    upload.height = height;
    upload.mipCount = mipCount - skip;
    upload.format = format;
    device.UploadTexture2D(texture, upload);
}

// Conversion is needed when a side is not a multiple of the block size, or when the size is no
// power of two and the device cannot take it. With a block alignment of 4, a width of 102 always
// converts, while 100x100 depends on the device.
bool Texture2D::NeedsUploadConversion() const
{
    const int32_t alignment = GetBlockAlignment(GetTextureFormat());
    const bool aligned = alignment <= 1 || (m_Width % alignment == 0 && m_Height % alignment == 0);
    return !(aligned && (m_IsPowerOfTwo || CanUseNonPowerOfTwoSize()));
}

// Hands out two images with one reference each, which the caller must release separately. The
// record needs a width and height above 0, because the texel size divides by them.
void Texture2D::PrepareUploadImages(SharedTextureData*& mainImage, SharedTextureData*& unscaledImage)
{
    if (m_TextureDimension == kLegacyDimension)
        m_TextureDimension = Texture2D::kDimension;
    if (!NeedsUploadConversion())
    {
        // Both outputs are the same record here, so it takes two references; with only one, the
        // caller's second release would drop a reference that the texture itself holds.
        m_TexData->AddRef();
        m_TexData->AddRef();
        mainImage = m_TexData;
        unscaledImage = m_TexData;
        SetTexelSize(1.0f / static_cast<float>(m_Width), 1.0f / static_cast<float>(m_Height));
        return;
    }

    const TextureFormat format = m_TexData->GetFormat();
    const MemoryLabel pixelLabel = GetTextureDataLabel(GetMemoryLabel());
    SharedTextureData* converted = MakeDeviceSizedRecord(*m_TexData, format, HasMipMap(), pixelLabel);
    FillUnscaledTextureImage(*converted, *m_TexData);
    // For this usage the unscaled image in the source's own format becomes the main one, and the
    // untouched record fills the second output, which UploadTexture then releases without
    // uploading.
    if (m_LightmapFormat == Texture2D::kConvertedOnlyUsage)
    {
        m_TexData->AddRef();
        mainImage = converted;
        unscaledImage = m_TexData;
        return;
    }
    const TextureFormat mainFormat = IsCompressedTextureFormat(format) ? kTexFormatRGBA32 : format;
    mainImage = MakeDeviceSizedRecord(*m_TexData, mainFormat, HasMipMap(), pixelLabel);
    FillScaledTextureImage(*mainImage, *m_TexData);
    unscaledImage = converted;
}

// Uploads the record, creating the device textures on the first call or when forceCreate is set
// and updating them otherwise. An empty texture or an absent device ends the call without an error
// message.
void Texture2D::UploadTexture(bool forceCreate)
{
    if (m_TexData == nullptr)
    {
        ErrorString("No texture data available to upload", GetInstanceID());
        return;
    }
    if (m_TexData->GetWidth() == 0 || m_TexData->GetHeight() == 0)
        return;
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    // A record without pixels (or with fewer than its size says) has nothing the device may read.
    if (m_TexData->GetPixelBytes() <
        static_cast<uint64_t>(m_TexData->GetImageSize()) * static_cast<uint64_t>(m_TexData->GetImageCount()))
    {
        ErrorString("No texture data available to upload", GetInstanceID());
        return;
    }

    SharedTextureData* mainImage = nullptr;
    SharedTextureData* unscaledImage = nullptr;
    PrepareUploadImages(mainImage, unscaledImage);
    // The device size is taken from the image actually made, and this must happen before the level
    // count and the size comparison below use it.
    if (m_LightmapFormat == Texture2D::kConvertedOnlyUsage)
    {
        m_GLWidth = mainImage->GetWidth();
        m_GLHeight = mainImage->GetHeight();
        SetTexelSize(1.0f / static_cast<float>(m_GLWidth), 1.0f / static_cast<float>(m_GLHeight));
    }

    const int32_t mipCount = HasMipMap() ? FullChainCount(m_GLWidth, m_GLHeight) : 1;
    uint32_t flags = forceCreate || !m_Uploaded ? kUploadCreate : kUploadUpdate;
    if ((m_TextureOptions & kTextureOptionDeviceHint) != 0)
        flags |= kUploadDeviceHint;
    // Only the main texture is marked readable; the flags of the unscaled copy are built
    // separately without that bit.
    const uint32_t mainFlags = m_IsReadable ? flags | kUploadReadable : flags;
    const int32_t colorSpace = GetActiveStoredColorSpace();

    UploadOneImage(*device, m_TexID, *mainImage, mipCount, mainFlags, m_LightmapFormat, colorSpace);
    TextureIDObjectMap::Insert(m_TexID, this);
    ApplyTextureSettings(m_TextureSettings, m_TexID, Texture2D::kDimension, mainImage->GetMipCount() > 1, colorSpace,
                         GetShadowSamplingMode(), !IsPowerOfTwoSize(mainImage->GetWidth(), mainImage->GetHeight()));
    m_Uploaded = true;
    // This gives up the main image's reference, so its sizes must have been read before. An
    // uploaded image is released through the device, one that was not uploaded directly.
    device->ReleaseSharedTextureData(mainImage);

    const bool sizeDiffers = m_TexData->GetWidth() != m_GLWidth || m_TexData->GetHeight() != m_GLHeight;
    if (m_LightmapFormat != Texture2D::kConvertedOnlyUsage && sizeDiffers)
    {
        // The copy has its own create test, because it may be uploaded for the first time when the
        // main texture already exists.
        uint32_t unscaledFlags = forceCreate || !m_HasUnscaledCopy ? kUploadCreate : kUploadUpdate;
        if ((m_TextureOptions & kTextureOptionDeviceHint) != 0)
            unscaledFlags |= kUploadDeviceHint;
        m_HasUnscaledCopy = true;
        UploadOneImage(*device, m_UnscaledTextureID, *unscaledImage, mipCount, unscaledFlags, m_LightmapFormat,
                       colorSpace);
        TextureIDObjectMap::Insert(m_UnscaledTextureID, this);
        ApplyTextureSettings(m_TextureSettings, m_UnscaledTextureID, Texture2D::kDimension,
                             unscaledImage->GetMipCount() > 1, colorSpace, GetShadowSamplingMode(),
                             !IsPowerOfTwoSize(unscaledImage->GetWidth(), unscaledImage->GetHeight()));
        device->ReleaseSharedTextureData(unscaledImage);
    }
    else
    {
        unscaledImage->Release(Texture2D::kRecordLabel);
    }

    device->SetTextureName(m_TexID, GetName());
    // Comes last because the size comparison above still reads the record.
    if (!m_IsReadable)
        ReleaseTextureData();
}

// Converts and uploads a streamed texture from the buffers in its record. It handles a single 2D
// image with all three buffers present; otherwise it returns false before anything is uploaded.
bool UploadConvertedStreamedTexture(GfxDevice& device, AsyncUploadRecord& record)
{
    if (record.GetDimension() != Texture2D::kDimension || record.imageCount != 1 || record.data == nullptr ||
        record.targetAData == nullptr || record.targetBData == nullptr)
        return false;
    const TextureFormat format = static_cast<TextureFormat>(record.format);
    const bool hasMipMap = record.HasMipMaps();
    // The stored levels: the data size's chain as far as the image bytes hold it.
    int32_t sourceMips = hasMipMap ? FullChainCount(record.width, record.height) : 1;
    // The full chain is only an upper bound. If 100x100 allows 7 levels but the bytes cover 5, the
    // count drops to 5, so no level is read from behind the image data.
    while (sourceMips > 1 &&
           CalculateImageMipMapSize(record.width, record.height, format, sourceMips) > record.imageSize)
        --sourceMips;
    SharedTextureData source(MemoryLabel::Texture, record.width, record.height, format,
                             static_cast<int32_t>(record.imageSize), 1, sourceMips, false, false);
    source.UseExternalPixels(record.data, record.GetReadSize() + record.extraAllowance);

    // Wraps one of the record's buffers as an image without allocating pixels. The caller holds
    // the reference and must release it.
    auto target = [&](const AsyncUploadRecord::ConversionTarget& shape, uint8_t* bytes) {
        SharedTextureData* image = KS_NEW(SharedTextureData, Texture2D::kRecordLabel)(
            MemoryLabel::Texture, shape.width, shape.height, static_cast<TextureFormat>(shape.format),
            static_cast<int32_t>(shape.size), 1, hasMipMap ? FullChainCount(shape.width, shape.height) : 1, false,
            false);
        image->UseExternalPixels(bytes, shape.size + shape.extraAllowance);
        return image;
    };
    SharedTextureData* unscaled = target(record.targetB, record.targetBData);
    FillUnscaledTextureImage(*unscaled, source);
    // With kConvertedOnlyUsage both names stand for one image, so the comparisons below keep it
    // from being uploaded as a second texture or released twice.
    SharedTextureData* main = unscaled;
    if (record.GetUsageMode() != Texture2D::kConvertedOnlyUsage)
    {
        main = target(record.targetA, record.targetAData);
        FillScaledTextureImage(*main, source);
    }
    UploadOneImage(device, record.texture, *main, record.GetMipCount(), record.uploadFlags, record.GetUsageMode(),
                   record.GetColorSpace());
    if (main != unscaled && record.HasSecondTexture())
        UploadOneImage(device, record.secondTexture, *unscaled, record.GetMipCount(),
                       record.uploadFlags & ~static_cast<uint32_t>(kUploadReadable), record.GetUsageMode(),
                       record.GetColorSpace());
    if (main != unscaled)
        main->Release(Texture2D::kRecordLabel);
    unscaled->Release(Texture2D::kRecordLabel);
    return true;
}

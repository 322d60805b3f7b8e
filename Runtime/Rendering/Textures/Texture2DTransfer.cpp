/*
 * Loads and saves a 2D texture and gets it to the graphics device after a load. Transfer passes
 * the fields in one fixed order and, when reading, leaves the pixels to TransferImageData, which
 * checks the sizes and builds the pixel record. What follows depends on m_StreamData.path: with a
 * path, AwakeFromLoadThreaded queues an upload request and AwakeFromLoad waits for it; without
 * one, AwakeFromLoad uploads the pixels that were read. m_Uploaded and m_AsyncUploadHandle tell
 * AwakeFromLoad whether the request has already been queued.
 */
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/ObjectModel/Objects/IPersistentManager.h"
#include "Runtime/Rendering/Textures/AsyncUpload/AsyncUploadManager.h"
#include "Runtime/Rendering/Textures/SharedTextureData.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Rendering/Textures/TextureIDObjectMap.h"
#include "Runtime/Serialization/Persistence/PersistentManager.h"
#include "Runtime/Serialization/Transfer/SwapEndianBytes.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Settings/QualitySettings.h"

#include <algorithm>
#include <bit>

namespace
{
// Version 1 data holds a mip map flag where version 2 holds a level count; Transfer turns the flag
// into a count.
constexpr int32_t kClassVersion = 2;
constexpr int32_t kMaxImageCount = 6;
// Awake modes that leave the device alone.
constexpr int32_t kAwakeSkipsUpload = 0x20;
// The ring size a streamed upload waits with when no quality level is loaded.
constexpr int32_t kDefaultUploadBufferMB = 4;

// Pixels of the formats stored as 16- or 32-bit words follow the file's byte order.
void SwapPixelWords(TextureFormat format, uint8_t* pixels, size_t length)
{
    if (format == kTexFormatARGB4444 || format == kTexFormatRGB565 || format == kTexFormatRGBA4444)
    {
        // Stopping at i + 1 < length leaves an odd last byte untouched instead of reading past the
        // end.
        for (size_t i = 0; i + 1 < length; i += 2)
            std::swap(pixels[i], pixels[i + 1]);
    }
    else if (format == kTexFormatARGBFloat)
    {
        // Each 32-bit channel is reversed on its own, so the channels keep their order: 00 00 80
        // 3F becomes 3F 80 00 00.
        for (size_t i = 0; i + 3 < length; i += 4)
        {
            std::swap(pixels[i], pixels[i + 3]);
            std::swap(pixels[i + 1], pixels[i + 2]);
        }
    }
}

// The bytes of the first count levels, in 64 bits: a chain too large for 32 bits is seen as such
// rather than as an empty one.
uint64_t StoredLevelsSize64(int32_t width, int32_t height, TextureFormat format, int32_t count)
{
    uint64_t total = 0;
    // The bound of 32 keeps the shifts below the width of int32_t, beyond which they are
    // undefined. Sides stop at 1: 8x2 with four levels adds up 8x2, 4x1, 2x1 and 1x1.
    for (int32_t level = 0; level < count && level < 32; ++level)
        total += CalculateImageSize64(std::max(width >> level, 1), std::max(height >> level, 1), format);
    return total;
}

// The most any writer stores for one image: the full chain of the largest device size the sides
// can be given (block multiples rounded up to powers of two). A record is sized by the stored
// image size, so a larger one would let a few bytes of file claim gigabytes.
uint64_t LargestStoredImageSize(int32_t width, int32_t height, TextureFormat format)
{
    auto deviceSide = [format](int32_t side) {
        // With a block alignment of 4, a side of 101 becomes 104 and then 128. A side of 0 counts
        // as 1.
        const int32_t blocks = RoundUpToMultiple(std::max(side, 1), GetBlockAlignment(format));
        return static_cast<int32_t>(std::bit_ceil(static_cast<uint32_t>(blocks)));
    };
    return FullMipChainSize64(deviceSide(width), deviceSide(height), format);
}

// Stored dimensions the record can be made from: sides within the limit, a known format, an
// image size that holds the stored levels but no more than the sides can need, and a total that
// fits 32 bits.
bool AreStoredDimensionsUsable(int32_t width, int32_t height, TextureFormat format, int32_t imageSize,
                               int32_t imageCount, int32_t mipCount)
{
    // The order of the checks matters: sides and format are settled before the size functions use
    // them, and a negative imageSize would become a huge number in the casts to uint64_t.
    if (width < 0 || height < 0 || width > Texture2D::kMaxSide || height > Texture2D::kMaxSide)
        return false;
    if (!IsValidTextureFormat(format) || imageSize < 0 || imageCount < 1 || imageCount > kMaxImageCount)
        return false;
    // Files may count the levels of the device size, which can be one more than the data's own.
    if (mipCount < 1 || mipCount > CalculateMipMapCount3D(Texture2D::kMaxSide, Texture2D::kMaxSide, 1))
        return false;
    // Five images of 1,000,000,000 bytes pass the count limit but need 5,000,000,000 bytes, more
    // than the 4,294,967,295 that 32 bits hold. Multiplying in 64 bits keeps the product from
    // wrapping before it is compared.
    if (static_cast<uint64_t>(imageSize) * static_cast<uint64_t>(imageCount) > UINT32_MAX)
        return false;
    if (static_cast<uint64_t>(imageSize) > LargestStoredImageSize(width, height, format))
        return false;
    // An empty texture skips the level check, because StoredLevelsSize64 counts a zero side as 1
    // and would ask for bytes an empty image does not have.
    return width == 0 || height == 0 ||
           StoredLevelsSize64(width, height, format, mipCount) <= static_cast<uint64_t>(imageSize);
}

// Goes from the instance ID to a file index and from there to a path; without a persistent manager
// the path is empty.
CoreString GetOwningFilePath(int32_t instanceID)
{
    PersistentManager* manager = GetPersistentManager();
    if (manager == nullptr)
        return CoreString();
    return manager->PathIDToPathName(InstanceIDToLocalFileAndPathID(instanceID).fileIndex);
}
}

// One body serves reading and writing: the locals start with the record's values, pass through the
// transfer, and are used only afterwards. The order of the calls is the order of the data, so
// moving one changes the layout.
template<class TransferFunction>
void Texture2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer<TransferFunction>(transfer);
    transfer.SetVersion(kClassVersion);
    UnshareTextureData();

    // Without a record the object is written as a 0x0 texture with one image and one level, but it
    // keeps its own format.
    int32_t width = m_TexData != nullptr ? m_TexData->GetWidth() : 0;
    int32_t height = m_TexData != nullptr ? m_TexData->GetHeight() : 0;
    int32_t imageSize = m_TexData != nullptr ? m_TexData->GetImageSize() : 0;
    int32_t format = m_TexData != nullptr ? static_cast<int32_t>(m_TexData->GetFormat()) : m_TextureFormat;
    int32_t mipCount = m_TexData != nullptr ? m_TexData->GetMipCount() : 1;
    int32_t imageCount = m_TexData != nullptr ? m_TexData->GetImageCount() : 1;
    transfer.Transfer(width, "m_Width", kMetaNotEditable);
    transfer.Transfer(height, "m_Height", kMetaNotEditable);
    transfer.Transfer(imageSize, "m_CompleteImageSize", kMetaNotEditable);
    transfer.Transfer(format, "m_TextureFormat", kMetaHideInEditor);

    bool readMipMapFlag = false;
    if constexpr (TransferFunction::kIsConvertingReader)
        readMipMapFlag = transfer.IsStoredVersion(1);
    bool mipMap = false;
    if (readMipMapFlag)
        transfer.Transfer(mipMap, "m_MipMap", kMetaNotEditable);
    else
        transfer.Transfer(mipCount, "m_MipCount", kMetaNotEditable);

    transfer.Transfer(m_IsReadable, "m_IsReadable");
    transfer.Transfer(m_ReadAllowed, "m_ReadAllowed", kMetaNotEditable);
    transfer.Align();
    transfer.Transfer(imageCount, "m_ImageCount", kMetaNotEditable);
    transfer.Transfer(m_TextureDimension, "m_TextureDimension", kMetaHideInEditor);
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");

    if constexpr (TransferFunction::kIsReading)
    {
        const TextureFormat storedFormat = static_cast<TextureFormat>(format);
        // The flag only says whether there is a chain, so the count comes from the device size. If
        // 100x100 is placed in 128x128, that gives 8 levels, where 100x100 itself would give 7.
        if (readMipMapFlag)
            mipCount = mipMap ? CalculateMipMapCount3D(static_cast<uint32_t>(GetGLSize(width, true, storedFormat)),
                                                       static_cast<uint32_t>(GetGLSize(height, true, storedFormat)), 1)
                              : 1;
        TransferImageData(transfer, width, height, storedFormat, imageSize, imageCount, mipCount);
    }
    else
    {
        // Length and pointer go together: a record without pixels writes a length of 0 and a null
        // pointer, while its sizes have still been written above.
        uint32_t length = m_TexData != nullptr && m_TexData->HasPixels()
                              ? static_cast<uint32_t>(static_cast<uint64_t>(imageSize) * imageCount)
                              : 0;
        transfer.TransferTypelessData(length, "image data", kMetaHideInEditor);
        transfer.TransferTypelessDataBytes(length, length != 0 ? m_TexData->GetPixels() : nullptr);
    }
    transfer.Transfer(m_StreamData, "m_StreamData");
}

// Replaces the pixel record with one built from the values Transfer has read, checking them before
// memory is claimed. Each way out passes the stored length to TransferTypelessDataBytes, with a
// null pointer when the pixels are not wanted, because m_StreamData follows the pixels in the
// data.
template<class TransferFunction>
void Texture2D::TransferImageData(TransferFunction& transfer, int32_t width, int32_t height, TextureFormat format,
                                  int32_t imageSize, int32_t imageCount, int32_t mipCount)
{
    uint32_t length = 0;
    transfer.TransferTypelessData(length, "image data", kMetaHideInEditor);

    // The old record and the device textures go first, before the sizes that belong to them are
    // overwritten.
    ReleaseTextureData();
    UnloadFromDevice(true);
    m_Width = width;
    m_Height = height;
    m_TextureFormat = format;
    if (!AreStoredDimensionsUsable(width, height, format, imageSize, imageCount, mipCount))
    {
        ErrorString("Texture has invalid stored dimensions; its image data is not read", GetInstanceID());
        transfer.TransferTypelessDataBytes(length, nullptr);
        // The object falls back to an empty texture with one level, so that later steps do not
        // work from the refused sizes.
        m_Width = m_Height = 0;
        m_GLWidth = m_GLHeight = 0;
        m_MipCount = 1;
        return;
    }
    m_GLWidth = GetGLSize(width, mipCount > 1, format);
    m_GLHeight = GetGLSize(height, mipCount > 1, format);
    m_MipCount = mipCount;
    // A device side of 0 is taken as 1 to avoid a division by zero.
    SetTexelSize(1.0f / static_cast<float>(std::max(m_GLWidth, 1)), 1.0f / static_cast<float>(std::max(m_GLHeight, 1)));
    UpdatePowerOfTwoState();

    // More bytes than the record holds would be written past its end: the pixels are refused.
    const uint64_t recordBytes = static_cast<uint64_t>(imageSize) * static_cast<uint64_t>(imageCount);
    if (length > recordBytes)
    {
        ErrorString("Texture image data is larger than its stored size; the pixels are not read", GetInstanceID());
        transfer.TransferTypelessDataBytes(length, nullptr);
        return;
    }
    // A streamed texture that is not readable normally has a length of 0 and gets a record without
    // pixels. The record is still needed, since the upload request takes its sizes from it.
    const bool allocate = length != 0 || m_IsReadable || transfer.HasOption(kBuiltinResourceData);
    // The read gives every one of its bytes (zeros where the file cannot), so only the bytes behind
    // them take the fresh fill.
    m_TexData = KS_NEW(SharedTextureData, kRecordLabel)(GetTextureDataLabel(GetMemoryLabel()), width, height, format,
                                                        imageSize, imageCount, mipCount, false, allocate);
    if (!allocate)
    {
        transfer.TransferTypelessDataBytes(length, nullptr);
        return;
    }
    // Fewer bytes than the record holds are accepted: with 1000 stored bytes for a record of 1024,
    // the fill covers the last 24.
    m_TexData->FillFreshPixels(length);
    transfer.TransferTypelessDataBytes(length, m_TexData->GetPixels());
    // The pixels arrive as raw bytes, so word formats are swapped here. One kind of reader knows
    // at compile time that it swaps, the converting reader only at run time. The swap stops at
    // length and leaves the fill behind it alone.
    if constexpr (TransferFunction::kIsByteSwapping)
        SwapPixelWords(format, m_TexData->GetPixels(), length);
    else if constexpr (TransferFunction::kIsConvertingReader)
    {
        if (transfer.ConvertEndianess())
            SwapPixelWords(format, m_TexData->GetPixels(), length);
    }
}

IMPLEMENT_OBJECT_TRANSFER(Texture2D)

void Texture2D::FillAsyncUploadRequest(AsyncUploadRecord& request)
{
    // Expects packed to be set by QueueStreamedUpload and edits single fields in it. It also
    // changes the texture itself: the texel size, the device size for kConvertedOnlyUsage, and
    // m_HasUnscaledCopy.
    const TextureFormat format = GetTextureFormat();
    const bool hasMipMap = HasMipMap();
    request.imageSize = static_cast<uint64_t>(m_TexData->GetImageSize());
    request.imageCount = m_TexData->GetImageCount();
    request.width = m_TexData->GetWidth();
    request.height = m_TexData->GetHeight();
    // The field is cleared before the new value is or-ed in, otherwise old and new bits would mix;
    // the mask keeps the value out of the neighbouring fields.
    request.packed &= ~(static_cast<uint32_t>(AsyncUploadRecord::kWrapModeMask) << AsyncUploadRecord::kWrapModeShift);
    request.packed |= (static_cast<uint32_t>(m_TextureSettings.m_WrapMode) & AsyncUploadRecord::kWrapModeMask)
                      << AsyncUploadRecord::kWrapModeShift;

    int32_t glWidth = m_Width, glHeight = m_Height;
    if (!NeedsUploadConversion())
    {
        request.packed &= ~AsyncUploadRecord::kNeedsConversionBit;
        SetTexelSize(1.0f / static_cast<float>(m_Width), 1.0f / static_cast<float>(m_Height));
    }
    else
    {
        request.packed |= AsyncUploadRecord::kNeedsConversionBit;
        // Target A receives the picture scaled to the device size, target B the unscaled picture
        // in its own format. Compressed blocks cannot be filtered as pixels, so a compressed
        // source is scaled into RGBA32.
        const TextureFormat target = IsCompressedTextureFormat(format) ? kTexFormatRGBA32 : format;
        auto describe = [&](AsyncUploadRecord::ConversionTarget& out, TextureFormat targetFormat) {
            out.format = targetFormat;
            out.width = GetGLSize(m_Width, hasMipMap, targetFormat);
            out.height = GetGLSize(m_Height, hasMipMap, targetFormat);
            out.size = hasMipMap ? CalculateFullMipChainSize(out.width, out.height, targetFormat)
                                 : CalculateImageSize(out.width, out.height, targetFormat);
            // One more pixel of room behind the image, which UploadConvertedStreamedTexture adds
            // to the byte count of the target; compressed targets get none.
            out.extraAllowance =
                IsCompressedTextureFormat(targetFormat) ? 0 : static_cast<uint32_t>(GetBytesPerPixel(targetFormat));
        };
        describe(request.targetA, target);
        describe(request.targetB, format);
        glWidth = m_GLWidth;
        glHeight = m_GLHeight;
    }
    // This usage uploads target B alone, so the device size has to follow B. The level count below
    // is then computed from it.
    if (m_LightmapFormat == kConvertedOnlyUsage && request.NeedsConversion())
    {
        m_GLWidth = glWidth = request.targetB.width;
        m_GLHeight = glHeight = request.targetB.height;
        SetTexelSize(1.0f / static_cast<float>(m_GLWidth), 1.0f / static_cast<float>(m_GLHeight));
    }
    // Counted from the upload size and not from the stored levels: 128x64 with mip maps gives 8.
    // This replaces the count QueueStreamedUpload put in packed.
    const int32_t mipCount =
        hasMipMap ? CalculateMipMapCount3D(static_cast<uint32_t>(glWidth), static_cast<uint32_t>(glHeight), 1) : 1;
    request.packed = (request.packed & ~static_cast<uint32_t>(AsyncUploadRecord::kMipCountMask)) |
                     (static_cast<uint32_t>(mipCount) & AsyncUploadRecord::kMipCountMask);
    // The unscaled picture needs a texture of its own only when data size and device size differ.
    // AwakeFromLoad reads m_HasUnscaledCopy to register the second ID.
    const bool sizeDiffers = m_TexData->GetWidth() != m_GLWidth || m_TexData->GetHeight() != m_GLHeight;
    if (sizeDiffers && m_LightmapFormat != kConvertedOnlyUsage)
    {
        request.packed |= AsyncUploadRecord::kHasSecondTextureBit;
        m_HasUnscaledCopy = true;
        request.secondTexture = m_UnscaledTextureID;
    }
}

// Queues the upload of a streamed texture. The record must exist even if it holds no pixels,
// because the request is given its image size and count.
void Texture2D::AwakeFromLoadThreaded()
{
    Super::AwakeFromLoadThreaded();
    if (m_StreamData.path.empty() || m_TexData == nullptr)
        return;
    QueueStreamedUpload(GetAsyncUploadManager(), GetOwningFilePath(GetInstanceID()).c_str());
}

void Texture2D::QueueStreamedUpload(AsyncUploadManager& manager, const char* owningFilePath)
{
    AsyncUploadRecord* request = manager.AcquireRecord();
    request->owningFilePath = owningFilePath;
    request->path = m_StreamData.path;
    request->name = GetName();
    request->dataOffset = m_StreamData.offset;
    request->width = m_Width;
    request->height = m_Height;
    request->format = GetTextureFormat();
    request->imageSize = static_cast<uint64_t>(m_TexData->GetImageSize());
    request->imageCount = m_TexData->GetImageCount();
    request->texture = m_TexID;
    request->mipBias = m_TextureSettings.m_MipBias;
    // Depends on m_Uploaded as it was before this request, so it has to be worked out before the
    // flag is set below.
    request->uploadFlags = m_Uploaded ? kUploadUpdate : kUploadCreate;
    if ((m_TextureOptions & kTextureOptionDeviceHint) != 0 && GetClassID() == kClassID)
        request->uploadFlags |= kUploadDeviceHint;
    const uint32_t colorSpace = static_cast<uint32_t>(GetActiveStoredColorSpace());
    // Assigned as a whole, which also clears the conversion and second texture bits.
    // FillAsyncUploadRequest edits this value and therefore has to run after it.
    request->packed =
        (static_cast<uint32_t>(GetMipMapCount()) & AsyncUploadRecord::kMipCountMask) |
        ((static_cast<uint32_t>(m_TextureSettings.GetEffectiveAnisoLevel()) & AsyncUploadRecord::kAnisoMask)
         << AsyncUploadRecord::kAnisoShift) |
        ((static_cast<uint32_t>(GetDimension()) & AsyncUploadRecord::kDimensionMask)
         << AsyncUploadRecord::kDimensionShift) |
        ((static_cast<uint32_t>(m_LightmapFormat) & AsyncUploadRecord::kUsageModeMask)
         << AsyncUploadRecord::kUsageModeShift) |
        ((static_cast<uint32_t>(m_TextureSettings.m_FilterMode) & AsyncUploadRecord::kFilterModeMask)
         << AsyncUploadRecord::kFilterModeShift) |
        ((colorSpace & AsyncUploadRecord::kColorSpaceMask) << AsyncUploadRecord::kColorSpaceShift) |
        (m_TexData->GetMipCount() > 1 ? static_cast<uint32_t>(AsyncUploadRecord::kHasMipMapsBit) : 0u);
    FillAsyncUploadRequest(*request);
    m_AsyncUploadHandle = manager.QueueRecord(request);
    // Means that the request is queued, not that the device is done with it; it keeps
    // AwakeFromLoad from queueing the texture again.
    m_Uploaded = true;
}

// Finishes the load on the device side: a streamed texture is registered and waited for, one with
// its own pixels is uploaded at once. With the skip bit in mode, neither happens.
void Texture2D::AwakeFromLoad(int32_t mode)
{
    Super::AwakeFromLoad(mode);
    if ((mode & kAwakeSkipsUpload) != 0)
        return;
    if (!m_StreamData.path.empty())
    {
        // Loaded on the main thread: the request was never queued.
        if (m_AsyncUploadHandle.record == nullptr && !m_Uploaded)
            AwakeFromLoadThreaded();
        TextureIDObjectMap::Insert(m_TexID, this);
        if (m_HasUnscaledCopy)
            TextureIDObjectMap::Insert(m_UnscaledTextureID, this);
        // The wait has to come before the handle is reset, since the handle identifies the request
        // to wait for.
        if (GfxDevice* device = GetGfxDevice())
        {
            const QualitySettings* quality = GetQualitySettingsIfAny();
            device->SyncAsyncResourceUpload(m_AsyncUploadHandle, quality != nullptr
                                                                     ? quality->GetCurrent().asyncUploadBufferSize
                                                                     : kDefaultUploadBufferMB);
        }
        m_AsyncUploadHandle = AsyncUploadHandle();
        // The record has served its purpose by describing the request, so it is released whatever
        // m_IsReadable says.
        ReleaseTextureData();
        return;
    }
    if (m_TexData != nullptr)
        UploadTexture(false);
}

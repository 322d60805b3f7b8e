/*
 * Keeps the six faces of a cube as six images of one pixel record and hands them to the device in
 * a single upload. Storage set-up admits square power-of-two faces and fixes the image count at
 * six; upload and mip rebuilding test that count again before they touch pixels. A direct upload
 * unshares the record, sends it, applies the sampling settings and then lets the pixels go if the
 * texture is not readable. The asynchronous path describes the same bytes in a request instead.
 * Both paths write clamping into the texture's own settings.
 */
#include "Runtime/Rendering/Textures/Cubemap.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Rendering/Textures/SharedTextureData.h"
#include "Runtime/Rendering/Textures/TextureIDObjectMap.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"

#include <bit>

namespace
{
constexpr int32_t kCubeClampWrapMode = 1;

// 1, 64 and 256 pass, 0 and 96 fail. The sign test is needed besides the bit test: the lowest
// negative int32_t becomes 2^31 in the cast, which has a single bit set.
bool IsCubeFaceSide(int32_t value)
{
    return value > 0 && std::has_single_bit(static_cast<uint32_t>(value));
}
}

bool UploadCubeLevels(TextureID texture, const uint8_t* pixels, uint64_t byteCount, int32_t width, int32_t,
                      int32_t mipCount, TextureFormat format, uint32_t uploadFlags, int32_t usageMode,
                      int32_t colorSpace, int32_t, GfxDevice& device)
{
    GfxTextureUpload upload;
    upload.data = pixels;
    upload.size = byteCount;
    upload.width = width;
    // Faces are square, so the width serves as the height too and the height argument stays
    // unnamed.
    upload.height = width;
    upload.mipCount = mipCount;
    upload.format = format;
    upload.uploadFlags = uploadFlags;
    upload.usageMode = usageMode;
    upload.colorSpace = colorSpace;
    device.UploadTextureCube(texture, upload);
    return true;
}

Cubemap::Cubemap(MemoryLabel label, ObjectCreationMode mode)
    : Texture2D(label, mode),
      m_SourceTextures(MemoryLabel::DynamicArray)
{
    // One default reference per face, so a new cube's list can be indexed by face before sources
    // are assigned.
    for (int32_t face = 0; face < kFaceCount; ++face)
        m_SourceTextures.push_back(PPtr<Texture2D>());
}

Cubemap::~Cubemap() = default;

int32_t Cubemap::GetDynamicClassID() const
{
    return kClassID;
}

template<class TransferFunction>
void Cubemap::Transfer(TransferFunction& transfer)
{
    // The base's fields come first, then the face references, then the alignment. This order is
    // the stored layout, so moving a step changes how saved cubes are read.
    Super::template Transfer<TransferFunction>(transfer);
    transfer.Transfer(m_SourceTextures, "m_SourceTextures");
    transfer.Align();
}

IMPLEMENT_OBJECT_TRANSFER(Cubemap)

bool Cubemap::InitTextureStorage(int32_t width, int32_t height, TextureFormat format, uint32_t options, int32_t,
                                 int32_t mipCount, void* nativeTexture)
{
    if (!IsCubeFaceSide(width) || !IsCubeFaceSide(height))
    {
        ErrorString("Texture has non-power of two size", GetInstanceID());
        return false;
    }
    if (width != height)
    {
        ErrorString("Cubemap faces must be square", GetInstanceID());
        return false;
    }
    // The record is given kFaceCount images whatever the caller asked for, which is what
    // UploadTexture and RebuildMipMaps later insist on.
    return Super::InitTextureStorage(width, width, format, options, kFaceCount, mipCount, nativeTexture);
}

void Cubemap::UploadTexture(bool forceCreate)
{
    // Six square faces are what the device reads: anything less would be read past the record.
    if (GetGLWidth() != GetGLHeight() || m_TexData == nullptr || m_TexData->GetImageCount() != kFaceCount)
    {
        ErrorString("GetGLWidth() != GetGLHeight() || GetImageCount() != 6");
        return;
    }
    GfxDevice* device = GetGfxDevice();
    // An empty record is no error here: it ends the upload without a message.
    if (device == nullptr || m_TexData->GetWidth() == 0)
        return;
    // Widened before multiplying: six faces of 400,000,000 bytes make 2,400,000,000, more than a
    // signed 32-bit value holds.
    const uint64_t totalSize = static_cast<uint64_t>(m_TexData->GetImageSize()) * kFaceCount;
    if (m_TexData->GetPixelBytes() < totalSize)
    {
        ErrorString("No texture data available to upload", GetInstanceID());
        return;
    }

    UnshareTextureData();
    // Keeps the record alive while the device reads it; ReleaseSharedTextureData below gives this
    // reference back. It is taken after the unsharing so that it lands on the record being
    // uploaded.
    m_TexData->AddRef();
    const uint32_t flags = forceCreate || !m_Uploaded ? kUploadCreate : kUploadUpdate;
    UploadCubeLevels(m_TexID, m_TexData->GetPixels(), totalSize, GetGLWidth(), GetGLHeight(), GetMipMapCount(),
                     m_TexData->GetFormat(), flags, m_LightmapFormat, GetActiveStoredColorSpace(), 0, *device);
    device->ReleaseSharedTextureData(m_TexData);

    TextureIDObjectMap::Insert(m_TexID, this);
    // Set before ApplySettings, which would otherwise push the stored wrap mode to the device.
    m_TextureSettings.m_WrapMode = kCubeClampWrapMode;
    ApplySettings();
    m_Uploaded = true;
    device->SetTextureName(m_TexID, GetName());
    // Stays last, since the steps above still read the record's pixels, format and sizes.
    if (!m_IsReadable)
        ReleaseTextureData();
}

void Cubemap::FillAsyncUploadRequest(AsyncUploadRecord& request)
{
    // The request treats the faces as one block: 64x64 faces of 4 bytes per pixel without mips
    // give 16,384 x 6 = 98,304 bytes and an image count of 1. No record gives size 0.
    request.imageSize =
        m_TexData != nullptr ? static_cast<uint64_t>(m_TexData->GetImageSize()) * m_TexData->GetImageCount() : 0;
    request.imageCount = 1;
    request.width = GetGLWidth();
    request.height = GetGLHeight();
    m_TextureSettings.m_WrapMode = kCubeClampWrapMode;
    // The old wrap bits are cleared first, because the OR below can only add bits.
    request.packed &= ~(static_cast<uint32_t>(AsyncUploadRecord::kWrapModeMask) << AsyncUploadRecord::kWrapModeShift);
    request.packed |= static_cast<uint32_t>(kCubeClampWrapMode) << AsyncUploadRecord::kWrapModeShift;
    request.packed &= ~(AsyncUploadRecord::kNeedsConversionBit | AsyncUploadRecord::kHasSecondTextureBit);
}

void Cubemap::RebuildMipMaps()
{
    if (!HasMipMap())
        return;
    if (IsCompressedTextureFormat(GetTextureFormat()))
    {
        ErrorString("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    if (m_TexData == nullptr || m_TexData->GetImageCount() != kFaceCount)
    {
        ErrorString("Cubemap must have 6 faces", GetInstanceID());
        return;
    }
    // A record read without pixels has nothing to rebuild from.
    KS_ERROR_RETURN_IF(!m_TexData->HasPixels(), , "Texture is not readable.");
    SharedTextureData* record = GetWritableTextureData();
    // The full chain must fit in one face's share of the record. A 4x4 face of 4 bytes per pixel
    // needs 64 + 16 + 4 = 84 bytes; with less, the smaller levels would run into the next face.
    const uint64_t chain = CalculateFullMipChainSize(record->GetWidth(), record->GetWidth(), record->GetFormat());
    KS_ERROR_RETURN_IF(chain > static_cast<uint64_t>(record->GetImageSize()), ,
                       "Texture '%s' holds no full mip chain to rebuild", GetName());
    // Each face is reduced from its own level 0, with an image count of 1 because the loop walks
    // the faces.
    for (int32_t face = 0; face < kFaceCount; ++face)
        GenerateMipMapChain(record->GetMipData(face, 0), record->GetWidth(), record->GetWidth(), 1,
                            record->GetFormat());
}

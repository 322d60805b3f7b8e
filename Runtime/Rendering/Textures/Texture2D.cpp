/*
 * Keeps a 2D texture's CPU record, its stored layout and its one or two device textures in step.
 * InitTextureStorage checks a request, then SetStorage replaces the record and writes the new
 * sizes; the Apply methods and UploadToDevice send the record out through UploadTexture. Code that
 * writes pixels goes through UnshareTextureData first, because other holders may share the record.
 * m_Uploaded and m_HasUnscaledCopy say which device textures exist, and so which ones
 * UnloadFromDevice deletes. Once m_NoLongerReadable is set, an unforced unload and a re-upload
 * both do nothing.
 */
#include "Runtime/Rendering/Textures/Texture2D.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/Objects/IPersistentManager.h"
#include "Runtime/Rendering/Textures/SharedTextureData.h"
#include "Runtime/Rendering/Textures/TextureIDObjectMap.h"

#include <algorithm>
#include <bit>

namespace
{
constexpr int32_t kClampWrapMode = 1;
constexpr int32_t kRestrictedNonPowerOfTwo = 1;
constexpr int32_t kFullNonPowerOfTwo = 2;

bool IsPowerOfTwoSide(int32_t value)
{
    // Zero and negative sides are no power of two; the sign test must come first, since the cast
    // would turn INT32_MIN into a single set bit.
    return value > 0 && std::has_single_bit(static_cast<uint32_t>(value));
}

int32_t NextPowerOfTwoSide(int32_t value)
{
    // Raising the value to 1 first makes zero and negative sides come out as 1; 100 becomes 128
    // and 128 stays 128.
    return static_cast<int32_t>(std::bit_ceil(static_cast<uint32_t>(std::max(value, 1))));
}

bool CompressedNeedsPowerOfTwo(TextureFormat format)
{
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    return IsCompressedTextureFormat(format) && caps.npotSupport <= kRestrictedNonPowerOfTwo &&
           caps.compressedTexturesNeedPowerOfTwo;
}

// In 64 bits, so that an oversized request is seen rather than wrapped.
bool NonPowerOfTwoAllowed(bool hasMipMap)
{
    // Level 2 allows any size, level 1 only textures without a mip chain, and every other level
    // none.
    const int32_t level = GetGraphicsCaps().npotSupport;
    return hasMipMap ? level == kFullNonPowerOfTwo : level == kRestrictedNonPowerOfTwo || level == kFullNonPowerOfTwo;
}
}

int32_t GetGLSize(int32_t size, bool hasMipMap, TextureFormat format)
{
    // The block rounding comes first and the power of two last, so the result meets both rules.
    // With a block alignment of 4, a side of 10 becomes 12, and 16 if the device needs a power of
    // two.
    int32_t result = RoundUpToMultiple(size, GetBlockAlignment(format));
    if (CompressedNeedsPowerOfTwo(format))
        result = NextPowerOfTwoSide(result);
    if (!NonPowerOfTwoAllowed(hasMipMap))
        result = NextPowerOfTwoSide(result);
    return result;
}

MemoryLabel GetTextureDataLabel(MemoryLabel ownerLabel)
{
    return ownerLabel == MemoryLabel::TextureCache ? MemoryLabel::TextureCache : MemoryLabel::Texture;
}

// The unscaled ID is allocated up front, whether or not an unscaled copy is ever made, and is
// given back in CleanupBeforeDelete.
Texture2D::Texture2D(MemoryLabel label, ObjectCreationMode mode)
    : Texture(label, mode),
      m_UnscaledTextureID(AllocateTextureID())
{
}

Texture2D::~Texture2D()
{
    ReleaseTextureData();
    UnloadFromDevice(true);
}

void Texture2D::Reset()
{
    Super::Reset();
    m_TextureSettings = GLTextureSettings();
}

void Texture2D::CleanupBeforeDelete()
{
    // The device textures must go before the ID does: UnloadFromDevice still needs
    // m_UnscaledTextureID to delete the unscaled copy. Clearing the member afterwards leaves no
    // freed ID behind for later calls.
    UnloadFromDevice(true);
    TextureIDObjectMap::Erase(m_UnscaledTextureID);
    if (GfxDevice* device = GetGfxDevice())
        device->FreeTextureID(m_UnscaledTextureID);
    m_UnscaledTextureID = TextureID();
    Super::CleanupBeforeDelete();
}

size_t Texture2D::GetMemoryUsage() const
{
    return 192;
}

int32_t Texture2D::GetDynamicClassID() const
{
    return kClassID;
}

TextureID Texture2D::GetTextureID() const
{
    return m_HasUnscaledCopy ? m_UnscaledTextureID : m_TexID;
}

TextureFormat Texture2D::GetTextureFormat() const
{
    // The record wins over the stored format while there is one; -1 means no storage was ever set.
    if (m_TexData != nullptr)
        return m_TexData->GetFormat();
    return m_TextureFormat == -1 ? kTexFormatARGB32 : static_cast<TextureFormat>(m_TextureFormat);
}

int32_t Texture2D::GetImageCount() const
{
    return m_TexData != nullptr ? m_TexData->GetImageCount() : 1;
}

bool Texture2D::CanUseNonPowerOfTwoSize() const
{
    const int32_t level = GetGraphicsCaps().npotSupport;
    if (level == 0)
        return false;
    // Compressed formats can need a power of two even at a support level that would otherwise
    // allow the size, so they are tested apart from the mip chain rule.
    if (CompressedNeedsPowerOfTwo(GetTextureFormat()))
        return false;
    return NonPowerOfTwoAllowed(HasMipMap());
}

void Texture2D::ApplySettings()
{
    ApplyTextureSettings(m_TextureSettings, m_TexID, GetDimension(), HasMipMap(), GetActiveStoredColorSpace(),
                         GetShadowSamplingMode(), false);
    // The unscaled texture is the one GetTextureID hands out when it exists, so it must get the
    // same settings as the main one.
    if (m_HasUnscaledCopy)
        ApplyTextureSettings(m_TextureSettings, m_UnscaledTextureID, GetDimension(), HasMipMap(),
                             GetActiveStoredColorSpace(), GetShadowSamplingMode(), false);
}

bool Texture2D::HasReloadableData() const
{
    if (m_NoLongerReadable)
        return false;
    // Either a record or the readable flag is enough here, the same test UploadToDevice uses to
    // choose between uploading and loading from disk.
    if (m_TexData != nullptr || m_IsReadable)
        return true;
    return CanReloadFromDisk();
}

void Texture2D::UnloadFromDevice(bool forceUnloadAll)
{
    // UploadToDevice refuses such a texture, so dropping its device copy would lose the image for
    // good. Only a forced unload, as for deletion or new storage, goes through.
    if (m_NoLongerReadable && !forceUnloadAll)
        return;
    GfxDevice* device = GetGfxDevice();
    if ((m_TextureOptions & kTextureOptionNativeTexture) != 0 && device != nullptr)
        device->UnregisterNativeTexture(m_TexID);
    if (m_Uploaded)
    {
        if (device != nullptr)
            device->DeleteTexture(m_TexID);
        // Clearing the flag even without a device makes a second unload skip the delete.
        m_Uploaded = false;
    }
    if (m_HasUnscaledCopy)
    {
        if (device != nullptr)
            device->DeleteTexture(m_UnscaledTextureID);
        m_HasUnscaledCopy = false;
    }
}

void Texture2D::UploadToDevice()
{
    if (m_NoLongerReadable)
        return;
    if (m_TexData != nullptr || m_IsReadable)
    {
        UploadTexture(true);
        return;
    }
    // The CPU copy is gone: the file has the pixels. The settings survive the reload.
    const GLTextureSettings settings = m_TextureSettings;
    if (IPersistentManager* manager = GetInstalledPersistentManager())
        manager->LoadObject(GetInstanceID());
    m_TextureSettings = settings;
    // The reload may have applied the settings from the file, so the restored ones are sent to the
    // device again.
    ApplySettings();
}

bool Texture2D::CopyToImage(ImageReference& image, int32_t blitMode, bool chooseMipBySize, int32_t imageIndex) const
{
    if (m_TexData == nullptr)
    {
        ErrorString("Texture is not accessible.", GetInstanceID());
        return false;
    }
    return m_TexData->CopyMipToImage(image, blitMode, chooseMipBySize, imageIndex);
}

SharedTextureData* Texture2D::GetWritableTextureData()
{
    // Unsharing can replace m_TexData, so a record pointer fetched before this call must not be
    // used for writing after it.
    UnshareTextureData();
    return m_TexData;
}

bool Texture2D::GetImageReference(ImageReference& image, int32_t imageIndex, int32_t mip)
{
    if (m_TexData == nullptr)
        return false;
    UnshareTextureData();
    return m_TexData->GetImageReference(image, imageIndex, mip);
}

void Texture2D::UnshareTextureData()
{
    if (m_TexData != nullptr)
        MakeThreadSharedObjectUnique(m_TexData, kRecordLabel);
}

void Texture2D::ReleaseTextureData()
{
    if (m_TexData == nullptr)
        return;
    m_TexData->Release(kRecordLabel);
    m_TexData = nullptr;
}

// Takes over the caller's reference: the old record is released and the new one stored without
// adding a reference.
void Texture2D::SetRecord(SharedTextureData* record)
{
    ReleaseTextureData();
    m_TexData = record;
}

bool Texture2D::InitTextureStorage(int32_t width, int32_t height, TextureFormat format, uint32_t options,
                                   int32_t imageCount, int32_t mipCount, void* nativeTexture)
{
    // The unsigned casts let one comparison catch negative sides too: -1 becomes 4294967295, far
    // above 16384. Zero passes.
    if (static_cast<uint32_t>(width) > kMaxSide || static_cast<uint32_t>(height) > kMaxSide)
    {
        ErrorString("Texture has out of range width / height", GetInstanceID());
        return false;
    }
    if (!IsValidTextureFormat(format))
    {
        ErrorString("TextureFormat is invalid!", GetInstanceID());
        return false;
    }
    const bool mipChain = (options & kTextureOptionMipChain) != 0;
    const uint64_t imageSize =
        mipChain ? FullMipChainSize64(width, height, format) : CalculateImageSize64(width, height, format);
    // A count of -1 asks for as many levels as the device size has, or for one without a mip
    // chain. The device size can be larger than the requested one, so it is the one counted from.
    if (mipCount == -1)
        mipCount = mipChain ? CalculateMipMapCount3D(static_cast<uint32_t>(GetGLSize(width, true, format)),
                                                     static_cast<uint32_t>(GetGLSize(height, true, format)), 1)
                            : 1;
    // Sizes that do not fit 32 bits are refused without a message of their own.
    const uint64_t allSize = imageSize * static_cast<uint64_t>(std::max(imageCount, 0));
    const uint64_t padding = IsCompressedTextureFormat(format) ? 0 : static_cast<uint64_t>(GetBytesPerPixel(format));
    // One image must fit int32_t, because SetStorage takes its size as one, while all images plus
    // one pixel of padding must fit 32 unsigned bits. At 16 bytes a pixel, 16384 x 16384 needs
    // 4294967296 bytes and is refused.
    if (imageCount < 0 || imageSize > INT32_MAX || allSize + padding > UINT32_MAX)
        return false;

    if (nativeTexture != nullptr)
    {
        // The device binds the native texture to the target of the kind this storage gets, which a
        // fresh texture has not taken yet.
        m_TextureDimension = kDimension;
        if (GfxDevice* device = GetGfxDevice())
            device->RegisterNativeTexture(m_TexID, nativeTexture, GetDimension());
        options |= kTextureOptionNativeTexture;
    }
    // A native texture gets no CPU record, as its pixels belong to the texture handed in. The
    // checks above all return before this call, which is what keeps the old storage intact on a
    // refusal.
    SetStorage(width, height, format, options, static_cast<int32_t>(imageSize), imageCount, mipCount,
               (options & kTextureOptionNativeTexture) == 0);
    UpdatePowerOfTwoState();
    return true;
}

void Texture2D::SetStorage(int32_t width, int32_t height, TextureFormat format, uint32_t options, int32_t imageSize,
                           int32_t imageCount, int32_t mipCount, bool makeRecord)
{
    ReleaseTextureData();
    // This must run before m_TextureOptions is overwritten: the unload reads the old options to
    // see whether a native texture has to be unregistered.
    if ((options & kTextureOptionKeepDeviceTexture) == 0)
        UnloadFromDevice(true);
    m_TextureOptions = options;
    m_TextureDimension = kDimension;
    m_Width = width;
    m_Height = height;
    m_TextureFormat = format;
    const bool hasMipMap = (options & kTextureOptionMipChain) != 0;
    m_GLWidth = GetGLSize(width, hasMipMap, format);
    m_GLHeight = GetGLSize(height, hasMipMap, format);
    const int32_t fullChain =
        CalculateMipMapCount3D(static_cast<uint32_t>(m_GLWidth), static_cast<uint32_t>(m_GLHeight), 1);
    // A count out of range falls back to a single level, not to the nearest valid count: with a
    // full chain of 9, asking for 10 gives 1.
    m_MipCount = mipCount >= 1 && mipCount <= fullChain ? mipCount : 1;
    if (makeRecord)
        m_TexData = KS_NEW(SharedTextureData, kRecordLabel)(GetTextureDataLabel(GetMemoryLabel()), width, height,
                                                            format, imageSize, imageCount, m_MipCount,
                                                            (options & kTextureOptionUninitialized) == 0, true);
    // The lower bound of 1 avoids a division by zero for an empty side.
    SetTexelSize(1.0f / static_cast<float>(std::max(m_GLWidth, 1)), 1.0f / static_cast<float>(std::max(m_GLHeight, 1)));
}

void Texture2D::UpdatePowerOfTwoState()
{
    // Reads the sizes SetStorage has just written, so it has to run after it. The requested size
    // counts here, not the device size, and the clamp overwrites the wrap mode in the settings.
    m_IsPowerOfTwo = IsPowerOfTwoSide(m_Width) && IsPowerOfTwoSide(m_Height);
    if (!m_IsPowerOfTwo && !HasMipMap() && GetGraphicsCaps().npotSupport == kRestrictedNonPowerOfTwo)
        m_TextureSettings.m_WrapMode = kClampWrapMode;
}

void Texture2D::ApplyWithMipMaps()
{
    // A refused rebuild is only logged; the upload still follows with the levels as they are.
    RebuildMipMaps();
    UploadTexture(false);
}

void Texture2D::ApplyWithoutMipMaps()
{
    UploadTexture(false);
}

void Texture2D::RebuildMipMaps()
{
    if (!HasMipMap())
        return;
    // A texture whose CPU copy was dropped has nothing to rebuild from.
    KS_ERROR_RETURN_IF(m_TexData == nullptr || !m_TexData->HasPixels(), , "Texture is not readable.");
    if (IsCompressedTextureFormat(m_TexData->GetFormat()))
    {
        ErrorString("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    // The checks come before this call, so a refused rebuild of a compressed texture never copies
    // a shared record.
    SharedTextureData* record = GetWritableTextureData();
    // The chain is written whole: a record from a file that holds less than that is left alone.
    const uint64_t chain = CalculateFullMipChainSize(record->GetWidth(), record->GetHeight(), record->GetFormat());
    KS_ERROR_RETURN_IF(chain > static_cast<uint64_t>(record->GetImageSize()), ,
                       "Texture '%s' holds no full mip chain to rebuild", GetName());
    // Each image has its own chain, built in place from its level 0, so hand-written smaller
    // levels are overwritten.
    for (int32_t image = 0; image < record->GetImageCount(); ++image)
        GenerateMipMapChain(record->GetMipData(image, 0), record->GetWidth(), record->GetHeight(), 1,
                            record->GetFormat());
}

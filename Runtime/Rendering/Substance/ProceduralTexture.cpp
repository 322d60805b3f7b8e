/*
 * Puts a procedural texture on the graphics device, as its baked pixels or as a one-pixel
 * placeholder, and hands baked pixels back to callers that read them. AwakeFromLoad chooses
 * between the two uploads. Each unloads what was there and then records the on-device flag and the
 * upload state, which later awakes and UnloadFromDevice go by. A baked upload empties the pixel
 * vector but keeps its description, so a later UploadToDevice has to reload from disk, and reading
 * pixels fails until the vector is filled again.
 */
#include "Runtime/Rendering/Substance/ProceduralTexture.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/ActiveColorSpace.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Rendering/Substance/ProceduralMaterial.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Rendering/Textures/TextureIDObjectMap.h"
#include "Runtime/Serialization/Persistence/PersistentManager.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int32_t kPlaceholderFormat = kTexFormatARGB32;
// Opaque blue in the ARGB byte order.
constexpr uint8_t kPlaceholderPixel[4] = {0xFF, 0x00, 0x00, 0xFF};
constexpr uint32_t kUploadNewTexture = 2;
// The awake mode bit of objects whose references are not resolved here.
constexpr int32_t kAwakeFromLoadThreadedMode = 2;

// The stored description is outside input: it must name a format and sizes the bytes hold.
bool BakedPixelsAreUsable(const TextureParameters& parameters, size_t byteCount)
{
    // The sides are checked first because the code below casts them to unsigned and shifts them.
    if (parameters.width <= 0 || parameters.height <= 0 || parameters.width > Texture2D::kMaxSide ||
        parameters.height > Texture2D::kMaxSide ||
        !IsValidTextureFormat(static_cast<TextureFormat>(parameters.textureFormat)))
        return false;
    // The level count may not exceed the full chain: 8 x 4 has at most 4 levels (8 x 4, 4 x 2, 2 x
    // 1, 1 x 1).
    const int32_t fullChain =
        CalculateMipMapCount3D(static_cast<uint32_t>(parameters.width), static_cast<uint32_t>(parameters.height), 1);
    if (parameters.mipLevels < 1 || parameters.mipLevels > fullChain)
        return false;
    // Counted in 64 bits: a chain of the largest sides in a wide format does not fit 32.
    const TextureFormat format = static_cast<TextureFormat>(parameters.textureFormat);
    uint64_t needed = 0;
    // The shorter side stays at 1 once it is used up. A 4 x 2 RGBA32 texture with 3 levels needs
    // 32 + 8 + 4 = 44 bytes.
    for (int32_t level = 0; level < parameters.mipLevels; ++level)
        needed += CalculateImageSize64(std::max(parameters.width >> level, 1), std::max(parameters.height >> level, 1),
                                       format);
    // Surplus bytes are accepted; a needed size of zero is not.
    return needed != 0 && needed <= byteCount;
}

const char* OwnerName(const ProceduralMaterial* material, const ProceduralTexture& texture)
{
    return material != nullptr ? material->GetName() : texture.GetName();
}
}

int32_t GetProceduralEngineFormat(int32_t outputFormat)
{
    // Every code except 0 and 2 becomes uncompressed RGBA32, so an unknown one still yields a
    // usable format.
    switch (outputFormat)
    {
    case 0: return kTexFormatPVRTC_RGBA4;
    case 2: return kTexFormatPVRTC_RGB4;
    default: return kTexFormatRGBA32;
    }
}

ProceduralTexture::ProceduralTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode) {}

ProceduralTexture::~ProceduralTexture() = default;

void ProceduralTexture::CleanupBeforeDelete()
{
    UnloadFromDevice(false);
    Super::CleanupBeforeDelete();
}

void ProceduralTexture::AwakeFromLoad(int32_t mode)
{
    Super::AwakeFromLoad(mode);
    // Material data keeps a list of such output records; the ID tells which texture a record
    // belongs to.
    m_OutputInfo.textureID = GetInstanceID();
    // The result is not used: the call is there to resolve the reference, which the threaded mode
    // must leave alone.
    if ((mode & kAwakeFromLoadThreadedMode) == 0)
        m_SubstanceMaterial.Deref();
    if (m_BakedParameters.width != 0 && !m_BakedData.empty())
    {
        // Baked pixels may replace nothing or a placeholder, but not other content. A second awake
        // after UploadBaked finds the vector empty and the state kBaked, so it uploads nothing.
        if (m_OutputInfo.uploadState == ProceduralOutputInfo::kNothing ||
            m_OutputInfo.uploadState == ProceduralOutputInfo::kPlaceholder)
            UploadBaked();
    }
    else if (m_OutputInfo.uploadState == ProceduralOutputInfo::kNothing)
        UploadPlaceholder();
    UpdateFormat();
}

void ProceduralTexture::AwakeFromLoadThreaded()
{
    Super::AwakeFromLoadThreaded();
    UpdateFormat();
}

int32_t ProceduralTexture::GetDynamicClassID() const
{
    return kClassID;
}

ProceduralMaterial* ProceduralTexture::GetOwnerMaterial() const
{
    // The owner is held as an instance ID and looked up at each call, so no raw pointer can
    // outlive the material. The ID is 0 when there is no owner.
    return PPtr<ProceduralMaterial>(m_OwnerMaterialID).Deref();
}

void ProceduralTexture::SetOwnerMaterial(const ProceduralMaterial* material)
{
    m_OwnerMaterialID = material != nullptr ? material->GetInstanceID() : 0;
}

void ProceduralTexture::UpdateFormat()
{
    m_OutputInfo.engineFormat = GetProceduralEngineFormat(m_OutputInfo.format);
    // Set directly: applying the usage mode would push the settings to a texture not uploaded yet.
    if (m_LightmapFormat == kTwoChannelNormalMap)
        m_LightmapFormat = kPlainNormalMap;
    // Copied after the replacement above, so the output record gets the plain normal map mode.
    m_OutputInfo.usageMode = m_LightmapFormat;
}

void ProceduralTexture::UploadPlaceholder()
{
    UnloadFromDevice(false);
    GfxDevice* device = GetGfxDevice();
    // Without a device the state is not set to kPlaceholder, so a later awake can try again.
    if (device == nullptr)
        return;
    GfxTextureUpload upload;
    upload.data = kPlaceholderPixel;
    upload.size = sizeof(kPlaceholderPixel);
    upload.width = 1;
    upload.height = 1;
    upload.mipCount = 1;
    upload.format = kPlaceholderFormat;
    upload.uploadFlags = 1;
    upload.usageMode = m_LightmapFormat;
    upload.colorSpace = 0;
    device->UploadTexture2D(m_TexID, upload);
    TextureIDObjectMap::Insert(m_TexID, this);
    // Set after the upload, because UnloadFromDevice deletes the texture on the strength of this
    // flag. The kPlaceholder state lets AwakeFromLoad put baked pixels in its place later.
    m_OutputInfo.textureFlags |= ProceduralOutputInfo::kOnDevice;
    m_OutputInfo.uploadState = ProceduralOutputInfo::kPlaceholder;
    ApplyTextureSettings(m_TextureSettings, m_TexID, GetDimension(), false, 0, GetShadowSamplingMode(), false);
}

void ProceduralTexture::UploadBaked()
{
    // Has to come before the sizes are used: they are divisors for the texel size and tell the
    // upload how much to read from the vector.
    if (!BakedPixelsAreUsable(m_BakedParameters, m_BakedData.size()))
    {
        ErrorString("Procedural texture has baked pixels that do not match their stored size and format; it shows "
                    "its placeholder",
                    GetInstanceID());
        m_BakedData.clear();
        // The description is reset along with the pixels. Its width of 0 makes later awakes choose
        // the placeholder and UploadToDevice return early, so the rejected data is not tried
        // again.
        m_BakedParameters = TextureParameters();
        UploadPlaceholder();
        return;
    }
    UnloadFromDevice(false);
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    SetTexelSize(1.0f / static_cast<float>(m_BakedParameters.width),
                 1.0f / static_cast<float>(m_BakedParameters.height));
    const TextureFormat format = static_cast<TextureFormat>(m_BakedParameters.textureFormat);
    UploadTexture2DLevels(m_TexID, m_BakedData.data(), m_BakedData.size(), m_BakedParameters.width,
                          m_BakedParameters.height, m_BakedParameters.mipLevels, format, kUploadNewTexture,
                          m_LightmapFormat, GetActiveStoredColorSpace(), GetMasterTextureLimit(), *device);
    TextureIDObjectMap::Insert(m_TexID, this);
    m_OutputInfo.textureFlags |= ProceduralOutputInfo::kOnDevice;
    m_OutputInfo.uploadState = ProceduralOutputInfo::kBaked;
    // Describes the last baked upload. Neither the placeholder nor an unload changes these fields;
    // ResetUploadedSize clears them.
    m_UploadedWidth = m_BakedParameters.width;
    m_UploadedHeight = m_BakedParameters.height;
    m_UploadedMipCount = m_BakedParameters.mipLevels;
    m_UploadedFormat = m_BakedParameters.textureFormat;
    ApplyTextureSettings(m_TextureSettings, m_TexID, GetDimension(), m_BakedParameters.mipLevels != 1,
                         GetActiveStoredColorSpace(), GetShadowSamplingMode(), false);
    // Let go of the pixels but keep the room: a readable material writes them again.
    m_BakedData.clear();
}

void ProceduralTexture::UnloadFromDevice(bool)
{
    // Makes repeated calls harmless: the first clears the flag, so the texture is deleted once.
    // The state goes back to kNothing, which allows the next awake to upload.
    if ((m_OutputInfo.textureFlags & ProceduralOutputInfo::kOnDevice) == 0)
        return;
    if (GfxDevice* device = GetGfxDevice())
        device->DeleteTexture(m_TexID);
    m_OutputInfo.textureFlags &= ~ProceduralOutputInfo::kOnDevice;
    m_OutputInfo.uploadState = ProceduralOutputInfo::kNothing;
}

void ProceduralTexture::UploadToDevice()
{
    // A width of 0 means there is no baked image, and the texture is left as it is.
    if (m_BakedParameters.width == 0)
        return;
    // The usual case after UploadBaked, which empties the vector. The pixels then have to come
    // from disk, and nothing is uploaded here; without a manager or a stored copy the call has no
    // effect.
    if (m_BakedData.empty())
    {
        PersistentManager* manager = GetPersistentManager();
        if (manager != nullptr && CanReloadFromDisk())
            manager->ReloadFromDisk(*this);
        return;
    }
    UploadBaked();
}

void ProceduralTexture::ResetUploadedSize()
{
    m_UploadedWidth = 0;
    m_UploadedHeight = 0;
    m_UploadedMipCount = 0;
    m_UploadedFormat = kNoFormat;
}

bool ProceduralTexture::GetPixels32Baked(uint8_t* destination) const
{
    const ProceduralMaterial* material = GetOwnerMaterial();
    // The checks run from settings to data. A wrong format or an unreadable material logs a
    // warning, while missing or unusable pixels return false silently.
    if (m_OutputInfo.format != kRawOutputFormat)
    {
        WarningStringF(GetInstanceID(),
                       "Substance %s should be set to RAW in order to use GetPixels32 on its texture outputs.",
                       OwnerName(material, *this));
        return false;
    }
    // A texture without an owner passes this check and is judged by its pixels alone.
    if (material != nullptr && !material->IsReadable())
    {
        WarningStringF(GetInstanceID(),
                       "The isReadable property of Substance %s should be set to true in order to use GetPixels32 on "
                       "its texture outputs.",
                       material->GetName());
        return false;
    }
    const int32_t format = m_BakedParameters.textureFormat;
    // Both accepted formats use 4 bytes per pixel, which the row size of width * 4 below relies
    // on.
    if (m_BakedData.empty() || (format != kTexFormatRGBA32 && format != kTexFormatARGB32) ||
        !BakedPixelsAreUsable(m_BakedParameters, m_BakedData.size()))
        return false;
    const int32_t width = m_BakedParameters.width;
    const int32_t height = m_BakedParameters.height;
    // The cast is needed because the image reference takes a writable pointer; the pixels serve as
    // the source of the copy.
    ImageReference source(width, height, width * 4, static_cast<TextureFormat>(format),
                          const_cast<uint8_t*>(m_BakedData.data()));
    // Copies the top level, reordering ARGB32 to RGBA32. The destination must hold width * height
    // * 4 bytes without row padding: 1024 bytes for 16 x 16.
    BlitImage(ImageReference(width, height, width * 4, kTexFormatRGBA32, destination), source, kBlitCopy);
    return true;
}

bool ProceduralTexture::CopyToImage(ImageReference& image, int32_t blitMode, bool, int32_t) const
{
    if (image.IsEmpty())
        return false;
    const int32_t width = m_BakedParameters.width;
    const int32_t height = m_BakedParameters.height;
    // Pixels can go straight into the image if it has the same size and format and no row padding.
    // A 100 pixel wide image with rows of 416 bytes takes the detour through the temporary one, as
    // 400 are expected.
    const bool direct = image.GetFormat() == kTexFormatRGBA32 && image.GetWidth() == width &&
                        image.GetHeight() == height && image.GetRowBytes() == width * 4;
    Image temporary;
    // Sizes out of range get no temporary image, which keeps a bad stored size from causing a huge
    // allocation.
    if (!direct && width > 0 && height > 0 && width <= Texture2D::kMaxSide && height <= Texture2D::kMaxSide)
        temporary.SetFormatAndSize(width, height, kTexFormatRGBA32, true);
    uint8_t* pixels = direct ? image.GetImageData() : temporary.GetImageData();
    if (pixels == nullptr || !GetPixels32Baked(pixels))
    {
        ErrorString("Texture data not accessible.", GetInstanceID());
        return false;
    }
    // The blit mode matters just here, where the size, format or row size may differ; a direct
    // copy is already complete.
    if (!direct)
        BlitImage(image, temporary, blitMode);
    return true;
}

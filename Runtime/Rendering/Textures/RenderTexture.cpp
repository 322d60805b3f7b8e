// The description of a render texture: its stored layout, the corrections a loaded one gets, the
// setters, the sampling settings and the memory it costs.

#include "Runtime/Rendering/Textures/RenderTexture.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/ActiveColorSpace.h"
#include "Runtime/GraphicsDevice/Formats/TextureFormat.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/Textures/GrabPassState.h"
#include "Runtime/Rendering/Textures/RenderSurfaceTextureMap.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Runtime/Rendering/Textures/TextureIDObjectMap.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace
{
constexpr int32_t kRTClampWrapMode = 1;
constexpr int32_t kRTRepeatWrapMode = 0;
constexpr int32_t kRTPointFilterMode = 0;
constexpr int32_t kRTDimension2D = 2;
constexpr int32_t kRTDimension3D = 3;
constexpr int32_t kRTDimensionCube = 4;
constexpr int32_t kRTMaxSamples = 8;
// The renderer ids of the OpenGL ES 2, OpenGL ES 3 and desktop OpenGL devices.
constexpr int32_t kRendererGLES2 = 8;
constexpr int32_t kRendererGLES3 = 11;
constexpr int32_t kRendererGLCore = 17;

// Both tables are indexed by the format's value, so a new format needs its entry at the same
// position; an entry left out would become 0 and make the format count as free.
constexpr int32_t kRTBytesPerPixel[kRTFormatCount] = {4,  4, 8, 4, 2, 2, 2,  4, 4, 8, 8,
                                                      16, 8, 4, 4, 2, 1, 16, 8, 4, 4, 4};
constexpr int32_t kRTDepthBytesPerPixel[kRTDepthFormatCount] = {0, 2, 4};

bool IsRTPowerOfTwo(int32_t value)
{
    // The test for a positive value comes first because the cast would turn the most negative
    // integer into a single set bit, which would pass as a power of two.
    return value > 0 && std::has_single_bit(static_cast<uint32_t>(value));
}

bool IsHalfFloatFilteredFormat(int32_t format)
{
    // Depth (1) and shadow maps (3) belong to this group too, so on the OpenGL renderers
    // ApplySettings takes linear filtering from them when half-float filtering is unsupported.
    return format == 1 || format == 2 || format == 3 || format == 13 || format == 15;
}

bool IsFloatFormat(int32_t format)
{
    return format == 11 || format == 12 || format == 14;
}

// a x b, held at the largest value instead of wrapping.
int64_t SaturatingMultiply(int64_t a, int64_t b)
{
    int64_t result = 0;
    if (__builtin_mul_overflow(a, b, &result))
        return std::numeric_limits<int64_t>::max();
    return result;
}
}

List<RenderTexture>& GetRenderTextureList()
{
    // Built on the first call, so the list exists however early a texture enters it.
    static List<RenderTexture> s_RenderTextures;
    return s_RenderTextures;
}

bool IsDepthRTFormat(int32_t format)
{
    return format == kRTFormatDepth || format == kRTFormatShadowMap;
}

int32_t GetRenderTextureFormatBytesPerPixel(int32_t format)
{
    return format >= 0 && format < kRTFormatCount ? kRTBytesPerPixel[format] : 0;
}

int32_t GetDepthFormatBytesPerPixel(int32_t depthFormat)
{
    return depthFormat >= 0 && depthFormat < kRTDepthFormatCount ? kRTDepthBytesPerPixel[depthFormat] : 0;
}

void SetTexturePropertyWithDefaultScaleOffset(const Texture* texture, FastPropertyName propertyName,
                                              ShaderPropertySheet& sheet)
{
    sheet.SetTextureWithScaleAndOffset(propertyName, texture, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
}

// The depth id is reserved here, whether or not depth will ever be sampled, and freed in the
// destructor. The list node only points back at the texture; AwakeFromLoad links it.
RenderTexture::RenderTexture(MemoryLabel label, ObjectCreationMode mode)
    : Texture(label, mode),
      m_DepthTexID(AllocateTextureID()),
      m_ListNode(this)
{
    m_TextureSettings.m_WrapMode = kRTClampWrapMode;
}

RenderTexture::~RenderTexture()
{
    if (GfxDevice* device = GetGfxDevice())
        device->FreeTextureID(m_DepthTexID);
}

// Undoes the registrations while the object is still whole. The list node lies inside the texture,
// so leaving it linked would leave the list pointing into freed memory. The depth id leaves the
// map before the destructor frees it, so a reused id cannot lead to this texture.
void RenderTexture::CleanupBeforeDelete()
{
    Release();
    if (CameraManager* cameras = GetCameraManager())
        cameras->OnTargetTextureReleased(this);
    m_ListNode.RemoveFromList();
    TextureIDObjectMap::Erase(m_DepthTexID);
    Super::CleanupBeforeDelete();
}

int32_t RenderTexture::GetDynamicClassID() const
{
    return kClassID;
}

size_t RenderTexture::GetMemoryUsage() const
{
    return static_cast<size_t>(ComputeMemorySize());
}

void RenderTexture::UnloadFromDevice(bool) {}

void RenderTexture::UploadToDevice() {}

bool RenderTexture::CopyToImage(ImageReference&, int32_t, bool, int32_t) const
{
    return false;
}

// The order of these calls forms the stored layout. Align pads the stream after the three flags,
// before the settings. Dimension, volume depth and shadow sampling mode are not transferred here,
// so they keep the values they have in memory.
template<class TransferFunction>
void RenderTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer<TransferFunction>(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_AntiAliasing, "m_AntiAliasing");
    transfer.Transfer(m_DepthFormat, "m_DepthFormat");
    transfer.Transfer(m_ColorFormat, "m_ColorFormat");
    transfer.Transfer(m_MipMap, "m_MipMap");
    transfer.Transfer(m_GenerateMips, "m_GenerateMips");
    transfer.Transfer(m_SRGB, "m_SRGB");
    transfer.Align();
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
}

IMPLEMENT_OBJECT_TRANSFER(RenderTexture)

void RenderTexture::AwakeFromLoad(int32_t mode)
{
    Super::AwakeFromLoad(mode);
    // The stored description comes from outside: every value is brought into what Create and the
    // memory size can take.
    m_Width = std::max(m_Width, 1);
    m_Height = std::max(m_Height, 1);
    m_VolumeDepth = std::max(m_VolumeDepth, 1);
    m_AntiAliasing = std::clamp(m_AntiAliasing, 1, kRTMaxSamples);
    if (m_ColorFormat < 0 || m_ColorFormat >= kRTFormatCount)
    {
        ErrorString("Invalid RenderTextureFormat!", GetInstanceID());
        m_ColorFormat = kRTFormatARGB32;
    }
    if (m_DepthFormat < 0 || m_DepthFormat >= kRTDepthFormatCount)
    {
        ErrorString("Invalid DepthBufferFormat!", GetInstanceID());
        m_DepthFormat = kRTDepth24;
    }
    const bool depthFormat = IsDepthRTFormat(m_ColorFormat);
    if (depthFormat)
        m_MipMap = false;
    // Cube faces are square, so the width wins: a 256 x 128 cube becomes 256 x 256.
    if (m_Dimension == kRTDimensionCube)
        m_Height = m_Width;
    // Repeat is kept only for power-of-two sizes of colour formats: 256 x 128 may repeat, 256 x
    // 100 is clamped. This follows the cube correction because that may change the height.
    if ((!IsPowerOfTwoSize() && m_TextureSettings.m_WrapMode == kRTRepeatWrapMode) || depthFormat)
        m_TextureSettings.m_WrapMode = kRTClampWrapMode;
    // Unlinked first: pushing the list's own front node in front of itself would break the links.
    m_ListNode.RemoveFromList();
    GetRenderTextureList().push_front(m_ListNode);
    UpdateMipCountAndTexelSize();
}

// Limits the sampling settings to what the device and format can do, then sends them to the colour
// id and, when depth can be sampled, to the depth id. The corrections overwrite the stored
// settings, so a later change of format does not bring the former filter back.
void RenderTexture::ApplySettings()
{
    GfxDevice* device = GetGfxDevice();
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    const int32_t renderer = device != nullptr ? device->GetRenderer() : 0;
    if (renderer == kRendererGLES2 || renderer == kRendererGLES3 || renderer == kRendererGLCore)
    {
        if ((IsHalfFloatFilteredFormat(m_ColorFormat) && !caps.gles.hasHalfFloatLinear) ||
            (IsFloatFormat(m_ColorFormat) && !caps.gles.hasFloatLinear) ||
            (m_ColorFormat == kRTFormatDepth && !caps.hasFilterableDepthTextures))
            m_TextureSettings.m_FilterMode = kRTPointFilterMode;
    }
    if (IsDepthRTFormat(m_ColorFormat) || m_DepthIsTexture || m_IntegerFormat)
        m_TextureSettings.m_Aniso = 0;
    const bool nonPowerOfTwo = !IsPowerOfTwoSize();
    ApplyTextureSettings(m_TextureSettings, m_TexID, m_Dimension, HasMipMap(), GetActiveStoredColorSpace(),
                         GetShadowSamplingMode(), nonPowerOfTwo);
    if (m_DepthIsTexture)
        ApplyTextureSettings(m_TextureSettings, m_DepthTexID, m_Dimension, HasMipMap(), GetActiveStoredColorSpace(),
                             GetShadowSamplingMode(), nonPowerOfTwo);
}

// Extends the colour bytes for faces, slices and mips, adds the depth bytes once and multiplies
// the sum by the sample count. A 1024 x 1024 2D ARGB32 texture with 24-bit depth, no mips and 4
// samples has 1,048,576 pixels: 4,194,304 colour bytes plus the same for depth make 8,388,608,
// times 4 is 33,554,432.
int64_t RenderTexture::ComputeMemorySize() const
{
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    const bool nativeDepth = (m_ColorFormat == kRTFormatDepth && caps.hasDepthRenderTextures) ||
                             (m_ColorFormat == kRTFormatShadowMap && caps.hasNativeShadowMap);
    const int64_t pixels = SaturatingMultiply(m_Width, m_Height);
    int64_t color = SaturatingMultiply(pixels, nativeDepth ? 0 : GetRenderTextureFormatBytesPerPixel(m_ColorFormat));
    if (m_Dimension == kRTDimensionCube)
        color = SaturatingMultiply(color, 6);
    else if (m_Dimension == kRTDimension3D)
        color = SaturatingMultiply(color, m_VolumeDepth);
    if (m_MipMap && caps.hasMipmappedRenderTextures)
        color += color / 3;
    const int64_t depth = SaturatingMultiply(pixels, GetDepthFormatBytesPerPixel(m_DepthFormat));
    // Compares against the room left under the maximum, because adding first could already
    // overflow.
    const int64_t total =
        color > std::numeric_limits<int64_t>::max() - depth ? std::numeric_limits<int64_t>::max() : color + depth;
    return SaturatingMultiply(total, std::max(m_AntiAliasing, 1));
}

bool RenderTexture::IsPowerOfTwoSize() const
{
    return IsRTPowerOfTwo(m_Width) && IsRTPowerOfTwo(m_Height);
}

// Has to run after a change of size or mip mode, since both results are derived from them. A 256 x
// 128 texture gets the texel size (0.00390625, 0.0078125). A size of zero or less gives one mip
// level and a texel size of 1 instead of a division by zero.
void RenderTexture::UpdateMipCountAndTexelSize()
{
    m_MipCount = m_MipMap && m_Width > 0 && m_Height > 0
                     ? CalculateMipMapCount3D(static_cast<uint32_t>(m_Width), static_cast<uint32_t>(m_Height), 1)
                     : 1;
    SetTexelSize(m_Width > 0 ? 1.0f / static_cast<float>(m_Width) : 1.0f,
                 m_Height > 0 ? 1.0f / static_cast<float>(m_Height) : 1.0f);
}

bool RenderTexture::CheckNotCreated(const char* message) const
{
    // Existing surfaces were made from the current description, so a setter that went on would
    // leave the two disagreeing.
    if (!IsCreated())
        return true;
    ErrorString(message, GetInstanceID());
    return false;
}

void RenderTexture::SetWidth(int32_t width)
{
    if (!CheckNotCreated("Setting width of already created render texture is not supported!"))
        return;
    m_Width = width;
    UpdateMipCountAndTexelSize();
}

void RenderTexture::SetHeight(int32_t height)
{
    if (!CheckNotCreated("Setting height of already created render texture is not supported!"))
        return;
    m_Height = height;
    UpdateMipCountAndTexelSize();
}

void RenderTexture::SetAntiAliasing(int32_t samples)
{
    if (samples != 1 && samples != 2 && samples != 4 && samples != 8)
    {
        ErrorString("Invalid antiAliasing value (must be 1, 2, 4 or 8)", GetInstanceID());
        return;
    }
    if (CheckNotCreated("Setting anti-aliasing of already created render texture is not supported!"))
        m_AntiAliasing = samples;
}

void RenderTexture::SetDepthFormat(int32_t format)
{
    if (format < 0 || format >= kRTDepthFormatCount)
    {
        ErrorString("Invalid DepthBufferFormat!");
        return;
    }
    if (CheckNotCreated("Setting depth format of already created render texture is not supported!"))
        m_DepthFormat = format;
}

void RenderTexture::SetColorFormat(int32_t format)
{
    GfxDevice* device = GetGfxDevice();
    if (format == kRTFormatDefault && device != nullptr)
        format = device->GetDefaultRTFormat();
    if (format < 0 || format >= kRTFormatCount)
    {
        ErrorString("Invalid RenderTextureFormat!");
        return;
    }
    if (!CheckNotCreated("Setting color format of already created render texture is not supported!"))
        return;
    m_ColorFormat = format;
    // SetIntegerFormat only stores its flag; anisotropy is dropped here or in ApplySettings.
    if (IsDepthRTFormat(format) || m_IntegerFormat)
        m_TextureSettings.m_Aniso = 0;
}

void RenderTexture::SetDimension(int32_t dimension)
{
    // Only these kinds can be made; any other value would reach the device unchecked.
    if (dimension != kRTDimension2D && dimension != kRTDimension3D && dimension != kRTDimensionCube)
    {
        ErrorString("Invalid RenderTexture dimension!", GetInstanceID());
        return;
    }
    if (CheckNotCreated("Setting dimension of already created render texture is not supported!"))
        m_Dimension = dimension;
}

void RenderTexture::SetMipMap(bool mipMap)
{
    if (!CheckNotCreated("Setting mipmap mode of already created render texture is not supported!"))
        return;
    // The request is dropped without a message when the device lacks mipmapped render textures.
    // AwakeFromLoad does not make this test, so the check in ComputeMemorySize still matters for
    // loaded textures.
    m_MipMap = mipMap && GetGraphicsCaps().hasMipmappedRenderTextures;
    UpdateMipCountAndTexelSize();
}

void RenderTexture::SetGenerateMips(bool generate)
{
    if (!CheckNotCreated("Setting mipmap generation of already created render texture is not supported!"))
        return;
    // Judged against the mip mode and depth format of this moment, so those are to be set first.
    // With mips and a 24-bit depth buffer, a request for manual generation is turned into
    // automatic.
    if (m_MipMap && m_DepthFormat != kRTDepthNone && !generate)
    {
        WarningString("Mipmapped RenderTextures with manual mip generation can't have depth buffer", GetInstanceID());
        generate = true;
    }
    m_GenerateMips = generate;
}

void RenderTexture::SetSRGB(bool sRGB)
{
    if (!CheckNotCreated("Setting sRGB mode of already created render texture is not supported!"))
        return;
    GfxDevice* device = GetGfxDevice();
    const int32_t hdrFormat = device != nullptr ? device->GetDefaultHDRRTFormat() : kRTFormatARGBHalf;
    // The flag holds only in linear colour space and for formats other than the default HDR one,
    // so SetColorFormat has to come first. In gamma space a request quietly stores false.
    m_SRGB = sRGB && GetActiveColorSpace() == ColorSpace::kLinear && m_ColorFormat != hdrFormat;
}

void RenderTexture::SetShadowSamplingMode(int32_t mode)
{
    // Needs no created check, because the mode is a sampling setting that ApplySettings can send
    // at once. Other formats and an unchanged mode are ignored without a message.
    if (m_ColorFormat != kRTFormatShadowMap || m_ShadowSamplingMode == mode)
        return;
    m_ShadowSamplingMode = mode;
    ApplySettings();
}

void RenderTexture::InitializeClass()
{
    InitializeTempRenderTexturePool();
    GrabPassState::Install();
}

void RenderTexture::InitializeGraphics()
{
    RenderSurfaceTextureMap::Initialize();
}

// Undoes InitializeClass in reverse, grab-pass state before the pool, and drops the surface map
// last. Map calls made after this do nothing until InitializeGraphics builds a new one.
void RenderTexture::CleanupClass()
{
    GrabPassState::Forget();
    CleanupTempRenderTexturePool();
    RenderSurfaceTextureMap::Cleanup();
}

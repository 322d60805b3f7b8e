// Turning a render texture's description into device surfaces, and back.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/DeviceEventCallbacks.h"
#include "Runtime/GraphicsDevice/Formats/TextureFormat.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/Textures/RenderSurfaceTextureMap.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/TextureIDObjectMap.h"

#include <algorithm>
#include <bit>

namespace
{
constexpr int32_t kCreateDimension2D = 2;
constexpr int32_t kCreateDimension3D = 3;
constexpr int32_t kCreateDimensionCube = 4;
constexpr int32_t kCreateMaxSamples = 8;
// Halving a too large size stops at this side.
constexpr int32_t kSmallestHalvedSide = 4;
// Surface hint of transient targets: value 2 under the mask of every bit but the lowest two.
constexpr uint32_t kTransientHintValue = 2;
constexpr uint32_t kTransientHintMask = ~3u;

// Colour surface flags.
constexpr uint32_t kColorFlagMipmaps = 0x2;
constexpr uint32_t kColorFlagSRGB = 0x4;
constexpr uint32_t kColorFlag10 = 0x10;
constexpr uint32_t kColorFlagNoStorage = 0x40;
constexpr uint32_t kColorFlagGenerateMips = 0x80;
constexpr uint32_t kColorFlagResolve = 0x200;
constexpr uint32_t kColorFlagInteger = 0x400;
// Depth surface flags.
constexpr uint32_t kDepthFlagShadowMap = 0x8;
constexpr uint32_t kDepthFlagHint = 0x20;
constexpr uint32_t kDepthFlagNoStorage = 0x40;

// The surfaces of every live render texture belong to a lost device's context.
void HandSurfacesToLostDevice(ForgetLostSurfaceObjects forget)
{
    // Passes on whatever surfaces exist. The textures keep their pointers, as the callback
    // receives the surface and not the member that holds it.
    for (ListNode<RenderTexture>& node : GetRenderTextureList())
    {
        const RenderTexture& texture = *node.GetData();
        for (RenderSurfaceBase* surface :
             {texture.GetColorSurface(), texture.GetResolveSurface(), texture.GetDepthSurface()})
        {
            if (surface != nullptr)
                forget(*surface);
        }
    }
}

// Registered before main (the layers are linked whole), so a device lost at any time reaches them.
[[maybe_unused]] const bool s_LostDeviceRegistered =
    GetDeviceEventCallbacks().deviceLost.Register(&HandSurfacesToLostDevice);

bool IsCreatePowerOfTwo(int32_t value)
{
    // The sign test is needed because the lowest 32-bit integer, seen as unsigned, has exactly one
    // bit set.
    return value > 0 && std::has_single_bit(static_cast<uint32_t>(value));
}

// The device takes the hint as flag bits under a mask. The bits the surface was made with go back
// in the value: passed as 2 alone, the mask would clear them (its storage, depth comparison and mip
// generation flags) and leave the surface unusable.
void HintTransient(GfxDevice& device, RenderSurfaceBase* surface)
{
    // A surface made with flags 0x84 passes the value 0x86: the hint's 2 plus its own upper bits.
    // The surface is dereferenced, so it must not be null.
    device.SurfaceHint(surface, kTransientHintValue | (surface->flags & kTransientHintMask), kTransientHintMask);
}

void CreateFailed(const char* message, int32_t instanceID)
{
    ErrorString(message, instanceID);
}

// The sample count both masks allow: 8 tries 8, 4, 2 and ends at 1; 6 tries 6, 3 and ends at 1.
int32_t ChooseSampleCount(int32_t requested, uint32_t colorMask, uint32_t depthMask)
{
    int32_t samples = std::clamp(requested, 1, kCreateMaxSamples);
    // Bit n of a mask stands for n samples, so 4 samples test 0x10. With masks 0x16 and 0x06 the
    // common part is 0x06, and a request for 8 fails at 8 and 4 and settles on 2.
    const uint32_t allowed = colorMask & depthMask;
    while (samples > 1 && (allowed & (1u << samples)) == 0)
    {
        if (samples <= 3)
            return 1;
        samples /= 2;
    }
    return samples;
}
}

// Checks the description against the device, then builds and registers the surfaces. It returns
// true at once when they exist, which lets SetActive and GrabPixels call it freely. It also
// rewrites the description: size, colour format and depth format may differ afterwards from what
// was asked.
bool RenderTexture::Create()
{
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || !caps.hasRenderToTexture)
        return false;
    if (IsCreated())
        return true;
    // CreateSurfaces overwrites the surface pointers, so anything still held from before has to be
    // released first.
    DestroySurfaces();

    const int32_t id = GetInstanceID();
    if (m_Width < 1 || m_Height < 1)
    {
        CreateFailed("RenderTexture.Create failed: width & height must be larger than 0", id);
        return false;
    }
    if (m_Dimension == kCreateDimensionCube &&
        (!IsCreatePowerOfTwo(m_Width) || !IsCreatePowerOfTwo(m_Height) || m_Width != m_Height))
    {
        CreateFailed("RenderTexture.Create failed: cube maps must be power of two and width must match height", id);
        return false;
    }
    // 7 and 9 stand for the device's own formats; the rest of the checks see the real one.
    int32_t format = m_ColorFormat;
    if (format == kRTFormatDefault)
        format = device->GetDefaultRTFormat();
    else if (format == kRTFormatDefaultHDR)
        format = device->GetDefaultHDRRTFormat();
    // The range test must stay in front, since the format indexes the support table.
    if (format < 0 || format >= kRTFormatCount || !caps.supportsRenderTextureFormat[format])
    {
        CreateFailed("RenderTexture.Create failed: format unsupported.", id);
        return false;
    }
    if (!device->IsRenderTargetSizeValid(m_Width, m_Height, format, m_DepthFormat))
    {
        // Only power-of-two sizes are shrunk to fit; any other size that the device refuses is an
        // error.
        if (!IsPowerOfTwoSize())
        {
            CreateFailed("RenderTexture.Create failed: requested size is too large.", id);
            return false;
        }
        if (caps.maxRenderTextureSize <= 3)
        {
            CreateFailed("RenderTexture.Create failed: maxRenderTextureSize is too small", id);
            return false;
        }
        int32_t width = m_Width;
        int32_t height = m_Height;
        do
        {
            // A device that refuses even the smallest size gets no endless halving.
            if (width <= kSmallestHalvedSide && height <= kSmallestHalvedSide)
            {
                CreateFailed("RenderTexture.Create failed: requested size is too large.", id);
                return false;
            }
            // Both sides are halved together until the device accepts, but neither drops below 4.
            // If 1024 is the widest accepted, 8192x16 goes through 4096x8 and 2048x4 to 1024x4, so
            // the aspect ratio can change.
            width = std::max(width / 2, kSmallestHalvedSide);
            height = std::max(height / 2, kSmallestHalvedSide);
        } while (!device->IsRenderTargetSizeValid(width, height, format, m_DepthFormat));
        // The reduced size replaces the requested one, and the surfaces, mip count and texel size
        // below are all derived from it.
        m_Width = width;
        m_Height = height;
    }
    if (!IsPowerOfTwoSize() && caps.npotRenderTargets == 0)
    {
        CreateFailed("RenderTexture.Create failed: non-power-of-two sizes not supported.", id);
        return false;
    }
    if (m_Dimension == kCreateDimensionCube && (!caps.hasRenderToCubemap || IsDepthRTFormat(format)))
    {
        CreateFailed("RenderTexture.Create failed: cubemap not supported.", id);
        return false;
    }
    if (m_Dimension == kCreateDimension3D && (!caps.has3DTextures || !caps.hasRenderTo3D))
    {
        CreateFailed("RenderTexture.Create failed: volume texture not supported.", id);
        return false;
    }

    // True when the depth surface itself is to be the sampled texture. A depth or shadow map
    // format without the matching capability takes the ordinary colour path instead.
    const bool nativeDepth = (format == kRTFormatDepth && caps.hasDepthRenderTextures) ||
                             (format == kRTFormatShadowMap && caps.hasNativeShadowMap);
    // With native depth the depth surface carries the contents, so it cannot go without a depth
    // format.
    if (nativeDepth && m_DepthFormat == kRTDepthNone)
    {
        WarningString("RenderTexture.Create: Depth|ShadowMap RenderTexture requested without a depth buffer. Changing "
                      "to a 16 bit depth buffer.",
                      id);
        m_DepthFormat = kRTDepth16;
    }
    // Mipmaps are dropped without an error when the device or the size rules them out; m_MipMap
    // keeps the request, while the local value drives the surfaces and the mip count.
    bool mips = m_MipMap && caps.hasMipmappedRenderTextures && IsPowerOfTwoSize() &&
                !(m_Dimension == kCreateDimensionCube && caps.refusesMipmappedCubeRenderTextures) &&
                !(m_Dimension == kCreateDimension3D && caps.refusesMipmapped3DRenderTextures);
    // From here on the member holds the concrete format, no longer one of the two default
    // placeholders.
    m_ColorFormat = format;

    int32_t samples = 1;
    // Colour and depth are bound together and need one common sample count, so the masks of both
    // formats are consulted. Colour support depends on sRGB as well as on the format.
    if (caps.hasMultisampling && m_AntiAliasing > 1)
        samples = ChooseSampleCount(
            m_AntiAliasing, caps.sampleCountMasks[GraphicsCapabilities::ColorSampleCountMaskIndex(format, m_SRGB)],
            caps.sampleCountMasks[GraphicsCapabilities::DepthSampleCountMaskIndex(m_DepthFormat)]);
    // Cube and volume textures are single-sampled whatever was requested.
    if (m_Dimension != kCreateDimension2D)
        samples = 1;
    // Runs after the sample count is final: a request for antialiasing that fell back to 1 keeps
    // its mipmaps.
    if (samples > 1)
        mips = false;

    // A failure may leave some surfaces made and the depth flag set, so both are undone before
    // returning.
    if (!CreateSurfaces(nativeDepth, samples, mips, format))
    {
        CreateFailed("RenderTexture.Create failed", id);
        DestroySurfaces();
        m_DepthIsTexture = false;
        return false;
    }

    // The amount is stored because Release subtracts this very number; computing it again later
    // could unbalance the statistic if the description had changed.
    m_RegisteredMemorySize = ComputeMemorySize();
    device->GetFrameStats().renderTextureBytes += m_RegisteredMemorySize;
    TextureIDObjectMap::Insert(m_TexID, this);
    // The depth ID names a texture only when CreateSurfaces gave it to the depth surface.
    if (m_DepthIsTexture)
        TextureIDObjectMap::Insert(m_DepthTexID, this);
    if (m_TransientHint)
    {
        // Both pointers are known to be non-null here, because CreateSurfaces succeeds only with
        // both surfaces.
        HintTransient(*device, m_ColorSurface);
        HintTransient(*device, m_DepthSurface);
    }
    device->SetRenderSurfaceName(m_ColorSurface, GetName());
    device->SetRenderSurfaceName(m_DepthSurface, GetName());
    // This lets GetActive and ResolveLeavingTargets get from a bound surface to its texture. The
    // resolve surface is not registered. DestroySurfaces removes the entries.
    RenderSurfaceTextureMap::Set(m_ColorSurface, this);
    RenderSurfaceTextureMap::Set(m_DepthSurface, this);
    SetStoredColorSpaceNoApply(m_SRGB ? 1 : 0);
    m_MipCount = mips ? CalculateMipMapCount3D(static_cast<uint32_t>(m_Width), static_cast<uint32_t>(m_Height), 1) : 1;
    SetTexelSize(1.0f / static_cast<float>(m_Width), 1.0f / static_cast<float>(m_Height));
    ApplySettings();
    return true;
}

// Decides which surface carries the texture's ID, then makes them. Create must have checked the
// device and released older surfaces. On false some surfaces may exist, and the caller destroys
// them.
bool RenderTexture::CreateSurfaces(bool nativeDepth, int32_t samples, bool mips, int32_t format)
{
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    GfxDevice& device = *GetGfxDevice();

    TextureID colorID;
    TextureID resolveID;
    TextureID depthID;
    m_DepthIsTexture = false;
    bool separateResolve = false;
    if (nativeDepth)
    {
        // With native depth the main texture ID goes to the depth surface, and only when it is
        // single-sampled.
        if (samples == 1)
            depthID = m_TexID;
    }
    else
    {
        // Without automatic resolve, a 4-sample texture is drawn into a colour surface that has no
        // ID, and the ID goes to the resolve surface, which is the one sampled. In the other cases
        // the colour surface takes it.
        separateResolve = samples > 1 && !caps.hasMultisampleAutoResolve;
        (separateResolve ? resolveID : colorID) = m_TexID;
        // Here depth becomes a second texture under its own ID, beside the colour texture. That
        // needs a single-sampled 2D target with a depth buffer.
        if (samples == 1 && m_Dimension == kCreateDimension2D && m_DepthFormat != kRTDepthNone &&
            caps.hasRenderTextureDepthSampling && !caps.refusesRenderTextureDepthSampling)
        {
            depthID = m_DepthTexID;
            m_DepthIsTexture = true;
        }
    }

    uint32_t colorFlags = 0;
    if (mips)
        colorFlags |= kColorFlagMipmaps;
    if (m_GenerateMips)
        colorFlags |= kColorFlagGenerateMips;
    if (m_SRGB)
        colorFlags |= kColorFlagSRGB;
    if (m_SurfaceFlag10)
        colorFlags |= kColorFlag10;
    // A multisampled colour surface without an ID keeps its storage, since it is drawn into before
    // the resolve. With native depth the colour surface is a placeholder.
    if ((!colorID.IsValid() && samples == 1) || nativeDepth)
        colorFlags |= kColorFlagNoStorage;
    if (m_IntegerFormat)
        colorFlags |= kColorFlagInteger;
    m_ColorSurface = device.CreateRenderColorSurface(colorID, m_Width, m_Height, m_VolumeDepth, samples, m_Dimension,
                                                     format, colorFlags);
    // Same size and format as the colour surface, but always one sample.
    if (separateResolve)
        m_ResolveSurface = device.CreateRenderColorSurface(resolveID, m_Width, m_Height, m_VolumeDepth, 1, m_Dimension,
                                                           format, colorFlags | kColorFlagResolve);

    uint32_t depthFlags = 0;
    if (format == kRTFormatShadowMap)
    {
        depthFlags |= kDepthFlagShadowMap;
        m_ShadowSamplingMode = 0;
    }
    if (m_DepthHint)
        depthFlags |= kDepthFlagHint;
    // Even with no depth buffer a surface object is made, marked as having no storage, so
    // m_DepthSurface can be required below and dereferenced by Create.
    if (m_DepthFormat == kRTDepthNone && !depthID.IsValid())
        depthFlags |= kDepthFlagNoStorage;
    m_DepthSurface =
        device.CreateRenderDepthSurface(depthID, m_Width, m_Height, samples, m_Dimension, m_DepthFormat, depthFlags);
    return m_ColorSurface != nullptr && m_DepthSurface != nullptr && (!separateResolve || m_ResolveSurface != nullptr);
}

void RenderTexture::DestroySurfaces()
{
    GfxDevice* device = GetGfxDevice();
    CameraManager* cameras = GetCameraManager();
    // Works on the members' addresses so that each pointer can be cleared. Null entries are
    // skipped, which makes a second call do nothing.
    for (RenderSurfaceBase** surface : {&m_ColorSurface, &m_ResolveSurface, &m_DepthSurface})
    {
        if (*surface == nullptr)
            continue;
        // The map and the cameras are told while the surface still exists; destroying it first
        // would leave them holding a dead pointer.
        RenderSurfaceTextureMap::Erase(*surface);
        if (cameras != nullptr)
            cameras->OnRenderSurfacesReleased(*surface, this);
        if (device != nullptr)
            device->DestroyRenderSurface(*surface);
        *surface = nullptr;
    }
}

void RenderTexture::Release()
{
    // An active texture is unbound first, by binding the back buffer, so that the device is not
    // left with destroyed surfaces as its targets.
    if (GetActive(0) == this)
    {
        ErrorString("Releasing render texture that is set to be RenderTexture.active!", GetInstanceID());
        SetActive(nullptr);
    }
    if (!IsCreated())
        return;
    if (GfxDevice* device = GetGfxDevice())
        device->GetFrameStats().renderTextureBytes -= m_RegisteredMemorySize;
    // Zeroed together with the subtraction, so the same bytes cannot be taken off twice.
    m_RegisteredMemorySize = 0;
    DestroySurfaces();
}

void RenderTexture::ReleaseAll()
{
    // Binding the back buffer up front keeps Release from reporting an error for the texture that
    // was active.
    SetActive(nullptr);
    for (ListNode<RenderTexture>& node : GetRenderTextureList())
        node.GetData()->Release();
}

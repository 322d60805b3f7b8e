#pragma once

#include "Runtime/CoreServices/Containers/LinkedList.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/Rendering/Textures/Texture.h"

#include <cstdint>

struct RenderSurfaceBase;
class FastPropertyName;
class ShaderPropertySheet;

// Colour formats of render textures: the values the device and the files use.
enum RenderTextureFormat : int32_t
{
    kRTFormatARGB32 = 0,
    kRTFormatDepth = 1,
    kRTFormatARGBHalf = 2,
    kRTFormatShadowMap = 3,
    kRTFormatDefault = 7,
    kRTFormatDefaultHDR = 9,
    kRTFormatCount = 22,
};

// Depth buffers of render textures: none, 16 bits, 24 bits.
enum RenderTextureDepthFormat : int32_t
{
    kRTDepthNone = 0,
    kRTDepth16 = 1,
    kRTDepth24 = 2,
    kRTDepthFormatCount = 3,
};

// Flags of RenderTexture::SetActive.
enum RenderTextureActivateFlags : uint32_t
{
    // Leaves the viewport as it is.
    kRTActivateKeepViewport = 1u << 0,
    // Passed on to the device as bit 3 of the target record.
    kRTActivateRecordBit3 = 1u << 1,
    // The colour or the depth contents need not be loaded when bound.
    kRTActivateDontLoadColor = 1u << 2,
    kRTActivateDontLoadDepth = 1u << 3,
    // Binds again even when the same targets are bound.
    kRTActivateRebind = 1u << 4,
};

// A texture that the device renders into: camera targets, image-filter buffers, shadow maps,
// depth textures and pooled temporary buffers. It holds no pixels of its own; its contents live in
// device surfaces (colour, depth and, for multisampling without automatic resolve, a resolve
// surface) made by Create and destroyed by Release. Its description can change only while it is
// released. Every render texture that was awoken is in one process-wide list. Main thread only.
class RenderTexture : public Texture
{
public:
    typedef Texture Super;
    static constexpr int32_t kClassID = 84;
    static constexpr char kClassName[] = "RenderTexture";

    RenderTexture(MemoryLabel label, ObjectCreationMode mode);
    ~RenderTexture() override;

    // Releases the surfaces, lets the cameras forget the texture and leaves the list.
    void CleanupBeforeDelete() override;
    // Corrects a loaded description (sizes, samples, formats) and enters the list.
    void AwakeFromLoad(int32_t mode) override;
    size_t GetMemoryUsage() const override;
    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    int32_t GetDimension() const override { return m_Dimension; }
    int32_t GetShadowSamplingMode() const override { return m_ShadowSamplingMode; }
    int32_t GetDataWidth() const override { return m_Width; }
    int32_t GetDataHeight() const override { return m_Height; }
    void ApplySettings() override;
    // The contents are never reloaded: a device reset goes through ReleaseAll instead.
    void UnloadFromDevice(bool forceUnloadAll) override;
    void UploadToDevice() override;
    bool CopyToImage(ImageReference& image, int32_t blitMode, bool chooseMipBySize, int32_t imageIndex) const override;

    // Makes the surfaces; false (logged) when the description cannot be made on this device.
    bool Create();
    bool IsCreated() const { return m_ColorSurface != nullptr || m_DepthSurface != nullptr; }
    // Destroys the surfaces; the description stays.
    void Release();
    // Binds the back buffer, then releases every render texture (the device lost its resources).
    static void ReleaseAll();

    // Each refused (logged) while the texture is created, and for values outside their range.
    void SetWidth(int32_t width);
    void SetHeight(int32_t height);
    void SetAntiAliasing(int32_t samples);
    void SetDepthFormat(int32_t format);
    void SetColorFormat(int32_t format);
    void SetDimension(int32_t dimension);
    void SetMipMap(bool mipMap);
    void SetGenerateMips(bool generate);
    void SetSRGB(bool sRGB);
    // Allowed at any time; only shadow-map textures take it.
    void SetShadowSamplingMode(int32_t mode);
    // Surface hints and flags, taken at the next Create.
    void SetTransientHint(bool transient) { m_TransientHint = transient; }
    void SetDepthHint(bool depthHint) { m_DepthHint = depthHint; }
    // Integer formats cannot be filtered anisotropically.
    void SetIntegerFormat(bool integer) { m_IntegerFormat = integer; }
    void SetSurfaceFlag10(bool value) { m_SurfaceFlag10 = value; }
    void SetFlipProjection(bool flip) { m_FlipProjection = flip; }

    int32_t GetAntiAliasing() const { return m_AntiAliasing; }
    int32_t GetDepthFormat() const { return m_DepthFormat; }
    int32_t GetColorFormat() const { return m_ColorFormat; }
    int32_t GetVolumeDepth() const { return m_VolumeDepth; }
    bool GetMipMap() const { return m_MipMap; }
    bool GetGenerateMips() const { return m_GenerateMips; }
    bool GetSRGB() const { return m_SRGB; }
    bool GetTransientHint() const { return m_TransientHint; }
    bool GetDepthHint() const { return m_DepthHint; }
    bool GetFlipProjection() const { return m_FlipProjection; }
    bool IsDepthTexture() const { return m_DepthIsTexture; }
    TextureID GetDepthTextureID() const { return m_DepthTexID; }
    RenderSurfaceBase* GetColorSurface() const { return m_ColorSurface; }
    RenderSurfaceBase* GetResolveSurface() const { return m_ResolveSurface; }
    RenderSurfaceBase* GetDepthSurface() const { return m_DepthSurface; }
    // The bytes counted in the device's render-texture statistic while created.
    int64_t GetRegisteredMemorySize() const { return m_RegisteredMemorySize; }
    // What the description costs on the device, in 64 bits.
    int64_t ComputeMemorySize() const;

    // Binds the texture (created when needed), or the back buffer for null or a texture that
    // cannot be created; false for a 3D texture, which cannot be a target.
    static bool SetActive(RenderTexture* texture, int32_t mipLevel = 0, int32_t cubeFace = -1, uint32_t flags = 0);
    // Binds count colour surfaces (at most 8) and the depth surface as they are, naming the
    // render textures that own them (null entries: back-buffer surfaces); the first texture sets
    // the viewport, mip range and flip. False for a 3D texture or a count outside 1..8.
    static bool SetActive(int32_t count, RenderSurfaceBase* const* colorSurfaces, RenderSurfaceBase* depthSurface,
                          RenderTexture* const* textures, int32_t mipLevel, int32_t cubeFace, uint32_t flags);
    // The cube face the last activation bound (-1: none).
    static int32_t GetActiveCubeFace();
    // The render texture of the active colour surface at the index, else of the active depth
    // surface, else null (the back buffer).
    static RenderTexture* GetActive(int32_t index = 0);
    // The contents may be dropped; null names the back buffer.
    static void DiscardContents(RenderTexture* texture, bool color, bool depth);
    // Copies a rectangle of the current target into the texture (its resolve surface when
    // multisampled), creating it when needed.
    void GrabPixels(int32_t x, int32_t y, int32_t width, int32_t height);
    // A negative texel height when flipped, unless the device never needs flipped coordinates.
    void SetTexelHeightSign(bool flipped);

    // The pool of temporary textures at engine start-up; the surface map when the device starts.
    static void InitializeClass();
    static void InitializeGraphics();
    static void CleanupClass();

private:
    // Mip count and texel size from the size and mip mode.
    void UpdateMipCountAndTexelSize();
    // True when the texture is not created; else logs the setter's message.
    bool CheckNotCreated(const char* message) const;
    // Creates the surfaces of a validated description; false when the device could not.
    bool CreateSurfaces(bool nativeDepth, int32_t samples, bool mips, int32_t format);
    void DestroySurfaces();
    bool IsPowerOfTwoSize() const;

    int32_t m_Width = 256;
    int32_t m_Height = 256;
    int32_t m_AntiAliasing = 1;
    int32_t m_VolumeDepth = 1;
    int32_t m_ColorFormat = kRTFormatARGB32;
    int32_t m_DepthFormat = kRTDepth24;
    int32_t m_Dimension = 2;
    int32_t m_ShadowSamplingMode = 2;
    bool m_MipMap = false;
    bool m_GenerateMips = true;
    bool m_SRGB = false;
    bool m_IntegerFormat = false;
    bool m_SurfaceFlag10 = false;
    bool m_TransientHint = false;
    bool m_DepthHint = false;
    bool m_FlipProjection = true;
    bool m_DepthIsTexture = false;
    TextureID m_DepthTexID;
    RenderSurfaceBase* m_ColorSurface = nullptr;
    RenderSurfaceBase* m_ResolveSurface = nullptr;
    RenderSurfaceBase* m_DepthSurface = nullptr;
    int64_t m_RegisteredMemorySize = 0;
    ListNode<RenderTexture> m_ListNode;
};

// Every render texture that was awoken, the latest first.
List<RenderTexture>& GetRenderTextureList();

// Colour formats 1 (depth) and 3 (shadow map).
bool IsDepthRTFormat(int32_t format);
// Bytes per pixel of a colour format (0 to 21) and of a depth format (0 to 2).
int32_t GetRenderTextureFormatBytesPerPixel(int32_t format);
int32_t GetDepthFormatBytesPerPixel(int32_t depthFormat);

// Sets a texture property of the sheet with scale (1, 1) and offset (0, 0).
void SetTexturePropertyWithDefaultScaleOffset(const Texture* texture, FastPropertyName propertyName,
                                              ShaderPropertySheet& sheet);

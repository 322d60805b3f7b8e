// The active render target: binding a render texture or the back buffer, naming what is bound, and
// the operations on the bound target's contents.

#include "Runtime/CoreServices/Logging/LogOnce.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/Formats/TextureFormat.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraGeometry.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/Textures/RenderSurfaceTextureMap.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Settings/ScreenManager.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int32_t kActiveDimension3D = 3;
constexpr uint8_t kLoadActionDontCare = 2;

// The record's flags: bit 4 kept, bits 2-3 down to bits 0-1, bit 1 up to bit 3.
uint32_t RecordFlagsFromActivateFlags(uint32_t flags)
{
    // Shifting by two moves activation bits 2 and 3 to record bits 0 and 1, so 0x0C becomes 0x03.
    // Record bit 1, which ResolveLeavingTargets tests, therefore comes from activation bit 3.
    return (flags & kRTActivateRebind) | ((flags >> 2) & 3u) | ((flags & kRTActivateRecordBit3) << 2);
}

// Compares colour slots alone; a surface that appears in the setup as depth does not count as
// staying bound.
bool IsInSetup(const RenderTargetSetup& setup, const RenderSurfaceBase* surface)
{
    for (int32_t i = 0; i < setup.colorCount; ++i)
    {
        if (setup.color[i] == surface)
            return true;
    }
    return false;
}

// Multisampled textures leaving the bound targets are resolved, so that sampling them sees what
// was drawn.
void ResolveLeavingTargets(GfxDevice& device, const RenderTargetSetup& next)
{
    // Reads what the device has bound at this moment, so it has to run before SetRenderTargets
    // replaces those surfaces.
    const int32_t count = device.GetActiveRenderTargetCount();
    // With record bit 1 set, a surface is resolved even if the next setup keeps it bound.
    const bool resolveAll = (next.flags & 2u) != 0;
    for (int32_t i = 0; i < count; ++i)
    {
        RenderSurfaceBase* active = device.GetActiveRenderColorSurface(i);
        if (active == nullptr || (!resolveAll && IsInSetup(next, active)))
            continue;
        // A surface that no render texture registered has no owner here and is passed over. An
        // owner without a separate resolve surface needs no explicit resolve either:
        // CreateSurfaces makes one when the device lacks automatic resolve.
        RenderTexture* owner = RenderSurfaceTextureMap::Get(active);
        if (owner != nullptr && owner->GetResolveSurface() != nullptr && owner->GetColorSurface() != nullptr &&
            owner->GetColorSurface()->samples > 1)
            device.ResolveColorSurface(owner->GetColorSurface(), owner->GetResolveSurface());
    }
}

RectInt BackBufferViewport(const GfxDevice& device)
{
    // The sources are tried in order: the current camera's pixel rectangle, the screen size, then
    // the back buffer surface's size. If none is available the result is an empty rectangle at the
    // origin.
    const CameraManager* cameras = GetCameraManager();
    if (const Camera* camera = cameras != nullptr ? cameras->GetCurrentCamera() : nullptr)
        return RoundRectToPixels(camera->GetPixelRect());
    RectInt rect{};
    if (const ScreenManager* screen = GetScreenManager())
    {
        rect.width = screen->GetWidth();
        rect.height = screen->GetHeight();
    }
    else if (const RenderSurfaceBase* backBuffer = device.GetBackBufferColorSurface())
    {
        rect.width = backBuffer->width;
        rect.height = backBuffer->height;
    }
    return rect;
}

// Cuts the rectangle's negative start off its length, in 64 bits so that no value wraps.
void ClipGrabAxis(int32_t& start, int32_t& length, int32_t limit)
{
    int64_t first = start;
    int64_t size = length;
    if (first < 0)
    {
        // A start of -10 with length 100 becomes start 0 and length 90; a limit of 64 then cuts
        // the length to 64.
        size += first;
        first = 0;
    }
    size = std::min<int64_t>(size, limit);
    start = static_cast<int32_t>(std::min<int64_t>(first, INT32_MAX));
    // A rectangle that lies wholly before zero, such as start -10 with length 5, would have length
    // -5. It ends as 0, which GrabPixels takes as nothing to copy.
    length = static_cast<int32_t>(std::max<int64_t>(size, 0));
}
}

namespace
{
// Shared by both SetActive overloads and written after the device has been given the new targets,
// so a refused call leaves the previous face in place. It stays -1 until a first binding.
int32_t s_ActiveCubeFace = -1;
}

int32_t RenderTexture::GetActiveCubeFace()
{
    return s_ActiveCubeFace;
}

// Binds several colour surfaces at once. Both arrays must hold count entries, though an entry in
// textures may be null. Unlike the overload for one texture, it does not call Create, so the
// caller supplies surfaces that already exist. The first texture alone decides mip level, viewport
// and projection flip for the whole set.
bool RenderTexture::SetActive(int32_t count, RenderSurfaceBase* const* colorSurfaces, RenderSurfaceBase* depthSurface,
                              RenderTexture* const* textures, int32_t mipLevel, int32_t cubeFace, uint32_t flags)
{
    GfxDevice* device = GetGfxDevice();
    // The upper bound keeps the loops below inside the setup's fixed colour slots, and the lower
    // one makes textures[0] readable.
    if (device == nullptr || count < 1 || count > RenderTargetSetup::kMaxColorSurfaces)
        return false;
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    RenderTexture* first = textures[0];
    for (int32_t i = 0; i < count; ++i)
    {
        // All textures are checked before anything is resolved or bound, so a refusal leaves the
        // current targets untouched.
        if (textures[i] != nullptr && textures[i]->m_Dimension == kActiveDimension3D)
        {
            LogSinkOnce(CoreString("3D RenderTexture cannot be set as active render target"), kLogModeScriptingError,
                        textures[i]->GetInstanceID());
            return false;
        }
    }
    if (first == nullptr || !first->HasMipMap())
        mipLevel = 0;

    RenderTargetSetup setup;
    setup.colorCount = count;
    for (int32_t i = 0; i < count; ++i)
    {
        setup.color[i] = colorSurfaces[i];
        if ((flags & kRTActivateDontLoadColor) != 0)
            setup.colorLoadAction[i] = kLoadActionDontCare;
    }
    setup.depth = depthSurface;
    if ((flags & kRTActivateDontLoadDepth) != 0)
        setup.depthLoadAction = kLoadActionDontCare;
    setup.cubemapFace = cubeFace;
    if (first != nullptr && setup.color[0] != nullptr)
    {
        // The level count comes from the surface's real size, raised to at least 1 per side, and
        // the requested level is clamped to the last one. Without a first texture or colour
        // surface, the setup keeps its default level.
        const int32_t levels = CalculateMipMapCount3D(static_cast<uint32_t>(std::max(setup.color[0]->width, 1)),
                                                      static_cast<uint32_t>(std::max(setup.color[0]->height, 1)), 1);
        setup.mipLevel = std::clamp(mipLevel, 0, levels - 1);
    }
    setup.flags = RecordFlagsFromActivateFlags(flags);

    // The order matters: resolving needs the old targets still bound, and the cube face is
    // recorded once the new ones are in place.
    ResolveLeavingTargets(*device, setup);
    device->SetRenderTargets(setup);
    s_ActiveCubeFace = cubeFace;

    // Binding normally resets the viewport to cover the new target. The flag is for callers that
    // have set their own and want it kept.
    if ((flags & kRTActivateKeepViewport) == 0)
    {
        if (first == nullptr)
            device->SetViewport(BackBufferViewport(*device));
        else
            device->SetViewport(RectInt{0, 0, first->m_Width >> setup.mipLevel, first->m_Height >> setup.mipLevel});
    }
    // Set on every successful binding, in both directions, so that a flip left by the previous
    // target does not carry over.
    const bool flip = !caps.noTargetProjectionFlip && first != nullptr && first->m_FlipProjection;
    device->SetInvertProjectionMatrix(flip);
    return true;
}

// Binds one render texture, or the back buffer when texture is null, creating the texture's
// surfaces on demand.
bool RenderTexture::SetActive(RenderTexture* texture, int32_t mipLevel, int32_t cubeFace, uint32_t flags)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return false;
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    // A texture that cannot be created is replaced by the back buffer and the call goes on, so a
    // true result does not prove that the requested texture is bound.
    if (texture != nullptr && (!caps.hasRenderToTexture || !texture->Create()))
        texture = nullptr;
    if (texture == nullptr || !texture->HasMipMap())
        mipLevel = 0;

    RenderTargetSetup setup;
    setup.colorCount = 1;
    // The surfaces are read after Create, which is what fills these pointers on first use.
    setup.color[0] = texture != nullptr ? texture->m_ColorSurface : device->GetBackBufferColorSurface();
    setup.depth = texture != nullptr ? texture->m_DepthSurface : device->GetBackBufferDepthSurface();
    if ((flags & kRTActivateDontLoadColor) != 0)
        setup.colorLoadAction[0] = kLoadActionDontCare;
    if ((flags & kRTActivateDontLoadDepth) != 0)
        setup.depthLoadAction = kLoadActionDontCare;
    setup.cubemapFace = cubeFace;
    if (texture != nullptr && setup.color[0] != nullptr)
    {
        const int32_t levels = CalculateMipMapCount3D(static_cast<uint32_t>(std::max(setup.color[0]->width, 1)),
                                                      static_cast<uint32_t>(std::max(setup.color[0]->height, 1)), 1);
        setup.mipLevel = std::clamp(mipLevel, 0, levels - 1);
    }
    setup.flags = RecordFlagsFromActivateFlags(flags);

    // This test comes after Create, so a refused 3D texture may by now own surfaces, but the bound
    // targets and the recorded cube face have not changed.
    if (texture != nullptr && texture->m_Dimension == kActiveDimension3D)
    {
        LogSinkOnce(CoreString("3D RenderTexture cannot be set as active render target"), kLogModeScriptingError,
                    texture->GetInstanceID());
        return false;
    }

    ResolveLeavingTargets(*device, setup);
    device->SetRenderTargets(setup);
    s_ActiveCubeFace = cubeFace;

    if ((flags & kRTActivateKeepViewport) == 0)
    {
        if (texture == nullptr)
            device->SetViewport(BackBufferViewport(*device));
        else
            device->SetViewport(RectInt{0, 0, texture->m_Width >> setup.mipLevel, texture->m_Height >> setup.mipLevel});
    }
    // The back buffer is drawn upright here; render textures follow their own flag.
    const bool flip = !caps.noTargetProjectionFlip && texture != nullptr && texture->m_FlipProjection;
    device->SetInvertProjectionMatrix(flip);
    return true;
}

RenderTexture* RenderTexture::GetActive(int32_t index)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return nullptr;
    // Create registers both the colour and the depth surface, so either one leads back to the
    // texture. The depth surface is asked when the colour slot has no owner; null means that
    // neither belongs to a render texture, as with the back buffer.
    if (RenderTexture* texture = RenderSurfaceTextureMap::Get(device->GetActiveRenderColorSurface(index)))
        return texture;
    return RenderSurfaceTextureMap::Get(device->GetActiveRenderDepthSurface());
}

void RenderTexture::DiscardContents(RenderTexture* texture, bool color, bool depth)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    // A null texture selects the back buffer's surfaces, the same convention as in SetActive.
    RenderSurfaceBase* colorSurface =
        texture != nullptr ? texture->m_ColorSurface : device->GetBackBufferColorSurface();
    RenderSurfaceBase* depthSurface =
        texture != nullptr ? texture->m_DepthSurface : device->GetBackBufferDepthSurface();
    if (color)
        device->DiscardContents(colorSurface);
    if (depth)
        device->DiscardContents(depthSurface);
}

void RenderTexture::GrabPixels(int32_t x, int32_t y, int32_t width, int32_t height)
{
    GfxDevice* device = GetGfxDevice();
    // Creates the surfaces on first use, so a texture that was merely described can receive
    // pixels.
    if (device == nullptr || !Create())
        return;
    const bool multisampled = m_ColorSurface != nullptr && m_ColorSurface->samples > 1;
    // The grab goes to the single-sampled side of a multisampled texture. One that has no separate
    // resolve surface yields null here and the call does nothing.
    RenderSurfaceBase* target = multisampled ? m_ResolveSurface : m_ColorSurface;
    if (target == nullptr)
        return;
    ClipGrabAxis(x, width, m_Width);
    ClipGrabAxis(y, height, m_Height);
    if (width == 0 || height == 0)
        return;
    device->GrabIntoRenderTexture(target, m_DepthSurface, x, y, width, height);
    // Counted after the early returns, so clipped-away grabs do not show in the statistics.
    ++device->GetFrameStats().counters.renderTextureGrabs;
}

void RenderTexture::SetTexelHeightSign(bool flipped)
{
    if (GetGraphicsCaps().noTargetProjectionFlip)
        return;
    // Taking the absolute value first makes repeated calls harmless: with a height of 256, flipped
    // gives -1/256 however often it is asked for, and unflipped gives 1/256 again.
    const float height = std::fabs(m_TexelSizeY);
    m_TexelSizeY = flipped ? -height : height;
}

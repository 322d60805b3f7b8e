/*
 * Switches render targets, creates, names and destroys render surfaces, resolves colour and depth,
 * and reads pixels back to the CPU. The shared state is the current context's framebuffer object,
 * which is looked up again on each call because the context can change. Engine copies of the back
 * buffer are swapped for that context's own surfaces before they are used as targets or resolved.
 * Target changes go through Activate, while resolves and readback call Prepare before they touch
 * framebuffer bindings, and a resolve that moved pixels ends with MarkDirty.
 */
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/GLES/GLESContextMap.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <algorithm>

namespace
{
// A bit of the setup flags that skips the unchanged-setup test in SetRenderTargets: flags of 5
// force the change, flags of 3 do not.
constexpr uint32_t kSetupForceRebind = 4;
constexpr int kDrawBinding = 0;
constexpr int kReadBinding = 1;

// The surface the device works with: the back-buffer copies the engine holds stand for the
// current context's own back buffer.
RenderSurfaceGLES* TargetSurfaceOf(FramebufferGLES& framebuffer, RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return nullptr;
    // Back buffers have to leave before the cast below. Callers write load actions to the result
    // and read its size and GL names, and these must come from the context's own object. A
    // non-zero colorSurface selects the colour one, otherwise depth.
    if (surface->backBuffer != 0)
        return surface->colorSurface != 0 ? &framebuffer.GetBackBufferColor() : &framebuffer.GetBackBufferDepth();
    return static_cast<RenderSurfaceGLES*>(surface);
}
}

// Builds a GLES setup from the engine's one, compares its key with the setup in force, and
// activates it only when they differ or a rebind is forced.
void GfxDeviceGLES::SetRenderTargets(const RenderTargetSetup& setup)
{
    FramebufferGLES& framebuffer = GetCurrentFramebuffer();
    RenderTargetSetupGLES next;
    // Clamping keeps the loop inside the fixed color array: a negative count becomes 0, and one
    // above kMaxColors loses its extra targets.
    next.colorCount = std::clamp(setup.colorCount, 0, RenderTargetSetupGLES::kMaxColors);
    for (int i = 0; i < next.colorCount; ++i)
    {
        next.color[i] = TargetSurfaceOf(framebuffer, setup.color[i]);
        if (next.color[i] != nullptr)
        {
            // The actions live on the surface, not in the setup, and are written before the
            // comparison below. A call that returns early for an unchanged setup has therefore
            // still updated them.
            next.color[i]->loadAction = setup.colorLoadAction[i];
            next.color[i]->storeAction = setup.colorStoreAction[i];
        }
    }
    next.depth = TargetSurfaceOf(framebuffer, setup.depth);
    if (next.depth != nullptr)
    {
        next.depth->loadAction = setup.depthLoadAction;
        next.depth->storeAction = setup.depthStoreAction;
    }
    next.mipLevel = setup.mipLevel;
    next.cubeFace = setup.cubemapFace;
    next.flags = setup.flags;

    // A setup that is waiting to be applied is newer than the active one, so it is the one to
    // compare with. Comparing with the active one would drop a switch back to it while another
    // setup is pending.
    const RenderTargetSetupGLES& current =
        framebuffer.IsPendingValid() ? framebuffer.GetPendingSetup() : framebuffer.GetActiveSetup();
    if ((setup.flags & kSetupForceRebind) == 0 && RenderTargetKeyGLES::Make(next) == RenderTargetKeyGLES::Make(current))
        return;
    // Counted after the early return, so redundant calls do not show up in the frame statistics.
    ++GetFrameStats().counters.renderTargetChanges;
    framebuffer.Activate(next);
}

// An index outside the setup's colour count gives null. A slot inside the count can be null too,
// since SetRenderTargets passes empty slots through.
RenderSurfaceBase* GfxDeviceGLES::GetActiveRenderColorSurface(int32_t index) const
{
    const RenderTargetSetupGLES& active = m_Contexts->GetCurrentFramebuffer().GetPendingSetup();
    return index >= 0 && index < active.colorCount ? active.color[index] : nullptr;
}

RenderSurfaceBase* GfxDeviceGLES::GetActiveRenderDepthSurface() const
{
    return m_Contexts->GetCurrentFramebuffer().GetPendingSetup().depth;
}

int32_t GfxDeviceGLES::GetActiveRenderTargetCount() const
{
    return m_Contexts->GetCurrentFramebuffer().GetPendingSetup().colorCount;
}

bool GfxDeviceGLES::CreateColorRenderSurfacePlatform(RenderSurfaceBase* surface, int32_t format)
{
    auto& gles = *static_cast<RenderSurfaceGLES*>(surface);
    const int row =
        m_Layer.GetTranslationTables().GetRenderTextureFormatRow(format, (surface->flags & kSurfaceFlagSRGB) != 0);
    // A negative row means the tables have no entry for this format and colour space, so creation
    // stops before any GL object is made.
    KS_ERROR_RETURN_IF(row < 0, false, "Render texture format %d has no OpenGL ES form", format);
    const bool created = CreateRenderColorSurfaceGLES(gles, row);
    // Binding the texture as an image needs the format it was made with.
    if (TextureRecordGLES* record = FindTextureRecordGLES(gles.textureID))
        record->renderTextureFormat = format;
    return created;
}

bool GfxDeviceGLES::CreateDepthRenderSurfacePlatform(RenderSurfaceBase* surface, int32_t depthFormat)
{
    auto& gles = *static_cast<RenderSurfaceGLES*>(surface);
    return CreateRenderDepthSurfaceGLES(gles, m_Layer.GetTranslationTables().GetDepthFormatRow(depthFormat));
}

void GfxDeviceGLES::DestroyRenderSurfacePlatform(RenderSurfaceBase* surface)
{
    // Back-buffer surfaces stand for the context's own buffers and are not this call's to destroy.
    if (surface != nullptr && surface->backBuffer == 0)
        GetCurrentFramebuffer().DestroySurface(static_cast<RenderSurfaceGLES*>(surface));
}

void GfxDeviceGLES::SurfaceHint(RenderSurfaceBase* surface, uint32_t value, uint32_t mask)
{
    // Replaces just the bits in mask and keeps the rest: flags 0101 with value 0010 and mask 0110
    // become 0011.
    if (surface != nullptr)
        surface->flags = (surface->flags & ~mask) | (value & mask);
}

void GfxDeviceGLES::SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name)
{
    constexpr int kLabelTexture = 8;
    constexpr int kLabelRenderbuffer = 9;
    if (surface == nullptr || name == nullptr || !GetGraphicsCaps().gles.hasDebugLabel ||
        IsStoragelessSurface(*surface))
        return;
    // The name goes to the GL object behind the surface. The texture is preferred, and the
    // renderbuffer is labelled only when there is no texture with a GL name.
    const RenderSurfaceGLES* gles = TargetSurfaceOf(GetCurrentFramebuffer(), surface);
    const TextureRecordGLES* texture = FindTextureRecordGLES(gles->textureID);
    if (texture != nullptr && texture->name != 0)
        m_Layer.SetObjectLabel(kLabelTexture, texture->name, 0, name);
    else if (gles->renderbuffer != 0)
        m_Layer.SetObjectLabel(kLabelRenderbuffer, gles->renderbuffer, 0, name);
}

void GfxDeviceGLES::DiscardContents(RenderSurfaceBase*& surface)
{
    if (surface == nullptr)
        return;
    GetCurrentFramebuffer().MarkDiscardable(TargetSurfaceOf(GetCurrentFramebuffer(), surface));
}

// Copies a renderbuffer-backed colour surface into a texture. OpenGL ES 2.0 uses the multisample
// extension when it is there; other cases use a framebuffer blit, and without blit support nothing
// is copied.
void GfxDeviceGLES::ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    if (source == nullptr || destination == nullptr || source->colorSurface == 0 || destination->colorSurface == 0)
    {
        WarningString("RenderTexture: Resolving non-color surfaces.");
        return;
    }
    FramebufferGLES& framebuffer = GetCurrentFramebuffer();
    RenderSurfaceGLES* from = TargetSurfaceOf(framebuffer, source);
    RenderSurfaceGLES* to = TargetSurfaceOf(framebuffer, destination);
    const TextureRecordGLES* texture = FindTextureRecordGLES(to->textureID);
    // The source must have a renderbuffer and the destination a texture with a GL name. Both are
    // checked after the back-buffer swap, on the surfaces that are really used.
    if (from->renderbuffer == 0 || texture == nullptr || texture->name == 0)
    {
        WarningString("RenderTexture: Resolving NULL buffers.");
        return;
    }
    // A kernel may have written the destination as an image, and that write has to be finished
    // before the framebuffer writes to the same texture.
    IssueMemoryBarrier(m_State.barriers.WaitFor(MemoryBarriersGLES::kFramebuffer, texture->lastImageWrite));
    framebuffer.Prepare();
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    const uint32_t sourceFramebuffer = framebuffer.GetColorFramebuffer(from);
    const uint32_t destinationFramebuffer = framebuffer.GetColorFramebuffer(to);
    // OpenGL ES 2.0 resolves through its multisample extension, which blits nothing else.
    if (caps.hasMultisampling && from->samples > 1 && m_Level == kGfxLevelES2 &&
        m_Layer.gl.glResolveMultisampleFramebuffer != nullptr)
    {
        // The extension call takes no arguments and works on whatever is bound for reading and
        // drawing, so both bindings are saved, replaced and put back.
        const uint32_t previousRead = m_Layer.GetBoundFramebuffer(kReadBinding);
        const uint32_t previousDraw = m_Layer.GetBoundFramebuffer(kDrawBinding);
        m_Layer.BindFramebuffer(kReadBinding, sourceFramebuffer);
        m_Layer.BindFramebuffer(kDrawBinding, destinationFramebuffer);
        m_Layer.gl.glResolveMultisampleFramebuffer();
        m_Layer.BindFramebuffer(kReadBinding, previousRead);
        m_Layer.BindFramebuffer(kDrawBinding, previousDraw);
        framebuffer.MarkDirty();
        return;
    }
    if (!caps.gles.hasBlitFramebuffer)
        return;
    // A resolve copies sample for pixel: the destination's rectangle on both sides, never scaled.
    const int32_t rect[4] = {0, 0, to->width, to->height};
    m_Layer.BlitFramebuffer(sourceFramebuffer, kGLReadBufferColor0, destinationFramebuffer, 0, rect, rect, 0);
    framebuffer.MarkDirty();
}

// The source is the framebuffer active after Prepare, not the first parameter, which is ignored.
// The copied area is the size of the destination surface.
void GfxDeviceGLES::ResolveDepthIntoTexture(RenderSurfaceBase*, RenderSurfaceBase* depthSurface)
{
    if (depthSurface == nullptr)
        return;
    FramebufferGLES& framebuffer = GetCurrentFramebuffer();
    framebuffer.Prepare();
    if (!GetGraphicsCaps().gles.hasBlitFramebuffer)
        return;
    RenderSurfaceGLES* depth = TargetSurfaceOf(framebuffer, depthSurface);
    if (const TextureRecordGLES* texture = FindTextureRecordGLES(depth->textureID))
        IssueMemoryBarrier(m_State.barriers.WaitFor(MemoryBarriersGLES::kFramebuffer, texture->lastImageWrite));
    constexpr int kDepthBlit = 1;
    m_Layer.CopyFramebuffer(framebuffer.GetActiveFramebuffer(), kGLReadBufferNone,
                            framebuffer.GetDepthFramebuffer(depth), depth->width, depth->height, kDepthBlit);
    framebuffer.MarkDirty();
}

bool GfxDeviceGLES::ReadPixelsRGBA8(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* rgba,
                                    uint64_t bufferSize)
{
    KS_ERROR_RETURN_IF(width <= 0 || height <= 0 || x < 0 || y < 0 || rgba == nullptr, false,
                       "Cannot read pixels of the rectangle (%d, %d, %d, %d)", x, y, width, height);
    // Computed in 64 bits, because 32768x32768 pixels at 4 bytes make 4294967296, which would wrap
    // to 0 in 32 bits and pass the size check.
    const uint64_t needed = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4u;
    KS_ERROR_RETURN_IF(needed > bufferSize, false, "Reading %dx%d pixels needs %llu bytes; the buffer has %llu", width,
                       height, static_cast<unsigned long long>(needed), static_cast<unsigned long long>(bufferSize));
    FramebufferGLES& framebuffer = GetCurrentFramebuffer();
    framebuffer.Prepare();
    const uint32_t previousRead = m_Layer.GetBoundFramebuffer(kReadBinding);
    // glReadPixels takes its pixels from the read binding, so the framebuffer being drawn to is
    // bound there for the call and the earlier one is restored afterwards.
    m_Layer.BindFramebuffer(kReadBinding, m_Layer.GetBoundFramebuffer(kDrawBinding));
    // Rows are written without padding, which is the layout the size check above counts on.
    m_Layer.gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    m_Layer.gl.glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    m_Layer.BindFramebuffer(kReadBinding, previousRead);
    return true;
}

// The caller's buffer must hold width * height * 4 bytes, as no size is passed in. Negative sides
// count as 0 here, so they do not turn into huge unsigned values, and ReadPixelsRGBA8 then rejects
// the rectangle.
bool GfxDeviceGLES::CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* rgba)
{
    return ReadPixelsRGBA8(x, y, width, height, rgba,
                           static_cast<uint64_t>(std::max(width, 0)) * static_cast<uint64_t>(std::max(height, 0)) * 4u);
}

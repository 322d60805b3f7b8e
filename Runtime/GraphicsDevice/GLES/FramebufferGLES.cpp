// Render-target switching of one context: activation, binding, prepare, clears and discards.

#include "Runtime/GraphicsDevice/GLES/FramebufferGLES.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/GLES/GLCallLayer.h"
#include "Runtime/GraphicsDevice/GLES/GLESContextMap.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

namespace
{
constexpr uint32_t kClearColor = 1;
constexpr uint32_t kClearDepth = 2;
constexpr uint32_t kClearStencil = 4;
constexpr int kDrawFramebuffer = 0;

// Colour slot 0 decides, then depth. The result is null when both are missing, even if a later
// colour slot is filled.
const RenderSurfaceGLES* FirstSurface(const RenderTargetSetupGLES& setup)
{
    return setup.colorCount > 0 && setup.color[0] != nullptr ? setup.color[0] : setup.depth;
}
}

FramebufferGLES::FramebufferGLES(GLCallLayer& layer, GLESContextMap& contexts, FramebufferDeviceGLES& device)
    : m_Contexts(contexts),
      m_Layer(layer),
      m_Device(device)
{
    m_BackBufferColor.samples = 1;
    m_BackBufferColor.dimension = 2;
    m_BackBufferColor.colorSurface = 1;
    m_BackBufferColor.backBuffer = 1;
    m_BackBufferDepth.samples = 1;
    m_BackBufferDepth.dimension = 2;
    // This flag also lets Clear accept a stencil clear whatever the depth format is.
    m_BackBufferDepth.backBuffer = 1;
    BuildBackBufferSetup();
}

// GL objects die with their context; the map drops the cache without GL calls.
FramebufferGLES::~FramebufferGLES() = default;

void FramebufferGLES::BuildBackBufferSetup()
{
    m_BackBufferSetup = RenderTargetSetupGLES();
    m_BackBufferSetup.colorCount = 1;
    // The setup points at the member surfaces, so assigning new values to them changes what every
    // setup naming them describes, without a rebuild.
    m_BackBufferSetup.color[0] = &m_BackBufferColor;
    m_BackBufferSetup.depth = &m_BackBufferDepth;
}

FramebufferGLES::Rect FramebufferGLES::FullRectOf(const RenderTargetSetupGLES& setup) const
{
    const RenderSurfaceGLES* surface = FirstSurface(setup);
    return surface != nullptr ? Rect{0, 0, surface->width, surface->height} : Rect{0, 0, 0, 0};
}

void FramebufferGLES::SetupBackBuffer(uint32_t framebuffer)
{
    BuildBackBufferSetup();
    if (framebuffer == GLCallLayer::kInvalid)
        framebuffer = GetFramebuffer(m_BackBufferSetup);
    m_BackBufferFramebuffer = framebuffer;
    // With this entry, a lookup of the back-buffer setup finds the given framebuffer instead of
    // building another.
    CacheFramebuffer(m_BackBufferSetup, framebuffer);
}

void FramebufferGLES::SetupBackBuffer(uint32_t framebuffer, const RenderSurfaceGLES& color,
                                      const RenderSurfaceGLES& depth)
{
    // The surfaces are stored first because the call below may build a framebuffer from them when
    // the id is kInvalid.
    m_BackBufferColor = color;
    m_BackBufferDepth = depth;
    SetupBackBuffer(framebuffer);
}

void FramebufferGLES::SetBackBuffer()
{
    SetupBackBuffer(m_BackBufferFramebuffer);
    m_BackBufferInUse = true;
    // Another context may have been current, so the binding is read back and both rectangle caches
    // are dropped, which makes the next apply reach GL.
    m_ActiveFramebuffer = m_Layer.GetBoundFramebuffer(kDrawFramebuffer);
    m_ViewportCached = false;
    m_ScissorCached = false;
    // Does nothing unless ForgetSurface removed a surface from a setup in the meantime. It runs
    // before the deferred deletes, so that a changed active setup is replaced before its
    // framebuffers go.
    RebindAfterChange();
    ProcessDeferredDeletes();
}

void FramebufferGLES::Activate(const RenderTargetSetupGLES& setup)
{
    // The outgoing target's discards are carried out now, while its framebuffer is still the
    // active one. Discarding colours 0 and 2 gives the bits 1 | 4 = 5.
    uint32_t discarded = 0;
    for (int i = 0; i < m_Active.colorCount && i < RenderTargetSetupGLES::kMaxColors; ++i)
    {
        RenderSurfaceGLES* color = m_Active.color[i];
        if (color != nullptr && color->storeAction == kSurfaceStoreDiscard)
        {
            // The discard holds for one switch only; without this reset, later contents of the
            // surface would be dropped as well.
            color->storeAction = kSurfaceStore;
            discarded |= 1u << i;
        }
    }
    bool depthDiscarded = false;
    if (m_Active.depth != nullptr && m_Active.depth->storeAction == kSurfaceStoreDiscard)
    {
        m_Active.depth->storeAction = kSurfaceStore;
        depthDiscarded = true;
    }
    if (discarded != 0 || depthDiscarded)
        InvalidateAttachments(discarded, depthDiscarded);

    m_Pending = setup;
    m_PendingValid = true;
    m_BackBufferInUse = false;
    // A surface of no size stands for the back buffer's of its kind.
    if (m_Pending.colorCount > 0 && m_Pending.color[0] != nullptr &&
        (m_Pending.color[0]->width == 0 || m_Pending.color[0]->height == 0))
        m_Pending.color[0] = &m_BackBufferColor;
    if (m_Pending.depth != nullptr && (m_Pending.depth->width == 0 || m_Pending.depth->height == 0))
        m_Pending.depth = &m_BackBufferDepth;

    // The switch itself waits for Prepare. The rectangles go back to the full target here, so a
    // caller's own viewport or scissor must be set after activation.
    m_NeedsPrepare = true;
    m_PendingViewport = FullRectOf(m_Pending);
    m_PendingScissor = m_PendingViewport;
    // Looked up after the back-buffer substitution above, since the framebuffer must match the
    // surfaces finally chosen.
    m_PendingFramebuffer = GetFramebuffer(m_Pending);
}

void FramebufferGLES::ActivateStored(Which which, bool discard)
{
    // The setup is a copy but its surfaces are shared, so the load actions set below are seen
    // through every setup that names them. Prepare sets them back once it has applied them.
    RenderTargetSetupGLES setup = which == kBackBuffer ? m_BackBufferSetup : which == kPending ? m_Pending : m_Active;
    if (discard)
    {
        if (setup.colorCount > 0 && setup.color[0] != nullptr)
            setup.color[0]->loadAction = kSurfaceLoadDontCare;
        if (setup.depth != nullptr)
            setup.depth->loadAction = kSurfaceLoadDontCare;
    }
    Activate(setup);
}

void FramebufferGLES::Bind(Which which)
{
    // For kActive neither branch runs, and the recorded framebuffer is simply bound again.
    if (which == kBackBuffer)
    {
        m_Active = m_BackBufferSetup;
        m_ActiveFramebuffer = m_BackBufferFramebuffer;
    }
    else if (which == kPending)
    {
        m_Active = m_Pending;
        m_ActiveFramebuffer = m_PendingFramebuffer;
    }
    m_Layer.BindFramebuffer(kDrawFramebuffer, m_ActiveFramebuffer);
    m_ActiveValid = true;
    ApplyViewportAndScissor();
}

void FramebufferGLES::ApplyViewportAndScissor()
{
    // GL is called only when the rectangle differs from the last one sent or the cache was
    // dropped. The scissor below follows the same rule.
    if (!m_ViewportCached || !(m_GLViewport == m_PendingViewport))
    {
        m_Layer.gl.glViewport(m_PendingViewport.x, m_PendingViewport.y, m_PendingViewport.width,
                              m_PendingViewport.height);
        m_GLViewport = m_PendingViewport;
        m_ViewportCached = true;
    }
    if (!m_ScissorCached || !(m_GLScissor == m_PendingScissor))
    {
        m_Layer.gl.glScissor(m_PendingScissor.x, m_PendingScissor.y, m_PendingScissor.width, m_PendingScissor.height);
        m_GLScissor = m_PendingScissor;
        m_ScissorCached = true;
    }
}

void FramebufferGLES::SetViewport(const Rect& rect)
{
    m_PendingViewport = rect;
    // While a prepare is outstanding, the old target may still be bound, so the rectangle is only
    // stored and Bind applies it later.
    if (!m_NeedsPrepare)
        ApplyViewportAndScissor();
}

void FramebufferGLES::SetScissor(const Rect& rect)
{
    m_PendingScissor = rect;
    if (!m_NeedsPrepare)
        ApplyViewportAndScissor();
}

void FramebufferGLES::MarkDirty()
{
    // Used when the GL state may differ from what is recorded: the next Prepare binds the pending
    // setup again and sends both rectangles.
    m_NeedsPrepare = true;
    m_ActiveFramebuffer = m_Layer.GetBoundFramebuffer(kDrawFramebuffer);
    m_ViewportCached = false;
    m_ScissorCached = false;
}

void FramebufferGLES::Prepare()
{
    if (!m_NeedsPrepare)
        return;
    // Makes the pending setup the active one, which the loops below and InvalidateAttachments work
    // on.
    Bind(kPending);

    uint32_t loadFlags = 0;
    for (int i = 0; i < m_Active.colorCount && i < RenderTargetSetupGLES::kMaxColors; ++i)
    {
        RenderSurfaceGLES* color = m_Active.color[i];
        if (color == nullptr)
            continue;
        if (color->loadAction == kSurfaceLoadDontCare)
        {
            // A load action counts once. Left as it was, a second Prepare on the same target would
            // throw away what has been drawn since.
            color->loadAction = kSurfaceLoad;
            loadFlags |= 1u << i;
        }
        if ((color->flags & kSurfaceFlagMipmaps) != 0 && (color->flags & kSurfaceFlagGenerateMips) != 0)
            m_Device.AddPendingMipmapTarget(color);
    }
    bool depthFlagged = false;
    if (m_Active.depth != nullptr && m_Active.depth->loadAction == kSurfaceLoadDontCare)
    {
        m_Active.depth->loadAction = kSurfaceLoad;
        depthFlagged = true;
    }
    // Cleared before the clear below, which may come back here through the device.
    m_NeedsPrepare = false;

    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    if (caps.invalidateAtFrameEnd && (loadFlags != 0 || depthFlagged))
        InvalidateAttachments(loadFlags, depthFlagged);
    if (caps.clearAfterBackbufferBind && (loadFlags != 0 || depthFlagged))
    {
        const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        // Any flagged colour sets the single colour bit, and depth brings stencil along: depth
        // alone gives 2 | 4 = 6.
        const uint32_t which = (loadFlags != 0 ? kClearColor : 0) | (depthFlagged ? kClearDepth | kClearStencil : 0);
        m_Device.ClearTarget(which, black, 1.0f, 0);
    }
}

void FramebufferGLES::Clear(uint32_t which, const float color[4], float depth, int32_t stencil)
{
    // Only a clear over the full target can stand in for the load actions. With a smaller viewport
    // they stay, and Prepare handles them.
    if (GetGraphicsCaps().gles.clearAfterBackbufferBind && m_BackBufferInUse &&
        m_PendingViewport == FullRectOf(m_Pending))
    {
        // The clear replaces what the load actions would have done.
        if (m_Pending.colorCount > 0 && m_Pending.color[0] != nullptr)
            m_Pending.color[0]->loadAction = kSurfaceLoad;
        if (m_Pending.depth != nullptr)
            m_Pending.depth->loadAction = kSurfaceLoad;
    }
    // Must come before the mask is built, because the tests below look at m_Active, which is the
    // new target only after the bind.
    Prepare();

    // Parts the target lacks are dropped. A request of 7 on a real colour surface with a
    // depth-only format that is not the back buffer's becomes 1 | 2 = 3.
    uint32_t mask = 0;
    if ((which & kClearColor) != 0 && m_Active.colorCount > 0 && !IsPlaceholderSurface(m_Active.color[0]))
        mask |= kClearColor;
    if ((which & kClearDepth) != 0 && !IsPlaceholderSurface(m_Active.depth))
        mask |= kClearDepth;
    if ((which & kClearStencil) != 0 && m_Active.depth != nullptr &&
        (m_Active.depth->backBuffer != 0 || IsDepthStencilFormatRow(m_Active.depth->format)))
        mask |= kClearStencil;
    if (mask != 0)
        m_Device.ClearTarget(mask, color, depth, stencil);
}

void FramebufferGLES::MarkDiscardable(const RenderSurfaceGLES* surface)
{
    if (surface == nullptr)
        return;
    // The caller's pointer is const, so the writable one is taken from the pending setup. A
    // surface that is not in that setup is left alone.
    RenderSurfaceGLES* held = nullptr;
    if (surface->colorSurface != 0)
    {
        for (int i = 0; i < m_Pending.colorCount && i < RenderTargetSetupGLES::kMaxColors; ++i)
            held = m_Pending.color[i] == surface ? m_Pending.color[i] : held;
    }
    else if (m_Pending.depth == surface)
    {
        held = m_Pending.depth;
    }
    if (held == nullptr)
        return;
    // The store action is used up by the Activate that switches away from this target, the load
    // action by the next Prepare that binds it.
    if (GetGraphicsCaps().gles.hasDiscardFramebuffer)
        held->storeAction = kSurfaceStoreDiscard;
    held->loadAction = kSurfaceLoadDontCare;
}

void FramebufferGLES::InvalidateAttachments(uint32_t colorFlags, bool depth)
{
    // Discarding is only a hint, so without support the contents simply stay. The caller must have
    // m_ActiveFramebuffer bound: the names below are chosen for it, while GL acts on the current
    // binding.
    if (!GetGraphicsCaps().gles.hasDiscardFramebuffer || m_Layer.gl.glInvalidateFramebuffer == nullptr)
        return;
    // Room for every colour plus depth and stencil.
    GLenum attachments[RenderTargetSetupGLES::kMaxColors + 2];
    GLsizei count = 0;
    const bool backBuffer = m_ActiveFramebuffer == 0;
    for (int i = 0; i < RenderTargetSetupGLES::kMaxColors; ++i)
    {
        // GL names the parts of framebuffer 0 differently from attachments. Flags of 5 on any
        // other framebuffer list colour attachments 0 and 2.
        if ((colorFlags & (1u << i)) != 0)
            attachments[count++] = backBuffer ? GL_COLOR : static_cast<GLenum>(GL_COLOR_ATTACHMENT0 + i);
    }
    if (depth)
    {
        if (!backBuffer)
        {
            attachments[count++] = GL_DEPTH_ATTACHMENT;
            attachments[count++] = GL_STENCIL_ATTACHMENT;
        }
        else if (m_Active.depth != nullptr &&
                 (m_Layer.GetTranslationTables().GetFormatRow(m_Active.depth->format).flags & kGLFormatDepth) != 0)
        {
            attachments[count++] = GL_DEPTH;
            attachments[count++] = GL_STENCIL;
        }
    }
    if (count > 0)
        m_Layer.gl.glInvalidateFramebuffer(GL_FRAMEBUFFER, count, attachments);
}

void FramebufferGLES::InvalidateBackBufferDepth()
{
    if (GetGraphicsCaps().gles.hasDiscardFramebuffer && m_ActiveFramebuffer == m_BackBufferFramebuffer)
        InvalidateAttachments(0, true);
}

void FramebufferGLES::RebindAfterChange()
{
    // The pending setup is repaired first because the bind below may use it. If only the pending
    // setup lost a surface, nothing is bound yet and the back buffer waits for Prepare.
    if (m_PendingChanged)
    {
        m_Pending = m_BackBufferSetup;
        m_PendingFramebuffer = m_BackBufferFramebuffer;
        m_PendingValid = true;
        m_PendingViewport = FullRectOf(m_Pending);
        m_PendingScissor = m_PendingViewport;
        m_NeedsPrepare = true;
    }
    // Binding also overwrites m_Active, so it no longer points at the lost surface.
    if (m_ActiveChanged)
        Bind(m_PendingValid ? kPending : kBackBuffer);
    m_ActiveChanged = false;
    m_PendingChanged = false;
}

void FramebufferGLES::DestroySurface(RenderSurfaceGLES* surface)
{
    // Detaching comes first: it needs the surface's object ids and moves rendering off its
    // framebuffers before the objects are deleted.
    DetachSurface(surface);
    if (surface->textureID.IsValid())
        m_Device.DeleteTexture(surface->textureID);
    if (surface->renderbuffer != 0)
        m_Layer.DeleteRenderbuffer(surface->renderbuffer);
    // The separate stencil buffer goes with its depth buffer rather than being left allocated.
    if (surface->stencilRenderbuffer != 0)
        m_Layer.DeleteRenderbuffer(surface->stencilRenderbuffer);
}

void FramebufferGLES::DetachSurface(RenderSurfaceGLES* surface)
{
    m_Contexts.NotifySurfaceDestroyed(surface);
    m_Device.ForgetPendingMipmapTarget(surface);
    DeleteFramebuffersUsing(surface->textureID.value, surface->renderbuffer, surface->stencilRenderbuffer);

    // Deleting the bound framebuffer makes GL fall back to 0, so the binding is read again rather
    // than assumed.
    m_ActiveFramebuffer = m_Layer.GetBoundFramebuffer(kDrawFramebuffer);
    m_PendingChanged = m_Pending.Names(surface);
    m_ActiveChanged = m_Active.Names(surface);
    m_PendingValid = !m_PendingChanged;
    m_ActiveValid = !m_ActiveChanged;
    if (m_PendingChanged)
        ErrorStringF("RenderTexture warning: Destroying active render texture. Switching to main context.");
    // Replaces each setup that still names the surface, so this has to happen before the caller
    // frees it.
    RebindAfterChange();
}

void FramebufferGLES::UncacheFramebuffer(uint32_t framebuffer)
{
    // Matched by framebuffer and not by key, since several setups can be registered with the same
    // one.
    std::erase_if(m_Cache, [framebuffer](const auto& entry) { return entry.second == framebuffer; });
}

void FramebufferGLES::ForgetSurface(const RenderSurfaceGLES* surface)
{
    // Closes the gap the surface leaves: colours A, S, B with S removed become A, B, null and the
    // count drops from 3 to 2.
    const auto removeFrom = [surface](RenderTargetSetupGLES& setup) {
        bool changed = false;
        int kept = 0;
        for (int i = 0; i < setup.colorCount && i < RenderTargetSetupGLES::kMaxColors; ++i)
        {
            if (setup.color[i] == surface)
                changed = true;
            else
                setup.color[kept++] = setup.color[i];
        }
        for (int i = kept; i < setup.colorCount && i < RenderTargetSetupGLES::kMaxColors; ++i)
            setup.color[i] = nullptr;
        setup.colorCount = kept;
        if (setup.depth == surface)
        {
            setup.depth = nullptr;
            changed = true;
        }
        return changed;
    };
    // The flags accumulate, as several surfaces may go before this context is current again;
    // RebindAfterChange resets them.
    m_PendingChanged |= removeFrom(m_Pending);
    m_ActiveChanged |= removeFrom(m_Active);
    // The ids are copied because the surface may no longer exist when they are processed. No GL
    // call is made here, as it would reach the context that is current now.
    m_DeletedTextures.push_back(surface->textureID.value);
    m_DeletedRenderbuffers.push_back(surface->renderbuffer);
    m_DeletedRenderbuffers.push_back(surface->stencilRenderbuffer);
}

void FramebufferGLES::ProcessDeferredDeletes()
{
    // Needs this context to be current, since framebuffer objects belong to one context.
    for (uint32_t texture : m_DeletedTextures)
        DeleteFramebuffersUsing(texture, 0, 0);
    for (uint32_t renderbuffer : m_DeletedRenderbuffers)
        DeleteFramebuffersUsing(0, renderbuffer, 0);
    // Emptied so that a name GL hands out again later does not cost its new owner a framebuffer.
    m_DeletedTextures.clear();
    m_DeletedRenderbuffers.clear();
}

void FramebufferGLES::Release()
{
    // The setups and the back buffer's framebuffer id stay as they are; SetBackBuffer puts the
    // back-buffer entry into the cache again.
    m_Cache.clear();
}

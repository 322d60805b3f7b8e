#pragma once

#include "Runtime/GraphicsDevice/GLES/RenderSurfaceGLES.h"
#include "Runtime/GraphicsDevice/GLES/RenderTargetSetupGLES.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class GLCallLayer;
class GLESContextMap;

// What a context's framebuffers need of the device: its clear operation (with its own colour and
// depth write state), its list of targets whose mip maps are generated after rendering, and its
// texture deletion.
class FramebufferDeviceGLES
{
public:
    virtual ~FramebufferDeviceGLES() = default;
    // Which: 1 colour, 2 depth, 4 stencil.
    virtual void ClearTarget(uint32_t which, const float color[4], float depth, int32_t stencil) = 0;
    virtual void AddPendingMipmapTarget(RenderSurfaceGLES* surface) = 0;
    virtual void ForgetPendingMipmapTarget(RenderSurfaceGLES* surface) = 0;
    virtual void DeleteTexture(TextureID texture) = 0;
};

// The framebuffer objects of one GL context, cached by what they hold, and the lazy switching of
// render targets: a setup becomes pending when activated and is bound at the next prepare, so
// that switching back and forth costs no GL call, and contents that need neither loading nor
// keeping are discarded or cleared instead.
class FramebufferGLES
{
public:
    struct Rect
    {
        int32_t x;
        int32_t y;
        int32_t width;
        int32_t height;
        bool operator==(const Rect& other) const = default;
    };
    enum Which
    {
        kBackBuffer = 0,
        kPending = 1,
        kActive = 2,
    };

    FramebufferGLES(GLCallLayer& layer, GLESContextMap& contexts, FramebufferDeviceGLES& device);
    ~FramebufferGLES();
    FramebufferGLES(const FramebufferGLES&) = delete;
    FramebufferGLES& operator=(const FramebufferGLES&) = delete;

    // The back buffer's framebuffer (-1: make one from the back-buffer surfaces).
    void SetupBackBuffer(uint32_t framebuffer);
    void SetupBackBuffer(uint32_t framebuffer, const RenderSurfaceGLES& color, const RenderSurfaceGLES& depth);
    void SetBackBuffer();

    uint32_t GetFramebuffer(const RenderTargetSetupGLES& setup);
    uint32_t GetColorFramebuffer(RenderSurfaceGLES* color);
    uint32_t GetDepthFramebuffer(RenderSurfaceGLES* depth);
    void CacheFramebuffer(const RenderTargetSetupGLES& setup, uint32_t framebuffer);

    void Activate(const RenderTargetSetupGLES& setup);
    void ActivateStored(Which which, bool discard);
    void Bind(Which which);
    void SetViewport(const Rect& rect);
    void SetScissor(const Rect& rect);
    void MarkDirty();
    // Binds a pending setup and applies its load actions; before any draw, clear or read.
    void Prepare();
    void Clear(uint32_t which, const float color[4], float depth, int32_t stencil);
    void MarkDiscardable(const RenderSurfaceGLES* surface);
    // Per-colour flags as bits.
    void InvalidateAttachments(uint32_t colorFlags, bool depth);
    void InvalidateBackBufferDepth();

    void DestroySurface(RenderSurfaceGLES* surface);
    // A surface over objects the platform owns goes: the setups forget it and the framebuffers
    // made over its objects are deleted, but the objects stay.
    void DetachSurface(RenderSurfaceGLES* surface);
    // The platform is about to delete a framebuffer it registered with CacheFramebuffer: the cache
    // forgets it without deleting it.
    void UncacheFramebuffer(uint32_t framebuffer);
    // A surface destroyed while another context was current: dropped from the setups now, its
    // framebuffers deleted when this context is current again.
    void ForgetSurface(const RenderSurfaceGLES* surface);
    void ProcessDeferredDeletes();
    // After the context is lost: the framebuffers are forgotten, not deleted.
    void Release();

    uint32_t GetBackBufferFramebuffer() const { return m_BackBufferFramebuffer; }
    uint32_t GetActiveFramebuffer() const { return m_ActiveFramebuffer; }
    const RenderTargetSetupGLES& GetPendingSetup() const { return m_Pending; }
    const RenderTargetSetupGLES& GetActiveSetup() const { return m_Active; }
    RenderSurfaceGLES& GetBackBufferColor() { return m_BackBufferColor; }
    RenderSurfaceGLES& GetBackBufferDepth() { return m_BackBufferDepth; }
    bool IsPendingValid() const { return m_PendingValid; }
    bool NeedsPrepare() const { return m_NeedsPrepare; }
    size_t GetCachedFramebufferCount() const { return m_Cache.size(); }

private:
    uint32_t CreateFramebuffer(const RenderTargetSetupGLES& setup);
    void AttachColor(int index, const RenderSurfaceGLES& surface, const RenderTargetSetupGLES& setup);
    void AttachDepth(const RenderSurfaceGLES& surface);
    void SetDrawBuffersFor(const RenderTargetSetupGLES& setup);
    void LabelFramebuffer(uint32_t framebuffer, const RenderTargetSetupGLES& setup);
    void CheckComplete(uint32_t framebuffer);
    void ApplyViewportAndScissor();
    // Deletes every cached framebuffer that holds the texture id or renderbuffer; true when the
    // framebuffer bound before was among them.
    bool DeleteFramebuffersUsing(uint32_t textureId, uint32_t renderbuffer, uint32_t stencilRenderbuffer);
    // After a surface left the setups: binds what is still valid, and makes the back buffer
    // pending when the pending setup lost a surface.
    void RebindAfterChange();
    void BuildBackBufferSetup();
    Rect FullRectOf(const RenderTargetSetupGLES& setup) const;

    std::map<RenderTargetKeyGLES, uint32_t> m_Cache;
    RenderTargetSetupGLES m_BackBufferSetup;
    RenderTargetSetupGLES m_Active;
    uint32_t m_ActiveFramebuffer = 0;
    Rect m_GLViewport = {};
    Rect m_GLScissor = {};
    bool m_ViewportCached = false;
    bool m_ScissorCached = false;
    bool m_ActiveValid = false;
    RenderTargetSetupGLES m_Pending;
    uint32_t m_PendingFramebuffer = 0;
    Rect m_PendingViewport = {};
    Rect m_PendingScissor = {};
    bool m_PendingValid = false;
    bool m_BackBufferInUse = false;
    GLESContextMap& m_Contexts;
    GLCallLayer& m_Layer;
    FramebufferDeviceGLES& m_Device;
    uint32_t m_BackBufferFramebuffer = 0;
    RenderSurfaceGLES m_BackBufferColor = {};
    RenderSurfaceGLES m_BackBufferDepth = {};
    bool m_NeedsPrepare = false;
    // Whether the active and pending setups lost a surface since the last rebind.
    bool m_ActiveChanged = false;
    bool m_PendingChanged = false;
    std::vector<uint32_t> m_DeletedTextures;
    std::vector<uint32_t> m_DeletedRenderbuffers;
};

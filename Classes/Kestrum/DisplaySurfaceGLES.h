#pragma once

#include <cstdint>
#include <vector>

struct RenderSurfaceBase;

// The OpenGL ES buffers of one display: the system drawable (a colour renderbuffer whose storage
// comes from the display's layer), an optional offscreen target texture of another size, an
// optional multisampled framebuffer and the depth buffer, and the per-frame resolve, discard and
// present over them.

// Which OpenGL ES features the surfaces may use; written once when graphics start.
struct SurfaceCapabilitiesGLES
{
    bool supportsDiscard = false;
    bool supportsMSAA = false;
    bool supportsPackedDepthStencil = false;
};
extern SurfaceCapabilitiesGLES surfaceCapabilities;

// Sets the capabilities for API 2 or 3: OpenGL ES 3 has all of them, OpenGL ES 2 asks hasExtension
// for "GL_EXT_discard_framebuffer", "GL_APPLE_framebuffer_multisample" and
// "GL_OES_packed_depth_stencil". Other APIs end the process.
using HasExtensionFunction = bool (*)(const char* name);
void InitRenderingGLES(int32_t api, HasExtensionFunction hasExtension);

// Prints the pending GL error of the current context, if any, and carries on.
void CheckGLError(const char* file, int line);
#define CHECK_GL_ERROR() CheckGLError(__FILE__, __LINE__)

// What stands in for the system's drawable layer: the size its storage is allocated at.
struct SystemLayerGLES
{
    int32_t width = 0;
    int32_t height = 0;
    bool opaque = false;
};

struct KestrumDisplaySurfaceGLES
{
    // The engine's surfaces over the buffers: what it renders into (the multisampled buffer, else
    // the target, else the system buffer) and, while a target or multisampled buffer exists, the
    // system buffer the frame is copied into.
    RenderSurfaceBase* renderColorBuffer = nullptr;
    RenderSurfaceBase* renderDepthBuffer = nullptr;
    RenderSurfaceBase* systemColorBuffer = nullptr;
    RenderSurfaceBase* systemDepthBuffer = nullptr;
    uint32_t targetWidth = 0;
    uint32_t targetHeight = 0;
    uint32_t systemWidth = 0;
    uint32_t systemHeight = 0;
    int32_t sampleCount = 0;
    // The target is wanted even at the system size (it backs a texture the engine reads).
    int32_t usesCVCache = 0;
    // Kept for the display's colour choice; OpenGL ES surfaces draw the same either way.
    int32_t srgbOutput = 0;
    int32_t noDepthStencil = 0;
    int32_t screenshotAllowed = 0;
    int32_t api = 0;

    SystemLayerGLES* layer = nullptr;
    // The EGL context the buffers belong to.
    void* context = nullptr;
    uint32_t systemFramebuffer = 0;
    uint32_t systemColorRenderbuffer = 0;
    uint32_t targetFramebuffer = 0;
    uint32_t targetColorTexture = 0;
    uint32_t msaaFramebuffer = 0;
    uint32_t msaaColorRenderbuffer = 0;
    // The target texture after the multisampled buffer resolved into it; only with both.
    RenderSurfaceBase* resolvedTargetBuffer = nullptr;
    uint32_t depthRenderbuffer = 0;
    uint32_t glColorFormat = 0;
    uint32_t glDepthFormat = 0;
};

// Makes a context current for a scope and restores the previous one when it changed.
class ScopedGLContext
{
public:
    explicit ScopedGLContext(void* context);
    explicit ScopedGLContext(const KestrumDisplaySurfaceGLES& surface);
    ~ScopedGLContext();
    ScopedGLContext(const ScopedGLContext&) = delete;
    ScopedGLContext& operator=(const ScopedGLContext&) = delete;

private:
    void* m_Previous = nullptr;
    bool m_Changed = false;
};

void SetCurrentGLContext(void* context);
void* GetCurrentGLContext();
// A new context of the API (2 or 3) in the parent's share group; without a parent, in a group of
// its own. Null when it cannot be made.
void* CreateSharedContext(void* parent, int32_t api);

// Each build releases its group first; each one that leaves a framebuffer checks it is complete and
// logs when it is not.
void BuildSystemBuffersGLES(KestrumDisplaySurfaceGLES& surface);
void ReleaseSystemBuffersGLES(KestrumDisplaySurfaceGLES& surface);
void BuildTargetBuffersGLES(KestrumDisplaySurfaceGLES& surface);
void ReleaseTargetBuffersGLES(KestrumDisplaySurfaceGLES& surface);
void BuildDepthBufferGLES(KestrumDisplaySurfaceGLES& surface);
void ReleaseDepthBufferGLES(KestrumDisplaySurfaceGLES& surface);

// Whether the surface multisamples: the feature exists and more than one sample is asked for.
bool SurfaceUsesMSAA(const KestrumDisplaySurfaceGLES& surface);
// The framebuffer the engine renders into: the multisampled one, else the target, else the system one.
uint32_t RenderFramebufferGLES(const KestrumDisplaySurfaceGLES& surface);
bool IsRenderFramebufferCompleteGLES(const KestrumDisplaySurfaceGLES& surface);

// End of frame: resolves the multisampled buffer into the target (or the system framebuffer) and
// discards what need not be written back. The copy of a target into the system buffers is the
// engine's and follows this.
void ResolveAndDiscardGLES(KestrumDisplaySurfaceGLES& surface);
void DiscardAfterPresentGLES(KestrumDisplaySurfaceGLES& surface);
void PresentSystemBufferGLES(KestrumDisplaySurfaceGLES& surface);
// The frame the system buffers present, as 8-bit RGBA rows top-down: with multisampling or a target
// of another size it is only there once resolved or copied, as the buffers rendered into are
// discarded after the present. False, with an error logged, when it cannot be read.
bool ReadSystemBufferGLES(const KestrumDisplaySurfaceGLES& surface, int32_t& width, int32_t& height,
                          std::vector<uint8_t>& pixels);

/*
 * Builds, presents and releases the OpenGL ES buffers of a display surface: a system framebuffer
 * that is shown, an optional target texture at another size, an optional multisampled framebuffer
 * and a depth buffer. InitRenderingGLES sets the capabilities first. The system buffers are then
 * built before the target ones and the depth buffer last, since later steps read the formats and
 * framebuffer names stored by earlier ones. In a frame the multisampled image is resolved, the
 * system framebuffer presented, and contents no longer needed discarded. A name of 0 in the
 * surface means that the buffer does not exist, and the functions choose their path by it.
 */
#include "Classes/Kestrum/DisplaySurfaceGLES.h"

#include "Classes/Kestrum/RenderingAPISelection.h"
#include "Platform/Shell/DrawableStorage.h"
#include "Platform/Shell/GLESContext.h"
#include "Platform/Shell/SdlHost.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Utilities/CommandLine.h"
#include "Runtime/GraphicsDevice/GLES/GLHeaders.h"

#include <EGL/egl.h>
#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <string>

// Shared by all surfaces and filled by InitRenderingGLES. The build and discard steps read it, so
// it has to be set before the first surface is built.
SurfaceCapabilitiesGLES surfaceCapabilities;

namespace
{
// The multisampled colour storage takes this format through the surface's glColorFormat. The
// system renderbuffer uses it only when its storage is shrunk to nothing, because the layer
// chooses the format of the live storage.
constexpr GLenum kSurfaceColorFormat = 0x8058;
// With the packed format one renderbuffer serves as both the depth and the stencil attachment. The
// depth-only format below is the fallback, and a surface built with it has no stencil attachment.
constexpr GLenum kPackedDepthStencilFormat = 0x88F0;
constexpr GLenum kDepthOnlyFormat = 0x81A6;

// The GL functions of the display buffers, looked up once; the extension ones stay null where the
// driver lacks them.
struct DisplaySurfaceCalls
{
    PFNGLGETERRORPROC getError;
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer;
    PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D;
    PFNGLGENTEXTURESPROC genTextures;
    PFNGLBINDTEXTUREPROC bindTexture;
    PFNGLDELETETEXTURESPROC deleteTextures;
    PFNGLTEXPARAMETERIPROC texParameteri;
    PFNGLTEXIMAGE2DPROC texImage2D;
    PFNGLGETINTEGERVPROC getIntegerv;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC renderbufferStorageMultisample;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEAPPLEPROC renderbufferStorageMultisampleAPPLE;
    PFNGLINVALIDATEFRAMEBUFFERPROC invalidateFramebuffer;
    PFNGLDISCARDFRAMEBUFFEREXTPROC discardFramebufferEXT;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer;
    PFNGLRESOLVEMULTISAMPLEFRAMEBUFFERAPPLEPROC resolveMultisampleFramebufferAPPLE;
    PFNGLREADPIXELSPROC readPixels;
    PFNGLPIXELSTOREIPROC pixelStorei;
};

// The slot's own type decides the cast, so nothing checks that the name fits it: a name paired
// with the wrong slot compiles and then calls through a wrong prototype.
template<typename Function>
void LookUp(Function& slot, const char* name)
{
    slot = reinterpret_cast<Function>(eglGetProcAddress(name));
}

// The table is filled on the first call and kept for the rest of the process. A function that was
// null then stays null, as no later call looks it up again.
const DisplaySurfaceCalls& Calls()
{
    static const DisplaySurfaceCalls calls = [] {
        DisplaySurfaceCalls c = {};
        LookUp(c.getError, "glGetError");
        LookUp(c.genFramebuffers, "glGenFramebuffers");
        LookUp(c.bindFramebuffer, "glBindFramebuffer");
        LookUp(c.deleteFramebuffers, "glDeleteFramebuffers");
        LookUp(c.checkFramebufferStatus, "glCheckFramebufferStatus");
        LookUp(c.genRenderbuffers, "glGenRenderbuffers");
        LookUp(c.bindRenderbuffer, "glBindRenderbuffer");
        LookUp(c.deleteRenderbuffers, "glDeleteRenderbuffers");
        LookUp(c.renderbufferStorage, "glRenderbufferStorage");
        LookUp(c.framebufferRenderbuffer, "glFramebufferRenderbuffer");
        LookUp(c.framebufferTexture2D, "glFramebufferTexture2D");
        LookUp(c.genTextures, "glGenTextures");
        LookUp(c.bindTexture, "glBindTexture");
        LookUp(c.deleteTextures, "glDeleteTextures");
        LookUp(c.texParameteri, "glTexParameteri");
        LookUp(c.texImage2D, "glTexImage2D");
        LookUp(c.getIntegerv, "glGetIntegerv");
        LookUp(c.renderbufferStorageMultisample, "glRenderbufferStorageMultisample");
        LookUp(c.renderbufferStorageMultisampleAPPLE, "glRenderbufferStorageMultisampleAPPLE");
        LookUp(c.invalidateFramebuffer, "glInvalidateFramebuffer");
        LookUp(c.discardFramebufferEXT, "glDiscardFramebufferEXT");
        LookUp(c.blitFramebuffer, "glBlitFramebuffer");
        LookUp(c.resolveMultisampleFramebufferAPPLE, "glResolveMultisampleFramebufferAPPLE");
        LookUp(c.readPixels, "glReadPixels");
        LookUp(c.pixelStorei, "glPixelStorei");
        return c;
    }();
    return calls;
}

// Does not return, so code after a call to it can rely on the condition that was checked.
void AbortOnAssertion(const char* function, const char* expression)
{
    ErrorStringF("Assertion failed in %s (%s:%d): %s", function, __FILE__, __LINE__, expression);
    std::abort();
}

// On OpenGL ES 3 the GL_FRAMEBUFFER target sets the read binding together with the draw binding. A
// caller that needs two different framebuffers has to bind the separate targets itself, as
// ResolveAndDiscardGLES does.
void BindDrawFramebuffer(uint32_t framebuffer)
{
    Calls().bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    CHECK_GL_ERROR();
}

// Setting the name back to 0 makes a second release harmless and tells RenderFramebufferGLES and
// the frame steps that the framebuffer is gone.
void DeleteFramebufferName(uint32_t& framebuffer)
{
    if (framebuffer == 0)
        return;
    Calls().deleteFramebuffers(1, &framebuffer);
    framebuffer = 0;
}

// Follows the same rule for renderbuffers: PresentSystemBufferGLES, for one, does nothing once the
// system renderbuffer's name is 0.
void DeleteRenderbufferName(uint32_t& renderbuffer)
{
    if (renderbuffer == 0)
        return;
    Calls().deleteRenderbuffers(1, &renderbuffer);
    renderbuffer = 0;
}

// Logs a framebuffer that cannot be drawn into: nothing rendered to it would show.
void CheckBoundFramebuffer(const char* what)
{
    // The result is only logged. The build goes on and keeps its names, so a caller that needs the
    // answer asks IsRenderFramebufferCompleteGLES.
    const GLenum status = Calls().checkFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        ErrorStringF("The display's %s framebuffer is incomplete (status 0x%04X)", what, status);
}

// Multisampled storage exists on OpenGL ES 3, or on OpenGL ES 2 with the multisample extension
// together with the discard one; the surface multisamples only where it does.
bool CanAllocateMultisampled(const KestrumDisplaySurfaceGLES& surface)
{
    if (surface.api >= kShellRenderingAPIGLES3)
        return Calls().renderbufferStorageMultisample != nullptr;
    return surfaceCapabilities.supportsDiscard && Calls().renderbufferStorageMultisampleAPPLE != nullptr;
}

// Works on the renderbuffer bound at the time, and only after CanAllocateMultisampled has said
// yes, as the function pointers are not tested here. Colour and depth both come through here with
// the same size and sample count, which a framebuffer needs to be complete when its attachments
// are multisampled renderbuffers.
void AllocateMultisampled(const KestrumDisplaySurfaceGLES& surface, GLenum format)
{
    const auto width = static_cast<GLsizei>(surface.targetWidth);
    const auto height = static_cast<GLsizei>(surface.targetHeight);
    if (surface.api >= kShellRenderingAPIGLES3)
        Calls().renderbufferStorageMultisample(GL_RENDERBUFFER, surface.sampleCount, format, width, height);
    else
        Calls().renderbufferStorageMultisampleAPPLE(GL_RENDERBUFFER, surface.sampleCount, format, width, height);
    CHECK_GL_ERROR();
}

// The end-of-frame steps bind framebuffers behind the rendering device, which keeps the bindings it
// made and reads and draws by them next: each step puts the draw and read bindings back.
class FramebufferBindingsKept
{
public:
    // Has to be created after the surface's context is current and before the step binds anything,
    // because it records the bindings of whichever context is current. Plain OpenGL ES 2 has a
    // single framebuffer binding, so the read binding is asked for only on version 3.
    explicit FramebufferBindingsKept(const KestrumDisplaySurfaceGLES& surface)
        : m_SeparateRead(surface.api >= kShellRenderingAPIGLES3)
    {
        Calls().getIntegerv(GL_FRAMEBUFFER_BINDING, &m_Draw);
        if (m_SeparateRead)
            Calls().getIntegerv(GL_READ_FRAMEBUFFER_BINDING, &m_Read);
    }
    ~FramebufferBindingsKept()
    {
        if (!m_SeparateRead)
        {
            Calls().bindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_Draw));
            return;
        }
        // The two targets are restored one by one, because a bind to GL_FRAMEBUFFER would
        // overwrite the read binding with the draw one.
        Calls().bindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(m_Read));
        Calls().bindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(m_Draw));
    }
    FramebufferBindingsKept(const FramebufferBindingsKept&) = delete;
    FramebufferBindingsKept& operator=(const FramebufferBindingsKept&) = delete;

private:
    bool m_SeparateRead;
    GLint m_Draw = 0;
    GLint m_Read = 0;
};

// Invalidates attachments of a framebuffer target when the context can.
void DiscardAttachments(const KestrumDisplaySurfaceGLES& surface, GLenum target, const GLenum* attachments,
                        GLsizei count)
{
    // Discarding is only a hint that the contents are no longer needed. On OpenGL ES 2 without the
    // extension nothing happens and the picture is the same.
    if (surface.api >= kShellRenderingAPIGLES3)
        Calls().invalidateFramebuffer(target, count, attachments);
    else if (surface.api == kShellRenderingAPIGLES2 && surfaceCapabilities.supportsDiscard &&
             Calls().discardFramebufferEXT != nullptr)
        Calls().discardFramebufferEXT(target, count, attachments);
    CHECK_GL_ERROR();
}

// The layer gives the bound renderbuffer its storage: colour of the layer's size, in the byte order
// the host's drawables have (logged when it is first chosen and whenever it changes).
void AttachLayerStorage(const SystemLayerGLES& layer)
{
    // The command line option keeps the drawable to plain RGBA storage; otherwise B, G, R, A is
    // preferred, and the order that comes back says which one was obtained.
    const shell::DrawableStorageChoice choice = HasCommandLineOption("no-extensions")
                                                    ? shell::DrawableStorageChoice::kRGBAOnly
                                                    : shell::DrawableStorageChoice::kPreferBGRA;
    const shell::DrawablePixelOrder order = shell::AllocateDrawableStorage(layer.width, layer.height, choice);
    CHECK_GL_ERROR();
    static int s_LoggedOrder = -1;
    if (layer.width > 0 && s_LoggedOrder != static_cast<int>(order))
        PrintConsole("The display renders into %s\n", order == shell::DrawablePixelOrder::kBGRA
                                                          ? "B, G, R, A storage"
                                                          : "RGBA storage (the context offers no B, G, R, A target)");
    // A layer without width neither logs nor records an order, so the first message waits for a
    // layer that has a size.
    if (layer.width > 0)
        s_LoggedOrder = static_cast<int>(order);
}
}

// On OpenGL ES 3 the three capabilities are taken as present and hasExtension is never called. On
// OpenGL ES 2 each one depends on its own extension, so a context may, for example, multisample
// but lack packed depth and stencil.
void InitRenderingGLES(int32_t api, HasExtensionFunction hasExtension)
{
    if (api != kShellRenderingAPIGLES2 && api != kShellRenderingAPIGLES3)
        AbortOnAssertion(__func__, "api == apiOpenGLES2 || api == apiOpenGLES3");
    if (api == kShellRenderingAPIGLES3)
    {
        surfaceCapabilities = {true, true, true};
        return;
    }
    surfaceCapabilities.supportsDiscard = hasExtension("GL_EXT_discard_framebuffer");
    surfaceCapabilities.supportsMSAA = hasExtension("GL_APPLE_framebuffer_multisample");
    surfaceCapabilities.supportsPackedDepthStencil = hasExtension("GL_OES_packed_depth_stencil");
}

// Takes one error from GL, which clears it, and logs it with the caller's position. The error may
// stem from any GL call since the last check, not just the one directly above the caller's line.
void CheckGLError(const char* file, int line)
{
    const GLenum error = Calls().getError != nullptr ? Calls().getError() : GL_NO_ERROR;
    if (error != GL_NO_ERROR)
        PrintConsole("OpenGLES error 0x%04X in %s:%i\n", error, file, line);
}

// Makes the context current without any EGL surface, so drawing has to go to framebuffer objects.
// A null context releases the current one, and without a main display the call does nothing.
void SetCurrentGLContext(void* context)
{
    void* display = shell::GetMainGLESDisplay();
    if (display == nullptr)
        return;
    eglMakeCurrent(static_cast<EGLDisplay>(display), EGL_NO_SURFACE, EGL_NO_SURFACE,
                   context != nullptr ? static_cast<EGLContext>(context) : EGL_NO_CONTEXT);
}

void* GetCurrentGLContext()
{
    const EGLContext context = eglGetCurrentContext();
    return context != EGL_NO_CONTEXT ? context : nullptr;
}

// Turns the engine's API value into a major version: OpenGL ES 3 and above ask for 3, everything
// below asks for 2.
void* CreateSharedContext(void* parent, int32_t api)
{
    return shell::CreateSharedGLESContext(parent, api >= kShellRenderingAPIGLES3 ? 3 : 2);
}

// Switches only when a context is given and it is not already current. Scopes can therefore nest
// cheaply: a build function opens one, the release function it calls opens another, and the inner
// one neither switches nor restores.
ScopedGLContext::ScopedGLContext(void* context) : m_Previous(GetCurrentGLContext())
{
    if (context != nullptr && context != m_Previous)
    {
        SetCurrentGLContext(context);
        m_Changed = true;
    }
}

ScopedGLContext::ScopedGLContext(const KestrumDisplaySurfaceGLES& surface) : ScopedGLContext(surface.context) {}

ScopedGLContext::~ScopedGLContext()
{
    if (!m_Changed)
        return;
    void* display = shell::GetMainGLESDisplay();
    const EGLContext previous = m_Previous != nullptr ? static_cast<EGLContext>(m_Previous) : EGL_NO_CONTEXT;
    // Going on would send the caller's next GL calls to the wrong context, where the same numbers
    // can name other objects, so a failed restore ends the process.
    if (display == nullptr ||
        eglMakeCurrent(static_cast<EGLDisplay>(display), EGL_NO_SURFACE, EGL_NO_SURFACE, previous) != EGL_TRUE)
        AbortOnAssertion(__func__, "the previous GL context could not be restored");
}

// Sample counts of 0 and 1 both mean no multisampling. BuildTargetBuffersGLES sets the count to 0
// when it cannot allocate the storage, and from then on this returns false for the surface.
bool SurfaceUsesMSAA(const KestrumDisplaySurfaceGLES& surface)
{
    return surfaceCapabilities.supportsMSAA && surface.sampleCount > 1;
}

// Picks the framebuffer the scene is drawn into: the multisampled one first, then the target, then
// the system one. The result is 0 when none of them has been built.
uint32_t RenderFramebufferGLES(const KestrumDisplaySurfaceGLES& surface)
{
    if (surface.msaaFramebuffer != 0)
        return surface.msaaFramebuffer;
    return surface.targetFramebuffer != 0 ? surface.targetFramebuffer : surface.systemFramebuffer;
}

// Leaves the framebuffer it checked bound in the surface's context. A surface with nothing built
// counts as incomplete without any GL call.
bool IsRenderFramebufferCompleteGLES(const KestrumDisplaySurfaceGLES& surface)
{
    const uint32_t framebuffer = RenderFramebufferGLES(surface);
    if (framebuffer == 0)
        return false;
    ScopedGLContext scope(surface);
    BindDrawFramebuffer(framebuffer);
    return Calls().checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Can be called again for a surface that already has buffers, for instance after a change of size,
// as the old ones are released first. The colour format stored here is read later by
// BuildTargetBuffersGLES, so this function has to run before it.
void BuildSystemBuffersGLES(KestrumDisplaySurfaceGLES& surface)
{
    ScopedGLContext scope(surface);
    ReleaseSystemBuffersGLES(surface);
    if (surface.layer != nullptr)
        surface.layer->opaque = true;
    surface.glColorFormat = kSurfaceColorFormat;

    const DisplaySurfaceCalls& gl = Calls();
    gl.genRenderbuffers(1, &surface.systemColorRenderbuffer);
    gl.bindRenderbuffer(GL_RENDERBUFFER, surface.systemColorRenderbuffer);
    // The layer's storage goes to the renderbuffer bound just above. Without a layer the
    // renderbuffer gets no storage here, and the check at the end logs the framebuffer as
    // incomplete.
    if (surface.layer != nullptr)
        AttachLayerStorage(*surface.layer);

    gl.genFramebuffers(1, &surface.systemFramebuffer);
    BindDrawFramebuffer(surface.systemFramebuffer);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, surface.systemColorRenderbuffer);
    CHECK_GL_ERROR();
    CheckBoundFramebuffer("system");
}

// What happens to the depth buffer depends on the order of release. While a target or multisampled
// framebuffer exists, the depth buffer belongs to that one and survives; once
// ReleaseTargetBuffersGLES has cleared both names, it is deleted here too.
void ReleaseSystemBuffersGLES(KestrumDisplaySurfaceGLES& surface)
{
    ScopedGLContext scope(surface);
    const DisplaySurfaceCalls& gl = Calls();
    gl.bindRenderbuffer(GL_RENDERBUFFER, 0);
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    if (surface.systemColorRenderbuffer != 0)
    {
        gl.bindRenderbuffer(GL_RENDERBUFFER, surface.systemColorRenderbuffer);
        // Detaching the layer leaves the renderbuffer without storage.
        gl.renderbufferStorage(GL_RENDERBUFFER, kSurfaceColorFormat, 0, 0);
        gl.bindRenderbuffer(GL_RENDERBUFFER, 0);
        DeleteRenderbufferName(surface.systemColorRenderbuffer);
    }
    // Without a target or multisampled framebuffer the depth buffer hung on the system framebuffer.
    if (surface.targetFramebuffer == 0 && surface.msaaFramebuffer == 0)
        DeleteRenderbufferName(surface.depthRenderbuffer);
    DeleteFramebufferName(surface.systemFramebuffer);
    CHECK_GL_ERROR();
}

// Adds up to two framebuffers to the system one. With a system size of 1920x1080 and a target of
// 1280x720 a colour texture of 1280x720 is made; with equal sizes and usesCVCache at 0 there is
// none, and rendering or the resolve goes straight to the system framebuffer. The multisampled
// framebuffer is decided separately and can exist with or without the texture.
void BuildTargetBuffersGLES(KestrumDisplaySurfaceGLES& surface)
{
    ScopedGLContext scope(surface);
    ReleaseTargetBuffersGLES(surface);
    const DisplaySurfaceCalls& gl = Calls();
    const auto width = static_cast<GLsizei>(surface.targetWidth);
    const auto height = static_cast<GLsizei>(surface.targetHeight);

    if (surface.targetWidth != surface.systemWidth || surface.targetHeight != surface.systemHeight ||
        surface.usesCVCache != 0)
    {
        // The 2D texture binding found here is put back at the end of the block, so code that
        // relies on its own bound texture is not disturbed.
        GLint previousTexture = 0;
        gl.getIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
        gl.genTextures(1, &surface.targetColorTexture);
        gl.bindTexture(GL_TEXTURE_2D, surface.targetColorTexture);
        // The texture has a single level, so the minifying filter must not ask for mipmaps. OpenGL
        // ES 2 also requires clamping for sizes that are not powers of two; otherwise the texture
        // would sample as black.
        gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.texParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl.texImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        CHECK_GL_ERROR();

        gl.genFramebuffers(1, &surface.targetFramebuffer);
        BindDrawFramebuffer(surface.targetFramebuffer);
        gl.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface.targetColorTexture, 0);
        CHECK_GL_ERROR();
        CheckBoundFramebuffer("target");
        gl.bindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    }

    if (!SurfaceUsesMSAA(surface))
        return;
    // A multisampled renderbuffer without storage would leave the framebuffer incomplete: render
    // without multisampling instead.
    if (!CanAllocateMultisampled(surface))
    {
        surface.sampleCount = 0;
        return;
    }
    // The renderbuffer stays bound while the framebuffer is made, and AllocateMultisampled gives
    // it its storage. The storage has the target size, not the system size, so it matches what the
    // resolve copies.
    gl.genRenderbuffers(1, &surface.msaaColorRenderbuffer);
    gl.bindRenderbuffer(GL_RENDERBUFFER, surface.msaaColorRenderbuffer);
    gl.genFramebuffers(1, &surface.msaaFramebuffer);
    BindDrawFramebuffer(surface.msaaFramebuffer);
    AllocateMultisampled(surface, surface.glColorFormat);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, surface.msaaColorRenderbuffer);
    CHECK_GL_ERROR();
    CheckBoundFramebuffer("multisampled");
}

// Leaves the depth buffer alone: it has its own release function, and ReleaseSystemBuffersGLES
// deletes it as well when no target or multisampled framebuffer remains.
void ReleaseTargetBuffersGLES(KestrumDisplaySurfaceGLES& surface)
{
    ScopedGLContext scope(surface);
    const DisplaySurfaceCalls& gl = Calls();
    if (surface.targetColorTexture != 0)
        gl.deleteTextures(1, &surface.targetColorTexture);
    surface.targetColorTexture = 0;
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    DeleteFramebufferName(surface.targetFramebuffer);
    DeleteRenderbufferName(surface.msaaColorRenderbuffer);
    DeleteFramebufferName(surface.msaaFramebuffer);
    CHECK_GL_ERROR();
}

// Runs after the target buffers are built, because both the kind of storage and the framebuffer it
// is attached to depend on whether a multisampled or target framebuffer exists. When
// noDepthStencil is set, an earlier depth buffer is still released and none replaces it.
void BuildDepthBufferGLES(KestrumDisplaySurfaceGLES& surface)
{
    ScopedGLContext scope(surface);
    ReleaseDepthBufferGLES(surface);
    if (surface.noDepthStencil != 0)
        return;
    const DisplaySurfaceCalls& gl = Calls();
    const bool packed = surfaceCapabilities.supportsPackedDepthStencil;
    surface.glDepthFormat = packed ? kPackedDepthStencilFormat : kDepthOnlyFormat;
    gl.genRenderbuffers(1, &surface.depthRenderbuffer);
    gl.bindRenderbuffer(GL_RENDERBUFFER, surface.depthRenderbuffer);
    // The depth samples have to match the colour samples, so the test looks at the framebuffer
    // that really exists and not at the requested sample count.
    if (surface.msaaFramebuffer != 0)
        AllocateMultisampled(surface, surface.glDepthFormat);
    else
    {
        gl.renderbufferStorage(GL_RENDERBUFFER, surface.glDepthFormat, static_cast<GLsizei>(surface.targetWidth),
                               static_cast<GLsizei>(surface.targetHeight));
        CHECK_GL_ERROR();
    }

    BindDrawFramebuffer(RenderFramebufferGLES(surface));
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, surface.depthRenderbuffer);
    // The same renderbuffer is attached a second time for stencil, as OpenGL ES 2 has no combined
    // attachment point in its core.
    if (packed)
        gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, surface.depthRenderbuffer);
    CHECK_GL_ERROR();
    CheckBoundFramebuffer("depth-attached");
}

void ReleaseDepthBufferGLES(KestrumDisplaySurfaceGLES& surface)
{
    ScopedGLContext scope(surface);
    DeleteRenderbufferName(surface.depthRenderbuffer);
    CHECK_GL_ERROR();
}

// Moves the finished colour image from the multisampled framebuffer into the target, or into the
// system framebuffer when there is no target. It has to run before that image is used or
// presented, and does nothing for a surface without multisampling.
void ResolveAndDiscardGLES(KestrumDisplaySurfaceGLES& surface)
{
    if (surface.msaaFramebuffer == 0)
        return;
    ScopedGLContext scope(surface);
    // Declared after the context scope and so destroyed before it: the bindings are restored while
    // the surface's context is still current.
    const FramebufferBindingsKept bindings(surface);
    const DisplaySurfaceCalls& gl = Calls();
    gl.bindFramebuffer(GL_READ_FRAMEBUFFER, surface.msaaFramebuffer);
    gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER,
                       surface.targetFramebuffer != 0 ? surface.targetFramebuffer : surface.systemFramebuffer);
    const GLenum depthAndStencil[] = {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
    // Only colour is resolved, so depth and stencil can be dropped first, which spares tile-based
    // GPUs from writing them to memory.
    DiscardAttachments(surface, GL_READ_FRAMEBUFFER, depthAndStencil, 2);
    const auto width = static_cast<GLint>(surface.targetWidth);
    const auto height = static_cast<GLint>(surface.targetHeight);
    // Source and destination rectangles are identical because OpenGL ES 3 does not allow a
    // multisampled blit to scale or move the image. The extension call used on version 2 takes no
    // rectangles and works on the two bound framebuffers.
    if (surface.api >= kShellRenderingAPIGLES3)
        gl.blitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    else if (gl.resolveMultisampleFramebufferAPPLE != nullptr)
        gl.resolveMultisampleFramebufferAPPLE();
    CHECK_GL_ERROR();
}

// Belongs after the present. The multisampled and target framebuffers lose their colour too, so
// the next frame cannot build on what they held.
void DiscardAfterPresentGLES(KestrumDisplaySurfaceGLES& surface)
{
    if (!surfaceCapabilities.supportsDiscard)
        return;
    ScopedGLContext scope(surface);
    const FramebufferBindingsKept bindings(surface);
    const GLenum attachments[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
    if (surface.msaaFramebuffer != 0)
    {
        Calls().bindFramebuffer(GL_READ_FRAMEBUFFER, surface.msaaFramebuffer);
        DiscardAttachments(surface, GL_READ_FRAMEBUFFER, attachments, 3);
    }
    if (surface.targetFramebuffer != 0)
    {
        BindDrawFramebuffer(surface.targetFramebuffer);
        DiscardAttachments(surface, GL_FRAMEBUFFER, attachments, 3);
    }
    BindDrawFramebuffer(surface.systemFramebuffer);
    // Skips the first entry of the array, which leaves depth and stencil. The system colour is
    // kept because ReadSystemBufferGLES reads the presented frame from it.
    DiscardAttachments(surface, GL_FRAMEBUFFER, attachments + 1, 2);
}

// Shows what the system framebuffer holds, so a multisampled image must have been resolved
// beforehand. A surface without a context or system renderbuffer is skipped silently.
void PresentSystemBufferGLES(KestrumDisplaySurfaceGLES& surface)
{
    if (surface.context == nullptr || surface.systemColorRenderbuffer == 0)
        return;
    ScopedGLContext scope(surface);
    const FramebufferBindingsKept bindings(surface);
    Calls().bindRenderbuffer(GL_RENDERBUFFER, surface.systemColorRenderbuffer);
    // In a window the context presents the renderbuffer by showing the system framebuffer on the
    // window. Headless, the system renderbuffer is the drawable: binding it is all a present does,
    // and the frame is read back from the system framebuffer.
    std::string error;
    // A false result with an empty error text is not treated as a failure and logs nothing; only a
    // false result with a text is reported.
    if (!shell::SdlHost::PresentInWindow(surface.systemFramebuffer, static_cast<int32_t>(surface.systemWidth),
                                         static_cast<int32_t>(surface.systemHeight), error) &&
        !error.empty())
    {
        // Once a run: the next frames would fail alike.
        static bool s_Logged = false;
        if (!s_Logged)
            ErrorStringF("The window cannot show frames: %s", error.c_str());
        s_Logged = true;
    }
    CHECK_GL_ERROR();
}

// Gives the presented frame as tightly packed RGBA rows with the top row first. When there is
// nothing to read, the outputs are left untouched; when the GL read fails, the size and a buffer
// of that size have already been set, so only the return value tells whether the pixels count.
bool ReadSystemBufferGLES(const KestrumDisplaySurfaceGLES& surface, int32_t& width, int32_t& height,
                          std::vector<uint8_t>& pixels)
{
    const DisplaySurfaceCalls& gl = Calls();
    if (surface.context == nullptr || surface.systemFramebuffer == 0 || surface.systemWidth == 0 ||
        surface.systemHeight == 0 || gl.readPixels == nullptr || gl.pixelStorei == nullptr)
    {
        ErrorStringF("The display has no presented frame to read");
        return false;
    }
    ScopedGLContext scope(surface);
    const FramebufferBindingsKept bindings(surface);
    width = static_cast<int32_t>(surface.systemWidth);
    height = static_cast<int32_t>(surface.systemHeight);
    // Four bytes for each pixel: a frame of 3x2 has rows of 12 bytes and takes 24 bytes in all.
    const size_t rowBytes = static_cast<size_t>(width) * 4u;
    pixels.assign(rowBytes * static_cast<size_t>(height), 0);
    // OpenGL ES 2 has no separate read target, so there the framebuffer is bound to the common
    // one.
    gl.bindFramebuffer(surface.api >= kShellRenderingAPIGLES3 ? GL_READ_FRAMEBUFFER : GL_FRAMEBUFFER,
                       surface.systemFramebuffer);
    gl.pixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.readPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const GLenum error = gl.getError();
    if (error != GL_NO_ERROR)
    {
        ErrorStringF("The display's presented frame cannot be read (OpenGL ES error 0x%04X)", error);
        return false;
    }
    // GL rows run bottom-up; images top-down.
    std::vector<uint8_t> row(rowBytes);
    // Swaps rows from the outside in, using one spare row. With a height of 5, rows 0 and 4 and
    // then 1 and 3 change places, and row 2 stays; a height of 1 swaps nothing.
    for (int32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
    {
        uint8_t* upper = pixels.data() + static_cast<size_t>(top) * rowBytes;
        uint8_t* lower = pixels.data() + static_cast<size_t>(bottom) * rowBytes;
        std::copy(upper, upper + rowBytes, row.begin());
        std::copy(lower, lower + rowBytes, upper);
        std::copy(row.begin(), row.end(), lower);
    }
    return true;
}

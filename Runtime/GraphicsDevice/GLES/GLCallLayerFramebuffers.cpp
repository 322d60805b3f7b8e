// The call layer's framebuffer operations: draw buffers, completeness, blits and copies.

#include "Runtime/GraphicsDevice/GLES/GLCallLayer.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#ifndef GL_SCALED_RESOLVE_FASTEST_EXT
#define GL_SCALED_RESOLVE_FASTEST_EXT 0x90BA
#endif

namespace
{
// These are the call layer's own binding slots, passed to BindFramebuffer and GetBoundFramebuffer,
// not GL enums.
constexpr int kDrawFramebuffer = 0;
constexpr int kReadFramebuffer = 1;
}

// On ES every count goes through glDrawBuffers. Elsewhere a single buffer takes glDrawBuffer, and
// nothing is set when that entry point is null.
void GLCallLayer::SetDrawBuffers(int count, const uint32_t* buffers)
{
    AssertOwningThread();
    if (count > 1 || IsGfxLevelES(m_Level))
        gl.glDrawBuffers(count, buffers);
    else if (gl.glDrawBuffer != nullptr)
        gl.glDrawBuffer(buffers[0]);
}

// In a status query GL_FRAMEBUFFER means the draw binding, so the framebuffer is bound there for
// the check and the earlier one is put back afterwards.
bool GLCallLayer::CheckFramebufferComplete(uint32_t framebuffer)
{
    AssertOwningThread();
    const uint32_t previous = GetBoundFramebuffer(kDrawFramebuffer);
    BindFramebuffer(kDrawFramebuffer, framebuffer);
    const GLenum status = gl.glCheckFramebufferStatus(GL_FRAMEBUFFER);
    BindFramebuffer(kDrawFramebuffer, previous);
    return status == GL_FRAMEBUFFER_COMPLETE;
}

void GLCallLayer::BlitFramebuffer(uint32_t source, int sourceReadBuffer, uint32_t destination, uint32_t intermediate,
                                  const int32_t sourceRect[4], const int32_t destinationRect[4], int maskKind)
{
    AssertOwningThread();
    const GraphicsCapsGLES& caps = GetGraphicsCaps().gles;
    const uint32_t previousRead = GetBoundFramebuffer(kReadFramebuffer);
    const uint32_t previousDraw = GetBoundFramebuffer(kDrawFramebuffer);
    // GL_SAMPLES describes the draw framebuffer, so the source is bound for drawing just to read
    // its sample count.
    BindFramebuffer(kDrawFramebuffer, source);
    GLint samples = 0;
    gl.glGetIntegerv(GL_SAMPLES, &samples);
    if (caps.workaroundAMDGL45)
    {
        BindFramebuffer(kReadFramebuffer, previousRead);
        BindFramebuffer(kDrawFramebuffer, previousDraw);
    }

    const bool sameSize = sourceRect[2] == destinationRect[2] && sourceRect[3] == destinationRect[3];
    const bool multisampled = samples > 1;
    // The scaled-resolve filter is picked only for a multisampled source whose size changes. It
    // reaches GL only if hasMultisampleBlitScaled is set, because the two-step path below names
    // its own filters.
    const GLenum filter = sameSize ? GL_NEAREST : !multisampled ? GL_LINEAR : GL_SCALED_RESOLVE_FASTEST_EXT;
    const GLbitfield mask = GLESConstantTables::BlitMask(maskKind);

    GLint previousReadBuffer = 0;
    gl.glGetIntegerv(GL_READ_BUFFER, &previousReadBuffer);
    BindFramebuffer(kReadFramebuffer, source);
    const bool changeReadBuffer = sourceReadBuffer != kGLReadBufferKeep;
    if (changeReadBuffer)
        gl.glReadBuffer(GLESConstantTables::DrawBuffer(source == 0 ? kGLReadBufferBack : sourceReadBuffer));

    const int32_t* s = sourceRect;
    const int32_t* d = destinationRect;
    if (sameSize || !multisampled || caps.hasMultisampleBlitScaled)
    {
        BindFramebuffer(kDrawFramebuffer, destination);
        // The rects hold x, y, width and height while GL wants two corners: {10, 20, 100, 50}
        // becomes (10, 20) to (110, 70).
        gl.glBlitFramebuffer(s[0], s[1], s[0] + s[2], s[1] + s[3], d[0], d[1], d[0] + d[2], d[1] + d[3], mask, filter);
    }
    else
    {
        // Resolve at the source's size first, then scale the single-sampled copy.
        BindFramebuffer(kDrawFramebuffer, intermediate);
        // The copy keeps the source's coordinates, so the intermediate must reach at least s[0] +
        // s[2] by s[1] + s[3]. Shrinking a 4-sample 1920x1080 source to 960x540 resolves at
        // 1920x1080 here and scales in the second blit.
        gl.glBlitFramebuffer(s[0], s[1], s[0] + s[2], s[1] + s[3], s[0], s[1], s[0] + s[2], s[1] + s[3], mask,
                             GL_NEAREST);
        BindFramebuffer(kReadFramebuffer, intermediate);
        BindFramebuffer(kDrawFramebuffer, destination);
        gl.glBlitFramebuffer(s[0], s[1], s[0] + s[2], s[1] + s[3], d[0], d[1], d[0] + d[2], d[1] + d[3], mask,
                             GL_LINEAR);
    }

    BindFramebuffer(kReadFramebuffer, previousRead);
    if (changeReadBuffer)
        gl.glReadBuffer(static_cast<GLenum>(previousReadBuffer));
    BindFramebuffer(kDrawFramebuffer, previousDraw);
}

void GLCallLayer::CopyFramebuffer(uint32_t source, int sourceReadBuffer, uint32_t destination, int32_t width,
                                  int32_t height, int maskKind)
{
    if (!GetGraphicsCaps().gles.hasBlitFramebuffer)
        return;
    const int32_t rect[4] = {0, 0, width, height};
    // Passing one rect twice makes the sizes equal, so the blit takes the direct path and never
    // binds the intermediate; the destination merely fills that argument.
    BlitFramebuffer(source, sourceReadBuffer, destination, destination, rect, rect, maskKind);
}

/*
 * Gives display tests direct access to GL, past the engine's device, to clear and read
 * framebuffers, inspect attachments and count live objects. The entry points are looked up through
 * EGL when a probe is constructed, and the calls act on whichever context is current at that
 * moment. ReadPixel and AttachedObject leave their framebuffer bound, so a caller that depends on
 * the binding has to restore it.
 */
#pragma once

#include "Runtime/GraphicsDevice/GLES/GLHeaders.h"

#include <EGL/egl.h>

#include <cstdint>

namespace kestrum::test
{
template<typename Function>
Function LookUpGL(const char* name)
{
    return reinterpret_cast<Function>(eglGetProcAddress(name));
}

// The GL calls the display tests read buffers back and count objects with.
struct DisplayProbeGL
{
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = LookUpGL<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
    PFNGLCHECKFRAMEBUFFERSTATUSPROC status = LookUpGL<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus");
    PFNGLCLEARCOLORPROC clearColor = LookUpGL<PFNGLCLEARCOLORPROC>("glClearColor");
    PFNGLCLEARPROC clear = LookUpGL<PFNGLCLEARPROC>("glClear");
    PFNGLDISABLEPROC disable = LookUpGL<PFNGLDISABLEPROC>("glDisable");
    PFNGLREADPIXELSPROC readPixels = LookUpGL<PFNGLREADPIXELSPROC>("glReadPixels");
    PFNGLISFRAMEBUFFERPROC isFramebuffer = LookUpGL<PFNGLISFRAMEBUFFERPROC>("glIsFramebuffer");
    PFNGLISRENDERBUFFERPROC isRenderbuffer = LookUpGL<PFNGLISRENDERBUFFERPROC>("glIsRenderbuffer");
    PFNGLISTEXTUREPROC isTexture = LookUpGL<PFNGLISTEXTUREPROC>("glIsTexture");
    PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC attachment =
        LookUpGL<PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC>("glGetFramebufferAttachmentParameteriv");
    PFNGLBINDTEXTUREPROC bindTexture = LookUpGL<PFNGLBINDTEXTUREPROC>("glBindTexture");

    // The pixel as 0xRRGGBBAA.
    uint32_t ReadPixel(uint32_t framebuffer, int x, int y) const
    {
        bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        uint8_t rgba[4] = {};
        readPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        // Red lands in the top byte whatever the machine's byte order: bytes 255, 0, 0, 255 give
        // 0xFF0000FF.
        return (uint32_t(rgba[0]) << 24) | (uint32_t(rgba[1]) << 16) | (uint32_t(rgba[2]) << 8) | rgba[3];
    }

    GLint AttachedObject(uint32_t framebuffer, GLenum point) const
    {
        bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        // OpenGL ES 2 refuses the name query of an empty attachment point.
        GLint type = GL_NONE;
        attachment(GL_FRAMEBUFFER, point, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        GLint name = 0;
        // An empty attachment point gives 0, the name GL uses for no object, so callers can
        // compare the result with a surface field that is 0 when unused.
        if (type != GL_NONE)
            attachment(GL_FRAMEBUFFER, point, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
        return name;
    }

    // How many objects of a kind are alive among the first names.
    static int CountLive(GLboolean (*isObject)(GLuint))
    {
        int live = 0;
        // Name 0 is never an object, so the scan covers 1 to 511. Objects with higher names are
        // not counted, so the result serves to compare two moments, not as a total.
        for (GLuint name = 1; name < 512; ++name)
            live += isObject(name) == GL_TRUE ? 1 : 0;
        return live;
    }
};
}

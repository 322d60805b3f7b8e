#include "Platform/Shell/DrawableStorage.h"

#include "Platform/Shell/GLESContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
// After the ES 3 header: only the extension declarations it does not already make.
#include <GLES2/gl2ext.h>

#include <string_view>

namespace shell
{
namespace
{
// The calls of the storage, looked up once; any missing one leaves the BGRA storage out.
struct StorageCalls
{
    PFNGLGETSTRINGPROC getString = nullptr;
    PFNGLGETINTEGERVPROC getIntegerv = nullptr;
    PFNGLGENTEXTURESPROC genTextures = nullptr;
    PFNGLBINDTEXTUREPROC bindTexture = nullptr;
    PFNGLDELETETEXTURESPROC deleteTextures = nullptr;
    PFNGLTEXIMAGE2DPROC texImage2D = nullptr;
    PFNGLBINDBUFFERPROC bindBuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLGETRENDERBUFFERPARAMETERIVPROC getRenderbufferParameteriv = nullptr;
    PFNGLEGLIMAGETARGETRENDERBUFFERSTORAGEOESPROC imageTargetRenderbufferStorage = nullptr;
    PFNEGLCREATEIMAGEKHRPROC createImage = nullptr;
    PFNEGLDESTROYIMAGEKHRPROC destroyImage = nullptr;
};

template<typename Function>
void LookUp(Function& slot, const char* name)
{
    slot = reinterpret_cast<Function>(eglGetProcAddress(name));
}

const StorageCalls& Calls()
{
    static const StorageCalls calls = [] {
        StorageCalls c;
        LookUp(c.getString, "glGetString");
        LookUp(c.getIntegerv, "glGetIntegerv");
        LookUp(c.genTextures, "glGenTextures");
        LookUp(c.bindTexture, "glBindTexture");
        LookUp(c.deleteTextures, "glDeleteTextures");
        LookUp(c.texImage2D, "glTexImage2D");
        LookUp(c.bindBuffer, "glBindBuffer");
        LookUp(c.renderbufferStorage, "glRenderbufferStorage");
        LookUp(c.getRenderbufferParameteriv, "glGetRenderbufferParameteriv");
        LookUp(c.imageTargetRenderbufferStorage, "glEGLImageTargetRenderbufferStorageOES");
        LookUp(c.createImage, "eglCreateImageKHR");
        LookUp(c.destroyImage, "eglDestroyImageKHR");
        return c;
    }();
    return calls;
}

bool CanMakeBGRAStorage(const StorageCalls& gl, EGLDisplay display)
{
    if (gl.getString == nullptr || gl.getIntegerv == nullptr || gl.genTextures == nullptr ||
        gl.bindTexture == nullptr || gl.deleteTextures == nullptr || gl.texImage2D == nullptr ||
        gl.getRenderbufferParameteriv == nullptr || gl.imageTargetRenderbufferStorage == nullptr ||
        gl.createImage == nullptr || gl.destroyImage == nullptr || display == EGL_NO_DISPLAY)
        return false;
    const auto* glExtensions = reinterpret_cast<const char*>(gl.getString(GL_EXTENSIONS));
    const char* eglExtensions = eglQueryString(display, EGL_EXTENSIONS);
    return ExtensionListHolds(glExtensions, "GL_EXT_texture_format_BGRA8888") &&
           ExtensionListHolds(glExtensions, "GL_OES_EGL_image") &&
           ExtensionListHolds(eglExtensions, "EGL_KHR_image_base") &&
           ExtensionListHolds(eglExtensions, "EGL_KHR_gl_texture_2D_image");
}

// OpenGL ES 3 and later have pixel buffers ("OpenGL ES 3.2 ..."); OpenGL ES 2 has none.
bool HasPixelBuffers(const StorageCalls& gl)
{
    constexpr std::string_view kPrefix = "OpenGL ES ";
    const auto* version = reinterpret_cast<const char*>(gl.getString(GL_VERSION));
    const std::string_view text = version != nullptr ? version : "";
    return gl.bindBuffer != nullptr && text.substr(0, kPrefix.size()) == kPrefix && text.size() > kPrefix.size() &&
           text[kPrefix.size()] >= '3' && text[kPrefix.size()] <= '9';
}

// A BGRA texture of the size made current-context storage of the bound renderbuffer through an
// image of it; the texture and the image go at once (the renderbuffer keeps their pixels). False
// when the renderbuffer did not get storage of the size.
bool AttachBGRAStorage(const StorageCalls& gl, EGLDisplay display, int32_t width, int32_t height)
{
    GLint previousTexture = 0;
    gl.getIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    // With a pixel buffer bound for unpacking, the texture's image would be read from it.
    GLint unpackBuffer = 0;
    if (HasPixelBuffers(gl))
    {
        gl.getIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &unpackBuffer);
        if (unpackBuffer != 0)
            gl.bindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    }
    GLuint texture = 0;
    gl.genTextures(1, &texture);
    gl.bindTexture(GL_TEXTURE_2D, texture);
    gl.texImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, width, height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
    const EGLint attributes[] = {EGL_GL_TEXTURE_LEVEL_KHR, 0, EGL_NONE};
    const EGLImageKHR image =
        gl.createImage(display, eglGetCurrentContext(), EGL_GL_TEXTURE_2D_KHR,
                       reinterpret_cast<EGLClientBuffer>(static_cast<uintptr_t>(texture)), attributes);
    if (image != EGL_NO_IMAGE_KHR)
    {
        gl.imageTargetRenderbufferStorage(GL_RENDERBUFFER, image);
        gl.destroyImage(display, image);
    }
    gl.deleteTextures(1, &texture);
    gl.bindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    if (unpackBuffer != 0)
        gl.bindBuffer(GL_PIXEL_UNPACK_BUFFER, static_cast<GLuint>(unpackBuffer));
    GLint storedWidth = 0;
    GLint storedHeight = 0;
    gl.getRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &storedWidth);
    gl.getRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &storedHeight);
    return image != EGL_NO_IMAGE_KHR && storedWidth == width && storedHeight == height;
}
}

DrawablePixelOrder AllocateDrawableStorage(int32_t width, int32_t height, DrawableStorageChoice choice)
{
    const StorageCalls& gl = Calls();
    const EGLDisplay display = eglGetCurrentDisplay();
    // A drawable without pixels has no storage to share.
    if (choice == DrawableStorageChoice::kPreferBGRA && width > 0 && height > 0 && CanMakeBGRAStorage(gl, display) &&
        AttachBGRAStorage(gl, display, width, height))
        return DrawablePixelOrder::kBGRA;
    if (gl.renderbufferStorage != nullptr)
        gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    return DrawablePixelOrder::kRGBA;
}
}

// A drawable's storage on the main off-screen context: B, G, R, A bytes where the context offers
// them, RGBA8 otherwise, read back in either order, and the context's bindings left as they were.

#include "Platform/Shell/DrawableStorage.h"
#include "Platform/Shell/GLESContext.h"

#include <EGL/egl.h>
#include <GLES3/gl3.h>
// After the ES 3 header: only the extension declarations it does not already make.
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

namespace
{
using shell::AllocateDrawableStorage;
using shell::DrawablePixelOrder;
using shell::DrawableStorageChoice;

// Checks the storage given to the bound renderbuffer by allocating it, clearing it through a
// framebuffer and reading a pixel back. The fixture makes the main context current without a
// surface and keeps one renderbuffer bound, which is what AllocateDrawableStorage and the size
// queries act on. ClearToOrange has to run before Pixel, because it attaches the renderbuffer and
// leaves the framebuffer bound for reading. The suite runs once for each OpenGL ES version given
// at the end, and the extension list search is tested without a context.
template<typename Function>
Function DrawableGL(const char* name)
{
    // The cast checks nothing, so Function has to be the exact pointer type of the call that name
    // stands for.
    return reinterpret_cast<Function>(eglGetProcAddress(name));
}

// The calls the storage tests draw, read and look with.
struct DrawableStorageCalls
{
    // These lookups run while the fixture is constructed, before SetUp makes a context current.
    // The calls themselves need that context, so none may be used earlier.
    PFNGLGETSTRINGPROC getString = DrawableGL<PFNGLGETSTRINGPROC>("glGetString");
    PFNGLGETERRORPROC getError = DrawableGL<PFNGLGETERRORPROC>("glGetError");
    PFNGLGETINTEGERVPROC getIntegerv = DrawableGL<PFNGLGETINTEGERVPROC>("glGetIntegerv");
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = DrawableGL<PFNGLGENRENDERBUFFERSPROC>("glGenRenderbuffers");
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers =
        DrawableGL<PFNGLDELETERENDERBUFFERSPROC>("glDeleteRenderbuffers");
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = DrawableGL<PFNGLBINDRENDERBUFFERPROC>("glBindRenderbuffer");
    PFNGLGETRENDERBUFFERPARAMETERIVPROC renderbufferParameter =
        DrawableGL<PFNGLGETRENDERBUFFERPARAMETERIVPROC>("glGetRenderbufferParameteriv");
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = DrawableGL<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = DrawableGL<PFNGLDELETEFRAMEBUFFERSPROC>("glDeleteFramebuffers");
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = DrawableGL<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer =
        DrawableGL<PFNGLFRAMEBUFFERRENDERBUFFERPROC>("glFramebufferRenderbuffer");
    PFNGLCHECKFRAMEBUFFERSTATUSPROC status = DrawableGL<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus");
    PFNGLCLEARCOLORPROC clearColor = DrawableGL<PFNGLCLEARCOLORPROC>("glClearColor");
    PFNGLCLEARPROC clear = DrawableGL<PFNGLCLEARPROC>("glClear");
    PFNGLREADPIXELSPROC readPixels = DrawableGL<PFNGLREADPIXELSPROC>("glReadPixels");
    PFNGLGENTEXTURESPROC genTextures = DrawableGL<PFNGLGENTEXTURESPROC>("glGenTextures");
    PFNGLDELETETEXTURESPROC deleteTextures = DrawableGL<PFNGLDELETETEXTURESPROC>("glDeleteTextures");
    PFNGLBINDTEXTUREPROC bindTexture = DrawableGL<PFNGLBINDTEXTUREPROC>("glBindTexture");
    PFNGLGENBUFFERSPROC genBuffers = DrawableGL<PFNGLGENBUFFERSPROC>("glGenBuffers");
    PFNGLDELETEBUFFERSPROC deleteBuffers = DrawableGL<PFNGLDELETEBUFFERSPROC>("glDeleteBuffers");
    PFNGLBINDBUFFERPROC bindBuffer = DrawableGL<PFNGLBINDBUFFERPROC>("glBindBuffer");
    PFNGLBUFFERDATAPROC bufferData = DrawableGL<PFNGLBUFFERDATAPROC>("glBufferData");

    GLint Integer(GLenum name) const
    {
        // GL leaves the output untouched when a query fails, so -1 tells a refused query from a
        // real 0.
        GLint value = -1;
        getIntegerv(name, &value);
        return value;
    }

    GLint RenderbufferInteger(GLenum name) const
    {
        // The query goes to whichever renderbuffer is bound, so the tests rely on the binding made
        // in SetUp.
        GLint value = -1;
        renderbufferParameter(GL_RENDERBUFFER, name, &value);
        return value;
    }

    std::array<uint8_t, 4> Pixel(GLenum format) const
    {
        std::array<uint8_t, 4> bytes{};
        // One pixel inside the image is enough, since the clear fills all of it. The smallest
        // storage read this way is 16 by 16, so (2, 1) is in range.
        readPixels(2, 1, 1, 1, format, GL_UNSIGNED_BYTE, bytes.data());
        return bytes;
    }
};

class DrawableStorageTest : public testing::TestWithParam<int32_t>
{
protected:
    void SetUp() override
    {
        // The parameter is the major version to ask for. Skipping here returns before m_Display is
        // set, which TearDown uses to tell that there is nothing to undo.
        if (!shell::CreateMainGLESContext(GetParam()))
            GTEST_SKIP() << "no OpenGL ES " << GetParam() << " on this machine";
        m_Display = static_cast<EGLDisplay>(shell::GetMainGLESDisplay());
        // No surface is bound, so drawing has to go to a framebuffer object.
        ASSERT_TRUE(eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE,
                                   static_cast<EGLContext>(shell::GetMainGLESContext())));
        gl.genRenderbuffers(1, &m_Renderbuffer);
        // The renderbuffer stays bound for the whole test, because AllocateDrawableStorage takes
        // no name and works on the bound one.
        gl.bindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffer);
        gl.genFramebuffers(1, &m_Framebuffer);
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown after a skipped SetUp as well, and then there is no context to
        // delete names in.
        if (m_Display == EGL_NO_DISPLAY)
            return;
        // The names can be deleted only while their context is current. The context is then
        // released before it is destroyed, since EGL puts off destroying one that is still
        // current.
        gl.deleteFramebuffers(1, &m_Framebuffer);
        gl.deleteRenderbuffers(1, &m_Renderbuffer);
        eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        shell::DestroyMainGLESContext();
    }

    // Whether the context and its display name every extension the B, G, R, A storage is made with.
    bool OffersBGRAStorage() const
    {
        // The list comes from the current context, while the EGL names below belong to the
        // display, so two lists have to be searched.
        const auto* glNames = reinterpret_cast<const char*>(gl.getString(GL_EXTENSIONS));
        const char* eglNames = eglQueryString(m_Display, EGL_EXTENSIONS);
        return shell::ExtensionListHolds(glNames, "GL_EXT_texture_format_BGRA8888") &&
               shell::ExtensionListHolds(glNames, "GL_OES_EGL_image") &&
               shell::ExtensionListHolds(eglNames, "EGL_KHR_image_base") &&
               shell::ExtensionListHolds(eglNames, "EGL_KHR_gl_texture_2D_image");
    }

    // The renderbuffer as the framebuffer's colour, cleared to orange: red 255, green 128, blue 0.
    void ClearToOrange()
    {
        // The framebuffer stays bound on return, so a Pixel call that follows reads what was
        // cleared here.
        gl.bindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Renderbuffer);
        ASSERT_EQ(gl.status(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        // 128/255 is used instead of 0.5 because it lands exactly on the byte 128 in an 8-bit
        // channel.
        gl.clearColor(1.0f, 128.0f / 255.0f, 0.0f, 1.0f);
        gl.clear(GL_COLOR_BUFFER_BIT);
    }

    DrawableStorageCalls gl;
    // Also serves as the sign that SetUp got a context.
    EGLDisplay m_Display = EGL_NO_DISPLAY;
    GLuint m_Renderbuffer = 0;
    GLuint m_Framebuffer = 0;
};

TEST_P(DrawableStorageTest, GivesTheStorageAskedForThatReadsBackInEitherOrder)
{
    // The expected order is worked out from the extension lists, so the test holds on machines
    // with and without B, G, R, A storage.
    const bool bgraOffered = OffersBGRAStorage();
    const struct
    {
        const char* name;
        DrawableStorageChoice choice;
        DrawablePixelOrder expected;
    } cases[] = {
        {"B, G, R, A preferred", DrawableStorageChoice::kPreferBGRA,
         bgraOffered ? DrawablePixelOrder::kBGRA : DrawablePixelOrder::kRGBA},
        {"RGBA only", DrawableStorageChoice::kRGBAOnly, DrawablePixelOrder::kRGBA},
    };
    // Both cases use the same renderbuffer, so the second also shows that RGBA storage can replace
    // what the first one made.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Width and height differ, so a swap of the two would show in the size checks.
        EXPECT_EQ(AllocateDrawableStorage(37, 19, c.choice), c.expected);
        EXPECT_EQ(gl.RenderbufferInteger(GL_RENDERBUFFER_WIDTH), 37);
        EXPECT_EQ(gl.RenderbufferInteger(GL_RENDERBUFFER_HEIGHT), 19);
        EXPECT_EQ(gl.RenderbufferInteger(GL_RENDERBUFFER_RED_SIZE), 8);
        EXPECT_EQ(gl.RenderbufferInteger(GL_RENDERBUFFER_ALPHA_SIZE), 8);
        ClearToOrange();
        // Reading as RGBA must give red first whatever order the storage keeps its bytes in.
        EXPECT_EQ(gl.Pixel(GL_RGBA), (std::array<uint8_t, 4>{255, 128, 0, 255}));
        // The driver names B, G, R, A its own read format exactly for such storage: the window's
        // present reads by it.
        const bool readsBGRA = gl.Integer(GL_IMPLEMENTATION_COLOR_READ_FORMAT) == GL_BGRA_EXT &&
                               gl.Integer(GL_IMPLEMENTATION_COLOR_READ_TYPE) == GL_UNSIGNED_BYTE;
        EXPECT_EQ(readsBGRA, c.expected == DrawablePixelOrder::kBGRA);
        // OpenGL ES accepts RGBA bytes and the one format the implementation names. Reading as B,
        // G, R, A without that would raise an error, which the last check of the loop would catch.
        // Orange comes back as 0, 128, 255 in this order.
        if (readsBGRA)
            EXPECT_EQ(gl.Pixel(GL_BGRA_EXT), (std::array<uint8_t, 4>{0, 128, 255, 255}));
        EXPECT_EQ(gl.getError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_P(DrawableStorageTest, NewStorageReplacesTheOldAtItsOwnSize)
{
    // Gives the loop an old storage to replace.
    AllocateDrawableStorage(37, 19, DrawableStorageChoice::kPreferBGRA);
    // The first size is larger than 37 by 19 both ways and the second smaller than the one before,
    // so growing and shrinking are both covered.
    for (const auto& [width, height] : {std::pair{64, 48}, std::pair{16, 16}})
    {
        SCOPED_TRACE(width);
        AllocateDrawableStorage(width, height, DrawableStorageChoice::kPreferBGRA);
        EXPECT_EQ(gl.RenderbufferInteger(GL_RENDERBUFFER_WIDTH), width);
        EXPECT_EQ(gl.RenderbufferInteger(GL_RENDERBUFFER_HEIGHT), height);
        // Attaching and clearing again shows that the new storage is complete and can be drawn to,
        // not merely that it reports its size.
        ClearToOrange();
        EXPECT_EQ(gl.Pixel(GL_RGBA), (std::array<uint8_t, 4>{255, 128, 0, 255}));
    }
    // A drawable without pixels takes none: the renderbuffer lets its storage go.
    EXPECT_EQ(AllocateDrawableStorage(0, 0, DrawableStorageChoice::kPreferBGRA), DrawablePixelOrder::kRGBA);
    EXPECT_EQ(gl.RenderbufferInteger(GL_RENDERBUFFER_WIDTH), 0);
    EXPECT_EQ(gl.getError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The texture the storage is made from is bound on the way; and with a pixel buffer bound for
// unpacking, a texture's image would be read from that buffer (too small here, so the image would
// not be made and the storage would fall back to RGBA).
TEST_P(DrawableStorageTest, LeavesTheContextsBindingsAsTheyWere)
{
    // Without these extensions the storage is plain RGBA, and the kBGRA result expected below
    // could not come.
    if (!OffersBGRAStorage())
        GTEST_SKIP() << "the context offers no B, G, R, A storage";
    GLuint texture = 0;
    gl.genTextures(1, &texture);
    gl.bindTexture(GL_TEXTURE_2D, texture);
    GLuint unpackBuffer = 0;
    // Pixel buffer objects are core from OpenGL ES 3, so under 2 this binding is neither made nor
    // checked.
    const bool hasPixelBuffers = GetParam() >= 3;
    if (hasPixelBuffers)
    {
        gl.genBuffers(1, &unpackBuffer);
        gl.bindBuffer(GL_PIXEL_UNPACK_BUFFER, unpackBuffer);
        // 16 bytes hold four pixels, while a 37 by 19 image at four bytes each needs 2812.
        gl.bufferData(GL_PIXEL_UNPACK_BUFFER, 16, nullptr, GL_STATIC_DRAW);
    }
    EXPECT_EQ(AllocateDrawableStorage(37, 19, DrawableStorageChoice::kPreferBGRA), DrawablePixelOrder::kBGRA);
    EXPECT_EQ(gl.Integer(GL_TEXTURE_BINDING_2D), static_cast<GLint>(texture));
    EXPECT_EQ(gl.Integer(GL_RENDERBUFFER_BINDING), static_cast<GLint>(m_Renderbuffer));
    if (hasPixelBuffers)
    {
        // The buffer has to be put aside while the storage is made, then bound again before the
        // call returns.
        EXPECT_EQ(gl.Integer(GL_PIXEL_UNPACK_BUFFER_BINDING), static_cast<GLint>(unpackBuffer));
        gl.bindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
        gl.deleteBuffers(1, &unpackBuffer);
    }
    EXPECT_EQ(gl.getError(), static_cast<GLenum>(GL_NO_ERROR));
    gl.deleteTextures(1, &texture);
}

// A name that only begins another must not count: the drivers list "GL_OES_EGL_image_external"
// beside "GL_OES_EGL_image", and only the latter gives renderbuffers an image's storage.
TEST(ExtensionList, HoldsOnlyWholeNames)
{
    // The held name is tried at the end and at the start of a list, next to the longer name that
    // begins with it. An empty list and a null one hold nothing.
    const struct
    {
        const char* list;
        const char* name;
        bool held;
    } cases[] = {
        {"GL_OES_EGL_image_external GL_EXT_texture_format_BGRA8888", "GL_OES_EGL_image", false},
        {"GL_OES_EGL_image_external GL_OES_EGL_image", "GL_OES_EGL_image", true},
        {"GL_OES_EGL_image GL_OES_EGL_image_external", "GL_OES_EGL_image", true},
        {"EGL_KHR_image_base", "EGL_KHR_image", false},
        {"", "EGL_KHR_image_base", false},
        {nullptr, "EGL_KHR_image_base", false},
    };
    for (const auto& c : cases)
    {
        // A std::string must not be built from a null pointer, so the null list gets a printable
        // label.
        SCOPED_TRACE(std::string(c.list != nullptr ? c.list : "(none)") + " / " + c.name);
        EXPECT_EQ(shell::ExtensionListHolds(c.list, c.name), c.held);
    }
}

// Runs the fixture's tests under versions 2 and 3, with names that end in OpenGLES2 or OpenGLES3.
INSTANTIATE_TEST_SUITE_P(EachVersion, DrawableStorageTest, testing::Values(2, 3),
                         [](const testing::TestParamInfo<int32_t>& info) {
                             return "OpenGLES" + std::to_string(info.param);
                         });
}

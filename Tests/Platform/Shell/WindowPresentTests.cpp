// The windowed host's present on SDL's off-screen video driver: a frame drawn off screen by the
// window's OpenGL ES context reaches the window's pixels upright and in the window's own colours,
// whether it is copied straight in band by band or scaled onto a window of another size, from a
// drawable of RGBA storage or of B, G, R, A storage (read back in that order, without a swizzle).

#include "Platform/Shell/DrawableStorage.h"
#include "Platform/Shell/SdlHost.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace
{
// The calls that draw the test frames, looked up from the window's context.
struct FrameCalls
{
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLGETINTEGERVPROC getIntegerv = nullptr;
    PFNGLENABLEPROC enable = nullptr;
    PFNGLDISABLEPROC disable = nullptr;
    PFNGLSCISSORPROC scissor = nullptr;
    PFNGLCLEARCOLORPROC clearColor = nullptr;
    PFNGLCLEARPROC clear = nullptr;

    bool LookUp()
    {
        Find(genFramebuffers, "glGenFramebuffers");
        Find(deleteFramebuffers, "glDeleteFramebuffers");
        Find(bindFramebuffer, "glBindFramebuffer");
        Find(genRenderbuffers, "glGenRenderbuffers");
        Find(deleteRenderbuffers, "glDeleteRenderbuffers");
        Find(bindRenderbuffer, "glBindRenderbuffer");
        Find(framebufferRenderbuffer, "glFramebufferRenderbuffer");
        Find(getIntegerv, "glGetIntegerv");
        Find(enable, "glEnable");
        Find(disable, "glDisable");
        Find(scissor, "glScissor");
        Find(clearColor, "glClearColor");
        Find(clear, "glClear");
        return m_AllFound;
    }

private:
    template<typename Function>
    void Find(Function& slot, const char* name)
    {
        slot = reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
        m_AllFound = m_AllFound && slot != nullptr;
    }
    bool m_AllFound = true;
};

// Colours as the window's native 0x00RRGGBB words (alpha left out: the window ignores it).
constexpr uint32_t kGreen = 0x0000FF00u;
constexpr uint32_t kRed = 0x00FF0000u;
constexpr uint32_t kBlue = 0x000000FFu;
constexpr uint32_t kOrange = 0x00FF8000u;

class WindowPresentTest : public testing::TestWithParam<shell::DrawableStorageChoice>
{
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        m_Host = shell::SdlHost::Open("test", kWidth, kHeight, error);
        if (m_Host == nullptr)
            GTEST_SKIP() << "SDL cannot open a video driver here: " << error;
        if (!m_Host->CreateGLESContext(3) && !m_Host->CreateGLESContext(2))
            GTEST_SKIP() << "no OpenGL ES context on the off-screen driver: " << SDL_GetError();
        ASSERT_TRUE(m_Gl.LookUp());
    }

    void TearDown() override
    {
        if (m_Framebuffer != 0)
            m_Gl.deleteFramebuffers(1, &m_Framebuffer);
        if (m_Renderbuffer != 0)
            m_Gl.deleteRenderbuffers(1, &m_Renderbuffer);
    }

    // An off-screen frame of the size, green, with its bottom row (OpenGL ES's row 0) red, its top
    // row blue and the pixel at (x, y) from the bottom-left orange; the framebuffer is left unbound.
    uint32_t DrawFrame(int32_t width, int32_t height, int32_t x, int32_t y)
    {
        m_Gl.genRenderbuffers(1, &m_Renderbuffer);
        m_Gl.bindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffer);
        m_Order = shell::AllocateDrawableStorage(width, height, GetParam());
        m_Gl.genFramebuffers(1, &m_Framebuffer);
        m_Gl.bindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        m_Gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Renderbuffer);
        Fill(0, 0, width, height, 0.0f, 1.0f, 0.0f);
        m_Gl.enable(GL_SCISSOR_TEST);
        Fill(0, 0, width, 1, 1.0f, 0.0f, 0.0f);
        Fill(0, height - 1, width, 1, 0.0f, 0.0f, 1.0f);
        Fill(x, y, 1, 1, 1.0f, 128.0f / 255.0f, 0.0f);
        m_Gl.disable(GL_SCISSOR_TEST);
        m_Gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
        return m_Framebuffer;
    }

    // The window's pixel at (x, y) from the top-left, without alpha.
    uint32_t WindowPixel(int32_t x, int32_t y) const
    {
        const SDL_Surface* surface = SDL_GetWindowSurface(m_Host->GetWindow());
        uint32_t word = 0;
        memcpy(&word, static_cast<const uint8_t*>(surface->pixels) + surface->pitch * y + 4 * x, 4);
        return word & 0x00FFFFFFu;
    }

    GLint BoundFramebuffer() const
    {
        GLint bound = -1;
        m_Gl.getIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        return bound;
    }

    // A width whose rows are not a whole number of vector stores, and enough rows for three bands
    // of the read-back.
    static constexpr int32_t kWidth = 301;
    static constexpr int32_t kHeight = 250;

    // Skips the B, G, R, A case where the window's context made RGBA storage instead: the present
    // would read what the RGBA case reads.
    void SkipUnlessTheStorageWasMade() const
    {
        if (GetParam() == shell::DrawableStorageChoice::kPreferBGRA && m_Order != shell::DrawablePixelOrder::kBGRA)
            GTEST_SKIP() << "the window's context offers no B, G, R, A storage";
    }

    std::unique_ptr<shell::SdlHost> m_Host;
    FrameCalls m_Gl;
    shell::DrawablePixelOrder m_Order = shell::DrawablePixelOrder::kRGBA;

private:
    void Fill(int32_t x, int32_t y, int32_t width, int32_t height, float red, float green, float blue)
    {
        m_Gl.scissor(x, y, width, height);
        m_Gl.clearColor(red, green, blue, 1.0f);
        m_Gl.clear(GL_COLOR_BUFFER_BIT);
    }

    GLuint m_Framebuffer = 0;
    GLuint m_Renderbuffer = 0;
};

TEST_P(WindowPresentTest, ShowsTheFrameUprightInTheWindowsColours)
{
    const SDL_Surface* surface = SDL_GetWindowSurface(m_Host->GetWindow());
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    ASSERT_EQ(surface->w, kWidth);
    ASSERT_EQ(surface->h, kHeight);
    // The orange pixel ends the first band of 128 KiB (108 rows of 301 pixels) and its rows.
    const uint32_t framebuffer = DrawFrame(kWidth, kHeight, kWidth - 1, 107);
    SkipUnlessTheStorageWasMade();
    std::string error;
    ASSERT_TRUE(shell::SdlHost::PresentInWindow(framebuffer, kWidth, kHeight, error)) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(BoundFramebuffer(), 0) << "the framebuffer binding was not put back";
    const struct
    {
        const char* name;
        int32_t x, y;
        uint32_t expected;
    } pixels[] = {
        {"top row, left", 0, 0, kBlue},
        {"top row, right", kWidth - 1, 0, kBlue},
        {"bottom row, left", 0, kHeight - 1, kRed},
        {"bottom row, right", kWidth - 1, kHeight - 1, kRed},
        {"the orange pixel", kWidth - 1, kHeight - 1 - 107, kOrange},
        {"beside it", kWidth - 2, kHeight - 1 - 107, kGreen},
        {"above it, in the next band", kWidth - 1, kHeight - 1 - 108, kGreen},
        {"below it", kWidth - 1, kHeight - 1 - 106, kGreen},
        {"the middle", kWidth / 2, kHeight / 2, kGreen},
    };
    for (const auto& pixel : pixels)
        EXPECT_EQ(WindowPixel(pixel.x, pixel.y), pixel.expected) << pixel.name;
}

TEST_P(WindowPresentTest, ScalesAFrameOfAnotherSizeOntoTheWindow)
{
    // A third of the window's size in each direction: every frame pixel covers about 3 x 3 of the window's.
    const int32_t width = kWidth / 3;
    const int32_t height = kHeight / 3;
    const uint32_t framebuffer = DrawFrame(width, height, 0, height / 2);
    SkipUnlessTheStorageWasMade();
    std::string error;
    ASSERT_TRUE(shell::SdlHost::PresentInWindow(framebuffer, width, height, error)) << error;
    EXPECT_EQ(WindowPixel(kWidth / 2, 0), kBlue);
    EXPECT_EQ(WindowPixel(kWidth / 2, kHeight - 1), kRed);
    EXPECT_EQ(WindowPixel(1, kHeight - 1 - 3 * (height / 2) - 1), kOrange);
    EXPECT_EQ(WindowPixel(kWidth / 2, kHeight / 2), kGreen);
}

TEST_P(WindowPresentTest, RefusesAFrameWithoutPixels)
{
    std::string error;
    EXPECT_FALSE(shell::SdlHost::PresentInWindow(0, 0, kHeight, error));
    EXPECT_EQ(error, "the frame has no pixels");
}

INSTANTIATE_TEST_SUITE_P(EachStorage, WindowPresentTest,
                         testing::Values(shell::DrawableStorageChoice::kRGBAOnly,
                                         shell::DrawableStorageChoice::kPreferBGRA),
                         [](const testing::TestParamInfo<shell::DrawableStorageChoice>& info) {
                             return info.param == shell::DrawableStorageChoice::kRGBAOnly ? "RGBA" : "PreferBGRA";
                         });
}

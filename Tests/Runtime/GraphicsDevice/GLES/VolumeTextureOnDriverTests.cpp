// A volume texture whose format the GPU does not take, uploaded on the host's real driver: every
// slice of every level is converted on the CPU and read back from the GPU through a framebuffer
// that has that slice attached.

#include "Runtime/GraphicsDevice/Formats/TextureFormat.h"
#include "Runtime/GraphicsDevice/GLES/GLEntryPoints.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace kestrum::test;

namespace
{
// The ARGB bytes of a texel: each slice and level has its own colours, each texel its own red.
void FillVolumeTexelARGB(uint8_t* texel, int32_t level, int32_t slice, int32_t index)
{
    // Level 0 gets alpha 250, 230 and 210 for its three slices and level 1 gets 210 as well, but
    // green and blue still tell those last two apart: 200 and 30 against 60 and 120. The largest
    // values used here fit in a byte, so nothing wraps.
    texel[0] = static_cast<uint8_t>(250 - 40 * level - 20 * slice);
    texel[1] = static_cast<uint8_t>(10 + index);
    texel[2] = static_cast<uint8_t>(60 + 70 * slice);
    texel[3] = static_cast<uint8_t>(30 + 90 * level);
}

template<class Function>
Function VolumeTestEntry(const char* name)
{
    // The caller supplies the function type and nothing checks it against the name, so the two
    // must be kept in step by hand.
    return reinterpret_cast<Function>(GetGLProcAddress(name));
}

TEST(VolumeTextureOnDriverTest, AConvertedVolumeReadsBackSliceBySlice)
{
    RealDevice real(kGfxLevelES3);
    // A machine without a context skips the test, as there is no driver to upload to or read from.
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    const auto genFramebuffers = VolumeTestEntry<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
    const auto bindFramebuffer = VolumeTestEntry<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
    const auto attachLayer = VolumeTestEntry<PFNGLFRAMEBUFFERTEXTURELAYERPROC>("glFramebufferTextureLayer");
    const auto checkStatus = VolumeTestEntry<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus");
    const auto readPixels = VolumeTestEntry<PFNGLREADPIXELSPROC>("glReadPixels");
    const auto deleteFramebuffers = VolumeTestEntry<PFNGLDELETEFRAMEBUFFERSPROC>("glDeleteFramebuffers");
    // Checked before the first call, since calling through a null entry point would crash the test
    // instead of failing it.
    ASSERT_TRUE(genFramebuffers && bindFramebuffer && attachLayer && checkStatus && readPixels && deleteFramebuffers);

    // 4 x 4 x 3, then 2 x 2 x 1: two levels of ARGB32, which the GPU takes only as RGBA32.
    constexpr int32_t kSide = 4;
    constexpr int32_t kDepth = 3;
    const int32_t levelSides[2] = {kSide, kSide / 2};
    const int32_t levelDepths[2] = {kDepth, 1};
    std::vector<uint8_t> pixels;
    // Texels are packed without padding, level 0 first and slices in order: 3 slices of 16 texels
    // make 192 bytes, and the single 2 x 2 slice adds 16, so the upload is 208 bytes.
    for (int32_t level = 0; level < 2; ++level)
        for (int32_t slice = 0; slice < levelDepths[level]; ++slice)
            for (int32_t index = 0; index < levelSides[level] * levelSides[level]; ++index)
            {
                uint8_t texel[4];
                FillVolumeTexelARGB(texel, level, slice, index);
                pixels.insert(pixels.end(), texel, texel + 4);
            }

    GfxDeviceGLES& device = real.Device();
    const TextureID texture = device.CreateTextureID();
    GfxTextureUpload upload;
    upload.data = pixels.data();
    upload.size = pixels.size();
    upload.width = kSide;
    upload.height = kSide;
    upload.mipCount = 2;
    upload.format = kTexFormatARGB32;
    ConsoleCapture console;
    device.UploadTexture3D(texture, upload, kDepth);
    EXPECT_TRUE(console.Entries().empty()) << console.Text();
    // The native pointer carries the GL texture name as an integer, so it goes through uintptr_t
    // before it is narrowed. GL never hands out 0 as a texture name.
    const auto name = static_cast<GLuint>(reinterpret_cast<uintptr_t>(device.GetNativeTexturePointer(texture)));
    ASSERT_NE(name, 0u);

    GLuint framebuffer = 0;
    genFramebuffers(1, &framebuffer);
    bindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    for (int32_t level = 0; level < 2; ++level)
        for (int32_t slice = 0; slice < levelDepths[level]; ++slice)
        {
            SCOPED_TRACE(testing::Message() << "level " << level << " slice " << slice);
            // Attaching a layer replaces the one before it, so a single framebuffer serves all
            // slices of both levels.
            attachLayer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, name, level, slice);
            // Reading from an incomplete framebuffer is a GL error that would leave the zeros in
            // the read buffer, so this fails first with the clearer cause.
            ASSERT_EQ(checkStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
            const int32_t side = levelSides[level];
            // Rows are 16 or 8 bytes long, both multiples of GL's default pack alignment of 4, so
            // the rows come back without padding.
            std::vector<uint8_t> read(static_cast<size_t>(side * side * 4), 0);
            readPixels(0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
            for (int32_t index = 0; index < side * side; ++index)
            {
                uint8_t argb[4];
                FillVolumeTexelARGB(argb, level, slice, index);
                const uint8_t* rgba = &read[static_cast<size_t>(index) * 4];
                // GL returns red first while the source has alpha first. Level 0, slice 1, texel 5
                // goes in as 230, 15, 130, 30 and must come back as 15, 130, 30, 230.
                ASSERT_EQ(rgba[0], argb[1]) << "texel " << index;
                ASSERT_EQ(rgba[1], argb[2]) << "texel " << index;
                ASSERT_EQ(rgba[2], argb[3]) << "texel " << index;
                ASSERT_EQ(rgba[3], argb[0]) << "texel " << index;
            }
        }
    bindFramebuffer(GL_FRAMEBUFFER, 0);
    deleteFramebuffers(1, &framebuffer);
    device.DeleteTexture(texture);
}
}

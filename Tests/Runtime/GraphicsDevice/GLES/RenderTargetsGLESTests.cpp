#include "Runtime/GraphicsDevice/GLES/BlitProgramGLES.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Rendering/Images/Image.h"
#include "Tests/Runtime/GraphicsDevice/GLES/ScriptedDeviceGLES.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kestrum::test;

namespace
{
constexpr uint32_t kForceRebind = 4;

RenderTargetSetup BackBufferSetup(GfxDeviceGLES& device, uint32_t flags)
{
    RenderTargetSetup setup;
    setup.colorCount = 1;
    setup.color[0] = device.GetBackBufferColorSurface();
    setup.depth = device.GetBackBufferDepthSurface();
    setup.flags = flags;
    return setup;
}

TEST(RenderTargetsGLESTest, TheSameTargetsCountOneChangeUnlessARebindIsForced)
{
    for (const uint32_t flags : {0u, kForceRebind})
    {
        SCOPED_TRACE(flags);
        ScriptedDevice scripted(MaliES3Profile(), kGfxLevelES3);
        GfxDeviceGLES& device = scripted.Device();
        RenderSurfaceBase* color = device.CreateRenderColorSurface(TextureID{11}, 32, 32, 1, 1, 2, 0, 0);
        RenderTargetSetup setup;
        setup.colorCount = 1;
        setup.color[0] = color;
        setup.flags = flags;
        device.ResetFrameStats();
        device.SetRenderTargets(setup);
        device.SetRenderTargets(setup);
        EXPECT_EQ(device.GetFrameStats().counters.renderTargetChanges, flags == 0 ? 1 : 2);
        device.SetRenderTargets(BackBufferSetup(device, 0));
        device.DestroyRenderSurface(color);
    }
}

TEST(RenderTargetsGLESTest, ResolvingADepthSurfaceIsRefusedWithAWarning)
{
    ScriptedDevice scripted(MaliES3Profile(), kGfxLevelES3);
    GfxDeviceGLES& device = scripted.Device();
    RenderSurfaceBase* color = device.CreateRenderColorSurface(TextureID{12}, 16, 16, 1, 1, 2, 0, 0);
    RenderSurfaceBase* depth = device.CreateRenderDepthSurface(TextureID{13}, 16, 16, 1, 2, 2, 0);
    LogEntryRecorder log;
    const std::vector<GLCall> calls = scripted.CallsOf([&](GfxDeviceGLES& d) { d.ResolveColorSurface(depth, color); });
    EXPECT_TRUE(OnlyCalls(calls, {"glBlitFramebuffer"}).empty());
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "RenderTexture: Resolving non-color surfaces.");
    device.DestroyRenderSurface(color);
    device.DestroyRenderSurface(depth);
}

TEST(RenderTargetsGLESTest, CopyingTheBackBufferIntoAnotherFormatWithoutBlitsIsRefusedUnlessItIsRGBA)
{
    struct Case
    {
        const char* name;
        int32_t renderTextureFormat;
        bool refused;
    };
    // Render texture format 0 is the RGBA row (3), format 4 another row.
    const Case cases[] = {{"RGBA destination reads the pixels and uploads them", 0, false},
                          {"another destination format is unsupported", 4, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScriptedDevice scripted(AdrenoES2Profile(), kGfxLevelES2);
        GfxDeviceGLES& device = scripted.Device();
        device.BeginFrame();
        RenderSurfaceBase* target =
            device.CreateRenderColorSurface(TextureID{14}, 8, 8, 1, 1, 2, c.renderTextureFormat, 0);
        LogEntryRecorder log;
        const std::vector<GLCall> calls =
            scripted.CallsOf([&](GfxDeviceGLES& d) { d.GrabIntoRenderTexture(target, nullptr, 0, 0, 8, 8); });
        if (c.refused)
        {
            ASSERT_EQ(log.Count(), 1);
            EXPECT_EQ(log.Entries()[0].message.find("Unsupported render texture format :"), 0u)
                << log.Entries()[0].message;
            EXPECT_TRUE(OnlyCalls(calls, {"glReadPixels", "glCopyTexSubImage2D"}).empty());
        }
        else
        {
            EXPECT_EQ(log.Count(), 0);
            EXPECT_EQ(OnlyCalls(calls, {"glReadPixels"}).size(), 1u) << CallNames(calls);
        }
        device.DestroyRenderSurface(target);
    }
}

TEST(RenderTargetsGLESTest, ReadbackWritesOnlyRectanglesInsideImagesOfReadableFormats)
{
    struct Case
    {
        const char* name;
        TextureFormat format;
        int32_t width;
        int32_t destinationX;
        int32_t destinationY;
        bool read;
    };
    const Case cases[] = {
        {"alpha", kTexFormatAlpha8, 8, 0, 0, true},
        {"RGB24", kTexFormatRGB24, 8, 0, 0, true},
        {"RGBA32 at full width", kTexFormatRGBA32, 16, 0, 0, true},
        {"RGBA32 narrow", kTexFormatRGBA32, 4, 2, 3, true},
        {"ARGB32", kTexFormatARGB32, 8, 0, 0, true},
        {"ARGB float", kTexFormatARGBFloat, 8, 0, 0, true},
        {"RGB565", kTexFormatRGB565, 8, 0, 0, true},
        {"RGBA half", kTexFormatRGBAHalf, 8, 0, 0, true},
        {"RGBA float", kTexFormatRGBAFloat, 8, 0, 0, true},
        {"RGBA4444 is not readable", kTexFormatRGBA4444, 8, 0, 0, false},
        {"past the right edge", kTexFormatRGBA32, 8, 9, 0, false},
        {"past the bottom edge", kTexFormatRGBA32, 8, 0, 10, false},
        {"a negative destination", kTexFormatRGBA32, 8, -1, 0, false},
    };
    ScriptedDevice scripted(MaliES3Profile(), kGfxLevelES3);
    scripted.Device().BeginFrame();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Image image(16, 16, c.format);
        const std::vector<GLCall> calls = scripted.CallsOf([&](GfxDeviceGLES& d) {
            EXPECT_EQ(d.ReadbackImage(image, 0, 0, c.width, 8, c.destinationX, c.destinationY), c.read);
        });
        EXPECT_EQ(OnlyCalls(calls, {"glReadPixels"}).size(), c.read ? 1u : 0u);
    }
    // A caller's buffer smaller than the rectangle is refused.
    std::vector<uint8_t> small(4 * 4 * 4 - 1);
    EXPECT_FALSE(scripted.Device().ReadPixelsRGBA8(0, 0, 4, 4, small.data(), small.size()));
}

TEST(BlitProgramGLESTest, ShaderTextsFollowTheLevel)
{
    const std::string es2 = BlitProgramGLES::VertexText(kGfxLevelES2);
    EXPECT_EQ(es2.rfind("\n#define ATTRIBUTE_IN attribute\n", 0), 0u) << es2;
    EXPECT_EQ(BlitProgramGLES::VertexText(kGfxLevelES3).rfind("#version 300 es\n#define ATTRIBUTE_IN in\n", 0), 0u);
    EXPECT_EQ(BlitProgramGLES::VertexText(kGfxLevelCore43).rfind("#version 150\n", 0), 0u);
    const std::string srgb = BlitProgramGLES::FragmentText(kGfxLevelES3, BlitProgramGLES::kAlphaPassThrough,
                                                           BlitProgramGLES::kConvertLinearToSRGB);
    EXPECT_NE(srgb.find("vec3 LinearToSRGB(vec3 c)"), std::string::npos);
    EXPECT_NE(srgb.find("FRAG_COLOR = vec4(LinearToSRGB(c.rgb), c.a);"), std::string::npos);
    EXPECT_NE(BlitProgramGLES::FragmentText(kGfxLevelES3, BlitProgramGLES::kAlphaOpaque, 0)
                  .find("FRAG_COLOR = vec4(c.rgb, 1.0);"),
              std::string::npos);
}

TEST(BlitProgramGLESTest, ARectangleBlitSelectsItsTexelsAndRestoresViewportAndScissor)
{
    float offsetAndScale[4];
    BlitProgramGLES::RectOffsetAndScale(128, 128, 64, 0, 64, 128, offsetAndScale);
    EXPECT_FLOAT_EQ(offsetAndScale[0], 0.5f);
    EXPECT_FLOAT_EQ(offsetAndScale[1], 0.0f);
    EXPECT_FLOAT_EQ(offsetAndScale[2], 0.5f);
    EXPECT_FLOAT_EQ(offsetAndScale[3], 1.0f);

    ScriptedDevice scripted(MaliES3Profile(), kGfxLevelES3);
    GfxDeviceGLES& device = scripted.Device();
    const RectInt viewport{1, 2, 100, 50};
    const RectInt scissor{5, 6, 7, 8};
    device.SetViewport(viewport);
    device.SetScissorRect(scissor);
    BlitProgramGLES blit;
    blit.Create(device, BlitProgramGLES::kAlphaOpaque, BlitProgramGLES::kConvertNone);
    blit.BlitRect(device, 128, 128, TextureID{}, 64, 0, 64, 128, 0, 0, 32, 32);
    EXPECT_TRUE(device.IsScissorEnabled());
    EXPECT_EQ(device.GetScissorRect(), scissor);
    EXPECT_EQ(device.GetViewport(), viewport);
    blit.Release(device);
}

TEST(GfxDeviceGLESCreationTest, RenderersMapToTheirLevels)
{
    EXPECT_EQ(GfxDeviceLevelForRenderer(8, 3), kGfxLevelES2);
    EXPECT_EQ(GfxDeviceLevelForRenderer(17, 3), kGfxLevelCore45);
    EXPECT_EQ(GfxDeviceLevelForRenderer(11, 3), kGfxLevelES3);
    EXPECT_EQ(GfxDeviceLevelForRenderer(11, 4), kGfxLevelES31);
    EXPECT_EQ(GfxDeviceLevelForRenderer(11, 9), kGfxLevelES31AEP);
    EXPECT_EQ(GfxDeviceLevelForRenderer(16, 3), 0u);
}
}

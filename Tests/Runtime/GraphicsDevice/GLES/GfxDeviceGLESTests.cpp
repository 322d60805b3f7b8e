#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/PluginDeviceEvents.h"
#include "Tests/Runtime/GraphicsDevice/GLES/ScriptedDeviceGLES.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace kestrum::test;

namespace
{
TEST(GfxDeviceGLESTest, InitCreatesTheContextAndRendererOfTheLevel)
{
    struct Case
    {
        std::function<ScriptedGLProfile()> profile;
        uint32_t level;
        int32_t contextVersion;
        int32_t renderer;
    };
    const Case cases[] = {
        {AdrenoES2Profile, kGfxLevelES2, 2, 8},
        {MaliES3Profile, kGfxLevelES3, 3, 11},
        {TegraES31Profile, kGfxLevelES31, 3, 11},
        {NvidiaGL43Profile, kGfxLevelCore43, 3, 17},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        ScriptedDevice scripted(c.profile(), c.level);
        ASSERT_TRUE(scripted.Initialized());
        EXPECT_EQ(scripted.Platform().acquiredVersion, c.contextVersion);
        EXPECT_EQ(scripted.Device().GetRenderer(), c.renderer);
        EXPECT_TRUE(scripted.Device().IsThreadable());
        EXPECT_EQ(GetGraphicsCaps().esLevel, c.level <= kGfxLevelES31AEP ? static_cast<int32_t>(c.level) : 0);
        EXPECT_EQ(GetGraphicsCaps().apiRequirementText, "");
    }
}

TEST(GfxDeviceGLESTest, InitAnnouncesTheDeviceAndItsDestructionToPlugins)
{
    static std::vector<int32_t> s_Events;
    s_Events.clear();
    const PluginDeviceEventCallback callback = [](int32_t event) { s_Events.push_back(event); };
    RegisterPluginDeviceEventCallback(callback);
    {
        ConsoleCapture console;
        ScriptedDevice scripted(MaliES3Profile(), kGfxLevelES3);
        EXPECT_EQ(s_Events, std::vector<int32_t>{kPluginDeviceInitialize}) << "the device is not current yet";
        EXPECT_EQ(GetPluginDeviceRenderer(), 11);
        EXPECT_NE(console.Text().find("OPENGL LOG: Creating OpenGL ES 3.0 graphics device\n"), std::string::npos)
            << console.Text();
    }
    UnregisterPluginDeviceEventCallback(callback);
    EXPECT_EQ(s_Events, (std::vector<int32_t>{kPluginDeviceInitialize, kPluginDeviceShutdown}));
}

TEST(GfxDeviceGLESTest, InitRefusesAContextOlderThanItsLevelNeeds)
{
    ScriptedGLProfile profile = TegraES31Profile();
    profile.integers[GL_MINOR_VERSION] = 0;
    {
        ScriptedDevice scripted(profile, kGfxLevelES31);
        ASSERT_TRUE(scripted.Initialized());
        EXPECT_STREQ(GetUnsupportedGPUText(), "OpenGL ES 3.1 is required. Your GPU (NVIDIA Tegra) or OpenGL ES drivers "
                                              "only supports OpenGL 3.0");
    }
    ScriptedDevice recent(TegraES31Profile(), kGfxLevelES31);
    ASSERT_TRUE(recent.Initialized());
    EXPECT_EQ(GetGraphicsCaps().apiRequirementText, "");
}

TEST(GfxDeviceGLESTest, InitWithoutAPlatformContextFailsBeforeAnyGLCall)
{
    ScriptedDevice scripted(MaliES3Profile(), kGfxLevelES3, false);
    EXPECT_FALSE(scripted.Initialized());
    EXPECT_TRUE(scripted.Driver().Calls().empty()) << CallNames(scripted.Driver().Calls());
    EXPECT_TRUE(scripted.Driver().Lookups().empty());

    // The factory destroys such a device and gives none.
    PlatformContextGLES* installed = GetPlatformContextGLES();
    SetPlatformContextGLES(&scripted.Platform());
    EXPECT_EQ(CreateGfxDeviceGLES(kGfxRendererOpenGLES3x), nullptr);
    SetPlatformContextGLES(installed);
    EXPECT_TRUE(scripted.Driver().Calls().empty()) << CallNames(scripted.Driver().Calls());
}

TEST(GfxDeviceGLESTest, DeviceSettersIssueOnlyTheChanges)
{
    struct Case
    {
        const char* name;
        std::function<void(GfxDeviceGLES&)> before;
        std::function<void(GfxDeviceGLES&)> step;
        std::vector<GLCall> trace;
    };
    const RectInt rect{1, 2, 30, 40};
    const Case cases[] = {
        {"mirrored world with back-face mode off winds counter-clockwise",
         nullptr,
         [](GfxDeviceGLES& d) { d.SetWorldMirrored(true); },
         {Call("glFrontFace", {GL_CCW})}},
        {"mirrored world with back-face mode on winds clockwise",
         [](GfxDeviceGLES& d) { d.SetWorldMirrored(true); },
         [](GfxDeviceGLES& d) { d.SetUserBackfaceMode(true); },
         {Call("glFrontFace", {GL_CW})}},
        {"a repeated winding request sends nothing",
         [](GfxDeviceGLES& d) { d.SetWorldMirrored(true); },
         [](GfxDeviceGLES& d) { d.SetWorldMirrored(true); },
         {}},
        {"two scissor rectangles enable the test once",
         nullptr,
         [rect](GfxDeviceGLES& d) {
             d.SetScissorRect(rect);
             d.SetScissorRect(rect);
         },
         {Call("glEnable", {GL_SCISSOR_TEST})}},
        {"disabling a scissor that is off sends nothing", nullptr, [](GfxDeviceGLES& d) { d.DisableScissor(); }, {}},
        {"sRGB writes are never switched", nullptr, [](GfxDeviceGLES& d) { d.SetSRGBWrite(true); }, {}},
        {"a forced cull mode re-applies the raster state with culling off",
         nullptr,
         [](GfxDeviceGLES& d) { d.SetForceCullMode(0); },
         {Call("glDisable", {GL_CULL_FACE})}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScriptedDevice scripted(MaliES3Profile(), kGfxLevelES3);
        if (c.before)
            c.before(scripted.Device());
        ExpectCalls(OnlyCalls(scripted.CallsOf(c.step), StateChangingCalls()), c.trace);
    }
}

TEST(GfxDeviceGLESTest, AfterInvalidationEveryStateReachesGLAgain)
{
    ScriptedDevice scripted(MaliES3Profile(), kGfxLevelES3);
    GfxDeviceGLES& device = scripted.Device();
    DeviceDepthState* depth = device.CreateDepthState({1, 4});
    device.SetDepthState(depth);
    device.SetWorldMirrored(true);
    const std::vector<GLCall> calls = OnlyCalls(scripted.CallsOf([&](GfxDeviceGLES& d) {
        d.InvalidateState();
        d.SetDepthState(depth);
    }),
                                                {"glFrontFace", "glDepthFunc", "glDepthMask"});
    // The reset puts GL's defaults back, then the device's winding (mirroring is forgotten too),
    // then the depth state is sent whole.
    ExpectCalls(calls,
                {Call("glDepthFunc", {GL_NEVER}), Call("glDepthMask", {GL_FALSE}), Call("glFrontFace", {GL_CW}),
                 Call("glFrontFace", {GL_CW}), Call("glDepthFunc", {GL_LEQUAL}), Call("glDepthMask", {GL_TRUE})});
}

TEST(GfxDeviceGLESTest, ViewMatrixResetsTheWorldAndWorldViewIsTheView)
{
    ScriptedDevice scripted(MaliES3Profile(), kGfxLevelES3);
    GfxDeviceGLES& device = scripted.Device();
    Matrix4x4f world;
    world.SetTranslate(Vector3f(5.0f, 6.0f, 7.0f));
    device.SetWorldMatrix(world);
    Matrix4x4f view;
    view.SetTranslate(Vector3f(1.0f, 2.0f, 3.0f));
    device.SetViewMatrix(view);

    Matrix4x4f identity;
    identity.SetIdentity();
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(device.GetWorldMatrix().m_Data[i], identity.m_Data[i]);
        EXPECT_EQ(device.GetWorldViewMatrix().m_Data[i], view.m_Data[i]);
    }
    EXPECT_FALSE(device.GetSRGBWrite());

    Matrix4x4f projection;
    projection.SetScale(Vector3f(2.0f, 3.0f, 4.0f));
    device.SetProjectionMatrix(projection);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(device.GetDeviceProjectionMatrix().m_Data[i], projection.m_Data[i]);
}
}

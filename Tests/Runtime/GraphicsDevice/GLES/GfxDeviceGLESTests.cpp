/*
 * Runs a GfxDeviceGLES on a scripted GL driver and checks its start-up, its plugin events, its
 * matrices and the GL calls its state setters send. Most tests build a ScriptedDevice from a
 * profile and a level, run a step through CallsOf and compare the recorded calls, filtered by
 * name, with an expected trace. The device caches state and drops repeated requests, so a trace
 * depends on everything done to the device before. For that reason each table case builds a device
 * of its own.
 */
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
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
        // The version the platform context was asked for, which is not the level itself: the ES
        // 3.1 and core 4.3 levels both expect 3 here.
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
    }
}

TEST(GfxDeviceGLESTest, InitAnnouncesTheDeviceAndItsDestructionToPlugins)
{
    // Static storage lets the lambda below reach the list without a capture. The list also
    // outlives one run of the test, so a repeated run has to clear it first.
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
    // The scope above has already destroyed the device. Unregistering inside it would lose the
    // shutdown event that the next line expects.
    UnregisterPluginDeviceEventCallback(callback);
    EXPECT_EQ(s_Events, (std::vector<int32_t>{kPluginDeviceInitialize, kPluginDeviceShutdown}));
}

TEST(GfxDeviceGLESTest, InitWithoutAPlatformContextFailsBeforeAnyGLCall)
{
    // The last argument withholds the platform context. Initialization then stops so early that
    // not even a GL function is looked up.
    ScriptedDevice scripted(MaliES3Profile(), kGfxLevelES3, false);
    EXPECT_FALSE(scripted.Initialized());
    EXPECT_TRUE(scripted.Driver().Calls().empty()) << CallNames(scripted.Driver().Calls());
    EXPECT_TRUE(scripted.Driver().Lookups().empty());

    // The factory destroys such a device and gives none.
    PlatformContextGLES* installed = GetPlatformContextGLES();
    // The platform context is a global, so the failing one is installed just around the factory
    // call and the previous one is put back right after it.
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
        // Brings the device into the state the case starts from; its own calls stay out of the
        // trace. It is null where the state after start-up will do.
        std::function<void(GfxDeviceGLES&)> before;
        std::function<void(GfxDeviceGLES&)> step;
        std::vector<GLCall> trace;
    };
    const RectInt rect{1, 2, 30, 40};
    // The winding starts at GL_CW. Mirroring alone flips it to GL_CCW, and user back-face mode on
    // top of mirroring flips it back to GL_CW, which is why the second case needs a mirrored world
    // first.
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
        {"without the write control sRGB writes are not switched",
         nullptr,
         [](GfxDeviceGLES& d) { d.SetSRGBWrite(false); },
         {}},
        {"a forced cull mode re-applies the raster state with culling off",
         nullptr,
         [](GfxDeviceGLES& d) { d.SetForceCullMode(0); },
         {Call("glDisable", {GL_CULL_FACE})}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScriptedDevice scripted(MaliES3Profile(), kGfxLevelES3);
        // A nullptr in the table makes an empty std::function, which tests as false here; calling
        // it would throw.
        if (c.before)
            c.before(scripted.Device());
        ExpectCalls(OnlyCalls(scripted.CallsOf(c.step), StateChangingCalls()), c.trace);
    }
}

TEST(GfxDeviceGLESTest, SRGBWritesFollowTheWriteControlAndStartAsTheAPIDefines)
{
    struct Case
    {
        const char* name;
        std::function<ScriptedGLProfile()> profile;
        uint32_t level;
        // Whether the device can switch the encoding. For the ES cases this adds the extension to
        // the profile; the desktop case has the control without it, so the loop leaves that
        // profile alone.
        bool writeControl;
        // What GetSRGBWrite answers after start-up and after the step.
        bool atStart;
        bool requested;
        std::vector<GLCall> trace;
        // Differs from the request where there is no control: the ES 3 device still answers true
        // after being asked for false, and the ES 2 device still answers false after being asked
        // for true.
        bool afterStep;
    };
    const Case cases[] = {
        {"OpenGL ES with the control starts encoding; turning it off reaches GL",
         MaliES3Profile,
         kGfxLevelES3,
         true,
         true,
         false,
         {Call("glDisable", {GL_FRAMEBUFFER_SRGB})},
         false},
        {"OpenGL ES with the control: asking for what is on sends nothing",
         MaliES3Profile,
         kGfxLevelES3,
         true,
         true,
         true,
         {},
         true},
        {"OpenGL ES without the control always encodes sRGB surfaces",
         MaliES3Profile,
         kGfxLevelES3,
         false,
         true,
         false,
         {},
         true},
        {"OpenGL ES 2 without sRGB surfaces has nothing to encode",
         AdrenoES2Profile,
         kGfxLevelES2,
         false,
         false,
         true,
         {},
         false},
        {"desktop GL starts with the encoding off and turns it on when asked",
         NvidiaGL43Profile,
         kGfxLevelCore43,
         true,
         false,
         true,
         {Call("glEnable", {GL_FRAMEBUFFER_SRGB})},
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScriptedGLProfile profile = c.profile();
        if (c.writeControl && c.level != kGfxLevelCore43)
            profile.extensions.push_back("GL_EXT_sRGB_write_control");
        ScriptedDevice scripted(profile, c.level);
        ASSERT_TRUE(scripted.Initialized());
        EXPECT_EQ(scripted.Device().GetSRGBWrite(), c.atStart);
        ExpectCalls(
            OnlyCalls(scripted.CallsOf([&](GfxDeviceGLES& d) { d.SetSRGBWrite(c.requested); }), StateChangingCalls()),
            c.trace);
        EXPECT_EQ(scripted.Device().GetSRGBWrite(), c.afterStep);
        // A reset puts the API's start state back.
        scripted.Device().InvalidateState();
        // The first case tells most here: the step turned the encoding off, so reading true again
        // shows that the reset does not keep the last request.
        EXPECT_EQ(scripted.Device().GetSRGBWrite(), c.atStart);
    }
}

TEST(GfxDeviceGLESTest, AfterInvalidationEveryStateReachesGLAgain)
{
    ScriptedDevice scripted(MaliES3Profile(), kGfxLevelES3);
    GfxDeviceGLES& device = scripted.Device();
    // This state is what the last two calls of the expected trace carry, GL_LEQUAL and GL_TRUE.
    DeviceDepthState* depth = device.CreateDepthState({1, 4});
    // Set once before the reset on purpose. If the reset left the cached state in place, setting
    // the same state again would count as a repeat and send nothing.
    device.SetDepthState(depth);
    device.SetWorldMirrored(true);
    // The filter keeps three functions, so other calls made by the reset are not compared. The
    // order of the kept calls still matters.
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
    // A world other than identity has to be in place before the view is set, or the identity check
    // below could pass on the initial value alone.
    device.SetWorldMatrix(world);
    Matrix4x4f view;
    view.SetTranslate(Vector3f(1.0f, 2.0f, 3.0f));
    device.SetViewMatrix(view);

    Matrix4x4f identity;
    identity.SetIdentity();
    // The comparison is exact, without a tolerance. That works because multiplying the view by an
    // identity world needs no rounding.
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(device.GetWorldMatrix().m_Data[i], identity.m_Data[i]);
        EXPECT_EQ(device.GetWorldViewMatrix().m_Data[i], view.m_Data[i]);
    }

    Matrix4x4f projection;
    projection.SetScale(Vector3f(2.0f, 3.0f, 4.0f));
    device.SetProjectionMatrix(projection);
    // The projection comes back element by element as it was given, so this device applies no
    // clip-space conversion to it.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(device.GetDeviceProjectionMatrix().m_Data[i], projection.m_Data[i]);
}
}

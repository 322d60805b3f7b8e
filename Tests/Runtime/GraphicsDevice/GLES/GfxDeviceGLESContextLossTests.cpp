// A lost OpenGL ES context, played by the scripted driver's reset status: the device notices it,
// has the platform replace the context and makes what the old one held again.

#include "Classes/Kestrum/GlesHelper.h"
#include "Platform/Shell/GLESContext.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/DeviceEventCallbacks.h"
#include "Runtime/GraphicsDevice/GLES/BufferManagerGLES.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GLES/RenderSurfaceGLES.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Rendering/Textures/TextureIDObjectMap.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"
#include "Tests/Runtime/GraphicsDevice/GLES/ScriptedDeviceGLES.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <EGL/egl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// A driver whose contexts are lost on a reset and say so.
ScriptedGLProfile RobustProfile()
{
    // The extension alone is not enough: the context must also report that it was created to be
    // lost on a reset. Tests change either half to get a driver that is not asked.
    ScriptedGLProfile profile = MaliES3Profile();
    profile.extensions.push_back("GL_KHR_robustness");
    profile.integers[GL_RESET_NOTIFICATION_STRATEGY] = GL_LOSE_CONTEXT_ON_RESET;
    return profile;
}

bool Logged(const LogEntryRecorder& log, const std::string& text)
{
    // Matches a part of the message, so callers can leave out whatever else the log line holds.
    const std::vector<LogEntryRecorder::Entry> entries = log.Entries();
    return std::any_of(entries.begin(), entries.end(), [&](const LogEntryRecorder::Entry& entry) {
        return entry.message.find(text) != std::string::npos;
    });
}

TEST(GfxDeviceGLESContextLossTest, OnlyAContextMadeWithResetNotificationIsAskedForItsStatus)
{
    struct Case
    {
        const char* name;
        ScriptedGLProfile profile;
        bool asked;
    };
    // Has the extension but was created without notification, which separates "supported" from
    // "switched on".
    ScriptedGLProfile ignoresResets = RobustProfile();
    ignoresResets.integers[GL_RESET_NOTIFICATION_STRATEGY] = GL_NO_RESET_NOTIFICATION;
    const Case cases[] = {
        {"lost on a reset", RobustProfile(), true},
        {"no reset notification asked for", ignoresResets, false},
        {"no robustness at all", MaliES3Profile(), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ScriptedDevice scripted(c.profile, kGfxLevelES3);
        ASSERT_TRUE(scripted.Initialized());
        // Set only after the device has started, so that its start-up runs on a healthy context.
        // All three drivers report the same reset, yet a device that does not ask goes on
        // regarding its context as valid.
        scripted.Driver().Profile().graphicsResetStatus = GL_GUILTY_CONTEXT_RESET;
        scripted.Driver().ClearCalls();
        LogEntryRecorder log;
        EXPECT_EQ(scripted.Device().IsValidState(), !c.asked);
        EXPECT_EQ(scripted.Driver().Count("glGetGraphicsResetStatus"), c.asked ? 1u : 0u);
        // 0x8253 is the value of GL_GUILTY_CONTEXT_RESET set above.
        EXPECT_EQ(Logged(log, "The OpenGL ES context was lost (reset status 0x8253)"), c.asked);
    }
}

class GfxDeviceGLESContextLossFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureObjectModelStarted();
        m_Previous = GetGfxDevice();
        SetGfxDevice(&m_Scripted.Device());
        TextureIDObjectMap::Initialize();
        GetDeviceEventCallbacks().deviceResourcesReleased.Register(&CountRelease);
        GetDeviceEventCallbacks().deviceResourcesRecreated.Register(&CountRecreation);
        // The counters are static because the callbacks are registered as plain functions without
        // an object. They outlive each fixture, so every test has to start them at zero.
        s_Releases = s_Recreations = 0;
    }
    void TearDown() override
    {
        GetDeviceEventCallbacks().deviceResourcesReleased.Unregister(&CountRelease);
        GetDeviceEventCallbacks().deviceResourcesRecreated.Unregister(&CountRecreation);
        // m_Scripted is destroyed with the fixture, after TearDown, so the global device pointer
        // must not refer to it any longer.
        SetGfxDevice(m_Previous);
    }

    // A readable 4 x 4 texture uploaded to the device.
    Texture2D* NewUploadedTexture()
    {
        auto* texture = KS_NEW(Texture2D, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        Object::RegisterWithNewInstanceID(texture);
        EXPECT_TRUE(texture->InitTextureStorage(4, 4, kTexFormatRGBA32, 0, 1, 1, nullptr));
        const std::vector<ColorRGBA32> pixels(16, ColorRGBA32(10, 20, 30, 255));
        texture->SetPixels32(0, pixels.data(), int32_t(pixels.size()));
        // The pixels have to stay readable in the texture after this upload, because they are what
        // the device uploads again once the context is replaced.
        texture->Apply(false, false);
        return texture;
    }

    static void CountRelease() { ++s_Releases; }
    static void CountRecreation() { ++s_Recreations; }
    static inline int s_Releases = 0;
    static inline int s_Recreations = 0;

    ScriptedDevice m_Scripted{RobustProfile(), kGfxLevelES3};
    GfxDevice* m_Previous = nullptr;
};

TEST_F(GfxDeviceGLESContextLossFrameTest,
       ALostContextStaysLostUntilThePlatformReplacesItThenItsTexturesAreUploadedAgain)
{
    GfxDeviceGLES& device = m_Scripted.Device();
    ScriptedPlatformContext& platform = m_Scripted.Platform();
    ASSERT_TRUE(device.IsValidState());
    Texture2D* texture = NewUploadedTexture();
    const TextureRecordGLES* record = FindTextureRecordGLES(texture->GetTextureID());
    ASSERT_NE(record, nullptr);
    // Copied as a number, because the record is looked up again after the restoration and then
    // holds the new name.
    const uint32_t oldName = record->name;
    ASSERT_NE(oldName, 0u);
    // A buffer in the pool names an object of the old context.
    GfxBuffer* vertices = device.CreateVertexBuffer();
    const float data[12] = {};
    device.UpdateBuffer(vertices, 0, 0, sizeof(data), data, 0);
    device.DeleteBuffer(vertices);

    m_Scripted.Driver().Profile().graphicsResetStatus = GL_UNKNOWN_CONTEXT_RESET;
    LogEntryRecorder log;
    EXPECT_FALSE(device.IsValidState());
    // Once the reset is over the status reads "no error" again: the context is lost all the same.
    m_Scripted.Driver().Profile().graphicsResetStatus = GL_NO_ERROR;
    EXPECT_FALSE(device.IsValidState());

    // A platform that cannot replace the context yet still counts the attempt. The device stays
    // lost and reports no recreation, so the caller can try again later.
    platform.canRecreate = false;
    EXPECT_FALSE(device.HandleInvalidState());
    EXPECT_EQ(platform.recreations, 1);
    EXPECT_FALSE(device.IsValidState());
    EXPECT_TRUE(Logged(log, "The lost OpenGL ES context cannot be replaced yet"));
    EXPECT_EQ(s_Recreations, 0);

    platform.canRecreate = true;
    // Empties the call log at the moment of replacement. What it holds afterwards was called on
    // the new context, and deletions made earlier on the old one do not count against the checks
    // below.
    platform.onRecreate = [&] { m_Scripted.Driver().ClearCalls(); };
    EXPECT_TRUE(device.HandleInvalidState());
    EXPECT_EQ(platform.recreations, 2);
    EXPECT_TRUE(device.IsValidState());
    // Two attempts were made, but only the successful one may announce recreated resources, hence
    // the exact 1 after the lower bound.
    EXPECT_GE(s_Releases, 2);
    EXPECT_EQ(s_Recreations, 1);
    EXPECT_EQ(GetBufferManagerGLES().GetPooledCount(), 0u);
    EXPECT_TRUE(Logged(log, "Cannot reload shaders on this platform"));
    // The texture got a GL texture of the new context and its pixels again; nothing of the old
    // context was deleted on the new one.
    record = FindTextureRecordGLES(texture->GetTextureID());
    ASSERT_NE(record, nullptr);
    EXPECT_NE(record->name, 0u);
    // A real driver may hand out the same number again in a new context; this check relies on the
    // scripted one not doing so.
    EXPECT_NE(record->name, oldName);
    EXPECT_GE(m_Scripted.Driver().Count("glGenTextures"), 1u);
    // Either call can carry the pixels, depending on how the storage is made, so the sum is
    // checked.
    EXPECT_GE(m_Scripted.Driver().Count("glTexImage2D") + m_Scripted.Driver().Count("glTexSubImage2D"), 1u);
    for (const GLCall& call : m_Scripted.Driver().Calls())
    {
        // GL names are plain numbers for each context. Deleting an old name here could destroy a
        // new object that happens to have the same number.
        if (call.name == "glDeleteTextures" || call.name == "glDeleteBuffers" || call.name == "glDeleteFramebuffers")
            ADD_FAILURE() << call.name << " on the new context";
    }
    // Comes after the loop, so that the texture's own deletion is not taken for one of the old
    // context.
    DeleteObjectImmediately(texture);
}

TEST_F(GfxDeviceGLESContextLossFrameTest, AContextThatWasNotLostIsOnlyInvalidated)
{
    GfxDeviceGLES& device = m_Scripted.Device();
    DeviceDepthState* depth = device.CreateDepthState({1, 4});
    // Makes this the current state before the invalidation, so that setting it a second time would
    // otherwise be redundant.
    device.SetDepthState(depth);
    EXPECT_TRUE(device.HandleInvalidState());
    EXPECT_EQ(m_Scripted.Platform().recreations, 0);
    EXPECT_EQ(s_Recreations, 0);
    // The invalidation forgot the depth state: setting it again reaches GL.
    m_Scripted.Driver().ClearCalls();
    device.SetDepthState(depth);
    EXPECT_EQ(m_Scripted.Driver().Count("glDepthFunc"), 1u);
}
}

namespace
{
// Whether the host's EGL display offers reset notification for new contexts.
bool DisplayOffersResetNotification()
{
    void* display = shell::GetMainGLESDisplay();
    const char* extensions =
        display != nullptr ? eglQueryString(static_cast<EGLDisplay>(display), EGL_EXTENSIONS) : nullptr;
    // The null test covers both a missing display and a failed query, and has to come first
    // because a std::string cannot be built from null.
    return extensions != nullptr &&
           std::string(extensions).find("EGL_EXT_create_context_robustness") != std::string::npos;
}

// The host's own platform: its main context asks for reset notification where EGL offers it, and
// a replaced main context carries on rendering once the device has restored what it held.
TEST(GfxDeviceGLESContextLossOnDriverTest, TheMainContextReportsResetsAndAReplacedOneRendersAgain)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    GfxDeviceGLES& device = real.Device();
    // Compares both answers, so the test also holds on a machine whose EGL does not offer reset
    // notification.
    EXPECT_EQ(device.GetCallLayer().ContextReportsResets(), DisplayOffersResetNotification());
    EXPECT_TRUE(device.IsValidState());

    void* before = shell::GetMainGLESContext();
    // The context is healthy here, and HandleInvalidState would only invalidate it. The test
    // therefore replaces it through the platform and calls the restoration itself, which has to
    // come after the new context exists.
    ASSERT_TRUE(GetMainPlatformContextGLES().RecreateMainContext());
    EXPECT_NE(shell::GetMainGLESContext(), before);
    device.RestoreAfterDeviceLoss();
    EXPECT_TRUE(device.IsValidState());

    device.BeginFrame();
    device.Clear(kGfxClearColor, ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f), 1.0f, 0);
    device.EndFrame();
    const RGBA8Image frame = real.ReadFrame();
    ASSERT_GT(frame.width, 0);
    // The clear colour in bytes: 0.2 * 255 = 51, 0.4 * 255 = 102 and 0.6 * 255 = 153. The width is
    // asserted first because an empty frame has no pixel to index.
    EXPECT_EQ(frame.pixels[0], 51);
    EXPECT_EQ(frame.pixels[1], 102);
    EXPECT_EQ(frame.pixels[2], 153);
}
}

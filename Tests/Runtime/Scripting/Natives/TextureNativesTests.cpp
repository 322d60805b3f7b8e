/*
 * Checks the texture creation native from the script side: a valid call must leave a bound and
 * uploaded texture, and an invalid one must raise, log and leave nothing behind. Each case passes
 * an empty script wrapper to the registered native, then reads the outcome from the wrapper's
 * cached pointer, from the texture and from the calls kept by the recording device. The device is
 * shared by the cases of a test, so each case clears its record first.
 */
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Tests/Runtime/Rendering/Textures/TextureTestFixture.h"
#include "Tests/Runtime/Scripting/Natives/NativeCallTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using kestrum::test::CatchScriptException;
using kestrum::test::RegisteredNative;
typedef RecordingGfxDevice::CallKind CallKind;
typedef void (*CreateFunction)(ScriptingObjectPtr, int32_t, int32_t, int32_t, bool, bool, void*);

// Script-made textures on the texture tests' recording device; the textures made are deleted
// after the test.
class TextureNativesTest : public kestrum::test::ObjectNativesTest
{
protected:
    void SetUp() override
    {
        ObjectNativesTest::SetUp();
        m_Setup.Install(m_Device);
    }
    void TearDown() override
    {
        // The textures are deleted while the recording device is still installed, so Restore has
        // to come after this loop.
        for (int32_t id : m_Made)
            DeleteObjectImmediately(FindRegisteredObjectOnMainThread(id));
        m_Setup.Restore();
        ObjectNativesTest::TearDown();
    }
    // Calls the creation native on a new wrapper; the texture it bound, or null.
    Texture2D* Create(ScriptingObjectPtr made, int32_t width, int32_t height, int32_t format, bool mipChain,
                      bool linear)
    {
        RegisteredNative<CreateFunction>("KestrumEngine.Texture2D::Internal_Create")(made, width, height, format,
                                                                                     mipChain, linear, nullptr);
        // The native returns nothing; its result is the pointer it stored in the wrapper. When it
        // raises, the exception leaves from the call above, so no id is recorded for TearDown.
        auto* texture = static_cast<Texture2D*>(ScriptingObjectGetCachedPtr(made));
        if (texture != nullptr)
            m_Made.push_back(texture->GetInstanceID());
        return texture;
    }
    static ScriptingObjectPtr NewWrapper() { return ScriptingObjectNew(GetCoreScriptingClasses()->object); }

    RecordingGfxDevice m_Device;
    kestrum::test::TextureDeviceSetup m_Setup;
    std::vector<int32_t> m_Made;
};

TEST_F(TextureNativesTest, ACreatedTextureHasItsStorageColourSpaceAndUploadedImage)
{
    // A full mip chain halves the size down to 1: 64x32 goes through widths 64, 32, 16, 8, 4, 2
    // and 1, which makes 7 levels, and 4x4 makes 3. Without a chain the count is 1 whatever the
    // size. The stored colour space is the opposite of the linear flag: 1 when it is false, 0 when
    // it is true.
    const struct
    {
        int32_t width, height, format;
        bool mipChain, linear;
        int32_t mipCount, colorSpace;
    } cases[] = {
        {64, 32, kTexFormatARGB32, true, false, 7, 1},
        {100, 60, kTexFormatRGBA32, false, true, 1, 0},
        {4, 4, kTexFormatAlpha8, true, true, 3, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Uploads of the earlier cases are dropped, so the count below speaks for this texture
        // alone.
        m_Device.ClearCalls();
        ScriptingObjectPtr made = NewWrapper();
        Texture2D* texture = Create(made, c.width, c.height, c.format, c.mipChain, c.linear);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(GetScriptingWrapper(texture), made);
        EXPECT_EQ(texture->GetDataWidth(), c.width);
        EXPECT_EQ(texture->GetDataHeight(), c.height);
        EXPECT_EQ(texture->GetTextureFormat(), c.format);
        EXPECT_EQ(texture->GetMipMapCount(), c.mipCount);
        EXPECT_EQ(texture->GetStoredColorSpace(), c.colorSpace);
        // The fresh image went to the device once, as it was filled.
        ASSERT_EQ(m_Device.CountCalls(CallKind::kUploadTexture2D), 1u);
        for (const RecordingGfxDevice::Call& call : m_Device.GetCalls())
        {
            if (call.kind != CallKind::kUploadTexture2D)
                continue;
            EXPECT_EQ(call.upload.width, c.width);
            EXPECT_EQ(call.upload.mipCount, c.mipCount);
            EXPECT_EQ(call.upload.format, c.format);
            // Has to stop the test on an empty buffer, since front() of an empty container is
            // undefined.
            ASSERT_FALSE(call.data.empty());
            EXPECT_EQ(call.data.front(), 0xCD);
        }
    }
}

TEST_F(TextureNativesTest, InvalidParametersDestroyTheTextureAndRaise)
{
    // Each row breaks one parameter. The two size rows carry a valid format and the two format
    // rows a valid 8x8 size, so the logged text shows which check refused the call.
    const struct
    {
        const char* name;
        int32_t width, height, format;
        const char* logged;
    } cases[] = {
        {"too wide", 16385, 1, kTexFormatARGB32, "Texture has out of range width / height"},
        {"negative height", 8, -1, kTexFormatARGB32, "Texture has out of range width / height"},
        {"no such format", 8, 8, 999, "TextureFormat is invalid!"},
        {"no format", 8, 8, kTexFormatNone, "TextureFormat is invalid!"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A texture that was made and then not destroyed would show up as an extra entry when the
        // map is counted again.
        const size_t liveBefore = GetInstanceIDMap()->size();
        m_Device.ClearCalls();
        // Made anew for each case, so the first entry it holds belongs to this case.
        kestrum::test::LogEntryRecorder log;
        ScriptingObjectPtr made = NewWrapper();
        const kestrum::test::RaisedException raised =
            CatchScriptException([&] { Create(made, c.width, c.height, c.format, true, false); });
        EXPECT_EQ(raised.className, "KestrumEngine.KestrumException");
        EXPECT_EQ(raised.message, "Failed to create texture because of invalid parameters.");
        EXPECT_EQ(ScriptingObjectGetCachedPtr(made), nullptr);
        EXPECT_EQ(GetInstanceIDMap()->size(), liveBefore);
        EXPECT_EQ(m_Device.CountCalls(CallKind::kUploadTexture2D), 0u);
        // Further log lines are allowed, but the reason for the refusal must come first.
        ASSERT_GE(log.Count(), 1);
        EXPECT_EQ(log.Entries()[0].message, c.logged);
    }
}
}

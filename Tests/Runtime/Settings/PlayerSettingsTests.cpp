// The player options: defaults, clamps on load, old field names, autorotation answers, the colour
// space asked of the device, the default cursor and the stream forms of the 94 stored fields.

#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Settings/CursorState.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Tests/Runtime/Settings/SettingsTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <string>

using namespace kestrum::test;

namespace
{
typedef Produced<PlayerSettings> Manager;

class PlayerSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureObjectModelStarted(); }
};

TEST_F(PlayerSettingsTest, ResetGivesTheDefaultsAndKeepsTheCarriedSwitches)
{
    Manager settings;
    EXPECT_TRUE(settings->bundleIdentifier.empty()) << "strings stay empty until reset or loaded";
    // Every value set here differs from its default. The first two must survive the reset, while
    // the width, the company name and the aspect ratio must not.
    settings->m_ShowKestrumSplashScreen = true;
    settings->useMacAppStoreValidation = true;
    settings->defaultScreenWidth = 5;
    settings->companyName = "Company";
    settings->m_SupportedAspectRatios.ratio16x9 = false;
    settings->Reset();

    EXPECT_EQ(settings->bundleIdentifier, CoreString("com.Company.ProductName"));
    EXPECT_EQ(settings->bundleVersion, CoreString("1.0"));
    EXPECT_TRUE(settings->companyName.empty());
    EXPECT_EQ(settings->defaultScreenOrientation, 4);
    EXPECT_EQ(settings->targetDevice, 2);
    EXPECT_EQ(settings->accelerometerFrequency, 60);
    EXPECT_EQ(settings->defaultScreenWidth, 1024);
    EXPECT_EQ(settings->defaultScreenHeight, 768);
    EXPECT_EQ(settings->defaultScreenWidthWeb, 960);
    EXPECT_EQ(settings->defaultScreenHeightWeb, 600);
    EXPECT_EQ(settings->m_RenderingPath, 1);
    EXPECT_EQ(settings->iosShowActivityIndicatorOnLoading, -1);
    EXPECT_EQ(settings->macFullscreenMode, 2);
    EXPECT_EQ(settings->xboxOneLoggingLevel, 1);
    EXPECT_TRUE(settings->m_SupportedAspectRatios.ratio16x9);
    EXPECT_TRUE(settings->submitAnalytics);
    EXPECT_TRUE(settings->n3dsEnableSharedListOpt);
    EXPECT_TRUE(settings->wiiUAllowScreenCapture);
    EXPECT_FALSE(settings->virtualRealitySupported);
    // No default of their own: they keep what was there.
    EXPECT_TRUE(settings->m_ShowKestrumSplashScreen);
    EXPECT_TRUE(settings->useMacAppStoreValidation);
}

TEST_F(PlayerSettingsTest, CheckConsistencyClampsRenderingPathAndColorSpace)
{
    // The rendering path is held to 0 to 3 and the colour space to 0 to 1, each at its nearest
    // end: 7 becomes 3 and -2 becomes 0, while 5 becomes 1 and -1 becomes 0. Values in range stay
    // as they are.
    const struct
    {
        int32_t renderingPath, colorSpace, keptPath, keptSpace;
    } rows[] = {
        {7, 1, 3, 1},
        {-2, -1, 0, 0},
        {2, 5, 2, 1},
        {3, 0, 3, 0},
    };
    for (const auto& row : rows)
    {
        Manager settings;
        settings->m_RenderingPath = row.renderingPath;
        settings->m_ActiveColorSpace = row.colorSpace;
        settings->CheckConsistency();
        EXPECT_EQ(settings->m_RenderingPath, row.keptPath) << row.renderingPath;
        EXPECT_EQ(settings->m_ActiveColorSpace, row.keptSpace) << row.colorSpace;
    }
}

TEST_F(PlayerSettingsTest, AutorotationAnswersPerOrientationAndRejectsOthers)
{
    Manager settings;
    settings->Reset();
    // Orientations 0 to 3 stand for portrait, upside down, landscape right and landscape left. The
    // two landscape answers differ, so swapping them would fail the test.
    settings->allowedAutorotateToPortrait = true;
    settings->allowedAutorotateToPortraitUpsideDown = false;
    settings->allowedAutorotateToLandscapeRight = false;
    settings->allowedAutorotateToLandscapeLeft = true;
    LogEntryRecorder log;
    EXPECT_TRUE(settings->GetAutorotationAllowed(0));
    EXPECT_FALSE(settings->GetAutorotationAllowed(1));
    EXPECT_FALSE(settings->GetAutorotationAllowed(2));
    EXPECT_TRUE(settings->GetAutorotationAllowed(3));
    // Valid orientations log nothing, even when the answer is false.
    EXPECT_EQ(log.Count(), 0);
    // 4 is the first number out of range, and 0xffffffff is what -1 becomes when passed as
    // unsigned. Each is refused and logged once.
    for (uint32_t orientation : {4u, 0xffffffffu})
        EXPECT_FALSE(settings->GetAutorotationAllowed(orientation));
    ASSERT_EQ(log.Count(), 2);
    EXPECT_EQ(log.Entries()[0].message, "orientation out of range");
}

TEST_F(PlayerSettingsTest, TheLinearColorSpaceNeedsADeviceThatSupportsIt)
{
    Manager settings;
    settings->m_ActiveColorSpace = 1;
    // The capabilities are shared by the whole process, so the real value is kept here and put
    // back at the end for other tests.
    const bool supported = GetGraphicsCaps().supportsLinearRendering;
    GetGraphicsCaps().supportsLinearRendering = false;
    // The settings ask for linear, 1, but without device support the answer falls back to 0. The
    // stored setting stays as it is, so the same object answers 1 once support is there.
    EXPECT_EQ(settings->GetDesiredColorSpace(), 0);
    GetGraphicsCaps().supportsLinearRendering = true;
    EXPECT_EQ(settings->GetDesiredColorSpace(), 1);
    GetGraphicsCaps().supportsLinearRendering = supported;
}

TEST_F(PlayerSettingsTest, ACursorThatResolvesToNoTextureLeavesTheCursorStateAlone)
{
    // Puts a known cursor in place. Clearing the dirty flag next lets the test notice even a
    // change that writes back the same values.
    SetDefaultCursor(77, Vector2f(3.0f, 4.0f));
    GetCursorState().dirty = false;
    Manager settings;
    settings->cursorHotspot = Vector2f(9.0f, 9.0f);
    Manager notATexture;
    // Covers the ways to have no texture: no ID at all, the ID of a live object of another type,
    // and a number that should belong to no object.
    for (int32_t instanceID : {0, notATexture->GetInstanceID(), 123456789})
    {
        settings->defaultCursor.SetInstanceID(instanceID);
        settings->ApplyDefaultCursor();
        const CursorState& state = GetCursorState();
        EXPECT_EQ(state.defaultCursor.textureInstanceID, 77) << instanceID;
        EXPECT_EQ(state.currentCursor.hotspot.x, 3.0f);
        EXPECT_FALSE(state.dirty);
    }
    // The cursor state is global, so it is cleaned up here and does not reach the next test.
    CleanupCursorState();
}

// The layout data of older projects: fields under their former names.
struct RenamedFieldsLayout
{
    CoreString iPhoneBundleIdentifier{"com.example.tapper"};
    CoreString iPhoneBundleVersion{"2.1"};
    int32_t defaultWebScreenWidth = 320;
    int32_t defaultWebScreenHeight = 240;
    // Set to false because the matching submitAnalytics is true after a reset, so only a real load
    // can change it.
    bool enableHWStatistics = false;

    static const char* GetTypeString() { return "PlayerSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(7);
        transfer.Transfer(iPhoneBundleIdentifier, "iPhoneBundleIdentifier");
        transfer.Transfer(iPhoneBundleVersion, "iPhoneBundleVersion");
        transfer.Transfer(defaultWebScreenWidth, "defaultWebScreenWidth");
        transfer.Transfer(defaultWebScreenHeight, "defaultWebScreenHeight");
        transfer.Transfer(enableHWStatistics, "enableHWStatistics");
    }
};

TEST_F(PlayerSettingsTest, OldFieldNamesLoadIntoTheCurrentFields)
{
    // Has to come before the read, since the old names lead to the current fields only once they
    // are registered.
    PlayerSettings::RegisterRenamedFields();
    RenamedFieldsLayout old;
    Manager settings;
    // Gives every field its default first, so the width of 1024 checked at the end shows that a
    // field missing from the data is left alone.
    settings->Reset();
    ReadOldLayout(*settings, old, "PlayerSettings");
    EXPECT_EQ(settings->bundleIdentifier, CoreString("com.example.tapper"));
    EXPECT_EQ(settings->bundleVersion, CoreString("2.1"));
    EXPECT_EQ(settings->defaultScreenWidthWeb, 320);
    EXPECT_EQ(settings->defaultScreenHeightWeb, 240);
    EXPECT_FALSE(settings->submitAnalytics);
    // Fields the old data lacks keep their values.
    EXPECT_EQ(settings->defaultScreenWidth, 1024);
}

TEST_F(PlayerSettingsTest, EveryStreamFormRoundTripsByteForByte)
{
    Manager written;
    written->Reset();
    // The fields changed from here on mix flags, strings, numbers, a vector and a nested group, so
    // each kind goes through the streams with a value other than its default.
    written->AndroidProfiler = true;
    written->companyName = "Tap Co";
    written->productName = "Tapper";
    written->defaultCursor.SetInstanceID(0);
    written->cursorHotspot = Vector2f(1.5f, -2.0f);
    written->m_RenderingPath = 3;
    written->xboxSpeechDB = 0xdeadbeefu;
    written->xboxEnableGuest = true;
    written->m_SupportedAspectRatios.ratio5x4 = false;
    written->virtualRealitySupported = true;
    written->cloudProjectId = "cloud-id";
    written->cloudEnabled = true;
    ExpectByteExactRoundTrip(*written);

    const TypeTree tree = TreeOf(*written);
    int fields = 0;
    // The root has depth 0 and the fields of the class have depth 1. Parts of a field, such as the
    // members of the aspect ratio group, lie deeper and are not counted.
    for (size_t i = 0; i < tree.GetNodeCount(); ++i)
        fields += TypeTreeIterator(&tree, i).GetNode().depth == 1 ? 1 : 0;
    // Ties the test to the stored layout: adding or removing a stored field changes this number.
    EXPECT_EQ(fields, 94);
}
}

// The quality levels: the built-in table, the clamps of the consistency check, the level chosen by
// the stored preference, what applying a level pushes to the texture, LOD and screen services, the
// stream forms and the reads of older layouts.

#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/CoreServices/Utilities/CorePlatform.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Rendering/RenderLoops/LODGroupManager.h"
#include "Runtime/Rendering/Textures/Texture.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Tests/Runtime/Settings/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// Puts a quality settings manager into a known state, calls one operation and reads the effect
// back from its fields, from the global services it writes to, or from its serialized bytes. The
// helper classes install themselves as the global platform, screen or stereo device when
// constructed and put the former one back when destroyed, so a test declares them as locals before
// the call it observes. The fixture saves the global texture limits before a test and restores
// them after it. Many tests begin with Reset(), which leaves six levels with the last one in
// force. The closing tests write older layouts through small structs and read them into the
// present types.
typedef Produced<QualitySettings> Manager;

// The awake mode of an object read from a file.
constexpr int32_t kAwakeAfterLoad = 1;

// Answers preference reads from a map; everything else as a platform without services. The
// platform installed before comes back afterwards, for the tests that run later in the process.
class PreferencePlatform : public ICorePlatform
{
public:
    // The initializer list runs before the body, so the platform in force is saved before this
    // object replaces it.
    PreferencePlatform() : m_Previous(&GetCorePlatform()) { SetCorePlatform(this); }
    ~PreferencePlatform() override { SetCorePlatform(m_Previous); }

    std::string GetBundleIdentifier(std::string& stored) override { return stored; }
    bool QueryAdvertisingIdentifier(std::string&, bool&) override { return false; }
    bool CreateGUID(uint8_t (&)[16]) override { return false; }
    // Hands back the caller's default, which is how a platform with nothing stored looks to the
    // caller.
    std::string GetUserDefaultString(const std::string&, const std::string& defaultValue) override
    {
        return defaultValue;
    }
    bool SetUserDefaultString(const std::string&, const std::string&) override { return false; }
    // A key missing from the map yields the caller's default, so a test with an empty map
    // exercises the path without a stored preference. The key becomes a std::string for the lookup
    // and must not be null.
    int32_t GetPreferenceInt(const char* key, int32_t defaultValue) override
    {
        const auto found = preferences.find(key);
        return found != preferences.end() ? found->second : defaultValue;
    }
    int GetProcessorCount() override { return 1; }

    // Empty at construction; a test fills it before it loads the manager, because the lookup
    // happens during the load.
    std::map<std::string, int32_t> preferences;

private:
    // Borrowed, not owned: the former platform has to outlive this object, which holds when such
    // objects are nested as locals.
    ICorePlatform* m_Previous;
};

// A screen of fixed size that records the resolutions requested of it.
class RecordingScreen : public ScreenManager
{
public:
    // Saves the former screen first, then installs this one; the destructor undoes it, so a screen
    // made inside a loop body is gone before the next row.
    RecordingScreen() : m_Previous(GetScreenManager()) { SetScreenManager(this); }
    ~RecordingScreen() override { SetScreenManager(m_Previous); }

    void SetRequestedResolution(int32_t width, int32_t height, int32_t fullscreen, int32_t refreshRate) override
    {
        // The base call stores the request, which the tests read back through the GetRequested
        // getters. Counting alone would leave those getters without the new values.
        ScreenManager::SetRequestedResolution(width, height, fullscreen, refreshRate);
        ++requests;
    }
    // This size differs from the -1 that marks an absent request, so a test can tell that the size
    // in force was filled in.
    int32_t GetWidth() const override { return 640; }
    int32_t GetHeight() const override { return 480; }

    int requests = 0;

private:
    ScreenManager* m_Previous;
};

// Counts the display-change notices sent to the installed stereo device, and is installed for its
// scope in the same way as the screen above.
class RecordingStereoDevice : public IStereoDevice
{
public:
    RecordingStereoDevice() : m_Previous(GetStereoDevice()) { SetStereoDevice(this); }
    ~RecordingStereoDevice() override { SetStereoDevice(m_Previous); }
    void OnDisplaySettingsChanged() override { ++notifications; }

    int notifications = 0;

private:
    IStereoDevice* m_Previous;
};

// The LOD group manager exists for the scope.
struct ScopedLODGroupManager
{
    // The teardown sits in the destructor so that it also runs when a fatal assertion returns
    // early from the test body.
    ScopedLODGroupManager() { CreateLODGroupManager(); }
    ~ScopedLODGroupManager() { DestroyLODGroupManager(); }
};

// The texture limits a level sets are the renderer's own: the tests after these draw with the
// limits they found.
class QualitySettingsTest : public ::testing::Test
{
protected:
    // The object model has to be running before a test produces its manager, so it is started here
    // and not in the single tests.
    void SetUp() override
    {
        EnsureObjectModelStarted();
        m_TextureLimit = GetMasterTextureLimit();
        // Both limits come back through reference parameters and are kept in the fixture until
        // TearDown.
        GetGlobalAnisoLimits(m_MinimumAniso, m_MaximumAniso);
    }
    // Runs after a failed test as well, so a level applied by a failing test does not leak its
    // limits into the next one.
    void TearDown() override
    {
        SetMasterTextureLimit(m_TextureLimit, false);
        SetGlobalAnisoLimits(m_MinimumAniso, m_MaximumAniso);
    }

    int32_t m_TextureLimit = 0;
    int32_t m_MinimumAniso = 0;
    int32_t m_MaximumAniso = 0;
};

// Compares the table that Reset() builds with one written out by hand, so a changed default shows
// up here under the name of its level.
TEST_F(QualitySettingsTest, ResetBuildsTheSixBuiltinLevels)
{
    // Holds the columns that vary between levels. Values that all six share, such as the shadow
    // projection of 1, are literals in the loop below.
    struct Row
    {
        const char* name;
        int32_t pixelLights, shadows, shadowResolution, cascades;
        float shadowDistance;
        int32_t blendWeights, textureQuality, aniso, antiAliasing;
        // One column, detailed, stands for three switches that go together in the table: soft
        // vegetation, realtime reflection probes and camera-facing billboards.
        bool softParticles, detailed;
        int32_t vSync;
        float lodBias;
        int32_t raycastBudget;
    };
    const Row expected[] = {
        {"Fastest", 0, 0, 0, 1, 15.0f, 1, 1, 0, 0, false, false, 0, 0.3f, 4},
        {"Fast", 0, 0, 0, 1, 20.0f, 2, 0, 0, 0, false, false, 0, 0.4f, 16},
        {"Simple", 1, 1, 0, 1, 20.0f, 2, 0, 1, 0, false, false, 0, 0.7f, 64},
        {"Good", 2, 2, 1, 2, 40.0f, 2, 0, 1, 0, false, true, 1, 1.0f, 256},
        {"Beautiful", 3, 2, 2, 2, 70.0f, 4, 0, 2, 2, true, true, 1, 1.5f, 1024},
        {"Fantastic", 4, 2, 2, 4, 150.0f, 4, 0, 2, 2, true, true, 1, 2.0f, 4096},
    };
    Manager settings;
    settings->Reset();
    // Fatal on purpose: the loop indexes six entries and would read past the end of a shorter
    // list.
    ASSERT_EQ(settings->m_QualitySettings.size(), 6u);
    // Reset() puts the last level in force. Other tests rely on this when they edit or read index
    // 5 directly.
    EXPECT_EQ(settings->m_CurrentQuality, 5);
    for (size_t i = 0; i < 6; ++i)
    {
        const Row& row = expected[i];
        const QualitySetting& level = settings->m_QualitySettings[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(std::string(level.name.c_str()), row.name);
        EXPECT_EQ(level.pixelLightCount, row.pixelLights);
        EXPECT_EQ(level.shadows, row.shadows);
        EXPECT_EQ(level.shadowResolution, row.shadowResolution);
        EXPECT_EQ(level.shadowProjection, 1);
        EXPECT_EQ(level.shadowCascades, row.cascades);
        // The floats are compared exactly, here and below, because the table should hold these
        // very constants and not results within a tolerance.
        EXPECT_EQ(level.shadowDistance, row.shadowDistance);
        EXPECT_EQ(level.shadowNearPlaneOffset, 2.0f);
        EXPECT_EQ(level.shadowCascade2Split, 0.33333334f);
        EXPECT_EQ(level.shadowCascade4Split.x, 0.06666667f);
        EXPECT_EQ(level.shadowCascade4Split.y, 0.2f);
        EXPECT_EQ(level.shadowCascade4Split.z, 0.46666667f);
        EXPECT_EQ(level.blendWeights, row.blendWeights);
        EXPECT_EQ(level.textureQuality, row.textureQuality);
        EXPECT_EQ(level.anisotropicTextures, row.aniso);
        EXPECT_EQ(level.antiAliasing, row.antiAliasing);
        EXPECT_EQ(level.softParticles, row.softParticles);
        EXPECT_EQ(level.softVegetation, row.detailed);
        EXPECT_EQ(level.realtimeReflectionProbes, row.detailed);
        EXPECT_EQ(level.billboardsFaceCameraPosition, row.detailed);
        EXPECT_EQ(level.vSyncCount, row.vSync);
        EXPECT_EQ(level.lodBias, row.lodBias);
        EXPECT_EQ(level.maximumLODLevel, 0);
        EXPECT_EQ(level.particleRaycastBudget, row.raycastBudget);
        EXPECT_EQ(level.asyncUploadTimeSlice, 2);
        EXPECT_EQ(level.asyncUploadBufferSize, 4);
    }
}

// Stores one out-of-range value at a time and checks what the consistency check leaves. Some rows
// hold valid values, such as a buffer size of 64, to show that these pass unchanged.
TEST_F(QualitySettingsTest, CheckConsistencyClampsEveryField)
{
    struct IntRow
    {
        // A pointer to member lets one loop serve many fields; a new clamp needs a new row and no
        // new code.
        int32_t QualitySetting::*field;
        const char* name;
        int32_t stored;
        int32_t kept;
    };
    // Fields with a set of allowed values fall to the next lower one: anti-aliasing 3 becomes 2, 5
    // becomes 4 and 16 becomes 8. Below the set they rise to its smallest value, so 0 cascades
    // becomes 1. For the buffer, 2047 * 1048576 is 2146435072 bytes, just under 2^31, while 2048
    // megabytes is exactly 2^31.
    const IntRow intRows[] = {
        {&QualitySetting::pixelLightCount, "pixelLightCount", -1, 0},
        {&QualitySetting::shadows, "shadows", 3, 2},
        {&QualitySetting::shadowResolution, "shadowResolution", 4, 3},
        {&QualitySetting::shadowProjection, "shadowProjection", -1, 0},
        {&QualitySetting::shadowCascades, "shadowCascades", 3, 2},
        {&QualitySetting::shadowCascades, "shadowCascades", 0, 1},
        {&QualitySetting::shadowCascades, "shadowCascades", 9, 4},
        {&QualitySetting::antiAliasing, "antiAliasing", 1, 0},
        {&QualitySetting::antiAliasing, "antiAliasing", 3, 2},
        {&QualitySetting::antiAliasing, "antiAliasing", 5, 4},
        {&QualitySetting::antiAliasing, "antiAliasing", 16, 8},
        {&QualitySetting::blendWeights, "blendWeights", 3, 2},
        {&QualitySetting::blendWeights, "blendWeights", 0, 1},
        {&QualitySetting::textureQuality, "textureQuality", 11, 10},
        {&QualitySetting::anisotropicTextures, "anisotropicTextures", 3, 2},
        {&QualitySetting::vSyncCount, "vSyncCount", -1, 0},
        {&QualitySetting::maximumLODLevel, "maximumLODLevel", 8, 7},
        // The upload settings would overflow or run backwards: the time slice is never negative
        // and the buffer holds 1 to 2047 megabytes, whose byte count fits 32 bits.
        {&QualitySetting::asyncUploadTimeSlice, "asyncUploadTimeSlice", -1, 0},
        {&QualitySetting::asyncUploadBufferSize, "asyncUploadBufferSize", 2048, 2047},
        {&QualitySetting::asyncUploadBufferSize, "asyncUploadBufferSize", -5, 1},
        {&QualitySetting::asyncUploadBufferSize, "asyncUploadBufferSize", 64, 64},
    };
    for (const IntRow& row : intRows)
    {
        // The stored value is part of the trace because several rows share a field name.
        SCOPED_TRACE(std::string(row.name) + " " + std::to_string(row.stored));
        // A new level for each row keeps the value of one row from influencing the next.
        QualitySetting level;
        // The member access in row.field binds tighter than the .* operator, so this reads as
        // level.*(row.field).
        level.*row.field = row.stored;
        level.CheckConsistency();
        EXPECT_EQ(level.*row.field, row.kept);
    }

    // The type of a pointer to member includes the field's type, so float fields need a table and
    // a loop of their own.
    struct FloatRow
    {
        float QualitySetting::*field;
        const char* name;
        float stored;
        float kept;
    };
    // These fields are limited from below at zero. The last two rows show that a LOD bias of
    // exactly 0 is kept and that 0.5 is not rounded.
    const FloatRow floatRows[] = {
        {&QualitySetting::shadowDistance, "shadowDistance", -5.0f, 0.0f},
        {&QualitySetting::shadowNearPlaneOffset, "shadowNearPlaneOffset", -1.0f, 0.0f},
        {&QualitySetting::lodBias, "lodBias", -2.0f, 0.0f},
        {&QualitySetting::lodBias, "lodBias", 0.0f, 0.0f},
        {&QualitySetting::lodBias, "lodBias", 0.5f, 0.5f},
    };
    for (const FloatRow& row : floatRows)
    {
        SCOPED_TRACE(std::string(row.name) + " " + std::to_string(row.stored));
        QualitySetting level;
        level.*row.field = row.stored;
        level.CheckConsistency();
        EXPECT_EQ(level.*row.field, row.kept);
    }
}

TEST_F(QualitySettingsTest, AnEmptyListBecomesTheGoodLevelAndTheIndexStaysInTheList)
{
    // Reset() is left out here so that the level list starts empty, which is the case under test.
    Manager settings;
    // Index 4 would be valid in the built-in table but not in the one-level list that the check
    // creates.
    settings->m_CurrentQuality = 4;
    settings->CheckConsistency();
    ASSERT_EQ(settings->m_QualitySettings.size(), 1u);
    QualitySetting builtins[kBuiltinQualityLevelCount];
    BuildBuiltinQualityLevels(builtins);
    // Comparing the serialized bytes covers every field the level transfers, without a list of
    // fields that has to be kept up to date.
    EXPECT_EQ(WriteStreamed(settings->m_QualitySettings[0]), WriteStreamed(builtins[kGoodQualityLevel]));
    // With one level in the list the last valid index is 0, so the 4 set above comes down to 0.
    EXPECT_EQ(settings->m_CurrentQuality, 0);

    settings->Reset();
    // The other end of the range: the list is full this time, and a negative index rises to the
    // first level.
    settings->m_CurrentQuality = -2;
    settings->CheckConsistency();
    EXPECT_EQ(settings->m_CurrentQuality, 0);
}

TEST_F(QualitySettingsTest, TheStoredPreferenceSelectsTheLevelAndItIsApplied)
{
    struct Row
    {
        const char* label;
        bool stored;
        int32_t preference;
        // The index expected after loading, which is also the level the test prepares with
        // recognizable values beforehand.
        int32_t selected;
    };
    // With six levels the last index is 5, so a preference of 7 gives 5 and -3 gives 0. Without a
    // preference the loaded index 2 stays.
    const Row rows[] = {
        {"no preference keeps the loaded level", false, 0, 2},
        {"a level in the list", true, 1, 1},
        {"beyond the list selects the last", true, 7, 5},
        {"negative selects the first", true, -3, 0},
    };
    // Loading pushes the LOD bias and maximum level into this manager, and the checks read them
    // back, so it must exist before the first row and outlast the last.
    ScopedLODGroupManager lodGroups;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        // Made anew for each row, so a preference stored for one row is not there in the next.
        PreferencePlatform platform;
        if (row.stored)
            platform.preferences["KestrumGraphicsQuality"] = row.preference;
        Manager settings;
        settings->Reset();
        // The index a file would have supplied. It differs from the expected index of each row
        // with a preference, so those rows show that the preference won.
        settings->m_CurrentQuality = 2;
        settings->m_StrippedMaximumLODLevel = 2;
        settings->m_QualitySettings[static_cast<size_t>(row.selected)].maximumLODLevel = 1;
        // No built-in level has a texture quality of 3, so finding 3 in the global limit shows
        // that the selected level was the one applied.
        settings->m_QualitySettings[static_cast<size_t>(row.selected)].textureQuality = 3;
        // Does the whole path in one call: reads the preference, clamps it to the list and applies
        // the resulting level to the services.
        settings->AwakeFromLoad(kAwakeAfterLoad);

        EXPECT_EQ(settings->m_CurrentQuality, row.selected);
        const QualitySetting& level = settings->m_QualitySettings[static_cast<size_t>(row.selected)];
        EXPECT_EQ(GetMasterTextureLimit(), 3);
        int32_t minimumAniso = 0, maximumAniso = 0;
        GetGlobalAnisoLimits(minimumAniso, maximumAniso);
        // A level with anisotropic textures off caps the maximum at 1; the other two modes give
        // 16. Levels 0 and 1 take the first branch, levels 2 and 5 the second.
        EXPECT_EQ(maximumAniso, level.anisotropicTextures == 0 ? 1 : 16);
        EXPECT_EQ(GetLODGroupManager()->GetLODBias(), level.lodBias);
        // The build stripped the finer levels: the level's own maximum of 1 gives way to 2.
        EXPECT_EQ(GetLODGroupManager()->GetMaximumLODLevel(), 2);
    }
}

// Records, for the scope, the settings and the level in force each raise of the quality-changed list
// hands over.
class QualityChangeRecorder
{
public:
    // The index is copied at the moment of the raise, so a later change to the settings does not
    // alter what was recorded.
    struct Raise
    {
        const QualitySettings* settings;
        int32_t levelIndex;
    };

    // Clears what an earlier recorder left before registering, since the records are static and
    // outlive the object.
    QualityChangeRecorder()
    {
        s_Raises.clear();
        GetQualityChangedCallbacks().Register(&Record);
    }
    // Unregisters with the same function pointer that was registered, so raises after this scope
    // no longer reach the recorder.
    ~QualityChangeRecorder() { GetQualityChangedCallbacks().Unregister(&Record); }

    const std::vector<Raise>& Raises() const { return s_Raises; }

private:
    // A static function has no object to write to, so the records are static too, and one recorder
    // at a time can be in use.
    static void Record(const QualitySettings& settings) { s_Raises.push_back({&settings, settings.GetCurrentIndex()}); }

    static std::vector<Raise> s_Raises;
};

std::vector<QualityChangeRecorder::Raise> QualityChangeRecorder::s_Raises;

// Counts raises for each way of changing a level. Applying one raises the list; storing a value
// that is already there, or a shadow distance, does not.
TEST_F(QualitySettingsTest, EachAppliedLevelRaisesTheQualityChangedListOnce)
{
    struct Row
    {
        const char* label;
        // The lambdas below capture nothing, so they convert to this plain function pointer.
        void (*act)(QualitySettings& settings);
        int32_t raises;
    };
    // The level in force has texture quality 0, so a limit of 4 is a change and raises once, while
    // passing the level's own value back raises nothing.
    const Row rows[] = {
        {"awake after load", [](QualitySettings& settings) { settings.AwakeFromLoad(kAwakeAfterLoad); }, 1},
        {"applied without the screen check",
         [](QualitySettings& settings) { settings.ApplySettings(-1, ScreenCheck::kOff); }, 1},
        {"applied with the screen check",
         [](QualitySettings& settings) { settings.ApplySettings(3, ScreenCheck::kOn); }, 1},
        {"a new texture limit", [](QualitySettings& settings) { settings.SetMasterTextureLimit(4); }, 1},
        {"the texture limit in force",
         [](QualitySettings& settings) { settings.SetMasterTextureLimit(settings.GetCurrent().textureQuality); }, 0},
        {"a shadow distance", [](QualitySettings& settings) { settings.SetShadowDistance(12.0f); }, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        // Its map stays empty, so the awake row keeps index 4, the index that the raises are
        // checked against.
        PreferencePlatform platform;
        Manager settings;
        settings->Reset();
        settings->m_CurrentQuality = 4;
        // Registered after Reset() and the index change, so the count covers the action alone.
        QualityChangeRecorder recorder;
        row.act(*settings.object);
        ASSERT_EQ(recorder.Raises().size(), static_cast<size_t>(row.raises));
        for (const QualityChangeRecorder::Raise& raise : recorder.Raises())
        {
            // Compares addresses: the callback must receive the very manager that was changed.
            EXPECT_EQ(raise.settings, settings.object);
            EXPECT_EQ(raise.levelIndex, 4);
        }
    }
}

// A higher number means a coarser level, and the larger of the two maxima wins: a level asking for
// 3 keeps 3 although the build stripped to 2, while 1 gives way to 2.
TEST_F(QualitySettingsTest, TheLODLevelInForceIsNeverFinerThanTheBuildKept)
{
    // Play mode is active in the test programs, as in the player.
    const int32_t rows[][3] = {
        // level's maximum, stripped maximum, in force
        {0, 0, 0},
        {1, 2, 2},
        {3, 2, 3},
        {2, 2, 2},
    };
    for (const auto& row : rows)
    {
        Manager settings;
        settings->Reset();
        // Index 5 is the level in force after Reset(), so this is the value the query reads.
        settings->m_QualitySettings[5].maximumLODLevel = row[0];
        settings->m_StrippedMaximumLODLevel = row[1];
        EXPECT_EQ(settings->GetMaximumLODLevelInForce(), row[2]) << row[0] << " " << row[1];
    }
}

// Applies level 4 after different previous levels. The request goes out when the check is on, a
// previous level exists and the two differ in anti-aliasing or vertical sync.
TEST_F(QualitySettingsTest, AScreenCheckRequestsTheResolutionAgainWhenSamplingOrSyncChanged)
{
    Produced<PlayerSettings> player;
    player->virtualRealitySupported = true;
    // The stereo notice depends on the player settings found in this slot, so they are installed
    // before the first level is applied.
    SetManagerInSlot(kPlayerSettingsSlot, player.object);
    struct Row
    {
        const char* label;
        // Index of the level that was in force before, or -1 for none. Good has anti-aliasing 0
        // and Beautiful 2, so going from 3 to 4 counts as a change.
        int32_t previous;
        ScreenCheck check;
        bool requested;
    };
    // Levels 3 and 4 differ in anti-aliasing, 4 and 5 in nothing the display uses.
    const Row rows[] = {
        {"anti-aliasing changed", 3, ScreenCheck::kOn, true},
        {"same display settings", 5, ScreenCheck::kOn, false},
        {"no previous level", -1, ScreenCheck::kOn, false},
        {"check off", 3, ScreenCheck::kOff, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        // A new screen and device for each row start their counters at zero.
        RecordingScreen screen;
        RecordingStereoDevice stereo;
        Manager settings;
        settings->Reset();
        settings->m_CurrentQuality = 4;
        settings->ApplySettings(row.previous, row.check);
        EXPECT_EQ(screen.requests, row.requested ? 1 : 0);
        // The stereo device hears of the change in the same cases as the screen, as long as
        // virtual reality is supported.
        EXPECT_EQ(stereo.notifications, row.requested ? 1 : 0);
        if (row.requested)
        {
            // The size in force, asked for again so that the next frame sets it anew.
            EXPECT_EQ(screen.GetRequestedWidth(), 640);
            EXPECT_EQ(screen.GetRequestedHeight(), 480);
            // Full screen and refresh rate were not pending, so the request carries the windowed
            // mode in force and a rate of 0.
            EXPECT_EQ(screen.GetRequestedFullscreen(), 0);
            EXPECT_EQ(screen.GetRequestedRefreshRate(), 0);
        }
    }

    // Without virtual reality support the stereo device is not told.
    player->virtualRealitySupported = false;
    // The objects of the loop are gone by now, so these install over the screen and device that
    // were there before the test.
    RecordingScreen screen;
    RecordingStereoDevice stereo;
    Manager settings;
    settings->Reset();
    settings->m_CurrentQuality = 4;
    settings->ApplySettings(3, ScreenCheck::kOn);
    EXPECT_EQ(screen.requests, 1);
    EXPECT_EQ(stereo.notifications, 0);
    // Empties the slot while player still exists, so it does not go on pointing at a local of this
    // test.
    SetManagerInSlot(kPlayerSettingsSlot, nullptr);
}

TEST_F(QualitySettingsTest, SettersStoreInTheLevelInForce)
{
    Manager settings;
    settings->Reset();
    // Negative distances are stored as 0, the same lower limit the consistency check keeps.
    settings->SetShadowDistance(-1.0f);
    EXPECT_EQ(settings->GetShadowDistance(), 0.0f);
    settings->SetShadowDistance(35.5f);
    EXPECT_EQ(settings->m_QualitySettings[5].shadowDistance, 35.5f);

    // The limit already in force applies nothing.
    SetMasterTextureLimit(7, false);
    // The setter compares with the value stored in the level, not with the global limit. The level
    // holds 0, so setting 0 returns early and the 7 put there directly stays.
    settings->SetMasterTextureLimit(0);
    EXPECT_EQ(GetMasterTextureLimit(), 7);
    // A new one is clamped, stored and applied.
    settings->SetMasterTextureLimit(12);
    // The limit of 12 is clamped to 10 before it is stored, and the clamped value is what reaches
    // the global limit.
    EXPECT_EQ(settings->m_QualitySettings[5].textureQuality, 10);
    EXPECT_EQ(GetMasterTextureLimit(), 10);
}

// Pins the names, order and flags of the serialized fields. Stored data depends on them, so a
// failure here means the layout has changed.
TEST_F(QualitySettingsTest, TheLayoutCarriesItsFlags)
{
    Manager settings;
    settings->Reset();
    const TypeTree tree = TreeOf(*settings);
    std::map<std::string, uint32_t> flags;
    std::vector<std::string> order;
    for (size_t i = 0; i < tree.GetNodeCount(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        // Depth 1 holds the manager's own fields and depth 4 those of a level, with the array and
        // element nodes between them. Deeper nodes, such as the parts of the cascade split, are
        // left out.
        if (node.GetNode().depth == 1 || node.GetNode().depth == 4)
            order.push_back(node.Name());
        // The alignment bits are masked out so that the checks below compare the remaining flags
        // alone. Nodes that share a name overwrite each other, and the last one stays.
        flags[node.Name()] = node.GetNode().metaFlags & ~(kMetaAlignAfter | kMetaContainsAlignedData);
    }
    const std::vector<std::string> expectedOrder = {"m_CurrentQuality",
                                                    "m_QualitySettings",
                                                    "name",
                                                    "pixelLightCount",
                                                    "shadows",
                                                    "shadowResolution",
                                                    "shadowProjection",
                                                    "shadowCascades",
                                                    "shadowDistance",
                                                    "shadowNearPlaneOffset",
                                                    "shadowCascade2Split",
                                                    "shadowCascade4Split",
                                                    "blendWeights",
                                                    "textureQuality",
                                                    "anisotropicTextures",
                                                    "antiAliasing",
                                                    "softParticles",
                                                    "softVegetation",
                                                    "realtimeReflectionProbes",
                                                    "billboardsFaceCameraPosition",
                                                    "vSyncCount",
                                                    "lodBias",
                                                    "maximumLODLevel",
                                                    "particleRaycastBudget",
                                                    "asyncUploadTimeSlice",
                                                    "asyncUploadBufferSize",
                                                    "m_StrippedMaximumLODLevel"};
    EXPECT_EQ(order, expectedOrder);
    EXPECT_EQ(flags["m_CurrentQuality"], 0x800u);
    EXPECT_EQ(flags["m_QualitySettings"], 0x800u);
    EXPECT_EQ(flags["softVegetation"], 0x801u);
    EXPECT_EQ(flags["shadowCascade4Split"], 0x200800u);
    // Looking up an absent name would also give 0, so it is the order check above that shows this
    // field exists.
    EXPECT_EQ(flags["m_StrippedMaximumLODLevel"], 0u);
}

TEST_F(QualitySettingsTest, EveryStreamFormRoundTripsByteForByte)
{
    Manager written;
    // The changes that follow move the manager away from its defaults, so a field lost in a round
    // trip cannot be hidden by a matching default. Removing a level also makes the count differ
    // from six.
    written->Reset();
    written->m_CurrentQuality = 3;
    written->m_StrippedMaximumLODLevel = 2;
    written->m_QualitySettings[1].name = "Renamed level";
    written->m_QualitySettings[2].softVegetation = true;
    written->m_QualitySettings.pop_back();
    ExpectByteExactRoundTrip(*written);

    const Bytes bytes = WriteStreamed(*written);
    // Current level, count, five levels, stripped level; each level is its padded name, fifteen
    // values, four switches and six values.
    size_t expectedSize = 4 + 4 + 4;
    // The padding rounds the name up to four bytes: "Renamed level" has 13 characters and takes
    // 16, so its level needs 4 + 16 + 60 + 4 + 24 = 108 bytes. The cascade split counts as three
    // of the fifteen values. All five levels and the 12 bytes around them make 520.
    for (const QualitySetting& level : written->m_QualitySettings)
        expectedSize += 4 + ((level.name.size() + 3) & ~size_t(3)) + 15 * 4 + 4 + 6 * 4;
    EXPECT_EQ(bytes.size(), expectedSize);
}

// The manager as layout 4 and older stored it.
struct OldQualitySettings
{
    // Selects the shape that is written: version 4 stores the list, version 3 or lower the single
    // named level.
    int32_t version = 4;
    int32_t currentQuality = 0;
    std::vector<QualitySetting> levels;
    // Differs from currentQuality, so a test can see which of the two ends up as the level in
    // force.
    int32_t mobileQuality = 1;
    // For layout 3 and older: one level stored under its name.
    QualitySetting good;

    // Uses the type name of the present manager, so the data reads as an older layout of the same
    // type.
    static const char* GetTypeString() { return "QualitySettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Records the version with the data; the reading side chooses its conversion by it.
        transfer.SetVersion(version);
        transfer.Transfer(currentQuality, "m_CurrentQuality");
        if (version == 4)
            transfer.Transfer(levels, "m_QualitySettings");
        transfer.Transfer(mobileQuality, "m_DefaultMobileQuality");
        if (version <= 3)
            transfer.Transfer(good, "Good");
    }
};

TEST_F(QualitySettingsTest, LayoutFourNamesSixLevelsAndTakesThePhoneDefault)
{
    OldQualitySettings old;
    // Six is the count that makes the reader replace the stored names with the built-in ones,
    // matched by position.
    old.levels.resize(6);
    for (QualitySetting& level : old.levels)
        level.name = "unnamed";
    // The built-in level at this index has 1 pixel light, so a 3 after reading shows that the
    // names alone were replaced.
    old.levels[2].pixelLightCount = 3;
    Manager settings;
    ReadOldLayout(*settings, old, "QualitySettings");
    ASSERT_EQ(settings->m_QualitySettings.size(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_STREQ(settings->m_QualitySettings[i].name.c_str(), kBuiltinQualityLevelNames[i]);
    EXPECT_EQ(settings->m_QualitySettings[2].pixelLightCount, 3);
    // The stored current level was 0; the result of 1 comes from the default mobile quality.
    EXPECT_EQ(settings->m_CurrentQuality, 1);

    // Another count of levels keeps the stored names.
    old.levels.resize(2);
    Manager two;
    ReadOldLayout(*two, old, "QualitySettings");
    ASSERT_EQ(two->m_QualitySettings.size(), 2u);
    EXPECT_STREQ(two->m_QualitySettings[0].name.c_str(), "unnamed");
}

// One level is stored under its name, and the five not present in the data take their built-in
// values.
TEST_F(QualitySettingsTest, LayoutsThreeAndTwoReadTheLevelsStoredByName)
{
    for (int32_t version : {3, 2})
    {
        SCOPED_TRACE(version);
        OldQualitySettings old;
        old.version = version;
        old.good.name = "Good";
        old.good.pixelLightCount = 9;
        // Stored as 1 so that the 0 expected for layout 2 must come from the conversion and not
        // from the data.
        old.good.shadowProjection = 1;
        Manager settings;
        ReadOldLayout(*settings, old, "QualitySettings");
        ASSERT_EQ(settings->m_QualitySettings.size(), 6u);
        QualitySetting builtins[kBuiltinQualityLevelCount];
        BuildBuiltinQualityLevels(builtins);
        for (size_t i = 0; i < 6; ++i)
        {
            const QualitySetting& level = settings->m_QualitySettings[i];
            EXPECT_STREQ(level.name.c_str(), kBuiltinQualityLevelNames[i]);
            // The built-in Good level has 2 pixel lights, so 9 can come only from the stored
            // level.
            EXPECT_EQ(level.pixelLightCount, i == kGoodQualityLevel ? 9 : builtins[i].pixelLightCount);
            // Layout 2 knew only one shadow projection.
            EXPECT_EQ(level.shadowProjection, version == 2 ? 0 : 1);
        }
        EXPECT_EQ(settings->m_CurrentQuality, 1);
    }
}

// A level as layout 1 stored it: a vertical-sync switch instead of a count.
struct SwitchSyncLevel
{
    bool syncToVBL = true;
    static const char* GetTypeString() { return "QualitySetting"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Version 1 marks the data as holding the switch, which sends the reader down the path
        // that turns it into a count.
        transfer.SetVersion(1);
        transfer.Transfer(syncToVBL, "syncToVBL");
    }
};

TEST_F(QualitySettingsTest, LayoutOneOfALevelTurnsItsSyncSwitchIntoACount)
{
    for (bool sync : {true, false})
    {
        SwitchSyncLevel old;
        old.syncToVBL = sync;
        // The tree and the bytes come from the same object, so the tree describes exactly the data
        // that is converted.
        const TypeTree tree = BuildTypeTree(old, "QualitySetting");
        const Bytes bytes = WriteStreamed(old);
        QualitySetting level;
        // A start value of 2 matches neither expected result, so the check fails if the conversion
        // leaves the field alone.
        level.vSyncCount = 2;
        ReadConverting(level, tree, bytes, "QualitySetting");
        EXPECT_EQ(level.vSyncCount, sync ? 1 : 0);
    }
}
}

// The settings sample (Game/SettingsSample.json) in the headless player: the main scene's settings
// button opens the settings screen, its music switch mutes the music through the sound service,
// the switch is written to the settings store and saved, and only the music indicator shows; a
// second run over the same preferences opens with the music still muted. The help, profile and
// support buttons open their screens over the settings, and the stats button its statistics page.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace settings_screen_scene_tests
{
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::CheckDeviceFrames;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::LinesAfter;
using kestrum::test::game_runs::MatchesPlayerGolden;
using kestrum::test::game_runs::PixelOf;
using kestrum::test::game_runs::RunGame;
using kestrum::test::game_runs::SavedPreferences;
using kestrum::test::game_runs::TapAt;
using kestrum::test::sample_runs::BuildSample;

const char kSettingsDescription[] = "Game/SettingsSample.json";
const char kProbeLine[] = "SettingsProbe: ";
const char kMutedOnScreen[] = "open 1, music muted 1, stored 1, music indicator 1, sound indicator 0";
const char kSavedMusicSwitch[] = "MusicOff=\\#q1";

// The settings button (top right), then the music switch, then 30 frames.
std::string ToTheMutedMusic()
{
    return "refresh 20\n" + TapAt(920, 52) + "refresh 20\n" + TapAt(670, 228) + "refresh 30\n";
}

TEST(SettingsScreenSceneTest, TheMusicSwitchMutesTheMusicSavesItAndShowsOnlyItsIndicator)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, kSettingsDescription);
    const bool ran = CheckDeviceFrames(
        data, ToTheMutedMusic(), 75, "settings-screen-",
        [](const std::string& name, const ProgramRun& run, const RGBA8Image& frame, const TemporaryFolder& save) {
            const std::vector<std::string> lines = LinesAfter(run.output, kProbeLine);
            ASSERT_FALSE(lines.empty()) << run.output;
            EXPECT_EQ(lines.front(), "open 0, music muted 0, stored -1, music indicator 0, sound indicator 0");
            EXPECT_EQ(lines.back(), kMutedOnScreen) << run.output;
            EXPECT_NE(SavedPreferences(save).find(kSavedMusicSwitch), std::string::npos) << SavedPreferences(save);
            // The clear, the music switch's muted indicator, the sound switch without one, the
            // notifications switch's on indicator.
            EXPECT_EQ(PixelOf(frame, 10, 10), (std::vector<int>{18, 23, 36}));
            EXPECT_EQ(PixelOf(frame, 620, 210), (std::vector<int>{196, 62, 56}));
            EXPECT_EQ(PixelOf(frame, 620, 320), (std::vector<int>{75, 141, 197}));
            EXPECT_EQ(PixelOf(frame, 620, 430), (std::vector<int>{62, 157, 86}));
            EXPECT_EQ(PixelOf(frame, 310, 530), (std::vector<int>{58, 127, 139})) << "the help button";
            EXPECT_TRUE(MatchesPlayerGolden(frame, name));
        });
    if (!ran)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
}

TEST(SettingsScreenSceneTest, ASecondRunOpensWithTheMusicStillMutedAndDoneClosesTheScreen)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, kSettingsDescription);
    TemporaryFolder save;
    const ProgramRun first = RunGame(save, data, ToTheMutedMusic() + "terminate\n", "");
    if (HasNoDevice(first))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(first.exitStatus, 0) << first.output;
    ASSERT_EQ(LinesAfter(first.output, kProbeLine).back(), kMutedOnScreen) << first.output;

    const ProgramRun second = RunGame(
        save, data, "refresh 20\n" + TapAt(920, 52) + "refresh 20\n" + TapAt(512, 632) + "refresh 20\nterminate\n", "");
    ASSERT_EQ(second.exitStatus, 0) << second.output;
    EXPECT_EQ(LinesAfter(second.output, kProbeLine),
              (std::vector<std::string>{"open 0, music muted 1, stored 1, music indicator 0, sound indicator 0",
                                        kMutedOnScreen,
                                        "open 0, music muted 1, stored 1, music indicator 0, sound indicator 0"}))
        << second.output;
}

const char kScreensLine[] = "SettingsScreens: ";

// The settings button, then the taps on the settings and the screens it opens.
std::string ToTheScreenAfterSettings(const std::string& taps)
{
    return "refresh 20\n" + TapAt(920, 52) + "refresh 20\n" + taps;
}

const char kNoScreen[] = "help 0, profile 0, greeting 0, support 0";
const char kHelpOpen[] = "help 1, profile 0, greeting 0, support 0";

TEST(SettingsScreenSceneTest, TheHelpProfileSupportAndStatsButtonsOpenTheirScreensOverTheSettings)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, kSettingsDescription);
    const std::string toTheHelp = TapAt(330, 552) + "refresh 20\n";
    const struct
    {
        const char* name;
        std::string taps;
        std::vector<std::string> lines;
        std::vector<int> probeAt, probe;
    } runs[] = {
        {"settings-help", toTheHelp, {kNoScreen, kHelpOpen}, {340, 326}, {73, 137, 194}},
        // The help screen's back button, then the profile button.
        {"settings-profile",
         toTheHelp + TapAt(512, 532) + "refresh 20\n" + TapAt(622, 552) + "refresh 20\n",
         {kNoScreen, kHelpOpen, kNoScreen, "help 0, profile 1, greeting 0, support 0"},
         {300, 200},
         {45, 49, 78}},
        // The support button between them; the support page's contact button lies where the help
        // screen's does.
        {"settings-support",
         TapAt(512, 552) + "refresh 20\n",
         {kNoScreen, "help 0, profile 0, greeting 0, support 1"},
         {340, 326},
         {73, 137, 194}},
        // The stats button beside the done button opens the statistics page: a new player's
        // figures, each beside its label; the foot of the tap damage's 1.
        {"settings-stats", TapAt(334, 632) + "refresh 20\n", {kNoScreen}, {708, 406}, {255, 235, 153}},
    };
    for (const auto& run : runs)
    {
        SCOPED_TRACE(run.name);
        const bool ran = CheckDeviceFrames(
            data, ToTheScreenAfterSettings(run.taps), 100, std::string(run.name) + "-",
            [&run](const std::string& name, const ProgramRun& played, const RGBA8Image& frame, const TemporaryFolder&) {
                EXPECT_EQ(LinesAfter(played.output, kScreensLine), run.lines) << played.output;
                EXPECT_EQ(PixelOf(frame, run.probeAt[0], run.probeAt[1]), run.probe);
                EXPECT_TRUE(MatchesPlayerGolden(frame, name));
            });
        if (!ran)
            GTEST_SKIP() << "no OpenGL ES context on this machine";
    }
}

// The profile and statistics pages lie over the settings screen, whose buttons sit under their
// back buttons (support under the profile's, done under the statistics'): a press on a page's back
// closes that page and leaves the settings open, never reaching the button beneath.
TEST(SettingsScreenSceneTest, APagesBackButtonClosesThePageAndNotTheSettingsButtonBeneathIt)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, kSettingsDescription);
    const struct
    {
        const char* name;
        std::string taps;
        std::vector<std::string> screens;
    } runs[] = {
        {"profile",
         TapAt(622, 552) + "refresh 20\n" + TapAt(512, 552) + "refresh 20\n",
         {kNoScreen, "help 0, profile 1, greeting 0, support 0", kNoScreen}},
        {"statistics", TapAt(334, 632) + "refresh 20\n" + TapAt(512, 602) + "refresh 20\n", {kNoScreen}},
    };
    for (const auto& run : runs)
    {
        SCOPED_TRACE(run.name);
        TemporaryFolder save;
        const std::string shot = save.Path() + "/settings.png";
        const ProgramRun played =
            RunGame(save, data, ToTheScreenAfterSettings(run.taps), "-frames 110 -screenshot '" + shot + "'");
        if (HasNoDevice(played))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(played.exitStatus, 0) << played.output;
        EXPECT_EQ(LinesAfter(played.output, kScreensLine), run.screens) << played.output;
        const std::vector<std::string> settings = LinesAfter(played.output, kProbeLine);
        ASSERT_FALSE(settings.empty()) << played.output;
        EXPECT_EQ(settings.back().rfind("open 1, ", 0), 0u) << "the settings stay open: " << played.output;
        RGBA8Image frame;
        ASSERT_TRUE(kestrum::test::ReadPNGImage(shot, frame)) << played.output;
        // The settings' help button, uncovered once the page is gone.
        EXPECT_EQ(PixelOf(frame, 310, 530), (std::vector<int>{58, 127, 139}));
    }
}
}

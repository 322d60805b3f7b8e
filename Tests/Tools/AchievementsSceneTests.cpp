// The achievements sample (Game/AchievementsSample.json) in the headless player: the main scene's
// button opens the achievements screen, which, with nobody signed in to Game Center, shows only
// its sign-in button, the title from the game configuration and both view buttons disabled, which
// then take no tap; its sign-in button asks Game Center, which here is not there.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace achievements_scene_tests
{
using kestrum::test::CountOccurrences;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::PixelOf;
using kestrum::test::game_runs::RunForFrame;
using kestrum::test::sample_runs::BuildSample;

const char kAchievementsDescription[] = "Game/AchievementsSample.json";

std::string AchievementsTap(int x, int y)
{
    const std::string at = std::to_string(x) + " " + std::to_string(y) + "\n";
    return "touch-down 1 " + at + "refresh 2\ntouch-up 1 " + at;
}

TEST(AchievementsSceneTest, SignedOutTheScreenShowsOnlyTheSignInAndItsViewButtonsTakeNoTap)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, kAchievementsDescription);
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        TemporaryFolder save;
        const std::string name = std::string("achievements-screen-") + device.name;
        RGBA8Image frame;
        const ProgramRun run = RunForFrame(save, data, "refresh 20\n" + AchievementsTap(512, 384) + "refresh 20\n", 60,
                                           device, name, frame);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(frame.width, 1024) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        // The clear, the panel where the hidden status line would be, the sign-in button, and the
        // two view buttons in their disabled tint over the panel.
        EXPECT_EQ(PixelOf(frame, 10, 10), (std::vector<int>{18, 23, 36}));
        EXPECT_EQ(PixelOf(frame, 512, 450), (std::vector<int>{45, 49, 78}));
        EXPECT_EQ(PixelOf(frame, 368, 324), (std::vector<int>{207, 148, 50}));
        EXPECT_EQ(PixelOf(frame, 288, 552), (std::vector<int>{46, 84, 72}));
        EXPECT_EQ(PixelOf(frame, 528, 552), (std::vector<int>{46, 67, 108}));
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));

        // A disabled view button takes no tap; the screen stays.
        TemporaryFolder again;
        RGBA8Image after;
        const ProgramRun tapped = RunForFrame(again, data,
                                              "refresh 20\n" + AchievementsTap(512, 384) + "refresh 20\n" +
                                                  AchievementsTap(392, 552) + "refresh 20\n",
                                              80, device, name + "-tapped", after);
        ASSERT_EQ(after.width, 1024) << tapped.output;
        EXPECT_EQ(PixelOf(after, 512, 450), PixelOf(frame, 512, 450)) << "the panel is still shown";
        EXPECT_EQ(PixelOf(after, 368, 324), PixelOf(frame, 368, 324));
    }
}

TEST(AchievementsSceneTest, TheSignInButtonAsksGameCenterAndItsRefusalIsLogged)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, kAchievementsDescription);
    const auto& device = kestrum::test::game_runs::kDeviceKinds[0];
    const std::string opened = "refresh 20\n" + AchievementsTap(512, 384) + "refresh 20\n";
    const char refused[] = "Game Center: not signed in";
    TemporaryFolder save;
    RGBA8Image frame;
    const ProgramRun run = RunForFrame(save, data, opened, 60, device, "achievements-open", frame);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    TemporaryFolder again;
    RGBA8Image after;
    const ProgramRun signedIn = RunForFrame(again, data, opened + AchievementsTap(512, 324) + "refresh 20\n", 80,
                                            device, "achievements-sign-in", after);
    EXPECT_EQ(CountOccurrences(signedIn.output, refused), CountOccurrences(run.output, refused) + 1) << signedIn.output;
    EXPECT_NE(PixelOf(after, 368, 324), PixelOf(frame, 512, 450)) << "still signed out, the sign-in stays";
}
}

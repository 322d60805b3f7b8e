// The profile sample (Game/ProfileSample.json) in the headless player: the social profile screen
// is open while the social login restores the sample's user through the social client's
// stand-in; the screen follows the login, and the backend profile of the session, which no
// backend has filled, has no name for the greeting.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace profile_scene_tests
{
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::LinesAfter;
using kestrum::test::game_runs::PixelOf;
using kestrum::test::game_runs::RunForFrame;
using kestrum::test::sample_runs::BuildSample;

TEST(ProfileSceneTest, TheOpenProfileFollowsTheRestoredSocialLogin)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, "Game/ProfileSample.json");
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        TemporaryFolder save;
        const std::string name = std::string("social-profile-") + device.name;
        RGBA8Image frame;
        const ProgramRun run = RunForFrame(save, data, "refresh 40\n", 40, device, name, frame);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(frame.width, 1024) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_EQ(LinesAfter(run.output, "ProfileProbe: "),
                  (std::vector<std::string>{"screen open 0, logged in 0, greeting 0, frame 0",
                                            "screen open 1, logged in 0, greeting 0, frame 0",
                                            "screen open 1, logged in 1, greeting 0, frame 0"}))
            << run.output;
        EXPECT_NE(run.output.find("SocialLogin: a session was restored"), std::string::npos) << run.output;
        EXPECT_EQ(PixelOf(frame, 300, 200), (std::vector<int>{51, 43, 76})) << "the profile panel";
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
    }
}
}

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
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::CheckDeviceFrames;
using kestrum::test::game_runs::LinesAfter;
using kestrum::test::game_runs::MatchesPlayerGolden;
using kestrum::test::game_runs::PixelOf;
using kestrum::test::sample_runs::BuildSample;

TEST(ProfileSceneTest, TheOpenProfileFollowsTheRestoredSocialLogin)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, "Game/ProfileSample.json");
    const bool ran = CheckDeviceFrames(
        data, "refresh 40\n", 40, "social-profile-",
        [](const std::string& name, const ProgramRun& run, const RGBA8Image& frame, const TemporaryFolder&) {
            EXPECT_EQ(LinesAfter(run.output, "ProfileProbe: "),
                      (std::vector<std::string>{"screen open 0, logged in 0, greeting 0, frame 0",
                                                "screen open 1, logged in 0, greeting 0, frame 0",
                                                "screen open 1, logged in 1, greeting 0, frame 0"}))
                << run.output;
            EXPECT_NE(run.output.find("SocialLogin: a session was restored"), std::string::npos) << run.output;
            EXPECT_EQ(PixelOf(frame, 300, 200), (std::vector<int>{45, 49, 78})) << "the profile panel";
            EXPECT_TRUE(MatchesPlayerGolden(frame, name));
        });
    if (!ran)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
}
}

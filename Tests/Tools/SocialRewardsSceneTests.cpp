// The social rewards sample (Game/SocialRewardsSample.json) in the headless player: a panel of two
// entries of one page-visit kind offers the later one; its "Visit" grants at once (the grant
// listener logs the new balance) and the panel, with nothing left to offer, hides. The follow
// panel's follow goes to the microblog client, which has no account on this host: the follow is
// cancelled, nothing is granted and the panel stays.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace social_rewards_scene_tests
{
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::CheckCaseFrames;
using kestrum::test::game_runs::MatchesPlayerGolden;
using kestrum::test::game_runs::PixelOf;
using kestrum::test::game_runs::TapAt;
using kestrum::test::sample_runs::BuildSample;

const char kSocialRewardsDescription[] = "Game/SocialRewardsSample.json";
const char kGrantLine[] = "SocialRewardsProbe: granted, balance ";

std::string RewardTap(int x, int y)
{
    return "refresh 20\n" + TapAt(x, y) + "refresh 30\n";
}

struct RewardCase
{
    const char* name;
    std::string events;
    bool pagesShown;
    const char* grant;
};

TEST(SocialRewardsSceneTest, ALinkActionGrantsAtOnceAndAFailedFollowGrantsNothing)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, kSocialRewardsDescription);
    const RewardCase cases[] = {{"offered", "refresh 20\n", true, nullptr},
                                {"visited", RewardTap(662, 299), false, "25"},
                                {"follow", RewardTap(662, 529), true, nullptr}};
    const std::vector<int> clear{18, 23, 36};
    const bool ran = CheckCaseFrames(
        folder, data, "social-rewards", cases, 60,
        [&](const RewardCase& c, const std::string& name, const ProgramRun& run, const RGBA8Image& frame) {
            EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
            EXPECT_EQ(PixelOf(frame, 10, 10), clear);
            // The later entry's tint and coin, or nothing once it is done.
            EXPECT_EQ(PixelOf(frame, 240, 190), c.pagesShown ? (std::vector<int>{51, 127, 178}) : clear);
            EXPECT_EQ(PixelOf(frame, 285, 280), c.pagesShown ? (std::vector<int>{242, 182, 50}) : clear);
            EXPECT_EQ(PixelOf(frame, 240, 420), (std::vector<int>{140, 76, 153})) << "the follow panel stays";
            const std::vector<std::string> grants = kestrum::test::game_runs::LinesAfter(run.output, kGrantLine);
            EXPECT_EQ(grants, c.grant != nullptr ? std::vector<std::string>{c.grant} : std::vector<std::string>{});
            if (std::string(c.name) == "follow")
            {
                EXPECT_NE(run.output.find("The follow was cancelled: "), std::string::npos) << run.output;
                return;
            }
            EXPECT_TRUE(MatchesPlayerGolden(frame, name));
        });
    if (!ran)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
}
}

// The share sample (Game/ShareSample.json) in the headless player. Sharing is not available on this
// host, so the rewarded share button shows no badge and takes no tap; the "Show" button opens the
// share screen with the entry's texts and the rewarded item disabled; the "Picture" button
// captures the whole screen first, at its own size, and the share screen shows that picture.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace share_scene_tests
{
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::CheckCaseFrames;
using kestrum::test::game_runs::MatchesPlayerGolden;
using kestrum::test::game_runs::PixelOf;
using kestrum::test::game_runs::TapAt;
using kestrum::test::sample_runs::BuildSample;

const char kShareDescription[] = "Game/ShareSample.json";

std::string ShareTap(int x, int y)
{
    return "refresh 20\n" + TapAt(x, y) + "refresh 30\n";
}

struct ShareCase
{
    const char* name;
    std::string events;
};

TEST(ShareSceneTest, WithoutSharingTheRewardedButtonIsDisabledAndTheScreenShowsTheEntry)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, kShareDescription);
    const ShareCase cases[] = {{"main", ShareTap(312, 494)}, {"screen", ShareTap(512, 494)}};
    const bool ran = CheckCaseFrames(
        folder, data, "share", cases, 60,
        [](const ShareCase& c, const std::string& name, const ProgramRun& run, const RGBA8Image& frame) {
            EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
            EXPECT_EQ(PixelOf(frame, 10, 10), (std::vector<int>{18, 23, 36})) << "the clear";
            if (std::string(c.name) == "main")
            {
                // The tap on the disabled button (in its disabled tint) opened nothing; its badge
                // is hidden; "Show" keeps its own colour.
                EXPECT_EQ(PixelOf(frame, 392, 452), (std::vector<int>{18, 23, 36}));
                EXPECT_EQ(PixelOf(frame, 232, 470), (std::vector<int>{99, 66, 38}));
                EXPECT_EQ(PixelOf(frame, 432, 470), (std::vector<int>{63, 114, 204}));
            }
            else
            {
                EXPECT_EQ(PixelOf(frame, 222, 170), (std::vector<int>{45, 49, 78})) << "the dialog frame";
                EXPECT_EQ(PixelOf(frame, 512, 300), (std::vector<int>{255, 255, 255})) << "no picture in the frame";
                EXPECT_EQ(PixelOf(frame, 455, 515), (std::vector<int>{216, 38, 51})) << "the reward badge";
                EXPECT_EQ(PixelOf(frame, 300, 560), (std::vector<int>{108, 77, 59})) << "the disabled post button";
                EXPECT_EQ(PixelOf(frame, 720, 545), (std::vector<int>{110, 111, 125})) << "the close button";
            }
            EXPECT_TRUE(MatchesPlayerGolden(frame, name));
        });
    if (!ran)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
}

TEST(ShareSceneTest, APictureShareCapturesTheWholeScreenAndShowsItOnTheShareScreen)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, kShareDescription);
    const ShareCase cases[] = {{"picture", ShareTap(712, 494)}};
    const bool ran = CheckCaseFrames(
        folder, data, "share", cases, 60,
        [](const ShareCase&, const std::string& name, const ProgramRun& run, const RGBA8Image& frame) {
            EXPECT_NE(run.output.find("ShareService: capturing 1024 x 768"), std::string::npos) << run.output;
            EXPECT_NE(run.output.find("ShareSampleProbe: picture 1024 x 768"), std::string::npos) << run.output;
            // The picture frame shows the main screen at a quarter of its size: a point (x, y) of
            // it at (384 + x / 4, 278 + y / 4).
            EXPECT_EQ(PixelOf(frame, 386, 280), (std::vector<int>{18, 23, 36})) << "the captured clear";
            EXPECT_EQ(PixelOf(frame, 492, 396), (std::vector<int>{63, 114, 204})) << "the captured Show button";
            EXPECT_EQ(PixelOf(frame, 222, 170), (std::vector<int>{45, 49, 78})) << "the dialog frame";
            EXPECT_TRUE(MatchesPlayerGolden(frame, name));
        });
    if (!ran)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
}
}

// The guided route step in the player (Samples/Game/RouteGuideSample.json): a fresh player is walked
// from the start button through the shop and the route's button to the target screen's confirm
// button and back to the shop's return button, the step recorded on the confirm; a second run over
// the same save finds the step done and does not run it.

#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace route_guide_run_tests
{
using kestrum::test::CountOccurrences;
using kestrum::test::ProgramRun;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::LinesAfter;
using kestrum::test::game_runs::RunGame;
using kestrum::test::sample_runs::BuildSample;

TEST(RouteGuideRunTest, AFreshPlayerIsWalkedAlongTheRouteOnceAndASecondRunFindsTheStepDone)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, "Game/RouteGuideSample.json");
    const ProgramRun first = RunGame(folder, data, "refresh 300\nterminate\n", "");
    ASSERT_EQ(first.exitStatus, 0) << first.output;
    EXPECT_EQ(first.output.find("Exception"), std::string::npos) << first.output;
    EXPECT_EQ(LinesAfter(first.output, "RouteGuideProbe: "),
              (std::vector<std::string>{"done at start no", "a screen of three elements", "route guide running",
                                        "focus Start Button", "focus Route Button", "focus Confirm", "step 8 recorded",
                                        "focus Shop Return", "route guide ended"}))
        << first.output;

    const ProgramRun second = RunGame(folder, data, "refresh 100\nterminate\n", "");
    ASSERT_EQ(second.exitStatus, 0) << second.output;
    EXPECT_EQ(LinesAfter(second.output, "RouteGuideProbe: "),
              (std::vector<std::string>{"done at start yes", "a screen of three elements"}))
        << second.output;
    EXPECT_EQ(CountOccurrences(second.output, "RouteGuideProbe: route guide running"), 0u);
}
}

// The first-run guide sample (Game/GuidedStepsSample.json) in the headless player: a fresh player
// sees the intro (its scene's animation raises the intro's end on its own timeline), the welcome dialog, which the probe confirms,
// and then the first fights' message; the step flags are stored, so a second run over the same
// save starts at the first fights without the intro or the dialog.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>

namespace guided_steps_scene_tests
{
using kestrum::test::CountOccurrences;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::RunForFrame;
using kestrum::test::sample_runs::BuildSample;

TEST(GuidedStepsSceneTest, AFreshPlayerPassesTheIntroAndWelcomeAndASecondRunGoesOnFromTheStoredFlags)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, "Game/GuidedStepsSample.json");
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        TemporaryFolder save;
        const std::string name = std::string("guided-steps-") + device.name;
        RGBA8Image frame;
        const ProgramRun first = RunForFrame(save, data, "", 90, device, name, frame);
        if (HasNoDevice(first))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(frame.width, 1024) << first.output;
        EXPECT_EQ(first.output.find("Exception"), std::string::npos) << first.output;
        EXPECT_EQ(CountOccurrences(first.output, "GuidedStepsProbe: flags at start none"), 1u) << first.output;
        EXPECT_EQ(CountOccurrences(first.output, "GuidedStepsProbe: flag 1"), 1u) << first.output;
        EXPECT_EQ(CountOccurrences(first.output, "GuidedStepsProbe: welcome dialog confirmed"), 1u) << first.output;
        EXPECT_EQ(CountOccurrences(first.output, "GuidedStepsProbe: flag 2"), 1u) << first.output;
        EXPECT_EQ(CountOccurrences(first.output, "GuidedStepsProbe: flag 3"), 0u) << "no fight was fought";
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));

        RGBA8Image again;
        const ProgramRun second = RunForFrame(save, data, "", 20, device, name + "-again", again);
        EXPECT_EQ(CountOccurrences(second.output, "GuidedStepsProbe: flags at start 1,2"), 1u) << second.output;
        EXPECT_EQ(CountOccurrences(second.output, "GuidedStepsProbe: welcome dialog confirmed"), 0u) << second.output;
    }
}
}

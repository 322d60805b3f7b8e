// The charge meter sample (Game/ChargeMeterSample.json) in the headless player: the probe puts a
// bonus of stat 43 in force and half fills the meter, which then fills with frame time; the view's
// bar follows it.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>

namespace charge_meter_scene_tests
{
using kestrum::test::CountOccurrences;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::RunForFrame;
using kestrum::test::sample_runs::BuildSample;

TEST(ChargeMeterSceneTest, TheBarFollowsTheFillingMeterWhileTheBonusIsInForce)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, "Game/ChargeMeterSample.json");
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        TemporaryFolder save;
        const std::string name = std::string("charge-meter-") + device.name;
        RGBA8Image frame;
        const ProgramRun run = RunForFrame(save, data, "", 30, device, name, frame);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(frame.width, 1024) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, "ChargeMeterProbe: fill 0.5, full no"), 1u) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, "full yes"), 0u) << run.output;
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
    }
}
}

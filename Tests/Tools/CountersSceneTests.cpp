// The number counter, the coin counter, the stage decorations and the power dial of
// Game/CountersSample.json in the headless player: both counters show the new game's coins (the
// coin counter with its coin's icon), the decoration of the main track at no content is the only one
// shown, and the dial of a player without power points its needle straight up, its highlight off
// and its ratio written.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::RunForFrame;

TEST(CountersSceneTest, TheCounterAndTheDialDrawTheNewGamesState)
{
    TemporaryFolder folder;
    const std::string data = kestrum::test::sample_runs::BuildSample(folder, "Game/CountersSample.json");
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        const std::string name = std::string("counters-start-") + device.name;
        RGBA8Image frame;
        const ProgramRun run = RunForFrame(folder, data, "refresh 120\nterminate\n", 50, device, name, frame);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(frame.width, 1024) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
        std::filesystem::remove_all(folder.Path() + "/config");
    }
}
}

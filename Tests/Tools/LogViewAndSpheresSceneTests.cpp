// The log view and sphere spawner sample (Game/LogViewAndSpheresSample.json) in the headless
// player: forty log lines scrolled down two rows, warnings yellow and errors red, a long line cut
// to its row and a broken one joined; ten copies around one spawner (fourteen asked for, cut to
// its most) and six around the pooled one, placed from a seeded generator.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>

namespace log_view_spheres_scene_tests
{
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::PixelOf;
using kestrum::test::game_runs::RunForFrame;
using kestrum::test::sample_runs::BuildSample;

TEST(LogViewAndSpheresSceneTest, TheLogShowsItsRowsAndTheSpawnersTheirCopies)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, "Game/LogViewAndSpheresSample.json");
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        TemporaryFolder save;
        const std::string name = std::string("log-view-spheres-") + device.name;
        RGBA8Image frame;
        const ProgramRun run = RunForFrame(save, data, "", 10, device, name, frame);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(frame.width, 1024) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("The log view has no row height"), std::string::npos) << run.output;
        // The log's white panel at its right edge, below the text of its rows.
        EXPECT_EQ(PixelOf(frame, 488, 330), (std::vector<int>{255, 255, 255}));
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
    }
}
}

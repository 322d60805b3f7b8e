// The run panel in the headless player, laid out by the data builder from
// Samples/Game/Panels/RunProgressPanel.json: the sample's fixture makes the run of kind 1 current with
// 12 of its 30 enemies left, and the panel shows the remainder and the beaten share, 0.6, on its bar.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace run_progress_panel_scene_tests
{
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::PixelOf;

TEST(RunProgressPanelSceneTest, ThePanelShowsTheCurrentRunsRemainderAndItsBeatenShare)
{
    TemporaryFolder folder;
    const std::string data = kestrum::test::DataFolderOf(folder);
    const ProgramRun built =
        kestrum::test::RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + KESTRUM_SAMPLES_DIR +
                                  "/Game/Panels/RunProgressPanel.json' '" + data + "'");
    ASSERT_EQ(built.exitStatus, 0) << built.output;
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        const std::string name = std::string("run-progress-panel-") + device.name;
        RGBA8Image frame;
        const ProgramRun run =
            kestrum::test::game_runs::RunForFrame(folder, data, "refresh 80\nterminate\n", 40, device, name, frame);
        if (kestrum::test::game_runs::HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(frame.width, 1024) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_EQ(kestrum::test::game_runs::LinesAfter(run.output, "RunPanelProbe: "),
                  std::vector<std::string>{"label 12 to go (shown), slider 0.60"})
            << run.output;

        // Probes (rows down): the clear, the panel, the bar's fill (60 % of its track) and the track.
        EXPECT_EQ(PixelOf(frame, 20, 20), (std::vector<int>{18, 23, 36}));
        EXPECT_EQ(PixelOf(frame, 250, 110), (std::vector<int>{40, 56, 86}));
        EXPECT_EQ(PixelOf(frame, 400, 148), (std::vector<int>{216, 89, 76}));
        EXPECT_EQ(PixelOf(frame, 700, 148), (std::vector<int>{20, 25, 40}));
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
    }
}
}

// The tap upgrade panel of the main screen in the headless player, laid out by the data builder
// from Samples/Game/TapUpgradePanel.json: the sample's fixture puts 5000 coins in the wallet and
// the tap at level 9, which the opened panel shows in its window; one tap on the buy button buys level 10, the promotion level, and the bar
// completes its window, announces the next promotion and starts empty on the next window.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tap_upgrade_panel_scene_tests
{
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::WriteWholeFile;
using kestrum::test::game_runs::IndexOf;
using kestrum::test::game_runs::PixelOf;

// The buy button's centre on the player's 1024 x 768 screen, in touch coordinates (rows down).
const char kBuyOnce[] = "refresh 6\ntouch-down 1 512 478\nrefresh 2\ntouch-up 1 512 478\nrefresh 80\nterminate\n";
const char kProbe[] = "TapUpgradeProbe: ";

std::string BuildPanelScene(const TemporaryFolder& folder)
{
    const std::string data = kestrum::test::DataFolderOf(folder);
    const ProgramRun run = kestrum::test::RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + KESTRUM_SAMPLES_DIR +
                                                     "/Game/TapUpgradePanel.json' '" + data + "'");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    return data;
}

TEST(TapUpgradePanelSceneTest, OneTapBuysThePromotionLevelAndThePanelCompletesTheBarAndStartsTheNextWindow)
{
    TemporaryFolder folder;
    const std::string data = BuildPanelScene(folder);
    WriteWholeFile(folder.Path() + "/events.txt", kBuyOnce);
    const struct
    {
        const char* device;
        const char* environment;
        const char* versionLine;
    } devices[] = {{"es3", "", "GLES:     3"}, {"es2", "MESA_GLES_VERSION_OVERRIDE=2.0 ", "GLES:     2"}};
    for (const auto& device : devices)
    {
        SCOPED_TRACE(device.device);
        const std::string name = std::string("tap-upgrade-panel-") + device.device;
        const std::string shot = folder.Path() + "/" + name + ".png";
        const ProgramRun run = kestrum::test::RunCommand(
            std::string(device.environment) + "XDG_CONFIG_HOME='" + folder.Path() + "/config-" + device.device + "' " +
            KESTRUM_PLAYER_PROGRAM + " -dataFolder '" + data + "' -headless -events '" + folder.Path() +
            "/events.txt' -frames 40 -screenshot '" + shot + "'");
        if (run.output.find("No graphics device") != std::string::npos)
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        ASSERT_NE(run.output.find(device.versionLine), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;

        // Level 9 with 5000 coins and a price of 18, shown in its window 0..10 from the first
        // frame; the purchase takes exactly the price.
        const std::vector<std::string> lines = kestrum::test::game_runs::LinesAfter(run.output, kProbe);
        ASSERT_FALSE(lines.empty()) << run.output;
        EXPECT_EQ(lines.front(), "level 9, coins 5000, cost 18, fill 0.90, progress 9 / 10, promotion ");
        const size_t bought = IndexOf(lines, "level 10, coins 4982, cost 19, fill 0.90, progress 10 / 10, promotion ");
        const size_t full = IndexOf(lines, "level 10, coins 4982, cost 19, fill 1.00, progress 10 / 10, promotion ");
        const size_t restarted = IndexOf(
            lines, "level 10, coins 4982, cost 19, fill 0.00, progress 10 / 25, promotion Next promotion: x1.5 damage");
        EXPECT_LT(bought, full) << run.output;
        EXPECT_LT(full, restarted) << run.output;
        EXPECT_EQ(restarted, lines.size() - 1) << "nothing changes after the restart: " << run.output;

        RGBA8Image frame;
        ASSERT_TRUE(kestrum::test::ReadPNGImage(shot, frame)) << run.output;
        ASSERT_EQ(frame.width, 1024);
        ASSERT_EQ(frame.height, 768);
        // Probes (rows down): the clear, the panel, the empty bar's track and the buy button (its
        // colour under the button's normal tint of 245/255).
        EXPECT_EQ(PixelOf(frame, 20, 20), (std::vector<int>{18, 23, 36}));
        EXPECT_EQ(PixelOf(frame, 250, 300), (std::vector<int>{40, 56, 86}));
        EXPECT_EQ(PixelOf(frame, 290, 354), (std::vector<int>{20, 25, 40}));
        EXPECT_EQ(PixelOf(frame, 600, 500), (std::vector<int>{61, 152, 83}));
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
    }
}
}

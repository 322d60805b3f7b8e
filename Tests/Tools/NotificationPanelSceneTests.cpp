// The local notification test panel of Game/NotificationPanelSample.json in the headless player:
// "Send" composes a notification from the form and hands it to the service (which has no platform
// back end here), "Named" builds the definition "daily_reminder" of the definitions asset and logs
// the built notification (a delay of 1 min 30 s in milliseconds, a daily repeat, the default sound
// and vibration), and "Time" shows the service's time query, -1 in this build, in the status line.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace notification_panel_scene
{
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::RunForFrame;

std::string Press(int x)
{
    const std::string at = std::to_string(x) + " 544";
    return "touch-down 1 " + at + "\nrefresh 3\ntouch-up 1 " + at + "\nrefresh 5\n";
}

TEST(NotificationPanelSceneTest, TheNamedDefinitionIsBuiltFromTheAssetAndTheStatusShowsTheTimeQuery)
{
    TemporaryFolder folder;
    const std::string data = kestrum::test::sample_runs::BuildSample(folder, "Game/NotificationPanelSample.json");
    const std::string events = "refresh 10\n" + Press(262) + Press(512) + Press(762) + "refresh 10\n";
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        const std::string name = std::string("notification-panel-") + device.name;
        RGBA8Image frame;
        const ProgramRun run = RunForFrame(folder, data, events, 60, device, name, frame);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(frame.width, 1024) << run.output;
        for (const char* unwanted : {"rror", "xception"})
            EXPECT_EQ(run.output.find(unwanted), std::string::npos) << unwanted << "\n" << run.output;
        EXPECT_NE(run.output.find("Loading local notification definitions\n"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("id: 7 secondId: 7 number: 1 icon: notify_icon_small largeIcon:  defaults: 3 "
                                  "flagA: False sound:  third: Open it title: Daily chest message: Your chest is "
                                  "ready\n"),
                  std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find("time: 0 delay: 90000 repeat: True flagB: False interval: 86400000 "),
                  std::string::npos)
            << run.output;
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
        std::filesystem::remove_all(folder.Path() + "/config");
    }
}
}

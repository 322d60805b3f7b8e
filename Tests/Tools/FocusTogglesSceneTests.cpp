// The focus-aware input module, the panel toggle over its highlight cycler, the id-flag gate and the
// projection follower of Game/FocusTogglesSample.json in the headless player: the focus is held by
// the panel around the toggle button; the blue panel starts hidden, a tap on the toggle button
// shows it, a tap on the button outside the focus does nothing, and the creature's shadow lies on
// the ground line beside it.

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

TEST(FocusTogglesSceneTest, OnlyTheButtonUnderTheFocusOwnerTakesItsTap)
{
    TemporaryFolder folder;
    const std::string data = kestrum::test::sample_runs::BuildSample(folder, "Game/FocusTogglesSample.json");
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        struct Case
        {
            const char* name;
            const char* events;
        };
        const Case cases[] = {
            {"start", "refresh 120\nterminate\n"},
            {"tapped", "refresh 40\ntouch-down 1 134 712\nrefresh 2\ntouch-up 1 134 712\nrefresh 80\nterminate\n"},
            {"outside", "refresh 40\ntouch-down 1 890 712\nrefresh 2\ntouch-up 1 890 712\nrefresh 80\nterminate\n"},
        };
        for (const Case& row : cases)
        {
            SCOPED_TRACE(row.name);
            const std::string name = std::string("focus-toggles-") + row.name + "-" + device.name;
            RGBA8Image frame;
            const ProgramRun run = RunForFrame(folder, data, row.events, 50, device, name, frame);
            if (HasNoDevice(run))
                GTEST_SKIP() << "no OpenGL ES context on this machine";
            ASSERT_EQ(frame.width, 1024) << run.output;
            EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
            EXPECT_NE(run.output.find("FocusOwnerProbe: focus held by Focus Panel"), std::string::npos) << run.output;
            EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                      GoldenRule::kFiltered));
            std::filesystem::remove_all(folder.Path() + "/config");
        }
    }
}
}

// The game's customer support in the headless player: the support desk that the boot scene places
// installs the support client once as the game starts, and the help screen and the support page,
// each opened over the map's settings, take the press of their contact button (which lies over a
// settings row) and open a conversation.

#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"

#include <gtest/gtest.h>

#include <string>

namespace support_run_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::CountOccurrences;
using kestrum::test::ProgramRun;
using kestrum::test::TemporaryFolder;

TEST(SupportRunTest, TheBootScenesDeskInstallsTheClientAndTheContactButtonsOpenAConversation)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    // The settings' button to the screen with the contact button: help, or support beside it.
    const struct
    {
        const char* screen;
        int32_t x, y;
    } paths[] = {{"help", 400, 552}, {"support", 512, 552}};
    for (const auto& path : paths)
    {
        SCOPED_TRACE(path.screen);
        // Past the notice to the map, then the map's settings button, the settings' button to the
        // screen and that screen's contact button.
        const std::string events = std::string("refresh 30\n") + kTapOnNotice + "refresh 60\n" + TapAt(188, 48) +
                                   "refresh 30\n" + TapAt(path.x, path.y) + "refresh 30\n" + TapAt(512, 326) +
                                   "refresh 10\nterminate\n";
        TemporaryFolder player;
        const ProgramRun run = RunGame(player, data, events, kVerboseRun);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, "SupportDesk: the support client is installed"), 1u) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, "SupportDesk: opening a conversation"), 1u) << run.output;
        EXPECT_EQ(run.output.find("SupportDesk: there is no support client"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
    }
}
}

// The game's customer support in the headless player: the support desk that the boot scene places
// installs the support client once as the game starts, and the help screen, opened over the map's
// settings, takes the press of its contact button (which lies over a settings row) and opens a
// conversation.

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

TEST(SupportRunTest, TheBootScenesDeskInstallsTheClientAndTheHelpScreensContactButtonOpensAConversation)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    // Past the notice to the map, then the map's settings button, the settings' help button and the
    // help's contact button.
    const std::string events = std::string("refresh 30\n") + kTapOnNotice + "refresh 60\n" + TapAt(188, 48) +
                               "refresh 30\n" + TapAt(400, 552) + "refresh 30\n" + TapAt(512, 326) +
                               "refresh 10\nterminate\n";
    const ProgramRun run = RunGame(folder, data, events, kVerboseRun);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(CountOccurrences(run.output, "SupportDesk: the support client is installed"), 1u) << run.output;
    EXPECT_EQ(CountOccurrences(run.output, "SupportDesk: opening a conversation"), 1u) << run.output;
    EXPECT_EQ(run.output.find("SupportDesk: there is no support client"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
}
}

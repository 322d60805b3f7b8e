// The game's customer support in the headless player: the support desk that the boot scene places
// installs the support client once as the game starts, so the help and settings screens' support
// controls find a desk and a client.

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

TEST(SupportRunTest, TheBootScenesSupportDeskInstallsTheSupportClientOnceAsTheGameStarts)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    // Past the notice to the map, where the boot scene has been left behind.
    const std::string events = std::string("refresh 30\n") + kTapOnNotice + "refresh 60\nterminate\n";
    const ProgramRun run = RunGame(folder, data, events, kVerboseRun);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(CountOccurrences(run.output, "SupportDesk: the support client is installed"), 1u) << run.output;
    EXPECT_EQ(run.output.find("SupportDesk: there is no support client"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
}
}

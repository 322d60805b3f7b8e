// The share, support and event services in the player (Samples/Game/PlatformServicesSample.json):
// the share behaviour names its object to the plugin, the support desk installs the client and
// asks for the unread count, the uploader waits for the game's Begin; nothing fails and nothing
// it was given reaches the log.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using kestrum::test::ProgramRun;
using kestrum::test::RunCommand;
using kestrum::test::TemporaryFolder;
using kestrum::test::WriteWholeFile;

TEST(PlatformServicesRunTest, TheServicesStartInThePlayerWithoutAnError)
{
    TemporaryFolder folder;
    const std::string data = folder.Path() + "/Data";
    const ProgramRun built = RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + KESTRUM_SAMPLES_DIR +
                                        "/Game/PlatformServicesSample.json' '" + data + "'");
    ASSERT_EQ(built.exitStatus, 0) << built.output;
    WriteWholeFile(folder.Path() + "/events.txt", "launch\nrefresh 30\nterminate\n");
    const ProgramRun run =
        RunCommand("XDG_CONFIG_HOME='" + folder.Path() + "/config' XDG_DATA_HOME='" + folder.Path() +
                   "/data' KESTRUM_KEYCHAIN_HOME='" + folder.Path() + "/keychain' " + KESTRUM_PLAYER_PROGRAM +
                   " -dataFolder '" + data + "' -headless -events '" + folder.Path() + "/events.txt'");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(kestrum::test::CountOccurrences(run.output, "SocialShare: receiving post results on this object"), 1u)
        << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("SupportDesk: there is no support client"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("kestrum-sample"), std::string::npos) << "the install's values are never logged";
}
}

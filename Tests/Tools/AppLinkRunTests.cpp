// The other application's link in the player (Samples/Game/AppLinkSample.json): a tap on the
// "More games" button asks the store link with redirects off, and only the web address the
// redirect names is handed to the system.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/LoopbackHttpServer.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace app_link_run
{
using kestrum::test::CountOccurrences;
using kestrum::test::LoopbackHttpServer;
using kestrum::test::LoopbackResponse;
using kestrum::test::ProgramRun;
using kestrum::test::ReadWholeFile;
using kestrum::test::RunCommand;
using kestrum::test::TemporaryFolder;
using kestrum::test::WriteWholeFile;

// Runs the player on a copy of the sample whose link points at a loopback server, so the store
// request stays on this machine. Each case sets up the server's redirect first, builds a data
// folder around the server's address, plays scripted touches, then judges the run by the server's
// request count, the player's log and its screenshot. The placeholder must match the text in the
// sample description exactly, or the swap finds nothing.
constexpr char kPlaceholderLink[] = "http://127.0.0.1:0/store-link";
// The button is 320 x 96 reference points at the centre of the 1024 x 768 screen.
constexpr char kTapOnButton[] = "refresh 20\ntouch-down 1 512 384\nrefresh 2\ntouch-up 1 512 384\nrefresh 60\n";

std::string BuildAppLinkSample(const TemporaryFolder& folder, const std::string& link)
{
    std::string description = ReadWholeFile(std::string(KESTRUM_SAMPLES_DIR) + "/Game/AppLinkSample.json");
    const size_t at = description.find(kPlaceholderLink);
    EXPECT_NE(at, std::string::npos);
    // The expectation above records a failure without stopping, and replace throws for a position
    // past the end, so a missing placeholder has to skip the swap. The replaced length leaves out
    // the array's closing zero.
    if (at != std::string::npos)
        description.replace(at, sizeof(kPlaceholderLink) - 1, link);
    WriteWholeFile(folder.Path() + "/AppLinkSample.json", description);
    const std::string data = folder.Path() + "/Data";
    const ProgramRun built =
        RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + folder.Path() + "/AppLinkSample.json' '" + data + "'");
    EXPECT_EQ(built.exitStatus, 0) << built.output;
    return data;
}

TEST(AppLinkRun, ATapAsksTheStoreLinkOnceAndOpensOnlyTheWebAddressItLeadsTo)
{
    const struct
    {
        const char* name;
        const char* location;
        const char* line;
    } cases[] = {
        {"a store page", "https://store.example.invalid/app/7",
         "App link: the store link leads to https://store.example.invalid/app/7"},
        {"a script", "javascript:alert(1)", "Only web addresses are opened; refused: javascript:alert(1)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server;
        LoopbackResponse redirect;
        redirect.status = 302;
        redirect.reason = "Found";
        redirect.fields.push_back({"Location", c.location});
        server.Route("/store-link", redirect);
        TemporaryFolder folder;
        const std::string data = BuildAppLinkSample(folder, server.URL("/store-link"));
        WriteWholeFile(folder.Path() + "/events.txt", kTapOnButton);
        const std::string shot = folder.Path() + "/app-link.png";
        // Configuration and data folders are placed inside the temporary folder, so a case neither
        // picks up the user's own files nor those of the case before.
        const ProgramRun run =
            RunCommand("XDG_CONFIG_HOME='" + folder.Path() + "/config' XDG_DATA_HOME='" + folder.Path() + "/share' " +
                       KESTRUM_PLAYER_PROGRAM + " -dataFolder '" + data + "' -headless -frames 120 -events '" +
                       folder.Path() + "/events.txt' -screenshot '" + shot + "'");
        // Looked at before the exit status, so a machine without graphics skips instead of
        // failing. GTEST_SKIP returns from the test body, which leaves out the remaining cases
        // too.
        if (run.output.find("No graphics device") != std::string::npos)
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(server.RequestCount(), 1u) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, c.line), 1u) << run.output;
        EXPECT_EQ(run.output.find("xception"), std::string::npos) << run.output;

        kestrum::test::RGBA8Image frame;
        ASSERT_TRUE(kestrum::test::ReadPNGImage(shot, frame)) << run.output;
        // Both cases are held to the same golden image: the final picture must not depend on where
        // the redirect led.
        EXPECT_TRUE(kestrum::test::MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + "app-link-button.png",
                                                 "app-link-button", kestrum::test::GoldenRule::kFiltered));
    }
}
}

// The start-up login and the settings screen's social button in the player
// (Samples/Game/ConnectButtonSample.json): the sample's social client restores a user, the login
// flow signs in to the test backend and links the two accounts, and the button, shown once the
// login ended, draws the logged-in look; a tap on it logs out and it draws the logged-out look.

#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Backend/TestBackend.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleArt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace connect_button_run
{
using kestrum::test::CountOccurrences;
using kestrum::test::ProgramRun;
using kestrum::test::ReadWholeFile;
using kestrum::test::RunCommand;
using kestrum::test::TemporaryFolder;
using kestrum::test::WriteWholeFile;
using testbackend::ReceivedRequest;
using testbackend::TestBackend;

// Both ends get this value: the test's TestBackend is constructed with it and RunSample hands it
// to the player in the environment. It stands unquoted in a shell command there, so it must hold
// no spaces or shell characters. The test also demands that it never turns up in the player's
// output.
constexpr char kSigningValue[] = "sample-signing-value";
// Must match the address in the sample's JSON letter for letter, as BuildFor finds it by plain
// text search.
constexpr char kPlaceholderAddress[] = "http://127.0.0.1:0";
// The button is 320 x 96 points at the centre of the 1024 x 768 screen.
constexpr char kTapOnButton[] = "touch-down 1 512 384\nrefresh 2\ntouch-up 1 512 384\n";

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again: "a" to "aa" turns "aba" into "aabaa" and ends. The searched text must not be
// empty, since that matches at every position and the loop would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The sample with its endpoint pointed at the backend, written into the folder with its art and
// texts named from there, laid out by the builder.
std::string BuildFor(const TemporaryFolder& folder, const TestBackend& backend)
{
    // The copy of the description lies in the temporary folder, so its paths have to start from
    // there: with the folder /tmp/run and the samples in /src/Samples this is
    // "../../src/Samples/".
    const std::string samples = std::filesystem::relative(KESTRUM_SAMPLES_DIR, folder.Path()).string() + "/";
    std::string description = ReadWholeFile(std::string(KESTRUM_SAMPLES_DIR) + "/Game/ConnectButtonSample.json");
    // ReplaceAll does nothing when it finds no match, so without this check a changed address in
    // the sample would only show later, as a login that never reaches the backend.
    EXPECT_NE(description.find(kPlaceholderAddress), std::string::npos);
    ReplaceAll(description, kPlaceholderAddress, backend.BaseAddress());
    // The opening quote in the searched text ties it to the start of a JSON string, so a path that
    // merely contains "../Art/" further in is left alone.
    ReplaceAll(description, "\"../Art/", "\"" + samples + "Art/");
    ReplaceAll(description, "\"Texts/", "\"" + samples + "Game/Texts/");
    WriteWholeFile(folder.Path() + "/ConnectButtonSample.json", description);
    const std::string data = folder.Path() + "/Data";
    const ProgramRun built = RunCommand(kestrum::test::DataGenReachingSamples(folder.Path()) + " '" + folder.Path() +
                                        "/ConnectButtonSample.json' '" + data + "'");
    // An EXPECT, because GoogleTest's fatal assertions need a function that returns void. The path
    // is returned after a failed build too, and the caller goes on to run the player with it.
    EXPECT_EQ(built.exitStatus, 0) << built.output;
    return data;
}

// The configuration, data and keychain homes all lie in the temporary folder, so a login kept by
// an earlier run or by the machine's user cannot change the outcome.
ProgramRun RunSample(const TemporaryFolder& folder, const std::string& data, const std::string& events,
                     const std::string& screenshot)
{
    WriteWholeFile(folder.Path() + "/events.txt", events);
    return RunCommand("XDG_CONFIG_HOME='" + folder.Path() + "/config' XDG_DATA_HOME='" + folder.Path() +
                      "/share' KESTRUM_KEYCHAIN_HOME='" + folder.Path() +
                      "/keychain' KESTRUM_BACKEND_SIGNING_VALUE=" + kSigningValue + " " + KESTRUM_PLAYER_PROGRAM +
                      " -dataFolder '" + data + "' -headless -frames 300 -events '" + folder.Path() +
                      "/events.txt' -screenshot '" + screenshot + "'");
}

size_t RequestsTo(const TestBackend& backend, const std::string& path)
{
    size_t count = 0;
    for (const ReceivedRequest& request : backend.Requests())
        count += request.path == path ? 1 : 0;
    return count;
}

TEST(ConnectButtonRun, TheStartUpLoginLinksOnceAndATapOnTheButtonLogsOut)
{
    const std::string service = std::string("/") + BackendProtocol::kServiceSegment + "/";
    // The tap comes after 240 refreshes and its release 2 later, which leaves 58 of the run's 300
    // frames for the logout and the redrawn button. A null logoutLine leaves out the check for
    // that line.
    const struct
    {
        const char* name;
        std::string events;
        const char* golden;
        const char* logoutLine;
    } shots[] = {
        {"logged in", "refresh 300\n", "connect-button-logged-in", nullptr},
        {"tapped", std::string("refresh 240\n") + kTapOnButton, "connect-button-logged-out",
         "SocialLogin: logging out"},
    };
    for (const auto& shot : shots)
    {
        SCOPED_TRACE(shot.name);
        // A new backend for each shot, as RequestsTo counts over all the requests a backend has
        // received; a shared one would show two logins in the second shot.
        TestBackend backend("kestrum-sample", kSigningValue);
        ASSERT_TRUE(backend.IsRunning()) << backend.Error();
        TemporaryFolder folder;
        const std::string data = BuildFor(folder, backend);
        const std::string path = folder.Path() + "/" + shot.golden + ".png";
        const ProgramRun run = RunSample(folder, data, shot.events, path);
        // Looked for before the exit status, so that a machine without a graphics device skips the
        // test instead of failing it.
        if (run.output.find("No graphics device") != std::string::npos)
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        const std::string& log = run.output;
        // The probe numbers the completed logins, so the first has to appear and the second must
        // not; the request counts below confirm the same from the backend's side.
        EXPECT_EQ(CountOccurrences(log, "SocialLoginProbe: login completed 1"), 1u) << log;
        EXPECT_EQ(CountOccurrences(log, "SocialLoginProbe: login completed 2"), 0u) << log;
        EXPECT_EQ(CountOccurrences(log, "SocialLoginProbe: start-up login ended"), 1u) << log;
        EXPECT_EQ(CountOccurrences(log, "SocialLoginProbe: no wait left"), 1u) << log;
        EXPECT_EQ(RequestsTo(backend, service + BackendProtocol::kLoginPath), 1u);
        EXPECT_EQ(RequestsTo(backend, service + BackendProtocol::kLinkPath), 1u);
        for (const ReceivedRequest& request : backend.Requests())
        {
            if (request.path == service + BackendProtocol::kLoginPath)
            {
                // Only the length of the nonce is compared, not its text.
                EXPECT_EQ(request.form.at(BackendProtocol::kLoginNonceField).size(), 16u) << "a signed login";
            }
        }
        if (shot.logoutLine != nullptr)
        {
            EXPECT_EQ(CountOccurrences(log, shot.logoutLine), 1u) << log;
        }
        for (const char* secret : {kSigningValue, "sample-social-token"})
            EXPECT_EQ(log.find(secret), std::string::npos) << secret << " reached the log";
        // The first letters are left out because the search minds case: "rror" finds both "Error"
        // and "error".
        for (const char* unwanted : {"rror", "xception"})
            EXPECT_EQ(log.find(unwanted), std::string::npos) << unwanted << "\n" << log;

        kestrum::test::RGBA8Image frame;
        ASSERT_TRUE(kestrum::test::ReadPNGImage(path, frame)) << log;
        EXPECT_TRUE(kestrum::test::MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + shot.golden + ".png",
                                                 shot.golden, kestrum::test::GoldenRule::kFiltered));
    }
}
}

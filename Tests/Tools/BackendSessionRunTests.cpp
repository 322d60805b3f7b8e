#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Backend/TestBackend.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using kestrum::test::ProgramRun;
using kestrum::test::ReadWholeFile;
using kestrum::test::RunCommand;
using kestrum::test::TemporaryFolder;
using kestrum::test::WriteWholeFile;
using testbackend::ReceivedRequest;
using testbackend::ScriptedAnswer;
using testbackend::TestBackend;

constexpr char kSigningValue[] = "sample-signing-value";
constexpr char kPlaceholderAddress[] = "http://127.0.0.1:0";
// The run's clock is the event script's, 1/60 s a frame however long the network takes, and a run
// of this sample makes thousands of frames a second: its 15 s for an answer passed in a few
// milliseconds, sooner than a loaded machine lets the backend answer. With ten hours to answer, the
// run's limit is its refreshes, as many as an event script holds (about a second of a fast run),
// and the probe ends the run once the answers are in.
constexpr char kSampleTimeout[] = "\"backendTimeoutSeconds\": 15";
constexpr char kRunTimeout[] = "\"backendTimeoutSeconds\": 36000";

// The backend session sample with its endpoint pointed at the backend, laid out by the builder.
std::string BuildFor(const TemporaryFolder& folder, const TestBackend& backend)
{
    std::string description = ReadWholeFile(std::string(KESTRUM_SAMPLES_DIR) + "/Game/BackendSession.json");
    const size_t at = description.find(kPlaceholderAddress);
    EXPECT_NE(at, std::string::npos);
    description.replace(at, sizeof(kPlaceholderAddress) - 1, backend.BaseAddress());
    const size_t timeoutAt = description.find(kSampleTimeout);
    EXPECT_NE(timeoutAt, std::string::npos);
    description.replace(timeoutAt, sizeof(kSampleTimeout) - 1, kRunTimeout);
    WriteWholeFile(folder.Path() + "/BackendSession.json", description);
    const std::string data = folder.Path() + "/Data";
    const ProgramRun built = RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + folder.Path() +
                                        "/BackendSession.json' '" + data + "'");
    EXPECT_EQ(built.exitStatus, 0) << built.output;
    return data;
}

TEST(BackendSessionRunTest, TheSampleLogsInSyncsItsClockReadsAListAndEndsAnExpiredSessionOnce)
{
    TestBackend backend("kestrum-sample", kSigningValue);
    ASSERT_TRUE(backend.IsRunning()) << backend.Error();
    backend.SetPlayerList("Friends", R"([{"social_id":"a","player_id":"pa"},{"social_id":"c","player_id":"pc"}])",
                          R"([{"id":"a","profile":"","name":"Ada","picture":""},
                              {"id":"b","profile":"","name":"Bo"},
                              {"id":"c","profile":"","name":"Cy","picture":""}])");
    const std::string pairs =
        std::string("/") + BackendProtocol::kServiceSegment + "/" + BackendProtocol::kListPath + "Social";
    backend.ScriptAnswer(pairs, ScriptedAnswer{401, R"({"error_code":9001})", false});
    TemporaryFolder folder;
    const std::string data = BuildFor(folder, backend);
    WriteWholeFile(folder.Path() + "/events.txt", "launch\nrefresh 215998\nterminate\n");

    const ProgramRun run =
        RunCommand("XDG_CONFIG_HOME='" + folder.Path() + "/config' KESTRUM_KEYCHAIN_HOME='" + folder.Path() +
                   "/keychain' KESTRUM_BACKEND_SIGNING_VALUE=" + kSigningValue + " " + KESTRUM_PLAYER_PROGRAM +
                   " -dataFolder '" + data + "' -headless -events '" + folder.Path() + "/events.txt'");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    const std::string& log = run.output;
    for (const char* line : {"BackendSessionProbe: account request before login 4", "BackendSessionProbe: login 200",
                             "BackendSessionProbe: server time synced", "BackendSessionProbe: page of 2 entries",
                             "BackendSessionProbe: session error, fatal yes, account identifier cleared",
                             "BackendSessionProbe: pairs answered 401"})
        EXPECT_EQ(kestrum::test::CountOccurrences(log, line), 1u) << line << "\n" << log;
    EXPECT_NE(log.find("Backend list could not be read under the key entries at index 1"), std::string::npos) << log;

    const std::vector<ReceivedRequest> seen = backend.Requests();
    ASSERT_EQ(seen.size(), 4u) << "login, time, page and pairs; the early account request sent nothing";
    EXPECT_EQ(seen[0].form.at(BackendProtocol::kLoginNonceField).size(), 16u);
    for (const std::string& secret :
         {std::string(kSigningValue), std::string("acc-1"), std::string("sample-social-token")})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << " reached the log";
}
}

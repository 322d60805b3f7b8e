/*
 * Sends real HTTP requests from the game's backend client to a test backend running in the same
 * process, and checks both the answers and what the backend received. Requests finish while frames
 * run, so each test starts a call with a ResponseRecorder and then waits in WaitFor. Most steps
 * need a LogIn first, because the account identifier it obtains authorizes the later list
 * requests. The backend's request list keeps the sending order, which the tests use as indexes.
 */
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/Backend/HttpTransport.h"
#include "Game/Model/Backend/PlayerListService.h"
#include "Game/Model/Backend/PlayerLists.h"
#include "Game/Model/Backend/RemoteDataService.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Game/Views/Stats/AppSettings.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Backend/TestBackend.h"
#include "Platform/Corvane/String.h"
#include "Tests/Game/Model/Backend/BackendTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

using BackendFixtures::BackendTest;
using BackendFixtures::ResponseRecorder;
using testbackend::ReceivedRequest;
using testbackend::ScriptedAnswer;
using testbackend::TestBackend;

namespace
{
// The game's backend client over the real transport (libcurl underneath) against the local test
// backend.
class TestBackendRoundTripTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // listening backend.
        ASSERT_TRUE(m_Backend.IsRunning()) << m_Backend.Error();
        // The real transport and the local address are set after the base SetUp, so they replace
        // whatever it put in place.
        BackendClient::set_Transport(HttpTransport::New());
        m_Settings->data->backendBaseAddress = Text(m_Backend.BaseAddress());
        m_Settings->data->backendTimeoutSeconds = 5.0f;
    }
    bool WaitFor(ResponseRecorder* recorder, int count)
    {
        // Two counts are watched because the time callback fills the times list while responses
        // raise Count. Counts add up over a recorder's life, so waiting for a second answer on the
        // same recorder takes 2, not 1. The 5 ms sleep gives the network time to work between
        // frames.
        return RunFramesUntil([&] { return recorder->Count() >= count || recorder->times->get_Count() >= count; }, 800,
                              [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
    }
    // Logs in as the identity; the answer's status.
    int LogIn(const char* identity)
    {
        ResponseRecorder* recorder = ResponseRecorder::New();
        AccountRecord::get_Instance()->Login(recorder->Callback(), Text(identity));
        // EXPECT is needed here because ASSERT can't be used in a function that returns a value.
        // Without an answer the result is -1, which no HTTP status equals.
        EXPECT_TRUE(WaitFor(recorder, 1));
        return recorder->Count() > 0 ? recorder->At(0)->StatusCode : -1;
    }
    AccountRecord* Account() { return AccountRecord::get_Instance(); }

    // Built with the fixture, so each test gets its own backend with an empty request list,
    // already constructed when SetUp runs.
    TestBackend m_Backend{"app-7", "shared-signing-value"};
};

TEST_F(TestBackendRoundTripTest, ASignedLoginWithAFreshNonceGetsAnAccountAndAWrongSigningValueDoesNot)
{
    ASSERT_EQ(LogIn("player-1"), 200);
    EXPECT_EQ(Account()->get_AccountId()->ToUtf8(), "acc-1");
    Account()->Logout();
    ASSERT_EQ(LogIn("player-1"), 200);
    // Taken before the third login, hence exactly two requests. The nonces must differ even though
    // the same player logs in both times.
    const std::vector<ReceivedRequest> seen = m_Backend.Requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0].form.at(BackendProtocol::kLoginNonceField), seen[1].form.at(BackendProtocol::kLoginNonceField));
    EXPECT_EQ(seen[0].Header(BackendProtocol::kAuthorizationHeader), nullptr);

    Account()->Logout();
    // Replaces the value the client signs with, so the backend's check no longer matches and the
    // login gets 403 without an account.
    AccountRecord::s_SigningValue = Text("guessed");
    EXPECT_EQ(LogIn("player-1"), 403);
    EXPECT_FALSE(Account()->HasAccountId()) << "the game goes on offline";
    // Counts can't be negative, so a sum of 0 means that none of the three texts was logged.
    EXPECT_EQ(EntriesContaining("shared-signing-value") + EntriesContaining("guessed") + EntriesContaining("acc-1"), 0);
}

TEST_F(TestBackendRoundTripTest, TheTimeAndAPlayerListComeBackAndAnExpiredSessionEndsOnce)
{
    m_Backend.SetServerTime("2026-05-01T12:01:30Z");
    // The two JSON parts share the identifier "s1". The first gives its player identifier "p1",
    // which is what the entry in the fetched page must carry.
    m_Backend.SetPlayerList("Friends", R"([{"social_id":"s1","player_id":"p1"}])",
                            R"([{"id":"s1","profile":"x","name":"Ada","picture":""}])");
    ASSERT_EQ(LogIn("player-1"), 200);

    ResponseRecorder* time = ResponseRecorder::New();
    RemoteDataService::FetchServerTime(time->TimeCallback());
    ASSERT_TRUE(WaitFor(time, 1));
    EXPECT_EQ(time->times->get_Item(0)->ToUtf8(), "true 2026-05-01T12:01:30");

    ResponseRecorder* list = ResponseRecorder::New();
    PlayerListService::GetPage(1, Text("social-token-1"), 0, 75, list->ListCallback());
    ASSERT_TRUE(WaitFor(list, 1));
    ASSERT_EQ(list->groups->get_Item(0)->Entries->get_Count(), 1);
    EXPECT_EQ(list->groups->get_Item(0)->Entries->get_Item(0)->PlayerId->ToUtf8(), "p1");

    // The account identifier is still held by the client at this point. The next request gets 401,
    // and handling that answer clears the account and logs the expiry once.
    m_Backend.ExpireSessions();
    ResponseRecorder* refused = ResponseRecorder::New();
    PlayerListService::GetIdPairs(5, refused->ListCallback());
    ASSERT_TRUE(WaitFor(refused, 1));
    EXPECT_EQ(refused->At(0)->StatusCode, 401);
    EXPECT_FALSE(Account()->HasAccountId());
    EXPECT_EQ(EntriesContaining("Backend session expired"), 1);

    const std::vector<ReceivedRequest> seen = m_Backend.Requests();
    // The indexes follow the order of calls: 0 login, 1 time, 2 page, 3 pairs. Adding a request
    // earlier in the test shifts them.
    ASSERT_EQ(seen.size(), 4u) << "login, time, page, pairs";
    EXPECT_EQ(seen[1].Header(BackendProtocol::kAuthorizationHeader), nullptr) << "the time is asked without it";
    ASSERT_NE(seen[2].Header(BackendProtocol::kAuthorizationHeader), nullptr);
    EXPECT_EQ(*seen[2].Header(BackendProtocol::kAuthorizationHeader), "acc-1");
    EXPECT_EQ(EntriesContaining("social-token-1") + EntriesContaining("acc-1"), 0)
        << "neither the token nor the account identifier reaches the log";
}

TEST_F(TestBackendRoundTripTest, ADroppedConnectionAndA408AreRetriedUntilAnswered)
{
    ASSERT_EQ(LogIn("player-1"), 200);
    const std::string pairs = std::string("/") + BackendProtocol::kServiceSegment + "/lists/Social";
    ScriptedAnswer dropped;
    dropped.dropConnection = true;
    // Scripted answers for one path are used up in order: the first sending is dropped, the second
    // gets 408, and the third finds none left and gets the normal 200.
    m_Backend.ScriptAnswer(pairs, dropped);
    m_Backend.ScriptAnswer(pairs, ScriptedAnswer{408, R"({"status":2})", false});

    ResponseRecorder* recorder = ResponseRecorder::New();
    PlayerListService::GetIdPairs(5, recorder->ListCallback());
    ASSERT_TRUE(WaitFor(recorder, 1));
    EXPECT_EQ(recorder->At(0)->StatusCode, 0) << "no answer at all";
    // The retry reports to the same recorder, so its answer arrives as entry 1 and the one after
    // it as entry 2.
    ASSERT_TRUE(recorder->At(0)->TryRetry(recorder->Callback(), false));
    ASSERT_TRUE(WaitFor(recorder, 2));
    EXPECT_EQ(recorder->At(1)->StatusCode, 408);
    ASSERT_TRUE(recorder->At(1)->TryRetry(recorder->Callback(), false));
    ASSERT_TRUE(WaitFor(recorder, 3));
    EXPECT_EQ(recorder->At(2)->StatusCode, 200);
    // After a success the response holds no request, so there is nothing left to send again.
    EXPECT_EQ(recorder->At(2)->Request, nullptr);
    // The dropped sending counts as well, since the backend received it before closing the
    // connection.
    EXPECT_EQ(m_Backend.RequestCount(), 4u) << "the login and three sendings of one request";
}
}

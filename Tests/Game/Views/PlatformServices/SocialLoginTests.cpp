/*
 * Runs the social login against a scripted client and checks what ends up in the login, in the
 * backend session and in the log. The script is set before SocialLogin::Init, and since answers
 * arrive over later frames, tests run frames until WaitTracker holds no wait. SocialCallGuard
 * stands between a call and its answer, and lets either the answer or the time-out act. The login
 * and the client each keep their own state, so tests that go through several rows of logins reset
 * both before each row.
 */
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/Backend/PlayerLists.h"
#include "Game/Model/PlatformServices/SocialCallGuard.h"
#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Game/Model/PlatformServices/WaitTracker.h"
#include "Game/Views/Stats/AppBootstrap.h"
#include "Game/Views/Stats/AppSettings.h"
#include "Platform/Corvane/ClassOf.h"
#include "Platform/Corvane/String.h"
#include "Platform/Services/SocialClientStandIn.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Time.h"
#include "Tests/Game/Model/PlatformServices/SocialTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using services::SocialClientStandIn;

namespace
{
class SocialLoginTest : public kestrum::test::SocialFixture
{
protected:
    static corvane::String* Str(const char* text) { return corvane::String::New(text); }
    static bool Waiting(const char* name) { return WaitTracker::IsWaiting(Str(name)); }
    // Idle means that no wait is left, not that anything succeeded, so callers check the outcome
    // separately. The result is false when the frames run out first.
    bool RunUntilIdle(int frames = 30)
    {
        return RunFramesUntil([] { return !WaitTracker::get_IsAnyWaiting(); }, frames);
    }
    static void Script(const SocialClientStandIn::Script& script) { SocialClientStandIn::Get().SetScript(script); }
    // Scripts a client that already holds a session. The profile reply names the same user as the
    // token, and repeats the token next to a signature so that the log has something to mask.
    static SocialClientStandIn::Script Restoring(const char* userId)
    {
        SocialClientStandIn::Script script;
        script.restored = SocialClientStandIn::Token{"tok-secret-1", userId, {"profile", "email"}};
        script.graphReplies["me"] =
            std::string(R"({"id":")") + userId + R"(","access_token":"tok-secret-1","signature":"sig-9"})";
        return script;
    }
    void StartLoggedIn(const char* userId = "user-1")
    {
        Script(Restoring(userId));
        SocialLogin::Init();
        ASSERT_TRUE(RunUntilIdle());
        ASSERT_TRUE(SocialLogin::IsLoggedIn());
    }
};

TEST_F(SocialLoginTest, ARestoredSessionLogsInQuietlyWithTheTokenMaskedInTheLog)
{
    StartLoggedIn();
    EXPECT_TRUE(SocialLogin::IsInitialised());
    EXPECT_EQ(SocialLogin::GetUserId()->ToUtf8(), "user-1");
    EXPECT_EQ(SocialLogin::GetAccessToken()->ToUtf8(), "tok-secret-1");
    EXPECT_EQ(BackendSessionState::Account->Kind, static_cast<int32_t>(PlayerListKind::Social));
    // Two, from the "profile" and "email" permissions on the restored token.
    EXPECT_EQ(BackendSessionState::GrantedPermissions->get_Count(), 2);
    EXPECT_EQ(EntriesContaining("tok-secret-1"), 0);
    EXPECT_EQ(EntriesContaining("sig-9"), 0);
    // The reply holds two values to hide, the token and the signature, but entries are counted and
    // not marks, so one masked reply gives one.
    EXPECT_EQ(EntriesContaining(SocialLogin::kRedactedMark), 1) << "the reply is logged, masked";
}

TEST_F(SocialLoginTest, AnUnscriptedClientKnowsNoUserAndFailsLogins)
{
    SocialLogin::Init();
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_TRUE(SocialLogin::IsInitialised());
    EXPECT_FALSE(SocialLogin::IsLoggedIn());
    SocialLogin::Login(false);
    SocialLogin::Login(false);
    // The two calls are the initialisation and the first login; the second login never reached the
    // client.
    EXPECT_EQ(SocialClientStandIn::Get().Calls().size(), 2u) << "a second login while one runs returns";
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_FALSE(SocialLogin::IsLoggedIn());
    EXPECT_EQ(ErrorsContaining(SocialLogin::kLoginError), 1);
}

// A successful outcome is not enough: the first two rows differ only in the user id, and the one
// without an id stays logged out.
TEST_F(SocialLoginTest, ALoginDialogLogsInAndAnEmptyUserIdDoesNot)
{
    const struct
    {
        const char* name;
        SocialClientStandIn::LoginOutcome outcome;
        const char* userId;
        bool loggedIn;
    } rows[] = {
        {"a login", SocialClientStandIn::LoginOutcome::kSucceeds, "user-2", true},
        {"an empty user id", SocialClientStandIn::LoginOutcome::kSucceeds, "", false},
        {"cancelled", SocialClientStandIn::LoginOutcome::kCancelled, "", false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Without both resets, the user logged in by the first row would still be there in the
        // second, which expects none.
        SocialLogin::Reset();
        SocialClientStandIn::Get().Reset();
        SocialClientStandIn::Script script;
        script.login = row.outcome;
        script.loginToken = SocialClientStandIn::Token{"tok-2", row.userId, {}};
        Script(script);
        SocialLogin::Init();
        ASSERT_TRUE(RunUntilIdle());
        SocialLogin::Login(false);
        ASSERT_TRUE(RunUntilIdle());
        EXPECT_EQ(SocialLogin::IsLoggedIn(), row.loggedIn);
    }
}

TEST_F(SocialLoginTest, TheFirstOfAnswerAndTimeOutWinsAndTheOtherDoesNothing)
{
    AppSettings* settings = KestrumEngine::GameObject::New(Str("Settings"))->AddComponent<AppSettings>();
    settings->data = static_cast<AppSettingsData*>(corvane::NewObject(corvane::ClassOf<AppSettingsData>()));
    // With a limit of zero, the time-out comes up within the frames RunUntilIdle allows. The
    // settings have to be published before Init starts its guard.
    settings->data->clientTimeoutSeconds = 0.0f;
    AppSettings::s_Instance = settings;

    SocialClientStandIn::Script silent;
    // The client stays silent, so only the time-out can end this wait.
    silent.initNeverAnswers = true;
    Script(silent);
    SocialLogin::Init();
    ASSERT_TRUE(RunUntilIdle()) << "the time-out ends the wait";
    EXPECT_FALSE(SocialLogin::IsInitialised());
    EXPECT_EQ(EntriesContaining(SocialCallGuard::kTimeoutWarning), 1);

    // Guard and wait are both started by hand here, which leaves the order of answer and time-out
    // to the test.
    auto* late = SocialCallGuard::Start(SocialCall::Profile, Str("late"), Str("me"));
    WaitTracker::Begin(Str(SocialLogin::kProfileWait));
    late->OnTimeout();
    EXPECT_FALSE(Waiting(SocialLogin::kProfileWait));
    // The wait is opened again as a tell-tale: a late answer that still acted would end it.
    WaitTracker::Begin(Str(SocialLogin::kProfileWait));
    late->Complete(SocialResult::New(nullptr, Str(R"({"id":"x"})"), false));
    EXPECT_TRUE(Waiting(SocialLogin::kProfileWait)) << "the answer after the time-out did nothing";
    // Nothing else will end this wait, so the test closes it.
    WaitTracker::End(Str(SocialLogin::kProfileWait));

    // Now the other order: the call is answered first, with an error, and the time-out follows.
    auto* early = SocialCallGuard::Start(SocialCall::Profile, Str("early"), Str("me"));
    early->Complete(SocialResult::New(Str("refused"), nullptr, false));
    // Counted after the answer, so only a warning from the time-out could change the number.
    const int warnings = EntriesContaining(SocialCallGuard::kGraphTimeoutBefore);
    early->OnTimeout();
    EXPECT_EQ(EntriesContaining(SocialCallGuard::kGraphTimeoutBefore), warnings) << "the time-out after it did nothing";
    // The settings are reached through a static pointer, so the zero limit must not stay in force
    // after this test.
    AppSettings::s_Instance = nullptr;
}

TEST_F(SocialLoginTest, AClientFoundInitialisedEndsTheInitWaitWithItsState)
{
    // Initialises the client behind the login's back; the pump delivers the answer. Init then
    // meets a client that is ready and must finish on the spot, since the checks run no frame.
    SocialClientStandIn::Get().Initialise([] {});
    SocialClientStandIn::Get().Pump();
    ASSERT_TRUE(SocialClientStandIn::Get().IsInitialised());
    SocialLogin::Init();
    EXPECT_FALSE(Waiting(SocialLogin::kInitWait)) << "nothing else would end it";
    EXPECT_TRUE(SocialLogin::IsInitialised());
}

// A kept session ends for the game alone while the client holds on to its user. Otherwise the
// login stays until the client reports no user: with a latency of 3, at least two frames pass.
TEST_F(SocialLoginTest, KeepingTheClientSessionLogsOutAtOnceOtherwiseOnceTheClientHasNoUser)
{
    const struct
    {
        const char* name;
        bool keep;
        int logoutLatency;
        int framesLoggedInAfter;
        bool clientLoggedOut;
    } rows[] = {
        {"keep the client's session", true, 0, 0, false},
        {"log the client out", false, 3, 2, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        SocialLogin::Reset();
        SocialClientStandIn::Get().Reset();
        auto script = Restoring("user-1");
        script.logoutLatency = row.logoutLatency;
        Script(script);
        SocialLogin::Init();
        ASSERT_TRUE(RunUntilIdle());
        SocialLogin::Logout(row.keep);
        EXPECT_EQ(SocialLogin::IsLoggedIn(), row.framesLoggedInAfter > 0) << "a kept session ends in the same frame";
        int frames = 0;
        // The last argument counts the frames run. The check on it is a lower bound, so the exact
        // frame of the logout is left open.
        RunFramesUntil([&] { return !SocialLogin::IsLoggedIn(); }, 10, [&] { ++frames; });
        EXPECT_FALSE(SocialLogin::IsLoggedIn());
        EXPECT_GE(frames, row.framesLoggedInAfter);
        // Asks the client itself: in the first row it still has its user, in the second it does
        // not.
        EXPECT_EQ(!SocialClientStandIn::Get().IsLoggedIn(), row.clientLoggedOut);
        EXPECT_EQ(SocialLogin::GetAccessToken(), nullptr);
    }
}

// Replies are applied directly, without client or frames. A short name wins over the full one, and
// a nested picture over the flat one unless its address is empty. "03/04/1990" is read month first
// and gives {1990, 3, 4}.
TEST_F(SocialLoginTest, ProfileRepliesFillTheSessionsProfile)
{
    const struct
    {
        const char* name;
        const char* reply;
        const char* displayName;
        const char* pictureUrl;
        int32_t gender;
        int birthdayErrors;
        const char* email;
        // Year, month and day; -1 in each stands for a birthday that is missing or could not be
        // read.
        int32_t birth[3];
    } rows[] = {
        {"short name and nested picture",
         R"({"id":"user-1","short_name":"Ann","name":"Ann Lee","picture_url":"http://a/flat","picture":{"data":{"url":"http://a/nested"}},"gender":"female","birthday":"03/04/1990","email":"ann@example.test"})",
         "Ann",
         "http://a/nested",
         2,
         0,
         "ann@example.test",
         {1990, 3, 4}},
        {"name only, an empty nested picture",
         R"({"id":"user-1","name":"Bo","picture_url":"http://a/flat","picture":{"data":{"url":""}}})",
         "Bo",
         "http://a/flat",
         0,
         0,
         "",
         {-1, -1, -1}},
        {"an unknown gender and a birthday that is no date",
         R"({"id":"user-1","gender":"other","birthday":"not a date"})",
         "",
         "",
         0,
         1,
         "",
         {-1, -1, -1}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Clears what the row before stored, so that Ann's address, for instance, cannot pass for
        // part of the second reply.
        BackendSessionState::Reset();
        const int errorsBefore = ErrorsContaining(SocialLogin::kBirthdayError);
        SocialLogin::ApplyProfile(SocialResult::New(nullptr, Str(row.reply), false)->members);
        PlayerListEntry* own = BackendSessionState::Account;
        // Null is spelled out as "<null>", so a row that expects "" demands an empty string and
        // not a missing one.
        EXPECT_EQ(own->DisplayName != nullptr ? own->DisplayName->ToUtf8() : "<null>", row.displayName);
        EXPECT_EQ(own->PictureUrl != nullptr ? own->PictureUrl->ToUtf8() : "<null>", row.pictureUrl);
        EXPECT_EQ(BackendSessionState::ProfileCategory, row.gender);
        // A reply without a birthday logs no error, as in the second row; one with an unreadable
        // birthday logs exactly one.
        EXPECT_EQ(ErrorsContaining(SocialLogin::kBirthdayError) - errorsBefore, row.birthdayErrors);
        EXPECT_EQ(BackendSessionState::EmailText->ToUtf8(), row.email);
        EXPECT_EQ((std::vector<int32_t>{BackendSessionState::BirthYear, BackendSessionState::BirthMonth,
                                        BackendSessionState::BirthDay}),
                  (std::vector<int32_t>{row.birth[0], row.birth[1], row.birth[2]}));
    }
}

TEST_F(SocialLoginTest, LoginsAreGuardedOnlyBelowMajorVersionNine)
{
    AppBootstrap* bootstrap = KestrumEngine::GameObject::New(Str("Start-up"))->AddComponent<AppBootstrap>();
    // The two versions on either side of the limit: 8 starts one guard, 9 starts none.
    for (const int version : {8, 9})
    {
        SCOPED_TRACE(version);
        SocialLogin::Reset();
        SocialClientStandIn::Get().Reset();
        // Starts the count afresh for each version. The list may not exist until a guard is
        // started, which is why the count below allows for null.
        SocialCallGuard::s_Live = nullptr;
        bootstrap->osMajorVersion = version;
        SocialLogin::Login(true);
        // No frame has run since Login, so the guard counted here was started by the call itself.
        const int guards = SocialCallGuard::s_Live != nullptr ? SocialCallGuard::s_Live->get_Count() : 0;
        EXPECT_EQ(guards, version < 9 ? 1 : 0);
        // The login was never answered, so its waits are dropped here and do not reach into the
        // next round.
        WaitTracker::Clear();
    }
}
}

/*
 * Drives the login coroutines frame by frame and checks what they send, whom they leave logged in
 * and how often completion is raised. A test scripts the social client and queues backend replies.
 * RunFlow then starts a flow, and AnswerSendings answers the requests recorded by the transport on
 * every frame until no wait is left in WaitTracker. Completion is observed through
 * AnalyticsDispatcher, whose session report is hooked to LoginFlow::LoginCompleted. These
 * collaborators keep static state, so SetUp, TearDown and the table rows reset it before it can
 * colour the next result.
 */
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Base/Services/Coroutines.h"
#include "Game/Model/Analytics/AnalyticsDispatcher.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Game/Model/PlatformServices/LoginFlow.h"
#include "Game/Model/PlatformServices/QuenmarIdPlugin.h"
#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Game/Model/PlatformServices/WaitTracker.h"
#include "Game/Views/Stats/AppBootstrap.h"
#include "Platform/Corvane/ClassOf.h"
#include "Platform/Corvane/String.h"
#include "Platform/Services/SocialClientStandIn.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Game/Model/Backend/BackendTestSupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

using BackendFixtures::BackendTest;
using services::SocialClientStandIn;

namespace
{
// Both replies log in the same account; they differ in whether the backend already knows a Social
// link. With the empty "linked" object, a flow that has a social user goes on to send a link
// request.
constexpr char kLoggedIn[] = R"({"status":100,"account_id":"acc-1","linked":{"Social":"sn-1"}})";
constexpr char kLoggedInUnlinked[] = R"({"status":100,"account_id":"acc-1","linked":{}})";

// The login flows against the recording transport, whose sendings are answered each frame from
// the test's answers, and the scripted social client.
class LoginFlowTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        StoreRegistry::Register(StoreRegistry::SettingsStoreName(), m_LocalStore);
        SocialLogin::Reset();
        SocialClientStandIn::Get().Reset();
        // RunFlow takes "nothing is waiting" as the end of a flow, so a wait left by an earlier
        // test would make it run out of frames and report false.
        WaitTracker::Clear();
        AnalyticsDispatcher::reported = nullptr;
        LoginFlow::LoginCompleted = nullptr;
        m_Bootstrap = KestrumEngine::GameObject::New(corvane::String::New("Start-up"))->AddComponent<AppBootstrap>();
    }
    void TearDown() override
    {
        LoginFlow::LoginCompleted = nullptr;
        SocialLogin::Reset();
        SocialClientStandIn::Get().Reset();
        WaitTracker::Clear();
        BackendTest::TearDown();
    }

    // A parameterless game handler that leaves a trace: each completed login reports a session.
    void SubscribeCompletion()
    {
        // ReportSessionStart is bound without a target object and looked up with zero parameters.
        // The delegate is assigned and not combined, so calling this once per row still gives one
        // report per completion.
        LoginFlow::LoginCompleted = static_cast<LoginCompletedHandler*>(System::MulticastDelegate::New(
            corvane::ClassOf<LoginCompletedHandler>(), nullptr,
            *corvane::ClassOf<AnalyticsDispatcher>().FindMethod("ReportSessionStart", 0)));
    }
    // Setting AnalyticsDispatcher::reported to null is how the rows start this count again from
    // zero.
    static int Completions() { return AnalyticsDispatcher::get_Reported()->get_Count(); }

    void Restore(const char* userId)
    {
        // Starts from the current script, so settings made earlier in the test survive; the
        // restored token and the "me" reply are what change. Both carry the same user id.
        SocialClientStandIn::Script script = SocialClientStandIn::Get().GetScript();
        script.restored = SocialClientStandIn::Token{"social-token-1", userId, {"profile"}};
        script.graphReplies["me"] = std::string(R"({"id":")") + userId + R"(","name":"Player"})";
        SocialClientStandIn::Get().SetScript(script);
    }
    // Feeds the link through ParseLinks under the key "Social", the same key that the login and
    // link replies use inside "linked".
    void StoreLink(const char* id)
    {
        auto* links = AccountIdentity::JsonObject::New();
        links->Add(Text("Social"), Text(id));
        AccountRecord::get_Instance()->GetIdentity()->ParseLinks(links);
    }

    // Answers every sending not answered yet: logins and links from the queues, the rest done.
    void AnswerSendings()
    {
        // Count() is read again on each pass, so a request sent in reaction to an answer is
        // answered in the same call. The index moves on before Answer runs, which keeps a sending
        // from being answered twice.
        while (m_Answered < m_Transport->Count())
        {
            const int32_t index = m_Answered++;
            const std::string url = m_Transport->UrlAt(index);
            std::deque<std::string>* queue = url.ends_with("/api/login")  ? &m_LoginAnswers
                                             : url.ends_with("/api/link") ? &m_LinkAnswers
                                                                          : nullptr;
            if (url.ends_with("/api/login"))
                ++m_Logins;
            if (url.ends_with("/api/link"))
                ++m_Links;
            // Default reply for other URLs, and also for a login or link whose queue has run
            // empty.
            std::string body = R"({"status":100,"server_time":"2026-01-02T03:04:05Z","pairs":[],"entries":[]})";
            if (queue != nullptr && !queue->empty())
            {
                body = queue->front();
                queue->pop_front();
            }
            // "500" in a queue is a marker and not a body: it becomes an HTTP 500 with an empty
            // JSON object.
            if (body == "500")
                m_Transport->Answer(index, 500, "{}", "500 Internal Server Error");
            else
                m_Transport->Answer(index, 200, body);
        }
    }
    // Returns true when the last wait ends within 200 frames. The end is read from WaitTracker and
    // not from the coroutine, so this suits flows that hold a wait for their whole length; Connect
    // does not, and its test runs frames by itself.
    bool RunFlow(corvane::Enumerator flow)
    {
        KestrumEngine::Coroutine* running = Coroutines::Start(flow);
        (void)running;
        return RunFramesUntil([] { return !WaitTracker::get_IsAnyWaiting(); }, 200, [this] { AnswerSendings(); });
    }

    AppBootstrap* m_Bootstrap = nullptr;
    std::deque<std::string> m_LoginAnswers;
    std::deque<std::string> m_LinkAnswers;
    // Index of the next sending to answer. It is not reset between rows, because the transport
    // keeps its earlier sendings and its count goes on growing.
    int32_t m_Answered = 0;
    int m_Logins = 0;
    int m_Links = 0;
};

TEST_F(LoginFlowTest, StartUpOutcomesByStoredLinkSocialUserAndAnswers)
{
    // The switching row shows the longest path: the first login returns acc-1 without links, the
    // link request is answered with status 101 and install I-3, and a second login returns acc-3.
    // That makes two logins and one link, yet a single completion. A failed link still completes,
    // but leaves neither the social user nor the account logged in.
    const struct
    {
        const char* name;
        const char* storedLink; // null: none
        const char* socialUser; // null: the client restores no session
        std::deque<std::string> logins;
        std::deque<std::string> links;
        bool subscribed;
        int completions;
        int loginsSent;
        int linksSent;
        bool socialAfter;
        bool accountAfter;
    } rows[] = {
        {"the same social user", "sn-1", "sn-1", {kLoggedIn}, {}, true, 1, 1, 0, true, true},
        {"a changed user whose link fails", "sn-1", "sn-2", {kLoggedIn}, {"500"}, true, 1, 1, 1, false, false},
        {"a switching link logs in again",
         nullptr,
         "sn-3",
         {kLoggedInUnlinked, R"({"status":100,"account_id":"acc-3","install_id":"I-3","linked":{"Social":"sn-3"}})"},
         {R"({"status":101,"install_id":"I-3","linked":{"Social":"sn-3"}})"},
         true,
         1,
         2,
         1,
         true,
         true},
        {"a first link",
         nullptr,
         "sn-4",
         {kLoggedInUnlinked},
         {R"({"status":100,"linked":{"Social":"sn-4"}})"},
         true,
         1,
         1,
         1,
         true,
         true},
        {"no social session", "sn-1", nullptr, {kLoggedIn}, {}, true, 0, 1, 0, false, true},
        {"the backend refuses", nullptr, "sn-1", {"500"}, {}, true, 0, 1, 0, true, false},
        {"nobody listens", "sn-1", "sn-1", {kLoggedIn}, {}, false, 0, 1, 0, true, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        AccountRecord::ResetForNewSession();
        SocialLogin::Reset();
        SocialClientStandIn::Get().Reset();
        AnalyticsDispatcher::reported = nullptr;
        LoginFlow::LoginCompleted = nullptr;
        m_LoginAnswers = row.logins;
        m_LinkAnswers = row.links;
        m_Logins = m_Links = 0;
        // The log runs on through all rows, so the errors are counted as a difference.
        const int errorsBefore = ErrorsContaining(LoginFlow::kNoSubscriber);
        // The stored link and the social session are put in after the resets above, which would
        // otherwise wipe them.
        if (row.storedLink != nullptr)
            StoreLink(row.storedLink);
        if (row.socialUser != nullptr)
            Restore(row.socialUser);
        if (row.subscribed)
            SubscribeCompletion();

        EXPECT_TRUE(RunFlow(LoginFlow::StartupLogin())) << "every wait begun was ended";
        EXPECT_EQ(Completions(), row.completions);
        EXPECT_EQ(m_Logins, row.loginsSent);
        EXPECT_EQ(m_Links, row.linksSent);
        EXPECT_EQ(SocialLogin::IsLoggedIn(), row.socialAfter);
        EXPECT_EQ(AccountRecord::get_Instance()->HasAccountId(), row.accountAfter);
        // Having no subscriber costs one logged error and nothing else: in that row the account
        // and the social user are still logged in. Rows that never reach completion but have a
        // subscriber log none.
        EXPECT_EQ(ErrorsContaining(LoginFlow::kNoSubscriber) - errorsBefore, row.subscribed ? 0 : 1);
        EXPECT_EQ(EntriesContaining("social-token-1"), 0) << "no token in the log";
    }
}

TEST_F(LoginFlowTest, ConnectLogsThePlayerInLinksAndCompletesOrLogsTheClientOut)
{
    // A refused link still raises completion once, although it logs out both SocialLogin and the
    // client. A cancelled login ends earlier, with no link request and no completion.
    const struct
    {
        const char* name;
        SocialClientStandIn::LoginOutcome outcome;
        std::deque<std::string> links;
        int completions;
        int linksSent;
        bool socialAfter;
        bool clientLoggedIn;
    } rows[] = {
        {"a first link",
         SocialClientStandIn::LoginOutcome::kSucceeds,
         {R"({"status":100,"linked":{"Social":"sn-5"}})"},
         1,
         1,
         true,
         true},
        {"a refused link logs the client out",
         SocialClientStandIn::LoginOutcome::kSucceeds,
         {"500"},
         1,
         1,
         false,
         false},
        {"a cancelled login", SocialClientStandIn::LoginOutcome::kCancelled, {}, 0, 0, false, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        AccountRecord::ResetForNewSession();
        SocialLogin::Reset();
        SocialClientStandIn::Get().Reset();
        AnalyticsDispatcher::reported = nullptr;
        // Built from a fresh script, so no session is restored and the social user can come only
        // from the login outcome.
        SocialClientStandIn::Script script;
        script.login = row.outcome;
        script.loginToken = SocialClientStandIn::Token{"social-token-1", "sn-5", {}};
        script.graphReplies["me"] = R"({"id":"sn-5"})";
        SocialClientStandIn::Get().SetScript(script);
        // Assignment drops a reply that an earlier row may have left unused.
        m_LoginAnswers = {kLoggedInUnlinked};
        m_LinkAnswers = row.links;
        m_Links = 0;
        SubscribeCompletion();

        // The connect flow holds no wait of its own between its steps: it is given time to end.
        Coroutines::Start(LoginFlow::Connect());
        // The condition is never true, so all 80 frames run and the result says nothing; the
        // checks below, including the one for leftover waits, decide.
        RunFramesUntil([] { return false; }, 80, [this] { AnswerSendings(); });
        EXPECT_EQ(Completions(), row.completions);
        EXPECT_EQ(m_Links, row.linksSent);
        EXPECT_EQ(SocialLogin::IsLoggedIn(), row.socialAfter);
        EXPECT_EQ(SocialClientStandIn::Get().IsLoggedIn(), row.clientLoggedIn);
        EXPECT_FALSE(WaitTracker::get_IsAnyWaiting());
    }
}

TEST_F(LoginFlowTest, WithoutTheStartUpComponentTheFlowEndsItsWaitAndTheGamePlaysOn)
{
    // Destroyed immediately, so that the instance is already gone when the flow starts and not
    // merely due to go at the end of the frame.
    KestrumEngine::Object::DestroyImmediate(m_Bootstrap->get_gameObject());
    ASSERT_EQ(AppBootstrap::get_Instance(), nullptr);
    EXPECT_TRUE(RunFlow(LoginFlow::StartupLogin()));
    EXPECT_EQ(EntriesContaining(LoginFlow::kNoBootstrap), 1);
    EXPECT_EQ(m_Transport->Count(), 0) << "nothing was sent";
}

TEST_F(LoginFlowTest, TheProfileQueryCarriesThePictureSizeTwice)
{
    // The text is compared whole, so a changed field order or an added space fails as well.
    EXPECT_EQ(LoginFlow::ProfileFields()->ToUtf8(), "id,name,short_name,gender,birthday,email,picture(75,75)");
}

TEST_F(LoginFlowTest, AWaitThatIsOverEndsWithoutYielding)
{
    // No wait has begun yet, so the first MoveNext already returns false. The second enumerator
    // starts under a running wait, yields once, and finishes on the step after End.
    corvane::Enumerator wait = LoginFlow::WaitForLogin();
    EXPECT_FALSE(wait.Get()->MoveNext());
    WaitTracker::Begin(corvane::String::New(LoginFlow::kLoginWait));
    corvane::Enumerator running = LoginFlow::WaitForLogin();
    EXPECT_TRUE(running.Get()->MoveNext());
    WaitTracker::End(corvane::String::New(LoginFlow::kLoginWait));
    EXPECT_FALSE(running.Get()->MoveNext());
}
}

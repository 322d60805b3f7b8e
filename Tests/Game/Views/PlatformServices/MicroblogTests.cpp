// The microblog glue over the host's client: the wrapper's guards, the initialiser's credential
// check and the log listener's fifteen subscriptions and single life.

#include "Game/Views/PlatformServices/MicroblogComponents.h"
#include "Platform/Corvane/String.h"
#include "Platform/Services/MicroblogClientStandIn.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace microblog_glue_tests
{
using services::MicroblogClientStandIn;
using MicroblogKind = MicroblogClientStandIn::EventKind;

class MicroblogGlueTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        ForgetMicroblog();
    }
    void TearDown() override
    {
        ForgetMicroblog();
        GameFixture::TearDown();
    }
    // Resets what outlives a test, and so runs on both sides of each one. A listener flag left
    // true would make the next test's listener take itself for a second one and destroy its
    // object.
    static void ForgetMicroblog()
    {
        MicroblogClientStandIn::Get().Reset();
        MicroblogEvents::Clear();
        MicroblogLogListener::s_Alive = false;
        MicroblogClient::s_PumpRunner = nullptr;
    }
    static MicroblogClientStandIn& Standin() { return MicroblogClientStandIn::Get(); }
    static corvane::String* Str(const char* text) { return corvane::String::New(text); }
    // Keeps the log's order. The search is pinned to position 0, so it accepts only entries that
    // begin with the prefix, not those that mention it further on.
    std::vector<std::string> ListenerLines() const
    {
        std::vector<std::string> lines;
        for (const auto& entry : m_Log->Entries())
        {
            if (entry.message.rfind("MicroblogLogListener: ", 0) == 0)
                lines.push_back(entry.message);
        }
        return lines;
    }
    // Counts events with at least one handler, not handlers: an event subscribed to twice still
    // adds one. Doubled handlers show up as doubled log lines instead.
    static int SubscribedEvents()
    {
        // A field is null while nobody listens to it. An event added to the listener belongs in
        // this list too, and the expected count of 15 changes with it.
        const void* events[] = {MicroblogEvents::SignedIn,           MicroblogEvents::SignInFailed,
                                MicroblogEvents::SignedOut,          MicroblogEvents::UserInfoArrived,
                                MicroblogEvents::UserInfoFailed,     MicroblogEvents::HomeTimelineArrived,
                                MicroblogEvents::HomeTimelineFailed, MicroblogEvents::MessagePosted,
                                MicroblogEvents::MessageFailed,      MicroblogEvents::ScreenshotPosted,
                                MicroblogEvents::ScreenshotFailed,   MicroblogEvents::ImagePosted,
                                MicroblogEvents::ImageFailed,        MicroblogEvents::AccountFollowed,
                                MicroblogEvents::FollowFailed};
        int count = 0;
        for (const void* event : events)
            count += event != nullptr ? 1 : 0;
        return count;
    }
};

TEST_F(MicroblogGlueTest, EmptyPostsAndANullFollowDoNothing)
{
    MicroblogClient* client = MicroblogClient::get_Instance();
    EXPECT_EQ(MicroblogClient::get_Instance(), client) << "one wrapper";
    // Initialised first, so the single "init" call expected below is the wrapper's whole traffic
    // from this part.
    client->Initialize(Str("key"), Str("secret"));
    // Covers each way of having nothing to send: no image, an image of zero bytes even with a text
    // beside it, neither text nor link, and no account.
    client->PostImage(nullptr);
    client->PostImage(corvane::Array<uint8_t>::New(0), Str("text"));
    client->PostText(nullptr, nullptr);
    client->PostText(nullptr);
    client->FollowAccount(nullptr);
    m_Loop->RunFrames(2);
    EXPECT_EQ(Standin().Calls(), std::vector<std::string>{"init"});
    EXPECT_TRUE(Standin().Posts().empty());

    // A link alone is a post.
    client->PostText(nullptr, Str("https://example.org"));
    // The bytes are never filled in, because the guard looks at the array's length and not at its
    // content.
    auto* bytes = corvane::Array<uint8_t>::New(4);
    client->PostImage(bytes);
    // Both posts are there without a frame having run. The assertion protects the indexing below.
    ASSERT_EQ(Standin().Posts().size(), 2u);
    EXPECT_EQ(Standin().Posts()[0].link, "https://example.org");
    EXPECT_EQ(Standin().Posts()[1].imageBytes, 4u);
    // An image sent without a text goes out with the default message.
    EXPECT_EQ(Standin().Posts()[1].message, MicroblogClientStandIn::kDefaultMessage);
}

// Null and empty count alike as missing, and one missing half is enough to skip the
// initialisation: of the four rows only the last, with both halves given, gets through.
TEST_F(MicroblogGlueTest, TheInitialiserSkipsMissingCredentialsAndNeverLogsThem)
{
    const struct
    {
        const char* key;
        const char* secret;
        bool initialised;
    } rows[] = {{nullptr, "cs-77", false}, {"ck-55", "", false}, {"", "", false}, {"ck-55", "cs-77", true}};
    for (const auto& row : rows)
    {
        // The null checks are needed because building a std::string from a null pointer is
        // undefined.
        SCOPED_TRACE(std::string(row.key ? row.key : "(null)") + "/" + (row.secret ? row.secret : "(null)"));
        // Each row starts from an uninitialised client, so the check below speaks for this row
        // alone.
        Standin().Reset();
        // The log grows over all the rows, so each row compares against its own starting count.
        const int missingBefore = EntriesContaining(MicroblogInitializer::kMissingLine);
        auto* initializer = KestrumEngine::GameObject::New(Str("Microblog"))->AddComponent<MicroblogInitializer>();
        // The credentials are assigned after the component was added and before the first frame.
        // The initialiser therefore has to read them during the frame; reading them while being
        // added would find neither.
        initializer->consumerKey = row.key != nullptr ? Str(row.key) : nullptr;
        initializer->consumerSecret = row.secret != nullptr ? Str(row.secret) : nullptr;
        m_Loop->RunFrame();
        EXPECT_EQ(Standin().IsInitialized(), row.initialised);
        EXPECT_EQ(EntriesContaining(MicroblogInitializer::kMissingLine) - missingBefore, row.initialised ? 0 : 1);
    }
    EXPECT_TRUE(Standin().HoldsCredentials("ck-55", "cs-77"));
    EXPECT_EQ(EntriesContaining(MicroblogInitializer::kInitializingLine), 1);

    // A failing post and a listener logging it carry neither text.
    KestrumEngine::GameObject::New(Str("Listener"))->AddComponent<MicroblogLogListener>();
    MicroblogClient::get_Instance()->PostText(Str("Hello"));
    m_Loop->RunFrames(2);
    EXPECT_EQ(EntriesContaining("message failed"), 1);
    // These counts run over the whole log, and so also cover the rows where only one half was
    // given: the secret alone in the first, the key alone in the second.
    EXPECT_EQ(EntriesContaining("ck-55"), 0);
    EXPECT_EQ(EntriesContaining("cs-77"), 0);
}

TEST_F(MicroblogGlueTest, TheListenerLogsAllFifteenEventsAndLeavesThemWhenDestroyed)
{
    KestrumEngine::GameObject* host = KestrumEngine::GameObject::New(Str("Listener"));
    host->AddComponent<MicroblogLogListener>();
    // The subscriptions are made while the component is being added, before any frame.
    EXPECT_EQ(SubscribedEvents(), 15);
    // One event of each kind. After the kind come the error text, the account, the user and the
    // timeline entries, as the expected lines show: "e15" and "game" turn into "follow failed:
    // game e15".
    const MicroblogClientStandIn::Event events[] = {
        {MicroblogKind::kSignedIn, "", "", {}, {}},
        {MicroblogKind::kSignInFailed, "no account", "", {}, {}},
        {MicroblogKind::kSignedOut, "", "", {}, {}},
        {MicroblogKind::kUserInfoArrived, "", "", {"Ann Example", "ann"}, {}},
        {MicroblogKind::kUserInfoFailed, "e5", "", {}, {}},
        {MicroblogKind::kHomeTimelineArrived, "", "", {}, {{"11", "bo", "hi"}, {"12", "cy", "yo"}}},
        {MicroblogKind::kHomeTimelineFailed, "e7", "", {}, {}},
        {MicroblogKind::kMessagePosted, "", "", {}, {}},
        {MicroblogKind::kMessageFailed, "e9", "", {}, {}},
        {MicroblogKind::kScreenshotPosted, "", "", {}, {}},
        {MicroblogKind::kScreenshotFailed, "e11", "", {}, {}},
        {MicroblogKind::kImagePosted, "", "", {}, {}},
        {MicroblogKind::kImageFailed, "e13", "", {}, {}},
        {MicroblogKind::kAccountFollowed, "", "game", {}, {}},
        {MicroblogKind::kFollowFailed, "e15", "game", {}, {}},
    };
    // Everything is raised before a single frame runs, so the comparison also checks that the
    // events arrive in the order they were raised.
    for (const auto& event : events)
        Standin().Raise(event);
    m_Loop->RunFrame();
    // Seventeen lines for fifteen events: the timeline gives a heading and then one numbered line
    // for each of its two entries.
    const std::vector<std::string> expected = {
        "MicroblogLogListener: signed in",
        "MicroblogLogListener: sign-in failed: no account",
        "MicroblogLogListener: signed out",
        "MicroblogLogListener: user information arrived: Ann Example ann",
        "MicroblogLogListener: user information failed: e5",
        "MicroblogLogListener: home timeline arrived",
        "MicroblogLogListener: entry 0 11 bo hi",
        "MicroblogLogListener: entry 1 12 cy yo",
        "MicroblogLogListener: home timeline failed: e7",
        "MicroblogLogListener: message posted",
        "MicroblogLogListener: message failed: e9",
        "MicroblogLogListener: screenshot posted",
        "MicroblogLogListener: screenshot failed: e11",
        "MicroblogLogListener: image posted",
        "MicroblogLogListener: image failed: e13",
        "MicroblogLogListener: account followed: game",
        "MicroblogLogListener: follow failed: game e15",
    };
    EXPECT_EQ(ListenerLines(), expected);

    // Destroy takes effect later, so a frame has to pass before the subscriptions and the flag are
    // checked.
    KestrumEngine::Object::Destroy(host);
    m_Loop->RunFrame();
    EXPECT_EQ(SubscribedEvents(), 0);
    EXPECT_FALSE(MicroblogLogListener::s_Alive);
    // An event after the end must leave the line count where it was, which shows that the handlers
    // are really gone.
    Standin().Raise({MicroblogKind::kSignedIn, "", "", {}, {}});
    m_Loop->RunFrame();
    EXPECT_EQ(ListenerLines().size(), expected.size()) << "nobody listens any more";
}

TEST_F(MicroblogGlueTest, OnlyOneListenerLivesAndLoggingCanBeSwitchedOff)
{
    KestrumEngine::GameObject* first = KestrumEngine::GameObject::New(Str("First"));
    auto* listener = first->AddComponent<MicroblogLogListener>();
    KestrumEngine::GameObject* second = KestrumEngine::GameObject::New(Str("Second"));
    // The first listener is alive by now, so this one marks its own object for destruction, which
    // the next frame carries out.
    second->AddComponent<MicroblogLogListener>();
    m_Loop->RunFrame();
    // The pointer itself is not null. The engine's equality treats a destroyed object as equal to
    // null, which a plain pointer comparison would not show.
    EXPECT_TRUE(KestrumEngine::Object::op_Equality(second, nullptr)) << "the second destroys its object";
    EXPECT_TRUE(MicroblogLogListener::s_Alive) << "the second's end leaves the first alive";
    Standin().Raise({MicroblogKind::kSignedIn, "", "", {}, {}});
    m_Loop->RunFrame();
    EXPECT_EQ(ListenerLines().size(), 1u) << "one handler per event";

    // The flag is looked at when an event arrives, so turning it off works on a listener that is
    // already subscribed.
    listener->loggingEnabled = false;
    Standin().Raise({MicroblogKind::kSignedOut, "", "", {}, {}});
    m_Loop->RunFrame();
    EXPECT_EQ(ListenerLines().size(), 1u);
    KestrumEngine::Object::Destroy(first);
    m_Loop->RunFrame();
}
}

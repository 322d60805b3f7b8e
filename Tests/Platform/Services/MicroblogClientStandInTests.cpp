// The microblog client of this host: scripted answers after their latency, what it records, the
// failures it reports unscripted, the links it refuses and the credentials it never hands out.

#include "Platform/Services/MicroblogClientStandIn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using services::MicroblogClientStandIn;
using MicroblogKind = MicroblogClientStandIn::EventKind;

// Works on the one shared client and collects every event it raises, in order. Tests make requests
// first and then call Pump, since that is when answers are delivered.
class MicroblogClientStandInTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Client().Reset();
        Client().SetEventSink([this](const MicroblogClientStandIn::Event& event) { m_Heard.push_back(event); });
    }
    void TearDown() override
    {
        // The sink points into this fixture while the client lives on, so it is removed before
        // anything else can raise an event.
        Client().SetEventSink(nullptr);
        Client().Reset();
    }
    static MicroblogClientStandIn& Client() { return MicroblogClientStandIn::Get(); }
    std::vector<MicroblogKind> HeardKinds() const
    {
        std::vector<MicroblogKind> kinds;
        for (const auto& event : m_Heard)
            kinds.push_back(event.kind);
        return kinds;
    }

    std::vector<MicroblogClientStandIn::Event> m_Heard;
};

TEST_F(MicroblogClientStandInTest, UnscriptedEveryRequestEndsInItsFailureEventAndNothingIsSent)
{
    Client().Initialize(std::string("key"), std::string("secret"));
    Client().PostImage({1, 2, 3}, std::string("Look"));
    Client().PostText(std::string("Hello"), std::nullopt);
    Client().PostScreenshot(std::nullopt);
    Client().Follow("game");
    Client().LoadHomeTimeline();
    EXPECT_TRUE(m_Heard.empty()) << "answers come with a pump";
    Client().Pump();
    // Each of the five requests tries to sign in for itself, so every failure of its own follows a
    // sign-in failure: ten events from a single pump.
    const std::vector<MicroblogKind> expected = {MicroblogKind::kSignInFailed, MicroblogKind::kImageFailed,
                                                 MicroblogKind::kSignInFailed, MicroblogKind::kMessageFailed,
                                                 MicroblogKind::kSignInFailed, MicroblogKind::kScreenshotFailed,
                                                 MicroblogKind::kSignInFailed, MicroblogKind::kFollowFailed,
                                                 MicroblogKind::kSignInFailed, MicroblogKind::kHomeTimelineFailed};
    EXPECT_EQ(HeardKinds(), expected);
    // Image, text and screenshot are recorded as posts even though none was sent. Follows and
    // timeline requests are not posts, and an account is listed as followed only after success.
    ASSERT_EQ(Client().Posts().size(), 3u);
    for (const auto& post : Client().Posts())
        EXPECT_FALSE(post.sent) << post.kind;
    EXPECT_EQ(Client().Posts()[2].message, MicroblogClientStandIn::kDefaultMessage) << "the default text";
    EXPECT_TRUE(Client().Follows().empty());
    EXPECT_FALSE(Client().IsSignedIn());
    // The eighth event is the failed follow, which still names the account it was meant for.
    EXPECT_EQ(m_Heard[7].account, "game");
}

TEST_F(MicroblogClientStandInTest, AScriptedAccountSignsInOnceThenPostsAndFollowsAfterTheLatency)
{
    MicroblogClientStandIn::Script script;
    script.signInSucceeds = script.postsSucceed = script.followsSucceed = script.timelineSucceeds = true;
    // Two pumps pass in silence and the third delivers all the answers.
    script.latency = 2;
    script.timeline = {{"1", "ann", "first"}, {"2", "bo", "second"}};
    Client().SetScript(script);
    Client().Initialize(std::string("key"), std::string("secret"));
    Client().PostImage({9, 9}, std::nullopt);
    Client().Follow("game");
    Client().LoadHomeTimeline();
    Client().Pump();
    Client().Pump();
    EXPECT_TRUE(m_Heard.empty());
    Client().Pump();
    // One sign-in serves all three requests. Compare the unscripted run, where each request had to
    // try again because none had succeeded.
    const std::vector<MicroblogKind> expected = {MicroblogKind::kSignedIn, MicroblogKind::kImagePosted,
                                                 MicroblogKind::kAccountFollowed, MicroblogKind::kHomeTimelineArrived};
    EXPECT_EQ(HeardKinds(), expected);
    EXPECT_TRUE(Client().Posts().at(0).sent);
    EXPECT_EQ(Client().Posts().at(0).imageBytes, 2u);
    EXPECT_EQ(Client().Follows(), std::vector<std::string>{"game"});
    // Index 3 is the timeline event, which carries the two scripted entries.
    EXPECT_EQ(m_Heard[3].timeline.size(), 2u);
    EXPECT_TRUE(Client().IsSignedIn());
}

TEST_F(MicroblogClientStandInTest, WithoutInitialisationOrWithMissingCredentialsNothingSignsIn)
{
    MicroblogClientStandIn::Script script;
    script.signInSucceeds = script.postsSucceed = true;
    Client().SetScript(script);
    // Either credential missing is enough to leave the client uninitialised, and two incomplete
    // calls do not add up to a complete one.
    Client().Initialize(std::nullopt, std::string("secret"));
    Client().Initialize(std::string("key"), std::nullopt);
    EXPECT_FALSE(Client().IsInitialized());
    Client().PostText(std::string("Hi"), std::nullopt);
    Client().Pump();
    ASSERT_EQ(m_Heard.size(), 2u);
    // The script would let the sign-in succeed, so this error comes from the missing
    // initialisation alone. The post then fails as well, after the sign-in.
    EXPECT_EQ(m_Heard[0].error, MicroblogClientStandIn::kNotInitialised);
    EXPECT_EQ(m_Heard[1].kind, MicroblogKind::kMessageFailed);
}

TEST_F(MicroblogClientStandInTest, OnlyWebLinksArePostedAndEmptyRequestsAreDropped)
{
    MicroblogClientStandIn::Script script;
    script.signInSucceeds = script.postsSucceed = true;
    Client().SetScript(script);
    Client().Initialize(std::string("key"), std::string("secret"));
    const struct
    {
        const char* link;
        bool posted;
    } rows[] = {
        {"https://example.org/game", true},
        {"http://example.org", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"https:///path", false},
        {"https://a.org/x y", false},
        {"https://a.org/\nline", false},
        {"ftp://a.org", false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.link);
        // Cleared for each row, so that the last event belongs to this link. The last one is read
        // because the first row also signs in.
        m_Heard.clear();
        Client().PostText(std::string("Look"), std::string(row.link));
        Client().Pump();
        ASSERT_FALSE(m_Heard.empty());
        EXPECT_EQ(m_Heard.back().kind, row.posted ? MicroblogKind::kMessagePosted : MicroblogKind::kMessageFailed);
        if (!row.posted)
        {
            EXPECT_EQ(m_Heard.back().error, MicroblogClientStandIn::kLinkRefused);
        }
    }
    const size_t before = Client().Posts().size();
    // An empty image is dropped even when it comes with a message, and so is a post with neither
    // text nor link. Neither leaves a record, not even as a failure.
    Client().PostImage({}, std::string("nothing"));
    Client().PostText(std::nullopt, std::nullopt);
    EXPECT_EQ(Client().Posts().size(), before);
}

TEST_F(MicroblogClientStandInTest, TheCredentialsStayInsideTheClient)
{
    // Both values are unlike any ordinary word, so finding one in a log or an error can only mean
    // that it was copied there.
    const std::string key = "ck-4f1d8e";
    const std::string secret = "cs-9b27aa";
    Client().Initialize(key, secret);
    Client().PostText(std::string("Hi"), std::nullopt);
    Client().SignIn();
    Client().Pump();
    // The client can say whether a given pair matches, which proves that it stored the values
    // without a method that returns them.
    EXPECT_TRUE(Client().HoldsCredentials(key, secret));
    EXPECT_FALSE(Client().HoldsCredentials(key, "other"));
    for (const std::string& call : Client().Calls())
    {
        EXPECT_EQ(call.find(key), std::string::npos) << call;
        EXPECT_EQ(call.find(secret), std::string::npos) << call;
    }
    // No script is set, so the requests fail and the events carry error texts to search.
    for (const auto& event : m_Heard)
    {
        EXPECT_EQ(event.error.find(key), std::string::npos);
        EXPECT_EQ(event.error.find(secret), std::string::npos);
    }
}

TEST_F(MicroblogClientStandInTest, AClientThatNeverAnswersRaisesNothing)
{
    MicroblogClientStandIn::Script script;
    script.neverAnswers = true;
    Client().SetScript(script);
    Client().Initialize(std::string("key"), std::string("secret"));
    Client().PostText(std::string("Hi"), std::nullopt);
    // An event raised directly is held back too, not only the answers to requests.
    Client().Raise({MicroblogKind::kSignedOut, "", "", {}, {}});
    for (int i = 0; i < 5; ++i)
        Client().Pump();
    EXPECT_TRUE(m_Heard.empty());
    EXPECT_EQ(Client().Posts().size(), 1u) << "the request is still recorded";
}
}

// The social network's bridge over the microblog client's stand-in: one outcome event per request,
// a failed sign-in heard as the cancel of every waiting request, and requests the client would
// drop failing at once.

#include "Game/Base/GameAssembly.h"
#include "Game/Model/PlatformServices/MicroblogClient.h"
#include "Game/Model/PlatformServices/SocialNetworkPosts.h"
#include "Game/Views/PlatformServices/SocialNetworkBridge.h"
#include "Platform/Corvane/String.h"
#include "Platform/Services/MicroblogClientStandIn.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace SocialBridgeProbe
{
// Notes every event of the bridge as "<event> <text>".
class BridgeHeard : public corvane::Object
{
    CORVANE_CLASS(BridgeHeard, corvane::Object)

public:
    // A null text leaves the event name alone, so a success is noted as "follow ok". An empty but
    // non-null text still adds the space and would read "follow failed " with nothing after it.
    static void Note(const char* what, corvane::String* text)
    {
        s_Heard.push_back(std::string(what) + (text != nullptr ? " " + text->ToUtf8() : std::string()));
    }
    static void FollowDone() { Note("follow ok", nullptr); }
    static void FollowFailed(corvane::String* text) { Note("follow failed", text); }
    static void FollowCancelled(corvane::String* text) { Note("follow cancelled", text); }
    static void ImageDone() { Note("image ok", nullptr); }
    static void ImageFailed(corvane::String* text) { Note("image failed", text); }
    static void ImageCancelled(corvane::String* text) { Note("image cancelled", text); }
    static void TextDone() { Note("text ok", nullptr); }
    static void TextFailed(corvane::String* text) { Note("text failed", text); }
    static void TextCancelled(corvane::String* text) { Note("text cancelled", text); }
    // Static because the handlers above are static and their delegates carry no target. It
    // outlives a test, so Forget clears it before and after each one.
    static inline std::vector<std::string> s_Heard;
};
}

// SetUp looks these methods up by name at run time, so renaming a handler means changing its
// string there as well.
CORVANE_DEFINE_CLASS(SocialBridgeProbe::BridgeHeard, GameAssembly, "Tests", "BridgeHeard", corvane::kClassPublic,
                     CORVANE_METHOD(FollowDone), CORVANE_METHOD(FollowFailed), CORVANE_METHOD(FollowCancelled),
                     CORVANE_METHOD(ImageDone), CORVANE_METHOD(ImageFailed), CORVANE_METHOD(ImageCancelled),
                     CORVANE_METHOD(TextDone), CORVANE_METHOD(TextFailed), CORVANE_METHOD(TextCancelled))

namespace social_bridge_tests
{
using services::MicroblogClientStandIn;
using SocialBridgeProbe::BridgeHeard;
using Bridge = SocialNetworkBridge;
using Posts = SocialNetworkPosts;

corvane::String* BridgeText(const char* text)
{
    return corvane::String::New(text);
}

// Builds a delegate over one of the static handlers of BridgeHeard, which is why the target is
// null. The lookup goes by name and argument count, 0 for the success events and 1 for those that
// carry a text. Its result is dereferenced at once, so both have to match a registered method.
template<class D>
D* Heard(const char* method, int arguments)
{
    return static_cast<D*>(System::MulticastDelegate::New(
        corvane::ClassOf<D>(), nullptr, *corvane::ClassOf<BridgeHeard>().FindMethod(method, arguments)));
}

class SocialNetworkBridgeTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Runs before the listeners are attached, because it sets all nine events to null and
        // would wipe them if it came later.
        Forget();
        Posts::FollowSucceeded = Heard<Posts::Done>("FollowDone", 0);
        Posts::FollowFailed = Heard<Posts::Problem>("FollowFailed", 1);
        Posts::FollowCancelled = Heard<Posts::Problem>("FollowCancelled", 1);
        Posts::ImagePostSucceeded = Heard<Posts::Done>("ImageDone", 0);
        Posts::ImagePostFailed = Heard<Posts::Problem>("ImageFailed", 1);
        Posts::ImagePostCancelled = Heard<Posts::Problem>("ImageCancelled", 1);
        Posts::TextPostSucceeded = Heard<Posts::Done>("TextDone", 0);
        Posts::TextPostFailed = Heard<Posts::Problem>("TextFailed", 1);
        Posts::TextPostCancelled = Heard<Posts::Problem>("TextCancelled", 1);
        MicroblogClient::get_Instance()->Initialize(BridgeText("key"), BridgeText("secret"));
    }
    void TearDown() override
    {
        // The bridge has to go before Forget, which drops the only pointer to it kept here. The
        // check skips a bridge that a test never made or has already destroyed.
        if (KestrumEngine::Object::op_Implicit(Bridge::s_Instance))
            KestrumEngine::Object::DestroyImmediate(Bridge::s_Instance->get_gameObject());
        Forget();
        GameFixture::TearDown();
    }
    // Brings the static state that the tests share back to empty. The pump runner and the bridge
    // are only forgotten, not destroyed, so a live bridge has to be destroyed before this call.
    static void Forget()
    {
        MicroblogClientStandIn::Get().Reset();
        MicroblogEvents::Clear();
        MicroblogClient::s_PumpRunner = nullptr;
        Bridge::s_Instance = nullptr;
        Posts::FollowSucceeded = Posts::ImagePostSucceeded = Posts::TextPostSucceeded = nullptr;
        Posts::FollowFailed = Posts::FollowCancelled = Posts::ImagePostFailed = nullptr;
        Posts::ImagePostCancelled = Posts::TextPostFailed = Posts::TextPostCancelled = nullptr;
        BridgeHeard::s_Heard.clear();
    }
    // One flag decides both posts and follows, so a row can't have the one succeed and the other
    // fail. The error text "busy" is what the failed and cancelled notes end with. Call it before
    // the requests it is meant to steer.
    static void Script(bool signIn, bool succeed)
    {
        MicroblogClientStandIn::Script script;
        script.signInSucceeds = signIn;
        script.postsSucceed = script.followsSucceed = succeed;
        script.error = "busy";
        MicroblogClientStandIn::Get().SetScript(script);
    }
    static KestrumEngine::Texture2D* Picture() { return KestrumEngine::Texture2D::New(4, 4, 3, false); }
};

// The three rows share one bridge and one client, with no Forget between them. Each row therefore
// signs out, sets its script and empties the notes itself.
TEST_F(SocialNetworkBridgeTest, EachRequestEndsInOneEventOfItsKind)
{
    const struct
    {
        const char* name;
        bool signIn, succeed;
        // Expected notes in the order of the requests: follow, image, text. For "refused", the
        // event "follow failed" and the scripted error give "follow failed busy".
        std::vector<std::string> heard;
    } cases[] = {
        {"answered", true, true, {"follow ok", "image ok", "text ok"}},
        {"refused", true, false, {"follow failed busy", "image failed busy", "text failed busy"}},
        // The client also fails each request after its sign-in failed: those failures are dropped.
        {"not signed in", false, true, {"follow cancelled busy", "image cancelled busy", "text cancelled busy"}},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.name);
        // Without this the third row would still hold the sign-in of the second, and no sign-in
        // would be left to fail.
        MicroblogClientStandIn::Get().SignOut();
        Script(row.signIn, row.succeed);
        BridgeHeard::s_Heard.clear();
        Bridge* bridge = Bridge::get_Instance();
        // All three requests are made before a frame runs, so in the last row they are all waiting
        // when the sign-in fails.
        bridge->Follow(BridgeText("kestrum_game"));
        bridge->PostImage(Picture(), BridgeText("look"));
        bridge->PostText(BridgeText("hello"));
        m_Loop->RunFrames(2);
        std::vector<std::string> heard = BridgeHeard::s_Heard;
        // The whole list is compared, so a second event for a request fails the test just as a
        // missing one does.
        EXPECT_EQ(heard, row.heard);
    }
    const auto& posts = MicroblogClientStandIn::Get().Posts();
    ASSERT_FALSE(posts.empty());
    EXPECT_EQ(posts.front().kind, "image");
    EXPECT_EQ(posts.front().message, "look");
    // A PNG signature takes 8 bytes, so a larger count means that data follows it.
    EXPECT_GT(posts.front().imageBytes, 8u) << "the picture went as PNG";
    EXPECT_EQ(Bridge::get_Instance(), Bridge::s_Instance) << "one bridge";
}

// The client is scripted to succeed at everything, so a failure heard here can only come from the
// bridge's own checks.
TEST_F(SocialNetworkBridgeTest, RequestsTheClientWouldDropFailAtOnce)
{
    Script(true, true);
    Bridge* bridge = Bridge::get_Instance();
    bridge->Follow(nullptr);
    // An empty account is refused in the same way and with the same text as a null one.
    bridge->Follow(BridgeText(""));
    bridge->PostImage(nullptr, BridgeText("no picture"));
    bridge->PostText(nullptr);
    // Compared before a frame has run, which is what shows that the failures are raised inside the
    // calls themselves.
    EXPECT_EQ(BridgeHeard::s_Heard, (std::vector<std::string>{std::string("follow failed ") + Bridge::kNoAccount,
                                                              std::string("follow failed ") + Bridge::kNoAccount,
                                                              std::string("image failed ") + Bridge::kNoImage,
                                                              std::string("text failed ") + Bridge::kNoText}));
    // Gives a late answer the time to arrive. The count staying at 4 and the two empty lists show
    // that no request went on to the client.
    m_Loop->RunFrames(2);
    EXPECT_TRUE(MicroblogClientStandIn::Get().Posts().empty());
    EXPECT_TRUE(MicroblogClientStandIn::Get().Follows().empty());
    EXPECT_EQ(BridgeHeard::s_Heard.size(), 4u) << "nothing more arrives";
}

TEST_F(SocialNetworkBridgeTest, ADestroyedBridgeIsMadeAgainAndTheOldOneHearsNothing)
{
    Script(true, true);
    Bridge* first = Bridge::get_Instance();
    // The object is gone as soon as this returns, so the next get_Instance can't hand out the old
    // bridge and has to make another.
    KestrumEngine::Object::DestroyImmediate(first->get_gameObject());
    Bridge* second = Bridge::get_Instance();
    ASSERT_TRUE(KestrumEngine::Object::op_Implicit(second));
    // The old pointer is only compared here; after the destruction nothing may be read through it.
    EXPECT_NE(second, first);
    second->PostText(BridgeText("again"));
    m_Loop->RunFrames(2);
    // If the destroyed bridge still listened to the client, the one post would be noted twice and
    // the list would hold two entries.
    EXPECT_EQ(BridgeHeard::s_Heard, std::vector<std::string>{"text ok"}) << "heard once, by the live bridge";
}

TEST_F(SocialNetworkBridgeTest, PostsAskedThroughSocialNetworkPostsReachTheBridgeItMakes)
{
    Script(true, true);
    // Makes certain that there is no bridge yet, so the one found after the two posts must have
    // been made by them.
    Bridge::s_Instance = nullptr;
    Posts::PostImage(Picture(), BridgeText("look"));
    Posts::PostText(BridgeText("hello"));
    EXPECT_TRUE(KestrumEngine::Object::op_Implicit(Bridge::s_Instance)) << "the first post makes the bridge";
    m_Loop->RunFrames(2);
    EXPECT_EQ(BridgeHeard::s_Heard, (std::vector<std::string>{"image ok", "text ok"}));
    const auto& posts = MicroblogClientStandIn::Get().Posts();
    // Exactly two entries in the order asked: the first post is sent too, although the bridge is
    // only made during that call.
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].kind, "image");
    EXPECT_EQ(posts[1].message, "hello");
}
}

// The social platform's script classes over the Game Center natives: refusals before
// authentication, the records' conversions, the local user and the result methods' edge cases.

#include "Classes/Kestrum/GameCenterPlatform.h"
#include "Platform/Corvane/String.h"
#include "Platform/GameKit/GameKitStandIn.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Services/GameCenterPlatform.h"
#include "Tests/Support/EngineScriptApiTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace SocialPlatformTestScripts
{
// Writes down what each callback hears.
class SocialListener : public corvane::Object
{
    CORVANE_CLASS(SocialListener, corvane::Object)
    void Bool(bool value) { s_Heard.push_back(value ? "true" : "false"); }
    // Takes the array base class, so one method serves callbacks of differing element types. Null
    // and empty are written differently because the tests must tell an empty result from a missing
    // one.
    void Items(corvane::ArrayBase* items)
    {
        s_Heard.push_back(items == nullptr ? "null" : std::to_string(items->GetLength()) + " items");
    }
    // Shared by all listeners, since Heard makes a new one for each callback. The order of the
    // entries is the order of the calls.
    static inline std::vector<std::string> s_Heard;
};
}

// Heard looks up Bool and Items by name, so a callback method has to be listed here to be found.
CORVANE_DEFINE_CLASS(SocialPlatformTestScripts::SocialListener, KestrumEngine::KestrumEngineAssembly,
                     "KestrumEngine.Tests", "SocialListener", corvane::kClassPublic, CORVANE_METHOD(Bool),
                     CORVANE_METHOD(Items))

namespace
{
using KestrumEngine::ActiveSocialPlatform;
using KestrumEngine::SocialApi;
using SocialPlatformTestScripts::SocialListener;
namespace Social = KestrumEngine::SocialPlatforms;
namespace GC = KestrumEngine::SocialPlatforms::GameCenter;

class SocialPlatformTest : public kestrum::test::EngineScriptApiTest
{
protected:
    void SetUp() override
    {
        EngineScriptApiTest::SetUp();
        gamekit::GameKitStandIn::Get().Reset();
        ResetGameCenterPlatform();
        GC::GameCenterPlatform::ResetStatics();
        ActiveSocialPlatform::s_Active = nullptr;
        SocialListener::s_Heard.clear();
    }
    void TearDown() override
    {
        // Waiting comes first: an answer still under way could otherwise arrive after the resets
        // and write into the next test's state.
        gamekit::GameKitStandIn::Get().WaitForAnswers();
        ResetGameCenterPlatform();
        gamekit::GameKitStandIn::Get().Reset();
        GC::GameCenterPlatform::ResetStatics();
        ActiveSocialPlatform::s_Active = nullptr;
        EngineScriptApiTest::TearDown();
    }

    // Builds a delegate of the requested type bound to a fresh listener. The 1 is the parameter
    // count, so the named method must take exactly one argument.
    template<class Delegate>
    static Delegate* Heard(const char* method)
    {
        auto* listener = static_cast<SocialListener*>(corvane::NewObject(corvane::ClassOf<SocialListener>()));
        return static_cast<Delegate*>(System::MulticastDelegate::New(
            corvane::ClassOf<Delegate>(), listener, *corvane::ClassOf<SocialListener>().FindMethod(method, 1)));
    }
    static Social::BoolCallback* HeardBool() { return Heard<Social::BoolCallback>("Bool"); }
    template<class Delegate>
    static Delegate* HeardItems()
    {
        return Heard<Delegate>("Items");
    }
    // Asks for the instance at each call and keeps no reference, because SetUp and TearDown clear
    // the active platform.
    static GC::GameCenterPlatform& Platform() { return *ActiveSocialPlatform::get_Instance(); }
    static corvane::String* Text(const char* text) { return corvane::String::New(text); }
};

TEST_F(SocialPlatformTest, RequestsBeforeAuthenticationAreRefusedAtOnce)
{
    // The expected text follows from the callback's kind: a yes-or-no callback hears false, and
    // one that takes a list hears an empty array, never null.
    struct Row
    {
        const char* name;
        std::function<void()> request;
        const char* heard;
    };
    const Row rows[] = {
        {"report score", [] { Platform().ReportScore(5, Text("board"), HeardBool()); }, "false"},
        {"report progress", [] { Platform().ReportProgress(Text("a"), 50, HeardBool()); }, "false"},
        {"load achievements", [] { SocialApi::LoadAchievements(HeardItems<Social::AchievementsCallback>()); },
         "0 items"},
        {"load descriptions",
         [] { Platform().LoadAchievementDescriptions(HeardItems<Social::DescriptionsCallback>()); }, "0 items"},
        {"load top score", [] { Platform().LoadScores(Text("board"), HeardItems<Social::ScoresCallback>()); },
         "0 items"},
        {"load leaderboard", [] { Social::SocialLeaderboard::New()->LoadScores(HeardBool()); }, "false"},
        {"load users",
         [] { Platform().LoadUsers(corvane::Array<corvane::String*>::New(1), HeardItems<Social::ProfilesCallback>()); },
         "0 items"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The heard list and the log recorder start afresh for each row, so the single callback
        // and single log entry belong to that request. Both are checked right after the call, with
        // no wait, which shows that the refusal is immediate.
        SocialListener::s_Heard.clear();
        kestrum::test::LogEntryRecorder log;
        row.request();
        EXPECT_EQ(SocialListener::s_Heard, std::vector<std::string>{row.heard});
        ASSERT_EQ(log.Count(), 1);
        EXPECT_NE(log.Entries()[0].message.find("must be authenticated"), std::string::npos);
    }
    gamekit::GameKitStandIn::Get().WaitForAnswers();
    EXPECT_TRUE(gamekit::GameKitStandIn::Get().ReportedScores().empty());
    EXPECT_TRUE(gamekit::GameKitStandIn::Get().LeaderboardQueries().empty());
    // A refusal with no callback to tell is the null reference it is in script code.
    EXPECT_EQ(kestrum::test::RaisedExceptionName([] { Platform().ReportScore(5, Text("board"), nullptr); }),
              "NullReferenceException");
}

TEST_F(SocialPlatformTest, RecordsConvertToTheirResultObjects)
{
    // Values chosen for how they split into two 32-bit halves. 3000000000 has a low half that
    // reads as -1294967296 and a high half of 0, so sign-extending the low half would spoil it. -1
    // is -1 in both halves, and 2^40 + 5 splits into 5 and 256.
    for (const int64_t value : {int64_t{3000000000LL}, int64_t{-1}, int64_t{(1LL << 40) + 5}, int64_t{0}})
    {
        SCOPED_TRACE(value);
        // The low half goes through unsigned types so that the upper bits are simply dropped; the
        // high half is shifted down and keeps the sign.
        GC::GcScoreData record{Text("board"),
                               static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value))),
                               static_cast<int32_t>(value >> 32),
                               0,
                               Text("formatted"),
                               Text("p1"),
                               3};
        Social::SocialScore* score = record.ToScore();
        EXPECT_EQ(score->get_value(), value);
        EXPECT_EQ(score->get_rank(), 3);
        // The record's date field is 0, which must come out as the Unix epoch rather than as the
        // zero of DateTime's own tick count.
        EXPECT_EQ(score->get_date().get_Ticks(), System::DateTime::kUnixEpochTicks);
    }
    // The record carries its flags as integers: the 1 becomes completed, and the 0 after it
    // becomes not hidden.
    GC::GcAchievementData achievement{Text("done"), 100, 1, 0, 0};
    Social::SocialAchievement* converted = achievement.ToAchievement();
    EXPECT_TRUE(converted->get_completed());
    EXPECT_FALSE(converted->get_hidden());
    EXPECT_EQ(converted->get_percentCompleted(), 100);
    EXPECT_EQ(converted->get_lastReportedDate().get_Year(), 1970);
    // A friend flag of 2 tells a test for equality with 1 from a test for non-zero, which would
    // accept it.
    GC::GcUserProfileData profile{Text("Ada"), Text("p1"), 2, nullptr};
    EXPECT_FALSE(profile.ToUserProfile()->get_isFriend()) << "only 1 means a friend";
    EXPECT_EQ(profile.ToUserProfile()->get_state(), 3);
}

TEST_F(SocialPlatformTest, AnAuthenticationResultRefreshesTheUserAndReachesOneRequestOnly)
{
    gamekit::GameKitStandIn& service = gamekit::GameKitStandIn::Get();
    service.SetInstalled(true);
    // The user is fetched before the service has a player and the same pointer is read again after
    // the result, so the existing object has to be refreshed in place.
    Social::SocialLocalUser* user = SocialApi::get_currentUser();
    EXPECT_FALSE(user->get_authenticated());
    EXPECT_EQ(user->get_userName()->ToUtf8(), "Unknown player");
    service.SetLocalPlayer("local-7", true);
    service.SetLocalPlayerDetails("Grace", true);
    // What the engine calls once the service has answered a request.
    GC::GameCenterPlatform::s_AuthenticateCallback = HeardBool();
    // Calls the result method directly, with 1 for success, so the test needs no real sign-in
    // round trip. The callback has to be stored beforehand, because the wrapper takes it from the
    // static field and uses it up.
    GC::GameCenterPlatform::AuthenticateCallbackWrapper(1);
    EXPECT_EQ(SocialListener::s_Heard, std::vector<std::string>{"true"});
    EXPECT_TRUE(user->get_authenticated());
    EXPECT_TRUE(user->get_underage());
    EXPECT_EQ(user->get_id()->ToUtf8(), "local-7");
    EXPECT_EQ(user->get_userName()->ToUtf8(), "Grace");
    // A second result without a new request reaches nobody.
    GC::GameCenterPlatform::AuthenticateCallbackWrapper(1);
    EXPECT_EQ(SocialListener::s_Heard.size(), 1u);
}

TEST_F(SocialPlatformTest, ResultMethodsTakeMissingArraysAsEmptyAndCheckTheirIndices)
{
    // Sets the flag directly, so the test can go straight to the result methods without running an
    // authentication.
    Platform().get_localUser()->m_Authenticated = true;
    GC::GameCenterPlatform::s_AchievementLoaderCallback = HeardItems<Social::AchievementsCallback>();
    GC::GameCenterPlatform::s_ScoreLoaderCallback = HeardItems<Social::ScoresCallback>();
    // Script callbacks must get an empty array even when the native side passes none; a listener
    // handed null would write "null" instead.
    GC::GameCenterPlatform::AchievementCallbackWrapper(nullptr);
    GC::GameCenterPlatform::ScoreLoaderCallbackWrapper(nullptr);
    EXPECT_EQ(SocialListener::s_Heard, (std::vector<std::string>{"0 items", "0 items"}));

    // Sizes the cache to one slot, so index 0 is the only valid one. Both sides of it are tried,
    // since a check against the length alone would let -1 through.
    GC::GameCenterPlatform::ClearAchievementDescriptions(1);
    GC::GcAchievementDescriptionData description{Text("d"), Text("t"), nullptr, Text("a"), Text("u"), 0, 5};
    GC::GameCenterPlatform::SetAchievementDescription(description, 0);
    EXPECT_EQ((*GC::GameCenterPlatform::s_adCache)[0]->get_points(), 5);
    EXPECT_EQ(
        kestrum::test::RaisedExceptionName([&] { GC::GameCenterPlatform::SetAchievementDescription(description, 1); }),
        "IndexOutOfRangeException");
    EXPECT_EQ(
        kestrum::test::RaisedExceptionName([&] { GC::GameCenterPlatform::SetAchievementDescription(description, -1); }),
        "IndexOutOfRangeException");

    kestrum::test::LogEntryRecorder log;
    // Two user slots make 0 and 1 the valid indices, so 2 is the first one past the end. Unlike
    // the description setter above, these methods log a bad index and return without raising.
    GC::GameCenterPlatform::ClearUsers(2);
    GC::GameCenterPlatform::SetUserImage(nullptr, 5);
    GC::GameCenterPlatform::SetUser(GC::GcUserProfileData{Text("A"), Text("a"), 1, nullptr}, 2);
    GC::GameCenterPlatform::SetAchievementDescriptionImage(nullptr, 9);
    EXPECT_EQ(log.Count(), 4);
    // The refused calls must not have grown the user list.
    EXPECT_EQ(GC::GameCenterPlatform::s_users->GetLength(), 2u);
}

TEST_F(SocialPlatformTest, ALeaderboardRequestNeedsASocialLeaderboard)
{
    // Without this the request would be refused for lack of authentication before the argument's
    // type mattered.
    Platform().get_localUser()->m_Authenticated = true;
    // The string goes in where a leaderboard object is expected, so the mismatch appears at run
    // time as a failed cast.
    EXPECT_EQ(kestrum::test::RaisedExceptionName([] { Platform().LoadScores(Text("not a board"), HeardBool()); }),
              "InvalidCastException");
    // A leaderboard that was never requested has no load under way, so the answer is a plain
    // false.
    EXPECT_FALSE(Platform().GetLoading(Social::SocialLeaderboard::New()));
}
}

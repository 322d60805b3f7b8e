// Game Center from script code down to the service's stand-in: authentication, friends and users
// with photos, achievements, scores, leaderboards and views, with the frame in which each result
// reaches script code.

#include "Classes/Kestrum/GameCenterAchievements.h"
#include "Classes/Kestrum/GameCenterPlatform.h"
#include "Classes/Kestrum/KestrumAppController.h"
#include "Classes/Kestrum/RenderingAPISelection.h"
#include "Classes/UI/KestrumAppControllerViewHandling.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/Shell/HeadlessHost.h"
#include "Platform/Shell/TouchInjector.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Rendering/Images/ImageFileEncoding.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Rendering/Textures/TextureImageLoading.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Services/GameCenterPlatform.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "Tests/Bindings/NativeCallTestSupport.h"
#include "Tests/Classes/Kestrum/RecordingPlayer.h"
#include "Tests/Runtime/Rendering/Textures/TextureTestFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace GameCenterTestScripts
{
using KestrumEngine::SocialPlatforms::SocialAchievement;
using KestrumEngine::SocialPlatforms::SocialScore;
using KestrumEngine::SocialPlatforms::SocialUserProfile;

// Writes down every result script code hears, with the frame it came in.
class GameCenterRecorder : public corvane::Object
{
    CORVANE_CLASS(GameCenterRecorder, corvane::Object)
    void OnBool(bool value) { Note(std::string(value ? "true" : "false")); }
    // Keeps the array for the test to look into. A null array is noted as 0, the same as an empty
    // one.
    void OnProfiles(corvane::Array<SocialUserProfile*>* profiles)
    {
        s_Profiles = profiles;
        Note("profiles " + std::to_string(profiles != nullptr ? profiles->GetLength() : 0));
    }
    void OnAchievements(corvane::Array<SocialAchievement*>* achievements)
    {
        s_Achievements = achievements;
        Note("achievements " + std::to_string(achievements != nullptr ? achievements->GetLength() : 0));
    }
    void OnDescriptions(corvane::Array<KestrumEngine::SocialPlatforms::SocialAchievementDescription*>* descriptions)
    {
        Note("descriptions " + std::to_string(descriptions != nullptr ? descriptions->GetLength() : 0));
    }
    void OnScores(corvane::Array<SocialScore*>* scores)
    {
        s_Scores = scores;
        Note("scores " + std::to_string(scores != nullptr ? scores->GetLength() : 0));
    }
    // The number is the frame in which the result was heard: "true @1" came in the first Frame()
    // of the test, and "@0" marks a result that came before any frame was run.
    static void Note(const std::string& what) { s_Heard.push_back(what + " @" + std::to_string(s_Frame)); }

    // Direct results are written here from the service's answering thread, so a test reads the
    // list only after WaitForAnswers, which Frame() calls as well.
    static inline std::vector<std::string> s_Heard;
    static inline int s_Frame = 0;
    static inline corvane::Array<SocialUserProfile*>* s_Profiles = nullptr;
    static inline corvane::Array<SocialAchievement*>* s_Achievements = nullptr;
    static inline corvane::Array<SocialScore*>* s_Scores = nullptr;
};
}

// Callback looks the handlers up by name and uses the result without a check, so a handler named
// in a test needs its entry in this list.
CORVANE_DEFINE_CLASS(GameCenterTestScripts::GameCenterRecorder, KestrumEngine::KestrumEngineAssembly,
                     "KestrumEngine.Tests", "GameCenterRecorder", corvane::kClassPublic, CORVANE_METHOD(OnBool),
                     CORVANE_METHOD(OnProfiles), CORVANE_METHOD(OnAchievements), CORVANE_METHOD(OnDescriptions),
                     CORVANE_METHOD(OnScores))

namespace
{
using GameCenterTestScripts::GameCenterRecorder;
using KestrumEngine::ActiveSocialPlatform;
using KestrumEngine::SocialApi;
using KestrumEngine::SocialPlatforms::BoolCallback;
using KestrumEngine::SocialPlatforms::SocialLeaderboard;
using KestrumEngine::SocialPlatforms::SocialUserProfile;
using KestrumEngine::SocialPlatforms::GameCenter::GameCenterPlatform;
using ms = std::chrono::milliseconds;

// Gives the controller fixed answers, ES yes and Metal no, without touching a real graphics
// driver.
class GameCenterProbe : public IRenderingAPIProbe
{
public:
    bool CreateGLESContext(int32_t) override { return true; }
    bool CreateMetalDevice() override { return false; }
};

// Makes a PNG of one uniform colour. The tests compare only the sizes of decoded images, so the
// content does not matter, but the bytes must decode.
std::vector<uint8_t> GameCenterTestPng(int32_t width, int32_t height)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4), 0x7f);
    std::vector<uint8_t> png;
    // The row length is width * 4 because each RGBA pixel takes four bytes; the callback appends
    // the encoded bytes to png.
    EncodePNG(pixels.data(), width, height, width * 4, kTexFormatRGBA32, png, &AppendEncodedBytes);
    return png;
}

gamekit::Player GameCenterTestPlayer(const char* id, const char* alias, bool isFriend, int32_t photoSide, int delayMs)
{
    gamekit::Player player;
    player.playerId = id;
    player.alias = alias;
    player.isFriend = isFriend;
    // A side of 0 leaves the player without a photo, and the service then answers the photo
    // request with a failure. The tests use this to reach the blank texture.
    if (photoSide > 0)
        player.photo = gamekit::Image{static_cast<double>(photoSide), static_cast<double>(photoSide),
                                      GameCenterTestPng(photoSide, photoSide)};
    player.photoDelay = ms(delayMs);
    return player;
}

class GameCenterTest : public kestrum::test::ObjectNativesTest
{
protected:
    void SetUp() override
    {
        ObjectNativesTest::SetUp();
        // The script classes reach native code through these calls, so they are registered before
        // any test signs in.
        RegisterAllInternalCalls();
        m_Textures.Install(m_Device);
        InstallTexture2DFactory();
        Service().Reset();
        // Drops the platform's remembered state. Without it, one test's look for the service would
        // decide for the next whether the service exists.
        ResetGameCenterPlatform();
        GameCenterPlatform::ResetStatics();
        ActiveSocialPlatform::s_Active = nullptr;
        GameCenterRecorder::s_Heard.clear();
        GameCenterRecorder::s_Frame = 0;
        m_Host.SetDelegate(&m_Controller);
        m_Window.SetRootViewController(&m_Root);
        SetKestrumViewHandling(&m_ViewHandling);
    }
    void TearDown() override
    {
        // Answers arrive on other threads. Waiting first keeps a late one from landing in state
        // that the lines below have already cleared.
        Service().WaitForAnswers();
        ResetGameCenterPlatform();
        Service().Reset();
        GameCenterPlatform::ResetStatics();
        ActiveSocialPlatform::s_Active = nullptr;
        // These point at arrays from this test's loads, so the next test must not find them.
        GameCenterRecorder::s_Profiles = nullptr;
        GameCenterRecorder::s_Achievements = nullptr;
        GameCenterRecorder::s_Scores = nullptr;
        // The global view handling, the window and the host point at members of this fixture, so
        // they are cleared before those members go.
        SetKestrumViewHandling(nullptr);
        m_Window.SetRootViewController(nullptr);
        m_Host.SetDelegate(nullptr);
        RemoveTexture2DFactory();
        m_Textures.Restore();
        ObjectNativesTest::TearDown();
    }

    // A clean service and platform for the next row of a table.
    void StartRow()
    {
        // Follows the same order as TearDown: wait for the answers first, then clear what they
        // would write to. The device, the window and the controller stay as they are, since no row
        // changes them for good.
        Service().WaitForAnswers();
        ResetGameCenterPlatform();
        Service().Reset();
        GameCenterPlatform::ResetStatics();
        ActiveSocialPlatform::s_Active = nullptr;
        GameCenterRecorder::s_Heard.clear();
        GameCenterRecorder::s_Frame = 0;
        m_Player.calls.clear();
    }

    static gamekit::GameKitStandIn& Service() { return gamekit::GameKitStandIn::Get(); }
    // Asks for the active platform on each call instead of keeping it, because StartRow sets the
    // active one back to null between rows.
    static GameCenterPlatform& Platform() { return *ActiveSocialPlatform::get_Instance(); }

    // One frame's delivery, after every answer due has arrived.
    static void Frame()
    {
        // Without the wait, a slow answer would slip into a later frame and the frame numbers in
        // the expectations would depend on timing.
        Service().WaitForAnswers();
        // Counted before the delivery, so results handed out by the first call carry @1. What that
        // delivery asks the service for is waited on by the next call, which is why photos of a
        // user list come one frame after the list.
        ++GameCenterRecorder::s_Frame;
        ProcessGameCenterCallbacks();
    }
    static void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    template<class Delegate>
    static Delegate* Callback(const char* method)
    {
        // There is one recorder for each delegate type, as each instance of the template has its
        // own static. They all write to the same static list, so the order of results is kept
        // across types.
        static GameCenterRecorder* s_Recorder = nullptr;
        if (s_Recorder == nullptr)
            s_Recorder = static_cast<GameCenterRecorder*>(corvane::NewObject(corvane::ClassOf<GameCenterRecorder>()));
        // The 1 is the number of parameters: each handler of the recorder takes a single value or
        // array.
        return static_cast<Delegate*>(System::MulticastDelegate::New(
            corvane::ClassOf<Delegate>(), s_Recorder, *corvane::ClassOf<GameCenterRecorder>().FindMethod(method, 1)));
    }
    static BoolCallback* BoolHeard() { return Callback<BoolCallback>("OnBool"); }

    // The player is already authenticated at the service, so the callback runs inside
    // Authenticate. This is why the expected lists of most tests begin with "true @0"; called
    // after two frames, it adds "true @2" instead.
    static void SignInLocalPlayer(const char* alias = "Ada")
    {
        Service().SetInstalled(true);
        Service().SetLocalPlayer("local-1", true);
        Service().SetLocalPlayerDetails(alias, false);
        SocialApi::get_currentUser()->Authenticate(BoolHeard());
    }

    static std::vector<std::string> Heard() { return GameCenterRecorder::s_Heard; }

    // An empty list gives an array of length 0, not null, which the empty user list test relies
    // on.
    static corvane::Array<corvane::String*>* Ids(std::initializer_list<const char*> ids)
    {
        auto* array = corvane::Array<corvane::String*>::New(static_cast<int64_t>(ids.size()));
        size_t i = 0;
        for (const char* id : ids)
            (*array)[i++] = corvane::String::New(id);
        return array;
    }

    // Goes from the script object to the native texture behind it, as the tests read size and
    // format from the native side.
    static Texture2D* NativeTexture(KestrumEngine::Texture2D* wrapper)
    {
        return static_cast<Texture2D*>(ScriptingObjectGetCachedPtr(reinterpret_cast<ScriptingObjectPtr>(wrapper)));
    }

    RecordingGfxDevice m_Device;
    kestrum::test::TextureDeviceSetup m_Textures;
    shell::HeadlessHost m_Host;
    kestrum::test::RecordingPlayer m_Player;
    GameCenterProbe m_Probe;
    // Takes the host, the player and the probe above by reference, so they stay declared before
    // it: members are built in this order and destroyed in reverse.
    KestrumAppController m_Controller{m_Host, m_Player, m_Probe, "/bundle"};
    shell::Window m_Window{shell::Rect{0, 0, 320, 480}};
    shell::View m_GameView{shell::Rect{0, 0, 320, 480}};
    KestrumViewHandling m_ViewHandling{m_Window, m_GameView};
    shell::ViewController m_Root;
};

// Authentication rows: what script code hears and in which frame, and the focus calls the player saw.
TEST_F(GameCenterTest, AuthenticationRowsReachScriptsInTheirFrames)
{
    struct Row
    {
        const char* name;
        bool installed;
        bool authenticated;
        gamekit::SignIn signIn;
        bool newer;
        std::vector<std::string> heard;
        // A view that goes up costs the game its focus and its end gives it back, so the calls
        // come as a pair. Rows that show no view expect none.
        std::vector<std::string> focus;
        bool authenticatedAfter;
        const char* userName;
    };
    // The absent row has an authenticated player and still hears false, so the service's presence
    // counts before the player's state. Results known at once come @0, while those that need an
    // answer from the service come @1, whether or not a view was shown.
    const Row rows[] = {
        {"absent", false, true, gamekit::SignIn::kImmediate, true, {"false @0"}, {}, false, ""},
        {"already authenticated", true, true, gamekit::SignIn::kImmediate, true, {"true @0"}, {}, true, "Ada"},
        {"sign-in view then success",
         true,
         false,
         gamekit::SignIn::kViewThenSuccess,
         true,
         {"true @1"},
         {"Unfocus", "Focus"},
         true,
         "Ada"},
        {"sign-in view cancelled",
         true,
         false,
         gamekit::SignIn::kViewThenCancel,
         true,
         {"false @1"},
         {"Unfocus", "Focus"},
         false,
         ""},
        {"older system completes without a view",
         true,
         false,
         gamekit::SignIn::kViewThenSuccess,
         false,
         {"true @1"},
         {},
         true,
         "Ada"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        StartRow();
        Service().SetInstalled(row.installed);
        Service().SetNewerSystem(row.newer);
        Service().SetLocalPlayer("local-1", row.authenticated);
        Service().SetLocalPlayerDetails("Ada", false);
        Service().SetSignIn(row.signIn);
        Service().AddPlayer(GameCenterTestPlayer("local-1", "Ada", false, 8, 0));
        m_Player.calls.clear();
        SocialApi::get_currentUser()->Authenticate(BoolHeard());
        // The result is due by the first frame. The two further frames show that it is not
        // delivered again.
        Frames(3);
        EXPECT_EQ(Heard(), row.heard);
        EXPECT_EQ(m_Player.calls, row.focus);
        EXPECT_EQ(m_Root.GetPresentedViewController(), nullptr);
        EXPECT_FALSE(GameCenterAuthenticationViewShown());
        EXPECT_EQ(SocialApi::get_currentUser()->get_authenticated(), row.authenticatedAfter);
        EXPECT_EQ(SocialApi::get_currentUser()->get_userName()->ToUtf8(), row.userName);
    }
}

TEST_F(GameCenterTest, TheSignInViewIsUpFromItsFrameUntilTheUserIsDone)
{
    Service().SetInstalled(true);
    Service().SetLocalPlayer("local-1", false);
    Service().SetSignIn(gamekit::SignIn::kViewThenSuccess);
    // Sets the view's arrival and the user's answer 40 ms apart, which leaves time to look at the
    // screen in between.
    Service().SetAnswerDelay(ms(40));
    SocialApi::get_currentUser()->Authenticate(BoolHeard());
    // The first answer brings the view; the user's answer is still on its way.
    while (!GameCenterAuthenticationViewShown())
        std::this_thread::sleep_for(ms(1));
    // Called directly instead of through Frame(), which would wait for the user's answer too, and
    // the view would be gone before it could be checked. The frame count stays 0, so the result is
    // heard @1 below.
    ProcessGameCenterCallbacks();
    EXPECT_NE(m_Root.GetPresentedViewController(), nullptr);
    EXPECT_EQ(m_Player.calls, (std::vector<std::string>{"Unfocus"}));
    // The first of these frames waits for the user's answer, takes the view down and delivers the
    // result; the second shows that nothing follows.
    Frames(2);
    EXPECT_EQ(m_Root.GetPresentedViewController(), nullptr);
    EXPECT_EQ(m_Player.calls, (std::vector<std::string>{"Unfocus", "Focus"}));
    EXPECT_EQ(Heard(), (std::vector<std::string>{"true @1"}));
}

TEST_F(GameCenterTest, TheServiceIsLookedUpOncePerProcess)
{
    // Absent at the first look, the service stays absent though it appears later.
    EXPECT_FALSE(GetGameCenterState().available);
    // Comes after the first look, so it must change nothing: the class stays null, the user ID
    // empty and the player unauthenticated.
    Service().SetInstalled(true);
    Service().SetLocalPlayer("local-1", true);
    EXPECT_EQ(GetGKLocalPlayerClass(), nullptr);
    EXPECT_FALSE(GameCenterIsAuthenticated());
    EXPECT_EQ(GameCenterUserID(), "");
    // Without the service the refusal is immediate, so it is heard with no frame run.
    SocialApi::get_currentUser()->LoadFriends(BoolHeard());
    EXPECT_EQ(Heard(), (std::vector<std::string>{"false @0"}));
}

TEST_F(GameCenterTest, QueuedResultsReachScriptsOnePerFrameInOrder)
{
    SignInLocalPlayer();
    Platform().ReportScore(10, corvane::String::New("board"), BoolHeard());
    Platform().ReportScore(20, corvane::String::New("board"), BoolHeard());
    Platform().ReportScore(30, corvane::String::New("board"), BoolHeard());
    Service().WaitForAnswers();
    // The three answers are already in, so the spread over frames 1 to 3 comes from the queue and
    // not from timing. The fourth frame has nothing left to deliver.
    Frames(4);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"true @0", "true @1", "true @2", "true @3"}));
    ASSERT_EQ(Service().ReportedScores().size(), 3u);
    EXPECT_EQ(Service().ReportedScores()[2].value, 30);
}

// Player lists: the profiles script code ends with, the images they carry and when the list's
// callback came.
TEST_F(GameCenterTest, UserListsFillProfilesAndPhotosBeforeTheirOneTrigger)
{
    SignInLocalPlayer();
    // Photos complete out of order on the two workers: the second fails, the third comes first.
    Service().AddPlayer(GameCenterTestPlayer("p1", "One", true, 4, 30));
    // A photo side of 0 makes this the player whose photo fails.
    Service().AddPlayer(GameCenterTestPlayer("p2", "Two", false, 0, 0));
    Service().AddPlayer(GameCenterTestPlayer("p3", "Three", false, 2, 10));
    Platform().LoadUsers(Ids({"p1", "p2", "p3"}),
                         Callback<KestrumEngine::SocialPlatforms::ProfilesCallback>("OnProfiles"));
    Frames(3);
    // The list is made into profiles in frame 1, its photos arrive for frame 2.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"true @0", "profiles 3 @2"}));
    corvane::Array<SocialUserProfile*>* users = GameCenterRecorder::s_Profiles;
    ASSERT_NE(users, nullptr);
    ASSERT_EQ(users->GetLength(), 3u);
    const char* ids[] = {"p1", "p2", "p3"};
    // The failed photo in the middle ends as the 76 pixel blank texture; its neighbours keep their
    // own 4 and 2. A photo given to the wrong profile would show here, as the three sides differ.
    const int32_t sides[] = {4, 76, 2};
    const bool friends[] = {true, false, false};
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        SocialUserProfile* user = (*users)[i];
        ASSERT_NE(user, nullptr);
        EXPECT_EQ(user->get_id()->ToUtf8(), ids[i]);
        EXPECT_EQ(user->get_isFriend(), friends[i]);
        Texture2D* texture = NativeTexture(user->get_image());
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetDataWidth(), sides[i]);
    }
}

TEST_F(GameCenterTest, FriendListsOnBothSystemsEndInTheirTrigger)
{
    struct Row
    {
        const char* name;
        bool newer;
        bool fails;
        size_t friends;
        // A failed request still hands true to script code. It differs from a success in the empty
        // friend list and in the frame: with no photos to wait for, it ends @1 instead of @2.
        const char* heard;
    };
    const Row rows[] = {
        {"newer system", true, false, 2, "true @2"},
        {"newer system, error", true, true, 0, "true @1"},
        {"older system", false, false, 2, "true @2"},
        {"older system, error", false, true, 0, "true @1"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        StartRow();
        SignInLocalPlayer();
        Service().SetNewerSystem(row.newer);
        Service().AddPlayer(GameCenterTestPlayer("f1", "Friend", true, 2, 5));
        Service().AddPlayer(GameCenterTestPlayer("f2", "Other friend", true, 0, 0));
        // Known to the service but no friend, so a successful load counts 2 and not 3.
        Service().AddPlayer(GameCenterTestPlayer("s1", "Stranger", false, 2, 0));
        if (row.fails)
            Service().SetFailure(gamekit::Request::kLoadFriends, "offline");
        SocialApi::get_currentUser()->LoadFriends(BoolHeard());
        Frames(3);
        EXPECT_EQ(Heard(), (std::vector<std::string>{"true @0", row.heard}));
        EXPECT_EQ(SocialApi::get_currentUser()->get_friends()->GetLength(), row.friends);
    }
}

TEST_F(GameCenterTest, OverlappingListsKeepTheirOwnPhotoCount)
{
    SignInLocalPlayer();
    Service().AddPlayer(GameCenterTestPlayer("a", "A", false, 2, 20));
    Service().AddPlayer(GameCenterTestPlayer("b", "B", false, 2, 20));
    Service().AddPlayer(GameCenterTestPlayer("c", "C", false, 2, 0));
    auto* heard = Callback<KestrumEngine::SocialPlatforms::ProfilesCallback>("OnProfiles");
    // The first list waits for two photos of 20 ms each, the second for one that is ready at once,
    // so photos of both lists are under way together.
    Platform().LoadUsers(Ids({"a", "b"}), heard);
    Platform().LoadUsers(Ids({"c"}), heard);
    Frames(4);
    // Each list triggers once: a shared count would have fired early or never.
    EXPECT_EQ(Heard().size(), 3u);
}

TEST_F(GameCenterTest, NonFriendUsersOnTheNewerSystemAskTheFriendList)
{
    SignInLocalPlayer();
    Service().AddPlayer(GameCenterTestPlayer("zed", "Zed", true, 0, 0));
    Service().AddPlayer(GameCenterTestPlayer("amy", "Amy", false, 0, 0));
    // Asks in the opposite order to the one in which the players were added. The profiles follow
    // the request, so the friend Zed is expected second.
    Platform().LoadUsers(Ids({"amy", "zed"}), Callback<KestrumEngine::SocialPlatforms::ProfilesCallback>("OnProfiles"));
    Frames(3);
    corvane::Array<SocialUserProfile*>* users = GameCenterRecorder::s_Profiles;
    ASSERT_NE(users, nullptr);
    ASSERT_EQ(users->GetLength(), 2u);
    EXPECT_FALSE((*users)[0]->get_isFriend());
    EXPECT_TRUE((*users)[1]->get_isFriend());
}

TEST_F(GameCenterTest, AnEmptyUserListOnlyTriggers)
{
    SignInLocalPlayer();
    Platform().LoadUsers(Ids({}), Callback<KestrumEngine::SocialPlatforms::ProfilesCallback>("OnProfiles"));
    // Even with nobody to look up, the callback waits for the next frame and does not run inside
    // LoadUsers.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"true @0"}));
    Frame();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"true @0", "profiles 0 @1"}));
}

TEST_F(GameCenterTest, PlayerTexturesAreBlankDecodedOrBlankOnFailure)
{
    Service().SetInstalled(true);
    // Before authentication every call makes a new blank texture and keeps the last.
    ScriptingObjectPtr first = GameCenterUserImage();
    ScriptingObjectPtr second = GameCenterUserImage();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(GetGameCenterUserImage(), second);
    auto* blank = static_cast<Texture2D*>(ScriptingObjectGetCachedPtr(second));
    ASSERT_NE(blank, nullptr);
    // The blank texture is 76 x 76, which is also the size that marks a failed photo in the user
    // list test.
    EXPECT_EQ(blank->GetDataWidth(), 76);
    EXPECT_EQ(blank->GetDataHeight(), 76);
    EXPECT_EQ(blank->GetTextureFormat(), kTexFormatARGB32);
    EXPECT_TRUE(blank->IsReadable());

    // The sides differ so that a swapped width and height would show.
    const gamekit::Image photo{3, 5, GameCenterTestPng(3, 5)};
    auto* decoded = static_cast<Texture2D*>(ScriptingObjectGetCachedPtr(TextureFromPhotoResult(photo, {})));
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->GetDataWidth(), 3);
    EXPECT_EQ(decoded->GetDataHeight(), 5);
    auto* failed =
        static_cast<Texture2D*>(ScriptingObjectGetCachedPtr(TextureFromPhotoResult(std::nullopt, "no photo")));
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->GetDataWidth(), 76);
}

TEST_F(GameCenterTest, AProgressIsSentOnlyWhenItRaisesTheCachedOne)
{
    struct Row
    {
        const char* name;
        bool loadFails;
        double stored;
        double reported;
        // Makes the service raise an error when a report is handed to it.
        bool raises;
        std::vector<std::string> heard;
        size_t sent;
    };
    // The stored value is loaded into the cache first, and a report must be above it: 50 over 50
    // is refused with false, 60 over 50 is sent. 100.5 over 100 is refused too. If the load fails,
    // nothing is sent and only the sign-in is heard. If handing over raises, script code hears
    // false and the service records no report.
    const Row rows[] = {
        {"no cache, the load fails", true, 50, 60, false, {"true @0"}, 0},
        {"50 over 50", false, 50, 50, false, {"true @0", "false @1"}, 0},
        {"60 over 50", false, 50, 60, false, {"true @0", "true @1"}, 1},
        {"over 100", false, 100, 100.5, false, {"true @0", "false @1"}, 0},
        {"handing over raises", false, 10, 60, true, {"true @0", "false @1"}, 0},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        StartRow();
        SignInLocalPlayer();
        gamekit::Achievement stored;
        stored.identifier = "first-tap";
        stored.percentComplete = row.stored;
        Service().SetStoredAchievements({stored});
        if (row.loadFails)
            Service().SetFailure(gamekit::Request::kLoadAchievements, "offline");
        Service().SetReportRaises(row.raises);
        Platform().ReportProgress(corvane::String::New("first-tap"), row.reported, BoolHeard());
        Frames(2);
        EXPECT_EQ(Heard(), row.heard);
        EXPECT_EQ(Service().ReportedAchievements().size(), row.sent);
    }
}

TEST_F(GameCenterTest, AFailedReportLetsTheSameProgressBeSentAgain)
{
    SignInLocalPlayer();
    // An empty store lets any progress count as a rise, so the 40 below goes out and meets the
    // failure.
    Service().SetStoredAchievements({});
    Service().SetFailure(gamekit::Request::kReportAchievement, "offline");
    Platform().ReportProgress(corvane::String::New("first-tap"), 40, BoolHeard());
    Frames(2);
    // Resets the service alone, which removes the failure. The platform keeps its cache, so a 40
    // left there by the failed report would make the second 40 look like no progress and it would
    // be refused.
    Service().Reset();
    SignInLocalPlayer();
    Platform().ReportProgress(corvane::String::New("first-tap"), 40, BoolHeard());
    Frames(2);
    // The second sign-in happens after two frames, so its direct result is marked @2, and the
    // repeated report follows in frame 3.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"true @0", "false @1", "true @2", "true @3"}));
    ASSERT_TRUE(AchievementReports::cachedAchievement("first-tap").has_value());
    EXPECT_EQ(Service().StoredAchievements().size(), 1u);
}

TEST_F(GameCenterTest, AchievementsLoadWithTheirDatesAndTheResetClearsTheCache)
{
    SignInLocalPlayer();
    gamekit::Achievement done;
    done.identifier = "done";
    done.percentComplete = 100;
    // Dates are in seconds since the start of 1970, so 0 must come out as exactly the epoch's
    // ticks.
    done.lastReportedDate = 0;
    gamekit::Achievement half;
    half.identifier = "half";
    half.percentComplete = 50;
    half.hidden = true;
    // The fraction is dropped, not rounded: 86400.9 becomes 86400 whole seconds in the check
    // below.
    half.lastReportedDate = 86400.9;
    Service().SetStoredAchievements({done, half});
    SocialApi::LoadAchievements(Callback<KestrumEngine::SocialPlatforms::AchievementsCallback>("OnAchievements"));
    // A direct result: it comes from the answering thread, with no frame in between.
    Service().WaitForAnswers();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"true @0", "achievements 2 @0"}));
    auto* loaded = GameCenterRecorder::s_Achievements;
    ASSERT_EQ(loaded->GetLength(), 2u);
    EXPECT_TRUE((*loaded)[0]->get_completed());
    EXPECT_EQ((*loaded)[0]->get_lastReportedDate().get_Ticks(), System::DateTime::kUnixEpochTicks);
    EXPECT_TRUE((*loaded)[1]->get_hidden());
    EXPECT_EQ((*loaded)[1]->get_lastReportedDate().get_Ticks(),
              System::DateTime::kUnixEpochTicks + 86400 * System::DateTime::kTicksPerSecond);
    // Loading for script code fills the cache that progress reports are compared with.
    EXPECT_TRUE(AchievementReports::hasAchievementCache());

    // Unlike the load above, this result is queued and needs a frame, so it is heard @1.
    GameCenterPlatform::ResetAllAchievements(BoolHeard());
    Frame();
    EXPECT_EQ(Heard().back(), "true @1");
    EXPECT_FALSE(AchievementReports::hasAchievementCache());
    EXPECT_TRUE(Service().StoredAchievements().empty());
}

TEST_F(GameCenterTest, DescriptionImagesThatFailAreSkippedAndTheTriggerFollowsTheLast)
{
    SignInLocalPlayer();
    for (int i = 0; i < 4; ++i)
    {
        gamekit::AchievementDescription description;
        description.identifier = "d" + std::to_string(i);
        description.title = "Title " + std::to_string(i);
        description.maximumPoints = 10 * i;
        // Descriptions 0 and 2 have an image; 1 and 3 have none, so their image requests fail.
        if (i % 2 == 0)
            description.image = gamekit::Image{2, 2, GameCenterTestPng(2, 2)};
        // The delays are 20, 15, 10 and 5 ms, so the images finish in the reverse of the list's
        // order, and the last description is done first.
        description.imageDelay = ms(5 * (4 - i));
        Service().AddAchievementDescription(description);
    }
    Platform().LoadAchievementDescriptions(
        Callback<KestrumEngine::SocialPlatforms::DescriptionsCallback>("OnDescriptions"));
    Frames(2);
    auto& cache = *GameCenterPlatform::s_adCache;
    ASSERT_EQ(cache.GetLength(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(cache[i]->get_points(), static_cast<int32_t>(10 * i));
        // A failed image leaves null here, where a failed player photo gives a blank texture.
        EXPECT_EQ(cache[i]->get_image() != nullptr, i % 2 == 0);
    }
    // A single callback for all four, in the first frame, so the images take no frame of their own
    // as player photos do.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"true @0", "descriptions 4 @1"}));
}

TEST_F(GameCenterTest, TopScoreLoadsAskForTheFirstEntryOfAllTime)
{
    SignInLocalPlayer();
    // Larger than a signed 32-bit integer can hold (2147483647), so a value cut short on the way
    // to script code would fail the check below.
    Service().AddScore({"board", 3000000000LL, "3,000,000,000", "p1", 0, 0});
    Service().AddScore({"board", 7, "7", "p2", 0, 0});
    auto* heard = Callback<KestrumEngine::SocialPlatforms::ScoresCallback>("OnScores");
    Platform().LoadScores(corvane::String::New("board"), heard);
    Service().WaitForAnswers();
    ASSERT_EQ(Service().LeaderboardQueries().size(), 1u);
    const gamekit::LeaderboardQuery query = Service().LeaderboardQueries()[0];
    // The range starts at 1, not 0, and has length 1, so the second score on the board must not
    // come back.
    EXPECT_EQ(query.rangeLocation, 1);
    EXPECT_EQ(query.rangeLength, 1);
    EXPECT_EQ(query.timeScope, 2);
    ASSERT_EQ(GameCenterRecorder::s_Scores->GetLength(), 1u);
    EXPECT_EQ((*GameCenterRecorder::s_Scores)[0]->get_value(), 3000000000LL);
    EXPECT_EQ((*GameCenterRecorder::s_Scores)[0]->get_rank(), 1);

    // A failure still calls script code, with an array of length 0. Both loads are direct results,
    // so they are heard @0 without a frame.
    Service().SetFailure(gamekit::Request::kLoadScores, "offline");
    Platform().LoadScores(corvane::String::New("board"), heard);
    Service().WaitForAnswers();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"true @0", "scores 1 @0", "scores 0 @0"}));
}

TEST_F(GameCenterTest, LeaderboardLoadsFillTheBoardOrNothingOnFailure)
{
    SignInLocalPlayer();
    // The local player's 50 stands below the 90 of the other player, which gives rank 2.
    Service().AddScore({"board", 50, "50", "local-1", 0, 0});
    Service().AddScore({"board", 90, "90", "p1", 0, 0});
    Service().SetLeaderboardDetails("board", 250, std::string("Taps"));
    SocialLeaderboard* board = SocialLeaderboard::New();
    board->id = corvane::String::New("board");
    board->LoadScores(BoolHeard());
    Frames(2);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"true @0", "true @1"}));
    ASSERT_EQ(board->m_Scores->GetLength(), 2u);
    EXPECT_EQ(board->m_LocalUserScore->get_value(), 50);
    EXPECT_EQ(board->m_LocalUserScore->get_rank(), 2);
    EXPECT_EQ(board->m_MaxRange, 250u);
    EXPECT_EQ(board->m_Title->ToUtf8(), "Taps");

    // A new board, so that no value left by the successful load can hide what a failed one does.
    SocialLeaderboard* failing = SocialLeaderboard::New();
    failing->id = corvane::String::New("board");
    Service().SetFailure(gamekit::Request::kLoadScores, "offline");
    failing->LoadScores(BoolHeard());
    Frames(2);
    // The first load used frames 1 and 2, so this result falls in frame 3.
    EXPECT_EQ(Heard().back(), "false @3");
    EXPECT_EQ(failing->m_Scores->GetLength(), 0u);
    EXPECT_EQ(failing->m_MaxRange, 0u);
    // After a failure the board shows this title, no scores and a range of 0, although the service
    // knows the board as "Taps".
    EXPECT_EQ(failing->m_Title->ToUtf8(), "unknown-leaderboard");
}

TEST_F(GameCenterTest, FilteredLeaderboardsAskForTenGlobalEntriesOnBothSystems)
{
    for (const bool newer : {true, false})
    {
        SCOPED_TRACE(newer);
        StartRow();
        SignInLocalPlayer();
        Service().SetNewerSystem(newer);
        Service().AddPlayer(GameCenterTestPlayer("p1", "One", false, 0, 0));
        SocialLeaderboard* board = SocialLeaderboard::New();
        board->id = corvane::String::New("board");
        // With a user filter set, this range and the user scope of 1 are not passed on: the query
        // asks for 10 entries from 1 with player scope 0. The time scope of 0 is what the query
        // carries too.
        board->range = {5, 3};
        board->userScope = 1;
        board->timeScope = 0;
        board->SetUserFilter(Ids({"p1"}));
        board->LoadScores(BoolHeard());
        Frames(2);
        ASSERT_EQ(Service().LeaderboardQueries().size(), 1u);
        const gamekit::LeaderboardQuery query = Service().LeaderboardQueries()[0];
        EXPECT_EQ(query.rangeLocation, 1);
        EXPECT_EQ(query.rangeLength, 10);
        EXPECT_EQ(query.playerScope, 0);
        EXPECT_EQ(query.timeScope, 0);
        ASSERT_TRUE(query.playerIds.has_value());
        EXPECT_EQ(*query.playerIds, std::vector<std::string>{"p1"});
    }
}

TEST_F(GameCenterTest, ADisposedLeaderboardIsNeverWrittenAndASecondLoadLeaksNothing)
{
    // The count covers the whole process, so the test compares with the value at its start and not
    // with zero.
    const int32_t statesBefore = LiveLeaderboardLoadStateCount();
    SignInLocalPlayer();
    Service().AddScore({"board", 5, "5", "p1", 0, 0});
    // Keeps the answer outstanding long enough for Dispose to come first.
    Service().SetAnswerDelay(ms(20));
    SocialLeaderboard* board = SocialLeaderboard::New();
    board->id = corvane::String::New("board");
    auto* request = KestrumEngine::SocialPlatforms::GameCenter::GcLeaderboard::New(board);
    request->Internal_LoadScores(board->id, 1, 10, 0, 2);
    EXPECT_TRUE(request->Loading());
    request->Dispose();
    EXPECT_FALSE(request->Loading());
    // Lets the late answer arrive and be delivered. The board must stay empty, since the request
    // was let go before.
    Frames(2);
    EXPECT_EQ(board->m_Scores->GetLength(), 0u);

    // Two loads on one object: the first state is let go, the second fills the board.
    request = KestrumEngine::SocialPlatforms::GameCenter::GcLeaderboard::New(board);
    request->Internal_LoadScores(board->id, 1, 10, 0, 2);
    request->Internal_LoadScores(board->id, 1, 10, 0, 2);
    Frames(3);
    // One entry, so the first answer did not add its score a second time.
    EXPECT_EQ(board->m_Scores->GetLength(), 1u);
    // Lets go of the state of the last load, which the count below would otherwise still include.
    request->Dispose();
    EXPECT_EQ(LiveLeaderboardLoadStateCount(), statesBefore);
}

TEST_F(GameCenterTest, TheServiceViewsArePresentedAndDismissedWithFocus)
{
    SignInLocalPlayer();
    m_Player.calls.clear();
    Platform().ShowAchievementsUI();
    // The view is presented within the call, with no frame in between.
    ASSERT_NE(CurrentAchievementWrapper(), nullptr);
    GameCenterViewController* view = CurrentAchievementWrapper()->achievementsView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(m_Root.GetPresentedViewController(), view);
    // Achievements open with view state 1 and leaderboards, further down, with 0.
    EXPECT_EQ(view->viewState(), 1);
    // Finishing also lets the wrapper go, so the view pointer taken from it is not used after this
    // line.
    view->Finish();
    EXPECT_EQ(CurrentAchievementWrapper(), nullptr);
    EXPECT_EQ(m_Root.GetPresentedViewController(), nullptr);

    GameCenterPlatform::ShowLeaderboardUI(corvane::String::New("board"), 1);
    GameCenterViewController* boards = CurrentLeaderboardWrapper()->leaderboardController();
    EXPECT_EQ(m_Root.GetPresentedViewController(), boards);
    EXPECT_EQ(boards->viewState(), 0);
    boards->Finish();
    EXPECT_EQ(m_Root.GetPresentedViewController(), nullptr);
    EXPECT_EQ(m_Player.calls, (std::vector<std::string>{"Unfocus", "Focus", "Unfocus", "Focus"}));
}

// The service's page covers the window while it is up: the game beneath takes no touch, and a tap
// on the page is its Done, which closes it and gives the focus back.
TEST_F(GameCenterTest, ATapOnTheServicesPageClosesItAndTheGameTakesTouchesAgain)
{
    m_Window.AddSubview(m_GameView);
    m_Window.MakeKeyAndVisible();
    int gameTouches = 0;
    shell::TouchInjector touches(m_GameView);
    // Counts calls to the receiver, not taps: a tap that reaches the game adds 2, one for the
    // finger coming down and one for its lift.
    touches.SetReceiver([&](std::span<const shell::TouchRef>, std::span<const shell::TouchRef>) { ++gameTouches; });
    const auto tap = [&](float x, float y) {
        touches.Inject({1, shell::kTouchPhaseBegan, x, y}, 0.0);
        touches.Inject({1, shell::kTouchPhaseEnded, x, y}, 0.1);
    };
    SignInLocalPlayer();
    m_Player.calls.clear();

    Platform().ShowAchievementsUI();
    ASSERT_NE(CurrentAchievementWrapper(), nullptr);
    // A finger that comes down and leaves the page before it lifts does not close it.
    touches.Inject({1, shell::kTouchPhaseBegan, 40, 40}, 0.0);
    // The window is 320 wide, so x = 400 lies outside the page.
    touches.Inject({1, shell::kTouchPhaseEnded, 400, 40}, 0.1);
    EXPECT_NE(CurrentAchievementWrapper(), nullptr);
    tap(300, 460);
    EXPECT_EQ(CurrentAchievementWrapper(), nullptr);
    EXPECT_EQ(m_Root.GetPresentedViewController(), nullptr);
    // None of the four touch events so far got through, including the two of the tap that closed
    // the page.
    EXPECT_EQ(gameTouches, 0);
    // The same point as before now belongs to the game, since the page is gone.
    tap(300, 460);
    EXPECT_EQ(gameTouches, 2);

    GameCenterPlatform::ShowLeaderboardUI(corvane::String::New("board"), 1);
    tap(10, 10);
    EXPECT_EQ(CurrentLeaderboardWrapper(), nullptr);
    // Only the game view is left, so closing took the page out of the window.
    EXPECT_EQ(m_Window.GetSubviews().size(), 1u);
    EXPECT_EQ(gameTouches, 2);
    EXPECT_EQ(m_Player.calls, (std::vector<std::string>{"Unfocus", "Focus", "Unfocus", "Focus"}));
    // The game view is declared after the window and so destroyed before it. Taking it out here
    // keeps the window from holding a view that is already gone.
    m_GameView.RemoveFromSuperview();
}
}

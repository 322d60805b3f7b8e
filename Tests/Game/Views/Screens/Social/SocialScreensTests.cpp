// The social profile screen over the login's events and the session's account, the login prompt
// and its waiting opener, and the achievements screen over the Game Center stand-in.

#include "Game/Model/Backend/BackendProfile.h"
#include "Game/Model/Configuration/GameCenterConfig.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/PlatformServices/GameCenterService.h"
#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Game/Model/Presentation/LocalizedString.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Session/GameSession.h"
#include "Game/Model/Scenes/Session/SessionBase.h"
#include "Game/Model/Screens/PlayerStatistics.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Stats/Achievements.h"
#include "Game/Views/Screens/Social/AchievementsScreen.h"
#include "Game/Views/Screens/Social/LoginPromptScreen.h"
#include "Game/Views/Screens/Social/SocialProfileScreen.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Services/SocialPlatforms.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "Tests/Support/GameCenterTestSupport.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Controls/Button.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace social_screens_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Object;

corvane::String* SocialWord(const char* text)
{
    return corvane::String::New(text);
}

// Login, session and Game Center state lives in static members, which outlast a single test, so
// this fixture clears it both before and after each one. The tests build a screen by hand, drive
// it through those statics and read the result from its child objects.
class SocialScreensTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes up first here and comes down last in TearDown, so the statics
        // below are changed only while it is in place.
        ScreenFixture::SetUp();
        auto* texts = Localization::Texts::New();
        // The $1 mark is where the account's name goes: with the name "Mira" the screen has to
        // show "Hello, Mira!".
        texts->Add(SocialWord(SocialProfileScreen::kGreetingKey), SocialWord("Hello, $1!"));
        texts->Add(SocialWord("gamecenter.name"), SocialWord("Game Hall"));
        // Here $1 takes the localized text of "gamecenter.name", so the finished line reads
        // "Signed in to Game Hall".
        texts->Add(SocialWord(AchievementsScreen::kStatusKey), SocialWord("Signed in to $1"));
        kestrum::test::UseLocalizedTexts(texts);
        m_Session = static_cast<GameSession*>(corvane::NewObject(corvane::ClassOf<GameSession>()));
        // The same object is the current session and m_Session, so an account set through
        // SetAccount is the one the screens look at.
        Game::session = m_Session;
        SocialLogin::loggedIn = false;
        // The events start as null, so a null event at the end of a test proves that the screen
        // removed its own listener.
        SocialLogin::LoggedIn = SocialLogin::LoggedOut = nullptr;
        SocialLogin::LoginStateChanged = nullptr;
        SessionBase::Changed = nullptr;
        kestrum::test::ResetGameCenter();
        // The listener is kept in a static once it is made, so it has to be dropped here for a
        // test to see it being created.
        AchievementsScreen::signInListener = nullptr;
    }
    void TearDown() override
    {
        // The achievements fixture installs a config and relies on this line to remove it, which
        // is why it has no TearDown of its own.
        GameConfig::instance = nullptr;
        kestrum::test::ResetGameCenter();
        SocialLogin::loggedIn = false;
        SocialLogin::LoggedIn = SocialLogin::LoggedOut = nullptr;
        SocialLogin::LoginStateChanged = nullptr;
        SessionBase::Changed = nullptr;
        Game::session = nullptr;
        kestrum::test::ForgetLocalization();
        ScreenFixture::TearDown();
    }

    // The child's own active flag is separate from its parent's, so tests can read what the screen
    // did to it through get_activeSelf. Passing false to SetParent keeps the child's local
    // placement.
    GameObject* Child(const char* name, GameObject* parent)
    {
        GameObject* child = GameObject::New(SocialWord(name));
        child->get_transform()->SetParent(parent->get_transform(), false);
        return child;
    }

    // The screen as its scene has it, opened and shown.
    SocialProfileScreen* OpenProfile()
    {
        // The open request comes before the host exists; the object built below then plays the
        // part of the arriving scene.
        SocialProfileScreen::Open(nullptr);
        GameObject* host = DestroyedAtTearDown(GameObject::New(SocialWord("Profile")));
        // The host stays inactive while the component is added and wired. On an active host the
        // screen would be enabled at once, with its greeting and avatar still null.
        host->SetActive(false);
        auto* screen = host->AddComponent<SocialProfileScreen>();
        screen->keepSceneLoaded = true;
        screen->unloadUnusedAssets = false;
        screen->greeting = Child("Greeting", host)->AddComponent<::Text>();
        screen->avatar = Child("Avatar", host)->AddComponent<KestrumEngine::UI::Image>();
        screen->avatarFrame = Child("Avatar Frame", host);
        host->SetActive(true);
        // One frame lets the freshly enabled screen finish its start before a test looks at it.
        Frame();
        return screen;
    }

    static bool GreetingShown(SocialProfileScreen* screen)
    {
        return screen->greeting->get_gameObject()->get_activeSelf();
    }
    // A text that was never set reads as an empty string, so a comparison fails with a message
    // instead of crashing on null.
    static std::string Greeting(SocialProfileScreen* screen)
    {
        corvane::String* text = screen->greeting->get_text();
        return text != nullptr ? text->ToUtf8() : "";
    }

    // A null name gives an account without a name, which is a different case from the empty name
    // "". The picture is 8 by 4, with unequal sides, so a sprite with width and height swapped
    // would be noticed.
    void SetAccount(const char* name, bool withPicture)
    {
        BackendProfile* account = BackendProfile::New(SocialWord("player-7"), name ? SocialWord(name) : nullptr);
        if (withPicture)
            account->picture = KestrumEngine::Texture2D::New(8, 4);
        m_Session->set_Account(account);
    }

    GameSession* m_Session = nullptr;
};

// The greeting needs three things at once: a login, a name that is not null and a name that is not
// empty. The first three rows each break one of them while a picture is present, which shows that
// a picture alone does not bring up the frame.
TEST_F(SocialScreensTest, TheProfileShowsTheGreetingForANamedAccountAndTheFrameOnlyWithAPicture)
{
    const struct
    {
        bool signedIn;
        const char* name;
        bool picture;
        bool greetingShown;
        bool frameShown;
    } cases[] = {
        {false, "Mira", true, false, false}, {true, nullptr, true, false, false}, {true, "", true, false, false},
        {true, "Mira", false, true, false},  {true, "Mira", true, true, true},
    };
    // One screen serves all the rows, so each Refresh also has to undo what the row before it left
    // visible.
    SocialProfileScreen* screen = OpenProfile();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.name ? c.name : "<none>") + (c.signedIn ? " signed in" : " signed out") +
                     (c.picture ? " with picture" : ""));
        // A sprite from before shows whether a refresh that is not named leaves the image alone.
        KestrumEngine::Sprite* before = KestrumEngine::Sprite::Create(
            KestrumEngine::Texture2D::New(2, 2), KestrumEngine::Rect(0, 0, 2, 2), KestrumEngine::Vector2(0.5f, 0.5f));
        screen->avatar->set_sprite(before);
        SocialLogin::loggedIn = c.signedIn;
        SetAccount(c.name, c.picture);
        // Refresh is called directly, so this test does not depend on which events reach the
        // screen.
        screen->Refresh();
        EXPECT_EQ(GreetingShown(screen), c.greetingShown);
        EXPECT_EQ(screen->avatarFrame->get_activeSelf(), c.frameShown);
        KestrumEngine::Sprite* after = screen->avatar->get_sprite();
        if (!c.greetingShown)
        {
            EXPECT_EQ(after, before) << "the image is left as it was";
            // The checks below apply to a shown greeting only; in the other rows the old sprite
            // must survive untouched.
            continue;
        }
        EXPECT_EQ(Greeting(screen), "Hello, Mira!");
        if (!c.picture)
        {
            // Clearing matters when accounts change: without it, a named account that has no
            // picture would keep showing the previous sprite.
            EXPECT_FALSE(Object::op_Implicit(after)) << "no picture clears the image";
            continue;
        }
        ASSERT_TRUE(Object::op_Implicit(after));
        EXPECT_NE(after, before);
        // The sprite must use the account's own texture and cover all of it, hence the 8 by 4
        // rectangle checked next.
        EXPECT_EQ(after->get_texture(), m_Session->get_Account()->get_Picture());
        EXPECT_EQ(after->get_rect().width, 8.0f);
        EXPECT_EQ(after->get_rect().height, 4.0f);
    }
}

TEST_F(SocialScreensTest, TheProfileRedrawsOnTheLoginEventsAndTheCurrentSessionOnly)
{
    SocialProfileScreen* screen = OpenProfile();
    SetAccount("Mira", false);
    // The account already has a name, so the missing login is the only thing that keeps the
    // greeting hidden.
    ASSERT_FALSE(GreetingShown(screen));

    // Each case signs in quietly, then raises one event: only the ones that count redraw.
    auto* other = SessionBase::New(BackendProfile::New(SocialWord("other"), SocialWord("Other")), false);
    // The lambdas invoke the login events without a null check, which works only while the open
    // screen is listening. Of the state codes tried, just 1 redraws. The LoggedOut row still
    // brings up the greeting, because the redraw goes by the loggedIn flag and not by which event
    // was raised.
    const struct
    {
        const char* what;
        std::function<void()> raise;
        bool redraws;
    } cases[] = {
        {"another session changed", [&] { SessionBase::RaiseChanged(other); }, false},
        {"the current session changed", [&] { SessionBase::RaiseChanged(m_Session); }, true},
        {"logged in", [] { SocialLogin::LoggedIn->Invoke(true); }, true},
        {"logged out flag", [] { SocialLogin::LoggedOut->Invoke(true); }, true},
        {"state code 0", [] { SocialLogin::LoginStateChanged->Invoke(0); }, false},
        {"state code 2", [] { SocialLogin::LoginStateChanged->Invoke(2); }, false},
        {"state code 1", [] { SocialLogin::LoginStateChanged->Invoke(1); }, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each round first hides the greeting with a signed-out refresh. The flag is then set
        // without raising anything, so a greeting that appears can come only from the event under
        // test. For the other session the flag is true as well, yet the greeting stays hidden.
        SocialLogin::loggedIn = false;
        screen->Refresh();
        ASSERT_FALSE(GreetingShown(screen));
        SocialLogin::loggedIn = true;
        c.raise();
        EXPECT_EQ(GreetingShown(screen), c.redraws);
    }

    // Disabled, the screen has let go of all four events.
    screen->get_gameObject()->SetActive(false);
    // Removing the last listener from a delegate leaves null, so these four checks show that
    // nothing stayed attached. A listener left behind would be called on a screen that is no
    // longer shown.
    EXPECT_EQ(SessionBase::Changed, nullptr);
    EXPECT_EQ(SocialLogin::LoggedIn, nullptr);
    EXPECT_EQ(SocialLogin::LoggedOut, nullptr);
    EXPECT_EQ(SocialLogin::LoginStateChanged, nullptr);
}

class LoginPromptTest : public SocialScreensTest
{
protected:
    // This only delivers the prompt's object; the test must have asked for the prompt first,
    // through Open or OpenAndWait. The host is inactive until the flags are set, as in
    // OpenProfile.
    LoginPromptScreen* ArrivePrompt()
    {
        GameObject* host = DestroyedAtTearDown(GameObject::New(SocialWord("Login Prompt")));
        host->SetActive(false);
        auto* screen = host->AddComponent<LoginPromptScreen>();
        screen->keepSceneLoaded = true;
        screen->unloadUnusedAssets = false;
        host->SetActive(true);
        Frame();
        return screen;
    }
};

TEST_F(LoginPromptTest, ALoginClosesThePromptAndTheWaitingOpenerEndsOnTheNextFrame)
{
    // The wait is stepped by hand: MoveNext returns true while the opener still has to wait, and
    // false once it may go on.
    corvane::IteratorBlock* wait = LoginPromptScreen::OpenAndWait();
    EXPECT_TRUE(wait->MoveNext()) << "the prompt is opened and waited for";
    EXPECT_EQ(m_SceneLoads.LoadsOf(LoginPromptScreen::kSceneName), 1);
    LoginPromptScreen* screen = ArrivePrompt();
    ASSERT_TRUE(ScreenLoader::IsOpen(screen));
    ASSERT_NE(SocialLogin::LoggedIn, nullptr) << "the open prompt follows the login";

    // Logged out, neither the login event nor the check closes it.
    SocialLogin::LoggedIn->Invoke(false);
    screen->CloseIfLoggedIn();
    EXPECT_TRUE(ScreenLoader::IsOpen(screen));
    // The prompt is still open, so another step of the wait must not end it.
    EXPECT_TRUE(wait->MoveNext());

    // The flag is set before the event is raised, so a handler that looks at the login state
    // already finds it true.
    SocialLogin::loggedIn = true;
    SocialLogin::LoggedIn->Invoke(true);
    EXPECT_FALSE(ScreenLoader::IsOpen(screen));
    EXPECT_EQ(SocialLogin::LoggedIn, nullptr) << "the closed prompt dropped its listener";
    // The wait is not told about the closing; it finds out at its next step.
    EXPECT_FALSE(wait->MoveNext()) << "the opener's wait ends";
}

TEST_F(LoginPromptTest, TheCloseButtonClosesAFrameLaterWithFalseAndLaterLoginsLeaveTheScreenAlone)
{
    auto* args = kestrum::test::TaggedArgs::New("prompt");
    // The list of answers is static, so entries from an earlier test have to go before this one
    // compares it.
    kestrum::test::TaggedArgs::s_Heard.clear();
    LoginPromptScreen::Open(args);
    LoginPromptScreen* screen = ArrivePrompt();
    // The closing is only scheduled here, and the Frame call below carries it out.
    screen->CloseNextFrame();
    EXPECT_TRUE(ScreenLoader::IsOpen(screen)) << "not in the same frame";
    Frame();
    EXPECT_FALSE(ScreenLoader::IsOpen(screen));
    // The args note their tag and the result they were given: tag "prompt" closed with false
    // becomes "prompt false".
    EXPECT_EQ(kestrum::test::TaggedArgs::s_Heard, std::vector<std::string>{"prompt false"});
    EXPECT_EQ(SocialLogin::LoggedIn, nullptr);

    // A later login reaches nothing of the closed screen.
    SocialLogin::loggedIn = true;
    // The login flag is now true, the very condition that closes an open prompt. On the closed one
    // it must do nothing, or the opener would get a second answer.
    screen->CloseIfLoggedIn();
    EXPECT_EQ(kestrum::test::TaggedArgs::s_Heard.size(), 1u) << "the opener is told once";
}

// The percentage is value times 100 over target, held between 0 and 100: 50 of 200 gives 25, and
// 900 of 200 would be 450 but gives 100. A zero target gives 100 for 7 and 0 for -7. Being reached
// is a separate question, value at least target, so 0 of 0 counts as reached although its
// percentage is 0.
TEST(AchievementDefinitionTest, PercentIsCappedAtAHundredAndNothingBelowZeroOrForZeroOverZero)
{
    const struct
    {
        int32_t target;
        int64_t value;
        double percent;
        bool reached;
    } cases[] = {
        {200, 50, 25.0, false},     {200, 200, 100.0, true}, {200, 900, 100.0, true}, {200, -5, 0.0, false},
        {3, 1, 100.0 / 3.0, false}, {0, 7, 100.0, true},     {0, 0, 0.0, true},       {0, -7, 0.0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.value) + " of " + std::to_string(c.target));
        auto* definition = AchievementDefinition::New(corvane::String::New("ach.kills"), c.target);
        // One third of a hundred has no exact binary form, so the comparison allows for the last
        // bits of rounding.
        EXPECT_DOUBLE_EQ(definition->GetPercent(c.value), c.percent);
        EXPECT_EQ(definition->IsReached(c.value), c.reached);
    }
}

// Adds a config whose Game Center name is the localized "gamecenter.name", which the base
// fixture's texts turn into "Game Hall". The achievement list is left for the test that needs it.
class AchievementsScreenTest : public SocialScreensTest
{
protected:
    void SetUp() override
    {
        SocialScreensTest::SetUp();
        auto* config = KestrumEngine::ScriptableObject::CreateInstance<GameConfig>();
        auto* gameCenter = KestrumEngine::ScriptableObject::CreateInstance<GameCenterConfig>();
        gameCenter->displayText = GameCenterText::New(LocalizedString::New(SocialWord("gamecenter.name")));
        config->gameCenterConfig = gameCenter;
        GameConfig::instance = config;
    }

    // Works like OpenProfile: request, inactive host, wiring, then activation. It can be called
    // several times in one test, as long as the previous screen was closed.
    AchievementsScreen* OpenAchievements()
    {
        AchievementsScreen::Open();
        GameObject* host = DestroyedAtTearDown(GameObject::New(SocialWord("Achievements")));
        host->SetActive(false);
        auto* screen = host->AddComponent<AchievementsScreen>();
        screen->keepSceneLoaded = true;
        screen->unloadUnusedAssets = false;
        screen->titleText = Child("Title", host)->AddComponent<::Text>();
        screen->statusText = Child("Status", host)->AddComponent<::Text>();
        // The screen holds this one as a transform, so tests go through get_gameObject to read
        // whether it is active.
        screen->signInObject = Child("Sign In", host)->get_transform();
        screen->achievementsButton = Child("Achievements", host)->AddComponent<Button>();
        screen->leaderboardButton = Child("Leaderboard", host)->AddComponent<Button>();
        host->SetActive(true);
        Frame();
        return screen;
    }
};

TEST_F(AchievementsScreenTest, SignedOutOnlyTheSignInShowsAndSignedInTheStatusAndBothButtons)
{
    // The signed-out pass has to come first, because the sign-in made in the second pass stays
    // until the next reset.
    for (bool signedIn : {false, true})
    {
        SCOPED_TRACE(signedIn ? "signed in" : "signed out");
        if (signedIn)
            kestrum::test::SignInGameCenterPlayer("G:1");
        AchievementsScreen* screen = OpenAchievements();
        EXPECT_EQ(screen->titleText->get_text()->ToUtf8(), "Game Hall");
        // The status text is filled in even when signed out; only its object is hidden then.
        EXPECT_EQ(screen->statusText->get_text()->ToUtf8(), "Signed in to Game Hall");
        EXPECT_EQ(screen->signInObject->get_gameObject()->get_activeSelf(), !signedIn);
        EXPECT_EQ(screen->statusText->get_gameObject()->get_activeSelf(), signedIn);
        EXPECT_EQ(screen->achievementsButton->get_interactable(), signedIn);
        EXPECT_EQ(screen->leaderboardButton->get_interactable(), signedIn);
        // Closing at once lets the next pass open a new screen that reads the changed sign-in
        // state from the start.
        screen->CloseNow(false);
    }
}

TEST_F(AchievementsScreenTest, BothViewButtonsCloseTheScreenAndShowTheViewOnlyWhenSignedIn)
{
    // The signed-out rows come first because a sign-in carries over to the rows after it.
    const struct
    {
        bool signedIn;
        bool leaderboard;
        const char* logged;
    } cases[] = {
        {false, false, GameCenterService::kShowingAchievements},
        {false, true, GameCenterService::kShowingLeaderboards},
        {true, false, GameCenterService::kShowingAchievements},
        {true, true, GameCenterService::kShowingLeaderboards},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.leaderboard ? "leaderboard" : "achievements") + (c.signedIn ? " signed in" : ""));
        // The player signs in once, at the first row that needs it; the last row finds the sign-in
        // already made.
        if (c.signedIn && !GameCenterService::get_IsAuthenticated())
            kestrum::test::SignInGameCenterPlayer("G:1");
        // Log entries pile up over the rows, so the check takes the difference: one new entry when
        // signed in, none otherwise.
        const int before = EntriesContaining(c.logged);
        auto* args = kestrum::test::TaggedArgs::New("view");
        kestrum::test::TaggedArgs::s_Heard.clear();
        AchievementsScreen* screen = OpenAchievements();
        screen->SetArgs(args);
        if (c.leaderboard)
            screen->ShowLeaderboards();
        else
            screen->ShowAchievements();
        // The screen closes in all four rows, so a player who is not signed in also leaves it,
        // just without a view appearing.
        EXPECT_FALSE(ScreenLoader::IsOpen(screen));
        EXPECT_EQ(EntriesContaining(c.logged) - before, c.signedIn ? 1 : 0);
    }
}

TEST_F(AchievementsScreenTest, ASuccessfulSignInReportsTheProgressAgainAndTheListenerIsMadeOnce)
{
    auto data = std::make_unique<kestrum::test::InstalledGameData>();
    PlayerProgress* progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
    // The progress becomes the current run's, which is where the sign-in handler finds the stage
    // to report.
    kestrum::test::InstalledGameData::Run(progress);

    kestrum::test::StartUnansweredGameCenterSignIn();
    AchievementsScreen* screen = OpenAchievements();
    screen->SignIn();
    // The pointer is kept so that the second SignIn can be compared with it. Equal pointers mean
    // the same listener object, not merely an equal one.
    GameCenterSignInDone* listener = AchievementsScreen::signInListener;
    ASSERT_NE(listener, nullptr);
    screen->SignIn();
    EXPECT_EQ(AchievementsScreen::signInListener, listener) << "one listener for the run";
    // The service must hold that same object as its callback, or the answer to the sign-in would
    // not reach the screen's handler.
    EXPECT_EQ(GameCenterService::authCallback, listener);

    // A failed sign-in reports nothing; a good one reports the highest stage to the leaderboard.
    kestrum::test::SignInGameCenterPlayer("G:1");
    const int reportsBefore = EntriesContaining(GameCenterService::kReportingScore);
    // The handler is static and is called directly here, so both answers can be tried without the
    // platform giving them.
    AchievementsScreen::OnSignIn(false);
    EXPECT_EQ(EntriesContaining(GameCenterService::kReportingScore), reportsBefore);
    AchievementsScreen::OnSignIn(true);
    EXPECT_EQ(EntriesContaining(GameCenterService::kReportingScore), reportsBefore + 1);

    // The run lets go of the progress before its models are released, so nothing current points at
    // released objects.
    kestrum::test::InstalledGameData::Run(nullptr);
    kestrum::test::ReleaseModels(progress);
}

// What the platform holds for the achievement: its percentage, or -2 when nothing was reported.
double ReportedPercent(const char* id)
{
    // The value -2 lies outside the 0 to 100 that a report can hold, so a missing record cannot
    // pass for one reported at 0.
    if (GameCenterService::achievements == nullptr)
        return -2.0;
    for (auto* record : *GameCenterService::achievements)
        if (record != nullptr && record->get_id()->ToUtf8() == id)
            return record->get_percentCompleted();
    return -2.0;
}

TEST_F(AchievementsScreenTest, ASignInReportsEveryAchievementCompleteOrByItsPercentOfTheTarget)
{
    auto data = std::make_unique<kestrum::test::InstalledGameData>();
    PlayerProgress* progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
    kestrum::test::InstalledGameData::Run(progress);
    // Stage 25 is 25 percent of the target 100 and well past the target 10, so one value covers
    // both a partial and a complete report.
    progress->get_StageProgress()->highestStage = 25;
    // The 250 taps do the same for the tap targets: 250 of 1000 is 25 percent, and 250 of 200 is
    // over the target and reported as 100.
    for (int i = 0; i < 250; ++i)
        progress->get_TimedState()->CountTap();
    const struct
    {
        const char* id;
        int32_t target;
        double percent;
    } cases[] =
        {
            {"achievement.stage100", 100, 25.0},  {"achievement.stage10", 10, 100.0},
            {"achievement.taps1000", 1000, 25.0}, {"achievement.taps200", 200, 100.0},
            {"achievement.friends3", 3, -2.0}, // the game counts no friends: left unreported
        };
    auto* definitions = corvane::Array<AchievementDefinition*>::New(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
        (*definitions)[static_cast<int64_t>(i)] = AchievementDefinition::New(SocialWord(cases[i].id), cases[i].target);
    // The list must be in the config before OnSignIn runs, since the handler's reports are built
    // from it.
    GameConfig::instance->gameCenterConfig->achievements = definitions;

    kestrum::test::SignInGameCenterPlayer("G:1");
    AchievementsScreen::OnSignIn(true);
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ReportedPercent(c.id), c.percent) << c.id;
    // Only the friends entry has no measure, so the message is logged exactly once; the other four
    // are reported without it.
    EXPECT_EQ(EntriesContaining(Achievements::kNoMeasureMessage), 1);

    kestrum::test::InstalledGameData::Run(nullptr);
    kestrum::test::ReleaseModels(progress);
}
}

/*
 * Drives a comic player with injected touches and fixed frames of 0.05 s, and checks its speed,
 * its paused state, its events and when its object is destroyed. Touches go through the input
 * manager during Frame, so a tap takes two frames and moves the clock by 0.1 s, which matters
 * wherever a test counts time. ComicEventNoter listens to the static events and writes to
 * g_ComicEvents, which SetUp empties. NewComic remembers one host in m_Host, so a test that makes
 * several comics must see the earlier one destroyed first.
 */
#include "Classes/Kestrum/ShellState.h"
#include "Game/Base/GameAssembly.h"
#include "Game/Views/Creatures/Comics/ComicPlayer.h"
#include "Platform/Corvane/String.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Settings/Input/InputManager.h"
#include "Runtime/Settings/ScreenManager.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/ScriptAPI/EngineManagerScope.h"
#include "Tests/Support/FakePlayerLoop.h"
#include "Tests/Support/FixedScreen.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/InjectedTouches.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace comic_player_tests
{
using KestrumEngine::GameObject;

// Shared by the noter's handlers and the tests; the order of entries is the order in which the
// events were raised.
std::vector<std::string> g_ComicEvents;

// Notes the comic player's class-level events while it lives.
class ComicEventNoter : public corvane::Object
{
    CORVANE_CLASS(ComicEventNoter, corvane::Object)

public:
    void OnStarted(ComicPlayer*) { g_ComicEvents.push_back("started"); }
    void OnFinished(ComicPlayer*) { g_ComicEvents.push_back("finished"); }
    void OnPaused(ComicPlayer*) { g_ComicEvents.push_back("paused"); }
    void OnResumed(ComicPlayer*) { g_ComicEvents.push_back("resumed"); }
};

// A comic on an object with an animator, real touches on a 320x480 screen and frames of 0.05 s.
class ComicPlayerTest : public kestrum::test::GameFixture
{
protected:
    static constexpr float kFrameSeconds = 0.05f;

    void SetUp() override
    {
        GameFixture::SetUp();
        // Ends the base fixture's loop before the new one is built. Assigning alone would create
        // the second loop while the first still existed.
        m_Loop.reset();
        m_Loop = std::make_unique<kestrum::test::FakePlayerLoop>(kFrameSeconds, kFrameSeconds);
        m_Input.emplace(kInputManagerSlot);
        // The screen manager and version flags are process-wide, so their earlier values are kept
        // for TearDown to put back.
        m_PreviousScreen = GetScreenManager();
        SetScreenManager(&m_Screen);
        m_PreviousFlags = OSVersionFlags;
        OSVersionFlags = OSVersionFlagsFromVersion("10.0");
        // Created after the input manager and the screen are in place, and released before them in
        // TearDown.
        m_Touches.emplace(m_View);
        auto* noter = static_cast<ComicEventNoter*>(corvane::NewObject(corvane::ClassOf<ComicEventNoter>()));
        // Assigns the delegate instead of adding to it, so whatever listened before is dropped.
        // The handler is looked up by name with one parameter, which is the comic.
        const auto listen = [noter](ComicPlayerEvent*& event, const char* method) {
            event = static_cast<ComicPlayerEvent*>(
                System::MulticastDelegate::New(corvane::ClassOf<ComicPlayerEvent>(), noter,
                                               *corvane::ClassOf<ComicEventNoter>().FindMethod(method, 1)));
        };
        listen(ComicPlayer::Started, "OnStarted");
        listen(ComicPlayer::Finished, "OnFinished");
        listen(ComicPlayer::Paused, "OnPaused");
        listen(ComicPlayer::Resumed, "OnResumed");
        g_ComicEvents.clear();
    }
    void TearDown() override
    {
        ComicPlayer::Started = ComicPlayer::Finished = ComicPlayer::Paused = ComicPlayer::Resumed = nullptr;
        // A test may already have had the object destroyed by Finish. The pointer is then still
        // set but the engine's check gives false, so it isn't destroyed twice.
        if (m_Host != nullptr && KestrumEngine::Object::op_Implicit(m_Host))
            KestrumEngine::Object::DestroyImmediate(m_Host);
        m_Touches.reset();
        OSVersionFlags = m_PreviousFlags;
        SetScreenManager(m_PreviousScreen);
        m_Input.reset();
        GameFixture::TearDown();
    }
    // The comic in the tap mode, started by its first frame.
    ComicPlayer* NewComic(int32_t tapMode, bool needsPermission = false)
    {
        m_Host = GameObject::New(corvane::String::New("Comic"));
        // Kept inactive until the mode and permission are set, so the comic starts with the values
        // of the test and not with its defaults.
        m_Host->SetActive(false);
        m_Host->AddComponent<KestrumEngine::Animator>();
        ComicPlayer* comic = m_Host->AddComponent<ComicPlayer>();
        comic->tapMode = tapMode;
        comic->speedUpNeedsPermission = needsPermission;
        m_Host->SetActive(true);
        // The comic starts in its first frame; without this the animator would not be found yet
        // and "started" would not be noted.
        Frame();
        return comic;
    }
    void Frame() { kestrum::test::RunInputFrame(**m_Input, *m_Loop, kFrameSeconds); }
    // A finger down in one frame and up in the next.
    void Tap()
    {
        // Each "frame" entry calls Frame, so the press and the release are seen in separate
        // frames.
        m_Touches->Run({"touch-down 1 100 100", "frame", "touch-up 1 100 100", "frame"}, [this] { Frame(); });
    }
    float Speed(ComicPlayer* comic) { return comic->animator->get_speed(); }

    kestrum::test::FixedScreen m_Screen{320, 480};
    shell::View m_View{shell::Rect{0, 0, 320.0, 480.0}};
    // Optionals let SetUp and TearDown choose exactly when the input manager and the touches begin
    // and end.
    std::optional<kestrum::test::EngineManagerScope<InputManager>> m_Input;
    std::optional<kestrum::test::InjectedTouches> m_Touches;
    ScreenManager* m_PreviousScreen = nullptr;
    OSVersionFlagsRecord m_PreviousFlags;
    GameObject* m_Host = nullptr;
};

TEST_F(ComicPlayerTest, ATapInsideTheGuardAfterAPauseIsIgnoredAndALaterOneResumesOnce)
{
    ComicPlayer* comic = NewComic(ComicPlayer::kTapsContinue);
    EXPECT_EQ(g_ComicEvents, std::vector<std::string>{"started"});
    EXPECT_NE(comic->animator, nullptr) << "found on the object";
    comic->PausePanel();
    EXPECT_TRUE(comic->get_Paused());
    EXPECT_EQ(Speed(comic), 0.0f);
    Tap(); // down at 0.05 s, up at 0.1 s after the pause
    EXPECT_TRUE(comic->get_Paused()) << "within the 0.1 s guard";
    // The first tap ended at 0.1 s and this frame brings the time to 0.15 s, so the next press
    // comes at 0.2 s, clearly past the guard of 0.1 s.
    Frame();
    Tap(); // down at 0.2 s
    EXPECT_FALSE(comic->get_Paused());
    EXPECT_EQ(Speed(comic), 1.0f);
    // A third tap on a playing comic must neither raise a second "resumed" nor change the speed.
    Tap();
    EXPECT_EQ(g_ComicEvents, (std::vector<std::string>{"started", "paused", "resumed"}))
        << "one resume; taps while playing do nothing in mode 0";
    EXPECT_EQ(Speed(comic), 1.0f);
}

TEST_F(ComicPlayerTest, InModeTwoATapResumesAPausedPanelAndOnlyTheNextTapSpeedsUp)
{
    ComicPlayer* comic = NewComic(ComicPlayer::kTapsContinueAndSpeedUp);
    // Without a guard the very first tap after the pause counts, although its press comes only
    // 0.05 s later.
    comic->resumeGuard = 0.0f;
    comic->PausePanel();
    Tap();
    EXPECT_FALSE(comic->get_Paused());
    EXPECT_EQ(Speed(comic), 1.0f) << "the resuming tap does not speed up";
    // The comic is playing now, so the same gesture has the other meaning and the speed goes from
    // 1 to 10.
    Tap();
    EXPECT_EQ(Speed(comic), 10.0f);
    comic->NormalSpeed();
    EXPECT_EQ(Speed(comic), 1.0f);
}

TEST_F(ComicPlayerTest, SpeedingUpWaitsForThePermissionEventWhereTheComicNeedsIt)
{
    // The speed after a tap without permission: 10 where none is needed, 1 where it is. Once
    // AllowSpeedUp has been called both rows expect 10.
    const struct
    {
        bool needsPermission;
        float speedBeforeAllowing;
    } cases[] = {{false, 10.0f}, {true, 1.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.needsPermission);
        ComicPlayer* comic = NewComic(ComicPlayer::kTapsSpeedUp, c.needsPermission);
        Tap();
        EXPECT_EQ(Speed(comic), c.speedBeforeAllowing);
        comic->AllowSpeedUp();
        Tap();
        EXPECT_EQ(Speed(comic), 10.0f);
        // Back to normal speed first, so that the value read after the next tap comes from that
        // tap and not from the earlier one. ResetSpeedUp then withdraws the permission, which
        // makes a difference only in the second row.
        comic->NormalSpeed();
        comic->ResetSpeedUp();
        Tap();
        EXPECT_EQ(Speed(comic), c.speedBeforeAllowing) << "the permission was taken back";
        comic->PausePanel();
        EXPECT_FALSE(comic->get_Paused()) << "mode 1 never pauses";
        // NewComic overwrites m_Host, so each row destroys its own object. The null keeps TearDown
        // from touching it again after the last row.
        KestrumEngine::Object::DestroyImmediate(m_Host);
        m_Host = nullptr;
    }
}

TEST_F(ComicPlayerTest, FinishDestroysTheObjectAtOnceWithoutADelayAndADelayLater)
{
    ComicPlayer* comic = NewComic(ComicPlayer::kTapsContinue);
    // Even with no delay the object is checked only after a frame has run.
    comic->destroyDelay = 0.0f;
    comic->Finish();
    Frame();
    EXPECT_FALSE(KestrumEngine::Object::op_Implicit(m_Host)) << "gone by the end of the frame";
    EXPECT_EQ(g_ComicEvents, (std::vector<std::string>{"started", "finished"}));

    comic = NewComic(ComicPlayer::kTapsContinue);
    comic->destroyDelay = 1.0f;
    comic->Finish();
    // At 0.05 s a frame, 19 frames make 0.95 s, just short of the delay of 1 s. The two further
    // frames reach 1.05 s, which leaves room for rounding in the summed time.
    for (int frame = 0; frame < 19; ++frame)
        Frame();
    EXPECT_TRUE(KestrumEngine::Object::op_Implicit(m_Host)) << "0.95 s later";
    Frame();
    Frame();
    EXPECT_FALSE(KestrumEngine::Object::op_Implicit(m_Host)) << "after 1 s";

    comic = NewComic(ComicPlayer::kTapsContinue);
    // The object outlives Finish here, so TearDown is what destroys it.
    comic->destroyOnFinish = false;
    comic->Finish();
    Frame();
    EXPECT_TRUE(KestrumEngine::Object::op_Implicit(m_Host)) << "kept when it is not to be destroyed";
}
}

// The four handlers must be listed, since SetUp finds them by name and uses the lookup result
// directly.
CORVANE_DEFINE_CLASS(comic_player_tests::ComicEventNoter, GameAssembly, "Tests", "ComicEventNoter",
                     corvane::kClassPublic, CORVANE_METHOD(OnStarted), CORVANE_METHOD(OnFinished),
                     CORVANE_METHOD(OnPaused), CORVANE_METHOD(OnResumed))

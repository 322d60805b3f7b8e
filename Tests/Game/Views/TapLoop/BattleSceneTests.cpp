/*
 * Runs a TapInput among the objects it drives and checks how the battle scene answers the game's
 * events: hits, shown contents, pickups, advertisements, offline earnings and stage runs. Much of
 * this travels through static delegates, so BattleListener is attached before the base SetUp
 * starts the scene, and TearDown empties the delegates again. A test raises an event or calls the
 * input, steps game time with Frame where a timer matters, and reads the outcome from the scene,
 * the player's progress or ScreenLoader.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Ads/AdMediationClient.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/OfflineEarnings.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/RenderSettingsSnapshot.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Model/Screens/ScreenEntry.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Model/TapLoop/TapHit.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/Creatures/HeroViews/HeroSlot.h"
#include "Game/Views/SceneFlow/PanelVisibility.h"
#include "Game/Views/Scenes/Views/LootDrop.h"
#include "Game/Views/Screens/ColourSource.h"
#include "Game/Views/Screens/RecordRewardScreen.h"
#include "Game/Views/Screens/SceneContent.h"
#include "Game/Views/Screens/StepBehaviour.h"
#include "Game/Views/Screens/TapFlashRing.h"
#include "Game/Views/Screens/WelcomeBackScreen.h"
#include "Game/Views/TapLoop/TapInput.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Rendering/SpriteRenderer.h"
#include "ScriptAPI/UI/CanvasGroup.h"
#include "Tests/Game/Views/TapLoop/TapSceneTest.h"
#include "Tests/ScriptAPI/EngineManagerScope.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

// The battle scene around the touches: flashes of hits, the scene tint, the hero slots, the input
// wait on the game clock and the offline-earnings offer at start.

namespace battle_scene_tests
{
using KestrumEngine::Color;
using KestrumEngine::GameObject;
using KestrumEngine::Vector3;

// Notes what the battle scene tells.
class BattleListener : public corvane::Object
{
    CORVANE_CLASS(BattleListener, corvane::Object)

    static void OnStarted() { ++s_Started; }
    static void OnColour(Color colour) { s_Colours.push_back(colour); }
    static void OnClosed(bool result) { s_Closed.push_back(result); }
    static void OnApplied(RenderSettingsSnapshot* settings) { s_Applied.push_back(settings); }

    // Static, since the handlers have no object to write to. The notes would therefore outlive a
    // test, and SetUp empties them.
    static inline int s_Started = 0;
    static inline std::vector<RenderSettingsSnapshot*> s_Applied;
    static inline std::vector<Color> s_Colours;
    static inline std::vector<bool> s_Closed;
};

// A step that only counts its starts.
class CountingStep : public StepBehaviour
{
    CORVANE_CLASS(CountingStep, StepBehaviour)

    StepKind get_Kind() override { return StepKind::Tutorial; }
    // Ends as soon as it is run, so a started step has nothing that could keep it running.
    corvane::Enumerator Run() override { co_return; }
    // Counts how often the step is asked, whatever the answer; the base class still decides
    // whether it may start.
    bool CanStart() override
    {
        ++starts;
        return StepBehaviour::CanStart();
    }

    int32_t starts = 0;
};
}

// The handlers are listed here because Handler looks them up by name and argument count, so a new
// handler needs its own entry before it can be attached.
CORVANE_DEFINE_CLASS(battle_scene_tests::BattleListener, GameAssembly, "Tests", "BattleListener", corvane::kClassPublic,
                     CORVANE_METHOD(OnStarted), CORVANE_METHOD(OnColour), CORVANE_METHOD(OnClosed),
                     CORVANE_METHOD(OnApplied))
CORVANE_DEFINE_CLASS(battle_scene_tests::CountingStep, GameAssembly, "Tests", "CountingStep", corvane::kClassPublic,
                     CORVANE_FIELD(starts, corvane::kFieldPublic), CORVANE_METHOD(CanStart))

namespace battle_scene_tests
{
// Makes a delegate of type Event from the BattleListener method with this name and argument count.
// The target is null because the methods are static. The compiler does not compare the method's
// parameters with Event's, so the caller has to pick a matching pair, such as SceneColorEvent with
// OnColour and 1.
template<class Event>
Event* Handler(const char* method, int arguments)
{
    return static_cast<Event*>(System::MulticastDelegate::New(
        corvane::ClassOf<Event>(), nullptr, *corvane::ClassOf<BattleListener>().FindMethod(method, arguments)));
}

// The screen registry starts over: no screen known, none asked for.
void ForgetScreens()
{
    // The tests take an entry found by GetEntry as proof that a screen was opened, so one left
    // over from an earlier case would count as opened again.
    ScreenLoader::entries = nullptr;
    ScreenLoader::pendingRequests = nullptr;
    ScreenLoader::openScreens = nullptr;
    // Cleared together with the LateTicked delegate: if only the delegate were emptied, the loader
    // would still count as subscribed.
    ScreenLoader::subscribed = false;
    SessionClock::LateTicked = nullptr;
}

// The battle scene's tap input with three hero slots (the line-up's third one, at world height
// 200, is the hero line), a ring of two flashes, an automatic-hit area above the line, two tinted
// sprites, a wait panel and a start step. The screen shows world units as pixels.
class BattleSceneTest : public tap_scene_tests::TapSceneTest
{
protected:
    // Follows from PrepareTapInput, which puts slot i at height 100 + 50 * i: the third slot, i =
    // 2, lies at 200. The two have to change together.
    static constexpr float kHeroLineHeight = 200.0f;

    // The base SetUp comes last because the scene starts within it: by then the handlers have to
    // be attached and the notes empty, or the Started call would be missed or miscounted.
    void SetUp() override
    {
        BattleListener::s_Started = 0;
        BattleListener::s_Colours.clear();
        BattleListener::s_Closed.clear();
        BattleListener::s_Applied.clear();
        TapInput::Started = Handler<System::Action>("OnStarted", 0);
        TapInput::ColorChanged = Handler<SceneColorEvent>("OnColour", 1);
        tap_scene_tests::TapSceneTest::SetUp();
    }
    // These delegates and instances are static, so whatever stayed in them would reach into the
    // next test.
    void TearDown() override
    {
        TapInput::Started = nullptr;
        TapInput::ColorChanged = nullptr;
        SceneContent::Enabled = nullptr;
        SceneContent::Shown = nullptr;
        RenderSettingsSnapshot::Applied = nullptr;
        GameConfig::instance = nullptr;
        OfflineEarnings::Ready = nullptr;
        StagePlay::LocationAttached = nullptr;
        AdMediationClient::ClearHandlers();
        // The scene colour is static too. It returns to white only after ColorChanged is emptied,
        // so no listener hears of it.
        TapInput::set_SceneColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
        ForgetScreens();
        tap_scene_tests::TapSceneTest::TearDown();
    }

    // The offline-earnings screen's scene counts as built, so opening it starts a load.
    kestrum::test::NotedSceneLoads m_SceneLoads;

    // Fills the input before it starts, since the start already reads the third slot for the hero
    // line and tries the start step.
    void PrepareTapInput(TapInput* input) override
    {
        input->heroSlots = corvane::Array<HeroSlot*>::New(3);
        for (int32_t i = 0; i < 3; ++i)
        {
            HeroSlot* slot = NewObject("Hero slot")->AddComponent<HeroSlot>();
            slot->heroId = i;
            slot->get_transform()->set_position(Vector3(100.0f, 100.0f + 50.0f * static_cast<float>(i), 0.0f));
            (*input->heroSlots)[i] = slot;
        }
        m_Flashes = NewObject("Flashes")->AddComponent<TapFlashRing>();
        m_Flashes->flashes = corvane::Array<KestrumEngine::SpriteRenderer*>::New(2);
        for (int32_t i = 0; i < 2; ++i)
            (*m_Flashes->flashes)[i] = NewObject("Flash")->AddComponent<KestrumEngine::SpriteRenderer>();
        // Called by hand now that the array holds its two sprites; a wake at AddComponent would
        // have found no array yet.
        m_Flashes->Awake();
        input->tapFlashes = m_Flashes;
        GameObject* area = NewObject("Automatic hits");
        area->get_transform()->set_position(Vector3(160.0f, 400.0f, 0.0f));
        // The collider keeps its default size of one unit, so it spans 159.5 to 160.5 across and
        // 399.5 to 400.5 in height, well above the hero line.
        input->autoHitArea = area->AddComponent<KestrumEngine::BoxCollider2D>();
        input->tintedSprites = corvane::Array<KestrumEngine::SpriteRenderer*>::New(2);
        for (int32_t i = 0; i < 2; ++i)
            (*input->tintedSprites)[i] = NewObject("Tinted")->AddComponent<KestrumEngine::SpriteRenderer>();
        GameObject* wait = NewObject("Wait panel");
        wait->AddComponent<KestrumEngine::CanvasGroup>();
        m_WaitPanel = wait->AddComponent<PanelVisibility>();
        input->waitPanel = m_WaitPanel;
        m_Step = NewObject("Start step")->AddComponent<CountingStep>();
        input->startStep = m_Step;
    }

    // A hit of the kind and damage at the screen point, told as the tap model tells its hits.
    void Hit(int32_t kind, double damage, float x, float y)
    {
        TapHit* hit = TapHit::New(kind, kind == 2, damage);
        hit->screenX = x;
        hit->screenY = y;
        // A fatal assertion leaves only this helper and not the test that called it; here it keeps
        // Invoke away from a null delegate.
        ASSERT_NE(TapModel::TapDamage, nullptr);
        TapModel::TapDamage->Invoke(hit);
    }
    int ShowingFlashes()
    {
        int showing = 0;
        for (int32_t i = 0; i < m_Flashes->flashes->get_Length(); ++i)
            showing += m_Flashes->IsShowing(i) ? 1 : 0;
        return showing;
    }
    // The screen height whose world point lies exactly on the hero line.
    float HeroLineScreenY() { return m_Camera->WorldToScreenPoint(Vector3(100.0f, kHeroLineHeight, 0.0f)).y; }

    TapFlashRing* m_Flashes = nullptr;
    PanelVisibility* m_WaitPanel = nullptr;
    CountingStep* m_Step = nullptr;
};

TEST_F(BattleSceneTest, StartTellsStartedTriesTheStepAndTakesTheThirdSlotAsTheHeroLine)
{
    // Nothing is called in this test: the scene has already started in SetUp, and these are the
    // traces of it.
    EXPECT_EQ(BattleListener::s_Started, 1);
    EXPECT_EQ(m_Step->starts, 1);
    EXPECT_FALSE(m_Step->get_IsRunning()) << "a step without a sequence is complete at once";
    ASSERT_NE(m_TapInput->heroLine, nullptr);
    EXPECT_FLOAT_EQ(m_TapInput->heroLine->get_position().y, kHeroLineHeight);
    EXPECT_TRUE(m_Overlay->get_IsShown());
}

// The line itself belongs to the flashing side: with world units shown as pixels, a tap at 199
// shows nothing and one at 200 does. The last hit lies far above the line but has no damage, so
// only the damage can be what holds it back.
TEST_F(BattleSceneTest, AManualTapFlashesOnlyFromTheHeroLineUp)
{
    const float line = HeroLineScreenY();
    Hit(1, 10.0, 100.0f, line - 1.0f);
    EXPECT_EQ(ShowingFlashes(), 0) << "below the hero line";
    Hit(1, 10.0, 100.0f, line);
    EXPECT_EQ(ShowingFlashes(), 1) << "at its height";
    Hit(1, 0.0, 100.0f, line + 50.0f);
    EXPECT_EQ(ShowingFlashes(), 1) << "a hit without damage shows nothing";
}

TEST_F(BattleSceneTest, WithoutHeroDamageTheFlashIsFullyOpaque)
{
    Hit(1, 10.0, 100.0f, HeroLineScreenY() + 10.0f);
    ASSERT_EQ(ShowingFlashes(), 1);
    EXPECT_FLOAT_EQ((*m_Flashes->flashes)[0]->get_color().a, 1.0f);
    // A tap 10 pixels above the line comes back as world height 210, give or take the rounding of
    // the way through the camera.
    const Vector3 shownAt = (*m_Flashes->flashes)[0]->get_transform()->get_position();
    EXPECT_NEAR(shownAt.y, kHeroLineHeight + 10.0f, 0.01f);
}

TEST_F(BattleSceneTest, AnAutomaticHitFlashesInsideItsAreaAndOtherKindsShowNothing)
{
    // Both hits have damage and lie far above the hero line, so only their kind can keep them from
    // flashing.
    Hit(0, 10.0, 100.0f, 400.0f);
    Hit(4, 10.0, 100.0f, 400.0f);
    EXPECT_EQ(ShowingFlashes(), 0);
    // The hit's own point (0, 0) is below the hero line, where a manual tap would show nothing. It
    // flashes all the same, because an automatic hit takes its place from the area.
    Hit(2, 10.0, 0.0f, 0.0f);
    ASSERT_EQ(ShowingFlashes(), 1);
    const Vector3 shownAt = (*m_Flashes->flashes)[0]->get_transform()->get_position();
    // The area is a unit box around (160, 400).
    EXPECT_NEAR(shownAt.x, 160.0f, 0.51f);
    // Half the unit box, and a hundredth more for rounding.
    EXPECT_NEAR(shownAt.y, 400.0f, 0.51f);
}

TEST_F(BattleSceneTest, TheTintIsTheContentsColourOrWhite)
{
    GameObject* contentObject = NewObject("Content");
    // Kept inactive until the colours are set, because the content is announced on becoming active
    // and its colour is read then.
    contentObject->SetActive(false);
    auto* content = contentObject->AddComponent<SceneContent>();
    content->colourSource = contentObject->AddComponent<ColourSource>();
    content->colourSource->red = 0.25f;
    content->colourSource->green = 0.5f;
    content->colourSource->blue = 0.75f;
    contentObject->SetActive(true);
    const Color tinted(0.25f, 0.5f, 0.75f, 1.0f);
    // Exactly one note: the content's activation tints the scene once, and the start in SetUp told
    // no colour.
    ASSERT_EQ(BattleListener::s_Colours.size(), 1u);
    EXPECT_EQ(BattleListener::s_Colours[0], tinted);
    EXPECT_EQ((*m_TapInput->tintedSprites)[1]->get_color(), tinted);
    EXPECT_EQ(TapInput::get_SceneColor(), tinted);

    // Without a source the scene falls back to white, and that change is told to the listeners
    // like the first.
    m_TapInput->OnTintSource(nullptr);
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    ASSERT_EQ(BattleListener::s_Colours.size(), 2u);
    EXPECT_EQ(BattleListener::s_Colours[1], white);
    EXPECT_EQ((*m_TapInput->tintedSprites)[0]->get_color(), white);
}

TEST_F(BattleSceneTest, ResetSlotsEmptiesAndHidesEverySlot)
{
    m_TapInput->ResetSlots();
    for (HeroSlot* slot : *m_TapInput->heroSlots)
    {
        EXPECT_EQ(slot->get_Hero(), nullptr);
        EXPECT_FALSE(slot->get_gameObject()->get_activeSelf());
    }
}

// The slots follow the game's events: a collected pickup refreshes them (a slot without a hero hides)
// and a progress reset empties them; a destroyed scene hears neither any more.
TEST_F(BattleSceneTest, ACollectedPickupRefreshesTheSlotsAndAProgressResetEmptiesThem)
{
    // The lambdas capture nothing, so they convert to plain function pointers. They read the
    // delegate only when called, and so reach whoever is subscribed at that moment.
    const struct
    {
        const char* name;
        void (*raise)();
    } events[] = {
        {"a pickup collected", [] { LootDrop::Collected->Invoke(nullptr, true); }},
        {"the progress reset", [] { PlayerProgress::ResetDone->Invoke(); }},
    };
    for (const auto& event : events)
    {
        SCOPED_TRACE(event.name);
        // Shown again before each event; otherwise the second would find the slots already hidden
        // by the first and prove nothing.
        for (HeroSlot* slot : *m_TapInput->heroSlots)
            slot->get_gameObject()->SetActive(true);
        ASSERT_NE(LootDrop::Collected, nullptr);
        ASSERT_NE(PlayerProgress::ResetDone, nullptr);
        event.raise();
        for (HeroSlot* slot : *m_TapInput->heroSlots)
        {
            EXPECT_EQ(slot->get_Hero(), nullptr);
            EXPECT_FALSE(slot->get_gameObject()->get_activeSelf());
        }
    }
    // Called directly, so the scene stops listening while its slots stay in place and can still be
    // looked at.
    m_TapInput->OnDestroy();
    for (HeroSlot* slot : *m_TapInput->heroSlots)
        slot->get_gameObject()->SetActive(true);
    // A delegate is null once its last listener has left, and must not be invoked then. If nothing
    // is raised, the slots stay shown as expected.
    for (const auto& event : events)
        if (LootDrop::Collected != nullptr && PlayerProgress::ResetDone != nullptr)
            event.raise();
    for (HeroSlot* slot : *m_TapInput->heroSlots)
        EXPECT_TRUE(slot->get_gameObject()->get_activeSelf()) << "a destroyed scene's slots are left alone";
}

// Leaving the battle destroys its objects in no fixed order, and the loot still lying there is
// collected as it goes: a slot already destroyed is passed over, the others are refreshed.
TEST_F(BattleSceneTest, APickupCollectedAfterASlotIsDestroyedRefreshesTheSlotsLeft)
{
    HeroSlot* gone = (*m_TapInput->heroSlots)[0];
    KestrumEngine::Object::DestroyImmediate(gone->get_gameObject());
    for (int32_t i = 1; i < m_TapInput->heroSlots->get_Length(); ++i)
        (*m_TapInput->heroSlots)[static_cast<size_t>(i)]->get_gameObject()->SetActive(true);
    ASSERT_NE(LootDrop::Collected, nullptr);
    // The array still holds the destroyed slot at index 0, so the refresh has to step over it. The
    // loops here begin at 1 for the same reason.
    EXPECT_NO_THROW(LootDrop::Collected->Invoke(nullptr, true));
    for (int32_t i = 1; i < m_TapInput->heroSlots->get_Length(); ++i)
        EXPECT_FALSE((*m_TapInput->heroSlots)[static_cast<size_t>(i)]->get_gameObject()->get_activeSelf())
            << "slot " << i;
}

TEST_F(BattleSceneTest, AWaitWithoutConfirmationUnlocksInputAfterFifteenSecondsOfGameTime)
{
    m_TapInput->BeginWait();
    EXPECT_TRUE(InputFocus::get_Locked());
    // Frames are a quarter of a second: 14.75 seconds later the input is still held.
    for (int i = 0; i < 59; ++i)
        Frame();
    EXPECT_TRUE(InputFocus::get_Locked());
    // The 60th frame completes the 15 seconds (60 * 0.25), and the two after it leave some room,
    // so the input must be free by 15.5 seconds.
    EXPECT_TRUE(RunFramesUntil([] { return !InputFocus::get_Locked(); }, 3));
    // The entry ends with the outcome of the wait: False when it ran out, True when it was
    // confirmed.
    EXPECT_EQ(EntriesContaining(std::string(TapInput::kWaitLogStart) + "False"), 1);
}

TEST_F(BattleSceneTest, AConfirmedWaitKeepsInputLockedUntilEndWait)
{
    m_TapInput->BeginWait();
    Frame();
    m_TapInput->ConfirmWait();
    EXPECT_FALSE(m_WaitPanel->get_IsShown());
    // Eighty frames are 20 seconds, past the 15 after which an unconfirmed wait would have
    // unlocked the input.
    for (int i = 0; i < 80; ++i)
        Frame();
    EXPECT_TRUE(InputFocus::get_Locked()) << "the wait ended on the confirmation, not on its timer";
    EXPECT_EQ(EntriesContaining(std::string(TapInput::kWaitLogStart) + "True"), 1);
    // EndWait undoes both halves: it frees the input and shows the panel that the confirmation had
    // hidden.
    m_TapInput->EndWait();
    EXPECT_FALSE(InputFocus::get_Locked());
    EXPECT_TRUE(m_WaitPanel->get_IsShown());
}

// A rewarded advertisement over the battle is what the scene waits for: its opening holds the input,
// its reward confirms the wait and its close gives the input back; one closed without a reward gives
// it back as well, a reward told after the close does not take it again, and a destroyed scene hears
// none of it.
TEST_F(BattleSceneTest, ARewardedAdvertisementHoldsTheInputFromItsOpeningToItsClose)
{
    const struct
    {
        const char* name;
        bool rewarded;
    } cases[] = {{"rewarded", true}, {"closed early", false}};
    // Both rounds run on the same scene, so the second also shows that a close leaves it ready for
    // another wait.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_NE(AdMediationClient::RewardedOpened, nullptr);
        AdMediationClient::RewardedOpened->Invoke();
        EXPECT_TRUE(InputFocus::get_Locked());
        Frame();
        if (c.rewarded)
        {
            AdMediationClient::RewardGranted->Invoke(corvane::String::New("BoostOffer"));
            EXPECT_FALSE(m_WaitPanel->get_IsShown());
            // Seventy frames are 17.5 seconds, more than the 15 an unconfirmed wait lasts.
            for (int i = 0; i < 70; ++i)
                Frame();
            EXPECT_TRUE(InputFocus::get_Locked()) << "a confirmed wait holds until the close";
        }
        AdMediationClient::RewardedClosed->Invoke();
        EXPECT_FALSE(InputFocus::get_Locked());
        EXPECT_TRUE(m_WaitPanel->get_IsShown());
    }
    AdMediationClient::RewardGranted->Invoke(corvane::String::New("BoostOffer"));
    EXPECT_FALSE(InputFocus::get_Locked()) << "a reward after the close";
    EXPECT_TRUE(m_WaitPanel->get_IsShown());
    m_TapInput->OnDestroy();
    if (AdMediationClient::RewardedOpened != nullptr)
        AdMediationClient::RewardedOpened->Invoke();
    EXPECT_FALSE(InputFocus::get_Locked()) << "a destroyed scene no longer waits";
}

// Two locks are in play. The scene's key in GameplayLocks is released when the object is disabled,
// while the InputFocus lock taken by BeginWait stays, because the wait that would have opened it
// was stopped. The 70 frames, 17.5 seconds, go past the moment at which a running wait would have
// unlocked.
TEST_F(BattleSceneTest, DisablingStopsTheWaitAndLetsGoOfTheScenesLock)
{
    GameplayLocks* locks = m_Progress->get_GameplayLocks();
    locks->Acquire(corvane::String::New(TapInput::kLockKey));
    m_TapInput->BeginWait();
    m_TapInput->get_gameObject()->SetActive(false);
    EXPECT_FALSE(locks->IsHeld(corvane::String::New(TapInput::kLockKey)));
    for (int i = 0; i < 70; ++i)
        Frame();
    EXPECT_TRUE(InputFocus::get_Locked()) << "a stopped wait no longer unlocks";
}

// One state of the player: whether earnings are waiting, the current stage, and whether key 0
// already has a count. The last field says whether the welcome-back screen must then be asked for.
struct OfflineCase
{
    bool available;
    int32_t stage;
    bool milestoneCounted;
    bool opens;
};

// Stage 5 is not enough by itself, stage 6 is, and a count under key 0 lets stage 5 through as
// well. Without waiting earnings neither of the two helps.
TEST_F(BattleSceneTest, TheOfflineEarningsOpenOnlyWhenWaitingAndPastTheFirstStages)
{
    const OfflineCase cases[] = {
        {true, 5, false, false},
        {true, 6, false, true},
        {true, 5, true, true},
        {false, 6, true, false},
    };
    for (const OfflineCase& c : cases)
    {
        ForgetScreens();
        m_Progress->get_OfflineState()->set_Available(c.available);
        m_Progress->get_StageProgress()->currentStage = c.stage;
        // The count is not taken back between cases, so the rows without it have to stand before
        // those with it.
        if (c.milestoneCounted && !m_Progress->get_KeyedCounts()->HasCount(0))
            m_Progress->get_KeyedCounts()->CountUp(0);
        TapInput::CheckOfflineEarnings();
        // Passing false only looks the entry up, so a screen nobody asked for gives null.
        ScreenEntry* entry = ScreenLoader::GetEntry(corvane::String::New(WelcomeBackScreen::kSceneName), false);
        EXPECT_EQ(entry != nullptr, c.opens)
            << "available " << c.available << ", stage " << c.stage << ", counted " << c.milestoneCounted;
    }
}

TEST_F(BattleSceneTest, ShowingTheOfflineEarningsWithNothingWaitingAnswersFalse)
{
    m_Progress->get_OfflineState()->set_Available(false);
    // With nothing to show, the callback hears false within the call; no frame has to pass.
    TapInput::ShowOfflineEarnings(Handler<ScreenClosedCallback>("OnClosed", 1));
    EXPECT_EQ(BattleListener::s_Closed, std::vector<bool>{false});
    EXPECT_EQ(ScreenLoader::GetEntry(corvane::String::New(WelcomeBackScreen::kSceneName), false), nullptr);
    // The callback may be null: there is nobody to tell, and the call has to return quietly.
    TapInput::ShowOfflineEarnings(nullptr);
}

TEST_F(BattleSceneTest, OfflineEarningsBecomingReadyAreCheckedAgain)
{
    m_Progress->get_OfflineState()->set_Available(true);
    // Stage 7 and waiting earnings meet both conditions, so the only thing lacking is the check
    // that Ready sets off.
    m_Progress->get_StageProgress()->currentStage = 7;
    ASSERT_NE(OfflineEarnings::Ready, nullptr);
    OfflineEarnings::Ready->Invoke();
    ScreenEntry* entry = ScreenLoader::GetEntry(corvane::String::New(WelcomeBackScreen::kSceneName), false);
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry->pendingArgs, nullptr);
}

// The first zone covers stages 1 to 10, the second 11 to 20.
ZoneTable* TwoZones()
{
    auto* table = static_cast<ZoneTable*>(corvane::NewObject(corvane::ClassOf<ZoneTable>()));
    table->zones = corvane::Array<ZoneDefinition*>::New(2);
    for (int32_t i = 0; i < 2; ++i)
    {
        auto* zone = static_cast<ZoneDefinition*>(corvane::NewObject(corvane::ClassOf<ZoneDefinition>()));
        zone->index = i;
        zone->firstStage = 1 + 10 * i;
        zone->stageCount = 10;
        (*table->zones)[i] = zone;
    }
    return table;
}

// Plays a run entering a stage without loading one: it sets only the stage and the mode, then
// raises the event the scene listens to. Tests in which the mode matters pass it by name.
void EnterStage(int32_t stage, int32_t mode = 1)
{
    auto* run = static_cast<StagePlay*>(corvane::NewObject(corvane::ClassOf<StagePlay>()));
    run->Stage = StageRef::New(0, stage);
    run->Mode = mode;
    run->RaiseLocationAttached();
}

// Stage 10 still belongs to the first zone and stage 11 opens the second, so the flag appears only
// with 11. Entering 11 while the input is disabled changes nothing, and the same run after
// enabling sets the flag.
TEST_F(BattleSceneTest, AStageRunPastTheFirstZoneSetsTheWorldCompletedFlag)
{
    m_Installed->data->zoneTable = TwoZones();
    IdFlagsModel* flags = m_Progress->get_IdFlags();
    EnterStage(10);
    EXPECT_FALSE(flags->Contains(TapInput::kWorldCompletedFlag)) << "the first zone's last stage";
    m_TapInput->set_enabled(false);
    EnterStage(11);
    EXPECT_FALSE(flags->Contains(TapInput::kWorldCompletedFlag)) << "a disabled scene does not listen";
    m_TapInput->set_enabled(true);
    EnterStage(11);
    EXPECT_TRUE(flags->Contains(TapInput::kWorldCompletedFlag));
}

// Stage 2 gives a hero the player passed without: a repeat run of stage 4 leaves it out, the
// main-track run of the same stage gives it.
TEST_F(BattleSceneTest, OnlyAMainTrackRunGivesTheHeroesOfTheStagesBehindIt)
{
    HeroDefinition* hero = kestrum::test::NewHeroDefinition("Brenna");
    // Rows are counted from zero and stages from one, so index 1 is stage 2.
    StageRow* row = (*m_Installed->data->stageTable->rows)[1];
    row->prizeKind = StageRow::kHeroPrize;
    row->unlocksHero = hero;
    m_Progress->get_StageProgress()->currentStage = 4;
    // The repeat run has to come first: a hero once given would stay owned, and the check for the
    // repeat run could no longer tell anything.
    EnterStage(4, ActiveContent::kRepeatMode);
    EXPECT_FALSE(m_Progress->get_Heroes()->IsOwned(hero));
    EnterStage(4, ActiveContent::kDefaultMode);
    EXPECT_TRUE(m_Progress->get_Heroes()->IsOwned(hero));
}

// Without a zone table no stage counts as past the first zone, not even stage 50. The second run
// never has its Stage set, and the handler has to pass over it without failing.
TEST_F(BattleSceneTest, AStageRunWithoutZonesOrAStageUnlocksNothing)
{
    m_Installed->data->zoneTable = nullptr;
    EnterStage(50);
    auto* noStage = static_cast<StagePlay*>(corvane::NewObject(corvane::ClassOf<StagePlay>()));
    noStage->RaiseLocationAttached();
    EXPECT_FALSE(m_Progress->get_IdFlags()->Contains(TapInput::kWorldCompletedFlag));
}

TEST_F(BattleSceneTest, AStageRunOpensTheRecordRewardScreenOnlyWhileARecordNoticeIsPending)
{
    m_Installed->data->zoneTable = TwoZones();
    StageProgressModel* stages = m_Progress->get_StageProgress();
    auto opened = [] { return ScreenLoader::GetEntry(RecordRewardScreen::get_StaticSceneName(), false) != nullptr; };
    EnterStage(3);
    EXPECT_FALSE(opened()) << "no notice pending";

    // A new highest stage after a progress reset leaves the notice pending.
    m_Progress->get_KeyedCounts()->CountUp(StageProgressModel::kResetCountKey);
    stages->SetStage(StageRef::New(0, 4), 1, false);
    // Makes sure that a notice really is pending, so that the screen opened by the next run can be
    // put down to it.
    ASSERT_TRUE(stages->get_ShouldShowRecordNotice());
    EnterStage(4);
    EXPECT_TRUE(opened());

    // Forgets the screen opened for stage 4, which the lookup would otherwise still find after
    // stage 5.
    ForgetScreens();
    stages->MarkRecordNoticeShown();
    EnterStage(5);
    EXPECT_FALSE(opened()) << "the notice was shown";
}

// The engine's render settings, and the battle listener hearing every set applied.
class RenderSettingsScope
{
public:
    RenderSettingsScope() : m_Settings(kRenderSettingsSlot)
    {
        // Stays attached beyond this scope; the fixture's TearDown empties Applied.
        RenderSettingsSnapshot::Applied = Handler<RenderSettingsApplied>("OnApplied", 1);
    }
    // The density serves as the mark by which a test recognises these settings after they went
    // through the engine.
    static RenderSettingsSnapshot* Fog(float density)
    {
        RenderSettingsSnapshot* settings = RenderSettingsSnapshot::New();
        settings->fog = true;
        settings->fogDensity = density;
        return settings;
    }

private:
    kestrum::test::EngineManagerScope<::RenderSettings> m_Settings;
};

TEST_F(BattleSceneTest, AContentThatShowsAppliesItsRenderSettingsAndAHiddenOneOrOneWithoutNone)
{
    RenderSettingsScope scope;
    RenderSettingsSnapshot* fog = RenderSettingsScope::Fog(0.25f);
    GameObject* object = NewObject("Content");
    object->SetActive(false);
    SceneContent* content = object->AddComponent<SceneContent>();
    content->renderSettings = fog;
    object->SetActive(true);
    EXPECT_EQ(BattleListener::s_Applied, std::vector<RenderSettingsSnapshot*>{fog});
    // Capture reads the values back from the engine, which shows that they were really set and not
    // merely announced.
    EXPECT_FLOAT_EQ(RenderSettingsSnapshot::Capture()->fogDensity, 0.25f);
    object->SetActive(false);
    EXPECT_EQ(BattleListener::s_Applied.size(), 1u) << "hiding applies nothing";
    content->renderSettings = nullptr;
    object->SetActive(true);
    EXPECT_EQ(BattleListener::s_Applied.size(), 1u) << "a content without settings keeps the scene's";
    object->SetActive(false);
    // Given back while the object is hidden, so that the next activation has something to apply
    // and the count can rise.
    content->renderSettings = fog;
    // Disabling the input does not stop it here, unlike for stage runs: the count goes from 1 to
    // 2. After OnDestroy the next activation leaves it at 2.
    m_TapInput->set_enabled(false);
    object->SetActive(true);
    EXPECT_EQ(BattleListener::s_Applied.size(), 2u) << "the scene listens from its wake to its end";
    object->SetActive(false);
    m_TapInput->OnDestroy();
    object->SetActive(true);
    EXPECT_EQ(BattleListener::s_Applied.size(), 2u) << "a destroyed battle scene does not listen";
}

TEST_F(BattleSceneTest, TheRenderSettingsOfTheGameConfigurationApplyWhenItHasSome)
{
    RenderSettingsScope scope;
    // A configuration just created has no render settings, so applying the defaults must do
    // nothing.
    GameConfig::instance = KestrumEngine::ScriptableObject::CreateInstance<GameConfig>();
    TapInput::ApplyDefaultRenderSettings();
    EXPECT_TRUE(BattleListener::s_Applied.empty());
    RenderSettingsSnapshot* fog = RenderSettingsScope::Fog(0.5f);
    GameConfig::instance->renderSettings = fog;
    // A battle scene that starts now takes them.
    GameObject* another = NewObject("Another tap input");
    another->SetActive(false);
    // Only the overlay panel is filled in: an input starts without slots, flashes or a start step.
    another->AddComponent<TapInput>()->overlayPanel = m_Overlay;
    another->SetActive(true);
    // One frame lets the new input start, which is when it takes the configuration's settings.
    Frame();
    // A single note: the battle scene already running does not apply them a second time.
    EXPECT_EQ(BattleListener::s_Applied, std::vector<RenderSettingsSnapshot*>{fog});
    EXPECT_FLOAT_EQ(RenderSettingsSnapshot::Capture()->fogDensity, 0.5f);
}
}

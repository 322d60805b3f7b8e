/*
 * Tests the zone details screen and the stage gate over a small game of three zones with ten
 * stages each. The fixture installs zones, items, texts and a local session, then places the
 * player by writing the stage fields directly. From there a test opens a screen with arguments or
 * calls the gate, and reads what came of it: labels and groups, the letters collected by a
 * ResultLog, and counters that stand in for opening the map and the battle. Scenes that would go
 * through the screen loader are recognised by the error it logs. The state shared between tests is
 * mostly static, so TearDown puts it back piece by piece.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Progress/OfflineEarnings.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Session/FriendSessions.h"
#include "Game/Model/Scenes/Session/GameSession.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Model/Screens/ScreenEntry.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/StageEvents/StageEventList.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Game/Model/TapLoop/BonusItemTable.h"
#include "Game/Views/SceneFlow/PanelVisibility.h"
#include "Game/Views/Scenes/Views/NamedObject.h"
#include "Game/Views/Scenes/WorldMap/WorldMap.h"
#include "Game/Views/Screens/ZoneDetails/StageGate.h"
#include "Game/Views/Screens/ZoneDetails/ZoneDetailsScreen.h"
#include "Game/Views/TapLoop/ItemListView.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The zone details screen over zones of ten stages (1-10, 11-20, 21-30, stage cap 31) and the
// stage gate that starts the player's stage from it.

namespace zone_details_screen_tests
{
// Takes a std::string so that keys made from a number, such as "bonus_item_" and an index, can be
// passed directly.
corvane::String* Str(const std::string& text)
{
    return corvane::String::New(text.c_str());
}

// Hears the results a screen or a gate reports, in order: T for true, F for false.
class ResultLog : public corvane::Object
{
    // Unlike a static handler, the log is an object of its own: a delegate bound to it writes to
    // that log only, so a test can keep separate logs for separate calls.
    CORVANE_CLASS(ResultLog, corvane::Object)

public:
    static ResultLog* New() { return static_cast<ResultLog*>(corvane::NewObject(corvane::ClassOf<ResultLog>())); }
    // Each call makes a new delegate on this same log. The method is found by name and parameter
    // count, so Heard must keep its one parameter.
    ScreenClosedCallback* Callback()
    {
        return static_cast<ScreenClosedCallback*>(System::MulticastDelegate::New(
            corvane::ClassOf<ScreenClosedCallback>(), this, *corvane::ClassOf<ResultLog>().FindMethod("Heard", 1)));
    }
    // Letters are appended and never replaced, so "T" also proves that nothing was reported a
    // second time, and an empty text that nothing was reported at all.
    void Heard(bool result) { heard = corvane::String::Concat(heard, Str(result ? "T" : "F")); }
    void Requested() { heard = corvane::String::Concat(heard, Str("R")); }
    std::string Results() { return heard != nullptr ? heard->ToUtf8() : ""; }

    // Stays null until the first report, which Results turns into an empty text.
    corvane::String* heard = nullptr;
};
}

// Heard and Requested are looked up by name when the delegates are made, so both have to be listed
// here.
CORVANE_DEFINE_CLASS(zone_details_screen_tests::ResultLog, GameAssembly, "Tests", "ZoneDetailsResultLog",
                     corvane::kClassPublic, CORVANE_FIELD(heard, corvane::kFieldPublic), CORVANE_METHOD(Heard),
                     CORVANE_METHOD(Requested))

namespace zone_details_screen_tests
{
using KestrumEngine::GameObject;

// Gives every test the same world and keeps pointers to its parts. Tests start by placing the
// player with StandAt wherever the stage matters.
class ZoneDetailsTest : public kestrum::test::GameFixture
{
protected:
    // The progress is created after the game data it runs on, and the session after the progress
    // it holds. The stage event table is forgotten once the new configuration is in place, so no
    // events of an earlier configuration are found.
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>(30);
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        const char* names[] = {"zone.meadows", "zone.woods", "zone.hills"};
        auto* zones = static_cast<ZoneTable*>(corvane::NewObject(corvane::ClassOf<ZoneTable>()));
        zones->zones = corvane::Array<ZoneDefinition*>::New(3);
        for (int32_t i = 0; i < 3; ++i)
        {
            auto* zone = static_cast<ZoneDefinition*>(corvane::NewObject(corvane::ClassOf<ZoneDefinition>()));
            zone->index = i;
            // Stages count from 1, so the zones start at 1, 11 and 21 and end at 10, 20 and 30. No
            // zone holds stage 31, the cap.
            zone->firstStage = 1 + 10 * i;
            zone->stageCount = 10;
            zone->nameKey = Str(names[i]);
            zones->zones->UncheckedAt(i) = zone;
        }
        m_Installed->data->zoneTable = zones;
        // One stage item in each of the first two zones and two in the third.
        auto* items = KestrumEngine::ScriptableObject::CreateInstance<BonusItemTable>();
        items->rows = corvane::Array<BonusItemRow*>::New(4);
        const int32_t stages[] = {5, 15, 25, 28};
        for (int32_t i = 0; i < 4; ++i)
        {
            auto* row = static_cast<BonusItemRow*>(corvane::NewObject(corvane::ClassOf<BonusItemRow>()));
            row->id = static_cast<BonusItemId>(i);
            row->nameKey = Str("bonus_item_" + std::to_string(i));
            // The stage decides which zone an item is listed in: 5 falls in the first, 15 in the
            // second, 25 and 28 in the third.
            row->stage = stages[i];
            items->rows->UncheckedAt(i) = row;
        }
        m_Installed->data->bonusItemTable = items;
        auto* texts = Localization::Texts::New();
        const char* itemNames[] = {"Wooden shield", "Iron gauntlet", "Swift boots", "Lucky charm"};
        for (int32_t i = 0; i < 4; ++i)
            texts->Add(Str("bonus_item_" + std::to_string(i)), Str(itemNames[i]));
        texts->Add(Str("zone.meadows"), Str("Meadows"));
        texts->Add(Str("zone.woods"), Str("Woods"));
        texts->Add(Str("zone.hills"), Str("Hills"));
        texts->Add(Str(ZoneDetailsScreen::kEnterSubtitleKey), Str("A new zone"));
        texts->Add(Str(ZoneDetailsScreen::kContinueSubtitleKey), Str("Go on"));
        kestrum::test::UseLocalizedTexts(texts);
        m_Session = static_cast<GameSession*>(corvane::NewObject(corvane::ClassOf<GameSession>()));
        m_Session->isLocalPlayer = true;
        m_Session->progress = m_Progress;
        m_Friends = FriendSessions::New(Str("progress"), Str("zones"));
        m_Session->friends = m_Friends;
        Game::session = m_Session;
        // Kept so that TearDown can give the static instance back what it held before.
        m_PreviousConfig = GameConfig::instance;
        GameConfig::instance = KestrumEngine::ScriptableObject::CreateInstance<GameConfig>();
        StageEventList::ForgetTable();
        m_Results = ResultLog::New();
        s_MapOpenings = 0;
        s_BattleOpenings = 0;
        // Both answers only count. They do not load a scene or call the completion they are given,
        // so a test stays where it is after an opening.
        ViewRequests::answers.openFirstScene = [](SceneLoadCompleted*) { ++s_MapOpenings; };
        ViewRequests::answers.openSecondScene = [](SceneLoadCompleted*) { ++s_BattleOpenings; };
    }
    // The real answers come back first, and the friends are unsubscribed while their session is
    // still in place. The installed data goes after the progress has been detached from it.
    void TearDown() override
    {
        ViewRequests::answers = m_Answers;
        m_Friends->Unsubscribe();
        StageEventList::ForgetTable();
        GameConfig::instance = m_PreviousConfig;
        Game::session = nullptr;
        ScreenLoader::entries = nullptr;
        ScreenLoader::pendingRequests = nullptr;
        ScreenLoader::openScreens = nullptr;
        StageGate::Requested = nullptr;
        // Static flags as well as delegates are cleared: a gate left blocked or input left locked
        // would change the outcome of the next test.
        StageGate::IsBlocked = false;
        SessionClock::Resumed = nullptr;
        InputFocus::Locked = false;
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        GameFixture::TearDown();
    }
    StageProgressModel* Stages() { return m_Progress->get_StageProgress(); }
    // Writes the fields directly, so any pair can be set up, including a current stage below the
    // highest one for a player who replays an earlier zone.
    void StandAt(int32_t current, int32_t highest)
    {
        Stages()->currentStage = current;
        Stages()->highestStage = highest;
    }
    GameObject* NewObject(const char* name) { return GameObject::New(Str(name)); }
    ::Text* NewText(const char* name) { return NewObject(name)->AddComponent<::Text>(); }
    // A screen with its labels, one object in each group and an item list of one template view.
    ZoneDetailsScreen* NewScreen()
    {
        auto* screen = NewObject("Zone Details")->AddComponent<ZoneDetailsScreen>();
        screen->title = NewText("Title");
        screen->subtitle = NewText("Subtitle");
        screen->completedObjects = ZoneDetailsScreen::Objects::New(1);
        screen->completedObjects->UncheckedAt(0) = NewObject("Completed Badge");
        screen->currentObjects = ZoneDetailsScreen::Objects::New(1);
        screen->currentObjects->UncheckedAt(0) = NewObject("Go Button");
        GameObject* root = NewObject("Items");
        auto* list = root->AddComponent<ItemListView>();
        list->root = root;
        ::Text* label = NewText("Item");
        // The template sits under the list's root, and the views made from it are expected to have
        // that same parent.
        label->get_transform()->SetParent(root->get_transform(), false);
        list->itemTemplate = label->get_gameObject()->AddComponent<ItemView>();
        list->itemTemplate->label = label;
        screen->itemList = list;
        return screen;
    }
    // Opens the screen as the loader does, the results going to the log.
    void OpenWith(ZoneDetailsScreen* screen, ScreenArgs* args)
    {
        // Null arguments are allowed and simply leave nobody to report to.
        if (args != nullptr)
            args->onClosed = m_Results->Callback();
        // The loader's entry and the screen get the same arguments, as a close may go through
        // either and has to reach the log.
        ScreenLoader::GetEntry(ZoneDetailsScreen::get_StaticSceneName(), true)->currentArgs = args;
        screen->SetArgs(args);
    }
    // Each screen open that reached the loader: the scenes are not in this build, so each logs the
    // loader's error once.
    int OpensOf(const char* scene)
    {
        // Counts over the whole test so far. A test that opens the same scene more than once has
        // to compare with the count before.
        return ErrorsContaining(std::string(ScreenLoader::kNotLoadedBefore) + scene + "'");
    }
    // The openings of the world map and of the battle, the two main scenes, that the game asked
    // of the scene flow.
    int MapOpenings() { return s_MapOpenings; }
    int BattleOpenings() { return s_BattleOpenings; }

    // The counters are static because the answers are lambdas without captures. SetUp sets them to
    // zero for each test.
    static inline int s_MapOpenings = 0;
    static inline int s_BattleOpenings = 0;
    // Initialized when the fixture is constructed, which is before SetUp replaces the answers, so
    // it holds the ones to restore.
    const ViewAnswers m_Answers = ViewRequests::answers;
    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    GameSession* m_Session = nullptr;
    FriendSessions* m_Friends = nullptr;
    GameConfig* m_PreviousConfig = nullptr;
    ResultLog* m_Results = nullptr;
};

// Zone, current stage and highest stage decide everything shown. The subtitle for entering needs
// the player on the zone's first stage, 11 here; at 15 the same zone says "Go on".
TEST_F(ZoneDetailsTest, EachZoneShowsItsStateItsItemsAndItsGroups)
{
    struct Case
    {
        const char* name;
        int32_t zone;
        int32_t current;
        int32_t highest;
        bool completed;
        bool isCurrent;
        const char* title;
        const char* subtitle;
        int32_t items;
    };
    // Items are listed while their stage is not yet passed. With 15 as the highest stage the item
    // at 15 still counts, the one at 5 does not, and 25 and 28 both do. With 25 as the highest,
    // the item at 15 is gone although the player stands at 12.
    const Case cases[] = {
        {"the zone of the stage", 1, 15, 15, false, true, "Woods", "Go on", 1},
        {"entering the zone", 1, 11, 11, false, true, "Woods", "A new zone", 1},
        {"a completed zone", 0, 15, 15, true, false, "Meadows", "Go on", 0},
        {"a locked zone", 2, 15, 15, false, false, "Hills", "Go on", 2},
        // Replaying an earlier zone after reaching a later one: nothing left to find there.
        {"a zone left behind", 1, 12, 25, false, true, "Woods", "Go on", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StandAt(c.current, c.highest);
        // Each case has a screen of its own, so a group or view left on by the previous case
        // cannot make this one pass.
        ZoneDetailsScreen* screen = NewScreen();
        OpenWith(screen, ZoneDetailsArgs::New(nullptr, c.zone));
        EXPECT_EQ(screen->get_IsCompleted(), c.completed);
        EXPECT_EQ(screen->get_IsCurrent(), c.isCurrent);
        EXPECT_EQ(screen->completedObjects->UncheckedAt(0)->get_activeSelf(), c.completed);
        EXPECT_EQ(screen->currentObjects->UncheckedAt(0)->get_activeSelf(), c.isCurrent);
        EXPECT_EQ(screen->title->get_text()->ToUtf8(), c.title);
        EXPECT_EQ(screen->subtitle->get_text()->ToUtf8(), c.subtitle);
        EXPECT_EQ(screen->itemList->get_ShownCount(), c.items);
        // An empty list hides its root too, so that no empty frame or heading under it stays on
        // the screen.
        EXPECT_EQ(screen->itemList->root->get_activeSelf(), c.items > 0);
        // Showing a zone that exists must not close the screen, so nothing may have been reported
        // yet.
        EXPECT_EQ(m_Results->Results(), "");
    }
}

// The same screen is opened twice, first for a zone with two items and then for one with a single
// item. The views are kept and used again, and the one left over is switched off and not
// destroyed.
TEST_F(ZoneDetailsTest, TheItemListMakesAViewPerRowAndHidesTheRest)
{
    // At stage 11 the items at 15, 25 and 28 are all still ahead, so neither zone's list is
    // shortened.
    StandAt(11, 11);
    ZoneDetailsScreen* screen = NewScreen();
    OpenWith(screen, ZoneDetailsArgs::New(nullptr, 2));
    ASSERT_EQ(screen->itemList->views->get_Count(), 2);
    EXPECT_EQ(screen->itemList->views->get_Item(0)->label->get_text()->ToUtf8(), "Swift boots");
    EXPECT_EQ(screen->itemList->views->get_Item(1)->label->get_text()->ToUtf8(), "Lucky charm");
    // A view that is not under the root would stay visible when the root is hidden.
    EXPECT_EQ(screen->itemList->views->get_Item(1)->get_transform()->get_parent(),
              screen->itemList->root->get_transform());
    OpenWith(screen, ZoneDetailsArgs::New(nullptr, 1));
    EXPECT_TRUE(screen->itemList->views->get_Item(0)->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(screen->itemList->views->get_Item(1)->get_gameObject()->get_activeSelf());
}

// Plain ScreenArgs name no zone. The screen keeps no arguments of its own then and falls back to
// zone 0, which is complete because stage 15 lies beyond its last stage, 10.
TEST_F(ZoneDetailsTest, ArgumentsOfAnotherClassShowTheFirstZone)
{
    StandAt(15, 15);
    ZoneDetailsScreen* screen = NewScreen();
    OpenWith(screen, ScreenArgs::New());
    EXPECT_EQ(screen->get_Zone()->index, 0);
    EXPECT_TRUE(screen->get_IsCompleted());
    EXPECT_EQ(screen->args, nullptr);
}

// The table holds zones 0 to 2, so 7 finds none. The screen has to report the close itself and
// leave both groups off, since there is no state to show.
TEST_F(ZoneDetailsTest, AZoneTheTableDoesNotHoldClosesTheScreenWithFalse)
{
    ZoneDetailsScreen* screen = NewScreen();
    OpenWith(screen, ZoneDetailsArgs::New(nullptr, 7));
    EXPECT_EQ(screen->get_Zone(), nullptr);
    EXPECT_EQ(m_Results->Results(), "F");
    EXPECT_FALSE(screen->completedObjects->UncheckedAt(0)->get_activeSelf());
    EXPECT_FALSE(screen->currentObjects->UncheckedAt(0)->get_activeSelf());
}

// The three screens report to the same log. It is still empty after the completed and the locked
// zone, so the single "T" at the end belongs to the current zone alone.
TEST_F(ZoneDetailsTest, GoStartsTheStageOnlyFromTheZoneThatHoldsIt)
{
    StandAt(15, 15);
    ZoneDetailsScreen* completed = NewScreen();
    OpenWith(completed, ZoneDetailsArgs::New(nullptr, 0));
    completed->Go();
    ZoneDetailsScreen* locked = NewScreen();
    OpenWith(locked, ZoneDetailsArgs::New(nullptr, 2));
    locked->Go();
    EXPECT_EQ(m_Results->Results(), "");
    EXPECT_EQ(BattleOpenings(), 0);

    ZoneDetailsScreen* current = NewScreen();
    OpenWith(current, ZoneDetailsArgs::New(nullptr, 1));
    current->Go();
    EXPECT_EQ(m_Results->Results(), "T");
    // Inside a zone the battle opens at once.
    EXPECT_EQ(BattleOpenings(), 1);
    // Going into the battle starts the stage the player stands on; it does not move the player.
    EXPECT_EQ(Stages()->currentStage, 15);
}

// The cap is 31, one past the last stage of the last zone, so there is no stage left to start. The
// gate must neither open the battle nor change the stage.
TEST_F(ZoneDetailsTest, AtTheStageCapStartingTheStageDoesNothingAtAll)
{
    StandAt(StageProgressModel::GetStageCap(), StageProgressModel::GetStageCap());
    StageGate::StartCurrentStage();
    EXPECT_EQ(BattleOpenings(), 0);
    EXPECT_EQ(Stages()->currentStage, StageProgressModel::GetStageCap());
}

// The configuration's stage events: the woods have an event scene, the hills an entry without one.
class StageEventTest : public ZoneDetailsTest
{
protected:
    // The base has to run first: it creates the configuration that receives the list and the zones
    // that the indices 1 and 2 refer to.
    void SetUp() override
    {
        ZoneDetailsTest::SetUp();
        auto* list = KestrumEngine::ScriptableObject::CreateInstance<StageEventList>();
        list->entries = StageEventList::Entries::New(2);
        list->entries->UncheckedAt(0) = StageEventEntry::New(1, Str("WoodsEvent"));
        // An entry without a scene can still be found by its stage, but it has nothing to open.
        // The tests keep these two questions apart.
        list->entries->UncheckedAt(1) = StageEventEntry::New(2, nullptr);
        GameConfig::instance->stageEventList = list;
    }
};

// Zone 1 begins at 11 and zone 2 at 21, and only those two stages find an entry. Stage 1 begins a
// zone without an entry, 12 and 20 lie inside one, and 31 and 0 belong to none.
TEST_F(StageEventTest, FindAnswersOnlyTheFirstStagesOfZonesWithAnEntry)
{
    const std::pair<int32_t, int32_t> cases[] = {{11, 1}, {21, 2}, {1, -1}, {12, -1}, {20, -1}, {31, -1}, {0, -1}};
    for (const auto& [stage, zone] : cases)
    {
        SCOPED_TRACE(stage);
        StageEventEntry* entry = StageEventList::Find(stage);
        // In the table -1 stands for no entry, which no zone index can be.
        EXPECT_EQ(entry != nullptr ? entry->zoneIndex : -1, zone);
    }
    EXPECT_TRUE(StageEventList::Find(11)->get_HasScene());
    EXPECT_FALSE(StageEventList::Find(21)->get_HasScene());
    // Zone 5 is not in the table, so its first stage is 0, a number no stage has. Such an entry
    // cannot be mistaken for one of a real stage.
    EXPECT_EQ(StageEventEntry::New(5, nullptr)->get_FirstStage(), 0);
}

// Two entries for zone 1 share first stage 11. The earlier one wins, and the later one has to show
// up in the log and not vanish silently.
TEST_F(StageEventTest, ASecondEntryForAFirstStageIsLoggedAndLeftOut)
{
    StageEventList* list = GameConfig::instance->stageEventList;
    auto* longer = StageEventList::Entries::New(3);
    for (size_t i = 0; i < 2; ++i)
        longer->UncheckedAt(i) = list->entries->UncheckedAt(i);
    longer->UncheckedAt(2) = StageEventEntry::New(1, Str("OtherWoodsEvent"));
    // Replaced before the test's first Find, so that the lookup is made from the three entries.
    list->entries = longer;
    EXPECT_EQ(StageEventList::Find(11)->sceneName->ToUtf8(), "WoodsEvent");
    EXPECT_EQ(EntriesContaining("A second stage event for first stage 11"), 1);
}

// Follows the chain from the gate to the battle: stage 11 is new, its event scene is tried once,
// and the end of that attempt opens the battle exactly once.
TEST_F(StageEventTest, EnteringANewZoneOpensItsEventScreenWhoseCloseOpensTheBattle)
{
    StandAt(11, 11);
    StageGate::StartCurrentStage();
    // The event's scene is not in this build: its opener hears false, which opens the battle.
    EXPECT_EQ(OpensOf("WoodsEvent"), 1);
    EXPECT_EQ(BattleOpenings(), 1);
}

// Only the first case tries the scene. At 11 with a highest stage of 15 the stage has been passed,
// 21 has an entry without a scene, and 12 has no entry. The callback hears "F" every time, so a
// caller that waits for it can go on.
TEST_F(StageEventTest, TheEventScreenOpensOnlyForAStageNotPassedAndAnEntryWithAScene)
{
    const struct
    {
        int32_t stage;
        int32_t highest;
        const char* heard;
        int events;
    } cases[] = {{11, 11, "F", 1}, {11, 15, "F", 0}, {21, 21, "F", 0}, {12, 12, "F", 0}};
    for (const auto& c : cases)
    {
        // Both numbers in one: stage 11 with highest 15 is shown as 1115.
        SCOPED_TRACE(c.stage * 100 + c.highest);
        // Errors add up over the loop, so each case is judged by the difference.
        const int before = OpensOf("WoodsEvent");
        ResultLog* log = ResultLog::New();
        StandAt(c.stage, c.highest);
        StageGate::OpenStageEventScreen(c.stage, log->Callback());
        EXPECT_EQ(log->Results(), c.heard);
        EXPECT_EQ(OpensOf("WoodsEvent") - before, c.events);
    }
    // Nobody has to listen: with a null callback the call still has to return normally.
    StageGate::OpenStageEventScreen(21, nullptr);
}

// Either kind of resume blocks the gate and either kind of going away frees it, so the flag passed
// along makes no difference. The test ends with what a disabled gate no longer does.
TEST_F(ZoneDetailsTest, TheGateIsBlockedFromEachActivationUntilThePauseOrQuit)
{
    auto* gate = NewObject("Gate")->AddComponent<StageGate>();
    gate->OnEnable();
    EXPECT_FALSE(StageGate::get_IsBlocked());
    SessionClock::RaiseResumed(false);
    EXPECT_TRUE(StageGate::get_IsBlocked());
    ASSERT_NE(SessionClock::GoingAway, nullptr);
    SessionClock::GoingAway->Invoke(true);
    EXPECT_FALSE(StageGate::get_IsBlocked());
    SessionClock::RaiseResumed(true);
    EXPECT_TRUE(StageGate::get_IsBlocked());
    SessionClock::GoingAway->Invoke(false);
    EXPECT_FALSE(StageGate::get_IsBlocked());
    StageGate::Block();
    EXPECT_TRUE(StageGate::get_IsBlocked());
    gate->OnDisable();
    // Freed by hand first; otherwise a block left from before would look like one caused by the
    // next resume.
    StageGate::set_IsBlocked(false);
    SessionClock::RaiseResumed(true);
    EXPECT_FALSE(StageGate::get_IsBlocked()) << "a disabled gate does not hear activations";
    // Enabling again keeps one pause handler.
    gate->OnEnable();
    // Others may listen to GoingAway as well, so the number is compared with itself after another
    // round and not with 1.
    const size_t handlers = SessionClock::GoingAway->GetInvocationList()->get_Length();
    gate->OnDisable();
    gate->OnEnable();
    EXPECT_EQ(SessionClock::GoingAway->GetInvocationList()->get_Length(), handlers);
    gate->OnDisable();
}

// The flag of the resume matters here: false is the first start and only true is a return. Input
// is locked at once while the map opens some frames later, so the player cannot press anything in
// between.
TEST_F(ZoneDetailsTest, AReturnWithOfflineEarningsLocksInputAndOpensTheMapAMomentLater)
{
    auto* gate = NewObject("Gate")->AddComponent<StageGate>();
    gate->OnEnable();
    // Set directly, since this test needs only the fact that earnings are waiting and not their
    // amount.
    m_Progress->get_OfflineState()->set_Available(true);
    SessionClock::RaiseResumed(false);
    EXPECT_FALSE(InputFocus::get_Locked()) << "the first start shows nothing";
    SessionClock::RaiseResumed(true);
    EXPECT_TRUE(InputFocus::get_Locked());
    EXPECT_EQ(MapOpenings(), 0);
    // The condition asks for exactly one opening and gives up after 60 frames. By then the lock
    // has to be off again, or the map would open without taking input.
    EXPECT_TRUE(RunFramesUntil([this] { return MapOpenings() == 1; }, 60));
    EXPECT_EQ(BattleOpenings(), 0);
    EXPECT_FALSE(InputFocus::get_Locked());
    gate->OnDisable();
}

// OnStart and OnDestroy are called by hand, so the panel can be checked between the two without
// waiting for frames.
TEST_F(ZoneDetailsTest, TheMapsOverlayPanelIsHiddenWhileTheScreenLives)
{
    GameObject* overlayObject = NewObject("Overlay");
    auto* overlay = overlayObject->AddComponent<PanelVisibility>();
    overlay->SetShown(true);
    // The screen finds the panel through this attached name, which is why the object itself can be
    // called "Overlay".
    NamedObject::Attach(overlayObject, Str(WorldMap::kHudPanelName));
    ASSERT_EQ(ZoneDetailsScreen::FindOverlayPanel(), overlay);
    ZoneDetailsScreen* screen = NewScreen();
    screen->OnStart();
    EXPECT_FALSE(overlay->get_IsShown());
    screen->OnDestroy();
    EXPECT_TRUE(overlay->get_IsShown());
    // Without the map's panel the screen starts and ends all the same.
    KestrumEngine::Object::DestroyImmediate(overlayObject);
    // The panel is gone now, so both calls have to cope with finding none. The test has nothing to
    // compare here; it passes if they return.
    screen->OnStart();
    screen->OnDestroy();
}

// One request has two effects, the announcement to listeners and the friends' sync, and each is
// checked by itself.
TEST_F(ZoneDetailsTest, ARequestOfTheGateIsAnnouncedAndSyncsTheFriends)
{
    // An Action takes no parameter, so the zero-parameter Requested is bound here and leaves an
    // "R", which cannot be confused with a screen's "T" or "F".
    StageGate::Requested = static_cast<System::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::Action>(), m_Results, *corvane::ClassOf<ResultLog>().FindMethod("Requested", 0)));
    // Set before the request, because the sync needs the social side to be ready when it is asked
    // for.
    m_Friends->socialReady = true;
    StageGate::Request();
    EXPECT_EQ(m_Results->Results(), "R");
    // Without friend accounts the sync's refresh completes at once.
    EXPECT_TRUE(m_Friends->get_HasSynced());
}
}

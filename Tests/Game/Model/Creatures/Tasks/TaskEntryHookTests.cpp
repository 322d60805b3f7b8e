/*
 * Checks how tasks move when the game's static events fire: which events a kind follows, what it
 * adds to its Counter, what GetProgress makes of that and how often ProgressChanged is raised.
 * Some tests raise the events by hand through Raise; the last two go through OfflineEarnings and
 * FreeRewardModel to cover the path from the game model to the task. Entries from CreateEntry
 * follow their events at once, so those kept off the board are unsubscribed by the test. The notes
 * are counted in a static number that the fixture sets to zero before each test.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/EncounterTable.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroUnlockedArgs.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Rewards/FreeRewardModel.h"
#include "Game/Model/Creatures/Tasks/TaskBoardModel.h"
#include "Game/Model/Creatures/Tasks/TaskEntry.h"
#include "Game/Model/Creatures/Tasks/TaskTable.h"
#include "Game/Model/Scenes/Progress/OfflineEarnings.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/TapUpgrade.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/StatModifier.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Platform/Corvane/System/Action.h"
#include "Tests/Game/Model/Creatures/Tasks/TaskTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace TaskEntryHookProbe
{
// Counts the notes without looking at the entry, so another subscribed task that reacts to the
// same event would change the number a test checks.
class ProgressListener : public corvane::Object
{
    CORVANE_CLASS(ProgressListener, corvane::Object)
    static void OnProgress(TaskEntry*) { ++s_Notes; }
    static inline int s_Notes = 0;
};
}

CORVANE_DEFINE_CLASS(TaskEntryHookProbe::ProgressListener, GameAssembly, "Tests", "ProgressListener",
                     corvane::kClassPublic, CORVANE_METHOD(OnProgress))

namespace
{
using TaskEntryHookProbe::ProgressListener;

// Raises the event when something listens to it.
template<class Event, class... Arguments>
void Raise(Event* event, Arguments... arguments)
{
    // An event without listeners is a null pointer, a state that can arise once a task has
    // unsubscribed.
    if (event != nullptr)
        event->Invoke(arguments...);
}

HeroState* HeroNamed(const char* id)
{
    // Builds a new hero object on each call, so a task can recognise its hero only by the id of
    // the definition and not by the object.
    return HeroState::New(kestrum::test::NewHeroDefinition(id), 1);
}

// An encounter of a definition that the rare roll may or may not bring.
Encounter* EncounterOf(bool rare)
{
    auto* definition = static_cast<EncounterDefinition*>(corvane::NewObject(corvane::ClassOf<EncounterDefinition>()));
    // The enabled flag is what makes an enemy rare for these tasks; the boss flag is left to the
    // caller.
    definition->enabled = rare;
    auto* encounter = static_cast<Encounter*>(corvane::NewObject(corvane::ClassOf<Encounter>()));
    encounter->definition = definition;
    return encounter;
}

class TaskEntryHookTest : public kestrum::test::TaskFixture
{
protected:
    void SetUp() override
    {
        TaskFixture::SetUp();
        ProgressListener::s_Notes = 0;
        // Replaces whatever was on the event, so one change of progress gives one note.
        TaskEntry::ProgressChanged = static_cast<QuestEvent*>(
            System::MulticastDelegate::New(corvane::ClassOf<QuestEvent>(), nullptr,
                                           *corvane::ClassOf<ProgressListener>().FindMethod("OnProgress", 1)));
    }
};

TEST_F(TaskEntryHookTest, EachKindFollowsItsOwnEventsUntilItLetsGo)
{
    auto* boss = static_cast<Encounter*>(corvane::NewObject(corvane::ClassOf<Encounter>()));
    boss->isBoss = true;
    // Gets neither a boss flag nor a definition, so the rare-enemy task also has to cope with a
    // defeated enemy that has no definition.
    auto* minion = static_cast<Encounter*>(corvane::NewObject(corvane::ClassOf<Encounter>()));
    UpgradeItem* ownItem = UpgradeItem::New(3, nullptr, 1);
    // The definition ids 1 and 2 decide the match with the row's TargetId of 1; the 3 and 4 passed
    // to New play no part in it.
    ownItem->definitionId = 1;
    UpgradeItem* otherItem = UpgradeItem::New(4, nullptr, 1);
    otherItem->definitionId = 2;
    StatModifier* ownBoost = StatModifier::New(StatModifierDefinition::New(1, 0, 1.0f, true, System::TimeSpan{}));
    StatModifier* otherBoost = StatModifier::New(StatModifierDefinition::New(5, 0, 1.0f, true, System::TimeSpan{}));
    Encounter* rare = EncounterOf(true);
    Encounter* rareBoss = EncounterOf(true);
    rareBoss->isBoss = true;
    Encounter* common = EncounterOf(false);
    Row(static_cast<int32_t>(QuestId::UseBoost))->TargetId = 1;
    Row(static_cast<int32_t>(QuestId::UpgradeItem))->TargetId = 1;
    const struct
    {
        const char* what;
        QuestId id;
        std::function<void()> raise;
        // The Counter is checked apart from the notes: the stage, hero and item kinds leave it at
        // 0 and still raise a note, so a 0 here does not mean that the event was missed.
        int32_t counted;
        int32_t progress;
        int notes;
    } cases[] = {
        {"the highest stage", QuestId::ReachStage, [] { Raise(StageProgressModel::HighestStageChanged); }, 0, 0, 1},
        {"its hero's levels and no other's", QuestId::RaiseHero,
         [] {
             Raise(HeroRoster::HeroLevelBought, HeroNamed("Aldric"));
             Raise(HeroRoster::HeroLevelBought, HeroNamed("Brenna"));
             Raise(TapUpgrade::LevelsGained, 2);
         },
         0, 0, 1},
        {"its boosts, noting every one", QuestId::UseBoost,
         [&] {
             // Two boosts give two notes, but only the one defined with 1, the row's TargetId,
             // adds to the Counter.
             Raise(StatModifier::Started, ownBoost);
             Raise(StatModifier::Started, otherBoost);
         },
         1, 1, 2},
        {"run resets", QuestId::StartOver, [] { Raise(PlayerProgress::ResetDone); }, 1, 1, 1},
        {"free reward claims, as chests", QuestId::OpenChest, [] { Raise(FreeRewardModel::Restarted); }, 1, 1, 1},
        {"free reward claims, as gifts", QuestId::CollectGift, [] { Raise(FreeRewardModel::Restarted); }, 1, 1, 1},
        {"its item only", QuestId::UpgradeItem,
         [&] {
             Raise(ItemCollection::ItemChanged, otherItem);
             Raise(ItemCollection::ItemChanged, ownItem);
         },
         0, 0, 1},
        {"rare enemies among the defeated, bosses or not", QuestId::DefeatRare,
         [&] {
             // Four defeats give four notes but count 2: the common enemy and the minion without a
             // definition add nothing, and the rare boss counts like the other rare enemy.
             Raise(Encounter::Defeated, common);
             Raise(Encounter::Defeated, minion);
             Raise(Encounter::Defeated, rare);
             Raise(Encounter::Defeated, rareBoss);
         },
         2, 2, 4},
        {"bosses among the defeated", QuestId::DefeatBosses,
         [&] {
             Raise(Encounter::Defeated, minion);
             Raise(Encounter::Defeated, boss);
         },
         1, 1, 2},
        {"its hero's hiring", QuestId::HireHero,
         [] {
             Raise(HeroRoster::HeroUnlocked, HeroUnlockedArgs::New(HeroNamed("Aldric"), true));
             Raise(HeroRoster::HeroUnlocked, HeroUnlockedArgs::New(HeroNamed("Brenna"), true));
         },
         0, 0, 1},
        {"the minutes of collected earnings, doubled", QuestId::PlayMinutes,
         [] {
             // 45 minutes doubled are 90, and 15 more make 105. Progress is in whole hours, so 105
             // / 60 gives 1.
             Raise(OfflineEarnings::Collected, CollectedEarnings::New(10.0, System::TimeSpan::FromMinutes(45.0), true));
             Raise(OfflineEarnings::Collected, CollectedEarnings::New(5.0, System::TimeSpan::FromMinutes(15.0), false));
         },
         105, 1, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ProgressListener::s_Notes = 0;
        TaskEntry* quest = m_Board->CreateEntry(static_cast<int32_t>(c.id));
        // CreateEntry has already subscribed the entry, so this second call must not attach it
        // twice, or one event would count double.
        quest->Subscribe();
        c.raise();
        EXPECT_EQ(quest->Counter, c.counted);
        EXPECT_EQ(quest->GetProgress(), c.progress);
        EXPECT_EQ(ProgressListener::s_Notes, c.notes);
        quest->Unsubscribe();
        // The same events are raised once more to show the release: neither the Counter nor the
        // notes may move.
        c.raise();
        EXPECT_EQ(quest->Counter, c.counted) << "released";
        EXPECT_EQ(ProgressListener::s_Notes, c.notes) << "released";
    }
}

TEST_F(TaskEntryHookTest, TheTapUpgradeMovesAHeroTaskOnlyWhenTheTaskIsAboutIt)
{
    Row(static_cast<int32_t>(QuestId::RaiseHero))->HeroId = QuestDefinition::kTapUpgradeHero;
    TaskEntry* quest = m_Board->CreateEntry(static_cast<int32_t>(QuestId::RaiseHero));
    Raise(TapUpgrade::LevelsGained, 1);
    EXPECT_EQ(ProgressListener::s_Notes, 1);
    quest->Unsubscribe();
}

TEST_F(TaskEntryHookTest, ACountedBossCompletesTheTaskAndTheBoardCountsIt)
{
    m_Board->Fill();
    TaskEntry* bosses = m_Board->CreateEntry(static_cast<int32_t>(QuestId::DefeatBosses));
    // Fill has to run first so that slot 2 exists. The entry must be on the board for its
    // completion to reach the completed count.
    m_Board->AddOrReplace(bosses, 2);
    auto* boss = static_cast<Encounter*>(corvane::NewObject(corvane::ClassOf<Encounter>()));
    boss->isBoss = true;
    for (int i = 0; i < 7; ++i)
        Raise(Encounter::Defeated, boss);
    EXPECT_EQ(bosses->Counter, 7);
    EXPECT_TRUE(bosses->CompletionAnnounced);
    EXPECT_EQ(m_Progress->get_KeyedCounts()->GetOrDefault(TaskBoardModel::kCompletedCount), 1);
}

TEST_F(TaskEntryHookTest, CollectedEarningsCountTheirMinutesRoundedHalfToEven)
{
    constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();
    // The goal is 120 minutes, so 90 gives a fraction of 0.75 and one whole hour. 30 + 2 * 60 =
    // 150 gives two hours, with the fraction held at 1. A negative span adds 0, and sums beyond
    // the int32_t range stop at 2147483647, which is 35791394 whole hours.
    const struct
    {
        const char* what;
        int32_t before;
        System::TimeSpan away;
        bool doubled;
        int32_t counter;
        int32_t progress;
        float fraction;
    } cases[] = {
        {"89.5 minutes round up to the even 90", 0, System::TimeSpan::FromMinutes(89.5), false, 90, 1, 0.75f},
        {"90.5 minutes round down to the even 90", 0, System::TimeSpan::FromMinutes(90.5), false, 90, 1, 0.75f},
        {"a doubled hour counts two", 30, System::TimeSpan::FromMinutes(60.0), true, 150, 2, 1.0f},
        {"twenty seconds are no minute", 7, System::TimeSpan::FromSeconds(20.0), false, 7, 0, 7.0f / 120.0f},
        {"a span below zero takes nothing away", 50, System::TimeSpan::FromMinutes(-30.0), false, 50, 0,
         50.0f / 120.0f},
        {"a clock set far ahead stops at the largest counter", 10, System::TimeSpan::get_MaxValue(), true, kLargest,
         kLargest / 60, 1.0f},
        {"a nearly full counter stops there too", kLargest - 1, System::TimeSpan::FromMinutes(60.0), false, kLargest,
         kLargest / 60, 1.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TaskEntry* quest = m_Board->CreateEntry(static_cast<int32_t>(QuestId::PlayMinutes));
        quest->Counter = c.before;
        Raise(OfflineEarnings::Collected, CollectedEarnings::New(1.0, c.away, c.doubled));
        EXPECT_EQ(quest->Counter, c.counter);
        EXPECT_EQ(quest->GetProgress(), c.progress);
        EXPECT_FLOAT_EQ(quest->GetProgressFraction(), c.fraction);
        // An entry left subscribed would keep reacting to the events of the following cases.
        quest->Unsubscribe();
    }
}

TEST_F(TaskEntryHookTest, AwayEarningsCollectedCompleteATimeTaskOnTheBoard)
{
    m_Board->Fill();
    TaskEntry* played = m_Board->CreateEntry(static_cast<int32_t>(QuestId::PlayMinutes));
    m_Board->AddOrReplace(played, 2);
    OfflineEarnings* earnings = m_Progress->get_OfflineState();
    earnings->set_Available(true);
    earnings->pending = 40.0;
    earnings->set_AwayTime(System::TimeSpan::FromMinutes(61.0));
    // Doubling applies to the amount and to the time alike: 40 becomes 80, and 61 minutes become
    // 122, which passes the goal of 120.
    earnings->SetDoubled();
    double amount = 0.0;
    ASSERT_TRUE(earnings->Collect(amount));
    EXPECT_EQ(amount, 80.0);
    EXPECT_EQ(played->Counter, 122);
    EXPECT_EQ(played->GetProgress(), 2);
    EXPECT_TRUE(played->CompletionAnnounced);
    EXPECT_EQ(m_Progress->get_KeyedCounts()->GetOrDefault(TaskBoardModel::kCompletedCount), 1);
    // Nothing on offer: no collection, nothing counted.
    EXPECT_FALSE(earnings->Collect(amount));
    EXPECT_EQ(played->Counter, 122);
}

TEST_F(TaskEntryHookTest, AClaimedFreeRewardMovesTheChestAndTheGiftTasks)
{
    TaskEntry* chests = m_Board->CreateEntry(static_cast<int32_t>(QuestId::OpenChest));
    TaskEntry* gifts = m_Board->CreateEntry(static_cast<int32_t>(QuestId::CollectGift));
    FreeRewardModel* reward = m_Progress->get_FreeReward();
    // The free reward opens after the first run reset.
    m_Progress->get_KeyedCounts()->CountUp(FreeRewardModel::kUnlockKey);
    ASSERT_TRUE(reward->Claim());
    // Waiting for the next one: a claim that fails counts nothing.
    EXPECT_FALSE(reward->Claim());
    // One claim moves both kinds, since they follow the same event, and the failed second claim
    // leaves them at 1.
    EXPECT_EQ(chests->Counter, 1);
    EXPECT_EQ(gifts->Counter, 1);
    chests->Unsubscribe();
    gifts->Unsubscribe();
}
}

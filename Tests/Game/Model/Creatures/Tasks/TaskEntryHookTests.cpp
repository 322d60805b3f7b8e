#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroUnlockedArgs.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Tasks/TaskBoardModel.h"
#include "Game/Model/Creatures/Tasks/TaskEntry.h"
#include "Game/Model/Creatures/Tasks/TaskTable.h"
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

namespace TaskEntryHookProbe
{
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
    if (event != nullptr)
        event->Invoke(arguments...);
}

HeroState* HeroNamed(const char* id)
{
    return HeroState::New(kestrum::test::NewHeroDefinition(id), 1);
}

class TaskEntryHookTest : public kestrum::test::TaskFixture
{
protected:
    void SetUp() override
    {
        TaskFixture::SetUp();
        ProgressListener::s_Notes = 0;
        TaskEntry::ProgressChanged = static_cast<QuestEvent*>(
            System::MulticastDelegate::New(corvane::ClassOf<QuestEvent>(), nullptr,
                                           *corvane::ClassOf<ProgressListener>().FindMethod("OnProgress", 1)));
    }
};

TEST_F(TaskEntryHookTest, EachKindFollowsItsOwnEventsUntilItLetsGo)
{
    auto* boss = static_cast<Encounter*>(corvane::NewObject(corvane::ClassOf<Encounter>()));
    boss->isBoss = true;
    auto* minion = static_cast<Encounter*>(corvane::NewObject(corvane::ClassOf<Encounter>()));
    UpgradeItem* ownItem = UpgradeItem::New(3, nullptr, 1);
    ownItem->definitionId = 1;
    UpgradeItem* otherItem = UpgradeItem::New(4, nullptr, 1);
    otherItem->definitionId = 2;
    StatModifier* ownBoost = StatModifier::New(StatModifierDefinition::New(1, 0, 1.0f, true, System::TimeSpan{}));
    StatModifier* otherBoost = StatModifier::New(StatModifierDefinition::New(5, 0, 1.0f, true, System::TimeSpan{}));
    Row(static_cast<int32_t>(QuestId::UseBoost))->TargetId = 1;
    Row(static_cast<int32_t>(QuestId::UpgradeItem))->TargetId = 1;
    const struct
    {
        const char* what;
        QuestId id;
        std::function<void()> raise;
        int32_t counted;
        int notes;
    } cases[] = {
        {"the highest stage", QuestId::ReachStage, [] { Raise(StageProgressModel::HighestStageChanged); }, 0, 1},
        {"its hero's levels and no other's", QuestId::RaiseHero,
         [] {
             Raise(HeroRoster::HeroLevelBought, HeroNamed("Aldric"));
             Raise(HeroRoster::HeroLevelBought, HeroNamed("Brenna"));
             Raise(TapUpgrade::LevelsGained, 2);
         },
         0, 1},
        {"its boosts, noting every one", QuestId::UseBoost,
         [&] {
             Raise(StatModifier::Started, ownBoost);
             Raise(StatModifier::Started, otherBoost);
         },
         1, 2},
        {"run resets", QuestId::StartOver, [] { Raise(PlayerProgress::ResetDone); }, 1, 1},
        {"its item only", QuestId::UpgradeItem,
         [&] {
             Raise(ItemCollection::ItemChanged, otherItem);
             Raise(ItemCollection::ItemChanged, ownItem);
         },
         0, 1},
        {"bosses among the defeated", QuestId::DefeatBosses,
         [&] {
             Raise(Encounter::Defeated, minion);
             Raise(Encounter::Defeated, boss);
         },
         1, 2},
        {"its hero's hiring", QuestId::HireHero,
         [] {
             Raise(HeroRoster::HeroUnlocked, HeroUnlockedArgs::New(HeroNamed("Aldric"), true));
             Raise(HeroRoster::HeroUnlocked, HeroUnlockedArgs::New(HeroNamed("Brenna"), true));
         },
         0, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ProgressListener::s_Notes = 0;
        TaskEntry* quest = m_Board->CreateEntry(static_cast<int32_t>(c.id));
        quest->Subscribe();
        c.raise();
        EXPECT_EQ(quest->Counter, c.counted);
        EXPECT_EQ(ProgressListener::s_Notes, c.notes);
        quest->Unsubscribe();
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
    m_Board->AddOrReplace(bosses, 2);
    auto* boss = static_cast<Encounter*>(corvane::NewObject(corvane::ClassOf<Encounter>()));
    boss->isBoss = true;
    for (int i = 0; i < 7; ++i)
        Raise(Encounter::Defeated, boss);
    EXPECT_EQ(bosses->Counter, 7);
    EXPECT_TRUE(bosses->CompletionAnnounced);
    EXPECT_EQ(m_Progress->get_KeyedCounts()->GetOrDefault(TaskBoardModel::kCompletedCount), 1);
}
}

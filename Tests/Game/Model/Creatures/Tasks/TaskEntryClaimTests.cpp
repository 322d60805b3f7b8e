/*
 * Follows a claim from a complete task to its effects: the coins in the wallet, the Claimed event,
 * the refresh time and the replacement in the slot. Reward counts and descriptions are checked as
 * well. The fixture installs a small reward table and makes the progress the running one before it
 * fills the board, then adds a listener that records claims in a static list. Claim pays only for
 * a complete task, so the claiming tests first raise the highest stage to 6, past the stage 5 that
 * the first task asks for.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/DropEntryTable.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Rewards/RewardItem.h"
#include "Game/Model/Creatures/Tasks/TaskBoardModel.h"
#include "Game/Model/Creatures/Tasks/TaskEntry.h"
#include "Game/Model/Creatures/Tasks/TaskTable.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Currencies/CurrencyTables.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "Tests/Game/Model/Creatures/Tasks/TaskTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace task_claim_tests
{
class ClaimListener : public corvane::Object
{
    CORVANE_CLASS(ClaimListener, corvane::Object)
    static void OnClaimed(TaskEntry* quest, RewardItem* reward) { s_Claims.emplace_back(quest, reward); }
    static inline std::vector<std::pair<TaskEntry*, RewardItem*>> s_Claims;
};
}

// Registered as TaskClaimListener, which differs from the C++ name. The fixture goes through
// ClassOf, so it depends only on the method name and its two parameters.
CORVANE_DEFINE_CLASS(task_claim_tests::ClaimListener, GameAssembly, "Tests", "TaskClaimListener", corvane::kClassPublic,
                     CORVANE_METHOD(OnClaimed))

namespace task_claim_tests
{
// Tasks of a running game whose reward table has two coin rows: row 0 counts 3, row 1 counts 0.
class TaskClaimTest : public kestrum::test::TaskFixture
{
protected:
    void SetUp() override
    {
        TaskFixture::SetUp();
        auto* rewards = KestrumEngine::ScriptableObject::CreateInstance<DropEntryTable>();
        rewards->rows = corvane::Array<DropEntry*>::New(2);
        for (int32_t i = 0; i < 2; ++i)
        {
            auto* row = static_cast<DropEntry*>(corvane::NewObject(corvane::ClassOf<DropEntry>()));
            row->id = i;
            row->kind = DropEntry::kStageCoins;
            // A task reports this target as its reward count, so the rows give 3 and 0.
            row->target = i == 0 ? 3 : 0;
            (*rewards->rows)[i] = row;
        }
        m_Installed->data->dropEntryTable = rewards;
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Board->Fill();
        ClaimListener::s_Claims.clear();
        // Combine keeps the listeners already on the event, which a plain assignment would drop,
        // and adds this one to them.
        TaskEntry::Claimed = static_cast<QuestClaimedEvent*>(System::MulticastDelegate::Combine(
            TaskEntry::Claimed,
            System::MulticastDelegate::New(corvane::ClassOf<QuestClaimedEvent>(), nullptr,
                                           *corvane::ClassOf<ClaimListener>().FindMethod("OnClaimed", 2))));
    }
    void TearDown() override
    {
        // The event is static and would carry the listener into the next test; null removes
        // whatever is attached.
        TaskEntry::Claimed = nullptr;
        m_Progress->get_TapModel()->Release();
        kestrum::test::InstalledGameData::Run(nullptr);
        TaskFixture::TearDown();
    }
    // The board's first slot: the reach-stage task of the sequence (reach stage 5).
    TaskEntry* FirstTask() { return m_Board->get_Entries()->get_Item(0); }
    double Coins() { return m_Progress->get_Wallet()->get_Coins()->get_Amount(); }
};

TEST_F(TaskClaimTest, ACompleteTaskPaysItsRewardOnceAndWaitsOutItsRefreshTimeInItsSlot)
{
    TaskEntry* task = FirstTask();
    ASSERT_EQ(task->Id, static_cast<int32_t>(QuestId::ReachStage));
    EXPECT_EQ(task->Claim(), nullptr) << "not complete yet";
    EXPECT_TRUE(ClaimListener::s_Claims.empty());

    m_Progress->get_StageProgress()->highestStage = 6;
    const double before = Coins();
    RewardItem* reward = task->Claim();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->definition, (*m_Installed->data->dropEntryTable->rows)[0]);
    // Guards the next check, which would also pass if nothing were paid and the reward amounted to
    // 0.
    EXPECT_GT(Coins(), before);
    EXPECT_DOUBLE_EQ(Coins() - before, reward->GetAmount());
    EXPECT_TRUE(task->IsClaimed);
    ASSERT_EQ(ClaimListener::s_Claims.size(), 1u);
    EXPECT_EQ(ClaimListener::s_Claims[0], std::make_pair(task, reward));

    const double paid = Coins();
    EXPECT_EQ(task->Claim(), nullptr) << "claimed already";
    EXPECT_DOUBLE_EQ(Coins(), paid);
    EXPECT_EQ(ClaimListener::s_Claims.size(), 1u);

    EXPECT_TRUE(task->get_IsWaiting()) << "the board started the refresh time";
    // The clock has not moved since the claim, so the full refresh time is still left.
    EXPECT_DOUBLE_EQ(task->GetTimeLeft().get_TotalSeconds(), kRefreshHours * 3600.0);
    m_Board->Tick(2.0f);
    EXPECT_EQ(FirstTask(), task) << "still waiting";
    // One second beyond the refresh time makes the task due. The tick of 2 seconds is longer than
    // the gap between checks, so the replacement falls into that one call.
    AdvanceClock(kRefreshHours * 3600.0 + 1.0);
    m_Board->Tick(2.0f);
    EXPECT_NE(FirstTask(), task) << "replaced once due";
}

TEST_F(TaskClaimTest, TheRewardCountIsTheCountOfTheRewardRow)
{
    const struct
    {
        const char* what;
        int32_t rewardIndex;
        int32_t count;
        bool reward;
    } cases[] = {
        {"a row counting 3", 0, 3, true},
        {"a row counting 0", 1, 0, true},
        {"a row the table does not hold", 7, 0, false},
    };
    m_Progress->get_StageProgress()->highestStage = 6;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        Row(static_cast<int32_t>(QuestId::ReachStage))->RewardIndex = c.rewardIndex;
        TaskEntry* task = m_Board->CreateEntry(static_cast<int32_t>(QuestId::ReachStage));
        EXPECT_EQ(task->get_RewardCount(), c.count);
        EXPECT_EQ(task->Claim() != nullptr, c.reward);
        // For index 7 in a table of two rows Claim returns null and still marks the task, so a
        // null result does not prove that the task is unclaimed.
        EXPECT_TRUE(task->IsClaimed) << "a task without a reward row is claimed all the same";
        // The entry sits on no board, so the test itself has to detach it from the events it
        // follows.
        task->Unsubscribe();
    }
}

TEST_F(TaskClaimTest, TheDescriptionFillsInWhatTheKindIsAbout)
{
    GameData* data = m_Installed->data;
    auto* items = KestrumEngine::ScriptableObject::CreateInstance<ItemTable>();
    items->rows = corvane::Array<ItemRow*>::New(2);
    for (int32_t i = 0; i < 2; ++i)
    {
        auto* item = static_cast<ItemRow*>(corvane::NewObject(corvane::ClassOf<ItemRow>()));
        item->nameKey = corvane::String::New(i == 0 ? "Sword" : "Shield");
        (*items->rows)[i] = item;
    }
    data->itemTable = items;
    (*data->heroTable->rows)[1]->nameKey = corvane::String::New("Brenna");
    // {0} takes the target count, {1} the hero name and {2} the item name. Type 6 with target 0
    // gives "1||Sword|", while target 9 lies outside the two rows and leaves its place empty. Type
    // 4 uses neither id, so hero 1 and target 1 add nothing.
    const struct
    {
        const char* what;
        int32_t type;
        int32_t hero;
        int32_t target;
        const char* expected;
    } cases[] = {
        {"hire a hero", 9, 1, 0, "1|Brenna||"},    {"use a boost", 2, 1, 1, "1||Shield|"},
        {"upgrade an item", 6, 0, 0, "1||Sword|"}, {"an item the table does not hold", 6, 0, 9, "1|||"},
        {"open chests", 4, 1, 1, "1|||"},
    };
    QuestDefinition* row = Row(static_cast<int32_t>(QuestId::OpenChest));
    row->DescriptionKey = corvane::String::New("{0}|{1}|{2}|{3}");
    row->TargetCount = 1;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        row->Type = c.type;
        row->HeroId = c.hero;
        row->TargetId = c.target;
        // One row serves all the cases, so the hero key is cleared to keep a value from an earlier
        // case out of the text.
        row->HeroKey = nullptr;
        EXPECT_EQ(row->GetDescription()->ToUtf8(), c.expected);
    }
    EXPECT_EQ(EntriesContaining("No item "), 1) << "the row outside the item table warns";
}
}

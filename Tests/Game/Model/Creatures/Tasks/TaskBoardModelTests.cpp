/*
 * Exercises a player's task board from the first draw to the saved record: drawing tasks by tier
 * and then from the pool, filling slots, replacing due tasks, loading, saving and counting
 * completions. The tests steer the board by setting its tier, the reached stage, table rows or
 * entry fields directly, then read the result from the slots, the keyed counts, the store or the
 * log. A listener collects what the board announces through the static EntryAdded event, in a
 * static list that the fixture empties around each test. A later session is played by a second
 * progress that reads what the first one stored.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Tasks/TaskBoardModel.h"
#include "Game/Model/Creatures/Tasks/TaskEntry.h"
#include "Game/Model/Creatures/Tasks/TaskTable.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Platform/Corvane/String.h"
#include "Tests/Game/Model/Creatures/Tasks/TaskTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace TaskBoardProbe
{
class AddedListener : public corvane::Object
{
    CORVANE_CLASS(AddedListener, corvane::Object)
    static void OnAdded(TaskEntry* entry) { s_Added.push_back(entry); }
    static inline std::vector<TaskEntry*> s_Added;
};
}

// OnAdded is listed by name because the fixture looks it up with FindMethod("OnAdded", 1), where 1
// is its number of parameters.
CORVANE_DEFINE_CLASS(TaskBoardProbe::AddedListener, GameAssembly, "Tests", "AddedListener", corvane::kClassPublic,
                     CORVANE_METHOD(OnAdded))

namespace
{
using TaskBoardProbe::AddedListener;

class TaskBoardModelTest : public kestrum::test::TaskFixture
{
protected:
    void SetUp() override
    {
        TaskFixture::SetUp();
        AddedListener::s_Added.clear();
        // Assigns a new delegate instead of combining, so a listener left on this static event by
        // an earlier test is dropped and one added entry gives one record.
        TaskBoardModel::EntryAdded = static_cast<QuestEvent*>(System::MulticastDelegate::New(
            corvane::ClassOf<QuestEvent>(), nullptr, *corvane::ClassOf<AddedListener>().FindMethod("OnAdded", 1)));
    }
    void TearDown() override
    {
        AddedListener::s_Added.clear();
        TaskFixture::TearDown();
    }
    int32_t CompletedCount() { return m_Progress->get_KeyedCounts()->GetOrDefault(TaskBoardModel::kCompletedCount); }
    // Stores the tasks under the board's key as a session before this one left them.
    void StoreTasks(std::initializer_list<const char*> keys)
    {
        auto* list = TaskBoardModel::EntryList::New();
        for (const char* key : keys)
        {
            // Only the key is filled in. Id, validity and the link to the progress stay unset, so
            // loading these entries shows that the load works them out from the key.
            TaskEntry* entry = TaskEntry::New();
            entry->Key = corvane::String::New(key);
            list->Add(entry);
        }
        m_ProgressStore->SetArray(corvane::String::New(TaskBoardModel::entriesKey), list);
    }
    std::vector<int32_t> Ids()
    {
        std::vector<int32_t> ids;
        for (TaskEntry* entry : *m_Board->get_Entries())
            ids.push_back(entry != nullptr ? entry->Id : -1);
        return ids;
    }
    TaskEntry* Claimed(int32_t slot, double hoursLeft)
    {
        TaskEntry* entry = m_Board->get_Entries()->get_Item(slot);
        entry->IsClaimed = true;
        // Written straight to the fields, so this helper pays no reward. The time is relative to
        // now: 1.0 leaves an hour to wait, -0.5 makes the task due half an hour ago.
        entry->RefreshTime = System::DateTime::get_UtcNow().AddHours(hoursLeft);
        return entry;
    }
};

TEST_F(TaskBoardModelTest, AnEmptyTableGivesNoTaskWithAnErrorAndFillStillStopsAtThreeSlots)
{
    m_Tasks->Definitions = corvane::Array<QuestDefinition*>::New(0);
    const int before = ErrorsContaining(TaskBoardModel::kNoTaskMessage);
    EXPECT_EQ(m_Board->PickNext(), nullptr);
    EXPECT_EQ(ErrorsContaining(TaskBoardModel::kNoTaskMessage) - before, 1);
    m_Board->set_Entries(nullptr);
    m_Board->Fill();
    EXPECT_EQ(Ids(), (std::vector<int32_t>{-1, -1, -1}));
    EXPECT_EQ(ErrorsContaining(TaskBoardModel::kNoTaskMessage) - before, 4);
    // The three failed draws are announced as well, with a null entry, so a listener to EntryAdded
    // has to accept null.
    EXPECT_EQ(AddedListener::s_Added.size(), 3u);

    // Game data without a task table is a table without tasks.
    m_Installed->data->taskTable = nullptr;
    m_Board->set_Entries(nullptr);
    m_Board->Fill();
    EXPECT_EQ(Ids(), (std::vector<int32_t>{-1, -1, -1}));
    m_Board->tierReached = 2;
    m_Board->CountNewDefinitions();
    EXPECT_EQ(CompletedCount(), 0);
}

TEST_F(TaskBoardModelTest, TheSequenceComesFirstAndATaskCompleteWhenDrawnIsCountedAndSkipped)
{
    m_Progress->get_StageProgress()->highestStage = 20;
    // The tier-3 task raises Brenna, whom the player has not hired.
    Row(static_cast<int32_t>(QuestId::HireHero))->Type = 1;
    // One call handles two tasks here: it draws the stage task, finds it complete, adds 1 to the
    // count, moves the tier to 0 and goes on to return the hero task.
    TaskEntry* next = m_Board->PickNext();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Id, static_cast<int32_t>(QuestId::RaiseHero)) << "stage 5 was reached long ago";
    EXPECT_EQ(CompletedCount(), 1);
    EXPECT_EQ(m_Board->get_TierReached(), 0);

    // With the sequence's next task held, the draw goes past it; past tier 3 an unavailable one is not shown.
    m_Board->AddOrReplace(next);
    TaskEntry* third = m_Board->PickNext();
    EXPECT_EQ(third->Id, static_cast<int32_t>(QuestId::DefeatBosses));
    m_Board->AddOrReplace(third);
    TaskEntry* pool = m_Board->PickNext();
    ASSERT_NE(pool, nullptr);
    EXPECT_FALSE(pool->get_Definition()->InSequence) << "Brenna is not hired, so her tier-3 task waits";
    EXPECT_EQ(CompletedCount(), 1);
}

TEST_F(TaskBoardModelTest, ThePoolDrawSkipsKindsTheBoardHolds)
{
    m_Board->tierReached = 3;
    m_Board->set_Entries(TaskBoardModel::EntryList::New());
    for (QuestId id : {QuestId::UseBoost, QuestId::StartOver, QuestId::OpenChest, QuestId::CollectGift,
                       QuestId::UpgradeItem, QuestId::DefeatRare})
        m_Board->AddOrReplace(m_Board->CreateEntry(static_cast<int32_t>(id)));
    // Six of the seven pool kinds are held, so the draw must give the seventh. Drawing adds
    // nothing to the board, so the conditions are the same on each of the five turns.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(m_Board->PickNext()->Id, static_cast<int32_t>(QuestId::PlayMinutes));
    m_Board->AddOrReplace(m_Board->CreateEntry(static_cast<int32_t>(QuestId::PlayMinutes)));
    EXPECT_EQ(m_Board->PickNext(), nullptr);
}

TEST_F(TaskBoardModelTest, CooldownsAreMeasuredOverTheClaimedTasksOnly)
{
    ASSERT_EQ(m_Progress->get_QuestLog(), m_Board);
    m_Board->Fill();
    EXPECT_DOUBLE_EQ(m_Board->LongestCooldown(), -1.0);
    EXPECT_FALSE(m_Board->AllCoolingDown());
    Claimed(0, 1.0);
    Claimed(2, 3.0);
    // The longer of 1 and 3 hours wins, 3 * 3600 = 10800 seconds. The exact comparison needs a
    // clock that stands still between Claimed and this call.
    EXPECT_DOUBLE_EQ(m_Board->LongestCooldown(), 3.0 * 3600.0);
    EXPECT_FALSE(m_Board->AllCoolingDown());
    Claimed(1, 2.0);
    EXPECT_TRUE(m_Board->AllCoolingDown());
    m_Board->set_Entries(nullptr);
    EXPECT_FALSE(m_Board->AllCoolingDown());
    EXPECT_FALSE(m_Board->AnyClaimable());
}

TEST_F(TaskBoardModelTest, TheTickReplacesADueTaskInItsSlotAboutOnceASecond)
{
    m_Board->Fill();
    m_Board->Tick(0.1f);
    const std::vector<int32_t> before = Ids();
    TaskEntry* due = Claimed(1, -0.5);
    Claimed(2, 1.0);
    AddedListener::s_Added.clear();
    m_Board->Tick(0.5f);
    EXPECT_EQ(m_Board->get_Entries()->get_Item(1), due) << "within the second after the last check";
    // Together with the 0.5 before it this makes 1.1 seconds, past the one-second gap between
    // checks, which 0.5 alone does not reach.
    m_Board->Tick(0.6f);
    TaskEntry* replacement = m_Board->get_Entries()->get_Item(1);
    EXPECT_NE(replacement, due);
    EXPECT_EQ(AddedListener::s_Added, (std::vector<TaskEntry*>{replacement}));
    EXPECT_EQ(Ids()[0], before[0]);
    EXPECT_EQ(Ids()[2], before[2]) << "a cooling task stays";
    m_Board->Tick(0.5f);
    EXPECT_EQ(AddedListener::s_Added.size(), 1u);
}

TEST_F(TaskBoardModelTest, AStoredBoardLoadsWholeIsToppedUpAndHasItsUnknownTasksReplaced)
{
    // The slots are the larger of the stored number and three: five stay five, one is topped up to
    // three. "Openchest" differs from "OpenChest" only in the case of one letter and is unknown,
    // so keys are matched with case.
    const struct
    {
        const char* what;
        std::initializer_list<const char*> stored;
        size_t slots;
        int unknown;
    } cases[] = {{"a long list", {"UseBoost", "StartOver", "OpenChest", "CollectGift", "DefeatRare"}, 5, 0},
                 {"a short list", {"OpenChest"}, 3, 0},
                 {"unknown names", {"quest_x", "OpenChest", "Openchest"}, 3, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        StoreTasks(c.stored);
        const int before = EntriesContaining(TaskEntry::kUnknownKeyMessage);
        PlayerProgress* later = NewProgress();
        TaskBoardModel* board = later->get_TaskBoard();
        board->Load();
        // Has to end the test on a mismatch, because the loop below reads one slot for each stored
        // key.
        ASSERT_EQ(static_cast<size_t>(board->get_Entries()->get_Count()), c.slots);
        EXPECT_EQ(EntriesContaining(TaskEntry::kUnknownKeyMessage) - before, c.unknown);
        int32_t slot = 0;
        for (const char* key : c.stored)
        {
            TaskEntry* entry = board->get_Entries()->get_Item(slot++);
            ASSERT_NE(entry, nullptr);
            EXPECT_TRUE(entry->IsValid);
            EXPECT_EQ(entry->Progress, later);
            if (std::string(key) == "OpenChest")
            {
                EXPECT_EQ(entry->Id, static_cast<int32_t>(QuestId::OpenChest)) << "kept in its slot";
            }
            else if (c.unknown > 0)
            {
                EXPECT_NE(entry->Id, static_cast<int32_t>(QuestId::OpenChest)) << "replaced by a new draw";
            }
        }
        board->Release();
    }
}

TEST_F(TaskBoardModelTest, TheTierIsKeptAcrossSessionsAndTheDrawsOfTheLoadGoByIt)
{
    m_Progress->get_StageProgress()->highestStage = 20;
    m_Board->Fill();
    ASSERT_EQ(m_Board->get_TierReached(), 0);
    ASSERT_EQ(CompletedCount(), 1);
    // Two writes are needed: the completed count lives in the keyed counts, the tier in the
    // board's own record.
    m_Progress->get_KeyedCounts()->Write();
    m_Board->Write();
    // A board whose tasks were lost draws all of them anew.
    m_ProgressStore->DeleteKey<TaskBoardModel::EntryList*>(corvane::String::New(TaskBoardModel::entriesKey));

    PlayerProgress* later = NewProgress();
    // Set before the load, because the load draws tasks. At stage 20 the stage task is complete
    // again, and the count would go from 1 to 2 if the draws did not go by the stored tier of 0.
    later->get_StageProgress()->highestStage = 20;
    later->get_KeyedCounts()->Load();
    later->get_TaskBoard()->Load();
    EXPECT_EQ(later->get_TaskBoard()->get_TierReached(), 0);
    EXPECT_EQ(later->get_TaskBoard()->get_Entries()->get_Count(), TaskBoardModel::maxEntries);
    EXPECT_EQ(later->get_KeyedCounts()->GetOrDefault(TaskBoardModel::kCompletedCount), 1)
        << "the reached stage task is not counted a second time";
    later->get_TaskBoard()->Delete();
    later->get_TaskBoard()->Release();
    EXPECT_EQ(later->get_TaskBoard()->get_TierReached(), -1);
    for (const std::string& key : KeysOf(m_ProgressStore))
        EXPECT_EQ(key.find(TaskBoardModel::recordKey), std::string::npos) << key;
}

TEST_F(TaskBoardModelTest, SavesAreFullAtStartThenWritesThenFullAgainAfterTheInterval)
{
    KeyValueStore* store = m_Board->get_Store();
    const auto saves = [&] { return SavesOf(store).size(); };
    const size_t start = saves();
    m_Board->SaveIfDue(false);
    EXPECT_EQ(saves(), start + 1) << "the zero date-time is long ago";
    AdvanceClock(2.0);
    m_Board->Fill();
    const size_t afterFill = saves();
    // The removed key serves as a probe: a write brings the list back, so finding none shows that
    // nothing was written.
    store->DeleteKey<TaskBoardModel::EntryList*>(corvane::String::New(TaskBoardModel::entriesKey));
    m_Board->SaveIfDue(false);
    EXPECT_EQ(store->GetList<TaskEntry*>(corvane::String::New(TaskBoardModel::entriesKey)), nullptr)
        << "nothing within the write interval";
    AdvanceClock(4.0);
    m_Board->SaveIfDue(false);
    EXPECT_NE(store->GetList<TaskEntry*>(corvane::String::New(TaskBoardModel::entriesKey)), nullptr);
    EXPECT_EQ(saves(), afterFill) << "a write only";
    AdvanceClock(5.0);
    // True selects the shorter interval. The clock now stands 11 seconds past the first full save
    // of this test.
    m_Board->SaveIfDue(true);
    EXPECT_EQ(saves(), afterFill + 1) << "the short interval has passed";
}

TEST_F(TaskBoardModelTest, TheCountOfCompletedTasksIsRepairedFromTheTierOnce)
{
    m_Board->CountNewDefinitions();
    EXPECT_EQ(CompletedCount(), 0) << "no tier reached";
    m_Board->tierReached = 1;
    // Tiers start at 0, so a reached tier of 1 covers two tasks and repairs the count from 0 to 2.
    m_Board->CountNewDefinitions();
    EXPECT_EQ(CompletedCount(), 2) << "the stage and the hero task of the sequence";
    m_Board->tierReached = 3;
    // The count is no longer 0, so the higher tier does not raise it.
    m_Board->CountNewDefinitions();
    EXPECT_EQ(CompletedCount(), 2) << "a kept count stays";
}

TEST_F(TaskBoardModelTest, AnAnnouncedCompletionOfItsOwnTaskIsCounted)
{
    m_Board->Fill();
    EXPECT_FALSE(m_Board->AnyClaimable());
    TaskEntry* entry = m_Board->get_Entries()->get_Item(0);
    entry->CompletedFlag = true;
    entry->CheckCompleted();
    // Repeated on purpose: a completion is announced once, so the second check must not take the
    // count to 2.
    entry->CheckCompleted();
    EXPECT_EQ(CompletedCount(), 1);
    EXPECT_TRUE(m_Board->AnyClaimable());
    entry->IsClaimed = true;
    EXPECT_FALSE(m_Board->AnyClaimable()) << "taken already";
    TaskEntry* stranger = TaskEntry::New();
    // The stranger shares the player's progress with the board but sits in none of its slots, so
    // sharing the progress is not enough to be counted.
    stranger->Setup(m_Progress, static_cast<int32_t>(QuestId::StartOver));
    stranger->CompletedFlag = true;
    stranger->CheckCompleted();
    EXPECT_EQ(CompletedCount(), 1) << "a task of no board";
}
}

/*
 * Builds the world the task tests run in: installed game data with a small task table, a held
 * clock, and a progress with its task board. SetUp puts data, clock and save times in place before
 * it creates the progress, so that the progress starts from known values. TearDown releases the
 * board, clears the static events and the clock, and drops the game data before the base fixture
 * goes. Tests then reach into this state through Row, AdvanceClock and NewProgress.
 */
#include "Tests/Game/Model/Creatures/Tasks/TaskTestSupport.h"

#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Rewards/FreeRewardModel.h"
#include "Game/Model/Creatures/Tasks/TaskBoardModel.h"
#include "Game/Model/Creatures/Tasks/TaskEntry.h"
#include "Game/Model/Creatures/Tasks/TaskTable.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/OfflineEarnings.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/TapUpgrade.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/StatModifier.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Platform/Corvane/System/Clock.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

namespace kestrum::test
{
namespace TaskFixtureRows
{
// The tier matters for rows in the ordered sequence; the pool rows leave it at 0. In each row the
// type equals the row's index.
struct RowValues
{
    bool inSequence;
    int32_t tier;
    int32_t type;
    int32_t hero;
    int32_t target;
};

// One row per task id, in id order.
constexpr RowValues kRows[] = {{true, 0, 0, 0, 5},  {true, 1, 1, 0, 10}, {false, 0, 2, 0, 3}, {false, 0, 3, 0, 1},
                               {false, 0, 4, 0, 2}, {false, 0, 5, 0, 3}, {false, 0, 6, 0, 2}, {false, 0, 7, 0, 5},
                               {true, 2, 8, 0, 5},  {true, 3, 9, 1, 1},  {false, 0, 10, 0, 2}};
}

void TaskFixture::SetUp()
{
    GameFixture::SetUp();
    m_Installed = std::make_unique<InstalledGameData>();
    (*m_Installed->values->rows)[TaskEntry::kRefreshHoursRow]->value = kRefreshHours;
    m_Tasks = KestrumEngine::ScriptableObject::CreateInstance<TaskTable>();
    const auto count = static_cast<int64_t>(std::size(TaskFixtureRows::kRows));
    m_Tasks->Definitions = corvane::Array<QuestDefinition*>::New(count);
    for (int64_t i = 0; i < count; ++i)
    {
        const TaskFixtureRows::RowValues& values = TaskFixtureRows::kRows[i];
        auto* row = static_cast<QuestDefinition*>(corvane::NewObject(corvane::ClassOf<QuestDefinition>()));
        row->InSequence = values.inSequence;
        row->UnlockTier = values.tier;
        row->Type = values.type;
        row->HeroId = values.hero;
        row->TargetCount = values.target;
        (*m_Tasks->Definitions)[i] = row;
    }
    m_Installed->data->taskTable = m_Tasks;
    m_Now = System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTime::kUtc).get_Ticks();
    corvane::SetClockForTests(m_Now);
    // Both times are static and would otherwise carry over from an earlier test.
    TaskBoardModel::lastFullSave = System::DateTime::get_MinValue();
    TaskBoardModel::lastWrite = System::DateTime::get_MinValue();
    m_Progress = NewProgress();
    m_Board = m_Progress->get_TaskBoard();
}

void TaskFixture::TearDown()
{
    // The board is released while the game data and the clock are still in place.
    m_Board->Release();
    // Tasks a test made outside the board let go of the game events here.
    StageProgressModel::HighestStageChanged = nullptr;
    HeroRoster::HeroLevelBought = nullptr;
    HeroRoster::HeroUnlocked = nullptr;
    TapUpgrade::LevelsGained = nullptr;
    StatModifier::Started = nullptr;
    PlayerProgress::ResetDone = nullptr;
    ItemCollection::ItemChanged = nullptr;
    Encounter::Defeated = nullptr;
    FreeRewardModel::Restarted = nullptr;
    OfflineEarnings::Collected = nullptr;
    TaskEntry::Completed = nullptr;
    TaskEntry::ProgressChanged = nullptr;
    TaskBoardModel::EntryAdded = nullptr;
    corvane::ClearClockForTests();
    m_Installed.reset();
    GameFixture::TearDown();
}

void TaskFixture::AdvanceClock(double seconds)
{
    // A tick is 100 nanoseconds, so 21601 seconds add 216,010,000,000 ticks; a fraction below one
    // tick is cut off.
    m_Now += static_cast<int64_t>(seconds * 10'000'000.0);
    corvane::SetClockForTests(m_Now);
}

QuestDefinition* TaskFixture::Row(int32_t id)
{
    // The id serves directly as the index because the table is filled in id order, so it must be
    // from 0 to 10. The live row is returned, and edits to it reach tasks already drawn.
    return (*m_Tasks->Definitions)[id];
}

PlayerProgress* TaskFixture::NewProgress()
{
    // Every progress made here shares the fixture's stores, so a second one can read what the
    // first one saved.
    return PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
}
}

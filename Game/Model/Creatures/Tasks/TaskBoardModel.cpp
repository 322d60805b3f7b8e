/*
 * Keeps a board of task slots filled for one player progress. PickNext supplies a task, first from
 * the tiered sequence and then at random, and AddOrReplace puts it into a slot and announces it.
 * Completed, progress and claimed events, connected by Initialise and dropped by Release, drive
 * the counting, the saves and the cool-downs; Tick and OnResume then exchange tasks that are due.
 * tierReached decides which sequence rows are still open, so Load restores it before it draws
 * anything.
 */
#include "Game/Model/Creatures/Tasks/TaskBoardModel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Progress/ModelCapabilities.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Tasks/TaskEntry.h"
#include "Game/Model/Creatures/Tasks/TaskTable.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Services/Random.h"

#include <algorithm>
#include <cmath>

namespace TaskBoardParts
{
// The game data's task table; null when the data has none (its load has logged that), which the
// board takes for a table without tasks.
TaskTable* Tasks()
{
    GameData* data = GameData::get_Instance();
    return data != nullptr ? data->taskTable : nullptr;
}

corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

// A cool-down counts only for a task that is claimed and not yet due.
bool CoolsDown(TaskEntry* entry)
{
    return entry != nullptr && entry->get_IsWaiting();
}
}

// maxEntries is a capacity here: the list starts empty, and Fill or Load adds the slots.
TaskBoardModel::TaskBoardModel() : entries(EntryList::New(maxEntries)) {}

bool TaskBoardModel::ContainsTask(int32_t id)
{
    // A slot can hold null when PickNext found nothing, which is why the loops over entries check
    // each one.
    for (TaskEntry* entry : *entries)
        if (entry != nullptr && entry->Id == id)
            return true;
    return false;
}

bool TaskBoardModel::ContainsKind(int32_t kind)
{
    for (TaskEntry* entry : *entries)
    {
        QuestDefinition* definition = entry != nullptr ? entry->get_Definition() : nullptr;
        if (definition != nullptr && definition->Type == kind)
            return true;
    }
    return false;
}

bool TaskBoardModel::AllCoolingDown()
{
    if (entries == nullptr)
        return false;
    // A null slot counts as not cooling down and makes the answer false, while a list without
    // slots answers true.
    for (TaskEntry* entry : *entries)
        if (!TaskBoardParts::CoolsDown(entry))
            return false;
    return true;
}

double TaskBoardModel::LongestCooldown()
{
    // Stays -1 when nothing cools down, which sets that case apart from a wait of 0 seconds. Waits
    // of 30 and 90 seconds give 90.
    double longest = -1.0;
    for (TaskEntry* entry : *entries)
        if (TaskBoardParts::CoolsDown(entry))
            longest = std::max(longest, entry->GetTimeLeft().get_TotalSeconds());
    return longest;
}

bool TaskBoardModel::AnyClaimable()
{
    if (entries == nullptr)
        return false;
    for (TaskEntry* entry : *entries)
        if (entry != nullptr && entry->get_CanClaim())
            return true;
    return false;
}

TaskEntry* TaskBoardModel::CreateEntry(int32_t id)
{
    // An entry made here that does not go onto the board has to be unsubscribed by the caller, as
    // FirstOfSequence does.
    TaskEntry* entry = TaskEntry::New();
    entry->Setup(get_Progress(), id);
    return entry;
}

void TaskBoardModel::AddOrReplace(TaskEntry* entry, int32_t slot)
{
    // A negative slot appends. Replacing does not unsubscribe the old entry; Refresh does that
    // beforehand.
    if (slot >= 0)
        entries->set_Item(slot, entry);
    else
        entries->Add(entry);
    // Handlers can be given null, since a draw without result is announced as well.
    if (EntryAdded != nullptr)
        EntryAdded->Invoke(entry);
}

TaskEntry* TaskBoardModel::FirstOfSequence()
{
    TaskTable* table = TaskBoardParts::Tasks();
    if (table == nullptr)
        return nullptr;
    TaskTable::DefinitionList* sequence = table->AvailableSorted();
    // Leaves the rows above the reached tier: with tierReached 3, a row of tier 3 goes and one of
    // tier 4 stays.
    sequence->RemoveAll([this](QuestDefinition* row) { return !BelowTier(row); });
    for (QuestDefinition* row : *sequence)
    {
        const int32_t id = table->IdOf(row);
        if (ContainsTask(id))
            continue;
        TaskEntry* entry = CreateEntry(id);
        // A task already fulfilled when created is recorded at once and never shown, and the
        // search moves on to the next row. It is let go because it does not enter the board.
        if (entry->get_IsComplete())
        {
            RecordCompleted(entry);
            entry->Unsubscribe();
            continue;
        }
        // Rows of a low enough tier are offered even while their entry is not available; a higher
        // one is passed over until it is.
        if (entry->get_IsAvailable() || row->UnlockTier < kAlwaysShownBelowTier)
            return entry;
        entry->Unsubscribe();
    }
    return nullptr;
}

TaskEntry* TaskBoardModel::PickNext()
{
    if (TaskEntry* next = FirstOfSequence())
        return next;
    TaskTable* table = TaskBoardParts::Tasks();
    // Without a task table the pool is empty, so the call ends in the logged error and null.
    TaskTable::DefinitionList* pool = table != nullptr ? table->AvailableAll() : TaskTable::DefinitionList::New();
    // Leaves only kinds not on the board, so a random draw does not add a second task of a kind
    // already there. The sequence above checks ids, not kinds.
    pool->RemoveAll([this](QuestDefinition* row) { return !KindFree(row); });
    if (pool->get_Count() == 0)
    {
        KestrumEngine::Debug::LogError(TaskBoardParts::Text(kNoTaskMessage));
        return nullptr;
    }
    return CreateEntry(table->IdOf(pool->get_Item(KestrumEngine::Random::Range(0, pool->get_Count()))));
}

void TaskBoardModel::RecordCompleted(TaskEntry* entry)
{
    QuestDefinition& row = corvane::Required(entry->get_Definition());
    // Only sequence rows move the tier, and it never falls: finishing a tier 4 row at tier 5
    // leaves 5. The completed count below rises for rows outside the sequence too.
    if (row.InSequence)
        tierReached = std::max(tierReached, row.UnlockTier);
    corvane::Required(get_Progress()).get_KeyedCounts()->CountUp(kCompletedCount);
    Save();
}

void TaskBoardModel::Refresh()
{
    for (int32_t slot = 0; slot < entries->get_Count(); ++slot)
    {
        TaskEntry* entry = entries->get_Item(slot);
        // An empty slot is left empty here; Load is where such a slot gets another draw.
        if (entry == nullptr || !entry->get_IsDue())
            continue;
        entry->Unsubscribe();
        // The due entry still sits in its slot while PickNext runs, so its own id and kind count
        // as taken for the draw.
        AddOrReplace(PickNext(), slot);
    }
}

void TaskBoardModel::RefreshAndSave()
{
    Refresh();
    Save();
}

void TaskBoardModel::Fill()
{
    if (entries == nullptr)
        entries = EntryList::New(maxEntries);
    // Null results take up slots as well, so the loop ends even when there are no tasks to draw.
    while (entries->get_Count() < maxEntries)
        AddOrReplace(PickNext());
    Save();
}

void TaskBoardModel::SaveIfDue(bool shortInterval)
{
    const System::DateTime now = System::DateTime::get_UtcNow();
    // The absolute value covers a clock that was set back: an hour backwards gives 3600 seconds
    // and leads to a save, where -3600 would hold saves off until the clock had caught up.
    const double sinceFullSave = std::fabs((now - lastFullSave).get_TotalSeconds());
    if (sinceFullSave >= (shortInterval ? fullSaveIntervalShort : fullSaveInterval))
    {
        Save();
        lastFullSave = now;
        // A full save restarts the write interval too, so a plain write does not follow right
        // behind it.
        lastWrite = now;
    }
    else if (std::fabs((now - lastWrite).get_TotalSeconds()) >= writeInterval)
    {
        Write();
        lastWrite = now;
    }
}

void TaskBoardModel::CountNewDefinitions()
{
    KeyedCountsModel* counts = corvane::Required(get_Progress()).get_KeyedCounts();
    TaskTable* table = TaskBoardParts::Tasks();
    // Only for a progress that has a reached tier but no completed count; once a count is set,
    // later calls stop here.
    if (counts->GetOrDefault(kCompletedCount) != 0 || tierReached < 0 || table == nullptr)
        return;
    TaskTable::DefinitionList* sequence = table->AvailableSorted();
    int32_t reached = 0;
    // Derives the count from the tier: with tierReached 3 and sequence rows of tiers 1, 2, 3 and
    // 4, three are counted.
    for (QuestDefinition* row : *sequence)
        if (AtOrAboveTier(row))
            ++reached;
    if (reached > 0)
        counts->Set(kCompletedCount, reached);
}

void TaskBoardModel::ClampRefreshTimes(bool clamp)
{
    if (!clamp)
        return;
    for (TaskEntry* entry : *entries)
        if (entry != nullptr)
            entry->ClampRefreshTime();
}

void TaskBoardModel::Write()
{
    // Keys are updated before the list is handed to the store below.
    for (TaskEntry* entry : *entries)
        if (entry != nullptr)
            entry->UpdateKey();
    KeyValueStore* target = RequireStore();
    // Lives until the method ends, so it spans both the entries and the board's own record.
    KeyValueStore::UpdateSpan span(target);
    target->SetArray(TaskBoardParts::Text(entriesKey), entries);
    target->Set<TaskBoardModel*>(TaskBoardParts::Text(recordKey), this);
}

void TaskBoardModel::Load()
{
    KeyValueStore* source = RequireStore();
    // The tier comes first: the draws that fill empty slots below go by it.
    if (TaskBoardModel* record = source->Get<TaskBoardModel*>(TaskBoardParts::Text(recordKey), nullptr))
        tierReached = record->tierReached;
    // Entries come from their own key; of the board's record only the tier is taken over.
    EntryList* stored = source->GetList<TaskEntry*>(TaskBoardParts::Text(entriesKey));
    entries = stored != nullptr ? stored : EntryList::New(maxEntries);
    for (int32_t slot = 0; slot < entries->get_Count(); ++slot)
    {
        TaskEntry* entry = entries->get_Item(slot);
        // A stored entry gets one chance to become valid by binding to this progress; if it is
        // still invalid, the next check replaces it with a fresh draw.
        if (entry != nullptr && !entry->IsValid)
            entry->Bind(get_Progress());
        if (entry == nullptr || !entry->IsValid)
            AddOrReplace(PickNext(), slot);
    }
    // Tops up a stored list that is shorter than maxEntries; a longer one is not cut.
    while (entries->get_Count() < maxEntries)
        AddOrReplace(PickNext());
}

void TaskBoardModel::Delete()
{
    // Back to -1, below tier 0, so that rows from tier 0 up are open again. The entries in memory
    // are not touched.
    tierReached = -1;
    KeyValueStore* target = RequireStore();
    target->DeleteKey<EntryList*>(TaskBoardParts::Text(entriesKey));
    target->DeleteKey<TaskBoardModel*>(TaskBoardParts::Text(recordKey));
}

void TaskBoardModel::Initialise()
{
    const corvane::Class& board = corvane::ClassOf<TaskBoardModel>();
    // The handlers are found by name and argument count, so these names must match the methods
    // registered at the end of the file. The delegates are kept in fields because Release
    // disconnects these same objects.
    completedHandler =
        System::MulticastDelegate::New(corvane::ClassOf<QuestEvent>(), this, *board.FindMethod("OnTaskCompleted", 1));
    progressHandler = System::MulticastDelegate::New(corvane::ClassOf<QuestEvent>(), this,
                                                     *board.FindMethod("OnTaskProgressChanged", 1));
    EventSubscription::Connect(TaskEntry::Completed, completedHandler);
    claimedHandler = System::MulticastDelegate::New(corvane::ClassOf<QuestClaimedEvent>(), this,
                                                    *board.FindMethod("OnTaskClaimed", 2));
    EventSubscription::Connect(TaskEntry::ProgressChanged, progressHandler);
    EventSubscription::Connect(TaskEntry::Claimed, claimedHandler);
}

// The tasks let go of the game events with the board: a released board's tasks would otherwise
// go on counting for a progress that is no longer played.
void TaskBoardModel::Release()
{
    EventSubscription::Disconnect(TaskEntry::Completed, completedHandler);
    EventSubscription::Disconnect(TaskEntry::ProgressChanged, progressHandler);
    EventSubscription::Disconnect(TaskEntry::Claimed, claimedHandler);
    if (entries == nullptr)
        return;
    for (TaskEntry* entry : *entries)
        if (entry != nullptr)
            entry->Unsubscribe();
}

void TaskBoardModel::Activate()
{
    Refresh();
}

void TaskBoardModel::Restart()
{
    Refresh();
}

void TaskBoardModel::Tick(float seconds)
{
    refreshTimer -= seconds;
    if (refreshTimer >= 0.0f)
        return;
    // Limits the check to about once a second: a timer at 0.01 less a frame of 0.02 is below zero,
    // so it refreshes and starts again from 1. The overshoot is dropped.
    refreshTimer = 1.0f;
    Refresh();
}

void TaskBoardModel::OnPauseChanged(bool focus, double)
{
    // Clamps when focus is lost; regaining it does nothing here.
    ClampRefreshTimes(!focus);
}

void TaskBoardModel::OnResume(double)
{
    RefreshAndSave();
}

bool TaskBoardModel::BelowTier(QuestDefinition* row)
{
    // The reached tier itself counts as done: at tierReached 4, tier 4 answers false and tier 5
    // true.
    return tierReached < row->UnlockTier;
}

bool TaskBoardModel::AtOrAboveTier(QuestDefinition* row)
{
    return tierReached >= row->UnlockTier;
}

bool TaskBoardModel::KindFree(QuestDefinition* row)
{
    return !ContainsKind(row->Type);
}

// A task of this board's progress only: a passive copy's tasks raise the same class-level events.
void TaskBoardModel::OnTaskCompleted(TaskEntry* entry)
{
    // Being on the board matters too: FirstOfSequence records the finished entries it tries out
    // itself, and those are not in the list, so they are not counted a second time here.
    if (entry != nullptr && entry->Progress == get_Progress() && entries->Contains(entry))
        RecordCompleted(entry);
}

void TaskBoardModel::OnTaskProgressChanged(TaskEntry* entry)
{
    if (entry != nullptr && entries->Contains(entry))
        SaveIfDue(false);
}

void TaskBoardModel::OnTaskClaimed(TaskEntry* entry, RewardItem*)
{
    if (entry == nullptr || entry->Progress != get_Progress() || !entries->Contains(entry))
        return;
    // The claimed task keeps its slot while it cools down, and Refresh exchanges it once it is
    // due. Saving at once keeps the started timer from waiting for an interval save.
    entry->StartRefreshTimer();
    Save();
}

CORVANE_DEFINE_CLASS(
    TaskBoardModel, GameAssembly, "", "TaskBoardModel", corvane::kClassPublic, corvane::Implements<TickModel>(),
    corvane::Implements<PauseModel>(), CORVANE_FIELD(tierReached, corvane::kFieldPrivate),
    CORVANE_FIELD(refreshTimer, corvane::kFieldPrivate), CORVANE_FIELD(entries, corvane::kFieldPrivate),
    CORVANE_FIELD(completedHandler, corvane::kFieldPrivate), CORVANE_FIELD(progressHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(claimedHandler, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(EntryAdded, corvane::kFieldPublic),
    CORVANE_METHOD(Tick), CORVANE_METHOD(OnPauseChanged), CORVANE_METHOD(OnResume), CORVANE_METHOD(OnTaskCompleted),
    CORVANE_METHOD(OnTaskProgressChanged), CORVANE_METHOD(OnTaskClaimed), CORVANE_METHOD(PickNext),
    CORVANE_METHOD(Fill), CORVANE_METHOD(Refresh))

#pragma once

#include "Game/Base/SaveData/PersistedFields.h"
#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/GenericList.h"

#include <cstdint>

class QuestDefinition;
class QuestEvent;
class RewardItem;
class TaskEntry;

// The task board (the quest log of the quest screens): up to three active tasks drawn from the
// task table, each in a slot it keeps when it is replaced. A claimed task is replaced once its
// waiting time has passed; a task already complete when drawn counts as completed at once. The
// board keeps the highest tier of the ordered sequence reached and counts completed tasks, and
// writes itself every few seconds and saves its store at a longer interval.
class TaskBoardModel : public FeatureModel
{
    CORVANE_CLASS(TaskBoardModel, FeatureModel)
    using EntryList = System::Collections::Generic::List<TaskEntry*>;

public:
    // Starts with an empty list of maxEntries capacity and no tier.
    TaskBoardModel();

    EntryList* get_Entries() { return entries; }
    void set_Entries(EntryList* value) { entries = value; }
    int32_t get_TierReached() { return tierReached; }

    bool ContainsTask(int32_t id);
    bool ContainsKind(int32_t kind);
    // True when every slot holds a task that cools down (also for no slots); false without a list.
    bool AllCoolingDown();
    // The longest waiting time left over the cooling tasks, in seconds; -1 when none cools down.
    double LongestCooldown();
    // Some task can be claimed; false without a list.
    bool AnyClaimable();

    // A task of this board's progress for the task id, counted from zero.
    TaskEntry* CreateEntry(int32_t id);
    // Puts the task into the slot (a slot of -1 appends it) and raises EntryAdded.
    void AddOrReplace(TaskEntry* entry, int32_t slot = -1);
    // The next task to show: the first of the ordered sequence above the tier reached that the
    // board does not hold, else one of the pool picked at random; null, with an error, when the
    // table has none to give.
    TaskEntry* PickNext();
    // Raises the tier for a task of the sequence, counts the completed task and saves.
    void RecordCompleted(TaskEntry* entry);
    // Replaces every claimed task whose waiting time has passed.
    void Refresh();
    void RefreshAndSave();
    // Fills the board up to its slot count (an empty draw takes a slot too) and saves.
    void Fill();
    // A full save when the last is the interval old (the short one when asked), else a write when
    // the last write is the write interval old.
    void SaveIfDue(bool shortInterval);
    // When the count of completed tasks was never kept but a tier was reached, the count of the
    // sequence's tasks at or below that tier becomes it.
    void CountNewDefinitions();
    // With the flag set, every task's refresh time is kept within the waiting time from now.
    void ClampRefreshTimes(bool clamp);

    void Write() override;
    void Load() override;
    void Delete() override;
    void Initialise() override;
    void Release() override;
    // A running game starts by replacing the tasks that fell due (the load has filled the slots).
    void Activate() override;
    // So does a restarted one (the aggregate saves after it).
    void Restart() override;
    // Once a second, the due tasks are replaced.
    void Tick(float seconds);
    // Losing the focus keeps refresh times within the waiting time (the clock may be set back
    // while away); coming back replaces what fell due meanwhile.
    void OnPauseChanged(bool focus, double seconds);
    void OnResume(double seconds);

    // The row tests of the draws.
    bool BelowTier(QuestDefinition* row);
    bool AtOrAboveTier(QuestDefinition* row);
    bool KindFree(QuestDefinition* row);

    // The handlers of the task events.
    void OnTaskCompleted(TaskEntry* entry);
    void OnTaskProgressChanged(TaskEntry* entry);
    // A claimed task of this board waits out its refresh time in its slot; the board saves.
    void OnTaskClaimed(TaskEntry* entry, RewardItem* reward);

    using PersistAllPublicOf = TaskBoardModel;
    static auto PersistedFields() { return std::tuple{PublicField("tierReached", &TaskBoardModel::tierReached)}; }

    static constexpr char recordKey[] = "taskBoard";
    static constexpr char entriesKey[] = "taskBoardEntries";
    static constexpr int32_t maxEntries = 3;
    // The keyed count of completed tasks.
    static constexpr int32_t kCompletedCount = 15;
    // Sequence tasks from this tier on are shown only when available.
    static constexpr int32_t kAlwaysShownBelowTier = 3;
    static constexpr char kNoTaskMessage[] = "The task table has no task left to draw";
    static constexpr double fullSaveInterval = 30.0;
    static constexpr double fullSaveIntervalShort = 10.0;
    static constexpr double writeInterval = 5.0;
    static inline QuestEvent* EntryAdded = nullptr;
    // Shared by every board: there is one running board.
    static inline System::DateTime lastFullSave = System::DateTime::get_MinValue();
    static inline System::DateTime lastWrite = System::DateTime::get_MinValue();

    int32_t tierReached = -1;
    float refreshTimer = 0.0f;
    EntryList* entries = nullptr;
    System::MulticastDelegate* completedHandler = nullptr;
    System::MulticastDelegate* progressHandler = nullptr;
    System::MulticastDelegate* claimedHandler = nullptr;

private:
    // The task the draw gives for the first row that passes, null when none.
    TaskEntry* FirstOfSequence();
};

// The task board is the quest log of the quest screens.
using QuestLog = TaskBoardModel;

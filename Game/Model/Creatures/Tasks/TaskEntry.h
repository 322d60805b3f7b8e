#pragma once

#include "Game/Base/SaveData/PersistedFields.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/Delegate.h"

#include <cstdint>

class CollectedEarnings;
class Encounter;
class HeroState;
class HeroUnlockedArgs;
class PlayerProgress;
class QuestDefinition;
class RewardItem;
class StatModifier;
class TaskEntry;
class UpgradeItem;

// Takes (the task).
class QuestEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(QuestEvent, System::MulticastDelegate)
    void Invoke(TaskEntry* quest);
};

// Takes (the task, the reward its claim granted).
class QuestClaimedEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(QuestClaimedEvent, System::MulticastDelegate)
    void Invoke(TaskEntry* quest, RewardItem* reward);
};

// One active task of the task board (a quest of the quest screens): the task id it was drawn for,
// what it counted so far and, once claimed, when its slot is due for a new task. The stored form
// keeps the id as its name, so a stored task survives a reordering of the task ids.
class TaskEntry : public corvane::Object
{
    CORVANE_CLASS(TaskEntry, corvane::Object)

    // Every field zero or empty and not valid: the shape of a stored task after it is read back.
    static TaskEntry* New();

    // A freshly drawn task of the progress: counted from zero, not claimed, listening.
    void Setup(PlayerProgress* progress, int32_t id);
    void ResetProgress();
    // After loading: the id from the stored name, against the progress, listening from then on. A
    // name that names no task id is one information line and leaves the task invalid. The result
    // is ClampRefreshTime's.
    bool Bind(PlayerProgress* progress);
    // The stored name from the id.
    void UpdateKey();

    QuestDefinition* get_Definition();
    int32_t get_Target();
    // How far the task is, by the kind of its definition (counters, stage, hero or item levels).
    int32_t GetProgress();
    int32_t get_Remaining();
    bool get_IsComplete();
    bool get_CanClaim();
    // Claimed and its refresh time not passed yet: the slot cools down.
    bool get_IsWaiting();
    // Claimed and its refresh time passed: the slot is due for a new task.
    bool get_IsDue();
    // Every kind but a hero level is available; a hero level only once the player has the hero.
    bool get_IsAvailable();
    // A refresh time further away than the whole waiting time (the clock was set back) is brought
    // back to now plus the waiting time; whether it was.
    bool ClampRefreshTime();
    void StartRefreshTimer();
    // The waiting time of a claimed task, in hours, from the game's value table.
    static double get_RefreshHours();

    // "progress/target", the progress capped at the target.
    corvane::String* GetProgressText();
    // The remaining count for the counting kinds that count down, else the progress text.
    corvane::String* GetShortProgressText();
    float GetProgressFraction();
    // The time until the refresh while waiting, else zero.
    System::TimeSpan GetTimeLeft();
    bool get_ShowsMarker();

    // The reward of the definition's reward row, prepared for the task's progress at factor 1;
    // null (after the table's warning) for a row the reward table does not hold.
    RewardItem* GetRewards();
    // The count of that reward row; 0 without one.
    int32_t get_RewardCount();
    // A task that can be claimed grants its reward and is claimed; Claimed follows with the
    // reward, which is the result. Any other task: nothing, and null.
    RewardItem* Claim();
    // The definition's description with the task's target, hero, item and stage filled in.
    corvane::String* GetDescription();

    // Hooks the task into the game events its kind counts or follows, once; Unsubscribe removes
    // exactly those hooks.
    void Subscribe();
    void Unsubscribe();
    // The hooks.
    void OnStageChanged();
    void OnHeroLevelled(HeroState* hero);
    void OnTapLevelsGained(int32_t levels);
    void OnBoostStarted(StatModifier* modifier);
    void OnRunReset();
    void OnItemChanged(UpgradeItem* item);
    void OnEncounterDefeated(Encounter* encounter);
    void OnHeroUnlocked(HeroUnlockedArgs* unlocked);
    void OnFreeRewardClaimed();
    // Counts the encounters of a rare definition.
    void OnRareEncounterDefeated(Encounter* encounter);
    // Counts the minutes the collected earnings were earned in.
    void OnEarningsCollected(CollectedEarnings* earnings);

    // Raises ProgressChanged when it has listeners.
    void NotifyProgress();
    // While Completed has listeners: raises it once, the first time the task is complete.
    void CheckCompleted();

    // The state the board reads: 0 while the task runs, 1 once it is claimed.
    int32_t get_State() { return IsClaimed ? 1 : 0; }

    static inline QuestEvent* Completed = nullptr;
    static inline QuestEvent* ProgressChanged = nullptr;
    static inline QuestClaimedEvent* Claimed = nullptr;
    // What the reward grant is told the reward came from.
    static constexpr char kRewardSource[] = "quest";

    static constexpr int32_t kRefreshHoursRow = 56;
    static constexpr int32_t kMinutesPerUnit = 60;
    static constexpr int32_t kTimePlayedType = 10;
    static constexpr char kProgressFormat[] = "{0}/{1}";
    static constexpr char kUnknownKeyMessage[] = "A stored task names no task: ";

    using PersistAllPublicOf = TaskEntry;
    static auto PersistedFields()
    {
        using E = TaskEntry;
        return std::tuple{PublicField("Key", &E::Key),
                          PublicField("RefreshTime", &E::RefreshTime),
                          PublicField("Counter", &E::Counter),
                          PublicField("IsClaimed", &E::IsClaimed),
                          PublicField("CompletionAnnounced", &E::CompletionAnnounced),
                          PublicField("CompletedFlag", &E::CompletedFlag)};
    }

    corvane::String* Key = nullptr;
    System::DateTime RefreshTime = System::DateTime::get_MinValue();
    int32_t Counter = 0;
    bool IsClaimed = false;
    bool CompletionAnnounced = false;
    PlayerProgress* Progress = nullptr;
    bool CompletedFlag = false;
    int32_t Id = 0;
    bool IsValid = false;
    bool Subscribed = false;
    System::MulticastDelegate* firstHook = nullptr;
    System::MulticastDelegate* secondHook = nullptr;

private:
    // Whether the hero is the one the definition names.
    bool IsOwnHero(HeroState* hero);
    // The end of every hook.
    void NotifyAndCheck();
};

// The task entry is the quest of the quest screens.
using Quest = TaskEntry;

#pragma once

#include "Game/Base/SaveData/PersistedFields.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Platform/Corvane/System/DateTime.h"

class RewardItem;
class ZoneDefinition;
namespace System
{
class Action;
}

// How the current stage is played. The stored record keeps the member's name.
enum class StageMode : int32_t
{
    Normal = 0,
    Replay = 1,
    Event = 2,
};
CORVANE_DECLARE_ENUM(StageMode)

// Where the player stands on the stage track: the current and the highest stage, the stage mode,
// the timers of the current zone run and of the whole pass through the zones, the best reward
// tier and the notices due after a progress reset. All of it is one record in the progress store.
class StageProgressModel : public FeatureModel
{
    CORVANE_CLASS(StageProgressModel, FeatureModel)

public:
    // The defaults of Init: stage 1, nothing reached, no run.
    static StageProgressModel* New(KeyValueStore* store, bool passive);

    void Write() override;
    void Load() override;
    void Delete() override;
    void Reset() override { ResetForNewRun(); }

    // The stage and the run stage are cut to the stage cap; every other value starts over.
    void Init(StageRef* stageRef, int32_t stage, int32_t stageMode, int32_t runStage);
    void ResetToDefault();

    StageRef* get_CurrentStage() { return currentStageRef; }
    // The current main-track stage.
    StageRef* GetCurrent() { return StageRef::New(currentStage); }
    // The current stage record of the running game.
    static StageRef* GetRunningStage();
    int32_t get_Mode() { return mode; }
    int32_t get_HighestStage() { return highestStage; }
    bool get_IsAtHighest() { return currentStage == highestStage; }
    bool get_IsAtStageCap() { return currentStage >= GetStageCap(); }
    bool IsBelowHighest(int32_t stage) { return stage < highestStage; }
    // Past the last stage of the table.
    bool IsAtLastStage() { return get_IsAtStageCap(); }
    // The current stage is the first of its world and no stage run is active.
    bool IsAtWorldStart();
    // The reset count seen has caught up with the one counted.
    bool HasReachedGoalCount() { return get_HasSeenResetCount(); }
    // The stage table's checkpoint for the highest stage reached.
    int32_t GetCheckpoint();
    bool get_CanStartZoneRun();
    bool get_CanReplayZone();
    // The first milestone stage at or above the highest stage, else the last one.
    int32_t GetNextMilestone();
    // How many progress resets were done.
    int32_t GetResetCount();
    bool get_HasSeenResetCount() { return seenResetCount >= GetResetCount(); }
    void AcknowledgeResetCount();
    bool get_ShouldShowRecordNotice() { return pendingRecordNotice && !recordNoticeShown; }
    void MarkRecordNoticeShown() { recordNoticeShown = true; }
    bool get_RecordImproved() { return zoneRecordImproved; }
    void set_RecordImproved(bool value) { zoneRecordImproved = value; }
    // 1 before any tier; else the tier table's entry of the best tier, the index kept inside it.
    double GetTierMultiplier();
    // The stage after the last stage of the table: the highest reachable one.
    static int32_t GetStageCap();

    // A stage of another group only replaces the stage record; a main-track stage is cut to the cap
    // and may be a new highest stage. Saved at once, or within a second.
    void SetStage(StageRef* stageRef, int32_t stageMode, bool saveNow);
    void RestartCurrentStage();
    void SetHighestToCurrent();
    void MarkCurrentStage() { MarkStage(currentStage); }
    void MarkStage(int32_t stage);
    // The tier of the ratio (how many leading tier entries are at least it) raises the best tier,
    // granting the rewards of the tiers passed; answers the best tier.
    int32_t SubmitTierRatio(double ratio);
    void RaiseTier(int32_t tier);
    void GrantTierRewards(int32_t fromTier, int32_t toTier);

    // A zone run starts at the first stage of a zone, when none runs.
    bool StartZoneRun(StageRef* stageRef);
    // Ends the zone run, recording its time for the zone it was started in, and the full run.
    void EndZoneRun(StageRef* stageRef);
    void EndFullRun(StageRef* stageRef);
    void OnActivated(bool fromBackground, double offlineSeconds);
    void OnPausing(double seconds);
    // The progress aggregate's application-state calls.
    void OnPauseChanged(bool paused, double seconds);
    void OnResume(double seconds);
    void AddZoneRunTime(double seconds);
    void AddFullRunTime(double seconds);

    // Keeps the highest stage and the acknowledged reset count; starts at the reset start stage.
    void ResetForNewRun();
    // With the zone-skip entry equipped, every zone below the start's has its highest mark raised
    // to the entry's level; then the run of the start's zone begins.
    void ApplyZoneSkipPerk(StageRef* start);
    // The reward of the record run: the run-variant drop's pick with the random generator seeded
    // from runSeed, so every call until the next reset picks the same; null when the drop picks none.
    RewardItem* PickRunVariant();
    void ReportHighestStage();

    // The zone of a main-track stage; a stage of another group has none.
    static ZoneDefinition* ZoneOf(StageRef* stageRef);
    // Position 1 of a zone; a stage without a zone never starts one.
    static bool IsZoneStart(StageRef* stageRef);

    static constexpr char storeKey[] = "stageProgress";
    static constexpr float kSaveDelaySeconds = 1.0f;
    static constexpr int32_t kResetCountKey = 0;
    static constexpr int32_t kResetStartStat = 35;
    static constexpr int32_t kTierRewardAccountKind = 3;
    static constexpr int32_t kZoneSkipPerkEntry = 8;
    static constexpr int32_t kRunVariantDrop = 12;
    static constexpr char kZoneSkipNoteStart[] = "Zone skip: zone ";
    static constexpr char kZoneSkipNoteMiddle[] = " marked at level ";
    static constexpr char kZoneSkipNoteEnd[] = " by the equipped entry";
    static constexpr char kNoZoneRunTime[] = "A zone run was given no time to add";
    static constexpr char kNegativeFullRunBefore[] = "A full run was given a negative time of ";
    static constexpr char kNegativeFullRunAfter[] = " seconds; it is not added";
    static constexpr char kNoTierCurrency[] = "Tier rewards have no currency to be paid in; they are not granted";

    static auto PersistedFields()
    {
        using M = StageProgressModel;
        return std::tuple{Persist("currentStage", &M::currentStage),
                          Persist("highestStage", &M::highestStage),
                          Persist("newHighestStage", &M::newHighestStage),
                          Persist("modeName", &M::modeName),
                          Persist("stageGroup", &M::stageGroup),
                          Persist("stageNumber", &M::stageNumber),
                          Persist("lastRunStage", &M::lastRunStage),
                          Persist("markedStage", &M::markedStage),
                          Persist("seenResetCount", &M::seenResetCount),
                          Persist("createdAt", &M::createdAt),
                          Persist("zoneRunSeconds", &M::zoneRunSeconds),
                          Persist("zoneRunActive", &M::zoneRunActive),
                          Persist("fullRunSeconds", &M::fullRunSeconds),
                          Persist("fullRunActive", &M::fullRunActive),
                          Persist("bestTier", &M::bestTier),
                          Persist("recordNoticeShown", &M::recordNoticeShown),
                          Persist("pendingRecordNotice", &M::pendingRecordNotice),
                          Persist("runSeed", &M::runSeed)};
    }

    static inline System::Action* HighestStageChanged = nullptr;
    static inline System::Action* ZoneRunStarted = nullptr;

    int32_t currentStage = 1;
    int32_t highestStage = 0;
    bool newHighestStage = false;
    int32_t mode = 0;
    corvane::String* modeName = nullptr;
    // Never null once made; the model keeps its own copy of every stage it is given.
    StageRef* currentStageRef = nullptr;
    // The stage record as it is stored: its group and number.
    int32_t stageGroup = 0;
    int32_t stageNumber = 1;
    int32_t lastRunStage = 0;
    int32_t markedStage = 0;
    int32_t seenResetCount = 0;
    System::DateTime createdAt{};
    int32_t runZoneId = -1;
    System::DateTime runStamp{};
    float zoneRunSeconds = 0.0f;
    bool zoneRunActive = false;
    float fullRunSeconds = 0.0f;
    bool fullRunActive = false;
    int32_t bestTier = 0;
    bool recordNoticeShown = false;
    bool pendingRecordNotice = false;
    int32_t runSeed = 0;
    bool zoneRecordImproved = false;

private:
    void Restore(StageProgressModel* record);
    static int32_t ZoneIdOf(StageRef* stageRef);
};

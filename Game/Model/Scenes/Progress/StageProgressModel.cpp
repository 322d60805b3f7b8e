/*
 * Keeps the player's place in the stages: the current stage, the highest one, the tier reached on
 * it and the state of the zone run. Init sets the whole state, and ResetToDefault, Restore and
 * ResetForNewRun build on it by putting back what has to survive. During play SetStage moves the
 * player and raises the highest stage, while SubmitTierRatio raises the tier and pays for it.
 * Stage numbers are held to a cap taken from the stage table. Write and Load pass the model itself
 * through the store, with the mode kept as a name.
 */
#include "Game/Model/Scenes/Progress/StageProgressModel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/ModelCapabilities.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Rewards/RewardItem.h"
#include "Game/Model/Creatures/Rewards/Rewards.h"
#include "Game/Model/Creatures/Wallet/ICurrency.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/PlatformServices/GameCenterService.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Progress/ZoneBestTimes.h"
#include "Game/Model/Scenes/Rewards/RewardBundle.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/TapLoop/LevelledEntriesModel.h"
#include "Game/Model/TapLoop/LevelledEntry.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Services/Random.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
GameData* Data()
{
    return GameData::get_Instance();
}

TuningTable* Tuning()
{
    GameData* data = Data();
    return data != nullptr ? data->tuningTable : nullptr;
}

void Raise(System::Action* event)
{
    if (event != nullptr)
        event->Invoke();
}
}

StageProgressModel* StageProgressModel::New(KeyValueStore* store, bool passive)
{
    auto* model = FeatureModel::Create<StageProgressModel>(store, passive);
    model->ResetToDefault();
    return model;
}

bool StageProgressModel::IsAtWorldStart()
{
    return !zoneRunActive && GetCurrent()->get_Index() == 1;
}

// One past the last row of the stage table: 200 rows give a cap of 201. Without game data the cap
// is 1, so stages clamped against it then fall to 1.
int32_t StageProgressModel::GetStageCap()
{
    GameData* data = Data();
    StageTable* stages = data != nullptr ? data->stageTable : nullptr;
    return (stages != nullptr ? stages->get_Count() : 0) + 1;
}

int32_t StageProgressModel::GetCheckpoint()
{
    return corvane::Required(corvane::Required(Data()).stageTable).FindCheckpoint(highestStage);
}

// Only group 0, the main track, is divided into zones; a stage of another group has none, whatever
// its number.
ZoneDefinition* StageProgressModel::ZoneOf(StageRef* stageRef)
{
    if (corvane::Required(stageRef).group != 0)
        return nullptr;
    GameData* data = Data();
    ZoneTable* zones = data != nullptr ? data->zoneTable : nullptr;
    return zones != nullptr ? zones->FindByStage(stageRef->number) : nullptr;
}

// The -1 for no zone is what Restore tests for when it decides whether a zone run can go on.
int32_t StageProgressModel::ZoneIdOf(StageRef* stageRef)
{
    ZoneDefinition* zone = ZoneOf(stageRef);
    return zone != nullptr ? zone->index : -1;
}

bool StageProgressModel::IsZoneStart(StageRef* stageRef)
{
    ZoneDefinition* zone = ZoneOf(stageRef);
    if (zone == nullptr)
        return false;
    // The position counts from 1 within the zone: with a first stage of 11, stage 11 is at 1 and
    // stage 12 at 2.
    const int32_t position = std::clamp(stageRef->number - zone->firstStage + 1, 0, zone->stageCount);
    return position == 1;
}

StageRef* StageProgressModel::GetRunningStage()
{
    return Game::get_Progress()->get_StageProgress()->get_CurrentStage();
}

// Leaves no field of an earlier run standing, and sets highestStage to 0. A caller that wants to
// keep a value must save it before the call and put it back afterwards.
void StageProgressModel::Init(StageRef* stageRef, int32_t stage, int32_t stageMode, int32_t runStage)
{
    const int32_t cap = GetStageCap();
    currentStageRef = StageRef::New(stageRef);
    currentStage = std::min(stage, cap);
    highestStage = 0;
    newHighestStage = false;
    mode = stageMode;
    lastRunStage = std::min(runStage, cap);
    markedStage = 0;
    seenResetCount = 0;
    bestTier = 0;
    // One reading of the clock serves both stamps, so createdAt and runStamp start out equal.
    const System::DateTime now = System::DateTime::get_UtcNow();
    createdAt = now;
    runZoneId = ZoneIdOf(stageRef);
    runStamp = now;
    zoneRunSeconds = 0.0f;
    zoneRunActive = false;
    zoneRecordImproved = false;
    fullRunSeconds = 0.0f;
    fullRunActive = false;
    recordNoticeShown = false;
    pendingRecordNotice = false;
    runSeed = 0;
}

void StageProgressModel::ResetToDefault()
{
    Init(StageRef::New(0, 1), 1, 0, 0);
}

// The mode name and the two stage numbers are stored copies, refreshed from the live fields here.
// Storing the model without this step would save the values of an earlier write.
void StageProgressModel::Write()
{
    modeName = System::EnumServices::ToString(static_cast<StageMode>(mode));
    stageGroup = currentStageRef->group;
    stageNumber = currentStageRef->number;
    RequireStore()->Set<StageProgressModel*>(corvane::String::New(storeKey), this);
}

void StageProgressModel::Load()
{
    StageProgressModel* record = RequireStore()->Get<StageProgressModel*>(corvane::String::New(storeKey), nullptr);
    if (record != nullptr)
    {
        // The name decides the mode, not the number in the record, so the enum's values may be
        // renumbered without harm to saved games. A missing or unknown name reads as mode 0.
        int64_t parsed = 0;
        const bool known =
            record->modeName != nullptr &&
            System::EnumServices::TryParse(corvane::ClassOf<StageMode>(), record->modeName, false, parsed);
        record->mode = known ? static_cast<int32_t>(parsed) : 0;
    }
    Restore(record);
}

// The state in memory goes back to the default too; otherwise the next save would bring the
// deleted progress back.
void StageProgressModel::Delete()
{
    RequireStore()->DeleteKey<StageProgressModel*>(corvane::String::New(storeKey));
    ResetToDefault();
}

void StageProgressModel::Restore(StageProgressModel* record)
{
    if (record == nullptr)
    {
        ResetToDefault();
        return;
    }
    // A record written without its stage record stands on the main track at its stage.
    StageRef* stored = record->stageNumber > 0 ? StageRef::New(record->stageGroup, record->stageNumber)
                                               : StageRef::New(0, record->currentStage);
    // Init runs first because it clears everything and works out runZoneId from the stage; the
    // record's values are then laid over it.
    Init(stored, record->currentStage, record->mode, record->lastRunStage);
    const int32_t cap = GetStageCap();
    // Stored stages are clamped again, since the stage table may have become shorter since the
    // save: with a cap of 201, a stored 250 becomes 201.
    highestStage = std::min(record->highestStage, cap);
    // The flag survives only while the player still stands on the highest stage, compared after
    // both have been clamped.
    newHighestStage = record->newHighestStage && currentStage == highestStage;
    markedStage = std::min(record->markedStage, cap);
    seenResetCount = record->seenResetCount;
    bestTier = record->bestTier;
    const System::DateTime now = System::DateTime::get_UtcNow();
    // Zero ticks mean the record carries no creation time, so it counts from this load.
    createdAt = record->createdAt.get_Ticks() == 0 ? now : record->createdAt;
    // Not-a-number counts as damaged too.
    zoneRunSeconds = record->zoneRunSeconds > 0.0f ? record->zoneRunSeconds : 0.0f;
    // The stamp starts afresh at loading and is not taken from the record; the seconds already run
    // are carried by zoneRunSeconds.
    runStamp = now;
    zoneRunActive = record->zoneRunActive;
    fullRunSeconds = record->fullRunSeconds > 0.0f ? record->fullRunSeconds : 0.0f;
    fullRunActive = record->fullRunActive;
    recordNoticeShown = record->recordNoticeShown;
    pendingRecordNotice = record->pendingRecordNotice;
    runSeed = record->runSeed;
    // A zone run is only ever active within a zone.
    if (runZoneId < 0)
        zoneRunActive = false;
}

bool StageProgressModel::get_CanStartZoneRun()
{
    return IsZoneStart(currentStageRef) && !zoneRunActive;
}

// The test uses the main-track stage, because currentStageRef may point into another group. The
// player must also have reached no stage beyond the current one.
bool StageProgressModel::get_CanReplayZone()
{
    if (zoneRunActive)
        return false;
    return IsZoneStart(StageRef::New(0, currentStage)) && currentStage >= highestStage;
}

// Without a stage table the highest stage is its own milestone.
int32_t StageProgressModel::GetNextMilestone()
{
    GameData* data = Data();
    StageTable* stages = data != nullptr ? data->stageTable : nullptr;
    return stages != nullptr ? stages->GetThreshold(highestStage, true) : highestStage;
}

int32_t StageProgressModel::GetResetCount()
{
    PlayerProgress* progress = get_Progress();
    KeyedCountsModel* counts = progress != nullptr ? progress->get_KeyedCounts() : nullptr;
    return counts != nullptr ? counts->GetOrDefault(kResetCountKey) : 0;
}

// Stores the count only when it has grown: with 3 resets and 2 seen, 3 is saved, and a second call
// does nothing.
void StageProgressModel::AcknowledgeResetCount()
{
    const int32_t count = GetResetCount();
    if (count <= seenResetCount)
        return;
    seenResetCount = count;
    Save();
}

// A stage of another group changes only the reference and the mode; currentStage and the highest
// stage keep the place on the main track. On the main track a stage above the highest one starts a
// new record.
void StageProgressModel::SetStage(StageRef* stageRef, int32_t stageMode, bool saveNow)
{
    if (corvane::Required(stageRef).group != 0)
        currentStageRef = StageRef::New(stageRef);
    else
    {
        currentStage = std::min(stageRef->number, GetStageCap());
        currentStageRef = StageRef::New(stageRef->group, currentStage);
        // Compared before highestStage is raised. With a highest stage of 40, moving to 41 sets
        // the flag; setting 41 again clears it.
        newHighestStage = highestStage < currentStage;
        if (newHighestStage)
        {
            // The notice is held back until the player has reset at least once.
            pendingRecordNotice = GetResetCount() > 0;
            highestStage = currentStage;
            // The tier belongs to the highest stage, so a new one starts without a tier. This
            // comes before the event, whose listeners then read the new stage with tier 0.
            bestTier = 0;
            ReportHighestStage();
            Raise(HighestStageChanged);
        }
    }
    mode = stageMode;
    if (saveNow)
        Save();
    else
        MarkDirty(kSaveDelaySeconds);
}

// Going through SetStage also leads back to the main track from another group, and clears
// newHighestStage unless the current stage is above the highest.
void StageProgressModel::RestartCurrentStage()
{
    SetStage(StageRef::New(0, currentStage), mode, true);
}

// This may lower the highest stage. Unlike SetStage it neither raises HighestStageChanged nor
// reports a score.
void StageProgressModel::SetHighestToCurrent()
{
    highestStage = currentStage;
    bestTier = 0;
    Save();
}

// The mark only ever rises here, and a stage past the cap is stored as the cap.
void StageProgressModel::MarkStage(int32_t stage)
{
    if (markedStage >= stage)
        return;
    markedStage = std::min(stage, GetStageCap());
    Save();
}

double StageProgressModel::GetTierMultiplier()
{
    TuningTable* tuning = Tuning();
    corvane::Array<double>* tiers = tuning != nullptr ? tuning->tierRatios : nullptr;
    if (bestTier <= 0 || tiers == nullptr || tiers->get_Length() == 0)
        return 1.0;
    // Tier 1 reads entry 0. A tier beyond the table, possible when the table has become shorter,
    // uses the last entry.
    const int64_t index = std::min<int64_t>(bestTier - 1, tiers->get_Length() - 1);
    return (*tiers)[static_cast<size_t>(index)];
}

// Counts the leading thresholds that are not below the ratio, so the table has to run from high to
// low and a smaller ratio is better. With 0.5, 0.25 and 0.1, a ratio of 0.2 gives tier 2. The
// answer is the best tier so far, which may be higher than the one this ratio earned.
int32_t StageProgressModel::SubmitTierRatio(double ratio)
{
    TuningTable* tuning = Tuning();
    corvane::Array<double>* tiers = tuning != nullptr ? tuning->tierRatios : nullptr;
    int32_t tier = 0;
    if (tiers != nullptr)
    {
        while (tier < tiers->get_Length() && (*tiers)[static_cast<size_t>(tier)] >= ratio)
            ++tier;
    }
    RaiseTier(tier);
    return bestTier;
}

void StageProgressModel::RaiseTier(int32_t tier)
{
    if (bestTier >= tier)
        return;
    const int32_t from = bestTier;
    // Raised before the rewards are granted, so a nested call for the same tier returns early and
    // pays nothing twice.
    bestTier = tier;
    GrantTierRewards(from, tier);
    Save();
}

void StageProgressModel::GrantTierRewards(int32_t fromTier, int32_t toTier)
{
    TuningTable* tuning = Tuning();
    corvane::Array<int32_t>* rewards = tuning != nullptr ? tuning->tierRewards : nullptr;
    const int32_t length = rewards != nullptr ? static_cast<int32_t>(rewards->get_Length()) : 0;
    // The end is clamped first and the start then against it, so the range is never reversed and
    // stays inside the table. With rewards of 5, 10 and 20, going from tier 1 to 3 adds entries 1
    // and 2 and pays 30; tier 1 is not paid again.
    const int32_t end = std::clamp(toTier, 0, length);
    const int32_t start = std::clamp(fromTier, 0, end);
    int32_t sum = 0;
    for (int32_t i = start; i < end; ++i)
        sum += (*rewards)[static_cast<size_t>(i)];
    if (sum <= 0)
        return;
    PlayerProgress* progress = get_Progress();
    ICurrency* account = progress != nullptr && progress->get_Wallet() != nullptr
                             ? progress->get_Wallet()->GetCurrency(kTierRewardAccountKind)
                             : nullptr;
    // A missing account and a definition of another type both end as null here and share the error
    // below.
    auto* currency = account != nullptr ? dynamic_cast<CurrencyDefinition*>(account->get_Definition()) : nullptr;
    if (currency == nullptr)
    {
        KestrumEngine::Debug::LogError(corvane::String::New(kNoTierCurrency));
        return;
    }
    RewardBundle* bundle = RewardBundle::New();
    bundle->AddItem(currency, sum);
    RewardBundle::Grant(bundle);
}

void StageProgressModel::ReportHighestStage()
{
    // Scores reach the leaderboard only for a signed-in player.
    if (!GameCenterService::get_IsAuthenticated())
        return;
    GameConfig* config = GameConfig::get_Instance();
    GameplaySettings* settings = config != nullptr ? config->gameplaySettings : nullptr;
    GameCenterService::ReportScore(highestStage, settings != nullptr ? settings->leaderboardId : nullptr);
}

// Begins a new run after a reset. The highest stage and the seen reset count outlive it; the tier,
// the marked stage and the run times do not.
void StageProgressModel::ResetForNewRun()
{
    const int32_t keptHighest = highestStage;
    const int32_t keptSeen = seenResetCount;
    PlayerProgress* progress = get_Progress();
    PlayerStats* stats = progress != nullptr ? progress->get_Stats() : nullptr;
    const float startStat = stats != nullptr ? stats->GetStat(kResetStartStat) : 0.0f;
    // The stat gives whole stages to skip: 2.7 starts the run at stage 3, and 0 or less at stage
    // 1.
    StageRef* start = StageRef::New(0, 1 + static_cast<int32_t>(std::trunc(std::max(0.0f, startStat))));
    // The current stage is passed by value, so it reaches lastRunStage although Init overwrites
    // currentStage on the way.
    Init(start, start->number, 0, currentStage);
    highestStage = keptHighest;
    seenResetCount = keptSeen;
    ApplyZoneSkipPerk(start);
    recordNoticeShown = false;
    pendingRecordNotice = false;
    // Must follow the line that puts highestStage back, since Init left it at 0. Runs begun with
    // the same highest stage share a seed.
    runSeed = highestStage;
    Write();
}

// With the perk active, each zone below the starting one is marked with the perk's level. The zone
// run at the end starts with or without the perk, as long as the start lies in a zone.
void StageProgressModel::ApplyZoneSkipPerk(StageRef* start)
{
    if (start->group != 0)
        return;
    ZoneDefinition* zone = ZoneOf(start);
    PlayerProgress* progress = get_Progress();
    LevelledEntriesModel* entries = progress != nullptr ? progress->get_LevelledEntries() : nullptr;
    LevelledEntry* perk = entries != nullptr ? entries->GetEntry(kZoneSkipPerkEntry) : nullptr;
    if (perk != nullptr && perk->IsActive() && zone != nullptr)
    {
        // Needs no null checks: a zone was found through this table, and the perk through this
        // progress.
        ZoneTable* zones = Data()->zoneTable;
        ZoneBestTimes* bestTimes = progress->get_ZoneBestTimes();
        // The walk begins at the zone before the start, so the starting zone itself gets no mark.
        for (ZoneDefinition* below = zones->GetPrevious(zone); below != nullptr; below = zones->GetPrevious(below))
        {
            const std::string note = kZoneSkipNoteStart + below->get_IdName()->ToUtf8() + kZoneSkipNoteMiddle +
                                     std::to_string(perk->level) + kZoneSkipNoteEnd;
            GameLog::Info(corvane::String::New(note.c_str()));
            const auto id = static_cast<ZoneId>(below->index);
            ZoneTimeRecord* record = bestTimes->Get(id);
            if (record != nullptr)
            {
                record->RaiseHighest(perk->level);
                continue;
            }
            // A zone without a record would lose the mark: it gets a record of its own.
            record = ZoneTimeRecord::New();
            record->RaiseHighest(perk->level);
            bestTimes->Set(id, record);
        }
    }
    if (zone != nullptr)
        StartZoneRun(StageRef::New(0, zone->firstStage));
}

// The generator is seeded right before the roll, so it starts from the same state as long as
// runSeed stays the same. A negative roll means no variant, and the answer is null.
RewardItem* StageProgressModel::PickRunVariant()
{
    KestrumEngine::Random::set_seed(runSeed);
    const int32_t picked = Rewards::RollLoot(kRunVariantDrop);
    return picked < 0 ? nullptr : Rewards::CreateItem(picked, get_Progress());
}

// Write stores these names and Load looks them up, so a renamed member turns saved games in that
// mode into mode 0.
CORVANE_DEFINE_ENUM(StageMode, GameAssembly, "", "StageMode", corvane::kClassPublic, CORVANE_ENUM_VALUE(Normal),
                    CORVANE_ENUM_VALUE(Replay), CORVANE_ENUM_VALUE(Event))
CORVANE_DEFINE_CLASS(
    StageProgressModel, GameAssembly, "", "StageProgressModel", corvane::kClassPublic | corvane::kClassSerializable,
    corvane::Implements<PauseModel>(), CORVANE_FIELD(currentStage, corvane::kFieldPrivate),
    CORVANE_FIELD(highestStage, corvane::kFieldPrivate), CORVANE_FIELD(newHighestStage, corvane::kFieldPrivate),
    CORVANE_FIELD(mode, corvane::kFieldPrivate), CORVANE_FIELD(modeName, corvane::kFieldPrivate),
    CORVANE_FIELD(currentStageRef, corvane::kFieldPrivate), CORVANE_FIELD(stageGroup, corvane::kFieldPrivate),
    CORVANE_FIELD(stageNumber, corvane::kFieldPrivate), CORVANE_FIELD(lastRunStage, corvane::kFieldPrivate),
    CORVANE_FIELD(markedStage, corvane::kFieldPrivate), CORVANE_FIELD(seenResetCount, corvane::kFieldPrivate),
    CORVANE_FIELD(createdAt, corvane::kFieldPrivate), CORVANE_FIELD(runZoneId, corvane::kFieldPrivate),
    CORVANE_FIELD(runStamp, corvane::kFieldPrivate), CORVANE_FIELD(zoneRunSeconds, corvane::kFieldPrivate),
    CORVANE_FIELD(zoneRunActive, corvane::kFieldPrivate), CORVANE_FIELD(fullRunSeconds, corvane::kFieldPrivate),
    CORVANE_FIELD(fullRunActive, corvane::kFieldPrivate), CORVANE_FIELD(bestTier, corvane::kFieldPrivate),
    CORVANE_FIELD(recordNoticeShown, corvane::kFieldPrivate),
    CORVANE_FIELD(pendingRecordNotice, corvane::kFieldPrivate), CORVANE_FIELD(runSeed, corvane::kFieldPrivate),
    CORVANE_FIELD(zoneRecordImproved, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(HighestStageChanged, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(ZoneRunStarted, corvane::kFieldPublic), CORVANE_METHOD(OnPauseChanged),
    CORVANE_METHOD(OnResume), CORVANE_METHOD(SetStage), CORVANE_METHOD(SubmitTierRatio),
    CORVANE_METHOD(GetTierMultiplier), CORVANE_METHOD(StartZoneRun), CORVANE_METHOD(EndZoneRun),
    CORVANE_METHOD(ResetForNewRun), CORVANE_METHOD(PickRunVariant))

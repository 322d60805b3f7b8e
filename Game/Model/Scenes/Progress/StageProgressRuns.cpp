// The run timers of the stage progress: a zone run from a zone's first stage to its end, and the
// full run over every zone, both counting the time the game was away.

#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Progress/ZoneBestTimes.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/NumberFormatting.h"
#include "ScriptAPI/Logging/Debug.h"

namespace
{
ZoneBestTimes* BestTimesOf(StageProgressModel* model)
{
    PlayerProgress* progress = model->get_Progress();
    return progress != nullptr ? progress->get_ZoneBestTimes() : nullptr;
}

// False without a zone, game data or zone table; EndFullRun then drops the full run's time instead
// of recording it.
bool IsLastZone(ZoneDefinition* zone)
{
    GameData* data = GameData::get_Instance();
    ZoneTable* zones = data != nullptr ? data->zoneTable : nullptr;
    return zone != nullptr && zones != nullptr && zones->IsLastIndex(zone->index);
}

double SecondsSince(System::DateTime moment)
{
    return (System::DateTime::get_UtcNow() - moment).get_TotalSeconds();
}
}

// The flags, zone id, stamp and counter are set before ZoneRunStarted is raised, so its listeners
// find the run already going. When the answer is false, nothing has changed.
bool StageProgressModel::StartZoneRun(StageRef* stageRef)
{
    // A stage without a zone is no zone start, so no run is ever active outside a zone.
    if (zoneRunActive || !IsZoneStart(stageRef))
        return false;
    zoneRunActive = true;
    runZoneId = ZoneIdOf(stageRef);
    runStamp = System::DateTime::get_UtcNow();
    zoneRunSeconds = 0.0f;
    // A full run already going keeps its seconds, so starting a further zone adds to the same
    // pass.
    if (!fullRunActive)
    {
        fullRunActive = true;
        fullRunSeconds = 0.0f;
    }
    if (ZoneRunStarted != nullptr)
        ZoneRunStarted->Invoke();
    return true;
}

// Clears the active flag first, so a second call does nothing. zoneRunSeconds holds the time added
// so far, and the time since runStamp is added before submitting: 40 stored seconds and a stamp 25
// seconds old submit 65.
void StageProgressModel::EndZoneRun(StageRef* stageRef)
{
    if (!zoneRunActive)
        return;
    zoneRunActive = false;
    // Cleared at each end, so a run that records nothing does not leave an earlier improvement
    // showing.
    zoneRecordImproved = false;
    AddZoneRunTime(SecondsSince(runStamp));
    ZoneDefinition* zone = ZoneOf(stageRef);
    ZoneBestTimes* bestTimes = BestTimesOf(this);
    // A run ended in another zone than runZoneId submits no time, yet its counter is still cleared
    // and the full run still ended.
    if (zone != nullptr && zone->index == runZoneId && bestTimes != nullptr)
    {
        const auto id = static_cast<ZoneId>(zone->index);
        ZoneTimeRecord* record = bestTimes->GetOrNew(id);
        bool improved = false;
        record->Submit(zoneRunSeconds, improved);
        zoneRecordImproved = improved;
        bestTimes->Set(id, record);
    }
    runStamp = System::DateTime::get_UtcNow();
    zoneRunSeconds = 0.0f;
    EndFullRun(stageRef);
}

// EndZoneRun calls this last. A stage outside the last zone discards the full run's seconds; in
// the last zone the seconds since activation are added before the total is submitted and written.
void StageProgressModel::EndFullRun(StageRef* stageRef)
{
    if (!fullRunActive)
        return;
    fullRunActive = false;
    if (!IsLastZone(ZoneOf(stageRef)))
    {
        fullRunSeconds = 0.0f;
        return;
    }
    AddFullRunTime(SessionClock::GetSecondsSinceActivated());
    if (ZoneBestTimes* bestTimes = BestTimesOf(this))
    {
        bestTimes->get_FullRun()->Submit(fullRunSeconds);
        bestTimes->Write();
    }
    fullRunSeconds = 0.0f;
}

void StageProgressModel::OnActivated(bool, double offlineSeconds)
{
    if (zoneRunActive)
    {
        AddZoneRunTime(offlineSeconds);
        // The time away is now in zoneRunSeconds, so the stamp restarts; otherwise EndZoneRun
        // would count that span again.
        runStamp = System::DateTime::get_UtcNow();
    }
    if (fullRunActive)
        AddFullRunTime(offlineSeconds);
}

void StageProgressModel::OnPausing(double seconds)
{
    if (zoneRunActive)
        AddZoneRunTime(seconds);
    if (fullRunActive)
        AddFullRunTime(seconds);
}

void StageProgressModel::OnPauseChanged(bool paused, double seconds)
{
    // Coming back is told by OnResume, with the time away.
    if (paused)
        OnPausing(seconds);
}

void StageProgressModel::OnResume(double seconds)
{
    OnActivated(true, seconds);
}

// Zero, negative and NaN values are logged and leave the counter as it is.
void StageProgressModel::AddZoneRunTime(double seconds)
{
    const float added = seconds > 0.0 ? static_cast<float>(seconds) : 0.0f;
    if (added > 0.0f)
        zoneRunSeconds += added;
    else
        KestrumEngine::Debug::LogError(corvane::String::New(kNoZoneRunTime));
}

// Unlike for a zone run, zero is accepted without a log; negative and NaN values fail the
// comparison and are only logged.
void StageProgressModel::AddFullRunTime(double seconds)
{
    const float added = static_cast<float>(seconds);
    if (added >= 0.0f)
        fullRunSeconds += added;
    else
        KestrumEngine::Debug::LogError(corvane::String::Concat(
            corvane::String::New(kNegativeFullRunBefore),
            corvane::String::New(corvane::FormatNumber(corvane::NumberValue::Of(seconds), "G").c_str()),
            corvane::String::New(kNegativeFullRunAfter)));
}

/*
 * Chooses which kind of play runs a stage and supplies the neutral defaults that the kinds
 * override. CreateForStage sorts by the stage's group: main stages become a warp, a boss play or a
 * normal run, special stages a sequence step, and other groups give no play. A play gets its
 * location through SetLocation, and its successors are reached through PeekNext. State changes and
 * attached locations are announced through static events, so a listener hears of every play and
 * must look at the one passed in.
 */
#include "Game/Model/Screens/StagePlay.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Game/Model/Screens/BossEncounterInfo.h"
#include "Game/Model/Screens/BossStagePlay.h"
#include "Game/Model/Screens/Locations/LocationEntry.h"
#include "Game/Model/Screens/RunStagePlay.h"
#include "Game/Model/Screens/SceneContext.h"
#include "Game/Model/Screens/SpecialSequencePlay.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Model/Screens/StageWarp/WarpStageChange.h"
#include "Game/Model/TapLoop/StageRun.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"

#include <string>

void StagePlayEvent::Invoke(StagePlay* play)
{
    void* arguments[] = {play};
    MulticastDelegate::Invoke(arguments);
}

void StagePlayStateChanged::Invoke(StagePlay* play, int32_t state)
{
    // The play is passed as the pointer itself but the state by its address; the address stays
    // valid because the call finishes before the parameter goes away.
    void* arguments[] = {play, &state};
    MulticastDelegate::Invoke(arguments);
}

Encounter* StagePlay::GetEncounter(corvane::Object*)
{
    return nullptr;
}

KestrumEngine::Object* StagePlay::GetView()
{
    return nullptr;
}

bool StagePlay::WantsNextPlay()
{
    return false;
}

bool StagePlay::GetValue(bool)
{
    return false;
}

bool StagePlay::TryHit(corvane::Object*)
{
    return false;
}

bool StagePlay::ContinuesAfterStage()
{
    return false;
}

StagePlay* StagePlay::CreateNext(int32_t)
{
    return nullptr;
}

StagePlay* StagePlay::PeekNext()
{
    return nullptr;
}

corvane::Object* StagePlay::Release()
{
    return nullptr;
}

void StagePlay::Tick(float) {}

void StagePlay::RunAction() {}

ZoneDefinition* StagePlay::GetZone()
{
    return nullptr;
}

// Refuses by default, so SetLocation does nothing for a kind that does not override this.
bool StagePlay::AcceptLocation(LocationEntry*, StagePlay*)
{
    return false;
}

bool StagePlay::QueryA()
{
    return false;
}

bool StagePlay::QueryB()
{
    return false;
}

// Hands the argument back unchanged, so a kind without an override leaves the caller's value as it
// was.
int32_t StagePlay::QueryC(int32_t argument)
{
    return argument;
}

void StagePlay::ExtraOperation() {}

bool StagePlay::SetLocation(LocationEntry* entry, StagePlay* previous)
{
    if (!AcceptLocation(entry, previous))
        return false;
    // Stored before the event is raised, so listeners already find the new location on the play. A
    // refused entry leaves the old location in place and raises nothing.
    Location = entry;
    RaiseLocationAttached();
    return true;
}

// Follows PeekNext for at most the given number of steps and answers the first zone that differs
// from the play's own. Plays without a zone are passed over: with own zone A and A, none, B ahead,
// three steps find B and two give null. Zero steps also give null.
ZoneDefinition* StagePlay::FindZoneAhead(StagePlay* play, int32_t steps)
{
    ZoneDefinition* own = corvane::Required(play).GetZone();
    StagePlay* ahead = play;
    for (int32_t step = 0; step < steps; ++step)
    {
        ahead = ahead->PeekNext();
        if (ahead == nullptr)
            return nullptr;
        ZoneDefinition* zone = ahead->GetZone();
        if (zone != nullptr && zone != own)
            return zone;
    }
    return nullptr;
}

void StagePlay::RaiseStateChanged()
{
    // Sends State as it stands now, so the new value has to be set before this is called.
    if (StateChanged != nullptr)
        StateChanged->Invoke(this, State);
}

void StagePlay::RaiseLocationAttached()
{
    if (LocationAttached != nullptr)
        LocationAttached->Invoke(this);
}

// A miss sets Result to 1, which is what CheckFinalEncounter waits for; a hit leaves Result
// untouched. The default TryHit always misses.
bool StagePlay::TryAdvance(corvane::Object* argument)
{
    const bool hit = TryHit(argument);
    if (!hit)
        Result = 1;
    return hit;
}

void StagePlay::CheckFinalEncounter()
{
    if (Result != 1)
        return;
    // Asks for the encounter without naming one. A kind that keeps the default GetEncounter gets
    // null, and nothing is finished.
    Encounter* encounter = GetEncounter(nullptr);
    if (encounter != nullptr && encounter->get_SecondFlag())
        encounter->FinishIfReady();
}

StagePlay* StagePlay::CreateForStage(corvane::Object* handover, StageRef* stage, int32_t mode)
{
    const int32_t group = corvane::Required(stage).get_Group();
    if (group == kMainGroup)
    {
        // The warp is asked first because CreateStagePlay always answers a play and would leave it
        // no chance.
        if (WarpStageChange* warp = WarpStageChange::ForStage(stage, mode))
            return warp;
        return CreateStagePlay(handover, stage, mode);
    }
    if (group == kSpecialGroup)
    {
        // Only a scene that sets up a special sequence plays one, and only as its special stages;
        // its other modes have none, as a side stage outside the boss mode has no content.
        SceneContextData* context = SceneContext::get_Current();
        if (context == nullptr || context->get_SpecialSequence() == nullptr)
            return nullptr;
        return mode == SpecialSequencePlay::kSpecialMode ? SpecialSequencePlay::New(stage) : nullptr;
    }
    // Without a play every forward answers its default: a silently empty game must show why.
    if (unknownGroupsLogged == nullptr)
        unknownGroupsLogged = System::Collections::Generic::HashSet<int32_t>::New();
    // Add is true only for a group not yet in the set, so each unknown group is logged once,
    // however often its stages are asked for.
    if (unknownGroupsLogged->Add(group))
        KestrumEngine::Debug::LogError(
            corvane::String::New((std::string(kUnknownGroupMessage) + std::to_string(group)).c_str()));
    return nullptr;
}

StagePlay* StagePlay::CreateStagePlay(corvane::Object*, StageRef* stage, int32_t mode)
{
    BossEncounterInfo* info = BossEncounterInfo::New(corvane::Required(stage).get_Number());
    // A stage model that never played has mode 0, which the stage run plays as 1: so does a boss stage.
    const int32_t played = mode == 0 ? StageRun::kWavesMode : mode;
    // Only the waves and boss modes can lead to a boss play; in any other mode a boss stage
    // becomes a normal run.
    if ((played == StageRun::kWavesMode || played == StageRun::kBossMode) && info->get_IsBoss())
        return BossStagePlay::New(info);
    // The run gets the mode as it was passed, 0 included, since the replaced value serves only the
    // boss check: mode 0 on a boss stage gives a BossStagePlay, on another stage a StageRun with
    // mode 0.
    return StageRun::New(stage, mode);
}

StagePlay* StagePlay::CreateSession(RunProgress* run)
{
    return RunStagePlay::Setup(run);
}

// Both delegate types are registered with an abstract Invoke that carries their signature; these
// must match the Invoke methods at the top, in number and order of arguments.
CORVANE_DEFINE_CLASS(StagePlayStateChanged, GameAssembly, "", "StagePlayStateChanged",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(StagePlay*, int32_t)>("Invoke"))
CORVANE_DEFINE_CLASS(StagePlayEvent, GameAssembly, "", "StagePlayEvent", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(StagePlay*)>("Invoke"))
CORVANE_DEFINE_CLASS(StagePlay, GameAssembly, "", "StagePlay", corvane::kClassPublic,
                     CORVANE_FIELD(LocationScene, corvane::kFieldPublic), CORVANE_FIELD(Stage, corvane::kFieldPublic),
                     CORVANE_FIELD(Mode, corvane::kFieldPublic), CORVANE_FIELD(Location, corvane::kFieldPublic),
                     CORVANE_FIELD(Tag, corvane::kFieldPublic), CORVANE_FIELD(Result, corvane::kFieldPublic),
                     CORVANE_FIELD(State, corvane::kFieldPublic), CORVANE_FIELD(Extra, corvane::kFieldPublic),
                     CORVANE_FIELD(Encounters, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(StateChanged, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(LocationAttached, corvane::kFieldPublic),
                     CORVANE_METHOD(RaiseLocationAttached),
                     CORVANE_STATIC_FIELD(unknownGroupsLogged, corvane::kFieldPrivate), CORVANE_METHOD(TryAdvance),
                     CORVANE_METHOD(CheckFinalEncounter), CORVANE_METHOD(CreateForStage),
                     CORVANE_METHOD(CreateStagePlay), CORVANE_METHOD(SetLocation), CORVANE_METHOD(FindZoneAhead))

/*
 * Runs a stage play whose fights count down a shared run remainder. Setup fills the play from the
 * run's stage; Start then takes a location, picks the regular or boss phase, builds the encounters
 * and joins the events. From there the location's cues call NextEncounter, a defeat goes through
 * CountDown and CheckFinished, and Tick drives the current encounter. A location without an
 * animator sends no cues, so MoveOnWithoutView steps on in their place. Stop undoes Start, and a
 * second Start runs it first.
 */
#include "Game/Model/Screens/RunStagePlay.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/FieldOfGameClass.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Game/Model/Screens/EncounterFactory.h"
#include "Game/Model/Screens/Locations/LocationEntry.h"
#include "Game/Model/Screens/Locations/StageLocation.h"
#include "Game/Model/Screens/RunProgress.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Model/TapLoop/TapHit.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/Transform.h"

namespace RunStagePlayParts
{
// Makes a delegate without arguments on the play; the method is looked up by its name, so the
// string must match a method registered at the end of the file.
System::Action* ViewCallback(RunStagePlay* play, const char* method)
{
    return static_cast<System::Action*>(
        EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), play, method, 0));
}

// Asks the engine's own conversion instead of comparing the pointer with null, so views are tested
// the same way everywhere here.
bool Alive(KestrumEngine::Object* object)
{
    return KestrumEngine::Object::op_Implicit(object);
}

// Missing progress counts as owning no hero, which makes NextEncounter wait instead of starting a
// fight.
bool PlayerOwnsAHero()
{
    PlayerProgress* progress = Game::get_Progress();
    return progress != nullptr && progress->get_Heroes()->get_HasAnyOwned();
}
}

using RunStagePlayParts::Alive;

RunStagePlay* RunStagePlay::Setup(RunProgress* run)
{
    auto* play = static_cast<RunStagePlay*>(corvane::NewObject(corvane::ClassOf<RunStagePlay>()));
    play->run = run;
    // The run must be given: Start, CountDown and CheckFinished read it later without a null
    // check.
    play->Stage = corvane::Required(run).Stage;
    GameData* data = GameData::get_Instance();
    // The entry stays null when the game data or its stage table is absent.
    play->stageEntry =
        data != nullptr && data->stageTable != nullptr ? data->stageTable->GetEntry(play->Stage) : nullptr;
    play->Mode = kRegularPhase;
    play->State = 0;
    play->Extra = 1;
    // GetZone works from Stage, so Stage has to be set before this call.
    ZoneDefinition* zone = play->GetZone();
    play->LocationScene = zone != nullptr ? zone->LocationSceneFor(kRegularPhase) : nullptr;
    play->Encounters = StageTable::GetEncounters(play->Stage);
    return play;
}

bool RunStagePlay::Start(LocationEntry* entry)
{
    // Restarting ends the old encounters and drops the old handlers first; otherwise each event
    // would reach this play twice.
    if (started)
        Stop();
    // Without a live view nothing is subscribed and started stays false, yet the answer is still
    // true, so AcceptLocation takes the location in this case too.
    if (entry == nullptr || !Alive(entry->view))
    {
        GameLog::Warning(corvane::String::New(kNoLocationWarning));
        return true;
    }
    // Set before Subscribe, because AsLocation resolves the location from this field.
    view = entry->view;
    encounterIndex = -1;
    current = nullptr;
    advanceGate = false;
    pendingStart = false;
    Subscribe();
    // The phase is chosen only here and holds until the next Start. With 4 anchors, a remainder of
    // 4 gives the regular phase and a remainder of 3 the boss phase.
    if (run->Remaining < AsLocation().get_SpawnAnchors()->get_Count())
    {
        AsLocation().ClearForReuse();
        Mode = kBossPhase;
        BuildBossPhase();
        AsLocation().PlayBossStage();
    }
    else
    {
        AsLocation().ResetLocation();
        Mode = kRegularPhase;
        spawned = EncounterFactory::BuildStage(this, AsLocation(), Encounters);
        AsLocation().PlayEnter(false);
    }
    // Raised before MoveOnWithoutView, which does nothing while the play is not started.
    started = true;
    MoveOnWithoutView();
    return true;
}

// The first boss stands in the location's holder, which clearing the location made afresh.
void RunStagePlay::BuildBossPhase()
{
    // Without a holder the phase gets an empty array, so NextEncounter finds no boss and lets the
    // location hold.
    if (!AsLocation().HasEncounterHolder())
    {
        GameLog::Error(corvane::String::New(kNoHolderError));
        spawned = EncounterArray::New(0);
        return;
    }
    spawned = EncounterFactory::BuildBoss(this, Encounters, AsLocation(), true);
}

// The delegates are kept in fields because Unsubscribe must hand back the same ones it joined
// with.
void RunStagePlay::Subscribe()
{
    defeatedHandler = EventSubscription::HandlerOf(corvane::ClassOf<EncounterEvent>(), this, "OnEncounterDefeated", 1);
    EventSubscription::Connect(Encounter::Defeated, defeatedHandler);
    locksHandler = EventSubscription::HandlerOf(corvane::ClassOf<GameplayLocksChanged>(), this, "OnLocksChanged", 1);
    EventSubscription::Connect(GameplayLocks::Changed, locksHandler);
    hitHandler = EventSubscription::HandlerOf(corvane::ClassOf<TapHitEvent>(), this, "ForwardTapHit", 1);
    EventSubscription::Connect(TapModel::HitDelivered, hitHandler);
    hintHandler =
        ViewRequests::JoinHintCompleted(this, *corvane::ClassOf<RunStagePlay>().FindMethod("OnHintCompleted", 1));
    AsLocation().SetPlaybackCallbacks(RunStagePlayParts::ViewCallback(this, "SetGate"),
                                      RunStagePlayParts::ViewCallback(this, "ClearGate"),
                                      RunStagePlayParts::ViewCallback(this, "BossNext"));
}

void RunStagePlay::Unsubscribe()
{
    EventSubscription::Disconnect(Encounter::Defeated, defeatedHandler);
    EventSubscription::Disconnect(GameplayLocks::Changed, locksHandler);
    EventSubscription::Disconnect(TapModel::HitDelivered, hitHandler);
    ViewRequests::LeaveHintCompleted(hintHandler);
    hintHandler = nullptr;
    // The view may be gone by now; its callbacks are cleared only while it is alive, whereas the
    // shared events are always left.
    if (Alive(view))
    {
        AsLocation().SetPlaybackCallbacks(nullptr, nullptr, nullptr);
    }
}

void RunStagePlay::Stop()
{
    // Makes Stop harmless before Start and when repeated, for example when Release follows an
    // earlier Stop.
    if (!started)
        return;
    // Encounters left running would go on listening to their parts.
    for (int32_t i = 0; i < EncounterFactory::CountOf(spawned); ++i)
    {
        if (Encounter* encounter = EncounterFactory::EncounterAt(spawned, i))
            encounter->End();
    }
    current = nullptr;
    spawned = nullptr;
    pendingStart = false;
    Unsubscribe();
    if (Alive(view))
        AsLocation().RebuildAnchors();
    started = false;
}

void RunStagePlay::NextEncounter()
{
    if (!started)
        return;
    if (IsBossPhase())
    {
        // A location cue during the fight does not start the boss standing there over again.
        Encounter* boss = EncounterFactory::EncounterAt(spawned, 0);
        // After a defeat CountDown has put a new boss in slot 0 while current is still the beaten
        // one, so the two differ and the new boss is let through.
        if (boss != nullptr && boss == current && (boss->get_IsRunning() || pendingStart))
            return;
        // The boss phase keeps its only encounter in slot 0, replaced after each defeat, so the
        // index does not grow.
        encounterIndex = 0;
    }
    else
        ++encounterIndex;
    current = EncounterFactory::EncounterAt(spawned, encounterIndex);
    if (current == nullptr)
    {
        if (Alive(view))
            AsLocation().Hold();
        return;
    }
    // The encounter is already current but not started; Tick starts it once the player owns a
    // hero.
    if (!RunStagePlayParts::PlayerOwnsAHero())
    {
        pendingStart = true;
        return;
    }
    current->Activate();
    current->Start();
}

IStageLocation& RunStagePlay::AsLocation()
{
    return StageLocation::Of(view);
}

bool RunStagePlay::ViewPlays()
{
    return Alive(view) && AsLocation().HasAnimator();
}

void RunStagePlay::MoveOnWithoutView()
{
    if (started && !finished && !ViewPlays())
        NextEncounter();
}

// The event is shared by all encounters, so anything but the current one is ignored. The remainder
// is lowered before the finish check, and the finish check comes before moving on, so a finished
// run starts no further encounter.
void RunStagePlay::OnEncounterDefeated(Encounter* encounter)
{
    if (!started || encounter == nullptr || encounter != current)
        return;
    CountDown();
    CheckFinished();
    MoveOnWithoutView();
}

// A beaten boss makes way for the next one in the holder; a beaten enemy lets the location walk on.
void RunStagePlay::CountDown()
{
    if (IsBossPhase())
    {
        if (AsLocation().HasEncounterHolder())
            spawned = EncounterFactory::BuildBoss(this, Encounters, AsLocation(), false);
        else
            spawned = EncounterArray::New(0);
    }
    else
        AsLocation().Advance();
    run->Decrement();
}

void RunStagePlay::CheckFinished()
{
    // Finishing happens once. With a remainder of 1, the next defeat lowers it to 0 and passes
    // this test; later calls return at the finished flag.
    if (finished || run->Remaining > 0)
        return;
    if (current != nullptr)
        current->End();
    current = nullptr;
    pendingStart = false;
    if (Alive(view))
        AsLocation().Hold();
    finished = true;
}

// Locks being released is another moment to check the remainder, besides a defeat; locks being set
// changes nothing.
void RunStagePlay::OnLocksChanged(bool locked)
{
    if (!locked && started)
        CheckFinished();
}

void RunStagePlay::OnHintCompleted(corvane::Object*)
{
    if (started)
        CheckFinished();
}

void RunStagePlay::BossNext()
{
    if (started && IsBossPhase() && !finished)
        NextEncounter();
}

// Moves on only when the gate is down, then raises it, so a repeated cue does not skip an
// encounter.
void RunStagePlay::SetGate()
{
    if (!advanceGate && !finished)
        NextEncounter();
    advanceGate = true;
}

// Lowers the gate, and moves on only if it was already down. From index -1, set, clear, clear
// gives 0, 0, 1: the first clear just closes the pair, the second advances.
void RunStagePlay::ClearGate()
{
    if (!advanceGate && !finished)
        NextEncounter();
    advanceGate = false;
}

void RunStagePlay::ForwardTapHit(TapHit* hit)
{
    TryHit(hit);
}

bool RunStagePlay::TryHit(corvane::Object* argument)
{
    // The cast gives null for a null argument or another class, and both are answered with false.
    auto* hit = dynamic_cast<TapHit*>(argument);
    if (!started || hit == nullptr || current == nullptr || !current->get_IsRunning())
        return false;
    current->OnTapHit(hit);
    return true;
}

Encounter* RunStagePlay::GetEncounter(corvane::Object*)
{
    return current;
}

KestrumEngine::Object* RunStagePlay::GetView()
{
    // The index is -1 before the first encounter and can pass the last anchor once the encounters
    // run out, so both ends are checked. In the boss phase it is 0, the first anchor.
    if (!Alive(view) || encounterIndex < 0 || encounterIndex >= AsLocation().get_SpawnAnchors()->get_Count())
        return nullptr;
    return AsLocation().get_SpawnAnchors()->get_Item(encounterIndex);
}

StagePlay* RunStagePlay::CreateNext(int32_t)
{
    return StagePlay::CreateForStage(nullptr, Stage, finished ? kFinishedMode : kRegularPhase);
}

corvane::Object* RunStagePlay::Release()
{
    Stop();
    return nullptr;
}

void RunStagePlay::Tick(float seconds)
{
    // Needs no check of started, since Stop clears both the flag and current. An encounter started
    // here is also ticked in the same call.
    if (pendingStart && current != nullptr && RunStagePlayParts::PlayerOwnsAHero())
    {
        pendingStart = false;
        current->Activate();
        current->Start();
    }
    if (current != nullptr)
        current->Tick(seconds);
}

void RunStagePlay::RunAction()
{
    RaiseStateChanged();
}

ZoneDefinition* RunStagePlay::GetZone()
{
    return StageProgressModel::ZoneOf(Stage);
}

bool RunStagePlay::AcceptLocation(LocationEntry* entry, StagePlay*)
{
    return Start(entry);
}

// The methods registered here are the ones Subscribe looks up by name, so a rename has to be made
// in both places. The view is a plain behaviour pointer in C++ but is registered under the class
// LocationView.
CORVANE_DEFINE_CLASS(
    RunStagePlay, GameAssembly, "", "RunStagePlay", corvane::kClassPublic,
    CORVANE_FIELD(stageEntry, corvane::kFieldPrivate), CORVANE_FIELD(run, corvane::kFieldPrivate),
    CORVANE_FIELD(spawned, corvane::kFieldPrivate), CORVANE_FIELD(encounterIndex, corvane::kFieldPrivate),
    FieldOfGameClass<"LocationView">(CORVANE_FIELD(view, corvane::kFieldPrivate)),
    CORVANE_FIELD(started, corvane::kFieldPrivate), CORVANE_FIELD(pendingStart, corvane::kFieldPrivate),
    CORVANE_FIELD(advanceGate, corvane::kFieldPrivate), CORVANE_FIELD(finished, corvane::kFieldPrivate),
    CORVANE_FIELD(current, corvane::kFieldPrivate), CORVANE_FIELD(defeatedHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(locksHandler, corvane::kFieldPrivate), CORVANE_FIELD(hitHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(hintHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnEncounterDefeated),
    CORVANE_METHOD(OnLocksChanged), CORVANE_METHOD(OnHintCompleted), CORVANE_METHOD(SetGate), CORVANE_METHOD(ClearGate),
    CORVANE_METHOD(BossNext), CORVANE_METHOD(ForwardTapHit))

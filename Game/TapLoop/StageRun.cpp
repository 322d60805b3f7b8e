/*
 * Walks through the encounters of a stage with an index and passes tap hits and lock changes to
 * the one it points at. Begin stores the array, puts the index before the first entry and connects
 * the two events; Advance must follow before a hit has a receiver. End ends the encounters and
 * disconnects the events, and both Begin and Release go through it.
 */
#include "Game/TapLoop/StageRun.h"

#include "Game/Creatures/Common/Encounter.h"
#include "Game/Creatures/Common/EncounterTimer.h"
#include "Game/GameAssembly.h"
#include "Game/GameData/GameData.h"
#include "Game/Scenes/Progress/StageProgressModel.h"
#include "Game/Scenes/WorldMap/ZoneTable.h"
#include "Game/Screens/StageTable.h"
#include "Game/Services/EventSubscription.h"
#include "Game/TapLoop/GameplayLocks.h"
#include "Game/TapLoop/TapModel.h"

namespace
{
// The method is looked up by name with exactly one argument and the result is dereferenced, so the
// strings used in Begin must match the handlers below.
template<class Event>
System::MulticastDelegate* HandlerOf(StageRun* run, const char* method)
{
    return System::MulticastDelegate::New(corvane::ClassOf<Event>(), run,
                                          *corvane::ClassOf<StageRun>().FindMethod(method, 1));
}
}

StageRun* StageRun::New(StageRef* stage, int32_t mode)
{
    auto* run = static_cast<StageRun*>(corvane::NewObject(corvane::ClassOf<StageRun>()));
    // Stage and Mode are set before the zone is asked for: GetZone reads Stage, and the location
    // scene depends on the mode after 0 has become 1.
    run->Stage = stage;
    run->Mode = mode == 0 ? 1 : mode;
    ZoneDefinition* zone = run->GetZone();
    run->LocationScene = zone != nullptr ? zone->LocationSceneFor(run->Mode) : nullptr;
    // These come from the stage table; the lower-case encounters array is the one that Begin
    // receives and Advance walks.
    run->Encounters = StageTable::GetEncounters(stage);
    return run;
}

bool StageRun::Begin(EncounterArray* built)
{
    // Without this, the new handlers would replace the stored ones and the old pair could no
    // longer be disconnected.
    if (started)
        End();
    // One before the first entry, so the first Advance arrives at index 0.
    currentIndex = -1;
    current = nullptr;
    advanced = false;
    encounters = built;
    hitHandler = HandlerOf<TapHitEvent>(this, "ForwardTapHit");
    EventSubscription::Connect(TapModel::HitDelivered, hitHandler);
    locksHandler = HandlerOf<GameplayLocksChanged>(this, "SetBossTimerPaused");
    EventSubscription::Connect(GameplayLocks::Changed, locksHandler);
    started = true;
    return true;
}

void StageRun::End()
{
    // May be called on a run that never began or has already ended: the array is dropped after use
    // and the flag guards the disconnects.
    if (encounters != nullptr)
    {
        for (Encounter* encounter : *encounters)
        {
            if (encounter != nullptr)
                encounter->End();
        }
        encounters = nullptr;
    }
    if (started)
    {
        EventSubscription::Disconnect(TapModel::HitDelivered, hitHandler);
        EventSubscription::Disconnect(GameplayLocks::Changed, locksHandler);
    }
    started = false;
}

void StageRun::Advance()
{
    // With two encounters the third call reaches index 2, which is out of range, and leaves no
    // current encounter. An empty slot in the array has the same effect.
    ++currentIndex;
    const bool inRange = encounters != nullptr && currentIndex < static_cast<int32_t>(encounters->GetLength());
    current = inRange ? encounters->UncheckedAt(static_cast<size_t>(currentIndex)) : nullptr;
    if (current != nullptr)
        current->Start();
}

Encounter* StageRun::GetEncounter(corvane::Object*)
{
    return current;
}

corvane::Object* StageRun::Release()
{
    End();
    return nullptr;
}

ZoneDefinition* StageRun::GetZone()
{
    return StageProgressModel::ZoneOf(Stage);
}

bool StageRun::AcceptLocation(LocationEntry* entry, StagePlay*)
{
    return entry != nullptr;
}

void StageRun::ForwardTapHit(TapHit* hit)
{
    if (current != nullptr)
        current->OnTapHit(hit);
}

void StageRun::SetBossTimerPaused(bool flag)
{
    // An encounter without a timer ignores the locks.
    if (current != nullptr && current->get_Timer() != nullptr)
        current->get_Timer()->SetPaused(flag);
}

// True when the stage has a table row and that row is regular. Missing game data, a missing table
// or a missing row all answer false.
bool StageRun::HasBoss()
{
    GameData* data = GameData::get_Instance();
    StageRow* row = data != nullptr && data->stageTable != nullptr ? data->stageTable->GetEntry(Stage) : nullptr;
    return row != nullptr && row->IsRegular();
}

CORVANE_DEFINE_CLASS(StageRun, GameAssembly, "", "StageRun", corvane::kClassPublic,
                     CORVANE_FIELD(current, corvane::kFieldPrivate), CORVANE_FIELD(started, corvane::kFieldPrivate),
                     CORVANE_FIELD(advanced, corvane::kFieldPrivate), CORVANE_FIELD(encounters, corvane::kFieldPrivate),
                     CORVANE_FIELD(currentIndex, corvane::kFieldPrivate),
                     CORVANE_FIELD(hitHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(locksHandler, corvane::kFieldPrivate), CORVANE_METHOD(Begin), CORVANE_METHOD(End),
                     CORVANE_METHOD(Advance), CORVANE_METHOD(ForwardTapHit), CORVANE_METHOD(SetBossTimerPaused))

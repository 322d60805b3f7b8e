#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericHashSet.h"

#include <cstdint>

class Encounter;
class LocationEntry;
class RunProgress;
class StagePlay;
class StageEncounters;
class StageRef;
class ZoneDefinition;
namespace KestrumEngine
{
class Object;
}

// Takes (the play, its new state).
class StagePlayStateChanged : public System::MulticastDelegate
{
    CORVANE_CLASS(StagePlayStateChanged, System::MulticastDelegate)
    void Invoke(StagePlay* play, int32_t state);
};

// Takes (the play).
class StagePlayEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(StagePlayEvent, System::MulticastDelegate)
    void Invoke(StagePlay* play);
};

// What runs the stage the player is on: an ordinary stage, a boss stage or a special sequence. The
// active content keeps one current and asks it, after each change of its state, for the play that
// follows. The base answers every question with its default; the concrete plays say more.
class StagePlay : public corvane::Object
{
    CORVANE_CLASS(StagePlay, corvane::Object)

public:
    // The encounter the gameplay asks about; null.
    virtual Encounter* GetEncounter(corvane::Object* argument);
    // An engine object of the play; null.
    virtual KestrumEngine::Object* GetView();
    // After a state change: whether the sequence goes on with another play; false.
    virtual bool WantsNextPlay();
    // A flag of the play that the gameplay tests; false.
    virtual bool GetValue(bool argument);
    // A hit on the play; false marks it finished.
    virtual bool TryHit(corvane::Object* argument);
    // After a completed stage: whether the play goes on by itself; false.
    virtual bool ContinuesAfterStage();
    // The play that follows once this one reached the state; none.
    virtual StagePlay* CreateNext(int32_t state);
    // The next play of the planned sequence, without switching; none.
    virtual StagePlay* PeekNext();
    // The play stops being current; answers what it hands over to the next one (nothing).
    virtual corvane::Object* Release();
    // Every frame while current.
    virtual void Tick(float seconds);
    // The play's own action.
    virtual void RunAction();
    // The zone the play is in (its location scenes); none.
    virtual ZoneDefinition* GetZone();
    // Whether the play takes the location shown for it, coming after the previous play; false.
    virtual bool AcceptLocation(LocationEntry* entry, StagePlay* previous);
    // Three value queries and one operation the gameplay asks of the play through the active
    // content; false, false, the argument back, nothing.
    virtual bool QueryA();
    virtual bool QueryB();
    virtual int32_t QueryC(int32_t argument);
    virtual void ExtraOperation();

    // The play's location, when it takes it; raises LocationAttached then. Whether it took it.
    bool SetLocation(LocationEntry* entry, StagePlay* previous);

    // Raises StateChanged with the play and its state.
    void RaiseStateChanged();
    // Raises LocationAttached with this play: the play took its location.
    void RaiseLocationAttached();
    // TryHit; a refused hit leaves the result at 1 (finished).
    bool TryAdvance(corvane::Object* argument);
    // Once the play is finished, its encounter whose second end flag is up finishes when both are.
    void CheckFinalEncounter();
    // States 1 and 2 are the running ones.
    bool IsRunning() { return State == 1 || State == 2; }
    bool HasResult() { return Result == 1; }

    // The play for the stage: the stage plays of the main sequence; for group 1 the special
    // sequence's play, in its mode and where the scene sets one up; another group gives none and is
    // logged, once per group.
    static StagePlay* CreateForStage(corvane::Object* handover, StageRef* stage, int32_t mode);
    // The main sequence's play of the stage: a boss stage's own play for its waves or its boss,
    // the stage run otherwise.
    static StagePlay* CreateStagePlay(corvane::Object* handover, StageRef* stage, int32_t mode);
    static bool IsMode4(int32_t mode) { return mode == 4; }
    // The first zone other than the play's own among the next steps plays of its planned sequence;
    // null when there is none that far.
    static ZoneDefinition* FindZoneAhead(StagePlay* play, int32_t steps);

    static constexpr int32_t kMainGroup = 0;
    static constexpr int32_t kSpecialGroup = 1;
    static constexpr char kUnknownGroupMessage[] = "No stage play is made for stage group ";
    static inline StagePlayStateChanged* StateChanged = nullptr;
    static inline StagePlayEvent* LocationAttached = nullptr;
    // The groups already logged as giving no play.
    static inline System::Collections::Generic::HashSet<int32_t>* unknownGroupsLogged = nullptr;

    corvane::String* LocationScene = nullptr;
    StageRef* Stage = nullptr;
    int32_t Mode = 0;
    LocationEntry* Location = nullptr;
    corvane::Object* Tag = nullptr;
    int32_t Result = 0;
    int32_t State = 0;
    int32_t Extra = 0;
    // The enemies of the stage.
    StageEncounters* Encounters = nullptr;

    // The play of a run.
    static StagePlay* CreateSession(RunProgress* run);
};

#pragma once

#include "Game/Creatures/Common/StageRef.h"
#include "Game/Screens/StagePlay.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"

class Encounter;
class TapHit;

// One attempt at one stage: its encounters taken on one after the other, the current one taking
// the player's hits. Mode 1 plays the stage's waves, 2 the repeat run after a failed boss, 3 the
// boss fight. It is the ordinary stage play of the active content.
class StageRun : public StagePlay
{
    CORVANE_CLASS(StageRun, StagePlay)

public:
    using EncounterArray = corvane::Array<Encounter*>;

    // Mode 0 becomes 1.
    static StageRun* New(StageRef* stage, int32_t mode);

    // Starts the run over the encounters built for it (ending a started run first): none is
    // current yet, and the hits and the locks reach the current one from now on.
    bool Begin(EncounterArray* built);
    // Ends every encounter and lets go of the events.
    void End();
    // The next encounter becomes current and starts; past the last there is none.
    void Advance();
    // The hit goes to the current encounter, when there is one.
    void ForwardTapHit(TapHit* hit);
    // A boss's time stands still while gameplay is locked.
    void SetBossTimerPaused(bool flag);

    Encounter* get_CurrentEncounter() { return current; }
    int32_t get_Mode() { return Mode; }
    bool get_Started() { return started; }
    bool HasBoss();

    // The current encounter.
    Encounter* GetEncounter(corvane::Object* argument) override;
    // Ends the run; nothing is handed over.
    corvane::Object* Release() override;
    // The zone of the stage.
    ZoneDefinition* GetZone() override;
    // Any location shown for the run.
    bool AcceptLocation(LocationEntry* entry, StagePlay* previous) override;

    Encounter* current = nullptr;
    bool started = false;
    bool advanced = false;
    EncounterArray* encounters = nullptr;
    int32_t currentIndex = -1;

    // Raised with the run when its last encounter is over.
    static inline StagePlayEvent* LastEncounterReached = nullptr;

private:
    System::MulticastDelegate* hitHandler = nullptr;
    System::MulticastDelegate* locksHandler = nullptr;
};

// The stage run is the standard stage play of the active content.
using StandardStagePlay = StageRun;

#pragma once

#include "Game/Model/Screens/StagePlay.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"

#include <cstdint>

class Encounter;
class IStageLocation;
class RunProgress;
class StageRow;
class TapHit;
namespace KestrumEngine
{
class CorvaneBehaviour;
}

// The stage play of a run: the run's enemies are fought in a location like an ordinary stage's, but
// every one beaten lowers the run's remainder, and once fewer remain than the location has spawn
// anchors the run fights one boss after the other at the boss point. When the remainder reaches 0
// the run is finished; its action (the run panel's "continue") hands over to the play that follows.
class RunStagePlay : public StagePlay
{
    CORVANE_CLASS(RunStagePlay, StagePlay)

public:
    using EncounterArray = corvane::Array<Encounter*>;

    static RunStagePlay* Setup(RunProgress* run);

    // Builds the phase's encounters in the location and plays the location's entry (or boss stage).
    bool Start(LocationEntry* entry);
    // Ends the current encounter and lets go of the events and the location; nothing before Start.
    void Stop();
    // The next encounter becomes current and starts, or waits for the player's first hero; past the
    // last one the location holds.
    void NextEncounter();

    // The handlers of the encounters' and the location's events.
    void OnEncounterDefeated(Encounter* encounter);
    void OnLocksChanged(bool locked);
    // A guided hint the player followed: the run may have ended meanwhile.
    void OnHintCompleted(corvane::Object* target);
    void SetGate();
    void ClearGate();
    void BossNext();
    void ForwardTapHit(TapHit* hit);

    bool IsBossPhase() { return Mode == kBossPhase; }
    bool get_Started() { return started; }
    bool get_Finished() { return finished; }
    bool get_PendingStart() { return pendingStart; }
    int32_t get_EncounterIndex() { return encounterIndex; }
    Encounter* get_CurrentEncounter() { return current; }
    EncounterArray* get_Spawned() { return spawned; }
    RunProgress* get_Run() { return run; }
    StageRow* get_StageEntry() { return stageEntry; }

    Encounter* GetEncounter(corvane::Object* argument) override;
    // The spawn anchor of the current encounter; null before the first.
    KestrumEngine::Object* GetView() override;
    // A run never completes a stage of its own: every state change moves on to the next play.
    bool WantsNextPlay() override { return false; }
    bool ContinuesAfterStage() override { return true; }
    // The hit goes to the current encounter; false without one.
    bool TryHit(corvane::Object* argument) override;
    // The run's stage again: its special sequence once the run is finished, else its first mode.
    StagePlay* CreateNext(int32_t state) override;
    corvane::Object* Release() override;
    void Tick(float seconds) override;
    void RunAction() override;
    ZoneDefinition* GetZone() override;
    // Always takes the location.
    bool AcceptLocation(LocationEntry* entry, StagePlay* previous) override;

    static constexpr int32_t kRegularPhase = 1;
    static constexpr int32_t kBossPhase = 2;
    static constexpr int32_t kFinishedMode = 3;
    static constexpr char kNoLocationWarning[] = "Run: no location to start in";
    static constexpr char kNoHolderError[] = "Run: the location has no holder for the run's boss";

    StageRow* stageEntry = nullptr;
    RunProgress* run = nullptr;
    EncounterArray* spawned = nullptr;
    int32_t encounterIndex = -1;
    // The location the run is fought in, a LocationView.
    KestrumEngine::CorvaneBehaviour* view = nullptr;
    bool started = false;
    bool pendingStart = false;
    bool advanceGate = false;
    bool finished = false;
    Encounter* current = nullptr;

private:
    IStageLocation& AsLocation();
    void Subscribe();
    void Unsubscribe();
    void CountDown();
    void CheckFinished();
    void BuildBossPhase();
    // A location without an animator sends no callbacks: the run moves on by itself.
    bool ViewPlays();
    void MoveOnWithoutView();

    System::MulticastDelegate* defeatedHandler = nullptr;
    System::MulticastDelegate* locksHandler = nullptr;
    System::MulticastDelegate* hitHandler = nullptr;
    System::MulticastDelegate* hintHandler = nullptr;
};

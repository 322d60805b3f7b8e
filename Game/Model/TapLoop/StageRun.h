#pragma once

#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericList.h"

class Encounter;
class HeroState;
class IStageLocation;
class StageRow;
class TapHit;
namespace KestrumEngine
{
class CorvaneBehaviour;
}

// Takes the number of repeat waves rebuilt since the run began.
class StageRunWaveCount : public System::MulticastDelegate
{
    CORVANE_CLASS(StageRunWaveCount, System::MulticastDelegate)
    void Invoke(int32_t waves);
};

// One attempt at one stage: its encounters taken on one after the other, the current one taking
// the player's hits. Mode 1 plays the stage's waves, 2 the repeat run after a failed boss, 3 the
// boss fight. It is the ordinary stage play of the active content: it begins when its location is
// shown, and raises its state once its encounters are over, so that the content moves on to the
// run that follows (the boss after the waves, the next stage after the boss, the repeat run after
// a boss that left).
class StageRun : public StagePlay
{
    CORVANE_CLASS(StageRun, StagePlay)

public:
    using EncounterArray = corvane::Array<Encounter*>;
    using WaveArrays = System::Collections::Generic::List<EncounterArray*>;

    // Mode 0 becomes 1.
    static StageRun* New(StageRef* stage, int32_t mode);
    // Sets up a run made by New or by a kind of run of its own: the stage, the mode (0 becomes 1),
    // the location scene of its zone for the mode, the stage's enemies, the sweep flag.
    void Init(StageRef* stage, int32_t mode);

    // Begins in the location the entry holds: its encounters are built at the location's anchors
    // and the location plays the walk to the first. False, with a warning, without a live location.
    bool Begin(LocationEntry* holder, StagePlay* previous);
    // Begins over encounters built already, with no location to walk through.
    bool Begin(EncounterArray* built);
    // Ends every encounter and lets go of the events.
    void End();

    // The repeat run's one encounter, built again; the wave count restarts at 0 or goes up.
    void RebuildWave(bool reset);
    // Advance, at most once until the next AdvanceNow.
    void AdvanceOnce();
    // Advance unless AdvanceOnce did it already.
    void AdvanceNow();
    void AdvanceIfRepeating();
    // The next encounter becomes current and starts; past the last there is none and the location
    // runs on to its end.
    void Advance();

    // The handlers of the encounters' and the location's events.
    void HandleEncounterEnded(Encounter* encounter);
    void HandleEncounterTimedOut(Encounter* encounter);
    // The location reached its end (past the last encounter, or after one given up): the run is over.
    void HandleViewStopped();
    // The run's location started its wave: the wave's enemies are fought from their first on.
    void HandleWaveStarted(KestrumEngine::CorvaneBehaviour* location);
    // The current encounter (not a boss) is given up and the run runs to its end.
    void AbandonCurrent();
    // The boss leaves: the run failed.
    void BossLeave();
    // The player takes the stage's boss on again from the repeat run: the repeat run ends well, so
    // that the run following it is the boss fight. Nothing outside a repeat run.
    void FightBoss();
    void RunToEnd();
    // Raises the run's state for the active content.
    void NotifyState();
    // The hit goes to the current encounter, when there is one.
    void ForwardTapHit(TapHit* hit);
    // A summoned ally's strike once its performance is over: a quarter of a boss's health, all of
    // another enemy's; nothing while gameplay is halted.
    void StrikeCurrent();
    void HandleAllyDone(KestrumEngine::CorvaneBehaviour*) { StrikeCurrent(); }
    // A hero's attack shows on the current encounter as its hero's damage; not while gameplay is halted.
    void ShowHeroHit(HeroState* hero);
    // A boss's time stands still while gameplay is locked.
    void SetBossTimerPaused(bool flag);

    // Whether the run sweeps through its encounters (a strong enough player on a stage with a next).
    bool CanSkip();
    // The boss fight, or the waves of a stage without a boss.
    bool IsFinalFight();
    bool IsRepeating() { return started && Mode == kRepeatMode; }
    bool IsBossActive();
    bool HasBoss();
    // The stage's boss comes in several parts (both of its row's flags are set).
    bool IsMultiPartBoss();
    // Waves of the stage while the location plays its wave.
    bool InSubWave();
    // In the location's wave, the next encounter is the wave's first.
    void ResetIfSubWave();

    // The run that follows this one, failed or not.
    StagePlay* CreateFollowUp(bool failed);
    // The next stage's run, never past one after the last stage.
    StagePlay* CreateNextStageRun();

    Encounter* get_CurrentEncounter() { return current; }
    int32_t get_Mode() { return Mode; }
    bool get_Started() { return started; }
    int32_t get_AutoAdvance() { return AutoAdvance; }
    int32_t get_WaveCount() { return waveCount; }
    // The location the run is fought in, a LocationView; null before the run has one.
    KestrumEngine::CorvaneBehaviour* get_View() { return view; }
    EncounterArray* get_Encounters() { return encounters; }

    // The current encounter.
    Encounter* GetEncounter(corvane::Object* argument) override;
    // Ends the run; nothing is handed over.
    corvane::Object* Release() override;
    // The zone of the stage.
    ZoneDefinition* GetZone() override;
    // The run takes the location when it can begin in it.
    bool AcceptLocation(LocationEntry* entry, StagePlay* previous) override;
    // After state 0 the stage is complete when this run was its final fight.
    bool WantsNextPlay() override;
    // State 2 (the boss left) is a failure; any other is a success.
    StagePlay* CreateNext(int32_t state) override;
    StagePlay* PeekNext() override;
    void Tick(float seconds) override;

    static constexpr int32_t kWavesMode = 1;
    static constexpr int32_t kRepeatMode = 2;
    static constexpr int32_t kBossMode = 3;
    static constexpr int32_t kRunning = 0;
    static constexpr int32_t kRunningToEnd = 1;
    static constexpr int32_t kBossLeft = 2;
    // The id flag that lets a strong player sweep through stages.
    static constexpr int32_t kAutoAdvanceFlag = 15;
    static constexpr char kNoLocationWarning[] = "Stage run: no location to begin in";
    static constexpr char kOtherSceneWarning[] = "Stage run: the location shown is not the run's own: ";
    static constexpr char kEmptyWaveError[] = "Stage run: the repeat wave has no encounter; the run ends";

    // Raised with the run when its last encounter is over.
    static inline StagePlayEvent* LastEncounterReached = nullptr;
    static inline StagePlayEvent* BossLeft = nullptr;
    static inline StageRunWaveCount* WaveCountChanged = nullptr;
    // A class-wide flag of the stage runs that the stage scene's content indicator reads; off until
    // some code raises it.
    static bool get_ClassFlag() { return classFlag; }
    static void set_ClassFlag(bool value) { classFlag = value; }
    static inline bool classFlag = false;

    KestrumEngine::CorvaneBehaviour* view = nullptr;
    Encounter* current = nullptr;
    bool started = false;
    bool advanced = false;
    EncounterArray* encounters = nullptr;
    WaveArrays* subWaves = nullptr;
    int32_t currentIndex = -1;
    int32_t waveCount = 0;
    int32_t AutoAdvance = 0;
    // Set once the run raised its end, so that it is raised once.
    bool ended = false;

protected:
    // The encounters of the run at the location's anchors (waves and boss by the mode).
    virtual void BuildEncounters();
    // The location's walk in, or the repeat run's own from the location the run comes back to.
    virtual void PlayEntrance(bool carryOver);
    // The location the run is fought in, as the run asks it; a run without one is a fault of the caller.
    IStageLocation& AsLocation();

private:
    int32_t ComputeAutoAdvance();
    StageRow* GetStageRow();
    void PrepareEncounters();
    void Subscribe();
    void Unsubscribe();
    bool ViewPlays();
    bool IsOwn(Encounter* encounter);
    // The wave's encounters while in it, the run's own otherwise.
    EncounterArray* CurrentSource();
    static void EndAll(EncounterArray* list);

    System::MulticastDelegate* hitHandler = nullptr;
    System::MulticastDelegate* locksHandler = nullptr;
    System::MulticastDelegate* defeatedHandler = nullptr;
    System::MulticastDelegate* timedOutHandler = nullptr;
    System::MulticastDelegate* waveHandler = nullptr;
    System::MulticastDelegate* allyHandler = nullptr;
    System::MulticastDelegate* heroHitHandler = nullptr;
};

// The stage run is the standard stage play of the active content.
using StandardStagePlay = StageRun;

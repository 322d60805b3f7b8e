/*
 * Plays one stage as a sequence of encounters. Init fixes stage, mode and enemies; Begin connects
 * the handlers, builds the encounters and starts the location's entrance. The location's
 * callbacks, or the run itself when nothing is animated, lead to Advance, which starts the next
 * encounter. Its Defeated event comes back to HandleEncounterEnded, which moves on again until no
 * encounter is left. The result is then put in State before listeners are told, and CreateNext
 * turns that state into the following run. The events are class-wide, so handlers compare what
 * they receive with current or view.
 */
#include "Game/Model/TapLoop/StageRun.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/FieldOfGameClass.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/EncounterTimer.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Game/Model/Screens/EncounterFactory.h"
#include "Game/Model/Screens/Locations/LocationEntry.h"
#include "Game/Model/Screens/Locations/StageLocation.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Model/Screens/TapUpgrade.h"
#include "Game/Model/TapLoop/AllyDoneEvent.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <algorithm>

namespace StageRunParts
{
// The method is named by text, so the compiler does not notice a rename; the name must match a
// method listed in the class table at the end of the file.
System::Action* ViewCallback(StageRun* run, const char* method)
{
    return static_cast<System::Action*>(
        EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), run, method, 0));
}

bool Alive(KestrumEngine::Object* object)
{
    return KestrumEngine::Object::op_Implicit(object);
}
}

using StageRunParts::Alive;

void StageRunWaveCount::Invoke(int32_t waves)
{
    // Arguments travel as addresses, so the array points at the local parameter and is valid only
    // during this call.
    void* arguments[] = {&waves};
    MulticastDelegate::Invoke(arguments);
}

StageRun* StageRun::New(StageRef* stage, int32_t mode)
{
    auto* run = static_cast<StageRun*>(corvane::NewObject(corvane::ClassOf<StageRun>()));
    run->Init(stage, mode);
    return run;
}

void StageRun::Init(StageRef* stage, int32_t mode)
{
    // The order matters: GetZone and ComputeAutoAdvance read Stage, and the scene lookup needs the
    // mode after 0 has become 1.
    Stage = stage;
    Mode = mode == 0 ? kWavesMode : mode;
    ZoneDefinition* zone = GetZone();
    LocationScene = zone != nullptr ? zone->LocationSceneFor(Mode) : nullptr;
    Encounters = StageTable::GetEncounters(stage);
    AutoAdvance = ComputeAutoAdvance();
    State = kRunning;
}

// A player strong enough to beat the stage's enemy at once sweeps through it, once the sweep is
// unlocked; never on the last stage, which has no next one to sweep to.
int32_t StageRun::ComputeAutoAdvance()
{
    PlayerProgress* progress = Game::get_Progress();
    GameData* data = GameData::get_Instance();
    if (progress == nullptr || data == nullptr || !progress->get_IdFlags()->Contains(kAutoAdvanceFlag))
        return 0;
    // With 50 stages, stage 49 can still be swept while stage 50 returns 0 here.
    if (data->stageTable == nullptr || Stage->get_Number() >= data->stageTable->get_Count())
        return 0;
    TapUpgrade* tap = progress->get_TapModel()->get_TapUpgrade();
    // Heroes' total and recent tap damage are added and compared with the enemy's health times the
    // factor. At health 100 and factor 2, a power of 200 is just enough and 199 is not. Without a
    // tuning table the factor is 1.
    const double power = progress->get_Heroes()->GetTotalDamage() + (tap != nullptr ? tap->get_RecentDamage() : 0.0);
    const double factor = data->tuningTable != nullptr ? data->tuningTable->autoAdvancePowerFactor : 1.0;
    return power >= Progression::GetEnemyHealth(Stage->get_Number(), 0, false) * factor ? 1 : 0;
}

bool StageRun::Begin(LocationEntry* holder, StagePlay* previous)
{
    // Subscribe overwrites the handler fields, so a second one without End would leave the first
    // handlers connected with nothing left to disconnect them by. This comes before the check of
    // the holder: a running run is ended even when the new location is refused.
    if (started)
        End();
    if (holder == nullptr || !Alive(holder->view))
    {
        GameLog::Warning(corvane::String::New(kNoLocationWarning));
        return false;
    }
    // A different scene is only reported; the run still begins in the location it was given.
    if (!corvane::String::op_Equality(holder->key, LocationScene))
        GameLog::Warning(corvane::String::Concat(corvane::String::New(kOtherSceneWarning), holder->key));
    view = holder->view;
    currentIndex = -1;
    current = nullptr;
    advanced = false;
    ended = false;
    Subscribe();
    // Set before anything is played, because the entrance drives the run through these callbacks.
    // End takes them away again.
    AsLocation().SetPlaybackCallbacks(StageRunParts::ViewCallback(this, "AdvanceOnce"),
                                      StageRunParts::ViewCallback(this, "AdvanceNow"),
                                      StageRunParts::ViewCallback(this, "HandleViewStopped"));
    // Must be set before an encounter starts: HandleEncounterEnded and the other end handlers
    // ignore what arrives while it is false.
    started = true;
    State = kRunning;
    AsLocation().ResetLocation();
    if (Mode == kRepeatMode)
    {
        // The repeat run does not wait for a walk: its wave is built with the count at 0 and its
        // encounter starts at once.
        RebuildWave(true);
        AsLocation().PlayEndlessA();
        AdvanceIfRepeating();
        return true;
    }
    // Back from a repeat run in the same location, the boss fight carries on where it stands.
    auto* previousRun = dynamic_cast<StageRun*>(previous);
    // The cast gives null for no previous play or another kind of play, and carryOver is then
    // false.
    const bool carryOver = Mode == kBossMode && previousRun != nullptr && previousRun->Mode == kRepeatMode &&
                           previousRun->Location != nullptr && previousRun->Location->SameLocation(holder);
    // Encounters must exist and be reset before the entrance, which may play an animation on each
    // of them.
    BuildEncounters();
    PrepareEncounters();
    PlayEntrance(carryOver);
    // Without an animator no walk leads to the first encounter, so it is started here.
    if (!ViewPlays())
        AdvanceNow();
    return true;
}

void StageRun::PlayEntrance(bool carryOver)
{
    // A boss in several parts makes its entry, every part in the location's part state.
    if (Mode == kBossMode && IsMultiPartBoss())
    {
        // The opening replaces the ordinary entrance. The parts are animated only if the location
        // names a state for them.
        AsLocation().PlayOpening(carryOver);
        if (!corvane::String::IsNullOrEmpty(AsLocation().get_PartStateName()))
            for (int32_t i = 0; i < EncounterFactory::CountOf(encounters); ++i)
                if (Encounter* encounter = EncounterFactory::EncounterAt(encounters, i))
                    encounter->PlayPartAnimation(AsLocation().get_PartStateName());
        return;
    }
    if (AutoAdvance == 1)
        AsLocation().PlayEnterFast(carryOver);
    else
        AsLocation().PlayEnter(carryOver);
}

// A location without an animator has no walk between its encounters to wait for: the run moves on
// as soon as an encounter falls.
IStageLocation& StageRun::AsLocation()
{
    return StageLocation::Of(view);
}

bool StageRun::ViewPlays()
{
    // The view is tested first because AsLocation has no check of its own and needs a live one.
    return Alive(view) && AsLocation().HasAnimator();
}

bool StageRun::Begin(EncounterArray* built)
{
    // End comes before the new array is stored, since it ends and drops whatever the field holds.
    if (started)
        End();
    currentIndex = -1;
    current = nullptr;
    advanced = false;
    ended = false;
    encounters = built;
    Subscribe();
    started = true;
    // Nothing is started yet: current stays null until Advance is called, which then takes index
    // 0.
    State = kRunning;
    return true;
}

void StageRun::BuildEncounters()
{
    // Cleared first, so that waves of an earlier location cannot be taken for this one's. While it
    // is null, CurrentSource answers with the run's own encounters.
    subWaves = nullptr;
    if (Mode == kBossMode)
    {
        encounters = AsLocation().HasEncounterHolder()
                         ? EncounterFactory::BuildBoss(this, Encounters, AsLocation(), false)
                         : EncounterFactory::BuildStage(this, AsLocation(), Encounters);
        return;
    }
    encounters = EncounterFactory::BuildStage(this, AsLocation(), Encounters);
    if (AsLocation().get_WaveCount() > 0)
        subWaves = EncounterFactory::BuildWaveEncounters(this, AsLocation(), Encounters);
}

// Placed encounters are made whole and take part from now on.
void StageRun::PrepareEncounters()
{
    // Only the run's own encounters are reset here; those of the sub-waves are reset in
    // HandleWaveStarted, when their wave begins.
    for (int32_t i = 0; i < EncounterFactory::CountOf(encounters); ++i)
    {
        Encounter* encounter = EncounterFactory::EncounterAt(encounters, i);
        if (encounter != nullptr)
            encounter->Reset(encounter->anchor);
    }
}

void StageRun::Subscribe()
{
    // Each handler is kept in a field because Unsubscribe has to pass the same one to Disconnect.
    // The last argument follows the handler's parameter count: 1 here, 0 for the location's
    // callbacks.
    hitHandler = EventSubscription::HandlerOf(corvane::ClassOf<TapHitEvent>(), this, "ForwardTapHit", 1);
    EventSubscription::Connect(TapModel::HitDelivered, hitHandler);
    locksHandler =
        EventSubscription::HandlerOf(corvane::ClassOf<GameplayLocksChanged>(), this, "SetBossTimerPaused", 1);
    EventSubscription::Connect(GameplayLocks::Changed, locksHandler);
    defeatedHandler = EventSubscription::HandlerOf(corvane::ClassOf<EncounterEvent>(), this, "HandleEncounterEnded", 1);
    EventSubscription::Connect(Encounter::Defeated, defeatedHandler);
    timedOutHandler =
        EventSubscription::HandlerOf(corvane::ClassOf<EncounterEvent>(), this, "HandleEncounterTimedOut", 1);
    EventSubscription::Connect(Encounter::TimedOut, timedOutHandler);
    waveHandler = EventSubscription::HandlerOf(corvane::ClassOf<StageLocationEvent>(), this, "HandleWaveStarted", 1);
    EventSubscription::Connect(StageLocation::WaveStarted, waveHandler);
    allyHandler = EventSubscription::HandlerOf(corvane::ClassOf<SummonedAllyEvent>(), this, "HandleAllyDone", 1);
    EventSubscription::Connect(AllyDoneEvent::Done, allyHandler);
    heroHitHandler = EventSubscription::HandlerOf(corvane::ClassOf<HeroStateEvent>(), this, "ShowHeroHit", 1);
    EventSubscription::Connect(TapModel::HeroAttacked, heroHitHandler);
}

void StageRun::Unsubscribe()
{
    EventSubscription::Disconnect(TapModel::HitDelivered, hitHandler);
    EventSubscription::Disconnect(GameplayLocks::Changed, locksHandler);
    EventSubscription::Disconnect(Encounter::Defeated, defeatedHandler);
    EventSubscription::Disconnect(Encounter::TimedOut, timedOutHandler);
    EventSubscription::Disconnect(StageLocation::WaveStarted, waveHandler);
    EventSubscription::Disconnect(AllyDoneEvent::Done, allyHandler);
    EventSubscription::Disconnect(TapModel::HeroAttacked, heroHitHandler);
}

void StageRun::EndAll(EncounterArray* list)
{
    for (int32_t i = 0; i < EncounterFactory::CountOf(list); ++i)
    {
        if (Encounter* encounter = EncounterFactory::EncounterAt(list, i))
            encounter->End();
    }
}

void StageRun::End()
{
    // Encounters are ended whether or not the run has started; only handlers and callbacks depend
    // on started. State is left alone and no change is raised, so ending a run does not by itself
    // lead to the next one.
    EndAll(encounters);
    encounters = nullptr;
    for (int32_t w = 0; subWaves != nullptr && w < subWaves->get_Count(); ++w)
        EndAll(subWaves->get_Item(w));
    subWaves = nullptr;
    if (started)
    {
        Unsubscribe();
        // The location may have been destroyed before the run ends; its callbacks are then left
        // alone.
        if (Alive(view))
        {
            AsLocation().SetPlaybackCallbacks(nullptr, nullptr, nullptr);
        }
    }
    current = nullptr;
    started = false;
}

void StageRun::RebuildWave(bool reset)
{
    // Repeat runs report no sweep. HandleEncounterEnded therefore calculates the player's strength
    // afresh instead of reading this field.
    AutoAdvance = 0;
    if (Alive(view))
    {
        encounters = EncounterFactory::BuildRepeatWave(this, AsLocation(), Encounters);
        PrepareEncounters();
    }
    // The count is 0 after Begin, 1 after the first defeated encounter, 2 after the second. It
    // goes up and is announced even if the view is gone and no wave could be built.
    waveCount = reset ? 0 : waveCount + 1;
    if (WaveCountChanged != nullptr)
        WaveCountChanged->Invoke(waveCount);
}

void StageRun::AdvanceOnce()
{
    // Works as a pair with AdvanceNow. If both are called for one walk, this one moves the index
    // from -1 to 0 and AdvanceNow merely clears the flag; without the flag the second call would
    // go on to 1 and skip an encounter. AdvanceNow alone also advances.
    if (advanced)
        return;
    advanced = true;
    Advance();
}

void StageRun::AdvanceNow()
{
    if (!advanced)
        Advance();
    advanced = false;
}

void StageRun::AdvanceIfRepeating()
{
    if (Mode == kRepeatMode)
        Advance();
}

void StageRun::Advance()
{
    if (Mode == kRepeatMode)
    {
        // The repeat wave holds exactly one encounter; without it there is nothing left to fight.
        currentIndex = 0;
        current = EncounterFactory::EncounterAt(encounters, 0);
        if (current == nullptr)
        {
            GameLog::Error(corvane::String::New(kEmptyWaveError));
            RunToEnd();
            return;
        }
        current->Start();
        return;
    }
    // The index starts at -1, so the first call takes encounter 0. With three encounters the
    // fourth call reaches index 3, finds none and ends the sequence.
    ++currentIndex;
    current = EncounterFactory::EncounterAt(CurrentSource(), currentIndex);
    if (current == nullptr)
    {
        // An animated location reports its end later through HandleViewStopped; without an
        // animator that step is taken directly.
        if (ViewPlays())
            AsLocation().Hold();
        else
            HandleViewStopped();
        return;
    }
    current->Start();
    // The sweep kills an encounter right after its start. While gameplay is locked, or if the
    // encounter blocks it, the encounter stays and is fought normally.
    if (!CanSkip() || Game::get_Progress()->get_GameplayLocks()->get_IsLocked() || current->BlocksBurst())
        return;
    current->KillNow();
}

bool StageRun::IsOwn(Encounter* encounter)
{
    // Encounter events arrive for other runs' encounters too. The null test matters when current
    // is null, as a null encounter would otherwise match it.
    return encounter != nullptr && encounter == current;
}

void StageRun::HandleEncounterEnded(Encounter* encounter)
{
    if (!started || !IsOwn(encounter))
        return;
    if (Mode == kRepeatMode)
    {
        // A player grown strong enough for the sweep goes back to the boss by itself.
        if (ComputeAutoAdvance() == 1)
        {
            FightBoss();
            return;
        }
        // The defeated encounter's wave must be replaced before advancing, because in this mode
        // Advance takes index 0 every time.
        RebuildWave(false);
        AdvanceIfRepeating();
        return;
    }
    // With three encounters this holds at index 2. It is checked before moving on, while
    // currentIndex still belongs to the defeated encounter. Inside a sub-wave the count is that
    // wave's, so its last encounter raises the event as well.
    if (currentIndex + 1 == EncounterFactory::CountOf(CurrentSource()) && LastEncounterReached != nullptr)
        LastEncounterReached->Invoke(this);
    // An animated location walks on and its callbacks bring the next encounter; otherwise the run
    // advances itself.
    if (ViewPlays())
        AsLocation().Advance();
    else
        Advance();
}

void StageRun::HandleWaveStarted(KestrumEngine::CorvaneBehaviour* location)
{
    // The event covers all locations, so other views are turned away, as is a wave for which this
    // run has no encounters.
    if (!started || location != view || !InSubWave())
        return;
    // The index restarts at -1 because CurrentSource now answers with the wave's array; the next
    // Advance takes the wave's encounter 0.
    ResetIfSubWave();
    EncounterArray* wave = CurrentSource();
    for (int32_t i = 0; i < EncounterFactory::CountOf(wave); ++i)
    {
        if (Encounter* encounter = EncounterFactory::EncounterAt(wave, i))
            encounter->Reset(encounter->anchor);
    }
}

bool StageRun::InSubWave()
{
    // The live view is tested before the location is asked. The bound on the index protects
    // get_Item: with two sub-waves, index 2 falls back to the run's own encounters.
    return Mode == kWavesMode && Alive(view) && AsLocation().get_HasWave() && subWaves != nullptr &&
           AsLocation().get_WaveIndex() < subWaves->get_Count();
}

void StageRun::ResetIfSubWave()
{
    if (InSubWave())
        currentIndex = -1;
}

StageRun::EncounterArray* StageRun::CurrentSource()
{
    return InSubWave() ? subWaves->get_Item(AsLocation().get_WaveIndex()) : encounters;
}

void StageRun::HandleEncounterTimedOut(Encounter* encounter)
{
    if (started && IsOwn(encounter))
        BossLeave();
}

void StageRun::HandleViewStopped()
{
    // Reached both from the location's callback and directly from Advance or AbandonCurrent; ended
    // lets only the first arrival report.
    if (!started || ended)
        return;
    ended = true;
    // State 0 after a final fight marks the stage as complete. Waves with a boss still to come end
    // in state 1 instead, from which CreateNext makes the boss run.
    if (IsFinalFight())
    {
        State = kRunning;
        NotifyState();
    }
    else
        RunToEnd();
}

void StageRun::AbandonCurrent()
{
    if (!started || current == nullptr || current->get_IsBoss() || Mode == kBossMode)
        return;
    // Giving up skips the remaining encounters but is no failure: the run finishes through
    // HandleViewStopped with state 0 or 1, not 2.
    current->Abandon();
    State = kRunning;
    if (ViewPlays())
        AsLocation().Hold();
    else
        HandleViewStopped();
}

void StageRun::BossLeave()
{
    // The state doubles as a guard, so a boss that has left is not abandoned or announced twice.
    if (!started || current == nullptr || State == kBossLeft)
        return;
    current->Abandon();
    // Set before either notification, because this value makes CreateNext treat the run as failed:
    // a boss run is then followed by a repeat run of the same stage.
    State = kBossLeft;
    if (BossLeft != nullptr)
        BossLeft->Invoke(this);
    NotifyState();
}

void StageRun::FightBoss()
{
    if (!IsRepeating() || ended)
        return;
    // Set before abandoning, so that a later HandleViewStopped does not report a second end.
    ended = true;
    // When called from HandleEncounterEnded the encounter may already be over, and then there is
    // nothing to abandon.
    if (current != nullptr && current->get_IsRunning())
        current->Abandon();
    RunToEnd();
}

void StageRun::RunToEnd()
{
    State = kRunningToEnd;
    NotifyState();
}

void StageRun::NotifyState()
{
    RaiseStateChanged();
}

void StageRun::ForwardTapHit(TapHit* hit)
{
    if (current != nullptr)
        current->OnTapHit(hit);
}

void StageRun::StrikeCurrent()
{
    // Only halted stops the strike; the sweep in Advance asks the wider get_IsLocked instead.
    if (current != nullptr && !Game::get_Progress()->get_GameplayLocks()->halted)
        current->StrikeBossShare();
}

void StageRun::ShowHeroHit(HeroState* hero)
{
    if (hero == nullptr || current == nullptr || Game::get_Progress()->get_GameplayLocks()->halted)
        return;
    // GetDamage needs this argument, but only its return value is used here.
    double gain = 0.0;
    current->ShowHitReaction(hero->GetDamage(gain));
}

void StageRun::SetBossTimerPaused(bool flag)
{
    if (current != nullptr && current->get_Timer() != nullptr)
        current->get_Timer()->SetPaused(flag);
}

bool StageRun::CanSkip()
{
    // The very first encounter of stage 1 is not swept: stage 1, index 0 in waves mode gives
    // false, while index 1, or index 0 of stage 2, gives true. Advance has already raised the
    // index when it asks.
    return AutoAdvance == 1 && (Stage->get_Number() > 1 || currentIndex > 0 || Mode != kWavesMode);
}

StageRow* StageRun::GetStageRow()
{
    // Null without game data, without a stage table or for a stage with no row. HasBoss is then
    // false, which makes a waves run its stage's final fight.
    GameData* data = GameData::get_Instance();
    return data != nullptr && data->stageTable != nullptr ? data->stageTable->GetEntry(Stage) : nullptr;
}

bool StageRun::HasBoss()
{
    StageRow* row = GetStageRow();
    return row != nullptr && row->IsRegular();
}

bool StageRun::IsMultiPartBoss()
{
    StageRow* row = GetStageRow();
    return row != nullptr && row->IsMultiPartBoss();
}

bool StageRun::IsFinalFight()
{
    return Mode == kBossMode || (Mode == kWavesMode && !HasBoss());
}

bool StageRun::IsBossActive()
{
    return started && Mode == kBossMode && current != nullptr && current->get_Active();
}

StagePlay* StageRun::CreateFollowUp(bool failed)
{
    // A failed boss fight leads to the repeat run, any other failure to the stage's waves again.
    // After a success, waves and repeat runs lead to the boss, or to the next stage if there is
    // none, and the boss leads to the next stage.
    if (failed)
        return StagePlay::CreateForStage(nullptr, Stage, Mode == kBossMode ? kRepeatMode : kWavesMode);
    if (Mode == kBossMode)
        return CreateNextStageRun();
    if (Mode == kWavesMode || Mode == kRepeatMode)
        return HasBoss() ? StagePlay::CreateForStage(nullptr, Stage, kBossMode) : CreateNextStageRun();
    return StagePlay::CreateForStage(nullptr, Stage, kWavesMode);
}

StagePlay* StageRun::CreateNextStageRun()
{
    GameData* data = GameData::get_Instance();
    const int32_t count = data != nullptr && data->stageTable != nullptr ? data->stageTable->get_Count() : 0;
    // With 50 stages, 49 leads to 50, 50 to 51, and 51 stays at 51. Without a stage table the
    // count is 0 and the result is 1.
    const int32_t next = std::min(Stage->get_Number() + 1, count + 1);
    return StagePlay::CreateForStage(nullptr, StageRef::New(Stage->get_Group(), next), kWavesMode);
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

bool StageRun::AcceptLocation(LocationEntry* entry, StagePlay* previous)
{
    return Begin(entry, previous);
}

bool StageRun::WantsNextPlay()
{
    return IsFinalFight();
}

StagePlay* StageRun::CreateNext(int32_t state)
{
    return CreateFollowUp(state == kBossLeft);
}

StagePlay* StageRun::PeekNext()
{
    // Answers as if the run succeeded, so a boss run shows the next stage and not the repeat run.
    return CreateFollowUp(false);
}

void StageRun::Tick(float seconds)
{
    // Only the current encounter receives time; those waiting their turn stand still.
    if (current != nullptr)
        current->Tick(seconds);
}

// Methods handed out by name in Subscribe and Begin need their entry here, so a new handler is
// added in both places.
CORVANE_DEFINE_CLASS(StageRunWaveCount, GameAssembly, "", "StageRunWaveCount",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(int32_t)>("Invoke"))
CORVANE_DEFINE_CLASS(
    StageRun, GameAssembly, "", "StageRun", corvane::kClassPublic,
    FieldOfGameClass<"LocationView">(CORVANE_FIELD(view, corvane::kFieldPrivate)),
    CORVANE_FIELD(current, corvane::kFieldPrivate), CORVANE_FIELD(started, corvane::kFieldPrivate),
    CORVANE_FIELD(advanced, corvane::kFieldPrivate), CORVANE_FIELD(encounters, corvane::kFieldPrivate),
    CORVANE_FIELD(subWaves, corvane::kFieldPrivate), CORVANE_FIELD(currentIndex, corvane::kFieldPrivate),
    CORVANE_FIELD(waveCount, corvane::kFieldPrivate), CORVANE_FIELD(AutoAdvance, corvane::kFieldPublic),
    CORVANE_FIELD(ended, corvane::kFieldPrivate), CORVANE_FIELD(hitHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(locksHandler, corvane::kFieldPrivate), CORVANE_FIELD(defeatedHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(timedOutHandler, corvane::kFieldPrivate), CORVANE_FIELD(waveHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(allyHandler, corvane::kFieldPrivate), CORVANE_FIELD(heroHitHandler, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(LastEncounterReached, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(BossLeft, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(WaveCountChanged, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(classFlag, corvane::kFieldPrivate), CORVANE_METHOD(Init), CORVANE_METHOD(End),
    CORVANE_METHOD(AdvanceOnce), CORVANE_METHOD(AdvanceNow), CORVANE_METHOD(AdvanceIfRepeating),
    CORVANE_METHOD(Advance), CORVANE_METHOD(HandleEncounterEnded), CORVANE_METHOD(HandleEncounterTimedOut),
    CORVANE_METHOD(HandleViewStopped), CORVANE_METHOD(HandleWaveStarted), CORVANE_METHOD(FightBoss),
    CORVANE_METHOD(HandleAllyDone), CORVANE_METHOD(StrikeCurrent), CORVANE_METHOD(ForwardTapHit),
    CORVANE_METHOD(SetBossTimerPaused), CORVANE_METHOD(ShowHeroHit))

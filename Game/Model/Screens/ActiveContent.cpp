/*
 * Holds the stage play in progress and replaces it as stages are won, left or restarted.
 * SwitchToStage and Advance release the old play, install the new one, pass it to the location
 * switcher and raise ContentChanged. Once a location is shown, OnLocationShown ties it to the
 * play, trims the loaded locations and releases the gameplay lock. State changes of the play
 * return through OnPlayStateChanged, which either advances or completes the stage. Many of the
 * other methods forward to the current play or location, with a neutral answer when there is no
 * play.
 */
#include "Game/Model/Screens/ActiveContent.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/FieldOfGameClass.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/EncounterTable.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Game/Model/Screens/EncounterFactory.h"
#include "Game/Model/Screens/Locations/LocationEntry.h"
#include "Game/Model/Screens/Locations/LocationSwitcher.h"
#include "Game/Model/Screens/Locations/StageLocation.h"
#include "Game/Model/Screens/ScreenEvents.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/Component.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"

#include <algorithm>

namespace ActiveContentParts
{
StageProgressModel* Stages()
{
    return Game::get_Progress()->get_StageProgress();
}

void Keep(ILocationSwitcher::NameSet* keep, corvane::String* sceneName)
{
    // A zone may lack one of its locations; an empty name must not enter the set.
    if (!corvane::String::IsNullOrEmpty(sceneName))
        keep->Add(sceneName);
}

void KeepZone(ILocationSwitcher::NameSet* keep, ZoneDefinition* zone)
{
    if (zone == nullptr)
        return;
    Keep(keep, zone->mainLocation);
    Keep(keep, zone->altLocation);
}

// The handler is looked up by name and argument count at run time, and the result is dereferenced
// unchecked. Renaming a handler or changing its parameters therefore also means changing the text
// and count in Subscribe and its entry in the class definition below.
template<class Event>
System::MulticastDelegate* HandlerOf(ActiveContent* content, const char* method, int arguments)
{
    return System::MulticastDelegate::New(corvane::ClassOf<Event>(), content,
                                          *corvane::ClassOf<ActiveContent>().FindMethod(method, arguments));
}
}

void StageCompletedEvent::Invoke(StageRef* stage)
{
    // The base Invoke takes untyped arguments, one slot per parameter in declaration order.
    void* arguments[] = {stage};
    MulticastDelegate::Invoke(arguments);
}

ActiveContent* ActiveContent::get_Instance()
{
    if (instance == nullptr)
    {
        // The instance is stored before it is set up, so a call back into get_Instance during the
        // set-up gets this object and does not create a second. The cue table comes before
        // Subscribe because OnAnimationCue uses it without a null test.
        instance = static_cast<ActiveContent*>(corvane::NewObject(corvane::ClassOf<ActiveContent>()));
        instance->cueHolds = CueHolds::New();
        instance->get_Locations();
        instance->Subscribe();
    }
    return instance;
}

KestrumEngine::CorvaneBehaviour* ActiveContent::get_Locations()
{
    // Tests for a live object, not just a non-null pointer, so a switcher destroyed from outside
    // is replaced on the next call.
    if (!KestrumEngine::Object::op_Implicit(locations))
        locations = LocationSwitcher::Create(corvane::String::New(kLocationsObjectName));
    return locations;
}

void ActiveContent::Subscribe()
{
    if (subscribed)
        return;
    // The delegates are kept in fields because Unsubscribe has to hand the same ones to
    // Disconnect.
    stateHandler = ActiveContentParts::HandlerOf<StagePlayStateChanged>(this, "OnPlayStateChanged", 2);
    loadingHandler = ActiveContentParts::HandlerOf<System::Action>(this, "OnLoadingSecond", 0);
    tickHandler = ActiveContentParts::HandlerOf<GameClockTick>(this, "OnTicked", 1);
    shownHandler = ActiveContentParts::HandlerOf<LocationEntryEvent>(this, "OnLocationShown", 1);
    cueHandler = ActiveContentParts::HandlerOf<StageLocationCueEvent>(this, "OnAnimationCue", 2);
    locksHandler = ActiveContentParts::HandlerOf<GameplayLocksChanged>(this, "OnLocksChanged", 1);
    EventSubscription::Connect(GameplayLocks::Changed, locksHandler);
    EventSubscription::Connect(StagePlay::StateChanged, stateHandler);
    EventSubscription::Connect(LocationSwitcher::CurrentChanged, shownHandler);
    EventSubscription::Connect(StageLocation::AnimationCue, cueHandler);
    EventSubscription::Connect(ScreenEvents::SecondSceneLoading, loadingHandler);
    EventSubscription::Connect(SessionClock::Ticked, tickHandler);
    subscribed = true;
}

void ActiveContent::Unsubscribe()
{
    if (!subscribed)
        return;
    // The events are disconnected before the locations are destroyed, so nothing raised during the
    // destruction reaches these handlers.
    EventSubscription::Disconnect(StagePlay::StateChanged, stateHandler);
    EventSubscription::Disconnect(ScreenEvents::SecondSceneLoading, loadingHandler);
    EventSubscription::Disconnect(SessionClock::Ticked, tickHandler);
    EventSubscription::Disconnect(LocationSwitcher::CurrentChanged, shownHandler);
    EventSubscription::Disconnect(StageLocation::AnimationCue, cueHandler);
    EventSubscription::Disconnect(GameplayLocks::Changed, locksHandler);
    subscribed = false;
    if (KestrumEngine::Object::op_Implicit(locations))
        KestrumEngine::Object::DestroyImmediate(locations->get_gameObject());
    // Cleared so that a later get_Locations creates a new switcher.
    locations = nullptr;
}

Encounter* ActiveContent::Query()
{
    // Without a play, the encounter kept in current stands in.
    return play != nullptr ? play->GetEncounter(nullptr) : current;
}

Encounter* ActiveContent::CreateContent(EncounterDefinition* definition)
{
    if (definition == nullptr)
    {
        GameLog::Error(corvane::String::New(kNoDefinitionMessage));
        return nullptr;
    }
    PlayerProgress* progress = Game::progress;
    // The play's own stage comes first, then the current stage of the player's progress. With
    // neither, the method logs an error and returns null, as it does for a missing definition.
    StageRef* stage = play != nullptr       ? play->Stage
                      : progress != nullptr ? progress->get_StageProgress()->get_CurrentStage()
                                            : nullptr;
    if (stage == nullptr)
    {
        GameLog::Error(corvane::String::New(kNoStageMessage));
        return nullptr;
    }
    // The health is computed first because the coin reward takes it as an input.
    const double health = Progression::GetEnemyHealth(stage->get_Number(), 0, false);
    const double reward = Progression::GetCoinReward(stage, false, OptionalDouble{health, true});
    return Encounter::New(definition, EncounterFactory::GetStageContent(stage), get_CurrentMode(), false, nullptr,
                          false, 0, health, reward, 0.0);
}

void ActiveContent::StartCurrentStage()
{
    StageProgressModel* stages = ActiveContentParts::Stages();
    const int32_t mode = stages->get_Mode();
    // Starting afresh turns the boss mode into the repeat mode; RestartStage differs in keeping
    // the mode as it is.
    SwitchToStage(stages->get_CurrentStage(), mode == kBossMode ? kRepeatMode : mode);
}

void ActiveContent::RestartStage()
{
    StageProgressModel* stages = ActiveContentParts::Stages();
    SwitchToStage(stages->get_CurrentStage(), stages->get_Mode());
}

corvane::Object* ActiveContent::ReleaseCurrent()
{
    if (play == nullptr)
        return nullptr;
    StagePlay* released = play;
    // Cleared before Release runs, so a state change raised while the play is being released no
    // longer matches play and OnPlayStateChanged ignores it. The play is kept as previousPlay
    // because OnLocationShown passes it to SetLocation.
    play = nullptr;
    previousPlay = released;
    return released->Release();
}

void ActiveContent::Clear()
{
    ReleaseCurrent();
    if (KestrumEngine::Object::op_Implicit(locations))
        LocationSwitcher::Of(locations).UnloadAll();
    // Has to come after ReleaseCurrent, which stores the play it has just released here.
    previousPlay = nullptr;
}

void ActiveContent::Reset()
{
    Clear();
    LocationSwitcher::Of(get_Locations()).Initialize();
    // A new table forgets the cues asked for and the locations held at them, without resuming
    // those locations.
    cueHolds = CueHolds::New();
}

void ActiveContent::AcquireLock()
{
    // OnLocationShown releases the lock under the same key, so gameplay stays locked until a
    // location has been accepted by the play.
    Game::get_Progress()->get_GameplayLocks()->Acquire(corvane::String::New(kLockKey));
}

bool ActiveContent::GetCurrentValue(bool argument)
{
    return play != nullptr && play->GetValue(argument);
}

bool ActiveContent::IsFinalPhase()
{
    return play != nullptr && play->HasResult();
}

int32_t ActiveContent::get_CurrentMode()
{
    return play != nullptr ? play->Mode : kDefaultMode;
}

void ActiveContent::RunCurrentAction()
{
    if (play != nullptr)
        play->RunAction();
}

KestrumEngine::Object* ActiveContent::GetCurrentView()
{
    return play != nullptr ? play->GetView() : nullptr;
}

bool ActiveContent::QueryA()
{
    return play != nullptr && play->QueryA();
}

bool ActiveContent::QueryB()
{
    return play != nullptr && play->QueryB();
}

int32_t ActiveContent::QueryC(int32_t argument)
{
    // Without a play the argument comes back unchanged, where the other queries answer false or
    // null.
    return play != nullptr ? play->QueryC(argument) : argument;
}

void ActiveContent::ExtraOperation()
{
    if (play != nullptr)
        play->ExtraOperation();
}

bool ActiveContent::HasQueryFlag(corvane::Object* argument)
{
    Encounter* encounter = play != nullptr ? play->GetEncounter(argument) : nullptr;
    return encounter != nullptr && encounter->IsReadyToFinish();
}

bool ActiveContent::Hit(bool finalCheck, corvane::Object* argument)
{
    if (play == nullptr)
        return false;
    // The result is that of the advance alone; the final check runs afterwards and does not alter
    // it.
    const bool hit = play->TryAdvance(argument);
    if (finalCheck)
        play->CheckFinalEncounter();
    return hit;
}

void ActiveContent::OnLocksChanged(bool locked)
{
    PlayerProgress* progress = Game::get_Progress();
    // Reacts to the locks opening, not closing, and only once the player owns a hero; the final
    // encounter is then checked again.
    if (locked || play == nullptr || progress == nullptr || !progress->get_Heroes()->get_HasAnyOwned())
        return;
    play->CheckFinalEncounter();
}

KestrumEngine::Camera* ActiveContent::CurrentCamera()
{
    return LocationSwitcher::Of(get_Locations()).CurrentCamera();
}

void ActiveContent::TriggerCurrent(corvane::String* triggerName)
{
    LocationSwitcher::Of(get_Locations()).TriggerCurrent(triggerName);
}

void ActiveContent::SetCameraVisible(bool visible)
{
    LocationSwitcher::Of(get_Locations()).SetCameraVisible(visible);
}

void ActiveContent::PauseCurrent()
{
    LocationSwitcher::Of(get_Locations()).PauseCurrent();
}

void ActiveContent::ResumeCurrent()
{
    LocationSwitcher::Of(get_Locations()).ResumeCurrent();
}

void ActiveContent::HoldAtCue(corvane::String* cue)
{
    // A null value means the cue is asked for but no location has reached it. An existing entry is
    // left alone, since overwriting it would lose the location held there.
    if (cue != nullptr && !cueHolds->ContainsKey(cue))
        cueHolds->Add(cue, nullptr);
}

void ActiveContent::ReleaseCue(corvane::String* cue)
{
    KestrumEngine::CorvaneBehaviour* held = nullptr;
    if (cue == nullptr || !cueHolds->TryGetValue(cue, &held))
        return;
    // The held location may be null, if the cue never came, or destroyed since; then there is
    // nothing to resume and removing the entry just cancels the request.
    if (KestrumEngine::Object::op_Implicit(held))
        StageLocation::Of(held).Resume();
    cueHolds->Remove(cue);
}

// Only cues asked for hold a location, and a live held location is never replaced.
void ActiveContent::OnAnimationCue(KestrumEngine::CorvaneBehaviour* location, corvane::String* cue)
{
    KestrumEngine::CorvaneBehaviour* held = nullptr;
    if (!KestrumEngine::Object::op_Implicit(location) || cue == nullptr || !cueHolds->TryGetValue(cue, &held))
        return;
    // After HoldAtCue, the first location to reach the cue is stored and paused. A second one runs
    // on while the first is alive, but takes its place if the first has been destroyed.
    if (KestrumEngine::Object::op_Implicit(held))
        return;
    cueHolds->set_Item(cue, location);
    StageLocation::Of(location).Pause();
}

void ActiveContent::OnLocationShown(LocationEntry* entry)
{
    // When the play does not accept the entry, nothing below happens and the lock stays held.
    if (play == nullptr || !play->SetLocation(entry, previousPlay))
        return;
    PlayerProgress* progress = Game::get_Progress();
    progress->get_StageProgress()->StartZoneRun(play->Stage);
    // Collects the scenes that stay loaded: both locations of the play's zone, both of the zone
    // ahead, and the locations of this play and the next.
    auto* keep = ILocationSwitcher::NameSet::New();
    ActiveContentParts::KeepZone(keep, play->GetZone());
    ActiveContentParts::KeepZone(keep, StagePlay::FindZoneAhead(play, kZoneLookAhead));
    // This play is a look ahead and is never installed; it tells which location to keep and
    // prepare.
    StagePlay* next = play->CreateNext(0);
    ActiveContentParts::Keep(keep, play->Location->key);
    if (next != nullptr && next->Location != nullptr)
        ActiveContentParts::Keep(keep, next->Location->key);
    ILocationSwitcher& cache = LocationSwitcher::Of(get_Locations());
    // Unloading comes before preparing, so the old scenes are let go before another is asked for.
    // The next location is in the set, so it is not dropped just before it is needed.
    cache.UnloadExcept(keep);
    cache.PrepareFor(next);
    // Released last, so gameplay opens after the zone run has started and the locations are
    // arranged.
    progress->get_GameplayLocks()->Release(corvane::String::New(kLockKey));
}

void ActiveContent::SwitchToStage(StageRef* stage, int32_t mode)
{
    // A new reference is built so the caller's stage is not changed; its number is raised to at
    // least 1, so stage 0 starts stage 1.
    StageRef* target = StageRef::New(corvane::Required(stage).get_Group(), std::max(stage->get_Number(), 1));
    // The old play must be released first, because what it hands over goes into the new one.
    corvane::Object* handover = ReleaseCurrent();
    play = StagePlay::CreateForStage(handover, target, mode);
    // The new play is already installed here, so a location shown during the switch is matched
    // against it and not the old one.
    LocationSwitcher::Of(get_Locations()).SwitchTo(play);
    if (ContentChanged != nullptr)
        ContentChanged->Invoke();
}

void ActiveContent::Advance(int32_t state)
{
    // The next play is derived from the current one, so it is created before the release. It is
    // null when there is no play or no successor, and the switcher is then given null.
    StagePlay* next = play != nullptr ? play->CreateNext(state) : nullptr;
    ReleaseCurrent();
    play = next;
    LocationSwitcher::Of(get_Locations()).SwitchTo(play);
    if (ContentChanged != nullptr)
        ContentChanged->Invoke();
}

// Only the current play moves the content on: a released play has had its say.
void ActiveContent::OnPlayStateChanged(StagePlay* changed, int32_t state)
{
    if (changed == nullptr || changed != play)
        return;
    StagePlay* next = changed->CreateNext(state);
    // Progress moves on before Advance or CompleteStage runs, so the checks in CompleteStage see
    // the new stage. The next play made here supplies only the stage and mode, as Advance creates
    // its own; without a next play, progress stays put.
    if (next != nullptr)
        ActiveContentParts::Stages()->SetStage(next->Stage, next->Mode, false);
    // Only state 0 can complete a stage, and only if the play wants a next one; state 2, say, goes
    // straight to Advance(2).
    if (state != 0 || !changed->WantsNextPlay())
        Advance(state);
    else
        CompleteStage(changed);
}

void ActiveContent::CompleteStage(StagePlay* completed)
{
    StageRef* stage = completed->Stage;
    // Raised for stages of every group, before the test below ends the work for those outside the
    // main group.
    if (StageCompleted != nullptr)
        StageCompleted->Invoke(stage);
    if (stage->get_Group() != StagePlay::kMainGroup)
        return;
    PlayerProgress* progress = Game::get_Progress();
    StageProgressModel* stages = progress->get_StageProgress();
    // True on the last stage of a run, such as index 10 of 10, which ends the zone run.
    if (stage->get_Index() == stage->get_Count())
    {
        stages->EndZoneRun(stage);
        // If that run ends at stage 99 while the highest stage is 100, the flag is set and the
        // first scene opens. The return keeps the code below from advancing as well.
        if (stage->get_Number() + 1 == stages->get_HighestStage())
        {
            progress->get_IdFlags()->Add(kWorldCompletedFlag);
            ViewRequests::OpenFirstScene(nullptr);
            return;
        }
    }
    // Play goes straight on to the next stage unless progress is at its cap or the play continues
    // after its stage; in those cases the first scene opens instead.
    if (!stages->get_IsAtStageCap() && !completed->ContinuesAfterStage())
    {
        Advance(0);
        return;
    }
    ViewRequests::OpenFirstScene(nullptr);
}

void ActiveContent::OnLoadingSecond()
{
    // From here until the next switch there is no play, so ticks and queries fall back to their
    // defaults.
    ReleaseCurrent();
}

void ActiveContent::OnTicked(float seconds)
{
    if (play != nullptr)
        play->Tick(seconds);
}

void ActiveContent::SuspendCompanion()
{
    // The companion may never have been set or may already be destroyed; both cases are skipped.
    if (KestrumEngine::Object::op_Implicit(companion))
        companion->set_enabled(false);
}

void ActiveContent::ResumeCompanion()
{
    if (KestrumEngine::Object::op_Implicit(companion))
        companion->set_enabled(true);
}

// The signature registered here has to agree with the argument array built in
// StageCompletedEvent::Invoke: a single StageRef.
CORVANE_DEFINE_CLASS(StageCompletedEvent, GameAssembly, "", "StageCompletedEvent",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(StageRef*)>("Invoke"))
CORVANE_DEFINE_CLASS(
    ActiveContent, GameAssembly, "", "ActiveContent", corvane::kClassPublic,
    CORVANE_FIELD(current, corvane::kFieldPrivate), CORVANE_FIELD(contentCamera, corvane::kFieldPrivate),
    CORVANE_FIELD(anchor, corvane::kFieldPrivate), CORVANE_FIELD(play, corvane::kFieldPrivate),
    CORVANE_FIELD(previousPlay, corvane::kFieldPrivate),
    FieldOfGameClass<"LocationCache">(CORVANE_FIELD(locations, corvane::kFieldPrivate)),
    CORVANE_FIELD(cueHolds, corvane::kFieldPrivate), CORVANE_FIELD(subscribed, corvane::kFieldPrivate),
    CORVANE_FIELD(companion, corvane::kFieldPrivate), CORVANE_METHOD(SuspendCompanion), CORVANE_METHOD(ResumeCompanion),
    CORVANE_FIELD(stateHandler, corvane::kFieldPrivate), CORVANE_FIELD(loadingHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(tickHandler, corvane::kFieldPrivate), CORVANE_FIELD(shownHandler, corvane::kFieldPrivate),
    CORVANE_FIELD(cueHandler, corvane::kFieldPrivate), CORVANE_FIELD(locksHandler, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(instance, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(StageCompleted, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(ContentChanged, corvane::kFieldPublic), CORVANE_METHOD(get_Instance), CORVANE_METHOD(Query),
    CORVANE_METHOD(GetContentCamera), CORVANE_METHOD(OnPlayStateChanged), CORVANE_METHOD(OnLoadingSecond),
    CORVANE_METHOD(OnTicked), CORVANE_METHOD(OnLocationShown), CORVANE_METHOD(OnAnimationCue),
    CORVANE_METHOD(OnLocksChanged), CORVANE_METHOD(StartCurrentStage), CORVANE_METHOD(RestartStage),
    CORVANE_METHOD(HoldAtCue), CORVANE_METHOD(ReleaseCue), CORVANE_METHOD(CreateContent))

#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericDictionary.h"

#include <cstdint>

class Encounter;
class EncounterDefinition;
class LocationEntry;
class StagePlay;
class StageRef;
namespace System
{
class Action;
}
namespace KestrumEngine
{
class Behaviour;
class CorvaneBehaviour;
class Camera;
class Object;
class Transform;
}

// Takes (the stage just completed).
class StageCompletedEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(StageCompletedEvent, System::MulticastDelegate)
    void Invoke(StageRef* stage);
};

// The gameplay content on screen: the stage play that runs the stage the player is on, the
// encounter it serves now and the camera it is seen through. It switches to the play that follows
// whenever the current one changes its state, records completed stages, and keeps the location
// scenes the current and the coming plays need (its location cache, on an object kept across loads).
class ActiveContent : public corvane::Object
{
    CORVANE_CLASS(ActiveContent, corvane::Object)

public:
    using CueHolds = System::Collections::Generic::Dictionary<corvane::String*, KestrumEngine::CorvaneBehaviour*>;

    // The one holder, made (and listening) on first use.
    static ActiveContent* get_Instance();
    // The location cache (a LocationCache); a destroyed one is made again.
    KestrumEngine::CorvaneBehaviour* get_Locations();
    // The encounter the current play serves, or null; without a play, the one set directly.
    Encounter* Query();
    void SetCurrent(Encounter* encounter) { current = encounter; }
    // Null while no content is shown.
    KestrumEngine::Camera* GetContentCamera() { return contentCamera; }
    void SetContentCamera(KestrumEngine::Camera* camera) { contentCamera = camera; }
    // Where the content stands in the scene; null while no content is shown.
    KestrumEngine::Transform* get_Anchor() { return anchor; }
    void set_Anchor(KestrumEngine::Transform* value) { anchor = value; }

    // A new encounter built from the definition for the current play's stage (the stage model's
    // current stage without a play), in the current mode; not made current. None, logged, without
    // a definition or a stage.
    Encounter* CreateContent(EncounterDefinition* definition);

    StagePlay* get_CurrentPlay() { return play; }
    StagePlay* get_PreviousPlay() { return previousPlay; }
    // Plays the stage model's current stage; its mode 3 (the boss fight) starts as 2 (the repeat run).
    void StartCurrentStage();
    // Plays the stage model's current stage again in the model's mode.
    void RestartStage();
    // Releases the current play, which becomes the previous one; no play is current after it.
    corvane::Object* ReleaseCurrent();
    // No play, none before it, no location kept.
    void Clear();
    // Cleared, with a fresh location cache and no cue holds: a new game.
    void Reset();
    // Takes the gameplay lock the content holds while it changes.
    static void AcquireLock();

    // The forwards to the current play, each with its default without one.
    bool GetCurrentValue(bool argument);
    bool IsFinalPhase();
    int32_t get_CurrentMode();
    void RunCurrentAction();
    KestrumEngine::Object* GetCurrentView();
    bool QueryA();
    bool QueryB();
    int32_t QueryC(int32_t argument);
    void ExtraOperation();
    // Whether the current play's encounter for the argument has both end flags up.
    bool HasQueryFlag(corvane::Object* argument);
    // A hit on the current play (false without one); with the final check, its encounter may then
    // finish.
    bool Hit(bool finalCheck, corvane::Object* argument);

    // The companion component that runs beside the content: screens that announce something pause
    // it while they are open. Nothing without one.
    void SuspendCompanion();
    void ResumeCompanion();
    KestrumEngine::Behaviour* get_Companion() { return companion; }
    void set_Companion(KestrumEngine::Behaviour* value) { companion = value; }

    // The location forwards.
    KestrumEngine::Camera* CurrentCamera();
    void TriggerCurrent(corvane::String* triggerName);
    void SetCameraVisible(bool visible);
    void PauseCurrent();
    void ResumeCurrent();
    // A location that reaches the cue is paused there until the cue is released.
    void HoldAtCue(corvane::String* cue);
    // Resumes the location held at the cue, and forgets the cue.
    void ReleaseCue(corvane::String* cue);

    // The listeners.
    void OnPlayStateChanged(StagePlay* changed, int32_t state);
    void OnLoadingSecond();
    void OnTicked(float seconds);
    // The location shown for the current play: the stage begins, the locations of this zone and the
    // coming ones are kept, the next play's location starts loading, and the content lock goes.
    void OnLocationShown(LocationEntry* entry);
    void OnAnimationCue(KestrumEngine::CorvaneBehaviour* location, corvane::String* cue);
    // Once gameplay is unlocked again, a finished play's last encounter may finish (only with a hero
    // to have fought it).
    void OnLocksChanged(bool locked);
    // Stops listening and lets the location cache's object go (the holder's end).
    void Unsubscribe();

    Encounter* current = nullptr;
    KestrumEngine::Camera* contentCamera = nullptr;
    KestrumEngine::Transform* anchor = nullptr;
    StagePlay* play = nullptr;
    StagePlay* previousPlay = nullptr;
    KestrumEngine::CorvaneBehaviour* locations = nullptr;
    CueHolds* cueHolds = nullptr;
    bool subscribed = false;
    KestrumEngine::Behaviour* companion = nullptr;
    System::MulticastDelegate* stateHandler = nullptr;
    System::MulticastDelegate* loadingHandler = nullptr;
    System::MulticastDelegate* tickHandler = nullptr;
    System::MulticastDelegate* shownHandler = nullptr;
    System::MulticastDelegate* cueHandler = nullptr;
    System::MulticastDelegate* locksHandler = nullptr;

    // The gameplay lock held while content waits for its result.
    static constexpr char kLockKey[] = "activeContent";
    static constexpr char kLocationsObjectName[] = "ActiveContent";
    // How many plays ahead the locations of a coming zone are kept.
    static constexpr int32_t kZoneLookAhead = 5;
    // The mode without a play.
    static constexpr int32_t kDefaultMode = 1;
    static constexpr int32_t kBossMode = 3;
    static constexpr int32_t kRepeatMode = 2;
    // The id flag set when a world is completed at the highest stage reached.
    static constexpr int32_t kWorldCompletedFlag = 4;
    static constexpr char kNoDefinitionMessage[] = "No content can be built without a definition";
    static constexpr char kNoStageMessage[] = "No content can be built while no stage is played";
    static inline ActiveContent* instance = nullptr;
    static inline StageCompletedEvent* StageCompleted = nullptr;
    // Raised when the holder takes a new current play.
    static inline System::Action* ContentChanged = nullptr;

private:
    void Subscribe();
    void SwitchToStage(StageRef* stage, int32_t mode);
    void Advance(int32_t state);
    void CompleteStage(StagePlay* completed);
};

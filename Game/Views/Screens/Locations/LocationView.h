#pragma once

#include "Game/Model/Screens/Locations/StageLocation.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstdint>

class ChanceProp;
class Encounter;
class LocationCameraRig;
class LocationView;
class EncounterHolder;
class LocationWave;
class RandomOffsetProp;
class RandomToggleProp;
class WeightedChoiceProp;
namespace KestrumEngine
{
class Animator;
class Camera;
class GameObject;
class Transform;
}
namespace System
{
class Action;
}

// Takes (the view).
class LocationViewEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(LocationViewEvent, System::MulticastDelegate)
    void Invoke(LocationView* view);
};

// Takes (the view, whether it is visible now).
class LocationVisibilityEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(LocationVisibilityEvent, System::MulticastDelegate)
    void Invoke(LocationView* view, bool visible);
};

// The root of a location scene, the backdrop enemies are fought in. It turns the markers a designer
// placed into anchors (enemy spawn points, a boss point, two kinds of marked objects), rolls the
// location's decorations again each time it is reset, keeps one wave, and plays the location's
// animator states for a number of loops, counting the loop-end cues of the clips. The stage's plays
// reach it as their IStageLocation.
class LocationView : public KestrumEngine::CorvaneBehaviour, public IStageLocation
{
    CORVANE_CLASS(LocationView, KestrumEngine::CorvaneBehaviour)

public:
    using TransformList = System::Collections::Generic::List<KestrumEngine::Transform*>;
    using AnchorList = TransformList;
    using WaveList = System::Collections::Generic::List<LocationWave*>;

    // The view a location entry or a play holds as its location (null stays null).
    static LocationView* Of(KestrumEngine::CorvaneBehaviour* location);

    // The anchor and prop lists start empty; the opening state has its default name.
    LocationView();
    void Awake();
    // The cache adopts the view: its markers become anchors, its wave is checked and its props found.
    void Initialize();
    // Fresh for a new stage: props rolled again, anchors emptied, playback cleared.
    void ResetLocation() override;
    // Emptied for the next use, props hidden.
    void ClearForReuse() override;
    // Whatever stands at the anchors goes; the boss's holder is made afresh.
    void RebuildAnchors() override;
    void ShowSpawnAnchors(int32_t count) override;
    // Activates the first count live elements of the list and deactivates the others.
    static void ShowFirst(TransformList* list, int32_t count);
    // Adds the configured tap hint under the parent; it goes with the next reset.
    void AddTapHint(KestrumEngine::Transform* parent);
    // Turns the location's camera on or off.
    void SetVisible(bool visible) override;
    // Where the encounters' holder stands: the boss point, else the last spawn point; null without one.
    KestrumEngine::Transform* GetHolderAnchor();
    // A fresh holder at the holder's anchor; without a prefab or an anchor the holder stays as it is.
    void CreateEncounterHolder();
    EncounterHolder* get_EncounterHolder() { return encounterHolder; }
    // A live holder stands at the holder's anchor for a boss.
    bool HasEncounterHolder() override;
    // The boss goes into the holder's container and the holder plays its appearance, the alternate
    // one after the holder was emptied of the boss before.
    void PresentBoss(Encounter* boss, bool alternate) override;
    // The anchors the enemies of the wave at the index stand at.
    corvane::Array<KestrumEngine::Transform*>* GetWaveAnchors(int32_t index) override;

    TransformList* get_SpawnAnchors() override { return spawnAnchors; }
    TransformList* get_BossAnchors() { return bossAnchors; }
    TransformList* get_MarkedA() { return markedA; }
    TransformList* get_MarkedB() { return markedB; }
    System::Collections::Generic::List<RandomOffsetProp*>* get_OtherProps() { return otherProps; }
    corvane::String* get_SceneName() override { return sceneName; }
    System::Collections::Generic::List<LocationWave*>* get_ActiveWaves() { return activeWaves; }
    int32_t get_WaveCount() override { return activeWaves->get_Count(); }
    corvane::String* get_PartStateName() override { return partStateName; }
    int32_t get_WaveIndex() override { return waveIndex; }
    bool get_HasWave() override { return waveIndex != -1; }
    KestrumEngine::Camera* get_Camera();

    // Playback (see LocationViewPlayback.cpp).
    void PlayState(corvane::String* stateName, int32_t loops, float speed);
    void PlayLooped(corvane::String* stateName);
    void PlayEnter(bool sameLocation) override;
    void PlayEnterFast(bool sameLocation) override;
    void PlayOpening(bool sameLocation) override;
    void PlayBossStage() override;
    void PlayEndlessA() override;
    void PlayEndlessB();
    bool HasEnterState();
    void SetSpeedFactor(float factor);
    void SetRequestedSpeed(float speed);
    void Pause() override;
    void Resume() override;
    // Plays on without end, unless stopped.
    void Hold() override;
    // One more loop now when the loops are done, else as soon as they are.
    void Advance() override;
    bool HasAnimator() override;
    void SetPlaybackCallbacks(System::Action* cue, System::Action* loopsDone, System::Action* stopped) override;
    bool IsFinished() { return loopCount >= loopTarget || stopped; }
    // The cues of the location's clips.
    void OnCue();
    void OnLoopEnd();
    void OnStopCue();
    void OnCueArgument(corvane::String* argument);

    System::Action* cueCallback = nullptr;
    System::Action* loopsDoneCallback = nullptr;
    System::Action* stoppedCallback = nullptr;
    KestrumEngine::Animator* animator = nullptr;
    LocationCameraRig* cameraRig = nullptr;
    KestrumEngine::Color tint{1.0f, 1.0f, 1.0f, 1.0f};
    corvane::Array<LocationWave*>* waves = nullptr;
    bool entranceConfigured = false;
    corvane::String* openingState = nullptr;
    corvane::String* openingCue = nullptr;
    corvane::String* sceneName = nullptr;
    TransformList* spawnAnchors = nullptr;
    TransformList* bossAnchors = nullptr;
    TransformList* markedA = nullptr;
    TransformList* markedB = nullptr;
    System::Collections::Generic::List<ChanceProp*>* chanceProps = nullptr;
    System::Collections::Generic::List<RandomToggleProp*>* toggleProps = nullptr;
    System::Collections::Generic::List<RandomOffsetProp*>* otherProps = nullptr;
    System::Collections::Generic::List<WeightedChoiceProp*>* choiceProps = nullptr;
    WaveList* activeWaves = nullptr;
    // What the boss's holder is made from; the presentation configuration's when the scene gives none.
    KestrumEngine::GameObject* encounterHolderPrefab = nullptr;
    // The holder the boss stands in, made at the holder's anchor.
    EncounterHolder* encounterHolder = nullptr;
    System::Collections::Generic::List<KestrumEngine::GameObject*>* extras = nullptr;
    bool stopped = false;
    int32_t loopCount = -1;
    int32_t loopTarget = 0;
    bool starting = false;
    int32_t waveIndex = -1;
    bool paused = false;
    bool advancePending = false;
    float requestedSpeed = 1.0f;
    float speedFactor = 1.0f;
    // The state a boss in several parts plays on every part as it enters; none when empty.
    corvane::String* partStateName = nullptr;

    // Markers are named by these prefixes: spawn points, the two plain kinds, the boss point.
    static constexpr char kSpawnPrefix[] = "spawn_";
    static constexpr char kMarkedAPrefix[] = "markA_";
    static constexpr char kMarkedBPrefix[] = "markB_";
    static constexpr char kBossPrefix[] = "boss_";
    static constexpr char kAnchorName[] = "anchor";
    static constexpr char kDefaultOpeningState[] = "Opening";
    static constexpr char kEnterState[] = "Enter";
    static constexpr char kResumeState[] = "Resume";
    static constexpr char kAltOpeningState[] = "OpeningAlt";
    static constexpr char kBossStageState[] = "BossStage";
    static constexpr char kEndlessStateA[] = "EndlessA";
    static constexpr char kEndlessStateB[] = "EndlessB";
    static constexpr int32_t kEndless = 2147483647;
    static constexpr float kLowestSpeedFactor = 0.9f;
    static constexpr float kFastEnterSpeed = 1.5f;
    static constexpr char kDisabledAnimatorWarning[] = "The animator of the location '";
    static constexpr char kDisabledAnimatorEnd[] = "' is disabled";
    static constexpr char kManyWavesWarning[] = "The location '";
    static constexpr char kManyWavesEnd[] = "' has more than one wave; only the first is used";
    static constexpr char kNoWaveError[] = "The location '";
    static constexpr char kNullWaveEnd[] = "' has an empty wave";
    static constexpr char kInvalidWaveEnd[] = "' has a wave without its state, anchors or condition";
    static constexpr char kNoEntranceError[] = "The location '";
    static constexpr char kNoEntranceEnd[] = "' plays its opening without an entrance set up";

    static inline LocationViewEvent* Awakened = nullptr;
    static inline LocationVisibilityEvent* VisibilityChanged = nullptr;

private:
    void ScanMarkers(KestrumEngine::Transform* node);
    static void StripMarker(KestrumEngine::Transform* marker);
    static void CreateAnchor(KestrumEngine::Transform* marker, TransformList* anchors);
    void BuildWaves();
    bool AcceptWave(LocationWave* wave);
    void RollChanceProps();
    void HideChanceProps();
    void RollProps();
    static void ClearChildren(TransformList* list);
    void DestroyExtras();
    void ResetPlaybackFlags();
    void ClearPlayFlags();
    void EnterAt(bool sameLocation, float speed);
    void NextLoop();
    void TryStartWave();
    void LogAbout(const char* before, const char* after, bool error);
};

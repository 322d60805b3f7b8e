#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericList.h"

#include <cstdint>

class Encounter;
namespace corvane
{
class String;
}
namespace KestrumEngine
{
class CorvaneBehaviour;
class Transform;
}
namespace System
{
class Action;
}

// What a stage's plays ask of the location they are fought in, the behaviour at the root of a
// location scene (LocationView), which they hold as a behaviour and reach through this: its anchors,
// its wave, its boss holder and its animator's playback.
class IStageLocation
{
public:
    using TransformList = System::Collections::Generic::List<KestrumEngine::Transform*>;

    // Fresh for a new stage: props rolled again, anchors emptied, playback cleared.
    virtual void ResetLocation() = 0;
    // Emptied for the next use, props hidden.
    virtual void ClearForReuse() = 0;
    // Whatever stands at the anchors goes; the boss's holder is made afresh.
    virtual void RebuildAnchors() = 0;
    virtual TransformList* get_SpawnAnchors() = 0;
    virtual void ShowSpawnAnchors(int32_t count) = 0;
    // The waves the location plays, and the anchors the enemies of the wave at the index stand at.
    virtual int32_t get_WaveCount() = 0;
    virtual corvane::Array<KestrumEngine::Transform*>* GetWaveAnchors(int32_t index) = 0;
    // Whether a wave is playing, and which.
    virtual bool get_HasWave() = 0;
    virtual int32_t get_WaveIndex() = 0;
    // A live holder stands at the holder's anchor for a boss.
    virtual bool HasEncounterHolder() = 0;
    // The boss goes into the holder and the holder plays its appearance (the alternate one after
    // the holder was emptied of the boss before).
    virtual void PresentBoss(Encounter* boss, bool alternate) = 0;
    // Turns the location's camera on or off.
    virtual void SetVisible(bool visible) = 0;
    virtual corvane::String* get_SceneName() = 0;
    // The state a boss in several parts plays on every part as it enters; none when empty.
    virtual corvane::String* get_PartStateName() = 0;

    // Playback: a location without a live animator sends no callbacks.
    virtual bool HasAnimator() = 0;
    // Called at a clip's cue, when the loops asked for are done, and when the playback stops; null
    // callbacks call nothing.
    virtual void SetPlaybackCallbacks(System::Action* cue, System::Action* loopsDone, System::Action* stopped) = 0;
    virtual void PlayEnter(bool sameLocation) = 0;
    virtual void PlayEnterFast(bool sameLocation) = 0;
    virtual void PlayOpening(bool sameLocation) = 0;
    virtual void PlayBossStage() = 0;
    virtual void PlayEndlessA() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // Plays on without end, unless stopped.
    virtual void Hold() = 0;
    // One more loop now when the loops are done, else as soon as they are.
    virtual void Advance() = 0;

protected:
    ~IStageLocation() = default;
};

// Takes (the location).
class StageLocationEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(StageLocationEvent, System::MulticastDelegate)
    void Invoke(KestrumEngine::CorvaneBehaviour* location);
};

// Takes (the location, the cue's argument).
class StageLocationCueEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(StageLocationCueEvent, System::MulticastDelegate)
    void Invoke(KestrumEngine::CorvaneBehaviour* location, corvane::String* cue);
};

// The location of a behaviour that stands at a location's root, and the locations' own events.
class StageLocation : public corvane::Object
{
    CORVANE_CLASS(StageLocation, corvane::Object)

public:
    // The behaviour as a location; a null or other behaviour is a fault of the caller (the
    // null-reference exception).
    static IStageLocation& Of(KestrumEngine::CorvaneBehaviour* location);

    // A location's wave started.
    static inline StageLocationEvent* WaveStarted = nullptr;
    // A location's clip sent a cue with its argument.
    static inline StageLocationCueEvent* AnimationCue = nullptr;
};

// The playback half of the location view: its animator plays a state for a number of loops, the
// clips' loop-end cues are counted, and the animator freezes on the last frame once they are done.

#include "Game/Views/Screens/Locations/LocationView.h"
#include "Game/Views/Screens/Locations/LocationWave.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"

#include <algorithm>

using KestrumEngine::Animator;
using KestrumEngine::Object;

namespace LocationPlaybackParts
{
// Only the first layer is searched, and a missing animator counts as one without the state.
bool HasState(Animator* animator, corvane::String* name)
{
    return Object::op_Implicit(animator) && animator->HasState(0, Animator::StringToHash(name));
}

corvane::String* Named(const char* name)
{
    return corvane::String::New(name);
}
}

using LocationPlaybackParts::Named;

void LocationView::PlayState(corvane::String* stateName, int32_t loops, float speed)
{
    // The factor is stored before the animator check, so a location without an animator still
    // keeps it.
    SetSpeedFactor(speed);
    if (!Object::op_Implicit(animator))
        return;
    // The count starts one below zero because a loop-end cue closes a pass: with loops 0 the first
    // cue brings it to 0 and playback stops after one pass, with loops 2 it stops after the third.
    loopCount = -1;
    loopTarget = loops;
    stopped = false;
    // The immediate update below may raise cues of the old state; they do not count.
    starting = true;
    animator->Play(stateName);
    SetRequestedSpeed(1.0f);
    animator->Update(0.0f);
    starting = false;
    // A pause outlasts a change of state: the new state is entered but stands still until Resume.
    if (paused)
        SetRequestedSpeed(0.0f);
}

void LocationView::PlayLooped(corvane::String* stateName)
{
    PlayState(stateName, kEndless, 1.0f);
}

void LocationView::PlayEnter(bool sameLocation)
{
    EnterAt(sameLocation, 1.0f);
}

void LocationView::PlayEnterFast(bool sameLocation)
{
    EnterAt(sameLocation, kFastEnterSpeed);
}

// Back at the same location, or without an enter state, the location resumes instead of entering.
void LocationView::EnterAt(bool sameLocation, float speed)
{
    // Clearing the wave index allows a wave to start again, and clearing the pause lets the new
    // state move at once.
    ClearPlayFlags();
    const bool resume = sameLocation || !HasEnterState();
    PlayState(Named(resume ? kResumeState : kEnterState), 0, speed);
}

void LocationView::ClearPlayFlags()
{
    waveIndex = -1;
    stopped = false;
    paused = false;
}

void LocationView::PlayOpening(bool sameLocation)
{
    ClearPlayFlags();
    if (!entranceConfigured)
        LogAbout(kNoEntranceError, kNoEntranceEnd, true);
    if (!LocationPlaybackParts::HasState(animator, openingState))
    {
        PlayEnter(sameLocation);
        return;
    }
    corvane::String* alternative = Named(kAltOpeningState);
    // The alternative needs both a change of location and its state in the animator; otherwise the
    // configured opening plays.
    const bool plain = sameLocation || !LocationPlaybackParts::HasState(animator, alternative);
    PlayState(plain ? openingState : alternative, 0, 1.0f);
}

void LocationView::PlayBossStage()
{
    ClearPlayFlags();
    PlayState(Named(kBossStageState), 0, 1.0f);
}

void LocationView::PlayEndlessA()
{
    PlayState(Named(kEndlessStateA), kEndless, 1.0f);
}

void LocationView::PlayEndlessB()
{
    PlayState(Named(kEndlessStateB), kEndless, 1.0f);
}

bool LocationView::HasEnterState()
{
    return LocationPlaybackParts::HasState(animator, Named(kEnterState));
}

void LocationView::SetSpeedFactor(float factor)
{
    // A factor of 0.5 is raised to 0.9, so freezing has to go through the requested speed, which
    // may be 0.
    speedFactor = std::max(factor, kLowestSpeedFactor);
    // Applying the requested speed again brings the new factor into effect now and leaves a frozen
    // animator frozen.
    SetRequestedSpeed(requestedSpeed);
}

void LocationView::SetRequestedSpeed(float speed)
{
    requestedSpeed = speed;
    if (Object::op_Implicit(animator))
        animator->set_speed(speedFactor * speed);
}

bool LocationView::HasAnimator()
{
    return Object::op_Implicit(animator);
}

void LocationView::SetPlaybackCallbacks(System::Action* cue, System::Action* loopsDone, System::Action* stopped)
{
    cueCallback = cue;
    loopsDoneCallback = loopsDone;
    stoppedCallback = stopped;
}

void LocationView::Pause()
{
    SetRequestedSpeed(0.0f);
    paused = true;
}

void LocationView::Resume()
{
    if (!paused)
        return;
    // When the loops are done the animator already rests on its last frame, so only the pause ends
    // here and NextLoop sets it moving later.
    if (loopCount < loopTarget && !stopped)
        SetRequestedSpeed(1.0f);
    paused = false;
}

void LocationView::Hold()
{
    if (stopped)
        return;
    // The loops played so far stay counted. The speed is set again because the animator may have
    // frozen at the old target.
    loopTarget = kEndless;
    SetRequestedSpeed(1.0f);
    if (paused)
        SetRequestedSpeed(0.0f);
}

void LocationView::Advance()
{
    if (IsFinished())
        NextLoop();
    else
        advancePending = true;
}

void LocationView::OnCue()
{
    if (cueCallback != nullptr)
        cueCallback->Invoke();
}

void LocationView::OnLoopEnd()
{
    if (starting)
        return;
    loopCount += 1;
    if (loopCount < loopTarget && !stopped)
        return;
    SetRequestedSpeed(0.0f);
    if (loopsDoneCallback != nullptr)
        loopsDoneCallback->Invoke();
    // The callback may itself have called Advance; the target is then above the count and this
    // NextLoop returns without adding a second loop.
    if (advancePending)
    {
        NextLoop();
        advancePending = false;
    }
}

void LocationView::OnStopCue()
{
    if (starting)
        return;
    // Neither Resume nor Hold moves a stopped location; it takes a new PlayState.
    stopped = true;
    SetRequestedSpeed(0.0f);
    if (stoppedCallback != nullptr)
        stoppedCallback->Invoke();
}

void LocationView::OnCueArgument(corvane::String* argument)
{
    if (starting)
        return;
    if (StageLocation::AnimationCue != nullptr)
        StageLocation::AnimationCue->Invoke(this, argument);
}

void LocationView::NextLoop()
{
    if (loopCount < loopTarget || stopped)
        return;
    // Count 0 with target 0 becomes target 1, so exactly one more loop-end cue finishes it.
    loopTarget += 1;
    SetRequestedSpeed(1.0f);
    TryStartWave();
    if (paused)
        SetRequestedSpeed(0.0f);
}

void LocationView::TryStartWave()
{
    // One wave at most starts until ClearPlayFlags sets the index back to -1.
    if (waveIndex != -1 || activeWaves == nullptr)
        return;
    for (int32_t i = 0; i < activeWaves->get_Count(); ++i)
    {
        LocationWave* wave = activeWaves->get_Item(i);
        // The target has just been raised, so after a single opening pass the first advance looks
        // for a wave with afterLoops 1.
        if (wave->afterLoops != loopTarget || !wave->IsReady())
            continue;
        waveIndex = i;
        PlayState(wave->stateName, 0, 1.0f);
        if (StageLocation::WaveStarted != nullptr)
            StageLocation::WaveStarted->Invoke(this);
        return;
    }
}

#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstdint>

class StageWarp;
class Text;
class WarpResultsPanel;
class WarpStageCounted;
namespace System
{
class Action;
class MulticastDelegate;
}
namespace KestrumEngine
{
class AnimationClip;
class AnimationCurve;
class Animator;
}

// The warp counter on the game screen: it counts the stage number up from a warp's first stage to
// its last along the curve over the clip's length, reports each new number once and tells the warp
// when the count is done; the finished warp's results panel is made under it. The one view of the
// game screen is the instance the warp plays on.
class StageWarpView : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(StageWarpView, KestrumEngine::CorvaneBehaviour)

public:
    static StageWarpView* get_Instance() { return instance; }

    void Awake();
    void OnEnable();
    void OnDisable();
    // A count cut short by the view's end still finishes its warp, so nothing waits for it.
    void OnDestroy();
    void Update();

    void Play(int32_t from, int32_t to, WarpStageCounted* perStage, System::Action* done);
    void CompleteCount();
    void ShowResults(StageWarp* warp);
    bool get_IsRunning() { return running; }
    void set_IsRunning(bool value) { running = value; }

    static constexpr char kCounterKey[] = "warp.counter";
    static constexpr char kStartTrigger[] = "WarpStart";
    static constexpr char kEndTrigger[] = "WarpEnd";

    static inline StageWarpView* instance = nullptr;

    KestrumEngine::Animator* animator = nullptr;
    KestrumEngine::AnimationCurve* curve = nullptr;
    ::Text* counterLabel = nullptr;
    KestrumEngine::AnimationClip* clip = nullptr;
    WarpResultsPanel* resultsPrefab = nullptr;
    int32_t fromStage = 0;
    int32_t toStage = 0;
    float duration = 0.0f;
    float elapsed = 0.0f;
    int32_t lastValue = 0;
    WarpStageCounted* perStage = nullptr;
    System::Action* done = nullptr;
    bool running = false;

private:
    void FireTrigger(const char* name);
    // Not running any more; the done callback once.
    void EndCount();
    System::MulticastDelegate* finishedHandler = nullptr;
};

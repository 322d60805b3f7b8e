#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Slider;
namespace KestrumEngine
{
class AnimationCurve;
}
namespace System
{
class Action;
}

// Moves a slider's value along a curve over a time. A tween interrupted on its way to full still
// reports its completion, and disabling the component leaves the slider at the running target.
class SliderTweener : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SliderTweener, KestrumEngine::CorvaneBehaviour)

public:
    // Shows value within min..max (full when the window is empty): tweened on an active slider,
    // with the callback at the end; set at once, without the callback, on an inactive one.
    static void TweenTo(Slider* slider, KestrumEngine::AnimationCurve* curve, System::Action* callback, float value,
                        float min, float max, float duration);
    // Without a curve, or with one without keys, the tween moves evenly over the time.
    void StartTween(KestrumEngine::AnimationCurve* curve, System::Action* callback, float target, float duration);

    void Start();
    void OnDisable();

    // A target this close to full counts as a tween to full.
    static constexpr float kFullTarget = 0.999f;

    Slider* slider = nullptr;
    System::Action* onDone = nullptr;
    bool hasPending = false;
    float pending = 0.0f;

private:
    Slider* Target();
    corvane::Enumerator Tween(KestrumEngine::AnimationCurve* curve, System::Action* callback, float target,
                              float duration);
};

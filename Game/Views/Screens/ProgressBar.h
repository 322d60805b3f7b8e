#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine::UI
{
class Image;
}
namespace System
{
class Action;
}

// A filled bar (an image's fill amount, 0 .. 1) that moves to a new fraction at once or over a
// duration, then runs a completion.
class ProgressBar : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ProgressBar, KestrumEngine::CorvaneBehaviour)

public:
    // fill = (value - start) / (end - start), 1 when end equals start, clamped to 0 .. 1; set at
    // once for an inactive bar or a duration of 0, else moved linearly over the duration (the
    // style is kept for the look it names, which this bar does not draw yet). A bar that is not
    // alive only runs the completion.
    static void AnimateTo(ProgressBar* bar, KestrumEngine::Object* style, System::Action* onComplete, double value,
                          double start, double end, float duration);
    static float FractionOf(double value, double start, double end);

    void Update();
    float get_Value() { return value; }
    void SetValue(float fraction);

    KestrumEngine::UI::Image* fill = nullptr;
    float value = 0.0f;
    KestrumEngine::Object* style = nullptr;
    float from = 0.0f;
    float to = 0.0f;
    float elapsed = 0.0f;
    float duration = 0.0f;
    bool moving = false;
    System::Action* onComplete = nullptr;

private:
    void Finish();
};

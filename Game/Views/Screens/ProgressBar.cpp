/*
 * Moves an image's fill towards a target fraction. AnimateTo either applies the target at once or
 * records a start, a target and a duration that Update then works through; both ways end in
 * Finish, which runs the completion. SetValue keeps the stored value and the image together, so a
 * new move can start from what is shown.
 */
#include "Game/Views/Screens/ProgressBar.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Time.h"
#include "UISystem/Images/Image.h"

#include <algorithm>

using KestrumEngine::Object;

float ProgressBar::FractionOf(double value, double start, double end)
{
    // An empty range counts as full and avoids a division by zero. Otherwise 30 in the range 20 to
    // 60 gives 10 / 40 = 0.25.
    if (end == start)
        return 1.0f;
    return static_cast<float>(std::clamp((value - start) / (end - start), 0.0, 1.0));
}

void ProgressBar::AnimateTo(ProgressBar* bar, Object* style, System::Action* onComplete, double value, double start,
                            double end, float duration)
{
    if (!Object::op_Implicit(bar))
    {
        if (onComplete != nullptr)
            onComplete->Invoke();
        return;
    }
    bar->style = style;
    bar->onComplete = onComplete;
    bar->to = FractionOf(value, start, end);
    // Update divides by the duration, so a duration of 0 or less must not get past this point.
    if (duration <= 0.0f || !bar->get_gameObject()->get_activeInHierarchy())
    {
        bar->SetValue(bar->to);
        bar->Finish();
        return;
    }
    bar->from = bar->value;
    bar->elapsed = 0.0f;
    bar->duration = duration;
    bar->moving = true;
}

void ProgressBar::Update()
{
    if (!moving)
        return;
    elapsed += KestrumEngine::Time::get_deltaTime();
    // Capped at 1 so that a long frame cannot overshoot. From 0.2 to 0.8 over 2 seconds, 0.5
    // seconds in, t is 0.25 and the bar stands at 0.35.
    const float t = std::min(1.0f, elapsed / duration);
    SetValue(from + (to - from) * t);
    if (t >= 1.0f)
        Finish();
}

void ProgressBar::SetValue(float fraction)
{
    value = fraction;
    if (Object::op_Implicit(fill))
        fill->set_fillAmount(fraction);
}

void ProgressBar::Finish()
{
    moving = false;
    System::Action* done = onComplete;
    // Cleared before the call, so a completion that starts another move on this bar does not have
    // its new callback wiped, and a callback runs once.
    onComplete = nullptr;
    if (done != nullptr)
        done->Invoke();
}

CORVANE_DEFINE_CLASS(ProgressBar, GameAssembly, "", "ProgressBar", corvane::kClassPublic,
                     CORVANE_FIELD(fill, corvane::kFieldPublic), CORVANE_FIELD(value, corvane::kFieldPrivate),
                     CORVANE_FIELD(style, corvane::kFieldPrivate), CORVANE_FIELD(from, corvane::kFieldPrivate),
                     CORVANE_FIELD(to, corvane::kFieldPrivate), CORVANE_FIELD(elapsed, corvane::kFieldPrivate),
                     CORVANE_FIELD(duration, corvane::kFieldPrivate), CORVANE_FIELD(moving, corvane::kFieldPrivate),
                     CORVANE_FIELD(onComplete, corvane::kFieldPrivate), CORVANE_METHOD(AnimateTo),
                     CORVANE_METHOD(FractionOf), CORVANE_METHOD(Update), CORVANE_METHOD(get_Value),
                     CORVANE_METHOD(SetValue))

/*
 * Moves a slider to a target fraction over several frames, using one helper component per slider.
 * TweenTo turns the value into a fraction and finds or adds that component on the slider's own
 * object, and StartTween records the target and callback, then replaces the running coroutine with
 * a new one. The recorded target is shared with OnDisable, which uses it to put the bar where the
 * stopped tween was heading.
 */
#include "Game/Views/Screens/SliderTweener.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/CurveEasing.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Math/AnimationCurve.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Time.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "UISystem/Controls/Slider.h"

using KestrumEngine::Object;

void SliderTweener::TweenTo(Slider* slider, KestrumEngine::AnimationCurve* curve, System::Action* callback, float value,
                            float min, float max, float duration)
{
    // The result is not clamped: 15 in a window of 10 to 20 gives 0.5, while 25 gives 1.5. An
    // empty window gives 1 and so avoids a division by zero.
    const float t = max - min == 0.0f ? 1.0f : (value - min) / (max - min);
    if (!slider->IsActive())
    {
        slider->set_value(t);
        return;
    }
    KestrumEngine::GameObject* host = slider->get_gameObject();
    SliderTweener* tweener = host->GetComponent<SliderTweener>();
    if (!Object::op_Implicit(tweener))
        tweener = host->AddComponent<SliderTweener>();
    tweener->StartTween(curve, callback, t, duration);
}

void SliderTweener::StartTween(KestrumEngine::AnimationCurve* curve, System::Action* callback, float target,
                               float duration)
{
    // The previous request is copied first because the fields take the new one before the old
    // callback runs, so code called from there already sees the new target.
    const bool hadPending = hasPending;
    const float previousTarget = pending;
    System::Action* previousDone = onDone;
    hasPending = true;
    pending = target;
    onDone = callback;
    if (hadPending && previousTarget >= kFullTarget && previousDone != nullptr)
        previousDone->Invoke();
    StopAllCoroutines();
    StartCoroutine(Tween(curve, callback, target, duration));
}

void SliderTweener::Start()
{
    Target();
}

void SliderTweener::OnDisable()
{
    // The coroutine is stopped before the final value is written, and without a live fill part the
    // slider is left as it is.
    StopAllCoroutines();
    Slider* target = Target();
    if (hasPending && target != nullptr && Object::op_Implicit(target->get_fillPart()))
        target->set_value(pending);
}

Slider* SliderTweener::Target()
{
    // The lookup is cached and repeated once the cached slider is no longer live. A dead slider is
    // returned as nullptr, so callers can use a plain null test.
    if (!Object::op_Implicit(slider))
        slider = GetComponent<Slider>();
    return Object::op_Implicit(slider) ? slider : nullptr;
}

corvane::Enumerator SliderTweener::Tween(KestrumEngine::AnimationCurve* curve, System::Action* callback, float target,
                                         float duration)
{
    Slider& bar = corvane::Required(Target());
    // Starting from the value the bar has now lets a tween that replaces another go on without a
    // jump.
    const float start = bar.get_value();
    float elapsed = 0.0f;
    // Handled apart because the loop below divides by the duration.
    if (duration == 0.0f)
    {
        bar.set_value(target);
        if (callback != nullptr)
            callback->Invoke();
        co_return;
    }
    KestrumEngine::AnimationCurve* easing = EasingCurveOf(curve);
    while (elapsed <= duration)
    {
        // With a duration of 0.5 and frames of 0.1, the second pass eases 0.1 / 0.5 = 0.2.
        const float c = Ease(easing, elapsed / duration);
        bar.set_value(KestrumEngine::Mathf::Lerp(start, target, c));
        elapsed += KestrumEngine::Time::get_deltaTime();
        co_yield nullptr;
    }
    if (callback != nullptr)
        callback->Invoke();
}

CORVANE_DEFINE_CLASS(SliderTweener, GameAssembly, "", "SliderTweener", corvane::kClassPublic,
                     CORVANE_FIELD(slider, corvane::kFieldPrivate), CORVANE_FIELD(onDone, corvane::kFieldPrivate),
                     CORVANE_FIELD(hasPending, corvane::kFieldPrivate), CORVANE_FIELD(pending, corvane::kFieldPrivate),
                     CORVANE_METHOD(Start), CORVANE_METHOD(OnDisable), CORVANE_METHOD(StartTween))

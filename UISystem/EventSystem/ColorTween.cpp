/*
 * Computes the colour of a running colour tween and hands it to the listeners. ApplyProgress
 * blends start and target, puts back the start values of the channels the mode leaves out, and
 * invokes the event that AddChangeListener creates on first use.
 */
#include "UISystem/EventSystem/ColorTween.h"

#include "UISystem/UISystemAssembly.h"

ColorTweenEvent* ColorTweenEvent::New()
{
    auto* made = static_cast<ColorTweenEvent*>(corvane::NewObject(corvane::ClassOf<ColorTweenEvent>()));
    made->Construct();
    return made;
}

void ColorTween::ApplyProgress(float progress)
{
    if (!HasTarget())
        return;
    // With start (1, 0, 0, 1), target (0, 0, 1, 0) and progress 0.25 the blend is (0.75, 0, 0.25,
    // 0.75). All delivers that, RGB delivers (0.75, 0, 0.25, 1) and Alpha delivers (1, 0, 0,
    // 0.75).
    KestrumEngine::Color color = KestrumEngine::Color::Lerp(m_StartColor, m_TargetColor, progress);
    if (m_TweenMode == ColorTweenChannels::Alpha)
    {
        color.r = m_StartColor.r;
        color.g = m_StartColor.g;
        color.b = m_StartColor.b;
    }
    else if (m_TweenMode == ColorTweenChannels::RGB)
        color.a = m_StartColor.a;
    m_Target->Invoke(color);
}

void ColorTween::AddChangeListener(Listener* callback)
{
    // The tween is a value type, so copying it copies this pointer. Copies made after the first
    // listener share one event; a copy made before it gets an event of its own.
    if (m_Target == nullptr)
        m_Target = ColorTweenEvent::New();
    m_Target->AddListener(callback);
}

CORVANE_DEFINE_ENUM(ColorTweenChannels, UISystemAssembly, "KestrumEngine.UI.CoroutineTween", "ColorTweenChannels",
                    corvane::kClassPublic, CORVANE_ENUM_VALUE(All), CORVANE_ENUM_VALUE(RGB), CORVANE_ENUM_VALUE(Alpha))
CORVANE_DEFINE_CLASS(ColorTweenEvent, UISystemAssembly, "KestrumEngine.UI.CoroutineTween", "ColorTweenEvent",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_METHOD_NAMED(".ctor", &ColorTweenEvent::Construct))
CORVANE_DEFINE_VALUE_TYPE(
    ColorTween, 56, UISystemAssembly, "KestrumEngine.UI.CoroutineTween", "ColorTween", corvane::kClassPublic,
    corvane::Implements<ITweenable>(), CORVANE_FIELD(m_Target, corvane::kFieldPrivate),
    CORVANE_FIELD(m_StartColor, corvane::kFieldPrivate), CORVANE_FIELD(m_TargetColor, corvane::kFieldPrivate),
    CORVANE_FIELD(m_TweenMode, corvane::kFieldPrivate), CORVANE_FIELD(m_Duration, corvane::kFieldPrivate),
    CORVANE_FIELD(m_IgnoreTimeScale, corvane::kFieldPrivate), CORVANE_METHOD(get_startColor),
    CORVANE_METHOD(set_startColor), CORVANE_METHOD(get_targetColor), CORVANE_METHOD(set_targetColor),
    CORVANE_METHOD(get_tweenMode), CORVANE_METHOD(set_tweenMode), CORVANE_METHOD(get_duration),
    CORVANE_METHOD(set_duration), CORVANE_METHOD(get_ignoreTimeScale), CORVANE_METHOD(set_ignoreTimeScale),
    CORVANE_METHOD(ApplyProgress), CORVANE_METHOD(AddChangeListener), CORVANE_METHOD(HasTarget))

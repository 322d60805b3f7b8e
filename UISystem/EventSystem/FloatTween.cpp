/*
 * Turns a progress value into a float between two end values and passes it to the tween's
 * listeners. The listener event is made by the first AddChangeListener, and until then HasTarget
 * is false and ApplyProgress does nothing.
 */
#include "UISystem/EventSystem/FloatTween.h"

#include "ScriptAPI/Math/Mathf.h"
#include "UISystem/UISystemAssembly.h"

FloatTweenEvent* FloatTweenEvent::New()
{
    auto* made = static_cast<FloatTweenEvent*>(corvane::NewObject(corvane::ClassOf<FloatTweenEvent>()));
    made->Construct();
    return made;
}

// With a start of 2 and a target of 10, progress 0.25 delivers 4, and progress 1.5 is clamped and
// delivers 10.
void FloatTween::ApplyProgress(float progress)
{
    if (HasTarget())
        m_Target->Invoke(KestrumEngine::Mathf::Lerp(m_StartValue, m_TargetValue, progress));
}

void FloatTween::AddChangeListener(Listener* callback)
{
    // FloatTween is a plain struct, so a copy made after this point shares the event and its
    // listeners, while one made earlier has none.
    if (m_Target == nullptr)
        m_Target = FloatTweenEvent::New();
    m_Target->AddListener(callback);
}

// The tween's registration must keep the four method names that ITweenable declares.
CORVANE_DEFINE_CLASS(FloatTweenEvent, UISystemAssembly, "KestrumEngine.UI.CoroutineTween", "FloatTweenEvent",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_METHOD_NAMED(".ctor", &FloatTweenEvent::Construct))
CORVANE_DEFINE_VALUE_TYPE(FloatTween, 24, UISystemAssembly, "KestrumEngine.UI.CoroutineTween", "FloatTween",
                          corvane::kClassPublic, corvane::Implements<ITweenable>(),
                          CORVANE_FIELD(m_Target, corvane::kFieldPrivate),
                          CORVANE_FIELD(m_StartValue, corvane::kFieldPrivate),
                          CORVANE_FIELD(m_TargetValue, corvane::kFieldPrivate),
                          CORVANE_FIELD(m_Duration, corvane::kFieldPrivate),
                          CORVANE_FIELD(m_IgnoreTimeScale, corvane::kFieldPrivate), CORVANE_METHOD(get_startValue),
                          CORVANE_METHOD(set_startValue), CORVANE_METHOD(get_targetValue),
                          CORVANE_METHOD(set_targetValue), CORVANE_METHOD(get_duration), CORVANE_METHOD(set_duration),
                          CORVANE_METHOD(get_ignoreTimeScale), CORVANE_METHOD(set_ignoreTimeScale),
                          CORVANE_METHOD(ApplyProgress), CORVANE_METHOD(AddChangeListener), CORVANE_METHOD(HasTarget))

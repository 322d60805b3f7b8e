/*
 * Turns clicks and submits into one click event: both paths end in Press, which fires only while
 * the button is active and interactable. A submit has no pointer release to end a pressed look, so
 * ReceiveSubmit starts a coroutine that waits out the fade and then restores the state. The tables
 * at the end register both classes.
 */
#include "UISystem/Controls/Button.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "ScriptAPI/Services/Time.h"
#include "UISystem/EventSystem/EventReceivers.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/UISystemAssembly.h"

ButtonClickEvent* ButtonClickEvent::New()
{
    auto* made = static_cast<ButtonClickEvent*>(corvane::NewObject(corvane::ClassOf<ButtonClickEvent>()));
    made->Construct();
    return made;
}

Button::Button()
{
    // Press invokes this without a null test, so a button starts out with an event of its own.
    m_OnClick = ButtonClickEvent::New();
}

void Button::Press()
{
    if (!IsActive() || !IsInteractable())
        return;
    m_OnClick->Invoke();
}

void Button::ReceivePointerClick(PointerEventRecord* eventData)
{
    // Touches report the left button.
    if (corvane::Required(eventData).get_button() != PointerButton::Left)
        return;
    Press();
}

void Button::ReceiveSubmit(BaseEventRecord*)
{
    Press();
    // Listeners run inside Press and may disable or lock the button, so the test is repeated
    // before the pressed look starts.
    if (!IsActive() || !IsInteractable())
        return;
    DoStateTransition(SelectionState::Pressed, false);
    StartCoroutine(OnFinishSubmit(this));
}

corvane::Enumerator Button::OnFinishSubmit(Button* button)
{
    const float fadeTime = button->m_Colors.m_FadeDuration;
    float elapsed = 0.0f;
    // With a fade of 0.1 and frames of 0.04 this yields three times, at 0.04, 0.08 and 0.12; a
    // zero fade goes straight to the last transition.
    while (elapsed < fadeTime)
    {
        elapsed += KestrumEngine::Time::get_unscaledDeltaTime();
        co_yield nullptr;
    }
    // The state is read now, not stored at the start, so a change during the wait is honoured.
    button->DoStateTransition(button->get_currentSelectionState(), false);
}

namespace
{
using corvane::Attribute;
using KestrumEngine::SerializeField;
using KestrumEngine::Serialization::FormerlySerializedAsAttribute;
}

CORVANE_DEFINE_CLASS(ButtonClickEvent, UISystemAssembly, "KestrumEngine.UI", "ButtonClickEvent",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_METHOD_NAMED(".ctor", &ButtonClickEvent::Construct))

CORVANE_DEFINE_CLASS(Button, UISystemAssembly, "KestrumEngine.UI", "Button", corvane::kClassPublic,
                     corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("UI/Button",
                                                                                                            30)),
                     corvane::Implements<IPointerClickReceiver, ISubmitReceiver>(),
                     CORVANE_FIELD(m_OnClick, corvane::kFieldPrivate)
                         .With(Attribute<FormerlySerializedAsAttribute>("onClick"), Attribute<SerializeField>()),
                     CORVANE_METHOD(get_onClick), CORVANE_METHOD(set_onClick), CORVANE_METHOD(ReceivePointerClick),
                     CORVANE_METHOD(ReceiveSubmit))

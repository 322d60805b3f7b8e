/*
 * Keeps a toggle's on/off state in step with its group, its check mark and its listeners. Clicks
 * and submits end in Flip, which goes through SetOn: the group has its say first, then the mark is
 * redrawn, and last the listeners are called. The group calls back into SetOn on its other
 * members, and the early return on an unchanged state ends that exchange. OnEnable enters the
 * group and OnDisable leaves it.
 */
#include "UISystem/Controls/Toggle.h"

#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "ScriptAPI/UI/CanvasRenderer.h"
#include "UISystem/Controls/ToggleGroup.h"
#include "UISystem/EventSystem/EventReceivers.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/Graphics/Graphic.h"
#include "UISystem/Graphics/LiveObject.h"
#include "UISystem/UISystemAssembly.h"

using ui_graphics::Exists;

ToggleSwitchedEvent* ToggleSwitchedEvent::New()
{
    auto* made = static_cast<ToggleSwitchedEvent*>(corvane::NewObject(corvane::ClassOf<ToggleSwitchedEvent>()));
    made->Construct();
    return made;
}

Toggle::Toggle()
{
    // SetOn calls Invoke without a null check, so the event must exist from construction on.
    m_OnValueChanged = ToggleSwitchedEvent::New();
}

void Toggle::SetOn(bool value, bool notify)
{
    if (m_IsOn == value)
        return;
    // Stored before the group is asked, since AnyOn() reads the members' own flags. When B is
    // switched on while A is on, B already counts as on by the time the group switches A off, so A
    // may stay off.
    m_IsOn = value;
    if (Exists(m_Group) && IsActive())
    {
        // The group keeps its last member on unless all may be off; told either way, the
        // others go off first.
        if (m_IsOn || (!m_Group->AnyOn() && !m_Group->get_allowAllOff()))
        {
            // A refused switch-off: with A the only one on and all-off not allowed, SetOn(false)
            // clears A, AnyOn() finds none, and A is set on again. Its listeners, if notified,
            // then get true.
            m_IsOn = true;
            m_Group->MemberSwitchedOn(this);
        }
    }
    // Drawn after the group step, which may have put m_IsOn back to true.
    ShowCheckmark(m_CheckmarkFade == CheckmarkFade::Immediate);
    if (notify)
        m_OnValueChanged->Invoke(m_IsOn);
}

void Toggle::set_owningGroup(ToggleGroup* value)
{
    m_Group = value;
    JoinGroup(value, true);
    ShowCheckmark(true);
}

void Toggle::Flip()
{
    // The check stands here and not in SetOn, so code can still set a toggle the user cannot flip.
    if (!IsActive() || !IsInteractable())
        return;
    set_switchedOn(!m_IsOn);
}

void Toggle::HandleClick(PointerEventRecord* eventData)
{
    if (corvane::Required(eventData).get_button() != PointerButton::Left)
        return;
    Flip();
}

void Toggle::HandleSubmit(BaseEventRecord*)
{
    Flip();
}

void Toggle::ShowCheckmark(bool instant)
{
    if (!Exists(m_Checkmark))
        return;
    m_Checkmark->CrossFadeAlpha(m_IsOn ? 1.0f : 0.0f, instant ? 0.0f : kFadeSeconds, true);
}

// With storeField false m_Group stays as it is, which lets OnEnable rejoin the group that
// OnDisable left.
void Toggle::JoinGroup(ToggleGroup* group, bool storeField)
{
    ToggleGroup* old = m_Group;
    if (Exists(old))
        old->RemoveMember(this);
    if (storeField)
        m_Group = group;
    // This tests the field, not the argument: when OnDisable passes null, m_Group still names the
    // group, and only IsActive() being false keeps the toggle from being added again.
    if (Exists(m_Group) && IsActive())
        m_Group->AddMember(this);
    if (Exists(group) && group != old && m_IsOn && IsActive())
        group->MemberSwitchedOn(this);
}

void Toggle::OnEnable()
{
    Selectable::OnEnable();
    JoinGroup(m_Group, false);
    ShowCheckmark(true);
}

void Toggle::Start()
{
    ShowCheckmark(true);
}

void Toggle::OnDisable()
{
    JoinGroup(nullptr, false);
    Selectable::OnDisable();
}

void Toggle::OnDidApplyAnimationProperties()
{
    if (Exists(m_Checkmark))
    {
        // The mark's alpha tells which state was last shown, whereas m_IsOn may have been written
        // directly, past SetOn.
        const float alpha = m_Checkmark->get_canvasRenderer()->GetColor().a;
        const bool alphaOn = !KestrumEngine::Mathf::Approximately(alpha, 0.0f);
        if (m_IsOn != alphaOn)
        {
            // Back to the former state, then through the setter with its group, look and event.
            m_IsOn = alphaOn;
            // Say m_IsOn is true and the alpha is 0: m_IsOn goes to false, then SetOn(true) sees a
            // change and does its work. Had m_IsOn been left at true, SetOn would return at once.
            SetOn(!alphaOn, true);
        }
    }
    Selectable::OnDidApplyAnimationProperties();
}

namespace
{
using corvane::Attribute;
using KestrumEngine::SerializeField;
using KestrumEngine::Serialization::FormerlySerializedAsAttribute;
using SetOnNotifying = void (Toggle::*)(bool, bool);
using SetOnPlain = void (Toggle::*)(bool);
}

// Both SetOn overloads are registered under one name; the casts pick the overload for each entry.
CORVANE_DEFINE_ENUM(CheckmarkFade, UISystemAssembly, "KestrumEngine.UI", "CheckmarkFade", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(Immediate), CORVANE_ENUM_VALUE(Faded))
CORVANE_DEFINE_CLASS(ToggleSwitchedEvent, UISystemAssembly, "KestrumEngine.UI", "ToggleSwitchedEvent",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_METHOD_NAMED(".ctor", &ToggleSwitchedEvent::Construct))
CORVANE_DEFINE_CLASS(Toggle, UISystemAssembly, "KestrumEngine.UI", "Toggle", corvane::kClassPublic,
                     corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("UI/Toggle",
                                                                                                            31)),
                     corvane::Implements<IPointerClickReceiver, ISubmitReceiver>(),
                     CORVANE_FIELD(m_CheckmarkFade, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
                     CORVANE_FIELD(m_Checkmark, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
                     CORVANE_FIELD(m_Group, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
                     CORVANE_FIELD(m_OnValueChanged, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
                     CORVANE_FIELD(m_IsOn, corvane::kFieldPrivate)
                         .With(Attribute<FormerlySerializedAsAttribute>("m_IsActive"), Attribute<SerializeField>()),
                     CORVANE_METHOD(get_switchedOn), CORVANE_METHOD(set_switchedOn),
                     CORVANE_METHOD_NAMED("SetOn", static_cast<SetOnPlain>(&Toggle::SetOn)),
                     CORVANE_METHOD_NAMED("SetOn", static_cast<SetOnNotifying>(&Toggle::SetOn)),
                     CORVANE_METHOD(get_owningGroup), CORVANE_METHOD(set_owningGroup), CORVANE_METHOD(get_switched),
                     CORVANE_METHOD(Flip), CORVANE_METHOD(HandleClick), CORVANE_METHOD(HandleSubmit),
                     CORVANE_METHOD(ReceivePointerClick), CORVANE_METHOD(ReceiveSubmit), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(Start), CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnDidApplyAnimationProperties))

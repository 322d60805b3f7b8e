#include "UISystem/Controls/Selectable.h"

#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "ScriptAPI/UI/CanvasGroup.h"
#include "UISystem/EventSystem/EventReceivers.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/EventSystem/SharedListPool.h"
#include "UISystem/Graphics/Graphic.h"
#include "UISystem/Graphics/LiveObject.h"
#include "UISystem/UISystemAssembly.h"

using KestrumEngine::Color;
using ui_graphics::Exists;

void Selectable::set_interactable(bool value)
{
    if (m_Interactable == value)
        return;
    m_Interactable = value;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::set_colors(StateColorSet value)
{
    if (m_Colors == value)
        return;
    m_Colors = value;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::set_targetGraphic(Graphic* value)
{
    if (m_TargetGraphic == value)
        return;
    m_TargetGraphic = value;
    EvaluateAndTransitionToSelectionState();
}

bool Selectable::IsInteractable()
{
    return m_GroupsAllowInteraction && m_Interactable;
}

void Selectable::OnCanvasGroupChanged()
{
    using GroupListPool = SharedListPool<KestrumEngine::Component*>;
    GroupListPool::PooledList* groups = GroupListPool::Get();
    bool allowed = true;
    for (KestrumEngine::Transform* level = get_transform(); Exists(level) && allowed; level = level->get_parent())
    {
        level->GetComponents(KestrumEngine::TypeOf<KestrumEngine::CanvasGroup>(), groups);
        bool stop = false;
        for (int32_t i = 0; i < groups->get_Count(); ++i)
        {
            auto* group = static_cast<KestrumEngine::CanvasGroup*>(groups->get_Item(i));
            if (!group->get_enabled())
                continue;
            if (!group->get_interactable())
                allowed = false;
            stop = stop || group->get_ignoreParentGroups();
        }
        if (stop)
            break;
    }
    GroupListPool::Release(groups);
    if (allowed != m_GroupsAllowInteraction)
    {
        m_GroupsAllowInteraction = allowed;
        EvaluateAndTransitionToSelectionState();
    }
}

void Selectable::OnEnable()
{
    OnCanvasGroupChanged();
    UpdateSelectionState();
    DoStateTransition(m_CurrentSelectionState, true);
}

void Selectable::OnDisable()
{
    InstantClearState();
}

void Selectable::OnDidApplyAnimationProperties()
{
    EvaluateAndTransitionToSelectionState();
}

void Selectable::UpdateSelectionState()
{
    if (!IsInteractable())
        m_CurrentSelectionState = SelectionState::Disabled;
    else if (m_PointerDown && m_PointerInside)
        m_CurrentSelectionState = SelectionState::Pressed;
    else if (m_HasSelection || m_PointerInside)
        m_CurrentSelectionState = SelectionState::Highlighted;
    else
        m_CurrentSelectionState = SelectionState::Normal;
}

void Selectable::EvaluateAndTransitionToSelectionState()
{
    if (!IsActive())
        return;
    UpdateSelectionState();
    DoStateTransition(m_CurrentSelectionState, false);
}

void Selectable::InstantClearState()
{
    m_PointerInside = false;
    m_PointerDown = false;
    m_HasSelection = false;
    DoStateTransition(SelectionState::Normal, true);
}

void Selectable::DoStateTransition(SelectionState state, bool instant)
{
    if (!Exists(m_TargetGraphic))
        return;
    Color tint = m_Colors.m_NormalColor;
    switch (state)
    {
    case SelectionState::Normal: tint = m_Colors.m_NormalColor; break;
    case SelectionState::Highlighted: tint = m_Colors.m_HighlightedColor; break;
    case SelectionState::Pressed: tint = m_Colors.m_PressedColor; break;
    case SelectionState::Disabled: tint = m_Colors.m_DisabledColor; break;
    }
    const float multiplier = m_Colors.m_ColorMultiplier;
    m_TargetGraphic->CrossFadeColor(
        Color(tint.r * multiplier, tint.g * multiplier, tint.b * multiplier, tint.a * multiplier),
        instant ? 0.0f : m_Colors.m_FadeDuration, true, true);
}

void Selectable::ReceivePointerDown(PointerEventRecord* eventData)
{
    if (corvane::Required(eventData).get_button() != PointerButton::Left)
        return;
    m_PointerDown = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::ReceivePointerUp(PointerEventRecord* eventData)
{
    if (corvane::Required(eventData).get_button() != PointerButton::Left)
        return;
    m_PointerDown = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::ReceivePointerEnter(PointerEventRecord*)
{
    m_PointerInside = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::ReceivePointerExit(PointerEventRecord*)
{
    m_PointerInside = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::ReceiveSelect(BaseEventRecord*)
{
    m_HasSelection = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::ReceiveDeselect(BaseEventRecord*)
{
    m_HasSelection = false;
    EvaluateAndTransitionToSelectionState();
}

namespace
{
using corvane::Attribute;
using KestrumEngine::SerializeField;
}

CORVANE_DEFINE_ENUM(SelectionState, UISystemAssembly, "KestrumEngine.UI", "SelectionState", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(Normal), CORVANE_ENUM_VALUE(Highlighted), CORVANE_ENUM_VALUE(Pressed),
                    CORVANE_ENUM_VALUE(Disabled))

CORVANE_DEFINE_CLASS(Selectable, UISystemAssembly, "KestrumEngine.UI", "Selectable", corvane::kClassPublic,
                     corvane::Implements<IPointerDownReceiver, IPointerUpReceiver, IPointerEnterReceiver,
                                         IPointerExitReceiver, ISelectReceiver, IDeselectReceiver>(),
                     CORVANE_FIELD(m_Colors, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
                     CORVANE_FIELD(m_Interactable, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
                     CORVANE_FIELD(m_TargetGraphic, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
                     CORVANE_FIELD(m_GroupsAllowInteraction, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_CurrentSelectionState, corvane::kFieldPrivate), CORVANE_METHOD(get_interactable),
                     CORVANE_METHOD(set_interactable), CORVANE_METHOD(get_colors), CORVANE_METHOD(set_colors),
                     CORVANE_METHOD(get_targetGraphic), CORVANE_METHOD(set_targetGraphic),
                     CORVANE_METHOD(IsInteractable), CORVANE_METHOD(DoStateTransition), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnCanvasGroupChanged),
                     CORVANE_METHOD(ReceivePointerDown), CORVANE_METHOD(ReceivePointerUp),
                     CORVANE_METHOD(ReceivePointerEnter), CORVANE_METHOD(ReceivePointerExit),
                     CORVANE_METHOD(ReceiveSelect), CORVANE_METHOD(ReceiveDeselect))

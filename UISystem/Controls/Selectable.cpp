/*
 * Tracks whether a control is hovered, pressed, selected or blocked, shows that as a tint, a
 * sprite or an animation trigger, and finds the neighbour that directional navigation moves to.
 * Event handlers set one of three flags and call RefreshState, which derives the state; ApplyState
 * replaces it with Disabled where needed and DoStateTransition shows it. Enabled controls register
 * in one shared static list, which FindInDirection searches. Permission from canvas groups is
 * cached, so it has to be recomputed on enabling and whenever a group changes.
 */
#include "UISystem/Controls/Selectable.h"

#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/ObsoleteAttribute.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "ScriptAPI/UI/CanvasGroup.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "UISystem/Controls/StateTriggerSet.h"
#include "UISystem/EventSystem/AxisEventRecord.h"
#include "UISystem/EventSystem/EventReceivers.h"
#include "UISystem/EventSystem/EventSystem.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/EventSystem/SharedListPool.h"
#include "UISystem/Graphics/Graphic.h"
#include "UISystem/Graphics/LiveObject.h"
#include "UISystem/Graphics/SetIfChanged.h"
#include "UISystem/Images/Image.h"
#include "UISystem/UISystemAssembly.h"

#include <algorithm>
#include <cmath>
#include <limits>

using KestrumEngine::Color;
using KestrumEngine::GameObject;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;
using ui_graphics::Exists;

Selectable::Selectable()
{
    // Gives a new control a trigger set to start with; set_animationTriggers can still store null,
    // which TriggerFor allows for.
    m_AnimationTriggers = StateTriggerSet::New();
}

Selectable::SelectableList* Selectable::get_allSelectables()
{
    // Created on first use and shared by all selectables; OnEnable and OnDisable keep its
    // membership up to date.
    if (s_List == nullptr)
        s_List = SelectableList::New();
    return s_List;
}

void Selectable::set_navigation(Navigation value)
{
    // Like the setters below, it calls PropertyChanged only when SetIfChanged reports a
    // difference, so assigning the same value again costs no state update.
    if (SetIfChanged::SetStruct(m_Navigation, value))
        PropertyChanged();
}

void Selectable::set_transition(SelectionTransition value)
{
    if (SetIfChanged::SetStruct(m_Transition, value))
        PropertyChanged();
}

void Selectable::set_colors(StateColorSet value)
{
    if (SetIfChanged::SetStruct(m_Colors, value))
        PropertyChanged();
}

void Selectable::set_spriteState(SpriteState value)
{
    if (SetIfChanged::SetStruct(m_SpriteState, value))
        PropertyChanged();
}

void Selectable::set_animationTriggers(StateTriggerSet* value)
{
    if (SetIfChanged::SetClass(m_AnimationTriggers, value))
        PropertyChanged();
}

void Selectable::set_targetGraphic(Graphic* value)
{
    if (SetIfChanged::SetClass(m_TargetGraphic, value))
        PropertyChanged();
}

void Selectable::set_interactable(bool value)
{
    if (!SetIfChanged::SetStruct(m_Interactable, value))
        return;
    EventSystem* events = EventSystem::get_current();
    if (value && Exists(events) && events->get_selectedObject() == get_gameObject())
        events->SetSelectedObject(nullptr);
    PropertyChanged();
}

KestrumEngine::UI::Image* Selectable::get_image()
{
    // Null when the target graphic is another kind of Graphic; sprite swapping then has no effect.
    return dynamic_cast<KestrumEngine::UI::Image*>(m_TargetGraphic);
}

void Selectable::set_image(KestrumEngine::UI::Image* value)
{
    // Shares its field with set_targetGraphic but does not call PropertyChanged, so the new image
    // gets its look at the next state update.
    m_TargetGraphic = value;
}

KestrumEngine::Animator* Selectable::get_animator()
{
    // Looked up on each call rather than cached, so an Animator added or removed later is noticed.
    return GetComponent<KestrumEngine::Animator>();
}

bool Selectable::IsInteractable()
{
    // Both are needed: the control's own switch and the cached answer of the canvas groups above
    // it.
    return m_GroupsAllowInteraction && m_Interactable;
}

// Walks from this object up through its parents. An enabled group that is not interactable forbids
// interaction and ends the walk; one that ignores its parents ends it with what was found so far.
// An interactable group that ignores its parents, placed under a blocked one, therefore still
// allows interaction.
bool Selectable::GroupsAllowInteraction()
{
    using GroupListPool = SharedListPool<KestrumEngine::Component*>;
    // Borrowed from a pool, so each path has to reach the Release below; that is why the loops
    // break instead of returning.
    GroupListPool::PooledList* groups = GroupListPool::Get();
    bool allowed = true;
    for (KestrumEngine::Transform* level = get_transform(); Exists(level); level = level->get_parent())
    {
        level->GetComponents(KestrumEngine::TypeOf<KestrumEngine::CanvasGroup>(), groups);
        bool stop = false;
        for (int32_t i = 0; i < groups->get_Count(); ++i)
        {
            auto* group = static_cast<KestrumEngine::CanvasGroup*>(groups->get_Item(i));
            // A disabled group neither blocks interaction nor ends the walk.
            if (!group->get_enabled())
                continue;
            if (!group->get_interactable())
                allowed = false;
            // Only noted here, so that the remaining groups on the same object still count before
            // the walk ends.
            stop = stop || !group->get_interactable() || group->get_ignoreParentGroups();
        }
        if (stop)
            break;
    }
    GroupListPool::Release(groups);
    return allowed;
}

void Selectable::OnCanvasGroupChanged()
{
    const bool allowed = GroupsAllowInteraction();
    // Group changes that leave the answer as it was cause no transition.
    if (allowed != m_GroupsAllowInteraction)
    {
        m_GroupsAllowInteraction = allowed;
        PropertyChanged();
    }
}

void Selectable::Awake()
{
    // A graphic that is already assigned wins; the one on the same object is only a fallback.
    if (!Exists(m_TargetGraphic))
        m_TargetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable()
{
    get_allSelectables()->Add(this);
    // HandleSelect can set the flag while the control is inactive, when RefreshState does nothing,
    // so the state is worked out again here.
    m_CurrentSelectionState = m_HasSelection ? SelectionState::Highlighted : SelectionState::Normal;
    // Groups may have changed while this was disabled; the look comes at once below.
    m_GroupsAllowInteraction = GroupsAllowInteraction();
    // Has to follow the group check, because ApplyState decides on Disabled from that cached
    // answer. Passing true skips the fade.
    ApplyState(true);
}

void Selectable::OnDisable()
{
    // Leaving the list keeps disabled controls from being found as navigation targets.
    get_allSelectables()->Remove(this);
    ClearStateNow();
}

void Selectable::OnDidApplyAnimationProperties()
{
    ApplyState(false);
}

bool Selectable::ComputePressed()
{
    // Dragging off the control while holding ends the pressed look, and coming back restores it,
    // because m_PointerDown stays set until the release.
    return IsActive() && m_PointerInside && m_PointerDown;
}

bool Selectable::ComputeHighlighted(BaseEventRecord* eventData)
{
    // Pressed takes precedence, so the two states never hold together.
    if (!IsActive() || ComputePressed())
        return false;
    if (auto* pointer = dynamic_cast<PointerEventRecord*>(eventData))
    {
        GameObject* pressed = pointer->get_pressedObject();
        const bool pressedHere = Exists(pressed) && pressed == get_gameObject();
        // With a pointer event, three cases highlight: the control is selected; it was pressed and
        // the pointer has since left it while still held; or the pointer is over it with no press
        // under way, or one that began here. Hovering during a press that began on another object
        // does not highlight.
        return m_HasSelection || (m_PointerDown && !m_PointerInside && pressedHere) ||
               (!m_PointerDown && m_PointerInside && (pressedHere || !Exists(pressed)));
    }
    // Events that carry no pointer cannot tell what is pressed, so hovering or being selected is
    // enough.
    return m_PointerInside || m_HasSelection;
}

void Selectable::RefreshState(BaseEventRecord* eventData)
{
    // The flags stay as the handler set them; only the state and the look wait.
    if (!IsActive())
        return;
    if (ComputePressed())
        m_CurrentSelectionState = SelectionState::Pressed;
    else if (ComputeHighlighted(eventData))
        m_CurrentSelectionState = SelectionState::Highlighted;
    else
        m_CurrentSelectionState = SelectionState::Normal;
    ApplyState(false);
}

void Selectable::ApplyState(bool instant)
{
    // Disabled replaces only this local copy. The tracked state survives, so a control that
    // becomes interactable again returns to Highlighted or Pressed as its flags left it.
    SelectionState state = m_CurrentSelectionState;
    if (IsActive() && !IsInteractable())
        state = SelectionState::Disabled;
    DoStateTransition(state, instant);
}

void Selectable::ClearStateNow()
{
    // Without this, a control disabled under the pointer would still count as hovered or pressed
    // when enabled again.
    m_PointerInside = false;
    m_PointerDown = false;
    m_HasSelection = false;
    // Applies the neutral look directly, since DoStateTransition does nothing once the object is
    // inactive in the hierarchy. The tint is plain white rather than the normal colour, so the
    // graphic is left with its own colours.
    switch (m_Transition)
    {
    case SelectionTransition::ColorTint: TintTo(Color(1.0f, 1.0f, 1.0f, 1.0f), true); break;
    case SelectionTransition::SpriteSwap: ShowStateSprite(nullptr); break;
    case SelectionTransition::Animation: FireStateTrigger(TriggerFor(SelectionState::Normal)); break;
    case SelectionTransition::None: break;
    }
}

void Selectable::DoStateTransition(SelectionState state, bool instant)
{
    Color tint(0.0f, 0.0f, 0.0f, 1.0f);
    // Stays null for Normal, which clears the override sprite so that the image shows its own
    // again.
    KestrumEngine::Sprite* sprite = nullptr;
    switch (state)
    {
    case SelectionState::Normal: tint = m_Colors.m_NormalColor; break;
    case SelectionState::Highlighted:
        tint = m_Colors.m_HighlightedColor;
        sprite = m_SpriteState.m_HighlightedSprite;
        break;
    case SelectionState::Pressed:
        tint = m_Colors.m_PressedColor;
        sprite = m_SpriteState.m_PressedSprite;
        break;
    case SelectionState::Disabled:
        tint = m_Colors.m_DisabledColor;
        sprite = m_SpriteState.m_DisabledSprite;
        break;
    }
    // An inactive object gets no transition; OnEnable applies the state at once when it returns.
    if (!get_gameObject()->get_activeInHierarchy())
        return;
    switch (m_Transition)
    {
    case SelectionTransition::ColorTint:
    {
        // The multiplier scales alpha as well: 0.5 turns opaque white into (0.5, 0.5, 0.5, 0.5),
        // which is also half transparent.
        const float multiplier = m_Colors.m_ColorMultiplier;
        TintTo(Color(tint.r * multiplier, tint.g * multiplier, tint.b * multiplier, tint.a * multiplier), instant);
        break;
    }
    case SelectionTransition::SpriteSwap: ShowStateSprite(sprite); break;
    case SelectionTransition::Animation: FireStateTrigger(TriggerFor(state)); break;
    case SelectionTransition::None: break;
    }
}

void Selectable::TintTo(Color tint, bool instant)
{
    // A duration of zero makes the change immediate; otherwise the fade time comes from the colour
    // set.
    if (Exists(m_TargetGraphic))
        m_TargetGraphic->CrossFadeColor(tint, instant ? 0.0f : m_Colors.m_FadeDuration, true, true);
}

void Selectable::ShowStateSprite(KestrumEngine::Sprite* sprite)
{
    if (KestrumEngine::UI::Image* image = get_image(); Exists(image))
        image->set_overrideSprite(sprite);
}

corvane::String* Selectable::TriggerFor(SelectionState state)
{
    // A null result is passed on to FireStateTrigger, which treats it like an empty name and does
    // nothing.
    if (m_AnimationTriggers == nullptr)
        return nullptr;
    switch (state)
    {
    case SelectionState::Normal: return m_AnimationTriggers->get_normalTrigger();
    case SelectionState::Highlighted: return m_AnimationTriggers->get_highlightedTrigger();
    case SelectionState::Pressed: return m_AnimationTriggers->get_pressedTrigger();
    case SelectionState::Disabled: return m_AnimationTriggers->get_disabledTrigger();
    }
    return nullptr;
}

void Selectable::FireStateTrigger(corvane::String* name)
{
    KestrumEngine::Animator* animator = get_animator();
    // A missing Animator, a disabled one or one without a controller is left alone, so animation
    // transitions are optional for a control.
    if (!Exists(animator) || !animator->get_isActiveAndEnabled() ||
        !Exists(animator->get_runtimeAnimatorController()) || corvane::String::IsNullOrEmpty(name))
        return;
    // An animator trigger stays set until a transition consumes it, so one left from an earlier
    // state could fire late. All four are reset first, and the wanted one is set last, or the loop
    // would clear it again.
    for (SelectionState state :
         {SelectionState::Normal, SelectionState::Pressed, SelectionState::Highlighted, SelectionState::Disabled})
        animator->ResetTrigger(TriggerFor(state));
    animator->SetTrigger(name);
}

// Gives the point on the rect's border, in its local space, where a line from the centre in the
// given direction leaves it. Without a rect it gives the local origin.
Vector3 Selectable::EdgePointToward(KestrumEngine::RectTransform* rect, Vector2 direction)
{
    if (!Exists(rect))
        return Vector3(0.0f, 0.0f, 0.0f);
    // Scales the larger component to 1, which puts the point on the border: (0.6, 0.3) becomes (1,
    // 0.5), and on a 100 by 40 rect that is 50 across and 10 up from the centre. A direction close
    // to zero is left as it is, because dividing by it would blow up.
    if (Vector2::Dot(direction, direction) >= 9.99999944e-11f)
        direction = direction * (1.0f / std::max(std::fabs(direction.x), std::fabs(direction.y)));
    const KestrumEngine::Rect area = rect->get_rect();
    const Vector2 centre(area.x + area.width * 0.5f, area.y + area.height * 0.5f);
    return Vector3(centre.x + area.width * direction.x * 0.5f, centre.y + area.height * direction.y * 0.5f, 0.0f);
}

// Takes a world-space direction and returns the registered control that best combines being near
// and lying straight ahead, or null when none lies ahead.
Selectable* Selectable::FindInDirection(Vector3 direction)
{
    direction = Vector3::Normalize(direction);
    KestrumEngine::Transform* transform = get_transform();
    // The border point is computed in local space, so the direction is first turned back by this
    // control's rotation.
    const Vector3 local = KestrumEngine::Quaternion::Inverse(transform->get_rotation()) * direction;
    const Vector3 from = transform->TransformPoint(
        EdgePointToward(dynamic_cast<KestrumEngine::RectTransform*>(transform), Vector2(local.x, local.y)));
    Selectable* best = nullptr;
    float bestScore = -std::numeric_limits<float>::infinity();
    SelectableList* all = get_allSelectables();
    for (int32_t i = 0; i < all->get_Count(); ++i)
    {
        Selectable* candidate = all->get_Item(i);
        // Mode None takes a control out of navigation in both directions: it is not found here,
        // and a press does not select it.
        if (candidate == this || !Exists(candidate) || !candidate->IsInteractable() ||
            candidate->m_Navigation.m_Mode == NavigationMode::None)
            continue;
        KestrumEngine::Transform* other = candidate->get_transform();
        Vector3 centre(0.0f, 0.0f, 0.0f);
        if (auto* rect = dynamic_cast<KestrumEngine::RectTransform*>(other))
        {
            const KestrumEngine::Rect area = rect->get_rect();
            centre = Vector3(area.x + area.width * 0.5f, area.y + area.height * 0.5f, 0.0f);
        }
        // Measured from this control's border to the other one's centre, so a large control does
        // not count its own half size as distance.
        const Vector3 toward = other->TransformPoint(centre) - from;
        const float dot = Vector3::Dot(direction, toward);
        // Drops what lies behind or exactly sideways. It also drops a zero distance, which keeps
        // the division below valid.
        if (dot <= 0.0f)
            continue;
        // Equals the cosine of the angle divided by the distance. A control 100 straight ahead
        // scores 100 / 10000 = 0.01; one at (60, 60) is nearer but scores 60 / 7200, about 0.0083,
        // and loses.
        const float score = dot / toward.get_squaredMagnitude();
        // The strict comparison lets the control registered earlier win a tie.
        if (score > bestScore)
        {
            best = candidate;
            bestScore = score;
        }
    }
    return best;
}

Selectable* Selectable::NeighbourToward(Selectable* named, NavigationMode axis, Vector3 direction)
{
    // Explicit navigation returns the named neighbour even when it is null, without falling back
    // to a search.
    if (m_Navigation.m_Mode == NavigationMode::Explicit)
        return named;
    // The mode is tested as a bit mask, so one that contains both axis bits passes for either
    // axis.
    if ((static_cast<int32_t>(m_Navigation.m_Mode) & static_cast<int32_t>(axis)) == 0)
        return nullptr;
    // The direction is given in the control's own axes. On a control turned 90 degrees
    // counterclockwise, its right is up in the world.
    return FindInDirection(get_transform()->get_rotation() * direction);
}

// This and the next three each pair an explicit neighbour with the axis bit and the local
// direction that apply in the other modes.
Selectable* Selectable::SelectableToLeft()
{
    return NeighbourToward(m_Navigation.m_SelectOnLeft, NavigationMode::Horizontal, Vector3(-1.0f, 0.0f, 0.0f));
}

Selectable* Selectable::SelectableToRight()
{
    return NeighbourToward(m_Navigation.m_SelectOnRight, NavigationMode::Horizontal, Vector3(1.0f, 0.0f, 0.0f));
}

Selectable* Selectable::SelectableAbove()
{
    return NeighbourToward(m_Navigation.m_SelectOnUp, NavigationMode::Vertical, Vector3(0.0f, 1.0f, 0.0f));
}

Selectable* Selectable::SelectableBelow()
{
    return NeighbourToward(m_Navigation.m_SelectOnDown, NavigationMode::Vertical, Vector3(0.0f, -1.0f, 0.0f));
}

void Selectable::MoveSelectionTo(AxisEventRecord* eventData, Selectable* target)
{
    // With no usable target the event record is left alone, so the selection stays where it is.
    if (Exists(target) && target->IsActive())
        eventData->set_selectedObject(target->get_gameObject());
}

void Selectable::Select()
{
    EventSystem* events = EventSystem::get_current();
    // Does nothing while the event system is in the middle of a selection change, so one change is
    // not started inside another.
    if (Exists(events) && !events->get_isSelecting())
        events->SetSelectedObject(get_gameObject());
}

void Selectable::HandleMove(AxisEventRecord* eventData)
{
    switch (corvane::Required(eventData).get_moveDirection())
    {
    case NavigationDirection::Left: MoveSelectionTo(eventData, SelectableToLeft()); break;
    case NavigationDirection::Up: MoveSelectionTo(eventData, SelectableAbove()); break;
    case NavigationDirection::Right: MoveSelectionTo(eventData, SelectableToRight()); break;
    case NavigationDirection::Down: MoveSelectionTo(eventData, SelectableBelow()); break;
    case NavigationDirection::None: break;
    }
}

void Selectable::HandlePointerDown(PointerEventRecord* eventData)
{
    // Other buttons are ignored here and on release, so letting go of the right button does not
    // end a left press.
    if (corvane::Required(eventData).get_button() != PointerButton::Left)
        return;
    EventSystem* events = EventSystem::get_current();
    // A press selects a control that navigation can reach.
    if (IsInteractable() && m_Navigation.m_Mode != NavigationMode::None && Exists(events))
        events->SetSelectedObject(get_gameObject(), eventData);
    // Recorded even when the control is not interactable; ApplyState then still shows Disabled
    // instead of Pressed.
    m_PointerDown = true;
    RefreshState(eventData);
}

void Selectable::HandlePointerUp(PointerEventRecord* eventData)
{
    if (corvane::Required(eventData).get_button() != PointerButton::Left)
        return;
    m_PointerDown = false;
    // After a release over the control the pointer is still inside, so it normally goes to
    // Highlighted rather than Normal.
    RefreshState(eventData);
}

void Selectable::HandlePointerEnter(PointerEventRecord* eventData)
{
    m_PointerInside = true;
    RefreshState(eventData);
}

void Selectable::HandlePointerExit(PointerEventRecord* eventData)
{
    // Leaves m_PointerDown alone, so a held press is remembered while the pointer is outside.
    m_PointerInside = false;
    RefreshState(eventData);
}

void Selectable::HandleSelect(BaseEventRecord* eventData)
{
    m_HasSelection = true;
    RefreshState(eventData);
}

void Selectable::HandleDeselect(BaseEventRecord* eventData)
{
    // A control that loses the selection can remain highlighted if the pointer is still over it.
    m_HasSelection = false;
    RefreshState(eventData);
}

namespace
{
using corvane::Attribute;
using KestrumEngine::SerializeField;
using KestrumEngine::Serialization::FormerlySerializedAsAttribute;
}

// The strings are the registered names, and they can differ from the C++ ones: SelectionTransition
// is registered as Transition. The FormerlySerializedAs attributes let data saved under the listed
// names load into the current fields, so removing one would lose those saved settings.
CORVANE_DEFINE_ENUM(SelectionState, UISystemAssembly, "KestrumEngine.UI", "SelectionState", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(Normal), CORVANE_ENUM_VALUE(Highlighted), CORVANE_ENUM_VALUE(Pressed),
                    CORVANE_ENUM_VALUE(Disabled))

CORVANE_DEFINE_ENUM(SelectionTransition, UISystemAssembly, "KestrumEngine.UI", "Transition", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(None), CORVANE_ENUM_VALUE(ColorTint), CORVANE_ENUM_VALUE(SpriteSwap),
                    CORVANE_ENUM_VALUE(Animation))

CORVANE_DEFINE_CLASS(
    Selectable, UISystemAssembly, "KestrumEngine.UI", "Selectable", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("UI/Selectable")),
    corvane::Implements<IMoveReceiver, IPointerDownReceiver, IPointerUpReceiver, IPointerEnterReceiver,
                        IPointerExitReceiver, ISelectReceiver, IDeselectReceiver>(),
    CORVANE_FIELD(m_Navigation, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("navigation"), Attribute<SerializeField>()),
    CORVANE_FIELD(m_Transition, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("transition"), Attribute<SerializeField>()),
    CORVANE_FIELD(m_Colors, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("colors"), Attribute<SerializeField>()),
    CORVANE_FIELD(m_SpriteState, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("spriteState"), Attribute<SerializeField>()),
    CORVANE_FIELD(m_AnimationTriggers, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("animationTriggers"), Attribute<SerializeField>()),
    CORVANE_FIELD(m_Interactable, corvane::kFieldPrivate).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_TargetGraphic, corvane::kFieldPrivate)
        .With(Attribute<FormerlySerializedAsAttribute>("m_HighlightGraphic"),
              Attribute<FormerlySerializedAsAttribute>("highlightGraphic"), Attribute<SerializeField>()),
    CORVANE_FIELD(m_GroupsAllowInteraction, corvane::kFieldPrivate),
    CORVANE_FIELD(m_CurrentSelectionState, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(s_List, corvane::kFieldPrivate), CORVANE_METHOD(get_allSelectables),
    CORVANE_METHOD(get_navigation), CORVANE_METHOD(set_navigation), CORVANE_METHOD(get_transition),
    CORVANE_METHOD(set_transition), CORVANE_METHOD(get_colors), CORVANE_METHOD(set_colors),
    CORVANE_METHOD(get_spriteState), CORVANE_METHOD(set_spriteState), CORVANE_METHOD(get_animationTriggers),
    CORVANE_METHOD(set_animationTriggers), CORVANE_METHOD(get_targetGraphic), CORVANE_METHOD(set_targetGraphic),
    CORVANE_METHOD(get_interactable), CORVANE_METHOD(set_interactable), CORVANE_METHOD(get_image),
    CORVANE_METHOD(set_image), CORVANE_METHOD(IsInteractable), CORVANE_METHOD(DoStateTransition),
    CORVANE_METHOD(SelectableToLeft), CORVANE_METHOD(SelectableToRight), CORVANE_METHOD(SelectableAbove),
    CORVANE_METHOD(SelectableBelow), CORVANE_METHOD(FindInDirection), CORVANE_METHOD(Select), CORVANE_METHOD(Awake),
    CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnCanvasGroupChanged),
    CORVANE_METHOD(OnDidApplyAnimationProperties), CORVANE_METHOD(get_animator), CORVANE_METHOD(get_pointerInside),
    CORVANE_METHOD(set_pointerInside), CORVANE_METHOD(get_pointerHeld), CORVANE_METHOD(set_pointerHeld),
    CORVANE_METHOD(get_holdsSelection), CORVANE_METHOD(set_holdsSelection), CORVANE_METHOD(get_liveSelectables),
    CORVANE_METHOD(get_highlightGraphic), CORVANE_METHOD(set_highlightGraphic), CORVANE_METHOD(get_currentState),
    CORVANE_METHOD(TakeSelection),
    CORVANE_METHOD(IsPressed).With(Attribute<System::ObsoleteAttribute>("Is Pressed no longer requires eventData")),
    CORVANE_METHOD(HandleMove), CORVANE_METHOD(HandlePointerDown), CORVANE_METHOD(HandlePointerUp),
    CORVANE_METHOD(HandlePointerEnter), CORVANE_METHOD(HandlePointerExit), CORVANE_METHOD(HandleSelect),
    CORVANE_METHOD(HandleDeselect), CORVANE_METHOD(ReceiveMove), CORVANE_METHOD(ReceivePointerDown),
    CORVANE_METHOD(ReceivePointerUp), CORVANE_METHOD(ReceivePointerEnter), CORVANE_METHOD(ReceivePointerExit),
    CORVANE_METHOD(ReceiveSelect), CORVANE_METHOD(ReceiveDeselect))

/*
 * Shared behaviour of controls that hold a value along one axis and may run reversed. Navigation
 * input either changes that value or moves the selection, and HandleMove decides which by asking
 * the four neighbour lookups. Those lookups hide neighbours on the control's own axis under
 * automatic navigation, so the two parts must be changed together.
 */
#include "UISystem/Controls/AxisControl.h"

#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "ScriptAPI/UI/RectTransformUtility.h"
#include "UISystem/EventSystem/AxisEventRecord.h"
#include "UISystem/EventSystem/EventReceivers.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/UISystemAssembly.h"

// Allocates through the runtime and then calls Construct explicitly, the same method that is
// registered below as ".ctor".
ControlValueEvent* ControlValueEvent::New()
{
    auto* made = static_cast<ControlValueEvent*>(corvane::NewObject(corvane::ClassOf<ControlValueEvent>()));
    made->Construct();
    return made;
}

// The event is looked at last, so an inactive or disabled control answers false without needing
// one.
bool AxisControl::CanDrag(PointerEventRecord* eventData)
{
    return IsActive() && IsInteractable() && corvane::Required(eventData).get_button() == PointerButton::Left;
}

void AxisControl::ChangeDirection(int32_t newDirection, bool flipLayout)
{
    // Read before the setter runs, because both layout tests below compare the old direction with
    // the new one.
    const int32_t old = direction;
    set_direction(newDirection);
    if (!flipLayout)
        return;
    auto* own = GetComponent<KestrumEngine::RectTransform>();
    // The two steps are independent and may both run: going from horizontal to reversed vertical
    // swaps the axes first and then mirrors along the new, vertical axis.
    if (axis_control::AxisOf(old) != axis_control::AxisOf(newDirection))
        KestrumEngine::RectTransformUtility::SwapLayoutAxes(own, true, true);
    if (axis_control::IsReversed(old) != axis_control::IsReversed(newDirection))
        KestrumEngine::RectTransformUtility::MirrorLayoutOnAxis(own, axis_control::AxisOf(newDirection), true, true);
}

void AxisControl::HandleMove(AxisEventRecord* eventData)
{
    if (!IsActive() || !IsInteractable())
    {
        Selectable::HandleMove(eventData);
        return;
    }
    const bool horizontal = Axis() == 0;
    // The signed change for Right or Up. With a step of 0.1 on a reversed horizontal control,
    // Right gives -0.1 and Left gives 0.1.
    const float towardEnd = IsReversed() ? -MoveStep() : MoveStep();
    float change = 0.0f;
    switch (corvane::Required(eventData).get_moveDirection())
    {
    case NavigationDirection::Left:
        // A neighbour on that side wins over the value: change stays 0 and the move goes to the
        // base class below.
        if (horizontal && SelectableToLeft() == nullptr)
            change = -towardEnd;
        break;
    case NavigationDirection::Right:
        if (horizontal && SelectableToRight() == nullptr)
            change = towardEnd;
        break;
    case NavigationDirection::Up:
        if (!horizontal && SelectableAbove() == nullptr)
            change = towardEnd;
        break;
    case NavigationDirection::Down:
        if (!horizontal && SelectableBelow() == nullptr)
            change = -towardEnd;
        break;
    default: break;
    }
    // Zero covers a move across the axis, a neighbour that was found and any other direction. A
    // MoveStep of 0 also ends up here, so such a control passes all moves on.
    if (change == 0.0f)
        Selectable::HandleMove(eventData);
    else
        StoreMovedValue(MovedValue() + change);
}

void AxisControl::ReceivePotentialDrag(PointerEventRecord* eventData)
{
    corvane::Required(eventData).set_dragThresholdEnabled(false);
}

// False only when navigation is automatic and the axis asked about is the control's own. A
// horizontal control then finds nothing to its left or right, so those moves change its value,
// while up and down still reach neighbours.
bool AxisControl::NavigatesAlong(int32_t queriedAxis)
{
    return !(get_navigation().get_mode() == NavigationMode::Automatic && Axis() == queriedAxis);
}

Selectable* AxisControl::SelectableToLeft()
{
    // Axis 0 is horizontal, as in HandleMove, and 1 is vertical. The Selectable qualifier picks
    // the base lookup; without it this method would call itself. The other three lookups follow
    // the same pattern.
    return NavigatesAlong(0) ? Selectable::SelectableToLeft() : nullptr;
}

Selectable* AxisControl::SelectableToRight()
{
    return NavigatesAlong(0) ? Selectable::SelectableToRight() : nullptr;
}

Selectable* AxisControl::SelectableAbove()
{
    return NavigatesAlong(1) ? Selectable::SelectableAbove() : nullptr;
}

Selectable* AxisControl::SelectableBelow()
{
    return NavigatesAlong(1) ? Selectable::SelectableBelow() : nullptr;
}

CORVANE_DEFINE_CLASS(ControlValueEvent, UISystemAssembly, "KestrumEngine.UI", "ControlValueEvent",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_METHOD_NAMED(".ctor", &ControlValueEvent::Construct))
CORVANE_DEFINE_CLASS(AxisControl, UISystemAssembly, "KestrumEngine.UI", "AxisControl",
                     corvane::kClassPublic | corvane::kClassAbstract, corvane::Implements<IPotentialDragReceiver>(),
                     CORVANE_FIELD(direction, corvane::kFieldPublic), CORVANE_METHOD(get_direction),
                     CORVANE_METHOD(ChangeDirection), CORVANE_METHOD(ReceivePotentialDrag))

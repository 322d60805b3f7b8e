#include "UISystem/Controls/AxisControl.h"

#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "ScriptAPI/UI/RectTransformUtility.h"
#include "UISystem/EventSystem/AxisEventRecord.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/UISystemAssembly.h"

ControlValueEvent* ControlValueEvent::New()
{
    auto* made = static_cast<ControlValueEvent*>(corvane::NewObject(corvane::ClassOf<ControlValueEvent>()));
    made->Construct();
    return made;
}

namespace axis_control
{
bool CanDrag(Selectable* control, PointerEventRecord* eventData)
{
    return control->IsActive() && control->IsInteractable() &&
           corvane::Required(eventData).get_button() == PointerButton::Left;
}

bool MoveValue(Selectable* control, AxisEventRecord* eventData, int32_t direction, float value, float step,
               float& moved)
{
    const bool horizontal = AxisOf(direction) == 0;
    const bool reversed = IsReversed(direction);
    switch (corvane::Required(eventData).get_moveDirection())
    {
    case NavigationDirection::Left:
        if (!horizontal || control->SelectableToLeft() != nullptr)
            return false;
        moved = reversed ? value + step : value - step;
        return true;
    case NavigationDirection::Right:
        if (!horizontal || control->SelectableToRight() != nullptr)
            return false;
        moved = reversed ? value - step : value + step;
        return true;
    case NavigationDirection::Up:
        if (horizontal || control->SelectableAbove() != nullptr)
            return false;
        moved = reversed ? value - step : value + step;
        return true;
    case NavigationDirection::Down:
        if (horizontal || control->SelectableBelow() != nullptr)
            return false;
        moved = reversed ? value + step : value - step;
        return true;
    default: return false;
    }
}

void FlipLayout(KestrumEngine::RectTransform* own, int32_t oldDirection, int32_t newDirection)
{
    using KestrumEngine::RectTransformUtility;
    if (AxisOf(oldDirection) != AxisOf(newDirection))
        RectTransformUtility::SwapLayoutAxes(own, true, true);
    if (IsReversed(oldDirection) != IsReversed(newDirection))
        RectTransformUtility::MirrorLayoutOnAxis(own, AxisOf(newDirection), true, true);
}

bool NavigatesAlong(Selectable* control, int32_t direction, int32_t queriedAxis)
{
    return !(control->get_navigation().get_mode() == NavigationMode::Automatic && AxisOf(direction) == queriedAxis);
}
}

CORVANE_DEFINE_CLASS(ControlValueEvent, UISystemAssembly, "KestrumEngine.UI", "ControlValueEvent",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_METHOD_NAMED(".ctor", &ControlValueEvent::Construct))

/*
 * Gives the animation and tween triggers their shared enable and disable steps: reading the
 * pointer's present state and following a toggle on the same object.
 */
#include "WidgetKit/Widgets/KitPlayTriggers.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/Core/EventDelegate.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Input/PointerState.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Widgets/KitToggle.h"

bool KitPlayTriggers::ActivatedOnEnable(KitPlayWhen when, KestrumEngine::GameObject* object, bool activated)
{
    PointerState* pointer = UICamera::activePointer;
    if (pointer == nullptr)
        return activated;
    // The result can also be false, which clears an activation left from before the trigger was
    // disabled.
    if (when == KitPlayWhen::Press || when == KitPlayWhen::PressOn)
        return pointer->pressTarget == object;
    if (when == KitPlayWhen::Hover || when == KitPlayWhen::HoverOn)
        return pointer->currentTarget == object;
    return activated;
}

void KitPlayTriggers::FollowToggle(KestrumEngine::CorvaneBehaviour* trigger, const char* method, bool follow)
{
    auto* toggle = trigger->get_gameObject()->GetComponent<KitToggle>();
    if (!KitAlive(toggle))
        return;
    // Adding and erasing both describe the handler by the same trigger and method name, so callers
    // must pass the same name each time.
    EventDelegate* handler = EventDelegate::New(trigger, corvane::String::New(method));
    if (follow)
        EventDelegate::Add(toggle->onStateChanged, handler);
    else
        EventDelegate::Erase(toggle->onStateChanged, handler);
}

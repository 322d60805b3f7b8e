/*
 * Sends events that arrive at this object on to forwardTarget by name. Each handler passes its
 * switch, the event's name and its argument as a runtime object to Forward, which alone decides
 * whether anything is sent. The switches start off, so a new component forwards nothing until one
 * is set. The names are shared constants of UICamera and KitEventListener, not spelled out again
 * here.
 */
#include "WidgetKit/Input/KitForwardEvents.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Input/KitEventListener.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/WidgetKitAssembly.h"

using KestrumEngine::SendMessageOptions;

// The target is tested at each event, so it may be destroyed or replaced between events. A target
// with no method of that name is accepted, since no receiver is required.
void KitForwardEvents::Forward(bool wanted, const char* eventName, corvane::Object* argument)
{
    if (!wanted || !KitAlive(forwardTarget))
        return;
    forwardTarget->SendMessage(corvane::String::New(eventName), argument, SendMessageOptions::DontRequireReceiver);
}

// Boxing comes before the test in Forward, so a value object is made even when the switch is off.
// The other handlers with a plain value do the same.
void KitForwardEvents::OnPointerHover(bool hovered)
{
    Forward(forwardHover, UICamera::kHoverEvent, corvane::Box(corvane::ClassOf<bool>(), &hovered));
}

void KitForwardEvents::OnPointerPress(bool pressed)
{
    Forward(forwardPress, UICamera::kPressEvent, corvane::Box(corvane::ClassOf<bool>(), &pressed));
}

void KitForwardEvents::OnPointerClick()
{
    Forward(forwardClick, UICamera::kClickEvent, nullptr);
}

void KitForwardEvents::OnPointerDoubleClick()
{
    Forward(forwardDoubleClick, UICamera::kDoubleClickEvent, nullptr);
}

void KitForwardEvents::OnSelectionChange(bool selected)
{
    Forward(forwardSelect, UICamera::kSelectEvent, corvane::Box(corvane::ClassOf<bool>(), &selected));
}

void KitForwardEvents::OnDragMove(KestrumEngine::Vector2 delta)
{
    Forward(forwardDrag, UICamera::kDragEvent, corvane::Box(corvane::ClassOf<KestrumEngine::Vector2>(), &delta));
}

// The dropped object is already a runtime object, so it goes without a box.
void KitForwardEvents::OnDropHere(KestrumEngine::GameObject* dropped)
{
    Forward(forwardDrop, UICamera::kDropEvent, dropped);
}

// The name is that of KitEventListener's own handler, so a listener on the target can take the
// forwarded submit and run its callbacks.
void KitForwardEvents::OnSubmitted()
{
    Forward(forwardSubmit, KitEventListener::kSubmitEvent, nullptr);
}

void KitForwardEvents::OnScrollBy(float delta)
{
    Forward(forwardScroll, UICamera::kScrollEvent, corvane::Box(corvane::ClassOf<float>(), &delta));
}

CORVANE_DEFINE_CLASS(
    KitForwardEvents, WidgetKitAssembly, "", "KitForwardEvents", corvane::kClassPublic,
    corvane::ClassAttributes(
        corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/Interaction/Forward Events (Legacy)")),
    CORVANE_FIELD(forwardTarget, corvane::kFieldPublic), CORVANE_FIELD(forwardHover, corvane::kFieldPublic),
    CORVANE_FIELD(forwardPress, corvane::kFieldPublic), CORVANE_FIELD(forwardClick, corvane::kFieldPublic),
    CORVANE_FIELD(forwardDoubleClick, corvane::kFieldPublic), CORVANE_FIELD(forwardSelect, corvane::kFieldPublic),
    CORVANE_FIELD(forwardDrag, corvane::kFieldPublic), CORVANE_FIELD(forwardDrop, corvane::kFieldPublic),
    CORVANE_FIELD(forwardSubmit, corvane::kFieldPublic), CORVANE_FIELD(forwardScroll, corvane::kFieldPublic),
    CORVANE_METHOD(OnPointerHover, corvane::kMethodPrivate), CORVANE_METHOD(OnPointerPress, corvane::kMethodPrivate),
    CORVANE_METHOD(OnPointerClick, corvane::kMethodPrivate),
    CORVANE_METHOD(OnPointerDoubleClick, corvane::kMethodPrivate),
    CORVANE_METHOD(OnSelectionChange, corvane::kMethodPrivate), CORVANE_METHOD(OnDragMove, corvane::kMethodPrivate),
    CORVANE_METHOD(OnDropHere, corvane::kMethodPrivate), CORVANE_METHOD(OnSubmitted, corvane::kMethodPrivate),
    CORVANE_METHOD(OnScrollBy, corvane::kMethodPrivate))

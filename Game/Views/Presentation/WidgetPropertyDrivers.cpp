/*
 * Pushes plain fields into UI components. The colour and size drivers look up their widget once in
 * Setup and write to it on every update, while CanvasGroupVisibility acts on an event: set_Shown
 * changes a static flag and raises Changed, and the enabled instances apply it.
 */
#include "Game/Views/Presentation/WidgetPropertyDrivers.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/UI/CanvasGroup.h"
#include "WidgetKit/Kernel/KitWidget.h"

using EngineObject = KestrumEngine::Object;

void WidgetColorDriver::Setup()
{
    widget = GetComponent<KitWidget>();
    Apply();
}

void WidgetColorDriver::Apply()
{
    // A missing widget raises the null-reference exception, as the engine's message reports it.
    corvane::Required(widget).set_color(color);
}

void WidgetSizeDriver::Setup()
{
    widget = GetComponent<KitWidget>();
    Apply();
}

void WidgetSizeDriver::Apply()
{
    // Unlike the colour driver, this one skips quietly when the widget is missing or destroyed.
    if (!EngineObject::op_Implicit(widget))
        return;
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    widget->set_width(KestrumEngine::Mathf::RoundToInt(width));
    widget->set_height(KestrumEngine::Mathf::RoundToInt(height));
}

void CanvasGroupVisibility::set_Shown(bool value)
{
    // Stored before the event is raised, because the handlers read the flag and not an argument.
    shown = value;
    if (Changed != nullptr)
        Changed->Invoke();
}

// Builds a new delegate on each call, bound to this instance. OnChanged is found by name, so it
// has to stay in the method table below under that name and without parameters.
System::Action* CanvasGroupVisibility::Handler()
{
    return static_cast<System::Action*>(
        System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), this,
                                       *corvane::ClassOf<CanvasGroupVisibility>().FindMethod("OnChanged", 0)));
}

void CanvasGroupVisibility::Subscribe()
{
    // Catches up with changes made while the instance was disabled and not listening. If the
    // canvas group is missing, this raises an exception before the subscription is made.
    Apply();
    Changed = static_cast<System::Action*>(System::MulticastDelegate::Combine(Changed, Handler()));
}

void CanvasGroupVisibility::Unsubscribe()
{
    // Works with a newly built delegate because removal matches on target and method, not on
    // identity. Without it the static event would keep calling a disabled instance.
    Changed = static_cast<System::Action*>(System::MulticastDelegate::Remove(Changed, Handler()));
}

void CanvasGroupVisibility::Apply()
{
    // The object itself stays active when hidden, so it remains subscribed and can be shown again.
    corvane::Required(canvasGroup).set_alpha(shown ? 1.0f : 0.0f);
}

CORVANE_DEFINE_CLASS(WidgetColorDriver, GameAssembly, "", "WidgetColorDriver", corvane::kClassPublic,
                     CORVANE_FIELD(color, corvane::kFieldPublic), CORVANE_FIELD(widget, corvane::kFieldPrivate),
                     CORVANE_METHOD(Start), CORVANE_METHOD(Update), CORVANE_METHOD(Setup), CORVANE_METHOD(Apply))
CORVANE_DEFINE_CLASS(WidgetSizeDriver, GameAssembly, "", "WidgetSizeDriver", corvane::kClassPublic,
                     CORVANE_FIELD(width, corvane::kFieldPublic), CORVANE_FIELD(height, corvane::kFieldPublic),
                     CORVANE_FIELD(widget, corvane::kFieldPrivate), CORVANE_METHOD(Start), CORVANE_METHOD(Update),
                     CORVANE_METHOD(Setup), CORVANE_METHOD(Apply))
CORVANE_DEFINE_CLASS(CanvasGroupVisibility, GameAssembly, "", "CanvasGroupVisibility", corvane::kClassPublic,
                     CORVANE_FIELD(canvasGroup, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(shown, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Changed, corvane::kFieldPublic), CORVANE_METHOD(get_Shown),
                     CORVANE_METHOD(set_Shown), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable),
                     CORVANE_METHOD(OnChanged), CORVANE_METHOD(Apply))

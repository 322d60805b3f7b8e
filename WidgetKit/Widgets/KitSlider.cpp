/*
 * A progress bar the user can move by pointer or arrow keys. AfterStart attaches listeners to the
 * track and, where it has its own collider, to the knob. The track takes its value straight from
 * the pointer position, while the knob keeps the distance at which it was grabbed. Every path ends
 * in set_value, and a release also runs dragEnded.
 */
#include "WidgetKit/Widgets/KitSlider.h"

#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/ObsoleteAttribute.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Input/KitEventListener.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Kernel/KitWidget.h"
#include "WidgetKit/WidgetKitAssembly.h"

using KestrumEngine::GameObject;
using KestrumEngine::Vector2;

namespace
{
constexpr float kKeyStepWithoutSteps = 0.125f;

// Finds a handler by its name and its two parameters and dereferences the result unchecked, so the
// method must be registered under that exact name in the class definition below. The cast is
// unchecked as well: the caller has to pair the callback type with the handler's signature.
template<class Callback>
Callback* Bound(KitSlider* slider, const char* method)
{
    return static_cast<Callback*>(System::MulticastDelegate::New(corvane::ClassOf<Callback>(), slider,
                                                                 *corvane::ClassOf<KitSlider>().FindMethod(method, 2)));
}
}

bool KitSlider::HasCollider(GameObject* object)
{
    return KitAlive(object->GetComponent<KestrumEngine::Collider>()) ||
           KitAlive(object->GetComponent<KestrumEngine::Collider2D>());
}

void KitSlider::UpgradeLegacy()
{
    // An axis of 2 marks a slider already converted, so a second call cannot overwrite newer
    // settings with the old ones. Otherwise 0 is horizontal and any other value vertical: axis 1
    // reversed becomes FromTop.
    if (legacyAxis == 2)
        return;
    rawValue = legacyValue;
    if (KitAlive(legacyFillObject))
        frontWidget = legacyFillObject->GetComponent<KitWidget>();
    if (legacyAxis == 0)
        direction = legacyReversed ? KitBarFill::FromRight : KitBarFill::FromLeft;
    else
        direction = legacyReversed ? KitBarFill::FromTop : KitBarFill::FromBottom;
    legacyAxis = 2;
}

void KitSlider::ListenAsHandle(GameObject* object)
{
    KitEventListener* listener = KitEventListener::Get(object);
    KitEventListener::AddTo(listener->whenPressed, Bound<ObjectFlagCallback>(this, "OnHandlePressed"));
    KitEventListener::AddTo(listener->whenDragged, Bound<ObjectVectorCallback>(this, "OnHandleDragged"));
}

void KitSlider::AfterStart()
{
    // The background serves as the track when it can be hit by the pointer; otherwise the slider's
    // own object does.
    GameObject* track = KitAlive(backWidget) && HasCollider(backWidget->get_gameObject()) ? backWidget->get_gameObject()
                                                                                          : get_gameObject();
    KitEventListener* listener = KitEventListener::Get(track);
    KitEventListener::AddTo(listener->whenPressed, Bound<ObjectFlagCallback>(this, "OnTrackPressed"));
    KitEventListener::AddTo(listener->whenDragged, Bound<ObjectVectorCallback>(this, "OnTrackDragged"));
    // A knob that is also the front widget gets no handle listeners.
    if (KitAlive(knob) && HasCollider(knob->get_gameObject()) &&
        (!KitAlive(frontWidget) || knob != frontWidget->get_transform()))
        ListenAsHandle(knob->get_gameObject());
}

// False under a controller, whose presses must not move the bar. Handlers call this before
// ValueAtScreenPoint so that barCamera belongs to the current event.
bool KitSlider::TakePointer()
{
    if (UICamera::activeScheme == InputScheme::ControllerScheme)
        return false;
    barCamera = UICamera::activeCamera;
    return true;
}

void KitSlider::Released()
{
    if (System::Action* ended = dragEnded)
        ended->Invoke();
}

void KitSlider::OnTrackPressed(GameObject*, bool pressed)
{
    if (!TakePointer())
        return;
    // Set on release as well as on press, and before Released, so dragEnded listeners find the
    // final value in place.
    set_value(ValueAtScreenPoint(UICamera::lastPointerPosition));
    if (!pressed)
        Released();
}

void KitSlider::OnTrackDragged(GameObject*, Vector2)
{
    if (TakePointer())
        set_value(ValueAtScreenPoint(UICamera::lastPointerPosition));
}

void KitSlider::OnHandlePressed(GameObject*, bool pressed)
{
    if (!TakePointer())
        return;
    if (pressed)
        grabOffset = KitAlive(frontWidget) ? get_value() - ValueAtScreenPoint(UICamera::lastPointerPosition) : 0.0f;
    else
        Released();
}

void KitSlider::OnHandleDragged(GameObject*, Vector2)
{
    if (TakePointer())
        set_value(grabOffset + ValueAtScreenPoint(UICamera::lastPointerPosition));
}

void KitSlider::HandleKey(int32_t key)
{
    if (!get_enabled())
        return;
    // Five steps have four gaps between them, so a key moves the value by 0.25. Counts below 2
    // take the fixed step, which also avoids dividing by zero at a count of 1.
    const float step = stepCount >= 2 ? 1.0f / static_cast<float>(stepCount - 1) : kKeyStepWithoutSteps;
    // The keys follow the fill: the arrow pointing the way the bar grows raises the value, so the
    // left arrow raises a bar filled from the right. Arrows across the bar do nothing.
    int32_t up = kRightArrow;
    int32_t down = kLeftArrow;
    switch (direction)
    {
    case KitBarFill::FromLeft: break;
    case KitBarFill::FromRight:
        up = kLeftArrow;
        down = kRightArrow;
        break;
    case KitBarFill::FromBottom:
        up = kUpArrow;
        down = kDownArrow;
        break;
    case KitBarFill::FromTop:
        up = kDownArrow;
        down = kUpArrow;
        break;
    }
    if (key == up)
        set_value(rawValue + step);
    else if (key == down)
        set_value(rawValue - step);
}

namespace kit_slider_obsolete
{
using corvane::Attribute;
constexpr const char* kValueObsolete = "Use 'value' instead";
constexpr const char* kInvertedObsolete = "Use 'fillDirection' instead";
}

using kit_slider_obsolete::Attribute;

// Bound looks up the four pointer handlers through this registration, so a handler renamed in code
// must change here and in its string together. The legacy fields are registered too, as
// UpgradeLegacy reads its old settings from them.
CORVANE_DEFINE_CLASS(
    KitSlider, WidgetKitAssembly, "", "KitSlider", corvane::kClassPublic,
    corvane::ClassAttributes(
        corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/Interaction/Zindle Slider")),
    CORVANE_FIELD(legacyFillObject, corvane::kFieldPublic), CORVANE_FIELD(legacyValue, corvane::kFieldPublic),
    CORVANE_FIELD(legacyAxis, corvane::kFieldPublic), CORVANE_FIELD(legacyReversed, corvane::kFieldPublic),
    CORVANE_METHOD(OnTrackPressed), CORVANE_METHOD(OnTrackDragged), CORVANE_METHOD(OnHandlePressed),
    CORVANE_METHOD(OnHandleDragged), CORVANE_METHOD(HandleKey), CORVANE_METHOD(OnKeyPress),
    CORVANE_METHOD(get_sliderValue).With(Attribute<System::ObsoleteAttribute>(kit_slider_obsolete::kValueObsolete)),
    CORVANE_METHOD(set_sliderValue).With(Attribute<System::ObsoleteAttribute>(kit_slider_obsolete::kValueObsolete)),
    CORVANE_METHOD(get_inverted).With(Attribute<System::ObsoleteAttribute>(kit_slider_obsolete::kInvertedObsolete)),
    CORVANE_METHOD(set_inverted).With(Attribute<System::ObsoleteAttribute>(kit_slider_obsolete::kInvertedObsolete)),
    CORVANE_METHOD(OnBarStart), CORVANE_METHOD(get_value), CORVANE_METHOD(set_value))

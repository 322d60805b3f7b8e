/*
 * Delivers named events to objects and keeps the selection and tooltip state that some of those
 * events announce. A change of selection or tooltip calls the class-wide listener list first and
 * then Notify, which sends the message to the object and to the legacy sink. The suspension and
 * nesting limits are tested in Notify alone, so the class-wide lists are called even when the
 * message itself is dropped. Listeners may call back into these methods, which is why the order of
 * the state changes matters.
 */
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitMainThread.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Input/UICameraCallbacks.h"

using KestrumEngine::GameObject;
using KestrumEngine::SendMessageOptions;

namespace
{
// Eleven deliveries may be nested; the twelfth is dropped.
constexpr int32_t kDeepestNesting = 10;
// The type name of the kit's text input field, which takes the keyboard while it is selected.
constexpr const char* kTextInputType = "UIInput";

// Holds one level of nesting for as long as a delivery runs, however it ends.
class NestingLevel
{
public:
    // The counter is shared by all deliveries, so it measures the nesting of the whole call chain,
    // not that of one target.
    NestingLevel() { ++UICamera::notifyDepth; }
    ~NestingLevel() { --UICamera::notifyDepth; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;
};
}

void UICamera::Notify(GameObject* target, const char* eventName, corvane::Object* argument)
{
    AssertKitMainThread();
    // These tests come before the level is taken, so a dropped delivery leaves the count as it
    // was.
    if (notifyDepth > kDeepestNesting || eventsSuspended || !ZindleTools::GetActive(target))
        return;
    NestingLevel level;
    corvane::String* name = corvane::String::New(eventName);
    target->SendMessage(name, argument, SendMessageOptions::DontRequireReceiver);
    // The sink is tested after the first message, whose receivers may have destroyed it. When it
    // is itself the target it is skipped, so that it does not hear the event twice.
    if (KitAlive(legacyEventSink) && legacyEventSink != target)
        legacyEventSink->SendMessage(name, argument, SendMessageOptions::DontRequireReceiver);
}

void UICamera::SetSelectionTarget(GameObject* object)
{
    // A destroyed object is turned into null, so selecting it amounts to clearing the selection.
    if (!KitAlive(object))
        object = nullptr;
    if (object == get_selectionTarget())
        return;
    // A change from outside a pointer step runs as the mouse's.
    const bool temporary = activePointer == nullptr;
    // With activePointer filled in, a listener that changes the selection again takes the
    // non-temporary path, and the pointer state is cleared by the outer call alone.
    if (temporary)
    {
        activePointerId = -1;
        activePointer = MousePointer(0);
        activeScheme = InputScheme::MouseScheme;
    }
    textInputFocused = false;
    GameObject* old = get_selectionTarget();
    bool state = false;
    if (onSelectionChanged != nullptr)
        onSelectionChanged->Invoke(old, false);
    Notify(old, kSelectEvent, corvane::Box(corvane::ClassOf<bool>(), &state));
    // The field changes only after the old object has been told, so the deselect event runs before
    // the new selection is stored.
    selection = object;
    if (object != nullptr)
    {
        // Only a change from outside has to find the camera by the object's layer; within a
        // pointer step the active camera is left alone.
        if (temporary)
        {
            if (UICamera* camera = CameraForLayer(object->get_layer()))
            {
                activeEventCamera = camera;
                activeCamera = camera->OwnCamera();
            }
        }
        // The focus flag is set before the listeners run, so they already see whether a text field
        // holds the keyboard. An inactive object does not take it.
        textInputFocused = object->get_activeInHierarchy() &&
                           KitAlive(object->GetComponentByName(corvane::String::New(kTextInputType)));
        state = true;
        if (onSelectionChanged != nullptr)
            onSelectionChanged->Invoke(object, true);
        Notify(object, kSelectEvent, corvane::Box(corvane::ClassOf<bool>(), &state));
    }
    if (temporary)
    {
        activeEventCamera = nullptr;
        activeCamera = nullptr;
        activePointer = nullptr;
        activePointerId = -100;
    }
}

void UICamera::SetTooltipShown(bool shown)
{
    // Showing and hiding both clear the due time, so a pending time does not outlast either.
    tooltipDueTime = 0.0f;
    if (onTooltipToggled != nullptr)
        onTooltipToggled->Invoke(tooltipTarget, shown);
    Notify(tooltipTarget, kTooltipEvent, corvane::Box(corvane::ClassOf<bool>(), &shown));
    // The target is kept until both notifications are done, because they need it. After showing it
    // stays set, so that the later hide can reach the same object.
    if (!shown)
        tooltipTarget = nullptr;
}

void UICamera::HideTooltip()
{
    // Without a living target nothing happens: no listener is called and the due time is not
    // touched.
    if (KitAlive(tooltipTarget))
        SetTooltipShown(false);
}

/*
 * Lets a keyboard key act on an object as a press and click, as a selection, or as both. Update
 * polls the key through UICamera and acts on a release only if it saw the key go down before. On
 * an object that also holds a UIInput, Start subscribes to its submit callbacks, and
 * OnInputSubmitted marks the coming release to be ignored.
 */
#include "WidgetKit/Widgets/KitKeyBinding.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/Core/EventDelegate.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Input/PointerState.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/WidgetKitAssembly.h"
#include "WidgetKit/Widgets/UIInput.h"

namespace
{
constexpr int32_t kBindRightShift = 303;
constexpr int32_t kBindLeftShift = 304;
constexpr int32_t kBindRightControl = 305;
constexpr int32_t kBindLeftControl = 306;
constexpr int32_t kBindRightAlt = 307;
constexpr int32_t kBindLeftAlt = 308;

bool EitherHeld(int32_t left, int32_t right)
{
    return UICamera::KeyIsHeld(left) || UICamera::KeyIsHeld(right);
}
}

void KitKeyBinding::Start()
{
    auto* input = GetComponent<UIInput>();
    boundToInput = KitAlive(input);
    // The callback is given by name, so the string must match the method registered with
    // CORVANE_METHOD at the end; renaming one means renaming the other.
    if (boundToInput)
        EventDelegate::Add(input->submitCallbacks, EventDelegate::New(this, corvane::String::New("OnInputSubmitted")));
}

// When the bound key itself submitted the input, its release would select the field again straight
// away. The flag holds back that one selection.
void KitKeyBinding::OnInputSubmitted()
{
    if (UICamera::activeKey == boundKey && ModifierHeld())
        skipRelease = true;
}

// Either side of a modifier will do, and other modifiers held as well do not prevent a match. A
// value outside the enum gives false, so such a binding never acts.
bool KitKeyBinding::ModifierHeld()
{
    switch (static_cast<KeyModifier>(modifierKey))
    {
    case KeyModifier::AnyState: return true;
    case KeyModifier::ShiftHeld: return EitherHeld(kBindLeftShift, kBindRightShift);
    case KeyModifier::ControlHeld: return EitherHeld(kBindLeftControl, kBindRightControl);
    case KeyModifier::AltHeld: return EitherHeld(kBindLeftAlt, kBindRightAlt);
    }
    return false;
}

void KitKeyBinding::SendPress(bool pressed)
{
    UICamera::Notify(get_gameObject(), UICamera::kPressEvent, corvane::Box(corvane::ClassOf<bool>(), &pressed));
}

void KitKeyBinding::SendClick()
{
    UICamera::Notify(get_gameObject(), UICamera::kClickEvent, nullptr);
}

void KitKeyBinding::Update()
{
    // While a text input has focus the key belongs to the typing, so presses made then are not
    // recorded in keyWasDown.
    if (UICamera::textInputFocused || boundKey == 0 || !ModifierHeld())
        return;
    const bool down = UICamera::KeyWentDown(boundKey);
    const bool up = UICamera::KeyWentUp(boundKey);
    if (down)
        keyWasDown = true;
    const auto action = static_cast<BindingAction>(bindingAction);
    if (action == BindingAction::PressClick || action == BindingAction::Both)
    {
        // The controller's pointer stands in as the active one, so handlers of the events below
        // find this object as its current target. The target is cleared again once they have run.
        PointerState* controller = UICamera::get_controllerPointer();
        UICamera::activePointer = controller;
        UICamera::activeScheme = InputScheme::MouseScheme;
        controller->currentTarget = get_gameObject();
        if (down)
            SendPress(true);
        // A key that goes down and up within one frame still sends the press, the release and the
        // click, in that order.
        if (keyWasDown && up)
        {
            SendPress(false);
            SendClick();
        }
        controller->currentTarget = nullptr;
    }
    if ((action == BindingAction::SelectTarget || action == BindingAction::Both) && up)
    {
        if (boundToInput)
        {
            // Focus is tested again although Update began with the same test, because with Both
            // the click just sent may have given focus to a text input.
            if (!skipRelease && !UICamera::textInputFocused && keyWasDown)
                UICamera::SetSelectionTarget(get_gameObject());
            skipRelease = false;
        }
        else if (keyWasDown)
        {
            UICamera::SetSelectionTarget(get_gameObject());
        }
        // Cleared only after the selection, because with Both the click and the selection depend
        // on the same recorded press. PressClick never enters this branch, so it clears the flag
        // separately below.
        keyWasDown = false;
    }
    if (action == BindingAction::PressClick && up)
        keyWasDown = false;
}

CORVANE_DEFINE_ENUM(KeyModifier, WidgetKitAssembly, "", "KeyModifier", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(AnyState), CORVANE_ENUM_VALUE(ShiftHeld), CORVANE_ENUM_VALUE(ControlHeld),
                    CORVANE_ENUM_VALUE(AltHeld))
CORVANE_DEFINE_ENUM(BindingAction, WidgetKitAssembly, "", "BindingAction", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(PressClick), CORVANE_ENUM_VALUE(SelectTarget), CORVANE_ENUM_VALUE(Both))
CORVANE_DEFINE_CLASS(KitKeyBinding, WidgetKitAssembly, "", "KitKeyBinding", corvane::kClassPublic,
                     corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>(
                         "Zindle/Interaction/Key Binding")),
                     CORVANE_FIELD(boundKey, corvane::kFieldPublic), CORVANE_FIELD(modifierKey, corvane::kFieldPublic),
                     CORVANE_FIELD(bindingAction, corvane::kFieldPublic),
                     CORVANE_FIELD(skipRelease, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(boundToInput, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(keyWasDown, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(Start, corvane::kMethodPrivate), CORVANE_METHOD(OnInputSubmitted),
                     CORVANE_METHOD(ModifierHeld, corvane::kMethodFamily | corvane::kMethodVirtual),
                     CORVANE_METHOD(SendPress, corvane::kMethodFamily | corvane::kMethodVirtual),
                     CORVANE_METHOD(SendClick, corvane::kMethodFamily | corvane::kMethodVirtual),
                     CORVANE_METHOD(Update, corvane::kMethodPrivate))

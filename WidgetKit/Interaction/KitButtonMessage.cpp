/*
 * Three small components for widget objects: one switches a target on or off when clicked, one
 * forwards a chosen pointer event as a named message, and one moves old navigation links into the
 * current format. The message handlers compare their event with messageTrigger and end in
 * SendNamedMessage, which resolves the target. Selection is turned into a hover call, and enabling
 * after Start replays the present hover state.
 */
#include "WidgetKit/Interaction/KitButtonMessage.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/WidgetKitAssembly.h"

using KestrumEngine::GameObject;

// Applies the same state on each click, so a second click does not toggle it back.
void KitButtonActivate::OnPointerClick()
{
    if (KitAlive(activationTarget))
        ZindleTools::SetTreeActive(activationTarget, activateTo);
}

void KitButtonMessage::OnEnable()
{
    // Until Start has set the flag, enabling sends nothing. Later it replays the hover state, so a
    // HoverExit button enabled away from the pointer sends its message.
    if (messageStarted)
        OnPointerHover(UICamera::IsHighlightTarget(get_gameObject()));
}

void KitButtonMessage::OnPointerHover(bool over)
{
    if (!get_enabled())
        return;
    if ((over && messageTrigger == KitMessageTrigger::HoverEnter) ||
        (!over && messageTrigger == KitMessageTrigger::HoverExit))
        SendNamedMessage();
}

void KitButtonMessage::OnPointerPress(bool pressed)
{
    if (!get_enabled())
        return;
    if ((pressed && messageTrigger == KitMessageTrigger::PressDown) ||
        (!pressed && messageTrigger == KitMessageTrigger::PressUp))
        SendNamedMessage();
}

void KitButtonMessage::OnSelectionChange(bool selected)
{
    // A mouse or touch press also changes the selection, so gaining it counts as hover just for
    // the controller; losing it counts as leaving under each scheme.
    if (get_enabled() && (!selected || UICamera::activeScheme == InputScheme::ControllerScheme))
        OnPointerHover(selected);
}

void KitButtonMessage::OnPointerClick()
{
    if (get_enabled() && messageTrigger == KitMessageTrigger::Click)
        SendNamedMessage();
}

void KitButtonMessage::OnPointerDoubleClick()
{
    if (get_enabled() && messageTrigger == KitMessageTrigger::DoubleClick)
        SendNamedMessage();
}

void KitButtonMessage::SendNamedMessage()
{
    if (corvane::String::IsNullOrEmpty(messageName))
        return;
    // The default is stored in the field, so later sends go to this object too until another
    // target is set.
    if (!KitAlive(messageTarget))
        messageTarget = get_gameObject();
    const auto options = KestrumEngine::SendMessageOptions::DontRequireReceiver;
    if (!toChildren)
    {
        // The argument is this button's object, not the receiver, so a shared receiver can tell
        // its buttons apart. With DontRequireReceiver, a target without such a method is no error.
        messageTarget->SendMessage(messageName, get_gameObject(), options);
        return;
    }
    for (KestrumEngine::Transform* below : *messageTarget->GetComponentsInChildren<KestrumEngine::Transform>())
        below->get_gameObject()->SendMessage(messageName, get_gameObject(), options);
}

void KitButtonKeys::OnEnable()
{
    // Runs before the base class, so that it starts with the links already in the current format.
    UpgradeLegacyKeys();
    KitKeyNavigation::OnEnable();
}

void KitButtonKeys::UpgradeLegacyKeys()
{
    struct Pair
    {
        // References, so an assignment through a pair changes the component's own field.
        GameObject*& target;
        KitButtonKeys*& legacy;
    };
    Pair pairs[] = {{clickTarget, legacyClickKeys},
                    {leftTarget, legacyLeftKeys},
                    {rightTarget, legacyRightKeys},
                    {upTarget, legacyUpKeys},
                    {downTarget, legacyDownKeys}};
    for (Pair& pair : pairs)
    {
        // A link in the current format wins over a legacy one. With upTarget empty and
        // legacyUpKeys on object B, upTarget becomes B and the legacy link is cleared, so a
        // repeated call changes nothing.
        if (!KitAlive(pair.target) && KitAlive(pair.legacy))
        {
            pair.target = pair.legacy->get_gameObject();
            pair.legacy = nullptr;
        }
    }
}

// In the registrations below, messageStarted is marked as not serialized, so a loaded button waits
// for its own Start.
CORVANE_DEFINE_ENUM(KitMessageTrigger, WidgetKitAssembly, "", "KitMessageTrigger", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(Click), CORVANE_ENUM_VALUE(HoverEnter), CORVANE_ENUM_VALUE(HoverExit),
                    CORVANE_ENUM_VALUE(PressDown), CORVANE_ENUM_VALUE(PressUp), CORVANE_ENUM_VALUE(DoubleClick))
CORVANE_DEFINE_CLASS(KitButtonActivate, WidgetKitAssembly, "", "KitButtonActivate", corvane::kClassPublic,
                     corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>(
                         "Zindle/Interaction/Button Activate")),
                     CORVANE_FIELD(activationTarget, corvane::kFieldPublic),
                     CORVANE_FIELD(activateTo, corvane::kFieldPublic),
                     CORVANE_METHOD(OnPointerClick, corvane::kMethodPrivate))
CORVANE_DEFINE_CLASS(
    KitButtonMessage, WidgetKitAssembly, "", "KitButtonMessage", corvane::kClassPublic,
    corvane::ClassAttributes(
        corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/Interaction/Button Message (Legacy)")),
    CORVANE_FIELD(messageTarget, corvane::kFieldPublic), CORVANE_FIELD(messageName, corvane::kFieldPublic),
    CORVANE_FIELD(messageTrigger, corvane::kFieldPublic), CORVANE_FIELD(toChildren, corvane::kFieldPublic),
    CORVANE_FIELD(messageStarted, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_METHOD(Start, corvane::kMethodPrivate), CORVANE_METHOD(OnEnable, corvane::kMethodPrivate),
    CORVANE_METHOD(OnPointerHover, corvane::kMethodPrivate), CORVANE_METHOD(OnPointerPress, corvane::kMethodPrivate),
    CORVANE_METHOD(OnSelectionChange, corvane::kMethodPrivate), CORVANE_METHOD(OnPointerClick, corvane::kMethodPrivate),
    CORVANE_METHOD(OnPointerDoubleClick, corvane::kMethodPrivate), CORVANE_METHOD(SendNamedMessage))
CORVANE_DEFINE_CLASS(KitButtonKeys, WidgetKitAssembly, "", "KitButtonKeys", corvane::kClassPublic,
                     corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>(
                         "Zindle/Interaction/Button Keys (Legacy)")),
                     CORVANE_FIELD(legacyClickKeys, corvane::kFieldPublic),
                     CORVANE_FIELD(legacyUpKeys, corvane::kFieldPublic),
                     CORVANE_FIELD(legacyDownKeys, corvane::kFieldPublic),
                     CORVANE_FIELD(legacyLeftKeys, corvane::kFieldPublic),
                     CORVANE_FIELD(legacyRightKeys, corvane::kFieldPublic), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(UpgradeLegacyKeys))

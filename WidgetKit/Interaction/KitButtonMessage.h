#pragma once

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "WidgetKit/Input/KitKeyNavigation.h"

#include <cstdint>

namespace KestrumEngine
{
class GameObject;
}

// When a button message is sent.
enum class KitMessageTrigger : int32_t
{
    Click = 0,
    HoverEnter = 1,
    HoverExit = 2,
    PressDown = 3,
    PressUp = 4,
    DoubleClick = 5,
};

// Sets an object active or inactive on every click of its own object.
class KitButtonActivate : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitButtonActivate, KestrumEngine::CorvaneBehaviour)

    void OnPointerClick();

    KestrumEngine::GameObject* activationTarget = nullptr;
    bool activateTo = true;
};

// Sends a named message, carrying its own object, to a target (and the target's children) when
// its object is clicked, double-clicked, entered, left, pressed or released.
class KitButtonMessage : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitButtonMessage, KestrumEngine::CorvaneBehaviour)

    void Start() { messageStarted = true; }
    void OnEnable();
    void OnPointerHover(bool over);
    void OnPointerPress(bool pressed);
    void OnSelectionChange(bool selected);
    void OnPointerClick();
    void OnPointerDoubleClick();
    void SendNamedMessage();

    KestrumEngine::GameObject* messageTarget = nullptr;
    corvane::String* messageName = nullptr;
    KitMessageTrigger messageTrigger = KitMessageTrigger::Click;
    bool toChildren = false;
    bool messageStarted = false;
};

// Key navigation that still reads the older format: links to other components of its kind.
class KitButtonKeys : public KitKeyNavigation
{
    CORVANE_CLASS(KitButtonKeys, KitKeyNavigation)

    void OnEnable();
    void UpgradeLegacyKeys();

    KitButtonKeys* legacyClickKeys = nullptr;
    KitButtonKeys* legacyUpKeys = nullptr;
    KitButtonKeys* legacyDownKeys = nullptr;
    KitButtonKeys* legacyLeftKeys = nullptr;
    KitButtonKeys* legacyRightKeys = nullptr;
};
CORVANE_DECLARE_ENUM(KitMessageTrigger)

#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstdint>

// The modifier a key binding asks for; any other value is never satisfied.
enum class KeyModifier : int32_t
{
    AnyState = 0,
    ShiftHeld = 1,
    ControlHeld = 2,
    AltHeld = 3,
};

// What pressing the bound key does to the object.
enum class BindingAction : int32_t
{
    PressClick = 0,
    SelectTarget = 1,
    Both = 2,
};

// Ties one key, with an optional modifier, to its object: the key presses and clicks it as a tap
// would, selects it, or both. Nothing happens while a text field has the keyboard.
class KitKeyBinding : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitKeyBinding, KestrumEngine::CorvaneBehaviour)

    void Start();
    void OnInputSubmitted();
    virtual bool ModifierHeld();
    virtual void SendPress(bool pressed);
    virtual void SendClick();
    void Update();

    int32_t boundKey = 0;
    int32_t modifierKey = 0;
    int32_t bindingAction = 0;
    bool skipRelease = false;
    bool boundToInput = false;
    bool keyWasDown = false;
};
CORVANE_DECLARE_ENUM(KeyModifier)
CORVANE_DECLARE_ENUM(BindingAction)

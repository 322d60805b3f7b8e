#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class PointerEventRecord;
class Selectable;
class ToastRequest;

// Beside a control that is drawn disabled while the player cannot take its action (an
// unaffordable level-up, say): a tap on the control then shows a toast with the reason instead of
// doing nothing, and a tap on the enabled control is left to the control alone. Presses while the
// reason still waits or shows add nothing, so mashing the control never holds the toasts up.
class DisabledPressToast : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(DisabledPressToast, KestrumEngine::CorvaneBehaviour)

public:
    void ReceivePointerClick(PointerEventRecord* eventData);

    static constexpr char kNotEnoughCoinsKey[] = "toast.not_enough_coins";

    Selectable* control = nullptr;
    // The localized reason; the coins' shortfall when none is set.
    corvane::String* messageKey = nullptr;

private:
    ToastRequest* reason = nullptr;
};

#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

#include <cstdint>

class LocalizedString;

// What a message dialog shows: a title, a body that may take arguments, and one button per
// element of the buttons, in order.
class MessageDialogData : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(MessageDialogData, KestrumEngine::ScriptableObject)

public:
    // One button of the default key.
    static corvane::Array<LocalizedString*>* DefaultButtons();
    int32_t get_ButtonCount() { return buttons == nullptr ? 0 : buttons->get_Length(); }
    // The button the escape key presses, or -1 when there is none: a negative index, or one the
    // buttons do not reach.
    int32_t get_EffectiveCancelIndex();

    static constexpr char kDefaultButtonKey[] = "dialog.ok";

    // The close control is active; when false its object is hidden.
    bool closable = true;
    LocalizedString* title = nullptr;
    // Its key's text takes the dialog's arguments.
    LocalizedString* body = nullptr;
    corvane::Array<LocalizedString*>* buttons = DefaultButtons();
    // Button labels show each element's key unchanged instead of its localized text.
    bool rawLabels = false;
    // Pressing the last button closes the dialog.
    bool closeAfterLast = true;
    // The button of the escape key; negative: none.
    int32_t cancelIndex = 0;
};

#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace System
{
class Action;
}
class UIPopupList;

// Drives the drop-down list on its object with the known languages: filled once when it wakes,
// showing the selected language, and a choice in it selects that language.
class LanguageSelection : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(LanguageSelection, KestrumEngine::CorvaneBehaviour)

public:
    void Awake();
    // Adds the one shared change callback to the list.
    void Start();
    // Nothing without a list or before any language is known.
    void Refresh();
    // Selects the value of the list whose change is running.
    static void OnPopupChanged();

    UIPopupList* popup = nullptr;

    // Every selection adds this same callback, made on first use.
    static inline System::Action* changeCallback = nullptr;
};

#pragma once

#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "WidgetKit/Core/EventDelegate.h"

// A drop-down list of texts of which one is the value. This is its least form: the entries, the
// selection and the change report; it opens no list of its own yet.
class UIPopupList : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(UIPopupList, KestrumEngine::CorvaneBehaviour)

public:
    using Entries = System::Collections::Generic::List<corvane::String*>;

    corvane::String* get_value() { return selectedEntry; }
    // Stores the text and, unless it is null, reports it: assigning the same text reports again.
    void set_value(corvane::String* value);
    void ClearEntries() { entries->Clear(); }
    void AddEntry(corvane::String* text) { entries->Add(text); }
    // Runs the change callbacks with current naming this list; a list already reporting does not
    // report again from inside its own callbacks.
    void RaiseChange();

    Entries* entries = Entries::New();
    EventDelegate::List* onChange = EventDelegate::List::New();
    corvane::String* selectedEntry = nullptr;

    // The list whose change callbacks are running; null at every other time.
    static inline UIPopupList* current = nullptr;
};

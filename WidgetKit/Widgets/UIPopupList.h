#pragma once

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "WidgetKit/Core/EventDelegate.h"

// A list of text choices of which one is chosen, in its first form: the choices, the chosen value
// and the change callbacks, which run with current naming the list whenever the choice changes.
class UIPopupList : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(UIPopupList, KestrumEngine::CorvaneBehaviour)
    using TextList = System::Collections::Generic::List<corvane::String*>;

    corvane::String* get_value() { return chosenValue; }
    // A different value is chosen and the change handling runs.
    void set_value(corvane::String* value);
    // Runs the change callbacks with this list as the current one, unless another list's run.
    void RunChangeHandling();

    TextList* items = TextList::New();
    corvane::String* chosenValue = nullptr;
    EventDelegate::List* onChange = EventDelegate::List::New();

    // The list whose change callbacks are running; none at every other time.
    static inline UIPopupList* current = nullptr;
};

#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "WidgetKit/Core/EventDelegate.h"

// A drop-down list of texts of which one is the value. This is its least form: the item list, the
// value and the change callbacks; it draws no list of its own yet.
class UIPopupList : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(UIPopupList, KestrumEngine::CorvaneBehaviour)

public:
    using Items = System::Collections::Generic::List<corvane::String*>;

    corvane::String* get_value() { return mSelectedItem; }
    // A different value is stored and announced to onChange, with current naming this list while
    // the callbacks run.
    void set_value(corvane::String* value);

    Items* items = Items::New();
    EventDelegate::List* onChange = EventDelegate::List::New();
    corvane::String* mSelectedItem = nullptr;

    // The list whose change callbacks are running.
    static inline UIPopupList* current = nullptr;
};

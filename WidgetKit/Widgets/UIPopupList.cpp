#include "WidgetKit/Widgets/UIPopupList.h"

#include "WidgetKit/WidgetKitAssembly.h"

#include <utility>

void UIPopupList::set_value(corvane::String* value)
{
    selectedEntry = value;
    if (value != nullptr)
        RaiseChange();
}

void UIPopupList::RaiseChange()
{
    if (current == this)
        return;
    // Restored however the callbacks end, so a throwing callback leaves no list current.
    struct CurrentScope
    {
        UIPopupList* previous;
        ~CurrentScope() { current = previous; }
    } scope{std::exchange(current, this)};
    EventDelegate::CallAll(onChange);
}

CORVANE_DEFINE_CLASS(UIPopupList, WidgetKitAssembly, "", "UIPopupList", corvane::kClassPublic,
                     CORVANE_FIELD(entries, corvane::kFieldPublic), CORVANE_FIELD(onChange, corvane::kFieldPublic),
                     CORVANE_FIELD(selectedEntry, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(current, corvane::kFieldPublic), CORVANE_METHOD(get_value),
                     CORVANE_METHOD(set_value), CORVANE_METHOD(ClearEntries), CORVANE_METHOD(AddEntry),
                     CORVANE_METHOD(RaiseChange))

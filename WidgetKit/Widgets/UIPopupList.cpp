#include "WidgetKit/Widgets/UIPopupList.h"

#include "WidgetKit/WidgetKitAssembly.h"

void UIPopupList::set_value(corvane::String* value)
{
    if (corvane::String::op_Equality(value, chosenValue))
        return;
    chosenValue = value;
    RunChangeHandling();
}

void UIPopupList::RunChangeHandling()
{
    if (current != nullptr)
        return;
    current = this;
    try
    {
        EventDelegate::CallAll(onChange);
    }
    catch (...)
    {
        current = nullptr;
        throw;
    }
    current = nullptr;
}

CORVANE_DEFINE_CLASS(UIPopupList, WidgetKitAssembly, "", "UIPopupList", corvane::kClassPublic,
                     CORVANE_FIELD(items, corvane::kFieldPublic), CORVANE_FIELD(chosenValue, corvane::kFieldPublic),
                     CORVANE_FIELD(onChange, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(current, corvane::kFieldPublic))

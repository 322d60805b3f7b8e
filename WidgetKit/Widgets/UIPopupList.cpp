#include "WidgetKit/Widgets/UIPopupList.h"

#include "Platform/Corvane/String.h"
#include "WidgetKit/WidgetKitAssembly.h"

void UIPopupList::set_value(corvane::String* value)
{
    if (corvane::String::op_Equality(value, mSelectedItem))
        return;
    mSelectedItem = value;
    UIPopupList* previous = current;
    current = this;
    EventDelegate::CallAll(onChange);
    current = previous;
}

CORVANE_DEFINE_CLASS(UIPopupList, WidgetKitAssembly, "", "UIPopupList", corvane::kClassPublic,
                     CORVANE_FIELD(items, corvane::kFieldPublic), CORVANE_FIELD(onChange, corvane::kFieldPublic),
                     CORVANE_FIELD(mSelectedItem, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(current, corvane::kFieldPublic), CORVANE_METHOD(get_value),
                     CORVANE_METHOD(set_value))

/*
 * Reads and rewrites the stacking order of widgets. The two queries look through one object's
 * hierarchy, leaving out inactive objects. RenumberWidgetDepths packs depths into consecutive
 * numbers from 0, and its object overload gathers the widgets for the array overload.
 */
#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Widgets/KitWidget.h"

#include <climits>

int32_t ZindleTools::LowestPickDepth(KestrumEngine::GameObject* object)
{
    if (!KestrumEngine::Object::op_Implicit(object))
        return 0;
    // The object's own widget decides alone, even when it is disabled; the enabled test applies
    // only to the widgets gathered below.
    if (KitWidget* own = object->GetComponent<KitWidget>(); KestrumEngine::Object::op_Implicit(own))
        return own->PickDepth();
    corvane::Array<KitWidget*>* widgets = object->GetComponentsInChildren<KitWidget>(false);
    if (widgets->GetLength() == 0)
        return 0;
    int32_t lowest = INT_MAX;
    for (KitWidget* widget : *widgets)
    {
        if (widget->get_enabled() && widget->PickDepth() < lowest)
            lowest = widget->PickDepth();
    }
    return lowest;
}

int32_t ZindleTools::NextWidgetDepth(KestrumEngine::GameObject* object)
{
    if (!KestrumEngine::Object::op_Implicit(object))
        return 0;
    corvane::Array<KitWidget*>* widgets = object->GetComponentsInChildren<KitWidget>(false);
    // Starting at INT_MIN lets negative depths count: -5 and -3 give -2. Disabled widgets count
    // too.
    int32_t highest = INT_MIN;
    for (KitWidget* widget : *widgets)
        highest = widget->depth > highest ? widget->depth : highest;
    return widgets->GetLength() == 0 ? 0 : highest + 1;
}

void ZindleTools::RenumberWidgetDepths(corvane::Array<KitWidget*>* widgets)
{
    if (widgets == nullptr || widgets->GetLength() == 0)
        return;
    // A stable insertion sort in place: the widgets stay in collector-visible memory.
    KitWidget** items = widgets->Data();
    const size_t count = widgets->GetLength();
    for (size_t i = 1; i < count; ++i)
    {
        KitWidget* moving = items[i];
        size_t j = i;
        // The strict comparison keeps widgets of equal depth in their given order. The caller's
        // own array ends up sorted.
        for (; j > 0 && items[j - 1]->depth > moving->depth; --j)
            items[j] = items[j - 1];
        items[j] = moving;
    }
    // Depths 7, 3, 7, 10 sort to 3, 7, 7, 10 and become 0, 1, 1, 2: gaps close and equal depths
    // stay equal.
    int32_t previousOld = items[0]->depth;
    int32_t next = 0;
    items[0]->set_depth(0);
    for (size_t i = 1; i < count; ++i)
    {
        // Read before set_depth replaces it, because the next widget is compared with the old
        // depth, not the new one.
        const int32_t old = items[i]->depth;
        if (old != previousOld)
            ++next;
        previousOld = old;
        items[i]->set_depth(next);
    }
}

void ZindleTools::RenumberWidgetDepths(KestrumEngine::GameObject* object)
{
    if (KestrumEngine::Object::op_Implicit(object))
        RenumberWidgetDepths(object->GetComponentsInChildren<KitWidget>(false));
}

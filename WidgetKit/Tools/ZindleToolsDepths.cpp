/*
 * Reads and rewrites the depth numbers that order widgets and panels. The queries answer from an
 * object and its active children, while RaiseToFront and SendToBack work in two stages: ShiftDepth
 * moves the object's panels or widgets by a large step, and its return code decides which kind is
 * renumbered afterwards. Renumbering goes through RenumberByDepth, which closes the gaps the step
 * left among the active objects. The depths live on the widgets and panels themselves, so the
 * order of these two stages matters.
 */
#include "ScriptAPI/Generics/ObjectUtilities.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/Kernel/KitWidget.h"
#include "WidgetKit/Tools/ZindleWidgetTools.h"

#include <climits>

int32_t ZindleTools::LowestPickDepth(KestrumEngine::GameObject* object)
{
    if (!KestrumEngine::Object::op_Implicit(object))
        return 0;
    // A widget on the object itself answers alone; its children are searched only when it has
    // none.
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

// Gives the first depth above the active widgets in and below the object: depths 3 and 7 give 8.
// An object without widgets gives 0, which also keeps the INT_MIN start value from reaching the
// result.
int32_t ZindleTools::NextWidgetDepth(KestrumEngine::GameObject* object)
{
    if (!KestrumEngine::Object::op_Implicit(object))
        return 0;
    corvane::Array<KitWidget*>* widgets = object->GetComponentsInChildren<KitWidget>(false);
    int32_t highest = INT_MIN;
    for (KitWidget* widget : *widgets)
        highest = widget->depth > highest ? widget->depth : highest;
    return widgets->GetLength() == 0 ? 0 : highest + 1;
}

namespace
{
// Sorted by depth (a stable insertion sort in place: the items stay in collector-visible memory),
// then numbered from 0 with equal depths kept equal.
template<class T, class Get, class Set>
void RenumberByDepth(corvane::Array<T*>* items, Get depthOf, Set setDepth)
{
    if (items == nullptr || items->GetLength() == 0)
        return;
    T** data = items->Data();
    const size_t count = items->GetLength();
    for (size_t i = 1; i < count; ++i)
    {
        T* moving = data[i];
        size_t j = i;
        // The strict comparison stops at an equal depth, so items with the same depth are never
        // swapped and keep their order.
        for (; j > 0 && depthOf(data[j - 1]) > depthOf(moving); --j)
            data[j] = data[j - 1];
        data[j] = moving;
    }
    // Old depths are read before they are overwritten, because the steps between them decide the
    // new numbers: sorted depths 2, 5, 5, 9 become 0, 1, 1, 2.
    int32_t previousOld = depthOf(data[0]);
    int32_t next = 0;
    setDepth(data[0], 0);
    for (size_t i = 1; i < count; ++i)
    {
        const int32_t old = depthOf(data[i]);
        if (old != previousOld)
            ++next;
        previousOld = old;
        setDepth(data[i], next);
    }
}

// The step outruns the other depths as long as they lie less than this far apart; the renumbering
// that follows brings the values back together.
constexpr int32_t kFrontStep = 1000;
}

void ZindleWidgetTools::RenumberWidgetDepths(corvane::Array<KitWidget*>* widgets)
{
    RenumberByDepth(
        widgets, [](KitWidget* w) { return w->depth; }, [](KitWidget* w, int32_t depth) { w->set_depth(depth); });
}

void ZindleWidgetTools::RenumberWidgetDepths()
{
    RenumberWidgetDepths(KestrumEngine::FindActiveObjectsOfType<KitWidget>());
}

void ZindleWidgetTools::RenumberPanelDepths()
{
    RenumberByDepth(
        KestrumEngine::FindActiveObjectsOfType<KitPanel>(), [](KitPanel* p) { return p->get_panelDepth(); },
        [](KitPanel* p, int32_t depth) { p->set_panelDepth(depth); });
}

void ZindleWidgetTools::RenumberDepths()
{
    RenumberWidgetDepths();
    RenumberPanelDepths();
}

int32_t ZindleTools::NextWidgetDepth(KestrumEngine::GameObject* object, bool ignoreChildrenWithColliders)
{
    if (!ignoreChildrenWithColliders)
        return NextWidgetDepth(object);
    if (!KitAlive(object))
        return 0;
    int32_t highest = INT_MIN;
    bool any = false;
    for (KitWidget* widget : *object->GetComponentsInChildren<KitWidget>(false))
    {
        KestrumEngine::GameObject* owner = widget->get_gameObject();
        // The object's own widget counts even if it has a collider. For the others, the test looks
        // at the widget's own object, so a widget without a collider still counts when it sits
        // below an object that has one.
        if (owner != object && (KitAlive(owner->GetComponent<KestrumEngine::Collider>()) ||
                                KitAlive(owner->GetComponent<KestrumEngine::Collider2D>())))
            continue;
        any = true;
        highest = widget->depth > highest ? widget->depth : highest;
    }
    return any ? highest + 1 : 0;
}

int32_t ZindleWidgetTools::ShiftDepth(KestrumEngine::GameObject* object, int32_t amount)
{
    if (!KitAlive(object))
        return 0;
    // A panel on the object means that whole panels move and the widgets' own depths stay as they
    // are. The same amount is added to each, so nested panels keep their order among themselves.
    if (KitAlive(object->GetComponent<KitPanel>()))
    {
        for (KitPanel* panel : *object->GetComponentsInChildren<KitPanel>(true))
            panel->set_panelDepth(panel->get_panelDepth() + amount);
        return 1;
    }
    KitPanel* above = KestrumEngine::FindComponentUpwards<KitPanel>(object);
    if (!KitAlive(above))
        return 0;
    for (KitWidget* widget : *object->GetComponentsInChildren<KitWidget>(true))
    {
        // Widgets that belong to a panel further down are skipped, since their depths are ordered
        // within that panel and not within the one above.
        if (widget->panel == above)
            widget->set_depth(widget->depth + amount);
    }
    return 2;
}

void ZindleWidgetTools::RaiseToFront(KestrumEngine::GameObject* object)
{
    const int32_t shifted = ShiftDepth(object, kFrontStep);
    if (shifted == 1)
        RenumberPanelDepths();
    else if (shifted == 2)
        RenumberWidgetDepths();
}

void ZindleWidgetTools::SendToBack(KestrumEngine::GameObject* object)
{
    // Shifting by -1000 makes depths negative for a moment: a widget at 4 among others at 0 and 2
    // goes to -996, and renumbering then gives 0 to it and 1 and 2 to the others.
    const int32_t shifted = ShiftDepth(object, -kFrontStep);
    if (shifted == 1)
        RenumberPanelDepths();
    else if (shifted == 2)
        RenumberWidgetDepths();
}

void ZindleWidgetTools::RenumberWidgetDepths(KestrumEngine::GameObject* object)
{
    if (KestrumEngine::Object::op_Implicit(object))
        RenumberWidgetDepths(object->GetComponentsInChildren<KitWidget>(false));
}

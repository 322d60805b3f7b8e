/*
 * Gathers the direct children of an object, puts them in order and gives each a cell position.
 * Arrange is the full pass: it builds the list with ChildList, hands it to PlaceChildren, then
 * clamps to the panel if asked and calls afterLayout last. Start and Update both run that pass and
 * then disable the component, so set_RelayoutNow asks for another one by enabling it. AppendChild
 * and DetachChild call PlaceChildren directly and so skip the clamp and the callback.
 */
#include "WidgetKit/Widgets/KitGrid.h"

#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/GenericDelegates.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Generics/ObjectUtilities.h"
#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/WidgetKitAssembly.h"
#include "WidgetKit/Widgets/KitScrollView.h"
#include "WidgetKit/Widgets/KitSpringPosition.h"

using KestrumEngine::Mathf;
using KestrumEngine::Transform;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

namespace
{
constexpr float kGridSpringStrength = 15.0f;

int32_t CompareGridNames(Transform* a, Transform* b)
{
    return corvane::String::Compare(a->get_name(), b->get_name());
}

int32_t CompareGridX(Transform* a, Transform* b)
{
    const float ax = a->get_localPosition().x;
    const float bx = b->get_localPosition().x;
    return ax < bx ? -1 : (ax > bx ? 1 : 0);
}

// Top first.
int32_t CompareGridY(Transform* a, Transform* b)
{
    const float ay = a->get_localPosition().y;
    const float by = b->get_localPosition().y;
    return ay > by ? -1 : (ay < by ? 1 : 0);
}

// Rounds to the nearest multiple of the cell: 290 with a cell of 200 is 1.45 cells and becomes
// 200. A cell of 0 or less leaves the value alone, which also avoids dividing by zero.
float SnapToRaster(float value, float cell)
{
    return cell > 0.0f ? Mathf::Round(value / cell) * cell : value;
}
}

// Enabling the component is what brings on the Update that lays out. Several requests before that
// Update therefore end in a single layout.
void KitGrid::set_RelayoutNow(bool value)
{
    if (!value)
        return;
    layoutPending = true;
    set_enabled(true);
}

// Builds a new list on each call, so callers may reorder it or remove from it without touching the
// hierarchy.
KitGrid::Children* KitGrid::ChildList()
{
    Children* children = Children::New();
    Transform* own = get_transform();
    for (int32_t i = 0; i < own->get_childCount(); ++i)
    {
        Transform* child = own->GetChild(i);
        if (skipInactive && !ZindleTools::GetActive(child->get_gameObject()))
            continue;
        children->Add(child);
    }
    // Snapped children keep their own places, so their order would make no difference to the
    // layout.
    if (childOrder == static_cast<int32_t>(GridOrder::Unsorted) ||
        layoutAxis == static_cast<int32_t>(GridAxis::SnapToCells))
        return children;
    switch (static_cast<GridOrder>(childOrder))
    {
    case GridOrder::ByName: children->Sort(CompareGridNames); break;
    case GridOrder::ByX: children->Sort(CompareGridX); break;
    case GridOrder::ByY: children->Sort(CompareGridY); break;
    // Reached by ByCallback and by any value outside the enum. A callback takes precedence;
    // OrderHook is the fallback a subclass can override.
    default:
        if (orderCallback != nullptr)
            children->Sort([this](Transform* a, Transform* b) { return orderCallback->Invoke(a, b); });
        else
            OrderHook(children);
        break;
    }
    return children;
}

// The index counts in the sorted order, without inactive children when skipInactive is set. An
// index out of range gives null. Each call gathers and sorts the children anew, so loops do better
// to keep one ChildList.
Transform* KitGrid::ChildAt(int32_t index)
{
    Children* children = ChildList();
    return index >= 0 && index < children->count ? children->GetAt(index) : nullptr;
}

int32_t KitGrid::IndexOfChild(Transform* child)
{
    return ChildList()->IndexOf(child);
}

void KitGrid::AppendChild(Transform* child, bool)
{
    if (!KitAlive(child))
        return;
    child->set_parent(get_transform());
    PlaceChildren(ChildList());
}

// Only the list loses the transform; its parent stays the same. Unless the caller moves it
// elsewhere, the next Arrange gives it a cell again.
bool KitGrid::DetachChild(Transform* child)
{
    Children* children = ChildList();
    if (!children->Remove(child))
        return false;
    PlaceChildren(children);
    return true;
}

void KitGrid::InitGrid()
{
    initDone = true;
    parentPanel = KestrumEngine::FindComponentUpwards<KitPanel>(get_gameObject());
}

void KitGrid::Arrange()
{
    if (KestrumEngine::Application::get_isPlaying() && !initDone && ZindleTools::GetActive(get_gameObject()))
        InitGrid();
    // Converts the old flag once and then clears it. An order that was already chosen wins over
    // the flag.
    if (legacySorted)
    {
        legacySorted = false;
        if (childOrder == static_cast<int32_t>(GridOrder::Unsorted))
            childOrder = static_cast<int32_t>(GridOrder::ByName);
    }
    PlaceChildren(ChildList());
    if (clampToPanel)
        ClampToPanel();
    if (System::Action* done = afterLayout)
        done->Invoke();
}

// Here x counts along a line and y counts the lines, whichever way the lines run. With perLine 3
// and cells of 200, the child at index 5 has x 2 and y 1: RowsFirst puts it at (400, -200),
// ColumnsFirst at (200, -400).
void KitGrid::PlaceChildren(Children* children)
{
    layoutPending = false;
    const auto axis = static_cast<GridAxis>(layoutAxis);
    const bool springs = springMove && KestrumEngine::Application::get_isPlaying();
    int32_t x = 0;
    int32_t y = 0;
    int32_t maxX = 0;
    int32_t maxY = 0;
    for (int32_t i = 0; i < children->count; ++i)
    {
        Transform* child = children->GetAt(i);
        Vector3 place = child->get_localPosition();
        if (axis == GridAxis::SnapToCells)
        {
            place.x = SnapToRaster(place.x, cellSizeX);
            place.y = SnapToRaster(place.y, cellSizeY);
        }
        else if (axis == GridAxis::ColumnsFirst)
            place = Vector3(cellSizeX * static_cast<float>(y), -cellSizeY * static_cast<float>(x), place.z);
        else
            place = Vector3(cellSizeX * static_cast<float>(x), -cellSizeY * static_cast<float>(y), place.z);
        if (springs)
        {
            KitSpringPosition* spring = KitSpringPosition::Begin(child->get_gameObject(), place, kGridSpringStrength);
            spring->ignoreTimeScale = true;
            spring->updateScrollView = true;
        }
        else
            child->set_localPosition(place);
        // Taken before x and y advance, so a last line that is exactly full does not count an
        // empty one after it: six children with perLine 3 give maxY 1.
        maxX = maxX > x ? maxX : x;
        maxY = maxY > y ? maxY : y;
        // With perLine 0 the second test fails each time, so x keeps growing and all children stay
        // on one line.
        if (++x >= perLine && perLine > 0)
        {
            x = 0;
            ++y;
        }
    }
    if (gridPivot == 0)
        return;
    const Vector2 fraction = KitMath::PivotToFraction(gridPivot);
    // In ColumnsFirst x counts downwards, so the two maxima swap places when the spans are worked
    // out.
    const bool columns = axis == GridAxis::ColumnsFirst;
    const float spanX = static_cast<float>(columns ? maxY : maxX) * cellSizeX;
    const float spanY = static_cast<float>(columns ? maxX : maxY) * cellSizeY;
    // Shifts the block so that the pivot lands on the grid's origin. Three columns and two rows of
    // 200 span 400 by 200; a fraction of (0.5, 0.5) gives dx 200 and dy -100, which moves the
    // first cell from (0, 0) to (-200, 100).
    const float dx = Mathf::Lerp(0.0f, spanX, fraction.x);
    const float dy = Mathf::Lerp(-spanY, 0.0f, fraction.y);
    Transform* own = get_transform();
    for (int32_t i = 0; i < own->get_childCount(); ++i)
    {
        Transform* child = own->GetChild(i);
        // A child on a running spring has its target shifted instead of its position, or the
        // spring would carry it to the cell without the pivot shift.
        if (auto* spring = child->GetComponent<KitSpringPosition>(); KitAlive(spring) && spring->get_enabled())
        {
            spring->target.x -= dx;
            spring->target.y -= dy;
            continue;
        }
        const Vector3 position = child->get_localPosition();
        child->set_localPosition(Vector3(position.x - dx, position.y - dy, position.z));
    }
}

// Does nothing until InitGrid has found a panel. The bounds are taken relative to the grid's
// parent, and the scroll bars are synced afterwards because the grid may have moved.
void KitGrid::ClampToPanel()
{
    if (!KitAlive(parentPanel))
        return;
    Transform* own = get_transform();
    parentPanel->KeepInside(own, KitMath::LocalWidgetBounds(own->get_parent(), own, false), true);
    if (auto* view = parentPanel->get_gameObject()->GetComponent<KitScrollView>(); KitAlive(view))
        view->SyncBars(true);
}

// Springs are switched off for the first layout, so the children stand in their cells at once
// instead of sliding in, and the setting is restored afterwards.
void KitGrid::Start()
{
    if (!initDone)
        InitGrid();
    const bool springs = springMove;
    springMove = false;
    Arrange();
    springMove = springs;
    set_enabled(false);
}

void KitGrid::Update()
{
    Arrange();
    set_enabled(false);
}

CORVANE_DEFINE_ENUM(GridAxis, WidgetKitAssembly, "", "GridAxis", corvane::kClassPublic, CORVANE_ENUM_VALUE(RowsFirst),
                    CORVANE_ENUM_VALUE(ColumnsFirst), CORVANE_ENUM_VALUE(SnapToCells))
CORVANE_DEFINE_ENUM(GridOrder, WidgetKitAssembly, "", "GridOrder", corvane::kClassPublic, CORVANE_ENUM_VALUE(Unsorted),
                    CORVANE_ENUM_VALUE(ByName), CORVANE_ENUM_VALUE(ByX), CORVANE_ENUM_VALUE(ByY),
                    CORVANE_ENUM_VALUE(ByCallback))
CORVANE_DEFINE_CLASS(
    KitGrid, WidgetKitAssembly, "", "KitGrid", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/Interaction/Grid")),
    CORVANE_FIELD(layoutAxis, corvane::kFieldPublic), CORVANE_FIELD(childOrder, corvane::kFieldPublic),
    CORVANE_FIELD(gridPivot, corvane::kFieldPublic), CORVANE_FIELD(perLine, corvane::kFieldPublic),
    CORVANE_FIELD(cellSizeX, corvane::kFieldPublic), CORVANE_FIELD(cellSizeY, corvane::kFieldPublic),
    CORVANE_FIELD(springMove, corvane::kFieldPublic), CORVANE_FIELD(skipInactive, corvane::kFieldPublic),
    CORVANE_FIELD(clampToPanel, corvane::kFieldPublic), CORVANE_FIELD(afterLayout, corvane::kFieldPublic),
    CORVANE_FIELD(orderCallback, corvane::kFieldPublic), CORVANE_FIELD(legacySorted, corvane::kFieldPublic),
    CORVANE_FIELD(layoutPending, corvane::kFieldPublic | corvane::kFieldNotSerialized),
    CORVANE_FIELD(parentPanel, corvane::kFieldPublic | corvane::kFieldNotSerialized),
    CORVANE_FIELD(initDone, corvane::kFieldPublic | corvane::kFieldNotSerialized), CORVANE_METHOD(InitGrid),
    CORVANE_METHOD(Arrange), CORVANE_METHOD(PlaceChildren), CORVANE_METHOD(OrderHook),
    CORVANE_METHOD(Start, corvane::kMethodPrivate), CORVANE_METHOD(Update, corvane::kMethodPrivate),
    CORVANE_METHOD(AppendChild), CORVANE_METHOD(ChildAt), CORVANE_METHOD(ChildList), CORVANE_METHOD(ClampToPanel),
    CORVANE_METHOD(DetachChild), CORVANE_METHOD(IndexOfChild), CORVANE_METHOD(set_RelayoutNow))

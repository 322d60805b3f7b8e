/*
 * Collects and sorts the children, measures each one, sizes columns and rows from those
 * measurements, and then positions every collected child. A request only sets a flag and enables
 * the component; the next Update runs LayOut and disables it again, so several requests in one
 * frame cost one layout. LayOut may also be called directly, even before Start. After placing, it
 * can keep the grid inside its panel, and it ends by invoking the callback.
 */
#include "WidgetKit/Widgets/KitTable.h"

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
#include "WidgetKit/Tweens/KitTweenSize.h"
#include "WidgetKit/WidgetKitAssembly.h"
#include "WidgetKit/Widgets/KitScrollView.h"
#include "WidgetKit/Widgets/KitSpringPosition.h"

#include <vector>

using KestrumEngine::Bounds;
using KestrumEngine::Mathf;
using KestrumEngine::Transform;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

namespace
{
// A width tween asks the nearest table above it to lay out again at each step.
struct TweenTableHook
{
    // Constructing the static object below installs the hook during static initialisation, before
    // any tween runs.
    TweenTableHook()
    {
        KitTweenWidth::requestTableLayout = [](KestrumEngine::GameObject* object,
                                               KestrumEngine::CorvaneBehaviour*& table) {
            // The caller's reference serves as a cache: the search upwards happens only while it
            // holds no living table. The later cast relies on that slot holding nothing but a
            // KitTable.
            if (!KitAlive(table))
                table = KestrumEngine::FindComponentUpwards<KitTable>(object);
            if (!KitAlive(table))
                return false;
            static_cast<KitTable*>(table)->set_layoutRequested(true);
            return true;
        };
    }
} s_TweenTableHook;

// Columns and rows start from this box, so the origin is always part of them. A child reaching
// from x 10 to 60 makes its column 60 wide, not 50.
Bounds EmptyAtOrigin()
{
    return Bounds(Vector3::get_zero(), Vector3::get_zero());
}

int32_t CompareByName(Transform* a, Transform* b)
{
    return corvane::String::Compare(a->get_name(), b->get_name());
}

int32_t CompareByX(Transform* a, Transform* b)
{
    const float ax = a->get_localPosition().x;
    const float bx = b->get_localPosition().x;
    // Compares instead of subtracting, since a difference such as 0.4 would become 0 as an
    // integer.
    return ax < bx ? -1 : (ax > bx ? 1 : 0);
}

// Larger y comes first, so the order runs from top to bottom.
int32_t CompareByYDescending(Transform* a, Transform* b)
{
    const float ay = a->get_localPosition().y;
    const float by = b->get_localPosition().y;
    return ay > by ? -1 : (ay < by ? 1 : 0);
}
}

void KitTable::set_layoutRequested(bool value)
{
    if (!value)
        return;
    layoutPending = true;
    // Start and Update leave the component disabled, and without enabling it no Update would come
    // to serve the flag.
    set_enabled(true);
}

// Subclasses can override this to supply their own order; here it sorts by name.
void KitTable::OrderChildren(Children* children)
{
    children->Sort(CompareByName);
}

KitTable::Children* KitTable::CollectChildren()
{
    Children* children = Children::New();
    Transform* own = get_transform();
    for (int32_t i = 0; i < own->get_childCount(); ++i)
    {
        Transform* child = own->GetChild(i);
        // Dead and inactive children are dropped only when skipInactive is set; otherwise each
        // child gets a cell.
        if (skipInactive && (!KitAlive(child) || !ZindleTools::GetActive(child->get_gameObject())))
            continue;
        children->Add(child);
    }
    switch (ordering)
    {
    case Ordering::ChildOrder: break;
    case Ordering::ByName: children->Sort(CompareByName); break;
    case Ordering::ByX: children->Sort(CompareByX); break;
    case Ordering::ByYDescending: children->Sort(CompareByYDescending); break;
    // Reached by the custom ordering and by any value outside the enum.
    default:
        if (customOrder != nullptr)
            children->Sort([this](Transform* a, Transform* b) { return customOrder->Invoke(a, b); });
        else
            OrderChildren(children);
        break;
    }
    return children;
}

void KitTable::Prepare()
{
    initialised = true;
    hostPanel = KestrumEngine::FindComponentUpwards<KitPanel>(get_gameObject());
}

void KitTable::LayOut()
{
    // A direct call may come before Start, and the panel is needed below. Outside play mode no
    // panel is looked up.
    if (KestrumEngine::Application::get_isPlaying() && !initialised && ZindleTools::GetActive(this))
        Prepare();
    layoutPending = false;
    Children* children = CollectChildren();
    if (children->count > 0)
        PlaceInGrid(children);
    if (stayInPanel && KitAlive(hostPanel))
    {
        Transform* own = get_transform();
        // The bounds are measured in the parent's space, after the children have their new places.
        hostPanel->KeepInside(own, KitMath::LocalWidgetBounds(own->get_parent(), own, false), true);
        if (auto* view = hostPanel->get_gameObject()->GetComponent<KitScrollView>(); KitAlive(view))
            view->SyncBars(true);
    }
    // Invoked even when there was no child to place.
    if (System::Action* laidOut = onLaidOut)
        laidOut->Invoke();
}

// Works in two passes, because a column's width is known only after all its children have been
// measured. In both, i is the column and j the row. With columnCount at 0 or less, ++i never
// equals it, so everything stays in row 0.
void KitTable::PlaceInGrid(Children* children)
{
    const int32_t count = children->count;
    const int32_t columns = columnCount > 0 ? columnCount : count;
    // Rounds up with room to spare: 7 children in 3 columns give 3 rows, and 6 also give 3, the
    // last one unused.
    const int32_t rows = columnCount > 0 ? count / columnCount + 1 : 1;
    std::vector<Bounds> cells(static_cast<size_t>(count));
    std::vector<Bounds> columnBoxes(static_cast<size_t>(columns), EmptyAtOrigin());
    std::vector<Bounds> rowBoxes(static_cast<size_t>(rows), EmptyAtOrigin());
    for (int32_t n = 0, i = 0, j = 0; n < count; ++n)
    {
        Transform* child = children->GetAt(n);
        Bounds box = KitMath::LocalWidgetBounds(child, child, !skipInactive);
        const Vector3 scale = child->get_localScale();
        // The box is measured in the child's own space; scaling its corners brings it to the size
        // it has in the table. The child's rotation does not enter.
        box.SetCorners(Vector3::Scale(box.get_min(), scale), Vector3::Scale(box.get_max(), scale));
        cells[n] = box;
        columnBoxes[i].GrowToInclude(box);
        rowBoxes[j].GrowToInclude(box);
        if (++i == columnCount)
        {
            i = 0;
            ++j;
        }
    }
    const Vector2 pivotAt = KitMath::PivotToFraction(cellAnchor);
    float xOffset = 0.0f;
    float yOffset = 0.0f;
    for (int32_t n = 0, i = 0, j = 0; n < count; ++n)
    {
        Transform* child = children->GetAt(n);
        const Bounds& box = cells[n];
        const Vector3 size = box.get_size();
        const Vector3 column = columnBoxes[i].get_size();
        const Vector3 row = rowBoxes[j].get_size();
        const Vector3 extents = box.get_extents();
        const Vector3 centre = box.get_center();
        // Puts the box's left edge at the offset, then moves it by the anchor's share of the free
        // width. For a centred child 60 wide in a column of 100, with fraction 0.5, spacing 5 and
        // offset 0, x is 30 + 20 + 5 = 55. The next column starts at 110.
        const float x = xOffset + extents.x - centre.x - Mathf::Lerp(0.0f, size.x - column.x, pivotAt.x) + spacing.x;
        // Growing downwards, fraction 1 keeps the child at the top of its row and 0 lowers it by
        // the free height. A centred child 20 tall in a row of 40 lands at -10 or -30 before
        // spacing.
        const float y =
            growth == 1 ? yOffset + extents.y - centre.y - Mathf::Lerp(0.0f, size.y - row.y, pivotAt.y) + spacing.y
                        : -yOffset - extents.y - centre.y + Mathf::Lerp(size.y - row.y, 0.0f, pivotAt.y) - spacing.y;
        child->set_localPosition(Vector3(x, y, child->get_localPosition().z));
        xOffset += column.x + 2.0f * spacing.x;
        if (++i == columnCount)
        {
            i = 0;
            ++j;
            xOffset = 0.0f;
            // The row size was read before j moved on, so this adds the height of the row just
            // finished.
            yOffset += row.y + 2.0f * spacing.y;
        }
    }
    if (anchorPoint != 0)
        ShiftToAnchor();
}

// Moves the children, not the table itself. A grid of 200 by 100 with fraction 0.5 on both axes
// gives fx 100 and fy -50, so children go 100 left and 50 up.
void KitTable::ShiftToAnchor()
{
    const Vector2 pivotAt = KitMath::PivotToFraction(anchorPoint);
    Transform* own = get_transform();
    const Vector3 size = KitMath::LocalWidgetBounds(own, own, false).get_size();
    const float fx = Mathf::Lerp(0.0f, size.x, pivotAt.x);
    const float fy = Mathf::Lerp(-size.y, 0.0f, pivotAt.y);
    for (int32_t i = 0; i < own->get_childCount(); ++i)
    {
        Transform* child = own->GetChild(i);
        // For a child with a living spring only the spring's target is shifted; its position is
        // not written here.
        if (auto* spring = child->GetComponent<KitSpringPosition>(); KitAlive(spring))
        {
            spring->target.x -= fx;
            spring->target.y -= fy;
            continue;
        }
        const Vector3 position = child->get_localPosition();
        child->set_localPosition(Vector3(position.x - fx, position.y - fy, position.z));
    }
}

void KitTable::Start()
{
    Prepare();
    LayOut();
    set_enabled(false);
}

void KitTable::Update()
{
    if (layoutPending)
        LayOut();
    // Disables even without a pending request, so enabling the component by hand costs just one
    // update.
    set_enabled(false);
}

CORVANE_DEFINE_ENUM(KitTable::Ordering, WidgetKitAssembly, "", "KitTable.Ordering", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(ChildOrder), CORVANE_ENUM_VALUE(ByName), CORVANE_ENUM_VALUE(ByX),
                    CORVANE_ENUM_VALUE(ByYDescending), CORVANE_ENUM_VALUE(Custom))
CORVANE_DEFINE_CLASS(
    KitTable, WidgetKitAssembly, "", "KitTable", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/Interaction/Table")),
    CORVANE_FIELD(columnCount, corvane::kFieldPublic), CORVANE_FIELD(growth, corvane::kFieldPublic),
    CORVANE_FIELD(ordering, corvane::kFieldPublic), CORVANE_FIELD(anchorPoint, corvane::kFieldPublic),
    CORVANE_FIELD(cellAnchor, corvane::kFieldPublic), CORVANE_FIELD(skipInactive, corvane::kFieldPublic),
    CORVANE_FIELD(stayInPanel, corvane::kFieldPublic), CORVANE_FIELD(spacing, corvane::kFieldPublic),
    CORVANE_FIELD(onLaidOut, corvane::kFieldPublic), CORVANE_FIELD(customOrder, corvane::kFieldPublic),
    CORVANE_FIELD(hostPanel, corvane::kFieldPublic), CORVANE_FIELD(initialised, corvane::kFieldPublic),
    CORVANE_FIELD(layoutPending, corvane::kFieldPublic), CORVANE_METHOD(CollectChildren), CORVANE_METHOD(Prepare),
    CORVANE_METHOD(LayOut), CORVANE_METHOD(Start, corvane::kMethodPrivate),
    CORVANE_METHOD(Update, corvane::kMethodPrivate), CORVANE_METHOD(OrderChildren), CORVANE_METHOD(set_layoutRequested))

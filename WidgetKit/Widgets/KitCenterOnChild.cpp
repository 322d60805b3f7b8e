/*
 * Keeps one child of a scroll view's content centred. Start, a later enable and the end of a drag
 * lead to RecenterNow, which picks the active child nearest a point shifted by the remaining
 * momentum, lets PageFlipped swap it for a neighbour and hands it to CentreOn, which starts a
 * spring on the panel. FindScrollView must succeed before that, as it sets hostScrollView and
 * hooks the drag callbacks. KitCenterOnClick, on an item, uses the same CentreOn or, with no
 * centring component above, springs the panel itself.
 */
#include "WidgetKit/Widgets/KitCenterOnChild.h"

#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Generics/ObjectUtilities.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Input/PointerState.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Input/UICameraCallbacks.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/WidgetKitAssembly.h"
#include "WidgetKit/Widgets/KitGrid.h"
#include "WidgetKit/Widgets/KitProgressBar.h"
#include "WidgetKit/Widgets/KitScrollView.h"
#include "WidgetKit/Widgets/KitSpringPanel.h"
#include "WidgetKit/Widgets/KitWrapContent.h"

#include <algorithm>

using KestrumEngine::GameObject;
using KestrumEngine::Transform;
using KestrumEngine::Vector3;

namespace
{
constexpr float kMomentumDecayStrength = 9.0f;
constexpr float kMomentumDecayStep = 2.0f;
constexpr float kMomentumPickShare = 0.01f;
constexpr char kNoScrollView[] = "KitCenterOnChild needs a KitScrollView on one of its parent objects";
constexpr char kFlipNeedsSortedGrid[] = "Flipping pages needs a KitGrid with a sorting order on the same object";

// Adds the handler to a drag-finished callback, keeping what was there.
void KitCentringHookInto(System::Action*& callback, System::Action* handler)
{
    callback = static_cast<System::Action*>(System::MulticastDelegate::Combine(callback, handler));
}
}

bool KitCenterOnChild::FindScrollView()
{
    // The hooks below are added only when a view is newly found; returning here keeps repeated
    // calls from adding the handler twice.
    if (KitAlive(hostScrollView))
        return true;
    hostScrollView = KestrumEngine::FindComponentUpwards<KitScrollView>(get_gameObject());
    if (!KitAlive(hostScrollView))
    {
        hostScrollView = nullptr;
        KestrumEngine::Debug::LogWarning(corvane::String::New(kNoScrollView), this);
        set_enabled(false);
        return false;
    }
    hostScrollView->centering = this;
    auto* handler = static_cast<System::Action*>(
        System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), this,
                                       *corvane::ClassOf<KitCenterOnChild>().FindMethod("HandleDragFinished", 0)));
    KitCentringHookInto(hostScrollView->onDragComplete, handler);
    for (KitProgressBar* bar : {hostScrollView->horizontalBar, hostScrollView->verticalBar})
    {
        if (KitAlive(bar))
            KitCentringHookInto(bar->dragEnded, handler);
    }
    return true;
}

Vector3 KitCenterOnChild::PanelCentre()
{
    corvane::Array<Vector3>* corners = hostScrollView->get_clipPanel()->get_cornersWorld();
    // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre: (-100, -50) and
    // (300, 150) give (100, 50).
    return Vector3::Lerp((*corners)[0], (*corners)[2], 0.5f);
}

void KitCenterOnChild::RecenterNow()
{
    if (!FindScrollView())
        return;
    Transform* own = get_transform();
    if (!KitAlive(hostScrollView->get_clipPanel()) || own->get_childCount() == 0)
        return;
    const Vector3 centre = PanelCentre();
    // Where the view will come to rest: the momentum still carries it on.
    Vector3 momentum = hostScrollView->get_velocity() * hostScrollView->inertia;
    const Vector3 travel = KitMath::SpringDecay(momentum, kMomentumDecayStrength, kMomentumDecayStep);
    // The content will still move along the travel, so a child about to reach the centre now lies
    // on the opposite side of it, hence the minus sign. A travel of 300 units shifts the point by
    // 3.
    const Vector3 picking = centre - travel * kMomentumPickShare;
    Transform* closest = nullptr;
    float nearest = 0.0f;
    int32_t closestActiveIndex = 0;
    for (int32_t i = 0, active = 0; i < own->get_childCount(); ++i)
    {
        Transform* child = own->GetChild(i);
        // Inactive children neither compete nor count: with A inactive and B and C active, C has
        // index 1.
        if (!child->get_gameObject()->get_activeInHierarchy())
            continue;
        const float distance = (child->get_position() - picking).get_squaredMagnitude();
        if (closest == nullptr || distance < nearest)
        {
            closest = child;
            nearest = distance;
            closestActiveIndex = active;
        }
        ++active;
    }
    // With no active child, closest is still null, and CentreOn then clears centredChild and
    // reports that. The view is sprung to the true centre, not to the shifted picking point.
    CentreOn(PageFlipped(closest, closestActiveIndex), centre);
}

Transform* KitCenterOnChild::PageFlipped(Transform* closest, int32_t activeIndex)
{
    PointerState* pointer = UICamera::activePointer;
    // A flip is considered only when the nearest child is the one already centred; a drag that
    // reached another child has changed the item by itself.
    if (pageFlipDistance <= 0.0f || pointer == nullptr || !KitAlive(centredChild) || closest == nullptr ||
        closest->get_gameObject() != centredChild)
        return closest;
    const Vector3 swipe =
        get_transform()->get_rotation() * Vector3(pointer->movedSincePress.x, pointer->movedSincePress.y, 0.0f);
    const bool horizontal = hostScrollView->AllowsHorizontal();
    const bool vertical = hostScrollView->AllowsVertical();
    const float delta = horizontal && !vertical ? swipe.x : (vertical && !horizontal ? swipe.y : swipe.get_magnitude());
    if (KestrumEngine::Mathf::Abs(delta) <= pageFlipDistance)
        return closest;
    auto* grid = get_gameObject()->GetComponent<KitGrid>();
    if (!KitAlive(grid) || grid->childOrder == static_cast<int32_t>(GridOrder::Unsorted))
    {
        KestrumEngine::Debug::LogWarning(corvane::String::New(kFlipNeedsSortedGrid), this);
        return closest;
    }
    KitGrid::Children* ordered = grid->ChildList();
    const int32_t last = ordered->count - 1;
    if (last < 0)
        return closest;
    const bool wraps = KitAlive(get_gameObject()->GetComponent<KitWrapContent>());
    int32_t index = activeIndex;
    // With a distance of 50, a delta of 80 goes from index 2 to 1, and -80 goes from 2 to 3 if
    // there is such an item. At either end a KitWrapContent on this object continues from the
    // other end; without one the index stays put.
    if (delta > pageFlipDistance)
        index = index > 0 ? index - 1 : (wraps ? last : 0);
    else
        index = index < last ? index + 1 : (wraps ? 0 : last);
    // The index was counted over the children while the limit comes from the grid's list, so the
    // two can disagree; the clamp keeps the access inside the list.
    return ordered->GetAt(std::clamp(index, 0, last));
}

void KitCenterOnChild::CentreOn(Transform* child)
{
    if (KitAlive(hostScrollView) && KitAlive(hostScrollView->get_clipPanel()))
        CentreOn(child, PanelCentre());
}

void KitCenterOnChild::CentreOn(Transform* child, Vector3 panelCentre)
{
    KitPanel* panel = KitAlive(hostScrollView) ? hostScrollView->get_clipPanel() : nullptr;
    if (KitAlive(child) && KitAlive(panel))
    {
        centredChild = child->get_gameObject();
        Transform* panelTransform = panel->get_transform();
        // Both points are taken into the panel's space, so the offset tells how far the child lies
        // from the centre. The panel moves the opposite way: a child 120 to the right, with the
        // panel at x 30, gives a target x of -90.
        Vector3 offset = panelTransform->InverseTransformPoint(child->get_position()) -
                         panelTransform->InverseTransformPoint(panelCentre);
        if (!hostScrollView->AllowsHorizontal())
            offset.x = 0.0f;
        if (!hostScrollView->AllowsVertical())
            offset.y = 0.0f;
        offset.z = 0.0f;
        KitSpringPanel* spring =
            KitSpringPanel::Begin(panel->get_gameObject(), panelTransform->get_localPosition() - offset, springRate);
        // Assigned even when null, so that a hook from an earlier spring is not kept.
        if (KitAlive(spring))
            spring->finishedHook = onSpringDone;
    }
    else
    {
        centredChild = nullptr;
    }
    // Called right after the spring is begun, not when it comes to rest, and with null when there
    // was nothing to centre.
    if (onCentered != nullptr)
        onCentered->Invoke(centredChild);
}

void KitCenterOnChild::HandleDragFinished()
{
    // The handler stays hooked while the component is disabled, so a drag that ends then has to be
    // ignored here.
    if (get_enabled())
        RecenterNow();
}

void KitCenterOnChild::OnEnable()
{
    if (!KitAlive(hostScrollView))
        return;
    hostScrollView->centering = this;
    RecenterNow();
}

void KitCenterOnChild::OnDisable()
{
    if (KitAlive(hostScrollView))
        hostScrollView->centering = nullptr;
}

void KitCenterOnChild::OnValidate()
{
    // PageFlipped treats zero and below as switched off, so a negative entry such as -40 becomes
    // 40.
    pageFlipDistance = KestrumEngine::Mathf::Abs(pageFlipDistance);
}

// The view is not serialized: if it came back already set, FindScrollView would return early and
// never hook the drag callbacks.
CORVANE_DEFINE_CLASS(
    KitCenterOnChild, WidgetKitAssembly, "", "KitCenterOnChild", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>(
        "Zindle/Interaction/Center Scroll View on Child")),
    CORVANE_FIELD(springRate, corvane::kFieldPublic), CORVANE_FIELD(pageFlipDistance, corvane::kFieldPublic),
    CORVANE_FIELD(onSpringDone, corvane::kFieldPublic), CORVANE_FIELD(onCentered, corvane::kFieldPublic),
    CORVANE_FIELD(hostScrollView, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(centredChild, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_METHOD(Start, corvane::kMethodPrivate), CORVANE_METHOD(OnEnable, corvane::kMethodPrivate),
    CORVANE_METHOD(OnDisable, corvane::kMethodPrivate), CORVANE_METHOD(OnValidate, corvane::kMethodPrivate),
    CORVANE_METHOD(RecenterNow), CORVANE_METHOD(HandleDragFinished),
    CORVANE_METHOD_NAMED(
        "CentreOn", static_cast<void (KitCenterOnChild::*)(KestrumEngine::Transform*)>(&KitCenterOnChild::CentreOn)),
    CORVANE_METHOD_NAMED("CentreOn",
                         static_cast<void (KitCenterOnChild::*)(KestrumEngine::Transform*, KestrumEngine::Vector3)>(
                             &KitCenterOnChild::CentreOn)))

namespace
{
constexpr float kClickSpringStrength = 6.0f;
}

void KitCenterOnClick::OnPointerClick()
{
    auto* centring = KestrumEngine::FindComponentUpwards<KitCenterOnChild>(get_gameObject());
    auto* panel = KestrumEngine::FindComponentUpwards<KitPanel>(get_gameObject());
    if (KitAlive(centring))
    {
        // A disabled centring component still ends the click here; the panel is not sprung in its
        // place.
        if (centring->get_enabled())
            centring->CentreOn(get_transform());
        return;
    }
    if (!KitAlive(panel) || panel->clipMode == KitClipMode::Unclipped)
        return;
    auto* view = panel->get_gameObject()->GetComponent<KitScrollView>();
    if (!KitAlive(view))
        return;
    Transform* panelTransform = panel->get_transform();
    // For an unscaled, unrotated panel, negating the item's position within it brings the item to
    // the origin of the panel's parent: an item at (150, -40) asks for (-150, 40). A view that
    // only scrolls sideways then keeps its current y.
    Vector3 target = -panelTransform->InverseTransformPoint(get_transform()->get_position());
    const Vector3 current = panelTransform->get_localPosition();
    if (!view->AllowsHorizontal())
        target.x = current.x;
    if (!view->AllowsVertical())
        target.y = current.y;
    KitSpringPanel::Begin(panel->get_gameObject(), target, kClickSpringStrength);
}

CORVANE_DEFINE_CLASS(KitCenterOnClick, WidgetKitAssembly, "", "KitCenterOnClick", corvane::kClassPublic,
                     corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>(
                         "Zindle/Interaction/Center Scroll View on Click")),
                     CORVANE_METHOD(OnPointerClick, corvane::kMethodPrivate))

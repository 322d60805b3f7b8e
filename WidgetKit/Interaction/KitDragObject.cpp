/*
 * Moves a target by pointer drag or wheel, and resizes a widget by dragging a corner. For
 * KitDragObject a press halts earlier motion and fixes a plane, and each drag move intersects the
 * pointer's ray with it and passes the offset to MoveBy. Drags and wheel steps also feed inertia,
 * which LateUpdate spends once the pointer is up, until StopMotion clears it. If keepInsidePanel
 * is set, contentBounds must follow the target, because the panel's KeepInside judges by them.
 * KitDragResize keeps its start state and works out the size afresh from it on each move.
 */
#include "WidgetKit/Interaction/KitDragObject.h"

#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Core/UnscaledClock.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/Kernel/KitWidget.h"
#include "WidgetKit/WidgetKitAssembly.h"
#include "WidgetKit/Widgets/KitScrollView.h"
#include "WidgetKit/Widgets/KitSpringPosition.h"

using KestrumEngine::Mathf;
using KestrumEngine::Transform;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

namespace
{
// The engine's nearest whole number, halves to even.
float WholeUnits(float value)
{
    // For example, 2.5 becomes 2 and 3.5 becomes 4.
    return Mathf::Round(value);
}
}

// OnDragMove uses moveTarget without further checks on the strength of this test.
bool KitDragObject::CanHandle()
{
    return get_enabled() && ZindleTools::GetActive(get_gameObject()) && KitAlive(moveTarget);
}

void KitDragObject::OnEnable()
{
    // A nonzero legacyWheelFactor replaces wheelMotion: 0.5 with an axisScale of (1, 0, 0) gives
    // (0.5, 0, 0). It is then zeroed, so that later enabling leaves wheelMotion alone.
    if (legacyWheelFactor != 0.0f)
    {
        wheelMotion = axisScale * legacyWheelFactor;
        legacyWheelFactor = 0.0f;
    }
    if (!KitAlive(contentArea) && KitAlive(moveTarget) && KestrumEngine::Application::get_isPlaying())
    {
        if (auto* widget = moveTarget->get_gameObject()->GetComponent<KitWidget>(); KitAlive(widget))
            contentArea = widget;
    }
}

// The search starts at the target's parent, so a panel on the target itself does not limit it. If
// none is found, keepInsidePanel is switched off, and callers must test it again afterwards.
void KitDragObject::FindLimitPanel()
{
    limitPanel = KitAlive(moveTarget) ? KitPanel::FindFor(moveTarget->get_parent()) : nullptr;
    if (!KitAlive(limitPanel))
    {
        limitPanel = nullptr;
        keepInsidePanel = false;
        return;
    }
    // Moves under a panel go towards targetPosition: start it where the target is, not at
    // wherever an earlier move without a panel left it.
    targetPosition = moveTarget->get_position();
}

// Measures in the panel's local space and needs a live limitPanel.
void KitDragObject::MeasureContent()
{
    Transform* panelTransform = limitPanel->get_transform();
    if (KitAlive(contentArea))
    {
        corvane::Array<Vector3>* corners = contentArea->get_cornersWorld();
        const Vector3 first = panelTransform->InverseTransformPoint((*corners)[0]);
        // Starts as a point on the first corner and not at the origin: corners from x 100 to 300
        // give exactly that range, where starting from zero would stretch it to 0 to 300.
        contentBounds = KestrumEngine::Bounds(first, Vector3(0.0f, 0.0f, 0.0f));
        for (size_t i = 1; i < 4; ++i)
            contentBounds.Encapsulate(panelTransform->InverseTransformPoint((*corners)[i]));
    }
    else
    {
        contentBounds = KitMath::LocalWidgetBounds(panelTransform, moveTarget);
    }
}

void KitDragObject::StopMotion()
{
    if (KitAlive(moveTarget))
    {
        const Vector3 place = moveTarget->get_localPosition();
        moveTarget->set_localPosition(Vector3(WholeUnits(place.x), WholeUnits(place.y), WholeUnits(place.z)));
        // Read back after the rounding, so that the next MoveBy continues from where the target
        // really stands.
        targetPosition = moveTarget->get_position();
    }
    else
    {
        targetPosition = Vector3(0.0f, 0.0f, 0.0f);
    }
    inertia = Vector3(0.0f, 0.0f, 0.0f);
    // Left alone, the remaining wheel motion would flow into inertia on the next LateUpdate and
    // start the target moving again.
    wheelScroll = Vector3(0.0f, 0.0f, 0.0f);
}

// An active spring would pull the target towards its own goal, against the drag or the inertia.
void KitDragObject::StopSpring()
{
    if (!KitAlive(moveTarget))
        return;
    if (auto* spring = moveTarget->get_gameObject()->GetComponent<KitSpringPosition>(); KitAlive(spring))
        spring->set_enabled(false);
}

// Takes an offset in world space. Without a panel the target moves freely; with one it is shown at
// whole local units.
void KitDragObject::MoveBy(Vector3 delta)
{
    if (!KitAlive(moveTarget))
        return;
    if (!KitAlive(limitPanel))
    {
        moveTarget->set_position(moveTarget->get_position() + delta);
        targetPosition = moveTarget->get_position();
        return;
    }
    // The sum is kept unrounded and only the shown position is rounded. At equal scales, two moves
    // of 0.4 from 0 show 0 and then 1 (from 0.8); adding to the rounded position would stay at 0
    // for ever.
    targetPosition = targetPosition + delta;
    moveTarget->set_position(targetPosition);
    const Vector3 place = moveTarget->get_localPosition();
    moveTarget->set_localPosition(Vector3(WholeUnits(place.x), WholeUnits(place.y), place.z));
    if (auto* view = limitPanel->get_gameObject()->GetComponent<KitScrollView>(); KitAlive(view))
        view->SyncBars(true);
}

void KitDragObject::OnPointerPress(bool pressed)
{
    if (!CanHandle())
        return;
    // The first pointer owns the drag: further presses are ignored while isPressed is set, and
    // only a release with the same touchId ends it.
    if (pressed && !isPressed)
    {
        touchId = UICamera::activePointerId;
        dragBegun = false;
        isPressed = true;
        // Comes before MeasureContent, because the rounding can shift the target.
        StopMotion();
        if (keepInsidePanel)
        {
            if (!KitAlive(limitPanel))
                FindLimitPanel();
            // Tested again because FindLimitPanel clears the flag when there is no panel.
            if (keepInsidePanel)
                MeasureContent();
        }
        StopSpring();
        // The drag plane faces the way the panel does, else the way the camera does, else along
        // the world axes.
        Transform* facing = KitAlive(limitPanel)               ? limitPanel->get_transform()
                            : KitAlive(UICamera::activeCamera) ? UICamera::activeCamera->get_transform()
                                                               : nullptr;
        const KestrumEngine::Quaternion rotation =
            facing != nullptr ? facing->get_rotation() : KestrumEngine::Quaternion::get_identity();
        // The plane goes through the point that was hit: with no rotation and a hit at z 0, it is
        // the plane z = 0.
        dragPlane = KestrumEngine::Plane(rotation * Vector3(0.0f, 0.0f, -1.0f), UICamera::lastHitPoint);
    }
    else if (!pressed && isPressed && touchId == UICamera::activePointerId)
    {
        isPressed = false;
        // With InertiaAndSpring the content may pass the panel's edge during the drag, so it is
        // brought back at release. StopMotion then drops the inertia, which would work against
        // that.
        if (keepInsidePanel && dragMotion == KitDragMotion::InertiaAndSpring && KitAlive(limitPanel) &&
            limitPanel->KeepInside(moveTarget, contentBounds, false))
            StopMotion();
    }
}

// Ignores the delta it is given and follows the pointer's ray on dragPlane, so that the target
// keeps pace with the pointer however the camera views it.
void KitDragObject::OnDragMove(Vector2)
{
    if (!isPressed || touchId != UICamera::activePointerId || !CanHandle())
        return;
    PointerState* pointer = UICamera::activePointer;
    if (pointer != nullptr)
        pointer->clickPolicy = ClickPolicy::ClickIfNotMoved;
    if (!KitAlive(UICamera::activeCamera) || pointer == nullptr)
        return;
    const KestrumEngine::Ray ray =
        UICamera::activeCamera->ScreenPointToRay(Vector3(pointer->position.x, pointer->position.y, 0.0f));
    float distance = 0.0f;
    // A miss leaves lastHit unchanged, so the next hit makes up for the whole gap.
    if (!dragPlane.Raycast(ray, distance))
        return;
    const Vector3 hit = ray.PointAt(distance);
    Vector3 offset = hit - lastHit;
    lastHit = hit;
    // On the first move lastHit is still left from an earlier drag, so this move only records the
    // hit and shifts nothing.
    if (!dragBegun)
    {
        dragBegun = true;
        offset = Vector3(0.0f, 0.0f, 0.0f);
    }
    if (offset.x != 0.0f || offset.y != 0.0f)
    {
        // The scale applies along the target's own axes, hence the turn into local space and back.
        // With an axisScale of (1, 0, 0), an unrotated target turns (5, 3, 0) into (5, 0, 0).
        Vector3 local = moveTarget->InverseTransformDirection(offset);
        local = Vector3::Scale(local, axisScale);
        offset = moveTarget->TransformDirection(local);
    }
    if (dragMotion != KitDragMotion::NoInertia)
        inertia = Vector3::Lerp(inertia, inertia + offset * (inertiaAmount * 0.01f), 0.67f);
    const Vector3 before = moveTarget->get_localPosition();
    MoveBy(offset);
    if (keepInsidePanel && KitAlive(limitPanel))
    {
        // Shifts the bounds by what the target really moved, which differs from offset through the
        // rounding in MoveBy. This saves measuring the content on each move.
        contentBounds.set_center(contentBounds.get_center() + (moveTarget->get_localPosition() - before));
        if (dragMotion != KitDragMotion::InertiaAndSpring && limitPanel->KeepInside(moveTarget, contentBounds, true))
            StopMotion();
    }
}

// Only stores the step; LateUpdate applies it. Its subtraction there cancels the minus here, so a
// positive delta pushes along wheelMotion.
void KitDragObject::OnScrollBy(float delta)
{
    if (!get_enabled() || !ZindleTools::GetActive(get_gameObject()))
        return;
    wheelScroll = wheelScroll - wheelMotion * (delta * 0.05f);
}

void KitDragObject::LateUpdate()
{
    if (!KitAlive(moveTarget))
        return;
    const float delta = UnscaledClock::get_DeltaTime();
    inertia = inertia - wheelScroll;
    // The stored step shrinks towards zero while each frame feeds part of it to inertia, which
    // spreads one wheel step over several frames.
    wheelScroll = KitMath::SpringApproach(wheelScroll, Vector3(0.0f, 0.0f, 0.0f), 20.0f, delta);
    if (inertia.get_magnitude() < kStillInertia)
        return;
    if (isPressed)
    {
        // While pressed the pointer alone moves the target and inertia merely fades, so holding
        // still before the release leaves little or no throw.
        KitMath::SpringDecay(inertia, 9.0f, delta);
        return;
    }
    if (!KitAlive(limitPanel))
        FindLimitPanel();
    // SpringDecay both yields this frame's movement and reduces inertia.
    MoveBy(KitMath::SpringDecay(inertia, 9.0f, delta));
    if (keepInsidePanel && KitAlive(limitPanel))
    {
        // The target has just moved without contentBounds following, so they are measured again
        // before KeepInside uses them.
        MeasureContent();
        if (limitPanel->KeepInside(moveTarget, contentBounds, dragMotion == KitDragMotion::NoInertia))
            StopMotion();
        else
            StopSpring();
    }
    KitMath::SpringDecay(inertia, 9.0f, delta);
    // Ends the coasting on whole units once the rest is too small to matter.
    if (inertia.get_magnitude() < kStillInertia)
        StopMotion();
}

void KitDragResize::OnDragStart()
{
    if (!KitAlive(resizeTarget))
        return;
    corvane::Array<Vector3>* corners = resizeTarget->get_cornersWorld();
    // Three corners define the widget's own plane, so the resize also works on a tilted widget.
    grabPlane = KestrumEngine::Plane((*corners)[0], (*corners)[1], (*corners)[3]);
    const KestrumEngine::Ray ray = UICamera::get_pointerRay();
    float distance = 0.0f;
    if (!grabPlane.Raycast(ray, distance))
        return;
    grabPoint = ray.PointAt(distance);
    startLocalPosition = resizeTarget->get_transform()->get_localPosition();
    startWidth = resizeTarget->get_width();
    startHeight = resizeTarget->get_height();
    // Set last: if the ray misses the plane, the return above comes before any start value is
    // stored.
    isResizing = true;
}

void KitDragResize::OnDragMove(Vector2)
{
    if (!isResizing || !KitAlive(resizeTarget))
        return;
    const KestrumEngine::Ray ray = UICamera::get_pointerRay();
    float distance = 0.0f;
    if (!grabPlane.Raycast(ray, distance))
        return;
    Transform* transform = resizeTarget->get_transform();
    // Each move starts again from the stored state, so rounding and size limits do not build up
    // over the drag.
    transform->set_localPosition(startLocalPosition);
    resizeTarget->set_width(startWidth);
    resizeTarget->set_height(startHeight);
    // Moves the widget on trial by the world offset, so that its parent's transform turns it into
    // a local one.
    transform->set_position(transform->get_position() + (ray.PointAt(distance) - grabPoint));
    // Undoes the widget's rotation to get the offset along its own axes: turned by 90 degrees
    // about z, a local offset of (0, 10, 0) becomes (10, 0, 0).
    const Vector3 local = KestrumEngine::Quaternion::Inverse(transform->get_localRotation()) *
                          (transform->get_localPosition() - startLocalPosition);
    // The trial move was only for measuring and is taken back before the real resize.
    transform->set_localPosition(startLocalPosition);
    KitMath::DragResizeWidget(resizeTarget, grabCorner, local.x, local.y, smallestWidth, smallestHeight, largestWidth,
                              largestHeight);
}

// axisScale and legacyWheelFactor are private but, unlike the drag state, not marked as not
// serialized, because OnEnable and the drag read them as settings.
CORVANE_DEFINE_CLASS(
    KitDragObject, WidgetKitAssembly, "", "KitDragObject", corvane::kClassPublic,
    CORVANE_FIELD(moveTarget, corvane::kFieldPublic), CORVANE_FIELD(limitPanel, corvane::kFieldPublic),
    CORVANE_FIELD(wheelMotion, corvane::kFieldPublic), CORVANE_FIELD(keepInsidePanel, corvane::kFieldPublic),
    CORVANE_FIELD(contentArea, corvane::kFieldPublic), CORVANE_FIELD(dragMotion, corvane::kFieldPublic),
    CORVANE_FIELD(inertiaAmount, corvane::kFieldPublic), CORVANE_FIELD(axisScale, corvane::kFieldPrivate),
    CORVANE_FIELD(legacyWheelFactor, corvane::kFieldPrivate),
    CORVANE_FIELD(dragPlane, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(targetPosition, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(lastHit, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(inertia, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(wheelScroll, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(contentBounds, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(touchId, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(dragBegun, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(isPressed, corvane::kFieldPrivate | corvane::kFieldNotSerialized), CORVANE_METHOD(get_axisScale),
    CORVANE_METHOD(set_axisScale), CORVANE_METHOD(OnEnable, corvane::kMethodPrivate),
    CORVANE_METHOD(OnDisable, corvane::kMethodPrivate), CORVANE_METHOD(OnPointerPress, corvane::kMethodPrivate),
    CORVANE_METHOD(OnDragMove, corvane::kMethodPrivate), CORVANE_METHOD(OnScrollBy, corvane::kMethodPrivate),
    CORVANE_METHOD(LateUpdate, corvane::kMethodPrivate), CORVANE_METHOD(FindLimitPanel), CORVANE_METHOD(MeasureContent),
    CORVANE_METHOD(MoveBy), CORVANE_METHOD(StopMotion), CORVANE_METHOD(StopSpring))
CORVANE_DEFINE_CLASS(
    KitDragResize, WidgetKitAssembly, "", "KitDragResize", corvane::kClassPublic,
    CORVANE_FIELD(resizeTarget, corvane::kFieldPublic), CORVANE_FIELD(grabCorner, corvane::kFieldPublic),
    CORVANE_FIELD(smallestWidth, corvane::kFieldPublic), CORVANE_FIELD(smallestHeight, corvane::kFieldPublic),
    CORVANE_FIELD(largestWidth, corvane::kFieldPublic), CORVANE_FIELD(largestHeight, corvane::kFieldPublic),
    CORVANE_FIELD(grabPlane, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(grabPoint, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(startLocalPosition, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(startWidth, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(startHeight, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(isResizing, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_METHOD(OnDragStart, corvane::kMethodPrivate), CORVANE_METHOD(OnDragMove, corvane::kMethodPrivate),
    CORVANE_METHOD(OnDragEnd, corvane::kMethodPrivate))

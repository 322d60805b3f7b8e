/*
 * Turns pointer and wheel input into movement of the content. HandlePress must come first: it
 * decides whether the view is movable and fixes the plane and hit point from which HandleDrag
 * measures each step. Drags move the content at once and also build up velocity, while HandleWheel
 * merely stores an impulse. After release LateUpdate lets Coast spend both, frame by frame on
 * unscaled time, then clears movable and reports that the view has settled.
 */
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Core/UnscaledClock.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/Widgets/KitCenterOnChild.h"
#include "WidgetKit/Widgets/KitProgressBar.h"
#include "WidgetKit/Widgets/KitScrollView.h"
#include "WidgetKit/Widgets/KitSpringPanel.h"

// The interactive side of the scroll view: press, drag and wheel from the event camera, and the
// per-frame coasting on momentum and wheel impulse until the content settles.

using KestrumEngine::Mathf;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

namespace
{
constexpr float kHeldDamping = 9.0f;
constexpr float kWheelDecay = 20.0f;
constexpr float kWheelPush = 0.05f;
constexpr float kMomentumBlend = 0.67f;
constexpr float kRubberBandFactor = 0.5f;
constexpr float kMovingVelocity = 0.0001f;
constexpr float kSpentWheelImpulse = 0.0001f;

bool ControllerDrivesUI()
{
    return UICamera::activeScheme == InputScheme::ControllerScheme;
}

float RoundWhole(float value)
{
    return static_cast<float>(Mathf::RoundToInt(value));
}
}

void KitScrollView::HandlePress(bool pressed)
{
    if (ControllerDrivesUI())
        return;
    if (deferDragStart && pressed)
    {
        dragBegun = false;
        dragSlack = Vector2(0.0f, 0.0f);
    }
    if (!get_enabled() || !get_gameObject()->get_activeInHierarchy())
        return;
    // Comes before the movable test, so the pointer's id is given back even when the content no
    // longer needs scrolling. Another pointer's release leaves it alone.
    if (!pressed && UICamera::activePointerId == dragTouchId)
        dragTouchId = kNoTouch;
    boundsValid = false;
    movable = NeedsScrolling();
    if (!movable)
        return;
    held = pressed;
    FetchPanel();
    if (pressed)
    {
        velocity = Vector3::get_zero();
        wheelImpulse = 0.0f;
        StopSpring();
        lastHitPoint = UICamera::lastHitPoint;
        // The plane goes through the pressed point and faces along the object's own axis, so drags
        // are measured on the content's surface even when it is rotated.
        dragPlane = KestrumEngine::Plane(ownTransform->get_rotation() * Vector3(0.0f, 0.0f, -1.0f), lastHitPoint);
        if (KitAlive(clipPanel))
        {
            // A press can catch the content in mid-coast at a fractional place; the clip shift and
            // the position are both brought to whole units before the drag starts.
            const Vector2 shift = clipPanel->get_clipShift();
            clipPanel->set_clipShift(Vector2(RoundWhole(shift.x), RoundWhole(shift.y)));
        }
        const Vector3 position = ownTransform->get_localPosition();
        ownTransform->set_localPosition(Vector3(RoundWhole(position.x), RoundWhole(position.y), position.z));
        if (!deferDragStart)
        {
            dragBegun = true;
            dragSlack = Vector2(0.0f, 0.0f);
            Run(onDragBegin);
        }
        return;
    }
    // A centring component decides where the released view comes to rest.
    if (KitAlive(centering))
    {
        // The call ends here with a centring component, so the clamp and the two notices below are
        // passed over.
        centering->RecenterNow();
        return;
    }
    if (KeepsInsidePanel())
        ClampToPanel(releaseMode == ReleaseMode::StopDead, AllowsHorizontal(), AllowsVertical());
    if (dragBegun)
        Run(onDragComplete);
    if (!movable)
        Run(onSettled);
}

Vector3 KitScrollView::RestrictToAxes(Vector3 worldOffset)
{
    // The axes belong to the object, not the world, so the offset is filtered in local space and
    // turned back. With weights (1, 0.5), a local (10, 10, 3) becomes (10, 5, 0).
    Vector3 local = ownTransform->InverseTransformDirection(worldOffset);
    switch (axes)
    {
    case ScrollAxes::Both: local.z = 0.0f; break;
    case ScrollAxes::Vertical:
        local.x = 0.0f;
        local.z = 0.0f;
        break;
    case ScrollAxes::Horizontal:
        local.y = 0.0f;
        local.z = 0.0f;
        break;
    case ScrollAxes::Weighted: local = Vector3(local.x * axisWeights.x, local.y * axisWeights.y, 0.0f); break;
    }
    return ownTransform->TransformDirection(local);
}

void KitScrollView::HandleDrag()
{
    if (ControllerDrivesUI() || !get_enabled() || !get_gameObject()->get_activeInHierarchy() || !movable)
        return;
    PointerState* touch = UICamera::activePointer;
    KestrumEngine::Camera* camera = UICamera::activeCamera;
    if (touch == nullptr || !KitAlive(camera))
        return;
    // The first pointer to drag claims the view until HandlePress sees its release; FadeBars takes
    // a claimed id as a sign of movement.
    if (dragTouchId == kNoTouch)
        dragTouchId = UICamera::activePointerId;
    touch->clickPolicy = ClickPolicy::ClickIfNotMoved;
    if (deferDragStart && !dragBegun)
    {
        dragBegun = true;
        // Leaves out the travel made before the drag began, so the content does not jump. Pressed
        // at x 100 and first dragged at 112, the slack is 12 and the point used is 100; at 115 it
        // is 103.
        dragSlack = touch->movedSincePress;
        Run(onDragBegin);
    }
    FetchPanel();
    const Vector2 point = deferDragStart ? touch->position - dragSlack : touch->position;
    const KestrumEngine::Ray ray = camera->ScreenPointToRay(Vector3(point.x, point.y, 0.0f));
    float distance = 0.0f;
    // On a miss lastHitPoint stays as it was, so the next hit covers the whole distance since the
    // last good one.
    if (!dragPlane.Raycast(ray, distance) || distance <= 0.0f)
        return;
    const Vector3 hit = ray.PointAt(distance);
    Vector3 offset = hit - lastHitPoint;
    lastHitPoint = hit;
    if (offset.x != 0.0f || offset.y != 0.0f || offset.z != 0.0f)
        offset = RestrictToAxes(offset);
    // With an inertia of 35 each step adds 0.35 * 0.67, about 0.23, of its offset to the velocity:
    // 10 units add about 2.3.
    if (releaseMode != ReleaseMode::StopDead)
        velocity = Vector3::Lerp(velocity, velocity + offset * (0.01f * inertia), kMomentumBlend);
    else
        velocity = Vector3::get_zero();
    bool halved = false;
    if (rubberBand && releaseMode == ReleaseMode::MomentumAndSpring && KitAlive(clipPanel))
    {
        const KestrumEngine::Bounds bounds = ContentBounds();
        const Vector3 min = bounds.get_min();
        const Vector3 max = bounds.get_max();
        // Measured before this step is applied. Once the content is more than one unit out of
        // place, it follows the pointer at half speed and the whole velocity is halved, not just
        // this step's share.
        halved = clipPanel->ConstrainShift(Vector2(min.x, min.y), Vector2(max.x, max.y)).get_magnitude() > 1.0f;
    }
    if (halved)
    {
        ShiftWorld(offset * kRubberBandFactor);
        velocity = velocity * kRubberBandFactor;
    }
    else
    {
        ShiftWorld(offset);
    }
    // Without a spring to bring the content back after release, it is held inside the panel at
    // every step.
    if (KeepsInsidePanel() && releaseMode != ReleaseMode::MomentumAndSpring)
        ClampToPanel(true, AllowsHorizontal(), AllowsVertical());
}

void KitScrollView::HandleWheel(float delta)
{
    if (!get_enabled() || !get_gameObject()->get_activeInHierarchy() || wheelSensitivity == 0.0f)
        return;
    StopSpring();
    // LateUpdate clears movable when the view settles, so a wheel turn has to set it again or the
    // impulse would never be spent.
    movable = movable || NeedsScrolling();
    // Turning the wheel back takes effect at once: at a sensitivity of 0.25, an impulse of 0.5
    // followed by a delta of -1 gives -0.25, not 0.25.
    if (Mathf::Sign(wheelImpulse) != Mathf::Sign(delta))
        wheelImpulse = 0.0f;
    wheelImpulse += delta * wheelSensitivity;
}

void KitScrollView::Coast(float deltaTime)
{
    const float push = kWheelPush * wheelImpulse;
    Vector3 local;
    switch (axes)
    {
    case ScrollAxes::Horizontal: local = Vector3(push, 0.0f, 0.0f); break;
    case ScrollAxes::Vertical: local = Vector3(0.0f, push, 0.0f); break;
    case ScrollAxes::Both: local = Vector3(push, push, 0.0f); break;
    case ScrollAxes::Weighted: local = Vector3(push * axisWeights.x, push * axisWeights.y, 0.0f); break;
    }
    // Subtracted, so a positive wheel impulse moves the content towards the negative end of its
    // axes. Done before the shift below, so the push already counts in this frame.
    velocity = velocity - ownTransform->TransformDirection(local);
    wheelImpulse = KitMath::SpringApproach(wheelImpulse, 0.0f, kWheelDecay, deltaTime);
    // The spring only approaches zero: a tiny remainder would stop shrinking and keep the view
    // coasting for ever.
    if (Mathf::Abs(wheelImpulse) < kSpentWheelImpulse)
        wheelImpulse = 0.0f;
    ShiftWorld(KitMath::SpringDecay(velocity, kHeldDamping, deltaTime));
    if (KeepsInsidePanel())
    {
        if (!KitAlive(centering) || !ZindleTools::GetActive(centering))
            ClampToPanel(false, AllowsHorizontal(), AllowsVertical());
        else if (centering->pageFlipDistance != 0.0f)
        {
            // A flipping view stops where the flip put it.
            velocity = Vector3(0.0f, 0.0f, 0.0f);
            wheelImpulse = 0.0f;
        }
        else
        {
            centering->RecenterNow();
        }
    }
    Run(onCoast);
}

void KitScrollView::LateUpdate()
{
    if (!KestrumEngine::Application::get_isPlaying())
        return;
    const float deltaTime = UnscaledClock::get_DeltaTime();
    FetchPanel();
    // Runs before the movable test, because bars must go on fading after the content has settled.
    if (barVisibility != BarVisibility::Always && (KitAlive(horizontalBar) || KitAlive(verticalBar)))
        FadeBars(deltaTime);
    if (!movable)
        return;
    if (held)
    {
        wheelImpulse = 0.0f;
        // The returned movement is dropped, since a held view moves through HandleDrag; the call
        // is there to damp velocity, so a pointer kept still before release throws the content
        // less.
        KitMath::SpringDecay(velocity, kHeldDamping, deltaTime);
        return;
    }
    if (velocity.get_magnitude() > kMovingVelocity || wheelImpulse != 0.0f)
    {
        Coast(deltaTime);
        return;
    }
    wheelImpulse = 0.0f;
    velocity = Vector3::get_zero();
    // While the panel spring is still running, movable stays set and onSettled waits for a later
    // frame. Clearing movable afterwards keeps the notice from repeating every frame.
    if (KitSpringPanel* spring = get_gameObject()->GetComponent<KitSpringPanel>();
        KitAlive(spring) && spring->get_enabled())
        return;
    movable = false;
    Run(onSettled);
}

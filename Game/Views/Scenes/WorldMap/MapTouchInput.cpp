/*
 * Reads the frame's touches, keeps a MapTouch record for each finger that came down on the map,
 * and turns the records into taps, panning and zooming. Update first passes every touch to
 * TouchBegan, TouchMoved or TouchEnded, and then calls ApplyMovement once, which blends the
 * fingers' ground movement into a shared velocity, moves the rig by it and pulls the rig back
 * toward the bound. Start has to run before touches are handled, because it builds the ground
 * plane, the pan axes and the tap layer mask. The input lock is static and so shared by all
 * instances.
 */
#include "Game/Views/Scenes/WorldMap/MapTouchInput.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Views/Scenes/WorldMap/CameraZoom.h"
#include "Game/Views/Scenes/WorldMap/MapCamera.h"
#include "Game/Views/Scenes/WorldMap/MapTarget.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/ArrayMethods.h"
#include "ScriptAPI/Input/Input.h"
#include "ScriptAPI/Math/LayerMask.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Physics/Physics.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "UISystem/EventSystem/EventSystem.h"
#include "UISystem/EventSystem/PointerEventRecord.h"

using KestrumEngine::Mathf;
using KestrumEngine::Vector3;

namespace
{
constexpr int32_t kPhaseBegan = 0;
constexpr int32_t kPhaseMoved = 1;
constexpr int32_t kPhaseStationary = 2;
constexpr int32_t kPhaseEnded = 3;
constexpr int32_t kPhaseCancelled = 4;

// The event system may update after the map in the frame a finger comes down, before it has seen
// that finger: the began phase then asks the UI raycasters itself.
bool IsOverUI(const KestrumEngine::Touch& touch)
{
    EventSystem* events = EventSystem::get_current();
    // Without an event system there is no UI to cover the map.
    if (events == nullptr)
        return false;
    if (events->IsPointerOverObject(touch.touchId))
        return true;
    // Later phases rely on the event system's answer alone; the extra raycast is spent only on the
    // frame a finger lands.
    if (touch.phase != kPhaseBegan)
        return false;
    PointerEventRecord* pointer = PointerEventRecord::New(events);
    pointer->set_position(touch.position);
    RaycastResultList* hits = RaycastResultList::New();
    events->CollectRaycastHits(pointer, hits);
    return hits->get_Count() > 0;
}

Vector3 Flat(Vector3 v)
{
    return Vector3(v.x, 0.0f, v.z);
}
}

MapTouch* MapTouch::New(int32_t fingerId, Vector3 screen, Vector3 world, MapTapTarget* target)
{
    auto* touch = static_cast<MapTouch*>(corvane::NewObject(corvane::ClassOf<MapTouch>()));
    // Previous equals current at first, so a new finger adds no pan in its first frame.
    // screenStart stays fixed afterwards as the origin for the tap distance test.
    touch->screenCurrent = touch->screenPrevious = touch->screenStart = screen;
    touch->worldCurrent = touch->worldPrevious = world;
    touch->target = target;
    touch->fingerId = fingerId;
    return touch;
}

MapTouchInput::TouchList* MapTouchInput::Touches()
{
    // Created on first use, so code should reach the list through this method and not through the
    // field.
    if (touches == nullptr)
        touches = TouchList::New();
    return touches;
}

void MapTouchInput::Start()
{
    // Without a ground object the plane is the horizontal one through the origin.
    const Vector3 up = KestrumEngine::Object::op_Implicit(ground) ? ground->get_up() : Vector3::get_up();
    const Vector3 point = KestrumEngine::Object::op_Implicit(ground) ? ground->get_position() : Vector3::get_zero();
    groundPlane = KestrumEngine::Plane(up, point);
    // The world axes are laid into the ground plane, so that on tilted ground AddPan measures the
    // drag along the surface.
    axisX = Vector3::ProjectOntoPlane(Vector3(1.0f, 0.0f, 0.0f), groundPlane.get_normal()).get_normalized();
    axisZ = Vector3::ProjectOntoPlane(Vector3(0.0f, 0.0f, 1.0f), groundPlane.get_normal()).get_normalized();
    KestrumEngine::Input::set_simulateMouseWithTouches(false);
    tapLayer = KestrumEngine::LayerMask::NameToLayer(corvane::String::New(kTapLayerName));
    // Turns the layer index into a bit mask for the raycast: layer 8 gives 256. The mask with 31
    // keeps the shift within the 32 bits.
    tapLayerMask = static_cast<int32_t>(1u << (static_cast<uint32_t>(tapLayer) & 31u));
}

void MapTouchInput::OnEnable()
{
    // Raises a radius set too small, so that ConstrainToBound has a positive distance to divide
    // by.
    boundRadius = Mathf::Max(boundRadius, minBoundRadius);
    velocity = Vector3(0.0f, 0.0f, 0.0f);
}

bool MapTouchInput::IsInputBlocked()
{
    return InputFocus::get_Locked() || inputLocked;
}

void MapTouchInput::Update()
{
    for (int32_t i = 0; i < KestrumEngine::Input::get_touchCount(); ++i)
    {
        const KestrumEngine::Touch touch = KestrumEngine::Input::GetTouch(i);
        const bool overUI = IsOverUI(touch);
        const Vector3 position(touch.position.x, touch.position.y, 0.0f);
        switch (touch.phase)
        {
        case kPhaseBegan:
            // A touch that begins over the UI gets no record, so its later phases find nothing to
            // move or tap.
            if (!overUI)
                TouchBegan(touch.touchId, position);
            break;
        case kPhaseEnded:
        case kPhaseCancelled:
            // Lifting a finger over the UI, or a cancelled touch, drops the record without a tap.
            if (overUI || touch.phase == kPhaseCancelled)
                RemoveTouch(touch.touchId);
            else
                TouchEnded(touch.touchId, position);
            break;
        case kPhaseMoved:
        // The UI test is left out here, so a drag begun on the map goes on across a panel.
        // Stationary fingers are passed on too: their previous point must catch up with the
        // current one, or the last step would be panned again each frame.
        case kPhaseStationary: TouchMoved(touch.touchId, position); break;
        default: break;
        }
    }
    // Runs after all touches are read, so that a pinch compares finger positions of the same
    // frame, and also with no finger down, which lets the map glide on.
    ApplyMovement();
}

MapTouch* MapTouchInput::FindTouch(int32_t finger)
{
    TouchList* list = Touches();
    for (int32_t i = 0; i < list->get_Count(); ++i)
        if (list->get_Item(i)->fingerId == finger)
            return list->get_Item(i);
    return nullptr;
}

void MapTouchInput::RemoveTouch(int32_t finger)
{
    TouchList* list = Touches();
    // Goes backward because RemoveAt shifts the later items down.
    for (int32_t i = list->get_Count() - 1; i >= 0; --i)
        if (list->get_Item(i)->fingerId == finger)
            list->RemoveAt(i);
}

void MapTouchInput::TouchBegan(int32_t finger, Vector3 position)
{
    // Finger ids are reused, so a leftover record with this id is removed first, even while input
    // is blocked.
    RemoveTouch(finger);
    if (IsInputBlocked())
        return;
    MapTapTarget* target = FindTapTarget(position);
    Vector3 point;
    if (!GroundPoint(position, point))
        return;
    Touches()->Add(MapTouch::New(finger, position, point, target));
    // Raised when the finger lands, not when it lifts, and only if the touch was recorded.
    if (target == nullptr && EmptyTapped != nullptr)
        EmptyTapped->Invoke();
}

void MapTouchInput::TouchMoved(int32_t finger, Vector3 position)
{
    if (IsInputBlocked())
        return;
    MapTouch* record = FindTouch(finger);
    if (record == nullptr)
        return;
    UpdateTouch(record, position);
    // Compares squared pixels: an offset of 15 by 20 gives 225 + 400 = 625, which already ends the
    // tap. The target is not restored if the finger comes back.
    if (Vector3::SquaredMagnitude(record->screenCurrent - record->screenStart) >= tapSlopSquared)
        record->target = nullptr;
}

void MapTouchInput::TouchEnded(int32_t finger, Vector3 position)
{
    if (!IsInputBlocked())
    {
        // Applies the final position first, so that a finger that jumped too far in its last step
        // loses its target before the tap test.
        TouchMoved(finger, position);
        MapTouch* record = FindTouch(finger);
        // A tap that is accepted stops the glide, so the map rests while the target responds.
        if (record != nullptr && KestrumEngine::Object::op_Implicit(record->target) &&
            record->target->Tap(position.x, position.y))
            velocity = Vector3(0.0f, 0.0f, 0.0f);
    }
    // Outside the lock test, so that a finger lifted during a lock leaves no record behind.
    RemoveTouch(finger);
}

void MapTouchInput::UpdateTouch(MapTouch* record, Vector3 position)
{
    record->screenPrevious = record->screenCurrent;
    record->screenCurrent = position;
    Vector3 point;
    // Both ground points are computed anew through the camera as it stands now. Their difference
    // then holds only the finger's movement, not the map's own since the last frame. A point that
    // misses the ground keeps its former value.
    if (GroundPoint(record->screenCurrent, point))
        record->worldCurrent = point;
    if (GroundPoint(record->screenPrevious, point))
        record->worldPrevious = point;
}

bool MapTouchInput::GroundPoint(Vector3 screen, Vector3& point)
{
    // The point is zero on failure, which is also a valid place, so callers have to test the
    // result.
    point = Vector3(0.0f, 0.0f, 0.0f);
    if (!KestrumEngine::Object::op_Implicit(cameraZoom) || !KestrumEngine::Object::op_Implicit(cameraZoom->zoomCamera))
        return false;
    const KestrumEngine::Ray ray = cameraZoom->zoomCamera->ScreenPointToRay(screen);
    float enter = 0.0f;
    if (!groundPlane.Raycast(ray, enter))
        return false;
    point = ray.PointAt(enter);
    return true;
}

MapTapTarget* MapTouchInput::FindTapTarget(Vector3 screen)
{
    if (!KestrumEngine::Object::op_Implicit(cameraZoom) || !KestrumEngine::Object::op_Implicit(cameraZoom->zoomCamera))
        return nullptr;
    const KestrumEngine::Ray ray = cameraZoom->zoomCamera->ScreenPointToRay(screen);
    corvane::Array<KestrumEngine::RaycastHit>* hits =
        KestrumEngine::Physics::RaycastAll(ray.get_origin(), ray.get_direction(), kTapDistance, tapLayerMask);
    // Built once and shared by all instances. CompareHits is found by name and parameter count, so
    // it must stay in the class table.
    if (byDistance == nullptr)
        byDistance = static_cast<HitComparison*>(
            System::MulticastDelegate::New(corvane::ClassOf<HitComparison>(), nullptr,
                                           *corvane::ClassOf<MapTouchInput>().FindMethod("CompareHits", 2)));
    // Nearest first, so the first hit that passes the tests below is the answer; hits with no
    // tappable target are skipped in favour of those behind them.
    System::Arrays::Sort(hits, byDistance);
    for (const KestrumEngine::RaycastHit& hit : *hits)
    {
        if (!KestrumEngine::Object::op_Implicit(hit.get_collider()))
            continue;
        auto* target = hit.get_collider()->get_gameObject()->GetComponent<MapTapTarget>();
        if (KestrumEngine::Object::op_Implicit(target) && target->CanTap())
            return target;
    }
    return nullptr;
}

void MapTouchInput::ApplyMovement()
{
    if (!KestrumEngine::Object::op_Implicit(rig))
        return;
    // While the rig is busy, touches and the bound leave it alone, and the velocity is cleared so
    // no old glide resumes afterwards.
    if (rig->IsBusy())
    {
        velocity = Vector3(0.0f, 0.0f, 0.0f);
        return;
    }
    TouchList* list = Touches();
    const int32_t count = list->get_Count();
    if (count == 1)
        AddPan(list->get_Item(0)->worldCurrent - list->get_Item(0)->worldPrevious);
    else if (count >= 2)
    {
        // The average lets opposite movements cancel: two fingers spreading evenly zoom without
        // panning. More than two fingers all count for the pan, but only the first two records
        // pinch.
        Vector3 sum(0.0f, 0.0f, 0.0f);
        for (int32_t i = 0; i < count; ++i)
            sum = sum + (list->get_Item(i)->worldCurrent - list->get_Item(i)->worldPrevious);
        AddPan(sum / static_cast<float>(count));
        Pinch(list->get_Item(0), list->get_Item(1));
    }
    // Applied every frame, so with the default 0.95 a speed of 1 becomes 0.95 and then 0.9025 once
    // the fingers are gone.
    velocity = velocity * damping;
    rig->Move(velocity.x, velocity.z);
    ConstrainToBound();
}

void MapTouchInput::AddPan(Vector3 delta)
{
    const Vector3 target(Vector3::Dot(delta, axisX), 0.0f, Vector3::Dot(delta, axisZ));
    followFactor = Mathf::Clamp(followFactor, 0.1f, 1.0f);
    // The velocity approaches the finger's step gradually: from rest, a step of 4 with factor 0.25
    // gives 1. A finger held still has a step of 0 and so brakes the map.
    velocity = Vector3::Lerp(velocity, target, followFactor);
}

void MapTouchInput::Pinch(MapTouch* a, MapTouch* b)
{
    const float now = Vector3::Distance(a->worldCurrent, b->worldCurrent);
    const float before = Vector3::Distance(a->worldPrevious, b->worldPrevious);
    // Passes the relative change of the finger distance: from 100 to 110 it is 0.1, times 2 gives
    // 0.2, and closing fingers give a negative value. The tests for zero guard the division and
    // skip fingers on the same point.
    if (now > 0.0f && before > 0.0f && KestrumEngine::Object::op_Implicit(cameraZoom))
        cameraZoom->ZoomBy((now / before - 1.0f) * pinchZoomFactor);
}

void MapTouchInput::ConstrainToBound()
{
    boundStart.y = 0.0f;
    boundEnd.y = 0.0f;
    // The bound is measured at the negated rig offset, with height left out; the new offset is
    // negated back below.
    const Vector3 p = Flat(-rig->get_Offset());
    const Vector3 segment = boundEnd - boundStart;
    const float lengthSquared = Vector3::SquaredMagnitude(segment);
    const float projection = Vector3::Dot(p - boundStart, segment);
    // Finds the nearest point of the segment. If both ends coincide, the length is zero and the
    // start is used, which avoids a division by zero and makes the bound a circle.
    Vector3 closest = boundStart;
    if (lengthSquared > 0.0f && projection > 0.0f)
        closest = projection >= lengthSquared ? boundEnd : boundStart + segment * (projection / lengthSquared);
    const Vector3 d = p - closest;
    const float distance = d.get_magnitude();
    if (distance <= boundRadius)
        return;
    const Vector3 direction = d / distance;
    const float kept = Mathf::Min(distance, boundRadius + softMargin);
    // Grows from 0 at the radius to 1 at the outer edge: with radius 7 and margin 2.5, a distance
    // of 8.25 gives 0.5. The velocity is then scaled by 0.75 and the push is 0.05 long.
    const float g = Mathf::Clamp01(Mathf::InverseLerp(boundRadius, boundRadius + softMargin, distance));
    velocity = velocity * (1.0f - g * g);
    const Vector3 push = direction * (g * pushStrength);
    // Velocity along the push is replaced by the push, while velocity against it loses only the
    // share g. With g 0.5 and push 0.05, a velocity of -0.2 becomes -0.2 + 0.05 + 0.1 = -0.05.
    Vector3 projected = Vector3::Project(velocity, push);
    if (Vector3::Dot(velocity, push) < 0.0f)
        projected = projected * g;
    velocity = velocity + (push - projected);
    // Within the margin the distance stays as it is; beyond it the map is set on the outer edge,
    // so a distance of 12 becomes 9.5 with the defaults.
    const Vector3 placed = Flat(-(closest + direction * kept));
    rig->offset = placed;
    rig->Apply();
}

int32_t MapTouchInput::CompareHits(KestrumEngine::RaycastHit a, KestrumEngine::RaycastHit b)
{
    return System::Collections::Generic::DefaultCompare(a.get_distance(), b.get_distance());
}

// CompareHits is listed here because FindTapTarget looks it up by name; the static fields are
// registered apart from the instance fields.
CORVANE_DEFINE_CLASS(MapTouch, GameAssembly, "", "MapTouch", corvane::kClassPublic,
                     CORVANE_FIELD(screenCurrent, corvane::kFieldPublic),
                     CORVANE_FIELD(screenPrevious, corvane::kFieldPublic),
                     CORVANE_FIELD(screenStart, corvane::kFieldPublic),
                     CORVANE_FIELD(worldCurrent, corvane::kFieldPublic),
                     CORVANE_FIELD(worldPrevious, corvane::kFieldPublic), CORVANE_FIELD(target, corvane::kFieldPublic),
                     CORVANE_FIELD(fingerId, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(MapTouchInput, GameAssembly, "", "MapTouchInput", corvane::kClassPublic,
                     CORVANE_FIELD(ground, corvane::kFieldPublic), CORVANE_FIELD(cameraZoom, corvane::kFieldPublic),
                     CORVANE_FIELD(rig, corvane::kFieldPublic), CORVANE_FIELD(boundRadius, corvane::kFieldPublic),
                     CORVANE_FIELD(boundStart, corvane::kFieldPublic), CORVANE_FIELD(boundEnd, corvane::kFieldPublic),
                     CORVANE_FIELD(followFactor, corvane::kFieldPublic), CORVANE_FIELD(damping, corvane::kFieldPublic),
                     CORVANE_FIELD(pushStrength, corvane::kFieldPublic),
                     CORVANE_FIELD(softMargin, corvane::kFieldPublic), CORVANE_FIELD(velocity, corvane::kFieldPrivate),
                     CORVANE_FIELD(groundPlane, corvane::kFieldPrivate), CORVANE_FIELD(axisX, corvane::kFieldPrivate),
                     CORVANE_FIELD(axisZ, corvane::kFieldPrivate), CORVANE_FIELD(tapLayer, corvane::kFieldPrivate),
                     CORVANE_FIELD(tapLayerMask, corvane::kFieldPrivate),
                     CORVANE_FIELD(touches, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(EmptyTapped, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(inputLocked, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(byDistance, corvane::kFieldPrivate), CORVANE_METHOD(Start),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnDestroy),
                     CORVANE_METHOD(Update), CORVANE_METHOD(set_InputLocked), CORVANE_METHOD(IsInputBlocked),
                     CORVANE_METHOD(CompareHits))

/*
 * Keeps screen buttons pointing at map targets and opens a target when its button is pressed.
 * Every LateUpdate the layer projects each target into its area, and Place turns the result into
 * position, arrow angle and opacity. A press takes another path: Point raises the shared Pointed
 * event, the layer's OnPointed starts a coroutine, and that moves the camera to the target before
 * opening it. The layer hears presses only while enabled.
 */
#include "Game/Views/Scenes/WorldMap/MapTargetButton.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Views/Creatures/Common/CurvatureSettings.h"
#include "Game/Views/Scenes/WorldMap/MapCamera.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Coroutines/Coroutine.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Text/TextMesh.h"
#include "ScriptAPI/UI/CanvasGroup.h"
#include "ScriptAPI/UI/RectTransform.h"

#include <cmath>

using KestrumEngine::Mathf;
using KestrumEngine::Object;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

void MapTargetButtonEvent::Invoke(MapTargetButton* button)
{
    void* arguments[] = {button};
    MulticastDelegate::Invoke(arguments);
}

void MapTargetButton::Awake()
{
    // A transform assigned beforehand is kept; the component lookup only fills a gap.
    if (!Object::op_Implicit(rectTransform))
        rectTransform = GetComponent<KestrumEngine::RectTransform>();
    set_MapTarget(target);
}

void MapTargetButton::SetTarget(MapTappable* value)
{
    // The target and the map target derived from it are set together, as get_TargetTransform asks
    // the second first and tapping uses the first. Assigning the target field alone would let them
    // differ.
    target = value;
    set_MapTarget(value);
}

bool MapTargetButton::get_CanTap()
{
    return Object::op_Implicit(target) && target->get_CanTap();
}

bool MapTargetButton::TryOpen()
{
    // Calls OnTap directly with false, so an override of TryOpen in the target is not used here.
    // Without a live target the answer is false.
    return Object::op_Implicit(target) && target->OnTap(false, Vector2(0.0f, 0.0f));
}

KestrumEngine::Transform* MapTargetButton::get_TargetTransform()
{
    // The map target may name a transform other than its own object's, so it is preferred; the
    // tappable's own transform is the fallback, and null means neither is live.
    if (IMapTarget* live = AsMapTarget(mapTarget))
        return live->get_Transform();
    return Object::op_Implicit(target) ? target->get_transform() : nullptr;
}

void MapTargetButton::Point()
{
    // The event is static and shared by all buttons, so the button sends itself along; it is null
    // while nothing is connected.
    if (Pointed != nullptr)
        Pointed->Invoke(this);
}

void MapTargetButton::SetAngle(float degrees)
{
    if (Object::op_Implicit(arrow))
        arrow->set_localRotation(KestrumEngine::Quaternion::Euler(0.0f, 0.0f, degrees));
}

void MapTargetButton::SetVisibility(float v)
{
    // Called every frame through Place, so the state is compared first and SetActive runs only on
    // a change. Any value above zero counts as visible; how strongly is left to the alpha.
    if (Object::op_Implicit(visibleObject) && visibleObject->get_activeSelf() != (v > 0.0f))
        visibleObject->SetActive(v > 0.0f);
    if (Object::op_Implicit(canvasGroup))
        canvasGroup->set_alpha(Mathf::Clamp01(v));
}

void MapTargetButton::Place(Vector3 position, float vx, float vy)
{
    // A target that cannot be tapped hides its button before any placing, so the button keeps its
    // old position and angle meanwhile.
    if (!get_CanTap())
    {
        SetVisibility(0.0f);
        return;
    }
    const Vector2 d = Vector2(vx - 0.5f, vy - 0.5f).get_normalized();
    // Zero degrees is up and angles grow counter-clockwise: a target at the right edge has
    // direction (1, 0) and gives -90, one at the top gives 0.
    SetAngle(std::atan2(-d.x, d.y) * 180.0f / static_cast<float>(M_PI));
    if (Object::op_Implicit(rectTransform))
        rectTransform->set_anchoredPosition(Vector2(position.x, position.y));
    // The larger distance to an opposite edge, from 0.5 at the centre to 1 at a border. The button
    // is hidden up to 0.8 and fully opaque from 0.9: vx 0.85 with vy 0.5 gives 0.85, a quarter of
    // the way from 0.8 to 1, doubled to an alpha of 0.5. Targets near the middle therefore show no
    // button.
    const float m = Mathf::Max(Mathf::Max(vx, 1.0f - vx), Mathf::Max(vy, 1.0f - vy));
    SetVisibility(Mathf::Clamp01(Mathf::InverseLerp(0.8f, 1.0f, m) * 2.0f));
}

void MapTargetButtonLayer::Awake()
{
    if (Object::op_Implicit(canvasObject))
        canvasRect = canvasObject->GetComponent<KestrumEngine::RectTransform>();
}

void MapTargetButtonLayer::OnEnable()
{
    // OnPointed is found by name and takes one parameter, the button; a change to either has to be
    // made here too.
    pointedHandler = EventSubscription::HandlerOf(corvane::ClassOf<MapTargetButtonEvent>(), this, "OnPointed", 1);
    EventSubscription::Connect(MapTargetButton::Pointed, pointedHandler);
}

void MapTargetButtonLayer::OnDisable()
{
    EventSubscription::Disconnect(MapTargetButton::Pointed, pointedHandler);
    // Ends a PointAt still waiting for the camera, so a disabled layer does not open a target
    // afterwards.
    StopAllCoroutines();
}

// Runs after the frame's Update calls, so a camera moved in one of them, as CameraLock does, is
// already in place when the buttons are projected.
void MapTargetButtonLayer::LateUpdate()
{
    if (buttons == nullptr)
        return;
    for (MapTargetButton* button : *buttons)
        if (Object::op_Implicit(button))
            UpdateButton(button);
}

void MapTargetButtonLayer::OnPointed(MapTargetButton* button)
{
    if (Object::op_Implicit(button))
        StartCoroutine(PointAt(button));
}

void MapTargetButtonLayer::UpdateButton(MapTargetButton* button)
{
    KestrumEngine::Transform* t = button->get_TargetTransform();
    if (!Object::op_Implicit(t))
        return;
    float vx = 0.0f;
    float vy = 0.0f;
    const Vector2 point = ScreenPoint(t->get_position(), vx, vy);
    button->Place(Vector3(point.x, point.y, 0.0f), vx, vy);
}

Vector2 MapTargetButtonLayer::ScreenPoint(Vector3 position, float& vx, float& vy)
{
    // The centre is the answer when a part is missing: Place then works out 0.5, below its 0.8
    // threshold, and hides the button instead of showing it at a meaningless spot.
    vx = vy = 0.5f;
    if (!Object::op_Implicit(worldCamera) || !Object::op_Implicit(canvasRect) || !Object::op_Implicit(area))
        return Vector2(0.0f, 0.0f);
    Vector3 v = worldCamera->WorldToViewportPoint(
        Vector3(position.x, position.y + CurvatureSettings::get_Offset(), position.z));
    // A point behind the camera projects mirrored through the centre, so both coordinates are
    // turned back: an x of 0.3 becomes 0.7, and the arrow points to the side where the target
    // really lies.
    if (v.z < 0.0f)
        v = Vector3(1.0f - v.x, 1.0f - v.y, -v.z);
    // Turns viewport fractions into canvas units measured from the pivot: with a width of 1000 and
    // a pivot of 0.5, an x of 0.9 becomes 400.
    const Vector2 local = Vector2::Scale(Vector2(v.x, v.y) - canvasRect->get_pivot(), canvasRect->get_sizeDelta());
    const KestrumEngine::Rect rect = area->get_rect();
    const Vector2 fraction = KestrumEngine::Rect::FractionOfPoint(rect, local);
    // Clamping holds a target outside the area at its border. The caller gets these clamped
    // fractions, so the fading in Place is measured against the area and not the whole viewport.
    const Vector2 n(Mathf::Clamp01(fraction.x), Mathf::Clamp01(fraction.y));
    vx = n.x;
    vy = n.y;
    return rect.get_center() + KestrumEngine::Rect::PointAtFraction(rect, n);
}

corvane::Enumerator MapTargetButtonLayer::PointAt(MapTargetButton* button)
{
    if (Object::op_Implicit(mapCamera))
    {
        const Vector3 goal = mapCamera->TargetFor(button->get_TargetTransform());
        // The coroutine resumes only once the camera move is over, so the target opens after the
        // map has arrived. Without a map camera this step is skipped and the target opens at once.
        co_yield mapCamera->MoveTo(goal, MapCamera::kNone, 1.0f, false, true, true);
    }
    // Checked again because the button may have been destroyed during the wait; TryOpen checks the
    // target itself.
    if (Object::op_Implicit(button))
        button->TryOpen();
}

void CompletionEffect::Play(bool big)
{
    if (Object::op_Implicit(bigObject))
        bigObject->SetActive(big);
    if (Object::op_Implicit(label))
        label->set_text(Localization::Get(corvane::String::New(kLabelKey)));
}

CORVANE_DEFINE_CLASS(MapTargetButtonEvent, GameAssembly, "", "MapTargetButtonEvent",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(MapTargetButton*)>("Invoke"))
CORVANE_DEFINE_CLASS(MapTargetButton, GameAssembly, "", "MapTargetButton", corvane::kClassPublic,
                     CORVANE_FIELD(rectTransform, corvane::kFieldPublic),
                     CORVANE_FIELD(canvasGroup, corvane::kFieldPublic),
                     CORVANE_FIELD(visibleObject, corvane::kFieldPublic), CORVANE_FIELD(arrow, corvane::kFieldPublic),
                     CORVANE_FIELD(target, corvane::kFieldPublic), CORVANE_FIELD(mapTarget, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Pointed, corvane::kFieldPublic), CORVANE_METHOD(Awake),
                     CORVANE_METHOD(SetTarget), CORVANE_METHOD(get_TargetTransform), CORVANE_METHOD(Point),
                     CORVANE_METHOD(SetAngle), CORVANE_METHOD(SetVisibility), CORVANE_METHOD(Place))
CORVANE_DEFINE_CLASS(MapTargetButtonLayer, GameAssembly, "", "MapTargetButtonLayer", corvane::kClassPublic,
                     CORVANE_FIELD(buttons, corvane::kFieldPublic), CORVANE_FIELD(area, corvane::kFieldPublic),
                     CORVANE_FIELD(worldCamera, corvane::kFieldPublic),
                     CORVANE_FIELD(canvasObject, corvane::kFieldPublic),
                     CORVANE_FIELD(mapCamera, corvane::kFieldPublic), CORVANE_FIELD(canvasRect, corvane::kFieldPrivate),
                     CORVANE_FIELD(pointedHandler, corvane::kFieldPrivate), CORVANE_METHOD(Awake),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(LateUpdate),
                     CORVANE_METHOD(OnPointed), CORVANE_METHOD(UpdateButton))
CORVANE_DEFINE_CLASS(CompletionEffect, GameAssembly, "", "CompletionEffect", corvane::kClassPublic,
                     CORVANE_FIELD(label, corvane::kFieldPublic), CORVANE_FIELD(bigObject, corvane::kFieldPublic),
                     CORVANE_METHOD(Play))

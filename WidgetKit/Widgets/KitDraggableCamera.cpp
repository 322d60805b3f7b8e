/*
 * Moves a camera in answer to pointer drags and wheel turns while holding its view to the bounds
 * of a content root. SetPressed opens and closes a drag, DragBy shifts the camera and builds up
 * inertia, and ScrollBy only stores wheel input. Update spends the stored wheel input and inertia
 * while nothing is pressed. These paths share the inertia, the wheel value and the measured
 * content bounds, and KeepInBounds corrects the position at once or through a KitSpringPosition.
 * Start must run first, since it finds the camera and transform.
 */
#include "WidgetKit/Widgets/KitDraggableCamera.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Generics/ObjectUtilities.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Screen/Screen.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Core/UnscaledClock.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Input/PointerState.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Kernel/KitRoot.h"
#include "WidgetKit/WidgetKitAssembly.h"
#include "WidgetKit/Widgets/KitSpringPosition.h"

#include <string>

using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

namespace
{
constexpr float kInertiaBlend = 0.67f;
constexpr float kDecayStrength = 9.0f;
constexpr float kWheelStrength = 20.0f;
constexpr float kSpringBackStrength = 13.0f;
constexpr float kStillInertia = 0.01f;
constexpr const char* kMissingRootText = " needs a bounds root (the content it must stay within)";
}

void KitDraggableCamera::Start()
{
    ownCamera = get_gameObject()->GetComponent<KestrumEngine::Camera>();
    cameraTransform = get_transform();
    cameraRoot = KestrumEngine::FindComponentUpwards<KitRoot>(get_gameObject());
    if (!KitAlive(boundsRoot))
    {
        const std::string message = ZindleTools::HierarchyPath(get_gameObject())->ToUtf8() + kMissingRootText;
        KestrumEngine::Debug::LogError(corvane::String::New(message.c_str()), this);
        set_enabled(false);
    }
}

void KitDraggableCamera::StopSpring()
{
    if (auto* spring = get_gameObject()->GetComponent<KitSpringPosition>(); KitAlive(spring))
        spring->set_enabled(false);
}

void KitDraggableCamera::MoveLocal(Vector2 offset)
{
    const Vector3 position = cameraTransform->get_localPosition();
    cameraTransform->set_localPosition(Vector3(position.x + offset.x, position.y + offset.y, position.z));
}

void KitDraggableCamera::SetPressed(bool pressed)
{
    // Cleared before the check on the root, so with skipFirstDrag set every new press has its
    // first delta dropped again.
    if (pressed)
        dragBegun = false;
    if (!KitAlive(boundsRoot))
        return;
    isPressed = pressed;
    if (pressed)
    {
        // Measured once at the press. DragBy checks against this copy, so content that changes
        // size during the drag is not noticed until Update measures again.
        contentBounds = KitMath::WorldWidgetBounds(boundsRoot);
        // Inertia, wheel input and a running spring would otherwise go on moving the camera under
        // the finger.
        inertia = Vector2(0.0f, 0.0f);
        wheelScroll = 0.0f;
        StopSpring();
    }
    else if (dragMotion == KitDragMotion::InertiaAndSpring)
        KeepInBounds(false);
}

void KitDraggableCamera::DragBy(Vector2 delta)
{
    if (skipFirstDrag && !dragBegun)
    {
        dragBegun = true;
        return;
    }
    if (PointerState* pointer = UICamera::activePointer; pointer != nullptr)
        pointer->clickPolicy = ClickPolicy::ClickIfNotMoved;
    if (KitAlive(cameraRoot))
        delta = delta * cameraRoot->get_PixelAdjustment();
    // The camera moves against the pointer, so the content follows it: with a scale of 1, a delta
    // of 10 to the right moves the camera 10 to the left.
    const Vector2 offset(-delta.x * dragScale.x, -delta.y * dragScale.y);
    MoveLocal(offset);
    // The blend adds 0.67 of this share of the offset. With inertiaAmount 35 the share is 0.35, so
    // an offset of -10 changes the inertia by about -2.35.
    const float share = 0.01f * inertiaAmount;
    inertia = Vector2::Lerp(inertia, inertia + offset * share, kInertiaBlend);
    // InertiaAndSpring may pass the bounds during a drag and is corrected on release. The other
    // modes are corrected here, and the inertia that pushed towards the edge is dropped.
    if (dragMotion != KitDragMotion::InertiaAndSpring && KeepInBounds(true))
    {
        inertia = Vector2(0.0f, 0.0f);
        wheelScroll = 0.0f;
    }
}

// Takes effect in the next Update without a press. Turning the other way first discards what is
// left: with 0.5 stored, a delta of -1 counts from 0 and not from 0.5.
void KitDraggableCamera::ScrollBy(float delta)
{
    if (!get_enabled() || !get_gameObject()->get_activeInHierarchy())
        return;
    // The sign of 0 counts as positive.
    if ((wheelScroll < 0.0f) != (delta < 0.0f))
        wheelScroll = 0.0f;
    wheelScroll += delta * wheelFactor;
}

// Compares the visible area with the stored contentBounds, so those must be measured beforehand.
// Callers subtract the result from the camera's world position.
Vector3 KitDraggableCamera::BoundsCorrection()
{
    if (!KitAlive(boundsRoot) || boundsRoot->get_childCount() == 0 || !KitAlive(ownCamera))
        return Vector3::get_zero();
    const KestrumEngine::Rect viewport = ownCamera->get_rect();
    const float width = static_cast<float>(KestrumEngine::Screen::get_width());
    const float height = static_cast<float>(KestrumEngine::Screen::get_height());
    // The viewport is a fraction of the screen, so its corners are scaled to pixels first: x 0.5
    // and width 0.5 on a screen 1000 pixels wide give 500 and 1000.
    const Vector3 low = ownCamera->ScreenToWorldPoint(Vector3(viewport.x * width, viewport.y * height, 0.0f));
    const Vector3 high = ownCamera->ScreenToWorldPoint(
        Vector3((viewport.x + viewport.width) * width, (viewport.y + viewport.height) * height, 0.0f));
    const Vector3 min = contentBounds.get_min();
    const Vector3 max = contentBounds.get_max();
    const Vector2 offset = KitMath::ClampRectOffset(Vector2(min.x, min.y), Vector2(max.x, max.y), Vector2(low.x, low.y),
                                                    Vector2(high.x, high.y));
    return Vector3(offset.x, offset.y, 0.0f);
}

bool KitDraggableCamera::KeepInBounds(bool immediate)
{
    if (!KitAlive(cameraTransform) || !KitAlive(boundsRoot))
        return false;
    const Vector3 correction = BoundsCorrection();
    if (correction.get_sqrMagnitude() <= 0.0f)
        return false;
    if (immediate)
    {
        cameraTransform->set_position(cameraTransform->get_position() - correction);
        return true;
    }
    KitSpringPosition* spring =
        KitSpringPosition::Begin(get_gameObject(), cameraTransform->get_position() - correction, kSpringBackStrength);
    // Update runs on unscaled time, so the spring does too. The target was computed from a world
    // position, which is why worldSpace must be set.
    spring->ignoreTimeScale = true;
    spring->worldSpace = true;
    return true;
}

void KitDraggableCamera::Update()
{
    const float delta = UnscaledClock::get_DeltaTime();
    if (isPressed)
    {
        StopSpring();
        wheelScroll = 0.0f;
        // The returned offset is dropped while the inertia fades, so holding still before the
        // release leaves little movement to carry on.
        KitMath::SpringDecay(inertia, kDecayStrength, delta);
        return;
    }
    inertia = inertia + Vector2(dragScale.x, dragScale.y) * (wheelScroll * 20.0f);
    wheelScroll = KitMath::SpringApproach(wheelScroll, 0.0f, kWheelStrength, delta);
    if (inertia.get_magnitude() > kStillInertia)
    {
        MoveLocal(KitMath::SpringDecay(inertia, kDecayStrength, delta));
        if (KitAlive(boundsRoot))
            contentBounds = KitMath::WorldWidgetBounds(boundsRoot);
        // After the release only NoInertia is corrected at once; Inertia gets a spring here, just
        // as InertiaAndSpring does. With no correction needed, a spring still running is stopped
        // so that it does not pull against the movement.
        if (!KeepInBounds(dragMotion == KitDragMotion::NoInertia))
            StopSpring();
        return;
    }
    wheelScroll = 0.0f;
    KitMath::SpringDecay(inertia, kDecayStrength, delta);
}

CORVANE_DEFINE_ENUM(KitDragMotion, WidgetKitAssembly, "", "KitDragMotion", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(NoInertia), CORVANE_ENUM_VALUE(Inertia), CORVANE_ENUM_VALUE(InertiaAndSpring))
CORVANE_DEFINE_CLASS(KitDraggableCamera, WidgetKitAssembly, "", "KitDraggableCamera", corvane::kClassPublic,
                     CORVANE_FIELD(boundsRoot, corvane::kFieldPublic), CORVANE_FIELD(dragScale, corvane::kFieldPublic),
                     CORVANE_FIELD(wheelFactor, corvane::kFieldPublic),
                     CORVANE_FIELD(dragMotion, corvane::kFieldPublic),
                     CORVANE_FIELD(skipFirstDrag, corvane::kFieldPublic),
                     CORVANE_FIELD(inertiaAmount, corvane::kFieldPublic),
                     CORVANE_FIELD(ownCamera, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(cameraTransform, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(isPressed, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(inertia, corvane::kFieldPublic | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(contentBounds, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(wheelScroll, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(cameraRoot, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(dragBegun, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(SetPressed), CORVANE_METHOD(DragBy), CORVANE_METHOD(ScrollBy),
                     CORVANE_METHOD(KeepInBounds), CORVANE_METHOD(BoundsCorrection),
                     CORVANE_METHOD(Start, corvane::kMethodPrivate), CORVANE_METHOD(Update, corvane::kMethodPrivate))

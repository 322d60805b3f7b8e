/*
 * Drives two camera settings, field of view and orthographic size, with one tween class each.
 * Begin hands over to BeginTowards, which gets the tween, takes its start from get_value and
 * stores the end; ApplyProgress blends the two and writes through set_value. Both accessors reach
 * the camera through CameraOf, which keeps it in the tween's tweenedCamera field.
 */
#include "WidgetKit/Tweens/KitTweenCamera.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "WidgetKit/Tweens/KitTweenBegin.h"
#include "WidgetKit/WidgetKitAssembly.h"

using KestrumEngine::Camera;
using KestrumEngine::GameObject;

namespace
{
// Looked up again whenever it is missing.
Camera* CameraOf(KitTweener* tween, Camera*& cached)
{
    // The cache is taken by reference, so a camera found here is stored in the tween's own field.
    if (!KitAlive(cached))
        cached = tween->GetComponent<Camera>();
    // Tested again because the lookup may find nothing; callers then get a plain nullptr and can
    // use an ordinary null check.
    return KitAlive(cached) ? cached : nullptr;
}
}

KitTweenFOV* KitTweenFOV::Begin(GameObject* target, float duration, float fieldOfView)
{
    // The start is read before an instant finish writes, so with a duration of 0 startValue still
    // holds the old angle.
    return BeginTowards<KitTweenFOV>(target, duration, fieldOfView);
}

float KitTweenFOV::get_value()
{
    Camera* camera = CameraOf(this, tweenedCamera);
    // A start captured without a camera is therefore 0, not the default 45.
    return camera != nullptr ? camera->get_fieldOfView() : 0.0f;
}

void KitTweenFOV::set_value(float degrees)
{
    if (Camera* camera = CameraOf(this, tweenedCamera))
        camera->set_fieldOfView(degrees);
}

void KitTweenFOV::ApplyProgress(float factor, bool)
{
    // From 40 to 60 a factor of 1.1 gives 40 * -0.1 + 60 * 1.1 = 62.
    set_value(BlendUnclamped(startValue, endValue, factor));
}

KitTweenOrthoSize* KitTweenOrthoSize::Begin(GameObject* target, float duration, float size)
{
    return BeginTowards<KitTweenOrthoSize>(target, duration, size);
}

float KitTweenOrthoSize::get_value()
{
    Camera* camera = CameraOf(this, tweenedCamera);
    return camera != nullptr ? camera->get_orthographicSize() : 0.0f;
}

void KitTweenOrthoSize::set_value(float size)
{
    // Only the size is written; the camera's projection mode is left as it is.
    if (Camera* camera = CameraOf(this, tweenedCamera))
        camera->set_orthographicSize(size);
}

void KitTweenOrthoSize::ApplyProgress(float factor, bool)
{
    set_value(BlendUnclamped(startValue, endValue, factor));
}

CORVANE_DEFINE_CLASS(KitTweenFOV, WidgetKitAssembly, "", "KitTweenFOV", corvane::kClassPublic,
                     corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>(
                         "Zindle/Tween/Tween Field of View")),
                     CORVANE_FIELD(startValue, corvane::kFieldPublic), CORVANE_FIELD(endValue, corvane::kFieldPublic),
                     CORVANE_FIELD(tweenedCamera, corvane::kFieldPrivate), CORVANE_METHOD(CaptureStart),
                     CORVANE_METHOD(CaptureEnd), CORVANE_METHOD(ApplyStart), CORVANE_METHOD(ApplyEnd),
                     CORVANE_METHOD(Begin), CORVANE_METHOD(get_value), CORVANE_METHOD(set_value))
CORVANE_DEFINE_CLASS(KitTweenOrthoSize, WidgetKitAssembly, "", "KitTweenOrthoSize", corvane::kClassPublic,
                     corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>(
                         "Zindle/Tween/Tween Orthographic Size")),
                     CORVANE_FIELD(startValue, corvane::kFieldPublic), CORVANE_FIELD(endValue, corvane::kFieldPublic),
                     CORVANE_FIELD(tweenedCamera, corvane::kFieldPrivate), CORVANE_METHOD(CaptureStart),
                     CORVANE_METHOD(CaptureEnd), CORVANE_METHOD(Begin), CORVANE_METHOD(get_value),
                     CORVANE_METHOD(set_value))

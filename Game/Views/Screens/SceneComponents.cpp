/*
 * Holds small scene components that work independently of each other: an effect that places itself
 * on a canvas and expires, a measure of a canvas area in screen pixels, a setter of animator
 * parameters and a setter of a camera's sort mode. They keep little state; the effect adds up its
 * elapsed time and the area remembers its RectTransform. Scene objects reach them as fields, and
 * most methods do nothing when theirs is not set, while the effect's placement requires its
 * canvas, camera and target.
 */
#include "Game/Views/Screens/SceneComponents.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Screen/Screen.h"
#include "ScriptAPI/Services/Time.h"
#include "ScriptAPI/UI/Canvas.h"
#include "ScriptAPI/UI/RectTransform.h"

#include <algorithm>

using KestrumEngine::Object;
using KestrumEngine::Rect;
using KestrumEngine::Vector3;

void TimedCanvasEffect::PlaceAtScreenPoint(float x, float y, float z)
{
    KestrumEngine::Camera& camera = corvane::Required(corvane::Required(canvas).get_worldCamera());
    const Vector3 world = camera.ScreenToWorldPoint(Vector3(x, y, z));
    KestrumEngine::Transform& moved = corvane::Required(target);
    // Only x and y come from the converted point. The target keeps its own depth, so the z passed
    // in serves the conversion alone.
    moved.set_position(Vector3(world.x, world.y, moved.get_position().z));
}

void TimedCanvasEffect::DestroyNow()
{
    // Removes the whole game object, not just this component.
    Object::Destroy(get_gameObject());
}

void TimedCanvasEffect::Update()
{
    elapsed += KestrumEngine::Time::get_deltaTime();
    // Expires on the first frame whose sum reaches the lifetime: with 1 second and frames of 0.4,
    // that is the third, at 1.2. A lifetime of 0 ends in the first Update.
    if (elapsed >= lifetime)
        DestroyNow();
}

Rect ScreenCaptureArea::GetScreenRect()
{
    // Without a canvas the error is logged and the caller still gets a usable area, the full
    // screen.
    if (!Object::op_Implicit(canvas))
    {
        GameLog::Error(corvane::String::New(kNoCanvasMessage));
        return FullScreenRect();
    }
    // Looked up on first use and kept for later calls.
    if (!Object::op_Implicit(rectTransform))
        rectTransform = GetComponent<KestrumEngine::RectTransform>();
    auto* corners = corvane::Array<Vector3>::New(4);
    corvane::Required(rectTransform).GetCornersWorld(corners);
    // The corners of an overlay canvas are already in screen pixels, so no camera is used for it.
    // In the other modes they are world points and need projecting; if no camera is set, they are
    // taken as they are.
    KestrumEngine::Camera* camera =
        canvas->get_renderMode() != KestrumEngine::RenderMode::ScreenSpaceOverlay ? canvas->get_worldCamera() : nullptr;
    const bool projected = Object::op_Implicit(camera);
    float xMin = 0.0f, yMin = 0.0f, xMax = 0.0f, yMax = 0.0f;
    for (size_t i = 0; i < 4; ++i)
    {
        const Vector3 point = projected ? camera->WorldToScreenPoint((*corners)[i]) : (*corners)[i];
        // The first corner seeds all four bounds; starting from the zeros above would pull the
        // minimum to 0. Corners with x from 100 to 300 give an xMin of 100 and a width of 200.
        // Using all four corners also encloses a rotated rectangle.
        xMin = i == 0 ? point.x : std::min(xMin, point.x);
        yMin = i == 0 ? point.y : std::min(yMin, point.y);
        xMax = i == 0 ? point.x : std::max(xMax, point.x);
        yMax = i == 0 ? point.y : std::max(yMax, point.y);
    }
    return Rect(xMin, yMin, xMax - xMin, yMax - yMin);
}

Rect ScreenCaptureArea::FullScreenRect()
{
    return Rect(0.0f, 0.0f, static_cast<float>(KestrumEngine::Screen::get_width()),
                static_cast<float>(KestrumEngine::Screen::get_height()));
}

// The value is fixed by the method, so a caller passes only the parameter's name.
void AnimatorParamSetter::SetBoolTrue(corvane::String* name)
{
    if (Object::op_Implicit(animator))
        animator->SetBool(name, true);
}

void AnimatorParamSetter::SetBoolFalse(corvane::String* name)
{
    if (Object::op_Implicit(animator))
        animator->SetBool(name, false);
}

void AnimatorParamSetter::SetTrigger(corvane::String* name)
{
    if (Object::op_Implicit(animator))
        animator->SetTrigger(name);
}

void CameraSortModeSetter::Apply()
{
    // The cast does not check the range, so mode must hold a value of TransparencySortMode.
    const auto wanted = static_cast<KestrumEngine::TransparencySortMode>(mode);
    // Writes only when the mode differs, so Apply can be called repeatedly without touching the
    // camera again.
    if (Object::op_Implicit(camera) && camera->get_transparencySortMode() != wanted)
        camera->set_transparencySortMode(wanted);
}

CORVANE_DEFINE_CLASS(TimedCanvasEffect, GameAssembly, "", "TimedCanvasEffect", corvane::kClassPublic,
                     CORVANE_FIELD(canvas, corvane::kFieldPublic), CORVANE_FIELD(target, corvane::kFieldPublic),
                     CORVANE_FIELD(lifetime, corvane::kFieldPublic), CORVANE_FIELD(elapsed, corvane::kFieldPrivate),
                     CORVANE_METHOD(ResetTimer), CORVANE_METHOD(PlaceAtScreenPoint), CORVANE_METHOD(DestroyNow),
                     CORVANE_METHOD(Update))
CORVANE_DEFINE_CLASS(ScreenCaptureArea, GameAssembly, "", "ScreenCaptureArea", corvane::kClassPublic,
                     CORVANE_FIELD(canvas, corvane::kFieldPublic), CORVANE_FIELD(rectTransform, corvane::kFieldPrivate),
                     CORVANE_METHOD(GetScreenRect), CORVANE_METHOD(FullScreenRect))
CORVANE_DEFINE_CLASS(AnimatorParamSetter, GameAssembly, "", "AnimatorParamSetter", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_METHOD(SetBoolTrue),
                     CORVANE_METHOD(SetBoolFalse), CORVANE_METHOD(SetTrigger))
CORVANE_DEFINE_CLASS(CameraSortModeSetter, GameAssembly, "", "CameraSortModeSetter", corvane::kClassPublic,
                     CORVANE_FIELD(camera, corvane::kFieldPublic), CORVANE_FIELD(mode, corvane::kFieldPublic),
                     CORVANE_METHOD(Apply))

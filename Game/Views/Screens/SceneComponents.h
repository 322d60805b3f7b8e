#pragma once

#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Animator;
class Camera;
class Canvas;
class RectTransform;
class Transform;
}

// A canvas effect placed at a screen point that removes its object once its lifetime is over.
class TimedCanvasEffect : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TimedCanvasEffect, KestrumEngine::CorvaneBehaviour)

public:
    void ResetTimer() { elapsed = 0.0f; }
    // The target moves to the point's world position under the canvas's camera, keeping its depth.
    void PlaceAtScreenPoint(float x, float y, float z);
    void DestroyNow();
    void Update();

    KestrumEngine::Canvas* canvas = nullptr;
    KestrumEngine::Transform* target = nullptr;
    float lifetime = 5.0f;
    float elapsed = 0.0f;
};

// The screen rectangle of the area a screenshot captures.
class ScreenCaptureArea : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ScreenCaptureArea, KestrumEngine::CorvaneBehaviour)

public:
    // The own rect transform's rectangle on the screen: projected by the canvas's camera for a
    // camera or world canvas, its corners taken as screen points otherwise. Without a canvas: the
    // whole screen, after an error.
    KestrumEngine::Rect GetScreenRect();
    static KestrumEngine::Rect FullScreenRect();

    KestrumEngine::Canvas* canvas = nullptr;
    KestrumEngine::RectTransform* rectTransform = nullptr;

    static constexpr char kNoCanvasMessage[] = "The capture area has no canvas; the whole screen is captured";
};

// Animator parameters set from events wired in the scenes; nothing without a live animator.
class AnimatorParamSetter : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(AnimatorParamSetter, KestrumEngine::CorvaneBehaviour)

public:
    void SetBoolTrue(corvane::String* name);
    void SetBoolFalse(corvane::String* name);
    void SetTrigger(corvane::String* name);

    KestrumEngine::Animator* animator = nullptr;
};

// Gives a camera its transparency sort mode.
class CameraSortModeSetter : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(CameraSortModeSetter, KestrumEngine::CorvaneBehaviour)

public:
    void Apply();

    KestrumEngine::Camera* camera = nullptr;
    int32_t mode = 0;
};

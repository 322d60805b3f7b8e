#pragma once

#include "WidgetKit/Tweens/KitTweener.h"

namespace KestrumEngine
{
class Camera;
class GameObject;
}

// Tweens the field of view of the object's camera.
class KitTweenFOV : public KitTweener
{
    CORVANE_CLASS(KitTweenFOV, KitTweener)

    static KitTweenFOV* Begin(KestrumEngine::GameObject* target, float duration, float fieldOfView);
    // 0 and no write without a camera.
    float get_value();
    void set_value(float degrees);
    void ApplyProgress(float factor, bool finished) override;
    void CaptureStart() { startValue = get_value(); }
    void CaptureEnd() { endValue = get_value(); }
    void ApplyStart() { set_value(startValue); }
    void ApplyEnd() { set_value(endValue); }

    float startValue = 45.0f;
    float endValue = 45.0f;
    KestrumEngine::Camera* tweenedCamera = nullptr;
};

// Tweens the orthographic size of the object's camera.
class KitTweenOrthoSize : public KitTweener
{
    CORVANE_CLASS(KitTweenOrthoSize, KitTweener)

    static KitTweenOrthoSize* Begin(KestrumEngine::GameObject* target, float duration, float size);
    // 0 and no write without a camera.
    float get_value();
    void set_value(float size);
    void ApplyProgress(float factor, bool finished) override;
    void CaptureStart() { startValue = get_value(); }
    void CaptureEnd() { endValue = get_value(); }

    float startValue = 1.0f;
    float endValue = 1.0f;
    KestrumEngine::Camera* tweenedCamera = nullptr;
};

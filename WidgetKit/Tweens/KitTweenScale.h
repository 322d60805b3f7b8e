/*
 * Holds the two ends of a scale tween and the transform it drives, which may start out null
 * because Target() fills it in.
 */
#pragma once

#include "ScriptAPI/Math/Vector3.h"
#include "WidgetKit/Tweens/KitTweener.h"

namespace KestrumEngine
{
class GameObject;
class Transform;
}

// Tweens the object's local scale.
class KitTweenScale : public KitTweener
{
    CORVANE_CLASS(KitTweenScale, KitTweener)

    static KitTweenScale* Begin(KestrumEngine::GameObject* target, float duration, KestrumEngine::Vector3 scale);
    KestrumEngine::Vector3 get_value();
    void set_value(KestrumEngine::Vector3 scale);
    void ApplyProgress(float factor, bool finished) override;
    void Awake();
    void CaptureStart() { startValue = get_value(); }
    void CaptureEnd() { endValue = get_value(); }
    void ApplyStart() { set_value(startValue); }
    void ApplyEnd() { set_value(endValue); }

    // An end left unset is unit scale, not zero, which would collapse the object.
    KestrumEngine::Vector3 startValue{1.0f, 1.0f, 1.0f};
    KestrumEngine::Vector3 endValue{1.0f, 1.0f, 1.0f};
    KestrumEngine::Transform* tweenedTransform = nullptr;
    // Only moves the first lookup forward to Awake.
    bool cacheTransformOnAwake = false;

private:
    KestrumEngine::Transform* Target();
};

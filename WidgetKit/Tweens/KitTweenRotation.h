/*
 * Stores the ends as Euler angles while the live value is a quaternion, so each capture converts
 * to degrees and each apply converts back.
 */
#pragma once

#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Math/Vector3.h"
#include "WidgetKit/Tweens/KitTweener.h"

namespace KestrumEngine
{
class GameObject;
class Transform;
}

// Tweens the object's local rotation between two sets of Euler angles (degrees), angle by angle
// or along the sphere.
class KitTweenRotation : public KitTweener
{
    CORVANE_CLASS(KitTweenRotation, KitTweener)

    static KitTweenRotation* Begin(KestrumEngine::GameObject* target, float duration,
                                   KestrumEngine::Quaternion rotation);
    KestrumEngine::Quaternion get_value();
    void set_value(KestrumEngine::Quaternion rotation);
    void ApplyProgress(float factor, bool finished) override;
    void Awake();
    // Different angle triples can describe one rotation, so a captured end may differ from the
    // numbers once set.
    void CaptureStart() { startValue = get_value().get_eulerDegrees(); }
    void CaptureEnd() { endValue = get_value().get_eulerDegrees(); }
    void ApplyStart() { set_value(KestrumEngine::Quaternion::Euler(startValue)); }
    void ApplyEnd() { set_value(KestrumEngine::Quaternion::Euler(endValue)); }

    KestrumEngine::Vector3 startValue{0.0f, 0.0f, 0.0f};
    KestrumEngine::Vector3 endValue{0.0f, 0.0f, 0.0f};
    // When false, x, y and z are blended separately, so ends of 0 and 360 degrees make a full
    // turn; when true, those two ends are the same orientation.
    bool sphericalBlend = false;
    KestrumEngine::Transform* tweenedTransform = nullptr;
    bool cacheTransformOnAwake = false;

private:
    KestrumEngine::Transform* Target();
};

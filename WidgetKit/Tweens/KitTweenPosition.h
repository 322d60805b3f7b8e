/*
 * Keeps both ends, reads and writes in one coordinate space, chosen by inWorldSpace, since
 * captures and applies all pass through get_value and set_value.
 */
#pragma once

#include "ScriptAPI/Math/Vector3.h"
#include "WidgetKit/Tweens/KitTweener.h"

namespace KestrumEngine
{
class GameObject;
class Transform;
}
class KitRect;

// Tweens the object's local (or world) position; an anchored widget moves its anchors with it.
class KitTweenPosition : public KitTweener
{
    CORVANE_CLASS(KitTweenPosition, KitTweener)

    static KitTweenPosition* Begin(KestrumEngine::GameObject* target, float duration, KestrumEngine::Vector3 position);
    // Sets the space before the start position is read.
    static KitTweenPosition* Begin(KestrumEngine::GameObject* target, float duration, KestrumEngine::Vector3 position,
                                   bool worldSpace);
    KestrumEngine::Vector3 get_value();
    void set_value(KestrumEngine::Vector3 position);
    void ApplyProgress(float factor, bool finished) override;
    void Awake();
    void CaptureStart() { startValue = get_value(); }
    void CaptureEnd() { endValue = get_value(); }
    void ApplyStart() { set_value(startValue); }
    void ApplyEnd() { set_value(endValue); }

    KestrumEngine::Vector3 startValue{0.0f, 0.0f, 0.0f};
    KestrumEngine::Vector3 endValue{0.0f, 0.0f, 0.0f};
    // Changing this after an end is captured gives the stored numbers a different meaning.
    bool inWorldSpace = false;
    KestrumEngine::Transform* tweenedTransform = nullptr;
    // Found in Awake; while it is null, writes go straight to the transform.
    KitRect* tweenedRect = nullptr;
    // Decides only when the transform is first fetched; Target() fetches it on demand either way.
    bool cacheTransformOnAwake = false;

private:
    KestrumEngine::Transform* Target();
};

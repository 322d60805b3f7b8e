#pragma once

#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Math/Vector3.h"
#include "WidgetKit/Tweens/KitTweener.h"

namespace KestrumEngine
{
class GameObject;
class Transform;
}

// Moves, turns and scales the object from one transform (or where it stood when the tween first
// ran) to another, and may re-parent it under the end transform when it arrives.
class KitTweenTransform : public KitTweener
{
    CORVANE_CLASS(KitTweenTransform, KitTweener)

    static KitTweenTransform* Begin(KestrumEngine::GameObject* target, float duration, KestrumEngine::Transform* endAt);
    static KitTweenTransform* Begin(KestrumEngine::GameObject* target, float duration,
                                    KestrumEngine::Transform* startAt, KestrumEngine::Transform* endAt);
    void ApplyProgress(float factor, bool finished) override;

    KestrumEngine::Transform* startTransform = nullptr;
    KestrumEngine::Transform* endTransform = nullptr;
    bool reparentOnFinish = false;
    KestrumEngine::Transform* tweenedTransform = nullptr;
    KestrumEngine::Vector3 homePosition{0.0f, 0.0f, 0.0f};
    KestrumEngine::Quaternion homeRotation{0.0f, 0.0f, 0.0f, 1.0f};
    KestrumEngine::Vector3 homeScale{1.0f, 1.0f, 1.0f};
};

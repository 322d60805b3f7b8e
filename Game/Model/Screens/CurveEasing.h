#pragma once

namespace KestrumEngine
{
class AnimationCurve;
}

// The curve an easing follows: none when it is missing or has no keys, as a scene that describes
// no curve leaves it (the serializer still makes an empty one); without one the motion is even.
KestrumEngine::AnimationCurve* EasingCurveOf(KestrumEngine::AnimationCurve* curve);
// t through the easing curve, or t itself without one.
float Ease(KestrumEngine::AnimationCurve* easing, float t);

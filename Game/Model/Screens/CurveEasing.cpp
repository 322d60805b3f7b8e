#include "Game/Model/Screens/CurveEasing.h"

#include "ScriptAPI/Math/AnimationCurve.h"

KestrumEngine::AnimationCurve* EasingCurveOf(KestrumEngine::AnimationCurve* curve)
{
    return curve != nullptr && curve->get_length() > 0 ? curve : nullptr;
}

float Ease(KestrumEngine::AnimationCurve* easing, float t)
{
    return easing != nullptr ? easing->Evaluate(t) : t;
}

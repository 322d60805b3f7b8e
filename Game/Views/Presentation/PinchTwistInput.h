#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstdint>

// Watches exactly two fingers and, in each frame in which both move in opposing directions, raises
// a twist (they circle round each other) or a pinch (they close or part) through the gesture
// events. Twist values can be smoothed over the last few twist frames: mode 1 the mean, mode 2 a
// mean weighted towards the newest.
class PinchTwistInput : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(PinchTwistInput, KestrumEngine::CorvaneBehaviour)

public:
    using Samples = System::Collections::Generic::List<float>;

    static constexpr int32_t kPhaseMoved = 1;
    // A finger's travel since the contact began that points along the start line by this much or
    // more makes the movement a pinch.
    static constexpr float kTwistDirectionLimit = 0.7f;
    // Pinch amounts in pixels up to this are not raised.
    static constexpr float kPinchMinimum = 0.5f;

    void Update();

    void AddTwistSample(float value);
    float SmoothedTwist();
    void ClearTwistSamples();
    void BuildSampleWeights();

    KestrumEngine::Vector2 FirstStart{0.0f, 0.0f};
    KestrumEngine::Vector2 SecondStart{0.0f, 0.0f};
    KestrumEngine::Vector2 StartDirection{0.0f, 0.0f};
    bool AwaitingFirstFrame = true;
    int32_t SampleIndex = 0;
    Samples* TwistSamples = nullptr;
    float ReferenceAngle = 0.0f;
    KestrumEngine::Vector2 PreviousFirst{0.0f, 0.0f};
    KestrumEngine::Vector2 PreviousSecond{0.0f, 0.0f};
    int32_t SampleCapacity = 5;
    int32_t TwistSmoothing = 0;
    corvane::Array<float>* SampleWeights = nullptr;
    float WeightTotal = 0.0f;

private:
    Samples* SampleList();
};

#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericQueueStack.h"
#include "ScriptAPI/Math/Vector3.h"

// A windowed average of vector samples. Once the window is full, each new sample replaces the
// oldest one's share of the average; while it fills, a new sample is added with the weight one
// over the samples held so far, on top of the earlier ones.
class RollingAverage : public corvane::Object
{
    CORVANE_CLASS(RollingAverage, corvane::Object)

public:
    using Samples = System::Collections::Generic::Queue<KestrumEngine::Vector3>;

    // A window of at least one sample (a window of zero or less keeps one).
    static RollingAverage* New(int32_t window);

    bool HasSamples() { return samples->get_Count() > 0; }
    // Takes the sample in and answers the new average.
    KestrumEngine::Vector3 Add(KestrumEngine::Vector3 value);
    KestrumEngine::Vector3 Average() { return average; }
    void Clear();

    int32_t window = 1;
    Samples* samples = nullptr;
    KestrumEngine::Vector3 average;
};

/*
 * Keeps the latest samples in a queue and adjusts a stored vector as they come and go, so that
 * reading the average never walks the queue.
 */
#include "Game/Model/Screens/Small/RollingAverage.h"

#include "Game/Base/GameAssembly.h"

using KestrumEngine::Vector3;

RollingAverage* RollingAverage::New(int32_t window)
{
    auto* rolling = static_cast<RollingAverage*>(corvane::NewObject(corvane::ClassOf<RollingAverage>()));
    // At least 1, because Add divides by the window and, with a window of 0, would dequeue from an
    // empty queue.
    rolling->window = window > 0 ? window : 1;
    rolling->samples = Samples::New();
    rolling->average = Vector3(0.0f, 0.0f, 0.0f);
    return rolling;
}

Vector3 RollingAverage::Add(Vector3 value)
{
    if (samples->get_Count() >= window)
    {
        const Vector3 oldest = samples->Dequeue();
        // The removed share uses the full window, matching the count after the enqueue below: with
        // a window of 4, replacing 8 by 12 moves the average by 1.
        average = average - oldest / static_cast<float>(window);
    }
    samples->Enqueue(value);
    average = average + value / static_cast<float>(samples->get_Count());
    return average;
}

void RollingAverage::Clear()
{
    samples->Clear();
    average = Vector3(0.0f, 0.0f, 0.0f);
}

CORVANE_DEFINE_CLASS(RollingAverage, GameAssembly, "", "RollingAverage", corvane::kClassPublic,
                     CORVANE_FIELD(window, corvane::kFieldPrivate), CORVANE_FIELD(samples, corvane::kFieldPrivate),
                     CORVANE_FIELD(average, corvane::kFieldPrivate), CORVANE_METHOD(HasSamples), CORVANE_METHOD(Add),
                     CORVANE_METHOD(Average), CORVANE_METHOD(Clear))

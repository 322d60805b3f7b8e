/*
 * Turns two simultaneous touches into twist and pinch events, frame by frame. Update fixes a
 * baseline in the first two-finger frame, then compares current positions with that baseline to
 * choose the gesture and with the previous frame to measure movement. Twist angles may pass
 * through a ring of recent samples, which SmoothedTwist averages before the event is raised. Any
 * other number of touches ends the gesture, so the next pair starts from a new baseline.
 */
#include "Game/Views/Presentation/PinchTwistInput.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/GestureMath.h"
#include "Game/Model/Presentation/GestureRecords.h"
#include "Game/Views/Presentation/GestureEvents.h"
#include "ScriptAPI/Input/Input.h"
#include "ScriptAPI/Math/Mathf.h"

#include <cmath>

using KestrumEngine::Vector2;

PinchTwistInput::Samples* PinchTwistInput::SampleList()
{
    if (TwistSamples == nullptr)
        TwistSamples = Samples::New();
    return TwistSamples;
}

void PinchTwistInput::Update()
{
    if (KestrumEngine::Input::get_touchCount() != 2)
    {
        // Runs once when the pair breaks up, not in each idle frame, so no new sample list is made
        // while nothing is touched.
        if (!AwaitingFirstFrame)
        {
            AwaitingFirstFrame = true;
            if (TwistSmoothing != 0)
                ClearTwistSamples();
        }
        return;
    }
    corvane::Array<KestrumEngine::Touch>* touches = KestrumEngine::Input::get_touches();
    KestrumEngine::Touch& first = touches->UncheckedAt(0);
    KestrumEngine::Touch& second = touches->UncheckedAt(1);
    const Vector2 p0 = first.get_position();
    const Vector2 p1 = second.get_position();
    const Vector2 m0 = p0 - PreviousFirst;
    const Vector2 m1 = p1 - PreviousSecond;
    const Vector2 line = p0 - p1;
    if (AwaitingFirstFrame)
    {
        AwaitingFirstFrame = false;
        FirstStart = p0;
        SecondStart = p1;
        StartDirection = line.get_normalized();
        ReferenceAngle = GestureMath::VectorAngle(line);
    }
    // A negative dot product means the fingers move against each other: (3, 0) and (-2, 0) give -6
    // and pass, while a two-finger drag with (3, 0) and (2, 0) gives 6 and raises nothing.
    if (first.get_phase() == kPhaseMoved && second.get_phase() == kPhaseMoved && Vector2::Dot(m0, m1) < 0.0f)
    {
        const Vector2 u0 = (p0 - FirstStart).get_normalized();
        const Vector2 u1 = (p1 - SecondStart).get_normalized();
        // The start line points from the second finger to the first. Parting fingers score about 1
        // and -1 against it and closing ones about -1 and 1, so in either pinch one finger reaches
        // the limit. For a twist both must stay below it, which means heading more than roughly 45
        // degrees off the line.
        if (Vector2::Dot(u0, StartDirection) < kTwistDirectionLimit &&
            Vector2::Dot(u1, StartDirection) < kTwistDirectionLimit)
        {
            const float angle = GestureMath::VectorAngle(line);
            // Positive when the line's angle decreased.
            const float change = KestrumEngine::Mathf::AngleDifference(angle, ReferenceAngle);
            if (TwistSmoothing == 0)
            {
                GestureEvents::RaiseTwist(TwistGesture::New(change, p0, p1));
            }
            else
            {
                // Zero and not-a-number changes stay out of the ring, yet a twist can still be
                // raised in such a frame from the samples already held.
                if (change != 0.0f && !std::isnan(change))
                    AddTwistSample(change);
                const float smoothed = SmoothedTwist();
                if (smoothed != 0.0f)
                    GestureEvents::RaiseTwist(TwistGesture::New(smoothed, p0, p1));
            }
            // Moved on only in twist frames, so the next change also covers any turning during
            // pinch frames in between.
            ReferenceAngle = angle;
        }
        else
        {
            // Positive when the fingers close: a distance going from 200 to 190 gives 10.
            const float amount = Vector2::Distance(PreviousFirst, PreviousSecond) - line.get_magnitude();
            if (std::fabs(amount) > kPinchMinimum)
                GestureEvents::RaisePinch(PinchGesture::New(amount, p0, p1));
        }
    }
    // Stored in every two-finger frame, with or without an event, so that movements and pinch
    // amounts span a single frame.
    PreviousFirst = p0;
    PreviousSecond = p1;
}

void PinchTwistInput::AddTwistSample(float value)
{
    Samples* samples = SampleList();
    // A ring of no places keeps nothing.
    if (SampleCapacity <= 0)
        return;
    if (samples->get_Count() < SampleCapacity)
    {
        samples->Add(value);
        // While the ring fills, the index follows the count and wraps with the last free place: at
        // capacity 5 the fifth sample makes it 5, then 0. Setting it from the count also discards
        // an index left over from before a clear.
        SampleIndex = samples->get_Count();
        if (SampleIndex == SampleCapacity)
            SampleIndex = 0;
        return;
    }
    // A full ring: the value replaces the oldest, which SampleIndex names.
    if (SampleIndex < 0 || SampleIndex >= samples->get_Count())
        SampleIndex = 0;
    samples->set_Item(SampleIndex, value);
    ++SampleIndex;
    if (SampleIndex == samples->get_Count())
        SampleIndex = 0;
}

float PinchTwistInput::SmoothedTwist()
{
    Samples* samples = SampleList();
    const int32_t count = samples->get_Count();
    if (count == 0)
        return 0.0f;
    if (TwistSmoothing == 1)
    {
        float sum = 0.0f;
        for (int32_t i = 0; i < count; ++i)
            sum += samples->get_Item(i);
        return sum / static_cast<float>(count);
    }
    // An unknown mode yields 0, which Update takes as nothing to raise.
    if (TwistSmoothing != 2)
        return 0.0f;
    // A changed capacity shows up here as a length mismatch and rebuilds the weights.
    if (SampleWeights == nullptr || SampleWeights->get_Length() != SampleCapacity)
        BuildSampleWeights();
    // Oldest first: from SampleIndex to the end, then from the start up to it.
    const int32_t begin = SampleIndex >= 0 && SampleIndex < count ? SampleIndex : 0;
    // Example with a full ring of 3: samples 0, 3 and 6 from oldest to newest take weights 1, 2
    // and 3, giving (0 + 6 + 18) / 6 = 4, where the plain mean is 3.
    float sum = 0.0f;
    int32_t k = 0;
    const int32_t weights = SampleWeights->get_Length();
    for (int32_t i = begin; i < count && k < weights; ++i, ++k)
        sum += samples->get_Item(i) * SampleWeights->UncheckedAt(k);
    for (int32_t i = 0; i < begin && k < weights; ++i, ++k)
        sum += samples->get_Item(i) * SampleWeights->UncheckedAt(k);
    return sum / WeightTotal;
}

void PinchTwistInput::ClearTwistSamples()
{
    TwistSamples = Samples::New();
}

void PinchTwistInput::BuildSampleWeights()
{
    // A negative capacity counts as 0 and gives an empty array. Weights rise by one per place, so
    // capacity 5 gives 1 to 5 and a total of 15, the divisor in SmoothedTwist.
    const int32_t capacity = SampleCapacity > 0 ? SampleCapacity : 0;
    SampleWeights = corvane::Array<float>::New(capacity);
    WeightTotal = 0.0f;
    for (int32_t i = 0; i < capacity; ++i)
    {
        SampleWeights->UncheckedAt(i) = static_cast<float>(i + 1);
        WeightTotal += static_cast<float>(i + 1);
    }
}

CORVANE_DEFINE_CLASS(
    PinchTwistInput, GameAssembly, "", "PinchTwistInput", corvane::kClassPublic,
    CORVANE_FIELD(FirstStart, corvane::kFieldPrivate), CORVANE_FIELD(SecondStart, corvane::kFieldPrivate),
    CORVANE_FIELD(StartDirection, corvane::kFieldPrivate), CORVANE_FIELD(AwaitingFirstFrame, corvane::kFieldPrivate),
    CORVANE_FIELD(SampleIndex, corvane::kFieldPrivate), CORVANE_FIELD(TwistSamples, corvane::kFieldPrivate),
    CORVANE_FIELD(ReferenceAngle, corvane::kFieldPrivate), CORVANE_FIELD(PreviousFirst, corvane::kFieldPrivate),
    CORVANE_FIELD(PreviousSecond, corvane::kFieldPrivate), CORVANE_FIELD(SampleCapacity, corvane::kFieldPublic),
    CORVANE_FIELD(TwistSmoothing, corvane::kFieldPublic), CORVANE_FIELD(SampleWeights, corvane::kFieldPrivate),
    CORVANE_FIELD(WeightTotal, corvane::kFieldPrivate), CORVANE_METHOD(Update), CORVANE_METHOD(AddTwistSample),
    CORVANE_METHOD(SmoothedTwist), CORVANE_METHOD(ClearTwistSamples), CORVANE_METHOD(BuildSampleWeights))

#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace KestrumEngine
{
// One key of a curve: its time, value and the tangents on either side.
struct Keyframe
{
    CORVANE_VALUE_TYPE(Keyframe)
    float time;
    float value;
    float inTangent;
    float outTangent;
};
static_assert(sizeof(Keyframe) == 16);

// A curve of cubic segments between keys, kept by the engine: the script object owns the engine's
// curve by address and frees it when collected.
class AnimationCurve : public corvane::Object
{
    CORVANE_CLASS(AnimationCurve, corvane::Object)
    void* m_Ptr = nullptr;

    // The keys sorted by time; keys with a time or value that is not finite are dropped.
    static AnimationCurve* New(corvane::Array<Keyframe>* keys);
    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve* Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // The constructor without keys: an empty curve (the serializer's default value).
    void Construct() { Init(nullptr); }
    // The curve's value at the time; outside the keys the curve's wrap modes apply.
    float Evaluate(float time);
    // A copy of the keys, in time order.
    corvane::Array<Keyframe>* get_keys();
    int32_t get_length();

    void Finalize() override;

private:
    void Init(corvane::Array<Keyframe>* keys);
    void Cleanup();
};
}

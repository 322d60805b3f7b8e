#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace KestrumEngine
{
// One key of a curve: its time, value and the slopes on either side. The engine's curve keeps its
// keys in this layout.
struct Keyframe
{
    CORVANE_VALUE_TYPE(Keyframe)
    float time;
    float value;
    float inSlope;
    float outSlope;

    // Flat on both sides.
    static Keyframe Make(float time, float value) { return Keyframe{time, value, 0.0f, 0.0f}; }
    static Keyframe Make(float time, float value, float inSlope, float outSlope)
    {
        return Keyframe{time, value, inSlope, outSlope};
    }
    float get_time() { return time; }
    void set_time(float v) { time = v; }
    float get_value() { return value; }
    void set_value(float v) { value = v; }
    float get_inSlope() { return inSlope; }
    void set_inSlope(float v) { inSlope = v; }
    float get_outSlope() { return outSlope; }
    void set_outSlope(float v) { outSlope = v; }
    // Keys have one kind of tangent here: the kind always reads 0 and cannot be changed.
    int32_t get_tangentKind() { return 0; }
    void set_tangentKind(int32_t) {}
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
    // Two keys with flat slopes: the curve starts and ends at rest.
    static AnimationCurve* SmoothCurve(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // The constructor without keys: an empty curve (the serializer's default value).
    void Construct() { Init(nullptr); }
    void Construct(corvane::Array<Keyframe>* keys) { Init(keys); }
    // The index of the new key, or -1 (and nothing added) when a key has exactly its time.
    int32_t AddKey(Keyframe key);
    int32_t AddKey(float time, float value) { return AddKey(Keyframe::Make(time, value)); }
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

#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/BaseTypes.h"

namespace KestrumEngine
{
// One key of a curve: time, value and the slopes on either side.
struct Keyframe
{
    CORVANE_VALUE_TYPE(Keyframe)
    float time;
    float value;
    float inTangent;
    float outTangent;
};

// Owns an engine curve of keyframes until it is finalised.
class AnimationCurve : public corvane::Object
{
    CORVANE_CLASS(AnimationCurve, corvane::Object)
    System::IntPtr m_Ptr = nullptr;

    // A curve of the keys (null: no keys); keys with a time or value that is no number are dropped.
    static AnimationCurve* New(corvane::Array<Keyframe>* keys);
    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve* Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // The curve's value at the time; held at the end keys outside them.
    float Evaluate(float time);
    // A curve without keys, as the engine makes one for a field it fills.
    void Construct() { Init(nullptr); }
    void Init(corvane::Array<Keyframe>* keys);
    void Cleanup();
    void Finalize() override;
};
}

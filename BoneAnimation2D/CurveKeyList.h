#pragma once

#include "Platform/Corvane/System/GenericList.h"

namespace KestrumEngine
{
class AnimationCurve;
}

// One key of a built colour curve; time in frames.
class CurveKeyPoint : public corvane::Object
{
    CORVANE_CLASS(CurveKeyPoint, corvane::Object)

public:
    static CurveKeyPoint* New(float time, float value, float inTangent, float outTangent);

    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// The keys of one curve in built form, as the track stores its colour.
class CurveKeyList : public corvane::Object
{
    CORVANE_CLASS(CurveKeyList, corvane::Object)

public:
    using PointList = System::Collections::Generic::List<CurveKeyPoint*>;

    static CurveKeyList* New();
    // A copy of every point of the other list.
    static CurveKeyList* New(CurveKeyList* other);
    void AddPoint(float time, float value, float inTangent, float outTangent);
    // One engine curve with a key per point, in order.
    KestrumEngine::AnimationCurve* ToCurve();

    PointList* points = nullptr;
};

/*
 * Stores a curve as plain key points and turns them into an engine curve on request. Points go in
 * one at a time through AddPoint, and ToCurve reads them back in list order. A null point list
 * counts as empty, both when copying and when building the curve.
 */
#include "BoneAnimation2D/CurveKeyList.h"

#include "BoneAnimation2D/BoneAnimation2DAssembly.h"
#include "ScriptAPI/Math/AnimationCurve.h"

CurveKeyPoint* CurveKeyPoint::New(float time, float value, float inTangent, float outTangent)
{
    auto* point = static_cast<CurveKeyPoint*>(corvane::NewObject(corvane::ClassOf<CurveKeyPoint>()));
    point->time = time;
    point->value = value;
    point->inTangent = inTangent;
    point->outTangent = outTangent;
    return point;
}

CurveKeyList* CurveKeyList::New()
{
    auto* list = static_cast<CurveKeyList*>(corvane::NewObject(corvane::ClassOf<CurveKeyList>()));
    list->points = PointList::New();
    return list;
}

// Creates new points rather than sharing them, so changing a point of the copy leaves the other
// list alone.
CurveKeyList* CurveKeyList::New(CurveKeyList* other)
{
    CurveKeyList* list = New();
    if (other->points != nullptr)
    {
        for (CurveKeyPoint* point : *other->points)
            list->AddPoint(point->time, point->value, point->inTangent, point->outTangent);
    }
    return list;
}

// Appends without sorting, so the order of calls is the order of the keys handed to the curve.
void CurveKeyList::AddPoint(float time, float value, float inTangent, float outTangent)
{
    if (points == nullptr)
        points = PointList::New();
    points->Add(CurveKeyPoint::New(time, value, inTangent, outTangent));
}

KestrumEngine::AnimationCurve* CurveKeyList::ToCurve()
{
    const int32_t count = points != nullptr ? points->get_Count() : 0;
    auto* keys = corvane::Array<KestrumEngine::Keyframe>::New(count);
    for (int32_t i = 0; i < count; ++i)
    {
        // Time is passed on unchanged, in frames: a point at frame 12 with value 0.5 becomes a key
        // at time 12, with no conversion to seconds.
        CurveKeyPoint* point = points->get_Item(i);
        (*keys)[i] = KestrumEngine::Keyframe{point->time, point->value, point->inTangent, point->outTangent};
    }
    return KestrumEngine::AnimationCurve::New(keys);
}

CORVANE_DEFINE_CLASS(CurveKeyPoint, BoneAnimation2DAssembly, "", "CurveKeyPoint",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(time, corvane::kFieldPublic),
                     CORVANE_FIELD(value, corvane::kFieldPublic), CORVANE_FIELD(inTangent, corvane::kFieldPublic),
                     CORVANE_FIELD(outTangent, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(CurveKeyList, BoneAnimation2DAssembly, "", "CurveKeyList",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(points, corvane::kFieldPublic))

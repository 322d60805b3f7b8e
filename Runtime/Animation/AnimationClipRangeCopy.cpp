/*
 * Empties a clip's curves, and copies a time window of one clip's curves into another.
 * CopyCurvesInRange orders the two times and runs the curve lists through CopyCurves, which cuts
 * each record, shifts it to 0 and appends it; curves already in the destination stay.
 */
#include "Runtime/Animation/AnimationClip.h"

#include <algorithm>

namespace
{
// The copy of a record's texts, class and script; its curve is cut separately.
void CopyRecordFields(const AnimationClip::FloatCurve& source, AnimationClip::FloatCurve& copy)
{
    copy.path = source.path;
    copy.attribute = source.attribute;
    copy.classID = source.classID;
    copy.script = source.script;
    copy.hash = source.hash;
}

// Overload resolution prefers the plain function above for float curves; this template serves the
// rotation and vector records.
template<class Record>
void CopyRecordFields(const Record& source, Record& copy)
{
    copy.path = source.path;
    copy.hash = source.hash;
}

// Appends the cut [start, end] of every curve with keys in that range, moved to start at 0.
template<class Record>
void CopyCurves(const std::vector<Record>& source, std::vector<Record>& destination, bool addLoopFrame, float start,
                float end, float frame)
{
    for (const Record& record : source)
    {
        Record copy;
        if (!GetCurveSubRange(record.curve, copy.curve, start, end))
            continue;
        CopyRecordFields(record, copy);
        copy.curve.m_PreInfinity = kInternalClamp;
        copy.curve.m_PostInfinity = kInternalClamp;
        copy.curve.m_RotationOrder = record.curve.m_RotationOrder;
        // With a cut from 1 to 3 at 30 samples per second, the loop key lands at 2 + 1/30, about
        // 2.033.
        if (addLoopFrame)
            copy.curve.AddLoopEndKey(end - start + frame);
        destination.push_back(std::move(copy));
    }
}
}

void AnimationClip::ClearCurves()
{
    m_RotationCurves.clear();
    m_EulerCurves.clear();
    m_PositionCurves.clear();
    m_ScaleCurves.clear();
    m_FloatCurves.clear();
    m_PPtrCurves.clear();
    // Sent after the lists are emptied; true also drops the muscle clip, which was compiled from
    // them.
    NotifyClipModified(true);
}

void AnimationClip::CopyCurvesInRange(const AnimationClip& source, AnimationClip& destination, bool addLoopFrame,
                                      float time1, float time2)
{
    const float start = std::min(time1, time2);
    const float end = std::max(time1, time2);
    // The source's rate sets the frame length, whatever rate the destination has.
    const float frame = 1.0f / source.m_SampleRate;
    CopyCurves(source.m_RotationCurves, destination.m_RotationCurves, addLoopFrame, start, end, frame);
    CopyCurves(source.m_EulerCurves, destination.m_EulerCurves, addLoopFrame, start, end, frame);
    CopyCurves(source.m_PositionCurves, destination.m_PositionCurves, addLoopFrame, start, end, frame);
    CopyCurves(source.m_ScaleCurves, destination.m_ScaleCurves, addLoopFrame, start, end, frame);
    CopyCurves(source.m_FloatCurves, destination.m_FloatCurves, addLoopFrame, start, end, frame);
}

/*
 * Works out a clip's root motion for one evaluation: the pose at the start, stop, previous and
 * current times, then the delta and velocities between them. Motion curves take precedence; root
 * curves, reduced to their heading, are used only without them.
 */
#include "Runtime/Animation/Core/MuscleClipEvaluation.h"
#include "Runtime/Animation/Core/RootMotionSteps.h"

namespace halvorn
{
void EvaluateGenericRootMotion(const ClipMuscleConstant& constant, const ClipMuscleInput& input, MotionOutput& output,
                               ClipMemory& memory)
{
    // With neither kind of curve the function returns after these defaults, leaving m_StartX and
    // m_StopX untouched.
    output.m_Velocity = {};
    output.m_AngularVelocity = {};
    output.m_MotionX = kIdentityXform;
    const bool motionCurves = HasMotionCurves(constant);
    const bool rootCurves = HasRootCurves(constant);
    if (!motionCurves && !rootCurves)
        return;

    const EvaluationTimes times = ComputeEvaluationTimes(constant, input);
    xform start, stop, previous, current;
    if (motionCurves)
    {
        start = GetMotionStartX(constant);
        stop = GetMotionStopX(constant);
        previous = GetMotionX(constant, memory, times.previous.time);
        current = GetMotionX(constant, memory, times.current.time);
    }
    else
    {
        start = HeadingXform(GetRootStartX(constant));
        // The offset comes from the start before it is moved. The lambda below captures start by
        // reference, so start must be offset before the first call.
        const RootOffset offset = ComputeRootOffset(constant, start);
        start = ApplyRootOffset(start, offset);
        auto fromRoot = [&](const xform& root) {
            return ApplyLoopBlend(constant, start, ApplyRootOffset(HeadingXform(root), offset));
        };
        stop = fromRoot(GetRootStopX(constant));
        previous = fromRoot(GetRootX(constant, memory, times.previous.time));
        current = fromRoot(GetRootX(constant, memory, times.current.time));
    }
    output.m_MotionX = current;
    output.m_StartX = start;
    output.m_StopX = stop;
    const xform delta = ComputeMotionDelta(constant, input, times, start, stop, previous, current);
    StoreMotionVelocities(constant, input, delta, rootCurves, output);
}
}

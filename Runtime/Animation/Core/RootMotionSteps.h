#pragma once

#include "Runtime/Animation/Core/MuscleClip.h"

// The steps the generic and the humanoid root-motion evaluations share.
namespace halvorn
{
struct EvaluationTimes
{
    ClipTime previous;
    ClipTime current;
};
// Both times with the current time's sign as the negative flag.
EvaluationTimes ComputeEvaluationTimes(const ClipMuscleConstant& constant, const ClipMuscleInput& input);

inline xform InverseXform(const xform& x)
{
    return RelativeXform(kIdentityXform, x);
}
// The rotation reduced to its twist about Y.
xform HeadingXform(const xform& x);

// What the clip's root settings add to a root-derived motion transform.
struct RootOffset
{
    float4 translation;
    float4 rotation;
};
// From the start transform (already reduced to its heading).
RootOffset ComputeRootOffset(const ClipMuscleConstant& constant, const xform& start);
// The rotation about Y by degrees, wrapped into [-180, 180].
float4 OrientationOffsetRotation(float degrees);
xform ApplyRootOffset(const xform& x, const RootOffset& offset);
// The loop-blend settings: x takes the start's rotation, height or horizontal position.
xform ApplyLoopBlend(const ClipMuscleConstant& constant, const xform& start, const xform& x);

// The delta from P to C, across the loop boundaries crossed between the two times.
xform ComputeMotionDelta(const ClipMuscleConstant& constant, const ClipMuscleInput& input, const EvaluationTimes& times,
                         const xform& start, const xform& stop, const xform& previous, const xform& current);
// Writes delta time, velocity and angular velocity from the delta. rootSettings reduces the
// rotation to Y and applies the loop-blend zeroings.
void StoreMotionVelocities(const ClipMuscleConstant& constant, const ClipMuscleInput& input, xform delta,
                           bool rootSettings, MotionOutput& output);
}

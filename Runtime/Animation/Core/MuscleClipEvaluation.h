#pragma once

#include "Runtime/Animation/Core/MuscleClip.h"

// One evaluation of a muscle clip between the input's previous and current time.
namespace halvorn
{
// Root motion of an object that is not evaluated as a humanoid: writes delta time, velocity,
// angular velocity, motion X, start X and stop X. A clip without motion or root curves only clears
// the velocities and motion X.
void EvaluateGenericRootMotion(const ClipMuscleConstant& constant, const ClipMuscleInput& input, MotionOutput& output,
                               ClipMemory& memory);

// The humanoid pose of the clip's values (one per curve, sampled at the current clip time) relative
// to the motion transform, with its root motion, foot speeds and target. The output's previous
// motion, root and feet come from EvaluatePreviousMuscleClipX; its feet are overwritten with the
// previous feet in the previous motion frame.
void EvaluateHumanMuscleClip(const ClipMuscleConstant& constant, const ClipMuscleInput& input, const float* values,
                             uint32_t valueCount, MotionOutput& output, HumanPose& pose, ClipMemory& memory);
}

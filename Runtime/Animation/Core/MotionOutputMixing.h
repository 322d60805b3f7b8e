#pragma once

#include "Runtime/Animation/Core/MuscleClip.h"

// Combining the root motion, feet and target records of several clips, layers or states: reset,
// masked copy, weighted sum and two-way blend. Rotations are sign-aligned sums, normalised.
// rootMotion: the caller wants root motion; human: the avatar is humanoid, and then the mask's root
// (bit 0) and foot goal bits (53, 54) select the human parts.
namespace halvorn
{
// As a newly made record: identity transforms, everything else 0.
void InitMotionOutput(MotionOutput& output);
// Keeps the previous motion X and the foot speeds.
void ResetMotionOutput(MotionOutput& output);
// The start of a weighted sum: rotations (0, 0, 0, 0); keeps delta time and previous motion X.
void ClearMotionOutputForAccumulation(MotionOutput& output);
void CopyMotionOutput(MotionOutput& dst, const MotionOutput& src, bool rootMotion, bool human,
                      const HumanPoseMask& mask);
void AccumulateMotionOutput(MotionOutput& sum, const MotionOutput& src, bool rootMotion, bool human,
                            const HumanPoseMask& mask, float w);
void FinishMotionOutputAccumulation(MotionOutput& sum, bool rootMotion, bool human, const HumanPoseMask& mask,
                                    float weightSum);
// w of at least 1 (or NaN) copies.
void BlendMotionOutput(MotionOutput& dst, const MotionOutput& src, bool rootMotion, bool human,
                       const HumanPoseMask& mask, float w);
}

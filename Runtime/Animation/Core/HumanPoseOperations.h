#pragma once

#include "Runtime/Animation/Core/HumanPose.h"

// Whole-pose arithmetic: copies, sums, differences, weights, mirroring, masked blends and reading a
// pose out of a clip's values. Pure functions over caller-owned records; where a destination may
// alias a source it is said.
namespace halvorn
{
struct ClipMuscleConstant;
struct ValueDelta;

// keepXforms false also copies the root and goal transforms; the muscle, finger and TDoF values
// are always copied.
void CopyHumanPose(HumanPose& dst, const HumanPose& src, bool keepXforms);
// Parts the mask leaves out become identity or zero; the full mask is exactly CopyHumanPose.
void CopyHumanPoseMasked(HumanPose& dst, const HumanPose& src, const HumanPoseMask& mask);
// dst may be a or b.
void AddHumanPose(HumanPose& dst, const HumanPose& a, const HumanPose& b);
// a relative to b: transforms by RelativeXform (scale one), values a - b. dst may be a or b.
void SubHumanPose(HumanPose& dst, const HumanPose& a, const HumanPose& b);
void WeightHumanPose(HumanPose& dst, const HumanPose& a, float w);
// Left and right exchanged across the plane x = 0.
void MirrorHumanPose(HumanPose& pose);
// One step of a weighted sum started by ClearHumanPoseForAccumulation.
void AccumulateHumanPose(HumanPose& sum, const HumanPose& pose, float w);
// The share the weights leave uncovered becomes the identity rotation; then rotations are normalised.
void FinishHumanPoseAccumulation(HumanPose& sum, float weightSum);
void ApplyHumanPoseMask(HumanPose& pose, const HumanPoseMask& mask);
// Moves the masked parts of dst towards src; w of at least 1 copies them, w not above 0 (or NaN)
// changes nothing.
void BlendHumanPose(HumanPose& dst, const HumanPose& src, const HumanPoseMask& mask, float w);
// Applies w times the additive pose src onto dst's masked parts.
void AddHumanPoseWeighted(HumanPose& dst, const HumanPose& src, const HumanPoseMask& mask, float w);

// The pose the clip's channels give from one value per clip curve (valueCount of them). Absent
// channels, and channels past the values, read 0 (1 for a rotation's w).
void ReadHumanPoseFromValues(const ClipMuscleConstant& clip, const float* values, uint32_t valueCount, HumanPose& pose);
// The same from the start values of the curves' deltas.
void ReadHumanPoseFromValueDeltas(const ClipMuscleConstant& clip, const ValueDelta* deltas, uint32_t deltaCount,
                                  HumanPose& pose);
}

#pragma once

#include "Runtime/Animation/Core/Clip.h"
#include "Runtime/Animation/Core/HumanPose.h"

#include <cstdint>

// A clip that can drive root motion and humanoid poses: its curves plus a fixed channel table saying
// which curve carries which component of the motion, root, goal, muscle, finger and translation
// values; and the small operations the root-motion evaluations are built from.
namespace halvorn
{
// Channel table layout: seven per transform (T.x, T.y, T.z, Q.x, Q.y, Q.z, Q.w).
constexpr int kMotionChannel = 0;
constexpr int kRootChannel = 7;
constexpr int kFirstGoalChannel = 14;
constexpr int kChannelsPerXform = 7;
constexpr int kFirstMuscleChannel = 42;
constexpr int kFirstLeftHandChannel = 94;
constexpr int kFirstRightHandChannel = 114;
constexpr int kFirstTDoFChannel = 134;
constexpr int kMuscleClipChannelCount = 155;

struct ValueDelta
{
    float m_Start;
    float m_Stop;
};

struct ClipMuscleConstant
{
    // The start relative to the stop pose: the root at the stop is m_StartX * m_DeltaPose.m_RootX^-1.
    HumanPose m_DeltaPose;
    xform m_StartX;
    xform m_LeftFootStartX;
    xform m_RightFootStartX;
    float4 m_AverageSpeed;
    OffsetPtr<Clip> m_Clip;
    float m_StartTime;
    float m_StopTime;
    // Degrees about Y.
    float m_OrientationOffsetY;
    float m_Level;
    float m_CycleOffset;
    float m_AverageAngularSpeed;
    // The clip curve of each channel, -1 for none.
    int32_t m_IndexArray[kMuscleClipChannelCount];
    // Per clip curve: its value at the start and at the stop.
    uint32_t m_ValueArrayDeltaCount;
    OffsetPtr<ValueDelta> m_ValueArrayDelta;
    // Per clip curve: its value in the reference pose.
    uint32_t m_ValueArrayReferencePoseCount;
    OffsetPtr<float> m_ValueArrayReferencePose;
    bool m_Mirror;
    bool m_LoopTime;
    bool m_LoopBlend;
    bool m_LoopBlendOrientation;
    bool m_LoopBlendPositionY;
    bool m_LoopBlendPositionXZ;
    bool m_KeepOriginalOrientation;
    bool m_KeepOriginalPositionY;
    bool m_KeepOriginalPositionXZ;
    bool m_HeightFromFeet;
};

// Filled by the clip's player for each evaluation. Times are normalized (clip time / length).
struct ClipMuscleInput
{
    float m_Time;
    float m_PreviousTime;
    // 0 root, 1 body, 2 left foot, 3 right foot, 4 left hand, 5 right hand.
    int32_t m_TargetIndex;
    float m_TargetTime;
    // The sign selects reverse playback.
    float m_Speed;
    bool m_Mirror;
    float m_CycleOffset;
};

struct MotionOutput
{
    float m_DeltaTime;
    float4 m_Velocity;
    // Rotation vector (axis times angle) per second.
    float4 m_AngularVelocity;
    xform m_PreviousMotionX;
    xform m_MotionX;
    xform m_StartX;
    xform m_StopX;
    xform m_PreviousRootX;
    // The feet at the previous time: relative to the previous root before a humanoid evaluation, in
    // the previous motion frame after it.
    xform m_LeftFootX;
    xform m_RightFootX;
    xform m_TargetX;
    float m_GravityWeight;
    // 0 when the clip holds the root's horizontal position, else 1.
    float m_HorizontalMotion;
    float m_LeftFootSpeedT;
    float m_LeftFootSpeedQ;
    float m_RightFootSpeedT;
    float m_RightFootSpeedQ;
};

// Checks a muscle clip from a file before it is sampled: its clip (ValidateClip), every channel -1
// or below the clip's curve count, the delta and reference-pose arrays empty or one per curve.
// A failure is logged with its reason.
bool ValidateClipMuscleConstant(const ClipMuscleConstant& constant);

struct ClipTime
{
    // Seconds.
    float time;
    // The wrapped (or clamped) normalized time the seconds come from.
    float normalizedTime;
    // Whole cycles of the normalized time with the cycle offset.
    float cycles;
    // stop - start.
    float duration;
};
// negative is the caller's: whether the normalized time without offset lies below 0. A time that
// is not a number counts as 0.
ClipTime ComputeClipTime(bool loop, bool negative, float normalizedTime, float startTime, float stopTime,
                         float cycleOffset, float speed);

bool HasMotionCurves(const ClipMuscleConstant& constant);
bool HasRootCurves(const ClipMuscleConstant& constant);
// Sampled at a clip time in seconds; absent channels give 0 (1 for Q.w), q normalized, s 1.
xform GetMotionX(const ClipMuscleConstant& constant, ClipMemory& memory, float time);
xform GetRootX(const ClipMuscleConstant& constant, ClipMemory& memory, float time);
xform GetGoalX(const ClipMuscleConstant& constant, ClipMemory& memory, int goal, float time);
// From the curves' stored start or stop values.
xform GetMotionStartX(const ClipMuscleConstant& constant);
xform GetMotionStopX(const ClipMuscleConstant& constant);
xform GetRootStartX(const ClipMuscleConstant& constant);
xform GetRootStopX(const ClipMuscleConstant& constant);
void GetClipReferencePose(const ClipMuscleConstant& constant, HumanPose& pose);
void GetClipStartPose(const ClipMuscleConstant& constant, HumanPose& pose);

float4 DeltaTFromVelocity(const MotionOutput& output);
float4 DeltaQFromVelocity(const MotionOutput& output);
xform DeltaXFromVelocity(const MotionOutput& output);
void VelocityFromDeltaT(MotionOutput& output, float4 deltaT);
void AngularVelocityFromDeltaQ(MotionOutput& output, float4 deltaQ);
void VelocityFromDeltaX(MotionOutput& output, const xform& deltaX);

// The whole cycles |d| of a difference of cycle counts as a count; NaN gives 0, huge values saturate.
uint32_t CycleCount(float d);
// x composed with itself count times (identity below 1), scale one.
xform ComputeCycleX(const xform& x, uint32_t count);
// From previous to current across count loop boundaries: P^-1 * C without a crossing, else
// P^-1 * E * (S^-1 * E)^(count - 1) * S^-1 * C. Scale one.
xform ComputeLoopDeltaX(const xform& current, const xform& previous, const xform& start, const xform& stop,
                        uint32_t count);

// The previous motion, root and feet of a humanoid clip at the input's previous time.
void EvaluatePreviousMuscleClipX(const ClipMuscleConstant& constant, const ClipMuscleInput& input, MotionOutput& output,
                                 ClipMemory& memory);
}

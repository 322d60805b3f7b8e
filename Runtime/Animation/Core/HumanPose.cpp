/*
 * Holds the name and index tables of the human body and the functions that bring a pose to a known
 * start. InitHumanPose sets the fields that a reset keeps and ends in ResetHumanPose;
 * ResetHumanPose and ClearHumanPoseForAccumulation share two helpers and differ only in the
 * transform they store. The lookups return entries of constant tables whose order is the numbering
 * that masks, clip channels and mirroring count by.
 */
#include "Runtime/Animation/Core/HumanPose.h"

#include <iterator>

namespace halvorn
{
namespace
{
constexpr const char* kBoneNames[] = {"Hips",         "LeftUpperLeg",  "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg",
                                      "LeftFoot",     "RightFoot",     "Spine",         "Chest",        "Neck",
                                      "Head",         "LeftShoulder",  "RightShoulder", "LeftUpperArm", "RightUpperArm",
                                      "LeftLowerArm", "RightLowerArm", "LeftHand",      "RightHand",    "LeftToes",
                                      "RightToes",    "LeftEye",       "RightEye",      "Jaw"};
// Catches a missing or extra name but not a wrong order: entry i must name the HumanBone of value
// i.
static_assert(std::size(kBoneNames) == kHumanBoneCount);

// A muscle's number is its place in this list, and kBoneMuscles, the mask bits and MirrorHumanPose
// count by it. Left Forearm Stretch is 39 and Left Forearm Twist 40, so row 15 of kBoneMuscles,
// the left lower arm, reads {39, -1, 40}.
constexpr const char* kMuscleNames[] = {
    "Spine Front-Back",
    "Spine Left-Right",
    "Spine Twist Left-Right",
    "Chest Front-Back",
    "Chest Left-Right",
    "Chest Twist Left-Right",
    "Neck Nod Down-Up",
    "Neck Tilt Left-Right",
    "Neck Turn Left-Right",
    "Head Nod Down-Up",
    "Head Tilt Left-Right",
    "Head Turn Left-Right",
    "Left Eye Down-Up",
    "Left Eye In-Out",
    "Right Eye Down-Up",
    "Right Eye In-Out",
    "Jaw Close",
    "Jaw Left-Right",
    "Left Upper Leg Front-Back",
    "Left Upper Leg In-Out",
    "Left Upper Leg Twist In-Out",
    "Left Lower Leg Stretch",
    "Left Lower Leg Twist In-Out",
    "Left Foot Up-Down",
    "Left Foot Twist In-Out",
    "Left Toes Up-Down",
    "Right Upper Leg Front-Back",
    "Right Upper Leg In-Out",
    "Right Upper Leg Twist In-Out",
    "Right Lower Leg Stretch",
    "Right Lower Leg Twist In-Out",
    "Right Foot Up-Down",
    "Right Foot Twist In-Out",
    "Right Toes Up-Down",
    "Left Shoulder Down-Up",
    "Left Shoulder Front-Back",
    "Left Arm Down-Up",
    "Left Arm Front-Back",
    "Left Arm Twist In-Out",
    "Left Forearm Stretch",
    "Left Forearm Twist In-Out",
    "Left Hand Down-Up",
    "Left Hand In-Out",
    "Right Shoulder Down-Up",
    "Right Shoulder Front-Back",
    "Right Arm Down-Up",
    "Right Arm Front-Back",
    "Right Arm Twist In-Out",
    "Right Forearm Stretch",
    "Right Forearm Twist In-Out",
    "Right Hand Down-Up",
    "Right Hand In-Out",
};
static_assert(std::size(kMuscleNames) == kMuscleCount);

constexpr const char* kFingerNames[] = {"Thumb", "Index", "Middle", "Ring", "Little"};
constexpr const char* kPhalangeNames[] = {"Proximal", "Intermediate", "Distal"};
// Degree d of finger f lies at 4f + d in a hand's array, so "2 Stretched" of the middle finger is
// 4 * 2 + 2 = 10.
constexpr const char* kFingerDoFNames[] = {"1 Stretched", "Spread", "2 Stretched", "3 Stretched"};
constexpr int kTDoFBones[kTDoFCount] = {kSpine,         kChest,        kNeck,         kLeftUpperLeg,
                                        kRightUpperLeg, kLeftShoulder, kRightShoulder};

// Per bone the muscles of its z, y and x rotation values.
constexpr int32_t kBoneMuscles[kHumanBoneCount][3] = {
    {-1, -1, -1}, {18, 19, 20}, {26, 27, 28}, {21, -1, 22}, {29, -1, 30}, {23, 24, -1}, {31, 32, -1}, {0, 1, 2},
    {3, 4, 5},    {6, 7, 8},    {9, 10, 11},  {34, 35, -1}, {43, 44, -1}, {36, 37, 38}, {45, 46, 47}, {39, -1, 40},
    {48, -1, 49}, {41, 42, -1}, {50, 51, -1}, {25, -1, -1}, {33, -1, -1}, {12, 13, -1}, {14, 15, -1}, {16, 17, -1}};
// Per phalange the finger degree of freedom of its z and y values.
constexpr int kPhalangeDoF[kPhalangeCount][2] = {{0, 1}, {2, -1}, {3, -1}};

// The zero quaternion stands for an empty sum, not for a rotation; starting from the identity
// would count as one more pose. FinishHumanPoseAccumulation has to run before such rotations are
// used.
constexpr xform kAccumulationXform = {{0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, kUnitScale};

void ZeroMuscles(HumanPose& pose)
{
    for (float& value : pose.m_DoFArray)
        value = 0.0f;
    for (float& value : pose.m_LeftHandPose.m_DoFArray)
        value = 0.0f;
    for (float& value : pose.m_RightHandPose.m_DoFArray)
        value = 0.0f;
    for (float4& value : pose.m_TDoFArray)
        value = float4{0.0f, 0.0f, 0.0f, 0.0f};
}

void SetTransforms(HumanPose& pose, const xform& x)
{
    pose.m_RootX = x;
    for (HumanGoal& goal : pose.m_GoalArray)
        goal.m_X = x;
}
}

HumanPoseMask FullHumanPoseMask()
{
    // The third word holds bits 64 and 65, the last two TDoFs (59 + 5 and 59 + 6), hence 3.
    return {0xFFFFFFFFu, 0xFFFFFFFFu, 3u};
}

void InitHandPose(HandPose& pose)
{
    pose.m_GrabX = kIdentityXform;
    for (float& value : pose.m_DoFArray)
        value = 0.0f;
    pose.m_Override = 0.0f;
    pose.m_CloseOpen = 0.0f;
    pose.m_InOut = 0.0f;
    pose.m_Grab = 0.0f;
}

void InitHumanPose(HumanPose& pose)
{
    pose.m_LookAtPosition = float4{0.0f, 0.0f, 0.0f, 0.0f};
    pose.m_LookAtWeight = float4{0.0f, 0.0f, 0.0f, 0.0f};
    for (HumanGoal& goal : pose.m_GoalArray)
    {
        goal.m_WeightT = 0.0f;
        goal.m_WeightR = 0.0f;
        goal.m_HintT = float4{0.0f, 0.0f, 0.0f, 0.0f};
        goal.m_HintWeightT = 0.0f;
    }
    InitHandPose(pose.m_LeftHandPose);
    InitHandPose(pose.m_RightHandPose);
    // Supplies the root and goal transforms, muscles and TDoFs. A new field that ResetHumanPose is
    // meant to keep needs its start value in this function instead.
    ResetHumanPose(pose);
}

void ResetHumanPose(HumanPose& pose)
{
    SetTransforms(pose, kIdentityXform);
    ZeroMuscles(pose);
}

void ClearHumanPoseForAccumulation(HumanPose& pose)
{
    SetTransforms(pose, kAccumulationXform);
    ZeroMuscles(pose);
}

const char* GetBoneName(int bone)
{
    return kBoneNames[bone];
}

const char* GetMuscleName(int muscle)
{
    return kMuscleNames[muscle];
}

const char* GetFingerName(int finger)
{
    return kFingerNames[finger];
}

const char* GetPhalangeName(int phalange)
{
    return kPhalangeNames[phalange];
}

const char* GetFingerDoFName(int degree)
{
    return kFingerDoFNames[degree];
}

int GetTDoFBone(int k)
{
    // The cast makes one comparison cover both ends: k = -1 becomes 4294967295, fails the test
    // against 7 and gives -1.
    return static_cast<unsigned>(k) < static_cast<unsigned>(kTDoFCount) ? kTDoFBones[k] : -1;
}

const int32_t* GetBoneMuscles(int bone)
{
    // Points at three entries of a constant table, so the caller never frees it; each entry needs
    // a test for -1 before it serves as an index.
    return kBoneMuscles[bone];
}

int GetPhalangeFingerDoF(int phalange, int axis)
{
    return kPhalangeDoF[phalange][axis];
}
}

/*
 * Gives a muscle clip its starting values: zeroed memory first, then the fields whose default is
 * not plain zero.
 */
#include "Runtime/Animation/ClipMuscleConstantTransfer.h"

#include <cstring>

namespace clip_blob_transfer
{
namespace
{
void SetIdentity(halvorn::xform& x)
{
    x.t = {0.0f, 0.0f, 0.0f, 0.0f};
    x.q = {0.0f, 0.0f, 0.0f, 1.0f};
    x.s = {1.0f, 1.0f, 1.0f, 1.0f};
}
}

void InitializeNewMuscleClip(halvorn::ClipMuscleConstant& constant)
{
    // Must come first, since it would wipe the values set below. Zero alone would leave transforms
    // with zero scale and an invalid rotation, hence the identities.
    std::memset(static_cast<void*>(&constant), 0, sizeof(constant));
    SetIdentity(constant.m_DeltaPose.m_RootX);
    for (halvorn::HumanGoal& goal : constant.m_DeltaPose.m_GoalArray)
        SetIdentity(goal.m_X);
    SetIdentity(constant.m_DeltaPose.m_LeftHandPose.m_GrabX);
    SetIdentity(constant.m_DeltaPose.m_RightHandPose.m_GrabX);
    SetIdentity(constant.m_StartX);
    SetIdentity(constant.m_LeftFootStartX);
    SetIdentity(constant.m_RightFootStartX);
    constant.m_Clip = nullptr;
    constant.m_ValueArrayDelta = nullptr;
    constant.m_ValueArrayReferencePose = nullptr;
    constant.m_StopTime = 1.0f;
    // Zero would be a valid index, so -1 marks the entries as unset.
    for (int32_t& index : constant.m_IndexArray)
        index = -1;
    constant.m_KeepOriginalPositionY = true;
}
}

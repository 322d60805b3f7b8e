#pragma once

#include "Runtime/Animation/Core/AvatarRecords.h"

// The steps an animator runs on an avatar after its graph filled the output for a frame: move the
// body by the root motion while the planted foot stays, turn the human pose into a skeleton pose,
// hold the feet goals back, solve inverse kinematics, and write the skeleton output. Every step
// but AdvanceAvatarX does nothing for an avatar without a usable human.
namespace halvorn
{
void ComputeAvatarX(const AvatarConstant& avatar, const AvatarInput& input, AvatarMemory& memory,
                    AvatarWorkspace& workspace, AvatarOutput& output);
void AdvanceAvatarX(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory);
void RetargetAvatarPose(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                        AvatarMemory& memory, AvatarWorkspace& workspace, bool secondPoseIsCopy);
// side 1 holds the left foot goal, side 0 the right one.
void StabilizeFootGoal(int side, const AvatarConstant& avatar, const AvatarInput& input, AvatarMemory& memory,
                       AvatarWorkspace& workspace, AvatarOutput& output);
void SolveAvatarIK(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output, AvatarMemory& memory,
                   AvatarWorkspace& workspace, bool hints);
void WriteAvatarSkeletonPose(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                             AvatarMemory& memory, AvatarWorkspace& workspace);

// The transform of a matrix: translation from column 3, rotation from the orthonormalised columns,
// scale from the columns' projections on the rotation's axes.
xform MatrixToXform(const float4x4& m);
}

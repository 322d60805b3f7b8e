/*
 * Builds a HumanPose whose transforms, weights and degrees of freedom are drawn from the caller's
 * generator. With the same library, equal generator states give equal poses, but adding or
 * reordering a draw changes every value drawn after it.
 */
#include "Tests/Support/Animation/AnimationExpect.h"

using namespace halvorn;

HumanPose RandomHumanPose(std::mt19937& random)
{
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    // Scales stay between 0.5 and 2, so a random transform is never mirrored or flattened to zero.
    std::uniform_real_distribution<float> scale(0.5f, 2.0f);
    auto vector = [&] { return float4{value(random), value(random), value(random), 0.0f}; };
    auto rotation = [&] {
        // Four independent draws rarely have length 1, so they are normalized to form a rotation.
        return NormalizeQuaternion(float4{value(random), value(random), value(random), value(random)});
    };
    auto transform = [&] { return xform{vector(), rotation(), {scale(random), scale(random), scale(random), 1.0f}}; };
    HumanPose pose;
    // Initializing first gives a defined value to any field that is not drawn below.
    InitHumanPose(pose);
    pose.m_RootX = transform();
    pose.m_LookAtPosition = vector();
    pose.m_LookAtWeight = {value(random), value(random), value(random), value(random)};
    for (HumanGoal& goal : pose.m_GoalArray)
    {
        goal.m_X = transform();
        goal.m_WeightT = value(random);
        goal.m_WeightR = value(random);
        goal.m_HintT = vector();
        goal.m_HintWeightT = value(random);
    }
    for (HandPose* hand : {&pose.m_LeftHandPose, &pose.m_RightHandPose})
    {
        hand->m_GrabX = transform();
        for (float& dof : hand->m_DoFArray)
            dof = value(random);
        hand->m_Override = value(random);
        hand->m_CloseOpen = value(random);
        hand->m_InOut = value(random);
        hand->m_Grab = value(random);
    }
    for (float& dof : pose.m_DoFArray)
        dof = value(random);
    for (float4& tdof : pose.m_TDoFArray)
        tdof = vector();
    return pose;
}

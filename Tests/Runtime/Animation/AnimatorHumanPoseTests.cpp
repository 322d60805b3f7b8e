// An animator with a human avatar: the muscles its clip animates reach the skeleton's transforms
// through the avatar's retargeting, IK and skeleton write, in the write pass.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Core/AnimationNodeOutput.h"
#include "Runtime/Animation/Core/AvatarRecords.h"
#include "Runtime/Animation/Core/MuscleClip.h"
#include "Runtime/CoreServices/Hashing/Crc32.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Tests/Runtime/Animation/Bindings/BoundClipFixture.h"
#include "Tests/Support/Animation/ControllerAssetFixture.h"
#include "Tests/Support/Animation/HumanoidBuilder.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace animator_human_pose_tests
{
using bound_clip_fixture::BoundClips;
using bound_clip_fixture::ClipDescription;

// Local rotations of the skeleton's transforms after one update, node by node (node 0 is the host).
struct HumanFrame
{
    // Indexed by skeleton node, so what m_Humanoid.Node() returns for a bone can be used here
    // directly.
    std::vector<Quaternionf> rotations;
    // Starts true and is only ever narrowed, node by node. The host, node 0, takes no part, and
    // without a skeleton output it stays true, as the null check has already failed the test by
    // then.
    bool outputMatchesTransforms = true;
    bool finite = true;
};

// The angle in radians of the turn that takes one rotation to the other, for unit quaternions.
// Their dot product is the cosine of half that angle; fabs is there because q and -q are the same
// rotation. Identity against a quarter turn about Z gives a dot of 0.7071, acos 0.785, so 1.571.
float AngleBetween(const Quaternionf& a, const Quaternionf& b)
{
    const float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    // Rounding can lift the dot of two equal rotations a little above 1, where acos has no answer.
    // With a NaN dot fmin returns 1, so the angle comes out as 0; callers have to look for NaN
    // themselves.
    return 2.0f * std::acos(std::fmin(dot, 1.0f));
}

// Both tests share one humanoid and go through NewSkeletonHierarchy, which builds transforms to
// match it. OneUpdate creates and destroys a host of its own per call, so a test can compare two
// values of a muscle without the first pose leaking into the second.
class AnimatorHumanPoseTest : public kestrum::test::SceneGraphTest
{
protected:
    // The host with one transform per skeleton node, named "Node<i>" below its parent's, standing in
    // the default pose; each node's identifier becomes its path's hash, as an imported avatar has it.
    std::vector<Transform*> NewSkeletonHierarchy(Kestrum::GameObject& host)
    {
        // The identifiers are written into the fixture's own skeleton, before the avatar is given
        // to an animator. A repeated call writes the same values, since a path depends only on
        // node indices and parents.
        halvorn::Skeleton& skeleton = m_Humanoid.MutableSkeleton();
        std::vector<Transform*> transforms(skeleton.m_Count, nullptr);
        std::vector<std::string> paths(skeleton.m_Count);
        transforms[0] = host.GetTransform();
        skeleton.m_ID[0] = 0;
        for (uint32_t i = 1; i < skeleton.m_Count; ++i)
        {
            const int32_t parent = skeleton.m_Node[i].m_ParentId;
            // The loop reads transforms[parent] and paths[parent] in the same pass that fills
            // them, so a parent with a higher index would still be null and have an empty path.
            EXPECT_TRUE(parent >= 0 && uint32_t(parent) < i) << "parents come first";
            const std::string name = "Node" + std::to_string(i);
            // The host's name is not part of a path. A node below the host is "Node1"; a node 2
            // below that one is "Node1/Node2".
            paths[i] = parent > 0 ? paths[parent] + "/" + name : name;
            Kestrum::GameObject* node = kestrum::test::NewGameObject(name.c_str());
            Transform& transform = *node->GetTransform();
            transform.SetParent(transforms[parent], false);
            const halvorn::xform& pose = m_Humanoid.DefaultPose().m_X[i];
            // The pose is local to the parent node, so it is set after the parenting.
            transform.SetLocalPosition(Vector3f(pose.t.x, pose.t.y, pose.t.z));
            transform.SetLocalRotation(Quaternionf(pose.q.x, pose.q.y, pose.q.z, pose.q.w));
            transforms[i] = &transform;
            skeleton.m_ID[i] = Crc32Finish(Crc32Update(Crc32Init(), paths[i].data(), paths[i].size()));
        }
        return transforms;
    }

    // One update of an animator whose single state holds the muscle at the value.
    HumanFrame OneUpdate(int muscle, float value)
    {
        Kestrum::GameObject* host = kestrum::test::NewGameObject("Host");
        const std::vector<Transform*> transforms = NewSkeletonHierarchy(*host);
        ClipDescription pose;
        pose.constants = {value};
        // Ties the muscle's channel to the clip's single curve, index 0. The curve is constant, so
        // the pose does not depend on how far the update steps.
        pose.channels = {{halvorn::kFirstMuscleChannel + muscle, 0}};
        AnimationClip& clip = m_Clips.New("Pose", pose);
        LayerPlan layer{0};
        // The layer's mask takes in the full human body, so the muscle under test is not masked
        // out.
        layer.bodyMask = halvorn::FullHumanPoseMask();
        const ControllerPlan plan{{}, {StateMachinePlan{{StatePlan{"Pose", {SingleClipTree(0)}}}}}, {layer}};
        ControllerAssetPlan asset;
        // The asset keeps a pointer to the plan, which has to live until
        // WriteStoredAnimatorController has run.
        asset.constant = &plan;
        asset.controllerSize = 4000;
        // SingleClipTree(0) in the state refers to index 0 of this list.
        asset.clipIDs = {clip.GetInstanceID()};
        LoadedAsset<AnimatorController> controller(WriteStoredAnimatorController(asset));
        auto* avatar =
            static_cast<Avatar*>(ClassRegistry::Produce(90, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        avatar->SetAvatarConstant(&m_Humanoid.Avatar());
        auto* animator = kestrum::test::AddNewComponent<Animator>(*host);
        animator->SetAvatar(PPtr<Avatar>(avatar->GetInstanceID()));
        animator->SetRuntimeAnimatorController(PPtr<RuntimeAnimatorController>(controller.GetInstanceID()));
        // Rebind follows both assignments, so that it works from this avatar and this controller.
        animator->Rebind();
        EXPECT_TRUE(animator->IsInitialized());
        EXPECT_EQ(animator->GetAvatarRoot(), host->GetTransform());

        animator->Update(0.1f);
        HumanFrame frame;
        const halvorn::AvatarOutput* output = animator->GetAvatarOutput();
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The pointers are therefore tested again by hand before they are read.
        EXPECT_NE(output, nullptr);
        EXPECT_NE(animator->GetEvaluationOutput()->m_HumanPose, nullptr) << "the graph evaluates a human pose";
        const halvorn::SkeletonPose* skeletonPose = output != nullptr ? output->m_SkeletonPoseOutput : nullptr;
        EXPECT_NE(skeletonPose, nullptr);
        for (uint32_t i = 0; i < transforms.size(); ++i)
        {
            const Quaternionf rotation = transforms[i]->GetLocalRotation();
            frame.rotations.push_back(rotation);
            // Kept as a flag of its own because AngleBetween gives 0 for a NaN, so the comparison
            // below would let one through.
            frame.finite = frame.finite && std::isfinite(rotation.x) && std::isfinite(rotation.y) &&
                           std::isfinite(rotation.z) && std::isfinite(rotation.w);
            if (i > 0 && skeletonPose != nullptr)
            {
                const halvorn::float4 q = skeletonPose->m_X[i].q;
                // Compared as an angle, so a quaternion stored with the opposite sign still
                // matches. The bound leaves room for a dot two float steps below 1, which already
                // reads as about 0.00098 radians.
                frame.outputMatchesTransforms =
                    frame.outputMatchesTransforms && AngleBetween(rotation, Quaternionf(q.x, q.y, q.z, q.w)) < 1e-3f;
            }
        }
        // The frame holds copies of the rotations, so the transforms may go now. The host goes
        // first and takes the animator with it, then the avatar the animator referred to; the
        // controller follows when the function returns.
        kestrum::test::DestroyHierarchy(host);
        DeleteObjectImmediately(avatar);
        return frame;
    }

    HumanoidFixture m_Humanoid;
    BoundClips m_Clips;
};

TEST_F(AnimatorHumanPoseTest, AMuscleOfTheClipTurnsItsBoneAndNoOther)
{
    // The first muscle entry of the bone. An entry can be negative where there is no muscle, and
    // adding that to the first muscle channel would animate some other channel, hence the
    // assertion.
    const int muscle = halvorn::GetBoneMuscles(halvorn::kLeftUpperLeg)[0];
    ASSERT_GE(muscle, 0);
    // Two opposite values are compared with each other and not with the default pose, so the test
    // needs no knowledge of the angle a muscle value stands for.
    const HumanFrame forward = OneUpdate(muscle, 0.5f);
    const HumanFrame back = OneUpdate(muscle, -0.5f);
    for (const HumanFrame* frame : {&forward, &back})
    {
        EXPECT_TRUE(frame->finite);
        EXPECT_TRUE(frame->outputMatchesTransforms) << "the skeleton output is what the transforms show";
    }
    const uint32_t leftLeg = uint32_t(m_Humanoid.Node(halvorn::kLeftUpperLeg));
    const uint32_t rightLeg = uint32_t(m_Humanoid.Node(halvorn::kRightUpperLeg));
    EXPECT_GT(AngleBetween(forward.rotations[leftLeg], back.rotations[leftLeg]), 0.1f)
        << "the muscle's two values turn the left upper leg apart";
    // Tighter than it looks: a dot one float step below 1 already gives about 0.0007 radians, so
    // the right leg passes only if the dot rounds to 1 or more.
    EXPECT_LT(AngleBetween(forward.rotations[rightLeg], back.rotations[rightLeg]), 1e-4f) << "the right one stays";
}

// The body's motion of a human clip moves the transform: the clip's root goes 1 forward a second.
TEST_F(AnimatorHumanPoseTest, AHumanClipsBodyMotionMovesTheAnimator)
{
    Kestrum::GameObject* host = kestrum::test::NewGameObject("Host");
    NewSkeletonHierarchy(*host);
    ClipDescription walk;
    walk.denseCurves = 1;
    // Two frames at one frame a second, the curve rising by 1 from one to the next, make a slope
    // of 1 unit a second. The updates reach 0.2 s of a clip 1 s long, so looping does not come
    // into play.
    walk.frames = 2;
    walk.frameStep = 1.0f;
    walk.sampleRate = 1.0f;
    walk.stopTime = 1.0f;
    walk.loopTime = true;
    // Two past the root's first channel is the root's z position, which is why z is expected to
    // move and x to stay.
    walk.channels = {{halvorn::kRootChannel + 2, 0}};
    AnimationClip& clip = m_Clips.New("Walk", walk);
    LayerPlan layer{0};
    layer.bodyMask = halvorn::FullHumanPoseMask();
    const ControllerPlan plan{{}, {StateMachinePlan{{StatePlan{"Walk", {SingleClipTree(0)}}}}}, {layer}};
    ControllerAssetPlan asset;
    asset.constant = &plan;
    asset.controllerSize = 4000;
    asset.clipIDs = {clip.GetInstanceID()};
    LoadedAsset<AnimatorController> controller(WriteStoredAnimatorController(asset));
    auto* avatar = static_cast<Avatar*>(ClassRegistry::Produce(90, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    avatar->SetAvatarConstant(&m_Humanoid.Avatar());
    auto* animator = kestrum::test::AddNewComponent<Animator>(*host);
    animator->SetAvatar(PPtr<Avatar>(avatar->GetInstanceID()));
    animator->SetRuntimeAnimatorController(PPtr<RuntimeAnimatorController>(controller.GetInstanceID()));
    // Lets the body's motion reach the host's transform, whose position is checked below.
    animator->SetApplyRootMotion(true);
    animator->Rebind();
    ASSERT_TRUE(animator->IsInitialized());

    animator->Update(0.1f);
    // The second update tells accumulated motion from the motion of one step: the position sums to
    // 0.1 + 0.1 = 0.2, while the delta checked below is that of the last step, 0.1.
    animator->Update(0.1f);
    const Vector3f position = host->GetTransform()->GetPosition();
    EXPECT_NEAR(position.z, 0.2f, 1e-3f) << "two tenths of a second at one unit a second";
    EXPECT_NEAR(position.x, 0.0f, 1e-4f);
    EXPECT_NEAR(animator->GetRootMotion().deltaPosition.z, 0.1f, 1e-3f);
    // The delta over the step, 0.1 / 0.1 = 1. Dividing by 0.1 makes an error ten times larger, so
    // the tolerance is ten times that of the delta.
    EXPECT_NEAR(animator->GetRootMotion().velocity.z, 1.0f, 1e-2f);
    kestrum::test::DestroyHierarchy(host);
    DeleteObjectImmediately(avatar);
}
}

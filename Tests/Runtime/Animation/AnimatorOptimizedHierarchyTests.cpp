// An animator whose hierarchy was optimised away: the clip animates skeleton nodes that have no
// transform, the exposed transforms are placed from the skeleton's pose, and skinning reads that
// pose once the write made it.

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorSkinMatrices.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Bindings/AnimationBindingRegistry.h"
#include "Runtime/Animation/Bindings/ClipSetBindings.h"
#include "Runtime/Animation/Core/AvatarConstant.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Tests/Runtime/Animation/Bindings/BoundClipFixture.h"
#include "Tests/Support/Animation/ControllerAssetFixture.h"
#include "Tests/Support/Animation/SkeletonBuilder.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace animator_optimized_hierarchy_tests
{
using bound_clip_fixture::BoundClips;
using bound_clip_fixture::ClipDescription;
using bound_clip_fixture::TransformBinding;

// Three nodes: the root, "Hips" at (0, 1, 0) and "Hips/Hand" one unit along x from it. Only the hand
// is exposed, as the direct child "Hand".
class ExposedHandAvatar
{
public:
    ExposedHandAvatar()
    {
        // The first number of each pair is the parent's index: none, 0 and 1, a chain. The
        // identifiers are hashes of full skeleton paths, which is how the clip finds "Hips"
        // without a transform of that name.
        m_Skeleton = BuildSkeleton(
            {{{-1, -1}, {0, -1}, {1, -1}}, {0, AnimationNameHash("Hips"), AnimationNameHash("Hips/Hand")}, {}});
        m_Pose = halvorn::CreateSkeletonPose(m_Skeleton.Get(), m_Allocator);
        // Translations are relative to the parent node, so the hand ends up at (0, 1, 0) + (1, 0,
        // 0) = (1, 1, 0) in the skeleton's space.
        m_Pose->m_X[1].t = {0.0f, 1.0f, 0.0f, 0.0f};
        m_Pose->m_X[2].t = {1.0f, 0.0f, 0.0f, 0.0f};
        m_Constant = halvorn::CreateAvatarConstant(&m_Skeleton.Get(), m_Pose, m_Pose, nullptr, nullptr, -1,
                                                   halvorn::kIdentityXform, m_Allocator);
        // One name per node, in node order. The hand is hashed as "Hand" and not "Hips/Hand",
        // because its exposed transform sits directly below the host.
        m_Names = {0, AnimationNameHash("Hips"), AnimationNameHash("Hand")};
        m_Constant->m_SkeletonNameIDCount = uint32_t(m_Names.size());
        // Points into m_Names, which must not be resized or destroyed while the constant is in
        // use.
        m_Constant->m_SkeletonNameIDArray = m_Names.data();
        m_Avatar = static_cast<Avatar*>(ClassRegistry::Produce(90, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        m_Avatar->SetAvatarConstant(m_Constant);
    }
    // Takes things down in reverse: the avatar that uses the constant, the constant, then the pose
    // it was made from. The skeleton and the allocator are members and outlive this body.
    ~ExposedHandAvatar()
    {
        DeleteObjectImmediately(m_Avatar);
        halvorn::DestroyAvatarConstant(m_Constant, m_Allocator);
        halvorn::DestroySkeletonPose(m_Pose, m_Allocator);
    }
    // The class frees raw pointers in its destructor, so a copy would free them a second time.
    ExposedHandAvatar(const ExposedHandAvatar&) = delete;
    ExposedHandAvatar& operator=(const ExposedHandAvatar&) = delete;

    Avatar& Get() const { return *m_Avatar; }

private:
    // Declared first, so it is destroyed last, after what was allocated from it.
    halvorn::memory::HalvornAllocator m_Allocator{MemoryLabel::Animation};
    AnimationBlob<halvorn::Skeleton> m_Skeleton;
    halvorn::SkeletonPose* m_Pose = nullptr;
    halvorn::AvatarConstant* m_Constant = nullptr;
    std::vector<uint32_t> m_Names;
    Avatar* m_Avatar = nullptr;
};

class AnimatorOptimizedHierarchyTest : public kestrum::test::SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        m_Avatar = std::make_unique<ExposedHandAvatar>();
        m_Host = kestrum::test::NewGameObject("Host");
        m_Roots.push_back(m_Host);
        Transform& host = *m_Host->GetTransform();
        // The host is moved, turned and scaled so that a position in its frame and one in the
        // world cannot be mistaken for each other in the checks.
        host.SetLocalPosition(Vector3f(5.0f, 0.0f, 0.0f));
        // A quarter turn about Z: sine and cosine of 45 degrees are both 0.7071. It takes (x, y)
        // to (-y, x).
        host.SetLocalRotation(Quaternionf(0.0f, 0.0f, 0.70710678f, 0.70710678f));
        host.SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
        m_Hand = kestrum::test::NewGameObject("Hand")->GetTransform();
        m_Hand->SetParent(&host, false);

        // The hips move to (100, 101, 102); no transform stands for them.
        ClipDescription hips;
        hips.denseCurves = 3;
        hips.bindings = {TransformBinding(AnimationNameHash("Hips"), kPositionChannel)};
        AnimationClip& clip = m_Clips.New("Hips", hips);
        ControllerAssetPlan asset;
        asset.constant = &m_Plan;
        asset.controllerSize = 4000;
        asset.clipIDs = {clip.GetInstanceID()};
        m_Controller = std::make_unique<LoadedAsset<AnimatorController>>(WriteStoredAnimatorController(asset));

        m_Animator = kestrum::test::AddNewComponent<Animator>(*m_Host);
        // Set before Rebind, so that the clip is bound to the skeleton's nodes and not to
        // transforms.
        m_Animator->SetHasTransformHierarchy(false);
        m_Animator->SetAvatar(PPtr<Avatar>(m_Avatar->Get().GetInstanceID()));
        m_Animator->SetRuntimeAnimatorController(PPtr<RuntimeAnimatorController>(m_Controller->GetInstanceID()));
        m_Animator->Rebind();
    }
    void TearDown() override
    {
        // The animator goes with the scene first, then the controller and the avatar it referred
        // to.
        SceneGraphTest::TearDown();
        m_Controller.reset();
        m_Avatar.reset();
    }

    // The hand node's matrix in skeleton space, as skinning reads it.
    Vector3f SkinnedHandPosition()
    {
        // Index of the hand in the skeleton, not in the hierarchy, where it is the host's direct
        // child.
        const int16_t nodes[] = {2};
        Matrix4x4f out;
        // Allocated here but not freed here; the call takes it over. The request points at the
        // local node list and matrix, and the matrix is read as soon as the call returns, so the
        // work has to be finished by then.
        auto* request = KS_NEW(SkinMatrixRequest, MemoryLabel::TempJobAlloc);
        *request = SkinMatrixRequest{m_Animator, nodes, 0, 1, nullptr, true, &out};
        CalculateSkinMatrices(request);
        // The translation is the matrix's fourth column. The host's transform is part of it: the
        // test compares the result with world positions.
        return Vector3f(out.Get(0, 3), out.Get(1, 3), out.Get(2, 3));
    }

    const ControllerPlan m_Plan{{}, {StateMachinePlan{{StatePlan{"Hips", {SingleClipTree(0)}}}}}, {LayerPlan{0}}};
    std::unique_ptr<ExposedHandAvatar> m_Avatar;
    BoundClips m_Clips;
    std::unique_ptr<LoadedAsset<AnimatorController>> m_Controller;
    Kestrum::GameObject* m_Host = nullptr;
    Transform* m_Hand = nullptr;
    Animator* m_Animator = nullptr;
};

// The text names the check that failed, since the assertions inside report the same place for each
// caller.
void ExpectNearPosition(const Vector3f& actual, const Vector3f& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

TEST_F(AnimatorOptimizedHierarchyTest, TheExposedTransformFollowsTheAnimatedSkeletonNodesAboveIt)
{
    ASSERT_TRUE(m_Animator->IsInitialized());
    // Establishes that no pose has been written yet, so the next check really covers the fallback.
    // There the hand's (1, 1, 0) is doubled to (2, 2, 0), turned to (-2, 2, 0) and moved by 5
    // along x to (3, 2, 0).
    ASSERT_FALSE(m_Animator->GetEvaluationState().m_SkeletonPoseOutputReady);
    // Before a write skinning sees the default pose: the hand at (1, 1, 0) below the host, turned a
    // quarter about Z and doubled.
    ExpectNearPosition(SkinnedHandPosition(), Vector3f(3.0f, 2.0f, 0.0f), "default pose");

    m_Animator->Update(0.1f);
    EXPECT_TRUE(m_Animator->GetEvaluationState().m_SkeletonPoseOutputReady);
    // Hips at (100, 101, 102) plus the hand's own (1, 0, 0). The value is local to the host, so
    // the host's turn, scale and offset must not show in it.
    ExpectNearPosition(m_Hand->GetLocalPosition(), Vector3f(101.0f, 101.0f, 102.0f),
                       "the hand below the animated hips, in the host's frame");
    const Quaternionf rotation = m_Hand->GetLocalRotation();
    // The absolute value accepts both signs, since q and -q are the same rotation.
    EXPECT_NEAR(std::fabs(rotation.w), 1.0f, 1e-4f) << "nothing turns the hand";
    // Both sides are in the world: (101, 101, 102) doubled, turned and moved gives (-197, 202,
    // 204). The transform and the skinning reach it by separate ways, so a pose that only one of
    // them sees fails here.
    ExpectNearPosition(SkinnedHandPosition(), m_Hand->GetPosition(), "skinning reads the written pose");
}
}

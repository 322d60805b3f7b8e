// One batch of forty animators, walkers with root motion and human avatars, evaluated and written by
// the job system's workers: one worker and seven leave every transform in the same place.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Bindings/ClipSetBindings.h"
#include "Runtime/Animation/Core/MuscleClip.h"
#include "Runtime/Animation/Playables/PlayableGraphRun.h"
#include "Runtime/CoreServices/Hashing/Crc32.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Tests/Runtime/Animation/Bindings/BoundClipFixture.h"
#include "Tests/Support/Animation/ControllerAssetFixture.h"
#include "Tests/Support/Animation/HumanoidBuilder.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace animator_pass_concurrency_tests
{
using bound_clip_fixture::BoundClips;
using bound_clip_fixture::ClipDescription;
using bound_clip_fixture::TransformBinding;

// Indices 3, 7, 11 and so on up to 39 are humans, which makes ten humans and thirty walkers.
constexpr int kBatchAnimators = 40;

// The CRC-32 of a transform's path below the animator's object. The skeleton's node ids and the
// walk's binding both name their targets this way, so the paths hashed here must match the names
// NewAnimator gives its objects.
uint32_t BatchPathOf(const std::string& path)
{
    return Crc32Finish(Crc32Update(Crc32Init(), path.data(), path.size()));
}

class AnimatorPassConcurrencyTest : public kestrum::test::SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        // Every node of the humanoid is named after its index below its parent's path.
        halvorn::Skeleton& skeleton = m_Humanoid.MutableSkeleton();
        m_NodePaths.assign(skeleton.m_Count, std::string());
        skeleton.m_ID[0] = 0;
        // Building a path from its parent's works only while a parent has a lower index than its
        // children. Node 5 below node 2, itself directly below the root, becomes "Node2/Node5";
        // the root adds no part of its own, since NewAnimator puts the animator's object in its
        // place.
        for (uint32_t i = 1; i < skeleton.m_Count; ++i)
        {
            const int32_t parent = skeleton.m_Node[i].m_ParentId;
            const std::string name = "Node" + std::to_string(i);
            m_NodePaths[i] = parent > 0 ? m_NodePaths[parent] + "/" + name : name;
            skeleton.m_ID[i] = BatchPathOf(m_NodePaths[i]);
        }
        m_Avatar = static_cast<Avatar*>(ClassRegistry::Produce(90, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        // Handed over only after the node ids are written. The address points into m_Humanoid, a
        // member that is still alive when TearDown destroys the avatar.
        m_Avatar->SetAvatarConstant(&m_Humanoid.Avatar());

        ClipDescription walk;
        walk.denseCurves = 6;
        walk.frames = 2;
        walk.frameStep = 2.0f;
        walk.sampleRate = 1.0f;
        walk.stopTime = 1.0f;
        walk.loopTime = true;
        // The binding takes curves 0 to 2 for the child's position; the channels below take curves
        // 3 to 5 for the motion, so one clip moves both the child and the walker.
        walk.bindings = {TransformBinding(BatchPathOf("Body"), kPositionChannel)};
        walk.channels = {
            {halvorn::kMotionChannel, 3}, {halvorn::kMotionChannel + 1, 4}, {halvorn::kMotionChannel + 2, 5}};
        m_Walker = MakeController(m_Clips.New("Walk", walk), false);

        ClipDescription pose;
        // Two constant curves and no transform binding: 0.4 goes to the first muscle of the left
        // upper leg and -0.3 to that of the right lower arm.
        pose.constants = {0.4f, -0.3f};
        pose.channels = {{halvorn::kFirstMuscleChannel + halvorn::GetBoneMuscles(halvorn::kLeftUpperLeg)[0], 0},
                         {halvorn::kFirstMuscleChannel + halvorn::GetBoneMuscles(halvorn::kRightLowerArm)[0], 1}};
        m_Human = MakeController(m_Clips.New("Pose", pose), true);
    }
    void TearDown() override
    {
        // The scene goes first, so that an animator still among the roots is gone before the
        // controllers and the avatar it refers to.
        SceneGraphTest::TearDown();
        m_Walker.reset();
        m_Human.reset();
        DeleteObjectImmediately(m_Avatar);
    }

    std::unique_ptr<LoadedAsset<AnimatorController>> MakeController(AnimationClip& clip, bool human)
    {
        // The plan lives in a member because the asset description takes its address; walkers and
        // humans each have their own, so making the second controller does not overwrite the first
        // one's plan.
        ControllerPlan& plan = human ? m_HumanPlan : m_WalkerPlan;
        plan = ControllerPlan{{}, {StateMachinePlan{{StatePlan{"Play", {SingleClipTree(0)}}}}}, {LayerPlan{0}}};
        if (human)
            plan.layers[0].bodyMask = halvorn::FullHumanPoseMask();
        ControllerAssetPlan asset;
        asset.constant = &plan;
        asset.controllerSize = 4000;
        asset.clipIDs = {clip.GetInstanceID()};
        return std::make_unique<LoadedAsset<AnimatorController>>(WriteStoredAnimatorController(asset));
    }

    // Every fourth animator a human in its default pose, the others walkers with a child, each at
    // its own place.
    Animator& NewAnimator(int index, std::vector<Transform*>& watched)
    {
        const bool human = index % 4 == 3;
        Kestrum::GameObject* host = kestrum::test::NewGameObject(("Animated" + std::to_string(index)).c_str());
        m_Roots.push_back(host);
        // Animator 5 starts at (5, 0, -5). With distinct places, a result written to the wrong
        // animator shows up in the comparison.
        host->GetTransform()->SetLocalPosition(Vector3f(float(index), 0.0f, float(-index)));
        // The host is recorded before its children, so the first entry of the whole batch is
        // animator 0's own transform, which the test relies on when it reads the first float.
        watched.push_back(host->GetTransform());
        auto* animator = kestrum::test::AddNewComponent<Animator>(*host);
        if (human)
        {
            const halvorn::Skeleton& skeleton = m_Humanoid.Skeleton();
            // Every entry starts out as the host. Entry 0 stays that way, so children of the
            // skeleton's root hang directly below the animator, and later nodes find their parent
            // already made.
            std::vector<Transform*> nodes(skeleton.m_Count, host->GetTransform());
            for (uint32_t i = 1; i < skeleton.m_Count; ++i)
            {
                Transform& node = *kestrum::test::NewGameObject(("Node" + std::to_string(i)).c_str())->GetTransform();
                node.SetParent(nodes[skeleton.m_Node[i].m_ParentId], false);
                const halvorn::xform& x = m_Humanoid.DefaultPose().m_X[i];
                node.SetLocalPosition(Vector3f(x.t.x, x.t.y, x.t.z));
                node.SetLocalRotation(Quaternionf(x.q.x, x.q.y, x.q.z, x.q.w));
                nodes[i] = &node;
                watched.push_back(&node);
            }
            animator->SetAvatar(PPtr<Avatar>(m_Avatar->GetInstanceID()));
            animator->SetRuntimeAnimatorController(PPtr<RuntimeAnimatorController>(m_Human->GetInstanceID()));
        }
        else
        {
            Transform& body = *kestrum::test::NewGameObject("Body")->GetTransform();
            body.SetParent(host->GetTransform(), false);
            watched.push_back(&body);
            animator->SetRuntimeAnimatorController(PPtr<RuntimeAnimatorController>(m_Walker->GetInstanceID()));
            animator->SetApplyRootMotion(true);
        }
        // Binding comes last, once the children, the avatar and the controller it has to bring
        // together are in place.
        animator->Rebind();
        EXPECT_TRUE(animator->IsInitialized()) << index;
        return *animator;
    }

    // Three frames of the whole batch with that many workers: every watched transform's world
    // position and rotation, in order.
    std::vector<float> RunBatch(int workers)
    {
        std::vector<float> placed;
        {
            // Workers besides the main thread.
            kestrum::test::ScopedJobQueue jobs(workers + 1);
            std::vector<Transform*> watched;
            std::vector<Animator*> animators;
            for (int i = 0; i < kBatchAnimators; ++i)
                animators.push_back(&NewAnimator(i, watched));
            PlayableGraphRun* graph = PlayableGraphRun::Create();
            for (int frame = 0; frame < 3; ++frame)
            {
                graph->AdvanceTime(0.1f, 1.0f);
                // The records are built anew each frame, and both calls below get the same ones
                // with their second and third arguments swapped. Passing the whole batch at once,
                // not one animator at a time, is what gives several workers something to share.
                dynamic_array<PlayableJobRecord> records(MemoryLabel::TempAlloc);
                for (Animator* animator : animators)
                    records.push_back(PlayableJobRecord{graph, animator, 0, animator->GetBoundPlayable(), 0});
                Animator::UpdateAnimators(records, true, false, true);
                Animator::UpdateAnimators(records, false, true, true);
            }
            PlayableGraphRun::Free(graph);
            // Seven floats for each transform, position first and then rotation, in the order the
            // transforms were created.
            for (const Transform* transform : watched)
            {
                const Vector3f p = transform->GetPosition();
                const Quaternionf q = transform->GetRotation();
                placed.insert(placed.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
            }
        }
        // Destroyed here and not left to TearDown, so that the second run starts without the first
        // run's objects. Clearing the list keeps the base fixture from reaching objects that are
        // already gone.
        for (Kestrum::GameObject* root : m_Roots)
            kestrum::test::DestroyHierarchy(root);
        m_Roots.clear();
        return placed;
    }

    HumanoidFixture m_Humanoid;
    std::vector<std::string> m_NodePaths;
    Avatar* m_Avatar = nullptr;
    BoundClips m_Clips;
    ControllerPlan m_WalkerPlan;
    ControllerPlan m_HumanPlan;
    std::unique_ptr<LoadedAsset<AnimatorController>> m_Walker;
    std::unique_ptr<LoadedAsset<AnimatorController>> m_Human;
};

TEST_F(AnimatorPassConcurrencyTest, OneWorkerAndSevenPlaceEveryTransformAlike)
{
    const std::vector<float> one = RunBatch(1);
    const std::vector<float> seven = RunBatch(7);
    ASSERT_EQ(one.size(), seven.size());
    // Two empty results would compare equal and prove nothing, and the last check reads the first
    // element.
    ASSERT_FALSE(one.empty());
    // Compared exactly, with no tolerance: the number of workers must not change even the
    // rounding.
    EXPECT_EQ(one, seven);
    // The first walker walked: (0.2, 0.2, 0.2) a frame for three frames.
    EXPECT_NEAR(one[0], 0.6f, 1e-4f);
}
}

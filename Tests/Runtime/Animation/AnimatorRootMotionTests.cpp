// An animator whose clip carries root motion: the frame's motion in world space, the transform moved
// by it, or a 2D rigid body on the same object moving instead and telling the animator it did.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/Bindings/ClipSetBindings.h"
#include "Runtime/Animation/Core/MuscleClip.h"
#include "Runtime/CoreServices/Hashing/Crc32.h"
#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Tests/Runtime/Animation/Bindings/BoundClipFixture.h"
#include "Tests/Runtime/Physics2D/Physics2DTestSupport.h"
#include "Tests/Support/Animation/ControllerAssetFixture.h"

#include <box2d/b2_body.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace animator_root_motion_tests
{
using bound_clip_fixture::BoundClips;
using bound_clip_fixture::ClipDescription;
using bound_clip_fixture::TransformBinding;

uint32_t RootMotionPathOf(const char* path)
{
    return Crc32Finish(Crc32Update(Crc32Init(), path, std::strlen(path)));
}

// A looping clip of one second: curves 0-2 move the child "Body", curves 3-5 carry the motion's
// translation, which grows by (2, 2, 2) over the second.
ClipDescription WalkClip()
{
    ClipDescription walk;
    walk.denseCurves = 6;
    walk.frames = 2;
    walk.frameStep = 2.0f;
    walk.sampleRate = 1.0f;
    walk.stopTime = 1.0f;
    walk.loopTime = true;
    walk.bindings = {TransformBinding(RootMotionPathOf("Body"), kPositionChannel)};
    walk.channels = {
        {halvorn::kMotionChannel + 0, 3}, {halvorn::kMotionChannel + 1, 4}, {halvorn::kMotionChannel + 2, 5}};
    return walk;
}

class AnimatorRootMotionTest : public kestrum::test::Physics2DTest
{
protected:
    void SetUp() override
    {
        Physics2DTest::SetUp();
        m_Walk = &m_Clips.New("Walk", WalkClip());
        ControllerAssetPlan plan;
        plan.constant = &m_Plan;
        plan.controllerSize = 4000;
        plan.clipIDs = {m_Walk->GetInstanceID()};
        m_Controller = std::make_unique<LoadedAsset<AnimatorController>>(WriteStoredAnimatorController(plan));
    }
    void TearDown() override
    {
        // The walkers go with the roots, before the controller they play.
        Physics2DTest::TearDown();
        m_Controller.reset();
    }

    // The walker at (1, 1, 0) with its child and an animator playing the walk.
    Animator& NewWalker(bool applyRootMotion)
    {
        Kestrum::GameObject& walker = NewObject("Walker", Vector3f(1.0f, 1.0f, 0.0f));
        NewObject("Body", Vector3f(0.0f, 0.0f, 0.0f), 0.0f, &walker);
        m_Walker = &walker;
        auto* animator = static_cast<Animator*>(AddComponent(walker, Animator::kClassID, nullptr, nullptr));
        animator->SetRuntimeAnimatorController(PPtr<RuntimeAnimatorController>(m_Controller->GetInstanceID()));
        animator->SetApplyRootMotion(applyRootMotion);
        animator->Rebind();
        EXPECT_TRUE(animator->IsInitialized());
        return *animator;
    }
    Vector3f WalkerPosition() const { return m_Walker->GetTransform()->GetPosition(); }

    const ControllerPlan m_Plan{{}, {StateMachinePlan{{StatePlan{"Walk", {SingleClipTree(0)}}}}}, {LayerPlan{0}}};
    BoundClips m_Clips;
    AnimationClip* m_Walk = nullptr;
    std::unique_ptr<LoadedAsset<AnimatorController>> m_Controller;
    Kestrum::GameObject* m_Walker = nullptr;
};

void ExpectNearVector(const Vector3f& actual, const Vector3f& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST_F(AnimatorRootMotionTest, TheClipsMotionIsTheFramesMovementInTheWorld)
{
    Animator& animator = NewWalker(true);
    m_Walker->GetTransform()->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    m_Walker->GetTransform()->SetLocalRotation(kestrum::test::AboutZ(90.0f));
    animator.Update(0.1f);
    // (0.2, 0.2, 0.2) in the walker's frame: doubled by its scale, turned a quarter about Z.
    ExpectNearVector(animator.GetRootMotion().deltaPosition, Vector3f(-0.4f, 0.4f, 0.4f), "delta");
    ExpectNearVector(animator.GetRootMotion().velocity, Vector3f(-4.0f, 4.0f, 4.0f), "velocity");
    ExpectNearVector(WalkerPosition(), Vector3f(0.6f, 1.4f, 0.4f), "the animator moved its transform");
    const halvorn::xform& avatarX = animator.GetEvaluationState().m_AvatarX;
    EXPECT_NEAR(avatarX.t.x, 0.6f, 1e-4f) << "the avatar follows the transform";
    EXPECT_NEAR(avatarX.t.y, 1.4f, 1e-4f);

    animator.Update(0.1f);
    ExpectNearVector(WalkerPosition(), Vector3f(0.2f, 1.8f, 0.8f), "a second frame walks on");
}

TEST_F(AnimatorRootMotionTest, WithoutApplyingRootMotionTheTransformStays)
{
    Animator& animator = NewWalker(false);
    animator.Update(0.1f);
    ExpectNearVector(animator.GetRootMotion().deltaPosition, Vector3f(0.2f, 0.2f, 0.2f), "still evaluated");
    ExpectNearVector(WalkerPosition(), Vector3f(1.0f, 1.0f, 0.0f), "not applied");
    EXPECT_NEAR(animator.GetEvaluationState().m_AvatarX.t.x, 1.0f, 1e-5f) << "the avatar stays with the transform";
}

// The body moves by the motion and marks it applied, so the animator leaves the transform where it
// is until the 2D world writes the body's place back.
TEST_F(AnimatorRootMotionTest, AKinematicBodyMovesByTheRootMotionInsteadOfTheTransform)
{
    Animator& animator = NewWalker(true);
    Rigidbody2D& body = AddBody(*m_Walker);
    body.SetIsKinematic(true);
    animator.Update(0.1f);
    EXPECT_NEAR(body.GetBody()->GetPosition().x, 1.2f, 1e-4f);
    EXPECT_NEAR(body.GetBody()->GetPosition().y, 1.2f, 1e-4f);
    ExpectNearVector(WalkerPosition(), Vector3f(1.0f, 1.0f, 0.0f), "the body applied it: the animator did not");

    Step();
    EXPECT_NEAR(WalkerPosition().x, 1.2f, 1e-4f) << "the world step brings the transform to the body";
    EXPECT_NEAR(WalkerPosition().y, 1.2f, 1e-4f);
    animator.Update(0.1f);
    EXPECT_NEAR(body.GetBody()->GetPosition().x, 1.4f, 1e-4f) << "applied once per frame";
}

// A clip without a gravity weight leaves a dynamic body its full gravity: it falls, rather than rise
// with the clip's upward motion as a body whose gravity the motion replaced would.
TEST_F(AnimatorRootMotionTest, ADynamicBodyKeepsItsGravityUnderAClipWithoutAGravityWeight)
{
    Animator& animator = NewWalker(true);
    Rigidbody2D& body = AddBody(*m_Walker);
    animator.Update(0.1f);
    Step();
    EXPECT_LT(body.GetBody()->GetLinearVelocity().y, 0.0f);
}
}

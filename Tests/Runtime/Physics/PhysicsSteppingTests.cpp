/*
 * Runs the physics manager through whole frames and checks what ends up in the transforms: falling
 * and sleeping, nested bodies, interpolation, extrapolation, kinematic bodies and frozen axes.
 * Frame moves the manual clock, updates the time manager, runs the fixed steps that are due and
 * then the per-frame update, all through the installed hooks. Tests that need a moment between two
 * steps move the clock themselves and call the manager's Update directly, so that no fixed step
 * runs. Because time comes from ManualClock alone, the results do not depend on how fast the
 * machine is.
 */
#include "Platform/PhysX/KitActor.h"
#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Tests/Runtime/Physics/PhysicsTestFixture.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <cmath>

namespace kestrum::test
{
// The manager stepped as the player loop steps it, on a manual clock and a job queue of three
// workers.
class PhysicsSteppingTest : public PhysicsTest
{
protected:
    // The base fixture comes first because stepping needs its manager. The manual clock is set and
    // installed before ResetTime, so that the reset works from it and not from real time.
    void SetUp() override
    {
        PhysicsTest::SetUp();
        ManualClock::now = 50.0;
        m_Time = ProduceManager<TimeManager>();
        m_Time->Reset();
        m_Time->SetClock(&ManualClock::Read);
        m_Time->ResetTime();
        SetManagerInSlot(kTimeManagerSlot, m_Time);
        // The frame after a reset steps once at time 0.
        Frame(0.0);
    }
    void TearDown() override
    {
        // The slot is emptied before the time manager is deleted, so it does not hold a dead
        // pointer while the base fixture destroys the bodies.
        SetManagerInSlot(kTimeManagerSlot, nullptr);
        DeleteObjectImmediately(m_Time);
        PhysicsTest::TearDown();
    }

    // One frame of the given length through the installed hooks.
    void Frame(double seconds)
    {
        // The clock has to move before Update, which otherwise would see no time pass.
        ManualClock::now += seconds;
        m_Time->Update();
        const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
        bool first = true;
        // May run several times or not at all, depending on how much fixed time is due. The
        // before-first hook therefore runs at most once a frame, and not in a frame without a
        // step, while physicsUpdate below runs either way.
        while (m_Time->StepFixedTime())
        {
            if (first)
                hooks.physicsBeforeFirstFixedStep();
            hooks.physicsFixedUpdate();
            first = false;
        }
        hooks.physicsUpdate();
    }
    void RunSeconds(double seconds)
    {
        // Adding 0.02 repeatedly is inexact, so 4 seconds give 200 frames or, if the sum falls
        // just short, 201. Checks after it need tolerances.
        for (double elapsed = 0.0; elapsed < seconds; elapsed += 0.02)
            Frame(0.02);
    }
    Rigidbody& FallingBody(const char* name, const Vector3f& position)
    {
        // The box is there before the body is added, so the body finds a collider to take over.
        // The fixture destroys the root, so the returned reference is good until TearDown.
        Kestrum::GameObject& root = MakeRoot(name, position);
        AddBox(root);
        return Add<Rigidbody>(root);
    }

    // As a member, the job queue exists before SetUp and until after TearDown, so it covers the
    // steps taken in both the fixture and the test.
    ScopedJobQueue m_Jobs{4};
    TimeManager* m_Time = nullptr;
};

TEST_F(PhysicsSteppingTest, ADroppedBoxComesToRestOnTheGroundAndSleeps)
{
    // The ground is 1 high and centred at -0.5, so its top is at 0 and a unit box rests with its
    // centre at 0.5. The box's underside starts at 2.5 and lands after about 0.7 seconds, which
    // leaves over 3 seconds to settle and fall asleep.
    AddBox(MakeRoot("Ground", Vector3f(0, -0.5f, 0)), Vector3f(20, 1, 20));
    Rigidbody& body = FallingBody("Box", Vector3f(0, 3, 0));
    RunSeconds(4.0);
    const Vector3f position = TransformOf(*body.GetGameObjectPtr()).GetPosition();
    EXPECT_NEAR(position.y, 0.5f, 0.01f) << "resting within the contact offset";
    EXPECT_NEAR(position.x, 0.0f, 1e-3f);
    EXPECT_TRUE(body.IsSleeping());
}

TEST_F(PhysicsSteppingTest, NestedBodiesAreWrittenBackParentFirst)
{
    Rigidbody& parent = FallingBody("Parent", Vector3f(0, 10, 0));
    Kestrum::GameObject& childObject = MakeChild(*parent.GetGameObjectPtr(), "Child", Vector3f(5, 0, 0));
    AddBox(childObject);
    Rigidbody& child = Add<Rigidbody>(childObject);
    // Only the child moves sideways, from x 5 to about 5.5, so a child position overwritten by the
    // parent's would show. Both fall about 1.2 in half a second, well past the 0.5 checked below.
    child.SetVelocity(Vector3f(1, 0, 0));
    RunSeconds(0.5);
    // Written child first, the parent's later move would have dragged the child along.
    const Vector3f childPosition = TransformOf(childObject).GetPosition();
    EXPECT_NEAR(childPosition.x, child.GetPosition().x, 1e-4f);
    EXPECT_NEAR(childPosition.y, child.GetPosition().y, 1e-4f);
    EXPECT_LT(childPosition.y, 10.0f - 0.5f);
}

TEST_F(PhysicsSteppingTest, AnInterpolatedBodyShowsThePreviousPoseAtTheStepAndTheCurrentOneAStepLater)
{
    Rigidbody& body = FallingBody("Smooth", Vector3f(0, 10, 0));
    body.SetInterpolation(Rigidbody::kInterpolate);
    Frame(0.02);
    Frame(0.02);
    // The frame time equals the last fixed step's: the body shows where it was before the step.
    const RigidbodyInterpolationEntry& entry = *body.GetInterpolationEntry();
    Transform& transform = TransformOf(*body.GetGameObjectPtr());
    EXPECT_NEAR(transform.GetPosition().y, entry.previousPosition.y, 1e-5f);
    EXPECT_GT(entry.previousPosition.y, body.GetPosition().y);
    // Half a step later: halfway; a whole step later (no step run yet): the current pose.
    ManualClock::now += 0.01;
    m_Time->Update();
    m_Manager->Update();
    EXPECT_NEAR(transform.GetPosition().y, (entry.previousPosition.y + body.GetPosition().y) * 0.5f, 1e-4f);
    // Now 0.025 seconds past the step, more than its 0.02 length: the blend must stop at the
    // current pose and not run beyond it.
    ManualClock::now += 0.015;
    m_Time->Update();
    m_Manager->Update();
    EXPECT_NEAR(transform.GetPosition().y, body.GetPosition().y, 1e-5f);
}

TEST_F(PhysicsSteppingTest, AnExtrapolatedBodyWithoutSpinMovesOnAndKeepsItsRotation)
{
    Rigidbody& body = FallingBody("Ahead", Vector3f(0, 10, 0));
    // Without gravity the velocity stays at 2 along x, so the expected position is a plain
    // product.
    body.SetUseGravity(false);
    body.SetInterpolation(Rigidbody::kExtrapolate);
    // A turn of 45 degrees about Y. The spin of 1e-6 set below is small enough to count as none,
    // so this rotation must come through unchanged.
    body.SetRotation(Quaternionf(0, 0.38268343f, 0, 0.92387953f));
    Frame(0.02);
    body.SetVelocity(Vector3f(2, 0, 0));
    body.SetAngularVelocity(Vector3f(0, 1e-6f, 0));
    ManualClock::now += 0.01;
    m_Time->Update();
    m_Manager->Update();
    Transform& transform = TransformOf(*body.GetGameObjectPtr());
    // Both times are narrowed to float before the subtraction; subtracting the doubles first could
    // round differently. Here t is about 0.01, so the body is shown about 0.02 ahead.
    const float t = static_cast<float>(m_Time->GetCurTime()) - static_cast<float>(m_Time->GetFixedTime());
    EXPECT_NEAR(transform.GetPosition().x, body.GetPosition().x + 2.0f * t, 1e-5f);
    EXPECT_NEAR(transform.GetRotation().y, 0.38268343f, 1e-6f);
    EXPECT_NEAR(transform.GetRotation().w, 0.92387953f, 1e-6f);
}

TEST_F(PhysicsSteppingTest, AKinematicBodyFollowsItsTransformAndFrozenAxesStayPut)
{
    Rigidbody& pusher = FallingBody("Kinematic", Vector3f(0, 5, 0));
    pusher.SetIsKinematic(true);
    TransformOf(*pusher.GetGameObjectPtr()).SetPosition(Vector3f(3, 5, 0));
    Frame(0.02);
    EXPECT_NEAR(pusher.GetPosition().x, 3.0f, 1e-5f);
    EXPECT_EQ(TransformOf(*pusher.GetGameObjectPtr()).GetPosition(), Vector3f(3, 5, 0));

    Rigidbody& frozen = FallingBody("Frozen", Vector3f(-5, 5, 0));
    frozen.SetConstraints(Rigidbody::kFreezePositionX);
    frozen.SetVelocity(Vector3f(4, 0, 0));
    EXPECT_EQ(frozen.GetVelocity().x, 0.0f);
    // Goes past the Rigidbody, whose setter has already dropped the x part, to show that the
    // constraint also holds inside the step.
    frozen.GetActor()->setLinearVelocity(kit3d::Vec3(4, 0, 0));
    RunSeconds(0.2);
    EXPECT_NEAR(TransformOf(*frozen.GetGameObjectPtr()).GetPosition().x, -5.0f, 1e-4f);
    EXPECT_LT(TransformOf(*frozen.GetGameObjectPtr()).GetPosition().y, 5.0f) << "free along the other axes";
}

TEST_F(PhysicsSteppingTest, AFirstFixedStepPutsInterpolatedBodiesBackToTheirSimulatedPoses)
{
    Rigidbody& body = FallingBody("Smooth", Vector3f(0, 10, 0));
    body.SetInterpolation(Rigidbody::kInterpolate);
    Frame(0.02);
    // Moves the transform without notifying anyone, so the body keeps its simulated pose and the
    // reset has something to put right.
    TransformOf(*body.GetGameObjectPtr()).SetPositionNoNotify(Vector3f(7, 7, 7));
    m_Manager->ResetInterpolatedPoses();
    EXPECT_EQ(TransformOf(*body.GetGameObjectPtr()).GetPosition(), body.GetPosition());
}
}

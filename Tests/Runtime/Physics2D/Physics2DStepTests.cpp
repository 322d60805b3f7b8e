// The 2D fixed step and the frame's interpolation: the write-back by depth, what sleeping and
// non-finite bodies get, the twist that follows the body while a tilt stays, the interpolation
// list's hand-over and the interpolated and extrapolated poses.

#include "Runtime/CoreServices/Math/Rotations.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DMath.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Tests/Runtime/Physics2D/Physics2DTestSupport.h"
#include "Tests/Support/ManagerTestSupport.h"

#include <box2d/b2_body.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace kestrum::test;
using Kestrum::GameObject;

namespace
{
// The tests work with exact motion: after MovingBody, a body covers its velocity times kTimestep
// in each step, and the expected poses are calculated from that.
class Physics2DStepTest : public Physics2DTest
{
protected:
    // A body that moves on its own: no gravity, no drag, the given velocity.
    Rigidbody2D& MovingBody(GameObject& gameObject, const Vector2f& velocity, float angularVelocity = 0.0f)
    {
        // AddBody has to come first because the velocities go straight to the Box2D body it
        // creates. The angular velocity is in radians per second.
        Rigidbody2D& body = AddBody(gameObject);
        body.SetGravityScale(0.0f);
        body.SetAngularDrag(0.0f);
        body.GetBody()->SetAngularDamping(0.0f);
        body.GetBody()->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
        body.GetBody()->SetAngularVelocity(angularVelocity);
        return body;
    }
    // The order of the bodies in a list, by game object name.
    static std::vector<std::string> Names(Physics2DManager::RigidbodyList& list)
    {
        // The names come out from head to tail, so comparing the result checks the order as well
        // as the members.
        std::vector<std::string> names;
        for (auto& node : list)
            names.push_back(node.GetData()->GetGameObjectPtr()->GetName());
        return names;
    }
};

void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The expected quaternion is negated when the dot product is negative. For an actual (0, 0, 0, -1)
// and an expected (0, 0, 0, 1) the dot is -1, the sign flips, and w compares as -1 against -1.
void ExpectSameRotation(const Quaternionf& actual, const Quaternionf& expected, float tolerance = 1e-5f)
{
    // q and -q are the same rotation.
    const float sign = Dot(actual, expected) < 0.0f ? -1.0f : 1.0f;
    EXPECT_NEAR(actual.x, sign * expected.x, tolerance);
    EXPECT_NEAR(actual.y, sign * expected.y, tolerance);
    EXPECT_NEAR(actual.z, sign * expected.z, tolerance);
    EXPECT_NEAR(actual.w, sign * expected.w, tolerance);
}

TEST_F(Physics2DStepTest, BodiesSitInTheListOfTheirDepthAndDeepOnesShareTheLast)
{
    GameObject& root = NewObject("root");
    GameObject* parent = &root;
    GameObject* at63 = nullptr;
    GameObject* at70 = nullptr;
    // Each object is parented to the one made just before it, so the loop counter equals the
    // depth, with the root at 0.
    for (int depth = 1; depth <= 70; ++depth)
    {
        parent = &NewObject(depth == 63   ? "deep63"
                            : depth == 70 ? "deep70"
                                          : "link",
                            Vector3f(0.0f, 0.0f, 0.0f), 0.0f, parent);
        if (depth == 63)
            at63 = parent;
        if (depth == 70)
            at70 = parent;
    }
    // The deeper body is added first. The last list then shows deep70 ahead of deep63, which means
    // that it keeps the order of adding and does not sort by depth.
    Rigidbody2D& deep70 = AddBody(*at70);
    AddBody(*at63);
    AddBody(root);
    EXPECT_EQ(Names(Manager().GetDepthList(0)), std::vector<std::string>{"root"});
    EXPECT_EQ(Names(Manager().GetDepthList(63)), (std::vector<std::string>{"deep70", "deep63"}));
    // The return value is the real depth, 70, even though the body is kept in list 63. Adding a
    // body that is already listed moves it and leaves no second entry.
    EXPECT_EQ(Manager().AddRigidbody(deep70), 70);
    EXPECT_EQ(Names(Manager().GetDepthList(63)), (std::vector<std::string>{"deep63", "deep70"}))
        << "adding again moves the body to the tail";
}

TEST_F(Physics2DStepTest, AParentIsWrittenBeforeItsChildren)
{
    GameObject& parent = NewObject("parent");
    GameObject& child = NewObject("child", Vector3f(1.0f, 0.0f, 0.0f), 0.0f, &parent);
    std::vector<std::string> written;
    // Added child first, so that only the depth order can put the parent first.
    RecordingComponent* childRecorder = AddNewComponent<RecordingComponent>(child);
    RecordingComponent* parentRecorder = AddNewComponent<RecordingComponent>(parent);
    Rigidbody2D& childBody = MovingBody(child, Vector2f(0.0f, 1.0f));
    MovingBody(parent, Vector2f(1.0f, 0.0f));
    // The callbacks are attached after the bodies are set up, so messages sent during the setup
    // are not recorded.
    for (RecordingComponent* recorder : {childRecorder, parentRecorder})
    {
        // Moving the parent also notifies the child, with kInheritedChange set. Those messages are
        // dropped, which leaves one name for each transform that was written directly.
        recorder->onTransformChanged = [&written](RecordingComponent& component, int32_t changes) {
            if ((changes & kInheritedChange) == 0)
                written.push_back(component.GetGameObjectPtr()->GetName());
        };
    }
    Step();
    EXPECT_EQ(written, (std::vector<std::string>{"parent", "child"}));
    // The dynamic child keeps its own motion: the parent's write-back did not teleport it.
    EXPECT_NEAR(childBody.GetBody()->GetPosition().x, 1.0f, 1e-5f);
    // The child moves at 1 unit per second along y, so one step takes it exactly kTimestep up. The
    // parent's motion along x adds nothing to it.
    EXPECT_NEAR(childBody.GetBody()->GetPosition().y, kTimestep, 1e-5f);
}

TEST_F(Physics2DStepTest, ASleepingBodysTransformIsLeftAlone)
{
    GameObject& gameObject = NewObject("sleeper", Vector3f(2.0f, 3.0f, 4.0f));
    Rigidbody2D& body = AddBody(gameObject);
    body.SetSleeping(true);
    // Moving the Box2D body directly makes it disagree with the transform. If the step wrote
    // sleeping bodies back, the object would jump to (9, 9).
    body.GetBody()->SetTransform(b2Vec2(9.0f, 9.0f), 1.0f);
    Step(3);
    EXPECT_TRUE(body.IsSleeping());
    ExpectNear(TransformOf(gameObject).GetPosition(), Vector3f(2.0f, 3.0f, 4.0f));
}

TEST_F(Physics2DStepTest, TheBodyTakesOverTheTwistAboutZWhileATiltAboutXStays)
{
    GameObject& gameObject = NewObject("tilted", Vector3f(0.0f, 0.0f, 5.0f));
    // A quaternion holds half the angle, so a tilt of 0.6 radians about x is (sin 0.3, 0, 0, cos
    // 0.3). It contains no turn about z, and the body therefore starts at angle 0.
    const float tiltHalf = 0.5f * 0.6f;
    const Quaternionf tilt(std::sin(tiltHalf), 0.0f, 0.0f, std::cos(tiltHalf));
    TransformOf(gameObject).SetRotation(tilt);
    Rigidbody2D& body = MovingBody(gameObject, Vector2f(1.0f, 0.0f), 2.0f);
    Step();
    const float angle = body.GetBody()->GetAngle();
    EXPECT_NEAR(angle, 2.0f * kTimestep, 1e-5f);
    // The twist stands on the left, so it is applied after the tilt and about the world's z axis.
    // With the factors swapped, the object would turn about its own tilted axis.
    ExpectSameRotation(TransformOf(gameObject).GetRotation(), RotationAboutZ(angle) * tilt);
    // The body has no z, so the depth of 5 must be kept from the transform.
    ExpectNear(TransformOf(gameObject).GetPosition(), Vector3f(kTimestep, 0.0f, 5.0f));
}

TEST_F(Physics2DStepTest, ABodyWhosePoseBecameNonFiniteIsPutBackAtTheOriginAtRest)
{
    GameObject& gameObject = NewObject("lost", Vector3f(3.0f, 1.0f, 0.0f));
    // The body gets a linear and an angular velocity so that the zeros checked later have to come
    // from the reset.
    Rigidbody2D& body = MovingBody(gameObject, Vector2f(4.0f, 0.0f), 1.0f);
    // Only the angle is NaN and the position is still finite, yet one bad component resets the
    // whole pose.
    body.GetBody()->SetTransform(b2Vec2(3.0f, 1.0f), std::numeric_limits<float>::quiet_NaN());
    Step();
    const b2Body& box2DBody = *body.GetBody();
    EXPECT_EQ(box2DBody.GetPosition().x, 0.0f);
    EXPECT_EQ(box2DBody.GetPosition().y, 0.0f);
    EXPECT_EQ(box2DBody.GetAngle(), 0.0f);
    EXPECT_EQ(box2DBody.GetLinearVelocity().x, 0.0f);
    EXPECT_EQ(box2DBody.GetAngularVelocity(), 0.0f);
    // The repaired pose has to reach the transform in the same step, not just the Box2D body.
    ExpectNear(TransformOf(gameObject).GetPosition(), Vector3f(0.0f, 0.0f, 0.0f));
    ExpectSameRotation(TransformOf(gameObject).GetRotation(), Quaternionf::Identity());
}

TEST_F(Physics2DStepTest, ANewBodyIsInterpolatedFromTheStepAfterTheNextOne)
{
    GameObject& gameObject = NewObject("late");
    Rigidbody2D& body = MovingBody(gameObject, Vector2f(1.0f, 0.0f));
    body.SetInterpolate(kRigidbody2DInterpolate);
    body.AwakeFromLoad(0);
    // Asking for interpolation and awaking the body is not enough to put it in the list. The first
    // step adds it with interpolationValid still false, and the second step makes it valid.
    EXPECT_FALSE(body.GetStepState().interpolationNode.IsInList());
    Step();
    EXPECT_TRUE(body.GetStepState().interpolationNode.IsInList()) << "it joins the list during the step";
    EXPECT_FALSE(body.GetStepState().interpolationValid);
    Step();
    EXPECT_TRUE(body.GetStepState().interpolationValid);
}

TEST_F(Physics2DStepTest, InterpolationShowsThePreviousPoseBeforeAndTheCurrentPoseAfterTheStep)
{
    GameObject& gameObject = NewObject("smooth");
    Rigidbody2D& body = MovingBody(gameObject, Vector2f(10.0f, 0.0f), 5.0f);
    body.SetInterpolate(kRigidbody2DInterpolate);
    body.AwakeFromLoad(0);
    // Interpolated bodies become valid on their second step, so three steps leave two usable poses
    // that lie one step apart.
    Step(3);
    const Pose2D previous = body.GetStepState().previous;
    const Pose2D current = body.GetStepState().current;
    // If both poses were equal, each of the frames below would pass whatever blend factor was
    // used, so the test stops here in that case.
    ASSERT_NEAR(current.position.x - previous.position.x, 10.0f * kTimestep, 1e-4f);

    // The factor is the elapsed time divided by the step, held between 0 and 1. Half a step gives
    // 0.5, a negative time gives 0 and shows the previous pose, and two steps give 1 instead of 2
    // and show the current pose.
    const struct
    {
        float elapsed;
        float t;
    } frames[] = {{-0.01f, 0.0f}, {0.5f * kTimestep, 0.5f}, {2.0f * kTimestep, 1.0f}};
    for (const auto& frame : frames)
    {
        SCOPED_TRACE(frame.elapsed);
        // Each call is checked against the same two stored poses, so a frame must not build on the
        // transform that the frame before it left behind.
        Manager().InterpolateBodies(frame.elapsed, kTimestep);
        const Transform& transform = TransformOf(gameObject);
        ExpectNear(transform.GetPosition(), previous.position * (1.0f - frame.t) + current.position * frame.t);
        ExpectSameRotation(transform.GetRotation(), Slerp(previous.rotation, current.rotation, frame.t));
    }
}

TEST_F(Physics2DStepTest, ExtrapolationMovesOnByTheVelocityWithoutClamping)
{
    GameObject& gameObject = NewObject("ahead", Vector3f(0.0f, 0.0f, 2.0f));
    GameObject& still = NewObject("still", Vector3f(5.0f, 0.0f, 0.0f));
    Rigidbody2D& body = MovingBody(gameObject, Vector2f(3.0f, -1.0f), 2.0f);
    Rigidbody2D& stillBody = MovingBody(still, Vector2f(0.0f, 0.0f), 1e-6f);
    for (Rigidbody2D* each : {&body, &stillBody})
    {
        each->SetInterpolate(kRigidbody2DExtrapolate);
        each->AwakeFromLoad(0);
    }
    Step(2);
    const Pose2D current = body.GetStepState().current;
    const Quaternionf stillRotation = stillBody.GetStepState().current.rotation;
    // Three steps lie well past the range that interpolation would clamp to. At 3 units per second
    // the body has to be shown 9 * kTimestep beyond its current x.
    const float elapsed = 3.0f * kTimestep;
    Manager().InterpolateBodies(elapsed, kTimestep);
    // The y velocity is -1, so y drops by exactly the elapsed time, while z keeps the 2.0 of the
    // transform.
    ExpectNear(TransformOf(gameObject).GetPosition(),
               Vector3f(current.position.x + 3.0f * elapsed, current.position.y - elapsed, 2.0f));
    ExpectSameRotation(TransformOf(gameObject).GetRotation(), RotationAboutZ(2.0f * elapsed) * current.rotation);
    // A turn of at most 1e-5 rad/s is none.
    ExpectSameRotation(TransformOf(still).GetRotation(), stillRotation);
}

TEST_F(Physics2DStepTest, TheFramesUpdateReadsTheTimeSinceTheLastFixedStep)
{
    GameObject& gameObject = NewObject("clocked");
    Rigidbody2D& body = MovingBody(gameObject, Vector2f(1.0f, 0.0f));
    body.SetInterpolate(kRigidbody2DExtrapolate);
    body.AwakeFromLoad(0);
    // Frames on the manual clock, each running its due fixed steps as the player loop does.
    for (double clock : {0.0, 0.02, 0.05, 0.07})
    {
        // The clock has to be set before the time manager's Update reads it. StepFixedTime then
        // returns true once for each step that is due, and the manager runs one FixedUpdate for
        // each.
        ManualClock::now = clock;
        m_Time->Update();
        while (m_Time->StepFixedTime())
            Manager().FixedUpdate();
    }
    const float elapsed = static_cast<float>(m_Time->GetFrameTime()) - static_cast<float>(m_Time->GetFixedTime());
    // With no time left over since the last fixed step, the extrapolated position would equal the
    // current one, and the check below could not show that the clock was read.
    ASSERT_GT(elapsed, 0.0f);
    const float currentX = body.GetStepState().current.position.x;
    // Update takes no arguments, so the elapsed time has to come from the time manager. At 1 unit
    // per second the added distance has the same number as the elapsed seconds.
    Manager().Update();
    EXPECT_NEAR(TransformOf(gameObject).GetPosition().x, currentX + elapsed, 1e-5f);
}

TEST_F(Physics2DStepTest, TheWriteBackDoesNotReachTheCollidersAndTheInterpolationNotTheBodies)
{
    GameObject& gameObject = NewObject("quiet");
    Rigidbody2D& body = MovingBody(gameObject, Vector2f(1.0f, 0.0f));
    AddBox(gameObject);
    body.SetInterpolate(kRigidbody2DInterpolate);
    body.AwakeFromLoad(0);
    Step(2);
    // The position is copied here, because a reference into the body would follow any later change
    // and the comparison would prove nothing.
    const b2Vec2 before = body.GetBody()->GetPosition();
    Manager().InterpolateBodies(0.5f * kTimestep, kTimestep);
    // The interpolated transform is half a step behind, yet the body was not teleported back.
    EXPECT_EQ(body.GetBody()->GetPosition().x, before.x);
    // Transform messages have to be enabled again once the step and the interpolation are done.
    EXPECT_TRUE(Manager().AreTransformMessagesEnabled());
}
}

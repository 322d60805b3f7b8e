// The 2D rigid body: its defaults and stored forms, the mass rule, the constraints, the body type
// switch, how transform changes and root motion move it, and where its colliders go when it goes.

#include "Runtime/CoreServices/Math/RootMotionData.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Tests/Runtime/Physics2D/Physics2DTestSupport.h"
#include "Tests/Runtime/Settings/SettingsTestSupport.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace kestrum::test;
using Kestrum::GameObject;

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class Rigidbody2DTest : public Physics2DTest
{
protected:
    // A body without gravity that moves with the velocity.
    Rigidbody2D& FloatingBody(GameObject& gameObject, const Vector2f& velocity)
    {
        // The velocity is written straight to the Box2D body. Without gravity and with the default
        // drag of 0 it stays constant, so tests can predict positions: 10 units per second over
        // one step of 0.02 is 0.2.
        Rigidbody2D& body = AddBody(gameObject);
        body.SetGravityScale(0.0f);
        body.GetBody()->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
        return body;
    }
    // Box2D reports inertia about the body origin, so the parallel axis term, mass times squared
    // distance to the centre, is taken off. For mass 1 and a centre at (3, 0), 9.4167 becomes
    // 0.4167, which is 5/12.
    static float CentreInertia(const Rigidbody2D& body)
    {
        const b2Body& box2DBody = *body.GetBody();
        const b2Vec2 centre = box2DBody.GetLocalCenter();
        return box2DBody.GetInertia() - box2DBody.GetMass() * b2Dot(centre, centre);
    }
};

TEST_F(Rigidbody2DTest, ResetGivesADynamicAwakeDiscreteBodyOfMassOne)
{
    // The body is produced on its own, without a game object, so Reset fills the stored values and
    // there is no Box2D body behind it.
    Produced<Rigidbody2D> body;
    body->Reset();
    EXPECT_EQ(body->GetMass(), 1.0f);
    EXPECT_EQ(body->GetLinearDrag(), 0.0f);
    EXPECT_EQ(body->GetAngularDrag(), 0.05f);
    EXPECT_EQ(body->GetGravityScale(), 1.0f);
    EXPECT_FALSE(body->GetIsKinematic());
    EXPECT_FALSE(body->GetUseAutoMass());
    EXPECT_EQ(body->GetConstraints(), 0);
    EXPECT_EQ(body->GetInterpolate(), kRigidbody2DNoInterpolation);
    EXPECT_EQ(body->GetSleepMode(), kRigidbody2DStartAwake);
    EXPECT_EQ(body->GetCollisionDetection(), kRigidbody2DDiscrete);
    EXPECT_EQ(body->GetBody(), nullptr);
    ExpectByteExactRoundTrip(*body);
}

TEST_F(Rigidbody2DTest, TheMassRuleKeepsTheMassAndTakesCentreAndInertiaFromTheDensities)
{
    const struct
    {
        const char* name;
        bool autoMass;
        float mass;
        int32_t constraints;
        // The box: none when its size is 0; placed on a child at the position.
        Vector2f boxSize;
        Vector2f boxPosition;
        float density;
        bool trigger;
        // With auto mass this is density times area, 1 * 2 * 1 = 2. A trigger contributes nothing,
        // which leaves 1. Without auto mass the row's own mass stands, even where the box alone
        // would weigh 20.
        float expectedMass;
        // In the body's own space, so a box on a child at x = 3 moves the centre to 3.
        float expectedCentreX;
        // A box has mass * (width² + height²) / 12 about its centre. The dense box has 20 * 5 /
        // 12, scaled by 1/20 to fit mass 1, hence 5/12. Frozen rotation gives 0, and a body
        // without contributing fixtures gets 1 whatever its mass.
        float expectedCentreInertia;
    } rows[] = {
        {"auto mass from a box", true, 1.0f, 0, Vector2f(2.0f, 1.0f), Vector2f(0.0f, 0.0f), 1.0f, false, 2.0f, 0.0f,
         2.0f * 5.0f / 12.0f},
        {"auto mass from a trigger only", true, 1.0f, 0, Vector2f(2.0f, 1.0f), Vector2f(0.0f, 0.0f), 1.0f, true, 1.0f,
         0.0f, 1.0f},
        {"a dense box scaled to the mass", false, 1.0f, 0, Vector2f(2.0f, 1.0f), Vector2f(3.0f, 0.0f), 10.0f, false,
         1.0f, 3.0f, 5.0f / 12.0f},
        {"frozen rotation", false, 4.0f, kRigidbody2DFreezeRotation, Vector2f(2.0f, 1.0f), Vector2f(0.0f, 0.0f), 1.0f,
         false, 4.0f, 0.0f, 0.0f},
        {"no fixtures", false, 3.0f, 0, Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), 1.0f, false, 3.0f, 0.0f, 1.0f},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        GameObject& gameObject = NewObject(row.name);
        Rigidbody2D& body = AddBody(gameObject);
        body.SetUseAutoMass(row.autoMass);
        body.SetConstraints(row.constraints);
        // SetMass is refused while auto mass is on, so those rows leave the mass to be computed.
        if (!row.autoMass)
            body.SetMass(row.mass);
        if (row.boxSize.x != 0.0f)
        {
            GameObject& holder =
                NewObject("box", Vector3f(row.boxPosition.x, row.boxPosition.y, 0.0f), 0.0f, &gameObject);
            BoxCollider2D& box = AddBox(holder, row.boxSize);
            box.SetDensity(row.density);
            box.SetIsTrigger(row.trigger);
            // The density and the trigger flag were set after the box was added, so the fixtures
            // are rebuilt with them before AwakeFromLoad settles the mass.
            box.RecreateFixtures(true, nullptr);
        }
        body.AwakeFromLoad(0);
        EXPECT_FLOAT_EQ(body.GetMass(), row.expectedMass);
        EXPECT_FLOAT_EQ(body.GetBody()->GetMass(), row.expectedMass);
        EXPECT_NEAR(body.GetBody()->GetLocalCenter().x, row.expectedCentreX, 1e-5f);
        EXPECT_NEAR(CentreInertia(body), row.expectedCentreInertia, 1e-4f);
    }
}

// At this distance the inertia about the origin is about 2 * 10000² = 2e8, where neighbouring
// floats lie 16 apart. The box's own 0.83 is lost in that, so subtracting the parallel axis term
// again can leave zero or less, and Box2D asserts that the inertia about the centre is positive.
TEST_F(Rigidbody2DTest, ABoxFarFromTheBodyOriginGetsAPositiveInertiaInsteadOfStoppingTheProcess)
{
    GameObject& gameObject = NewObject("far");
    Rigidbody2D& body = AddBody(gameObject);
    body.SetUseAutoMass(true);
    AddBox(NewObject("box", Vector3f(10000.0f, 0.0f, 0.0f), 0.0f, &gameObject), Vector2f(2.0f, 1.0f));
    body.AwakeFromLoad(0);
    EXPECT_FLOAT_EQ(body.GetMass(), 2.0f);
    EXPECT_NEAR(body.GetBody()->GetLocalCenter().x, 10000.0f, 1e-2f);
    // Torque turns the body only if its inverse inertia is not zero, so a positive angular
    // velocity shows that a usable inertia was set.
    body.GetBody()->ApplyTorque(100.0f, true);
    Step();
    EXPECT_GT(body.GetBody()->GetAngularVelocity(), 0.0f) << "the body can turn";
}

TEST_F(Rigidbody2DTest, SettersRefuseWhatTheyCannotTake)
{
    GameObject& gameObject = NewObject("picky");
    Rigidbody2D& body = AddBody(gameObject);
    AddBox(gameObject, Vector2f(2.0f, 1.0f));
    LogRecorder log;
    body.SetMass(kNaN);
    body.SetGravityScale(kNaN);
    // One message for each of the two refused setters; the values from before the calls stay in
    // place.
    EXPECT_EQ(log.Count("must be a finite number; the value is ignored."), 2);
    EXPECT_EQ(body.GetMass(), 1.0f);
    EXPECT_EQ(body.GetGravityScale(), 1.0f);
    // Finite but too large is limited rather than refused: 2e7 arrives in Box2D as 1e6.
    body.SetMass(2e7f);
    EXPECT_EQ(body.GetBody()->GetMass(), 1e6f);

    body.SetUseAutoMass(true);
    // Works out the automatic mass of the 2 by 1 box, which is 2. The refused value of 5 must
    // leave that untouched.
    body.AwakeFromLoad(0);
    log.Clear();
    body.SetMass(5.0f);
    // An assertion rather than an expectation, because the next line reads the first log entry.
    ASSERT_EQ(log.Count("Mass cannot be set on the rigid-body when it is using auto-mass."), 1);
    EXPECT_EQ(log.Entries()[0].instanceID, body.GetInstanceID());
    EXPECT_FLOAT_EQ(body.GetMass(), 2.0f);
}

TEST_F(Rigidbody2DTest, FreezingXLetsTheBodyFallStraightDownAndFreezingRotationStopsTurning)
{
    GameObject& thrown = NewObject("thrown", Vector3f(0.0f, 10.0f, 0.0f));
    Rigidbody2D& body = AddBody(thrown);
    AddBox(thrown);
    body.SetConstraints(kRigidbody2DFreezePositionX);
    body.AwakeFromLoad(0);
    // The frozen axis is held by a joint in the world, and that joint has to go with the body,
    // since TearDown expects none.
    EXPECT_EQ(GetPhysics2DWorld()->GetJointCount(), 1);
    // Unhindered, this push would carry the body 2.5 units sideways during the 25 steps. Falling
    // for the same half second takes it from 10 to about 8.7, below the limit of 9.
    body.GetBody()->SetLinearVelocity(b2Vec2(5.0f, 0.0f));
    Step(25);
    EXPECT_NEAR(body.GetBody()->GetWorldCenter().x, 0.0f, 1e-3f);
    EXPECT_LT(body.GetBody()->GetWorldCenter().y, 9.0f);
    EXPECT_NEAR(TransformOf(thrown).GetPosition().x, 0.0f, 1e-3f);

    GameObject& spinner = NewObject("spinner", Vector3f(5.0f, 0.0f, 0.0f));
    Rigidbody2D& frozen = AddBody(spinner);
    AddBox(spinner, Vector2f(2.0f, 1.0f));
    frozen.SetConstraints(kRigidbody2DFreezeRotation);
    frozen.AwakeFromLoad(0);
    EXPECT_EQ(frozen.GetBody()->GetInertia(), 0.0f);
    // With an inertia of 0 Box2D also uses an inverse inertia of 0, so the torque has nothing to
    // act through and the angular velocity stays exactly 0.
    frozen.GetBody()->ApplyTorque(50.0f, true);
    Step();
    EXPECT_EQ(frozen.GetBody()->GetAngularVelocity(), 0.0f);
}

TEST_F(Rigidbody2DTest, BecomingKinematicStopsTheBodyAndAPendingMove)
{
    GameObject& gameObject = NewObject("stopped");
    Rigidbody2D& body = FloatingBody(gameObject, Vector2f(3.0f, 1.0f));
    BoxCollider2D& box = AddBox(gameObject);
    body.GetBody()->SetAngularVelocity(2.0f);
    // The switch has to clear both the linear and the angular velocity, because a kinematic body
    // with a velocity would keep moving at it.
    body.SetIsKinematic(true);
    EXPECT_EQ(body.GetBody()->GetType(), b2_kinematicBody);
    EXPECT_EQ(body.GetVelocity(), Vector2f(0.0f, 0.0f));
    EXPECT_EQ(body.GetBody()->GetAngularVelocity(), 0.0f);
    EXPECT_EQ(box.GetBody(), body.GetBody()) << "the colliders were rebuilt onto the body";

    body.SetIsKinematic(false);
    // A velocity is given again so that the move below has something to hand back once it is done.
    body.GetBody()->SetLinearVelocity(b2Vec2(3.0f, 0.0f));
    body.MovePosition(Vector2f(0.5f, 0.0f));
    body.SetIsKinematic(true);
    EXPECT_EQ(body.GetVelocity(), Vector2f(0.0f, 0.0f)) << "the velocity the move gives back";
    // The move itself is still carried out: the step brings the body to 0.5. What is dropped is
    // the velocity of 3 from before the move, so the body rests there instead of drifting on.
    Step();
    EXPECT_NEAR(body.GetBody()->GetPosition().x, 0.5f, 1e-4f);
    EXPECT_EQ(body.GetBody()->GetLinearVelocity().x, 0.0f);
}

TEST_F(Rigidbody2DTest, AScriptTeleportsTheBodyWhileAnAnimationMovesItThroughTheNextStep)
{
    GameObject& gameObject = NewObject("moved");
    Rigidbody2D& body = FloatingBody(gameObject, Vector2f(3.0f, 0.0f));
    body.SetLinearDrag(0.5f);
    body.AwakeFromLoad(0);
    Transform& transform = TransformOf(gameObject);

    // A plain position change reaches the Box2D body at once, without a step.
    transform.SetPosition(Vector3f(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(body.GetBody()->GetPosition().x, 10.0f);
    EXPECT_EQ(body.GetBody()->GetLinearVelocity().x, 3.0f) << "a teleport keeps the velocity";

    const Vector2f before = body.GetVelocity();
    // Sets the position silently and then sends the change with the animated flag, as an animation
    // would. SetPosition would have teleported the body as above.
    transform.SetPositionNoNotify(Vector3f(11.0f, 0.5f, 0.0f));
    transform.SendTransformChanged(kPositionChanged | kAnimatedChange);
    EXPECT_EQ(body.GetBody()->GetPosition().x, 10.0f) << "the move waits for the step";
    // While the move is pending, GetVelocity answers with the velocity from before it, not with
    // the one that drives the body to its target.
    EXPECT_EQ(body.GetVelocity(), before);
    // Drag is suspended during the move because it would make the body fall short: Box2D divides
    // the velocity by 1 + 0.02 * 0.5, so a move of 1 would end near 0.99. The value of 0.5 returns
    // after the step.
    EXPECT_EQ(body.GetBody()->GetLinearDamping(), 0.0f);
    Step();
    EXPECT_NEAR(body.GetBody()->GetPosition().x, 11.0f, 1e-4f);
    EXPECT_NEAR(body.GetBody()->GetPosition().y, 0.5f, 1e-4f);
    EXPECT_EQ(body.GetVelocity(), before);
    EXPECT_EQ(body.GetBody()->GetLinearDamping(), 0.5f);
}

TEST_F(Rigidbody2DTest, AKinematicChildFollowsItsParentInTheSameStep)
{
    GameObject& parent = NewObject("parent");
    Rigidbody2D& parentBody = FloatingBody(parent, Vector2f(10.0f, 0.0f));
    GameObject& child = NewObject("child", Vector3f(1.0f, 0.0f, 0.0f), 0.0f, &parent);
    Rigidbody2D& childBody = AddBody(child);
    childBody.SetIsKinematic(true);
    Step();
    const float parentX = parentBody.GetBody()->GetPosition().x;
    EXPECT_NEAR(parentX, 10.0f * kTimestep, 1e-5f);
    // The parent moves to 0.2, so the child belongs at 1.2. A child that was updated one step late
    // would still be at 1.
    EXPECT_NEAR(childBody.GetBody()->GetPosition().x, parentX + 1.0f, 1e-5f);
}

TEST_F(Rigidbody2DTest, ALostBodyHandsItsCollidersUpwardsAndADeactivatedOneDropsThem)
{
    GameObject& top = NewObject("top");
    Rigidbody2D& topBody = AddBody(top);
    GameObject& middle = NewObject("middle", Vector3f(2.0f, 0.0f, 0.0f), 0.0f, &top);
    Rigidbody2D& middleBody = AddBody(middle);
    BoxCollider2D& box = AddBox(middle);
    ASSERT_EQ(box.GetBody(), middleBody.GetBody());
    // The box looks for the next body above it and is rebuilt there. Its shape is now expressed in
    // the space of the top body, so the centroid lies at x = 2, the offset of the middle object.
    DestroyObjectHighLevel(&middleBody);
    EXPECT_EQ(box.GetBody(), topBody.GetBody());
    EXPECT_NEAR(static_cast<const b2PolygonShape*>(box.GetFixture(0)->GetShape())->m_centroid.x, 2.0f, 1e-5f);

    // With no body left above it, the box falls back to the ground body of the world.
    DestroyObjectHighLevel(&topBody);
    EXPECT_EQ(box.GetBody(), GetPhysics2DGroundBody());

    GameObject& lone = NewObject("lone");
    Rigidbody2D& loneBody = AddBody(lone);
    BoxCollider2D& loneBox = AddBox(lone);
    // Deactivation differs from losing the body: the box is inactive too, so it gives up its
    // fixtures instead of moving to the ground body. Activating the object again creates a body
    // and puts the box back on it.
    lone.SetActive(false);
    EXPECT_EQ(loneBody.GetBody(), nullptr);
    EXPECT_EQ(loneBox.GetFixtureCount(), 0u);
    lone.SetActive(true);
    EXPECT_NE(loneBody.GetBody(), nullptr);
    EXPECT_EQ(loneBox.GetBody(), loneBody.GetBody());
}

TEST_F(Rigidbody2DTest, RootMotionTurnsAKinematicBodyAndDrivesADynamicOne)
{
    GameObject& lifted = NewObject("lifted", Vector3f(1.0f, 1.0f, 0.0f));
    Rigidbody2D& kinematic = AddBody(lifted);
    kinematic.SetIsKinematic(true);
    // A displacement of (1, 2) and a quarter turn. The displacement is not rotated by the turn:
    // from (1, 1) the body arrives at (2, 3).
    RootMotionData motion{Vector3f(1.0f, 2.0f, 0.0f), AboutZ(90.0f), 1.0f, false};
    MessageData data;
    data.parameterType = kAnimatorMoveBuiltinMessageParameter;
    data.value.pointerValue = &motion;
    lifted.SendMessage(kOnAnimatorMoveBuiltin, data);
    EXPECT_TRUE(motion.didApply);
    EXPECT_NEAR(kinematic.GetBody()->GetAngle(), 1.5707964f, 1e-5f);
    EXPECT_NEAR(kinematic.GetBody()->GetPosition().x, 2.0f, 1e-5f);
    EXPECT_NEAR(kinematic.GetBody()->GetPosition().y, 3.0f, 1e-5f);
    // The same data is sent again with didApply already true, so the body has to stay where it is.
    lifted.SendMessage(kOnAnimatorMoveBuiltin, data);
    EXPECT_NEAR(kinematic.GetBody()->GetPosition().x, 2.0f, 1e-5f) << "applied motion is not applied again";

    // Weight 0: the animation's velocity on every axis, and the body's gravity cancelled.
    GameObject& walker = NewObject("walker");
    Rigidbody2D& dynamic = AddBody(walker);
    RootMotionData walk{Vector3f(0.1f, 0.0f, 0.0f), Quaternionf::Identity(), 0.0f, false};
    dynamic.ApplyRootMotion(walk);
    // The displacement becomes a velocity: 0.1 times the inverse delta time, which is 5 for a
    // delta time of 0.02.
    EXPECT_FLOAT_EQ(dynamic.GetBody()->GetLinearVelocity().x, 0.1f * m_Time->GetInvDeltaTime());
    Step();
    // One step of uncancelled gravity would leave about -0.196 here.
    EXPECT_NEAR(dynamic.GetBody()->GetLinearVelocity().y, 0.0f, 1e-4f);
}

TEST_F(Rigidbody2DTest, SleepModesDecideWhetherTheBodyMaySleepAndHowItStarts)
{
    GameObject& gameObject = NewObject("sleepy");
    Rigidbody2D& body = AddBody(gameObject);
    // The body is put to sleep first so that the wake-up caused by the next mode can be seen.
    body.SetSleeping(true);
    body.SetSleepMode(kRigidbody2DNeverSleep);
    EXPECT_FALSE(body.IsSleeping()) << "forbidding sleep wakes the body";
    EXPECT_FALSE(body.GetBody()->IsSleepingAllowed());
    body.SetSleepMode(kRigidbody2DStartAsleep);
    EXPECT_FALSE(body.IsSleeping()) << "an existing body is not put to sleep";

    // A body made while its mode says so starts asleep.
    gameObject.SetActive(false);
    // Deactivating dropped the Box2D body, so this creates a new one, and the mode is applied at
    // that point.
    gameObject.SetActive(true);
    EXPECT_TRUE(body.IsSleeping());
}

// A body as layout 1 stored it: freeze rotation as a flag.
struct FirstLayoutBody
{
    bool fixedAngle = true;
    int32_t constraints = kRigidbody2DFreezePositionY;
    float mass = 2.0f;
    uint8_t interpolate = 1;
    uint8_t sleepingMode = 2;
    uint8_t collisionDetection = 1;

    static const char* GetTypeString() { return "Rigidbody2D"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(mass, "m_Mass");
        transfer.Transfer(interpolate, "m_Interpolate");
        transfer.Transfer(sleepingMode, "m_SleepingMode");
        transfer.Transfer(collisionDetection, "m_CollisionDetection");
        // Three single bytes come before the four-byte constraints, so the stream is padded to the
        // next boundary.
        transfer.Align();
        transfer.Transfer(constraints, "m_Constraints");
        transfer.Transfer(fixedAngle, "m_FixedAngle");
    }
};

TEST_F(Rigidbody2DTest, StoredFormsReadTheOldRotationFlagAndAreRepairedAfterLoading)
{
    Produced<Rigidbody2D> body;
    body->Reset();
    FirstLayoutBody old;
    ReadOldLayout(*body, old, "Rigidbody2D");
    // The flag adds the rotation bit to the stored constraints and leaves the Y bit alone.
    EXPECT_EQ(body->GetConstraints(), kRigidbody2DFreezePositionY | kRigidbody2DFreezeRotation);
    // The reverse case: the flag is off while the bit is stored. The result is 0, so in this
    // layout the flag alone decides about rotation.
    old.fixedAngle = false;
    old.constraints = kRigidbody2DFreezeRotation;
    ReadOldLayout(*body, old, "Rigidbody2D");
    EXPECT_EQ(body->GetConstraints(), 0);

    // One value that is not finite and three numbers outside their ranges. Each is expected to
    // fall back to its default when CheckConsistency runs.
    old.mass = kNaN;
    old.interpolate = 3;
    old.sleepingMode = 7;
    old.collisionDetection = 2;
    ReadOldLayout(*body, old, "Rigidbody2D");
    // Created after the reading, so that it counts the messages of CheckConsistency alone.
    LogRecorder log;
    body->CheckConsistency();
    EXPECT_EQ(log.Count("values that are not finite were replaced by their defaults"), 1);
    EXPECT_EQ(body->GetMass(), 1.0f);
    EXPECT_EQ(body->GetInterpolate(), kRigidbody2DNoInterpolation);
    EXPECT_EQ(body->GetSleepMode(), kRigidbody2DStartAwake);
    EXPECT_EQ(body->GetCollisionDetection(), kRigidbody2DDiscrete);

    // A finite mass that is too small is raised to the minimum of 1e-4 and not replaced by the
    // default of 1.
    old.mass = 0.0f;
    ReadOldLayout(*body, old, "Rigidbody2D");
    body->CheckConsistency();
    EXPECT_EQ(body->GetMass(), 1e-4f);
    ExpectByteExactRoundTrip(*body);
}
}

/*
 * Checks the Rigidbody component against the kit actor behind it: how it takes over colliders, how
 * it limits or refuses values, how forces arrive, how old data loads and what happens when body or
 * collider is destroyed. RigidbodyTest gives a test one object with a box and a body at height 10.
 * The tests change the component and then read both the component and its actor. No step is run,
 * so velocities and forces stay as the calls left them.
 */
#include "Platform/PhysX/KitActor.h"
#include "Platform/PhysX/KitShape.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Tests/Runtime/Physics/PhysicsTestFixture.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <cmath>

namespace kestrum::test
{
namespace
{
// The body as a version 1 file stores it: a freeze-rotation flag instead of the constraints.
struct StoredBodyVersion1
{
    PPtr<Object> gameObject;
    float mass = 3.0f, drag = 0.5f, angularDrag = 0.25f;
    bool useGravity = false, isKinematic = false;
    // One byte in the data, which is why Transfer gives its type name explicitly.
    uint8_t interpolate = 1;
    bool freezeRotation = true;
    int32_t collisionDetection = 1;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.TransferWithTypeString(gameObject, "m_GameObject", "PPtr<GameObject>");
        transfer.Transfer(mass, "m_Mass");
        transfer.Transfer(drag, "m_Drag");
        transfer.Transfer(angularDrag, "m_AngularDrag");
        transfer.Transfer(useGravity, "m_UseGravity");
        transfer.Transfer(isKinematic, "m_IsKinematic");
        transfer.TransferWithTypeString(interpolate, "m_Interpolate", "UInt8");
        transfer.Transfer(freezeRotation, "m_FreezeRotation");
        // The four one-byte fields end here; the alignment comes before the four-byte collision
        // mode.
        transfer.Align();
        transfer.Transfer(collisionDetection, "m_CollisionDetection");
    }
};
}

// Offers an object with a box and a body already joined. The pointers are plain views of
// components that the root owns, so a test that deletes one of them must not use its pointer
// again.
class RigidbodyTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        Kestrum::GameObject& root = MakeRoot("Body", Vector3f(0, 10, 0));
        // The box comes first, so adding the body has a collider to take over.
        m_Box = &AddBox(root);
        m_Body = &Add<Rigidbody>(root);
    }
    // Looked up anew on each call, so a test sees the actor the body has now. The body must have
    // one.
    kit3d::RigidDynamic& Actor() { return *m_Body->GetActor(); }

    BoxCollider* m_Box = nullptr;
    Rigidbody* m_Body = nullptr;
};

TEST_F(RigidbodyTest, AnAddedBodyTakesItsCollidersOntoItsActorInTheScene)
{
    ASSERT_NE(m_Body->GetActor(), nullptr);
    EXPECT_TRUE(m_Body->IsActorInScene());
    EXPECT_EQ(m_Box->GetRigidbody(), m_Body);
    EXPECT_EQ(Actor().userData, m_Body);
    EXPECT_EQ(Actor().getGlobalPose().p, kit3d::Vec3(0, 10, 0));
    uint32_t positionIterations, velocityIterations;
    Actor().getSolverIterationCounts(positionIterations, velocityIterations);
    // The 6 iterations and the sleep threshold of 0.005 are the defaults of the physics settings,
    // handed on to the actor.
    EXPECT_EQ(positionIterations, 6u);
    EXPECT_EQ(velocityIterations, 1u);
    EXPECT_EQ(Actor().getSleepThreshold(), 0.005f);
    EXPECT_EQ(Actor().getAngularDamping(), 0.05f);
}

// Masses outside 1e-7 to 1e9 are moved to the nearer end, not refused: -4 becomes 1e-7 and 5e9
// becomes 1e9.
TEST_F(RigidbodyTest, MassIsClampedIntoItsRange)
{
    const struct
    {
        float requested, stored;
    } cases[] = {{0.0f, 1e-7f}, {5e9f, 1e9f}, {2.5f, 2.5f}, {-4.0f, 1e-7f}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.requested);
        m_Body->SetMass(test.requested);
        EXPECT_EQ(m_Body->GetMass(), test.stored);
    }
}

TEST_F(RigidbodyTest, AnInertiaTensorWithAZeroAxisIsRefusedButCountsAsExplicit)
{
    // A copy of the tensor, taken before the refused call, to compare with afterwards.
    const kit3d::Vec3 before = Actor().getMassSpaceInertiaTensor();
    LogRecorder log;
    m_Body->SetInertiaTensor(Vector3f(1, 0, 1));
    EXPECT_EQ(log.Count("Inertia tensor must be larger then zero in all coordinates."), 1);
    EXPECT_EQ(log.Entries()[0].instanceID, m_Body->GetInstanceID());
    EXPECT_EQ(Actor().getMassSpaceInertiaTensor(), before);
    // The refused call still marks the tensor as set by hand, and this mark is what keeps the mass
    // change below from recomputing it.
    EXPECT_FALSE(m_Body->HasImplicitInertiaTensor());
    // A later mass change keeps the kit's tensor instead of recomputing it.
    m_Body->SetMass(40.0f);
    EXPECT_EQ(Actor().getMassSpaceInertiaTensor(), before);
    EXPECT_EQ(Actor().getMass(), 40.0f);
}

// A small error in length is tolerated: 1.009 passes and 1.02 does not. NaN must fail too,
// although comparisons with it are false, so the test has to be one that NaN cannot pass.
TEST_F(RigidbodyTest, RotationsMustBeUnitQuaternions)
{
    const float nan = std::nanf("");
    const struct
    {
        Quaternionf rotation;
        bool accepted;
    } cases[] = {{Quaternionf(0, 0, 0, 1.009f), true},
                 {Quaternionf(0, 0, 0, 1.02f), false},
                 {Quaternionf(0, nan, 0, 1), false},
                 {Quaternionf(0, 0.70710677f, 0, 0.70710677f), true}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.rotation.w);
        // Back to no rotation before each case, so that a refused value can be recognised by w
        // still being 1.
        m_Body->SetRotation(Quaternionf::Identity());
        LogRecorder log;
        m_Body->SetRotation(test.rotation);
        EXPECT_EQ(log.Count("Rotation quaternions must be unit length."), test.accepted ? 0 : 1);
        const kit3d::Quat kit = Actor().getGlobalPose().q;
        // The kit shows w as 1 in two situations: the value was refused and the identity stayed,
        // or it was 1.009 and became unit length on the way in. The quarter turn is accepted and
        // shows about 0.707.
        EXPECT_EQ(kit.w == 1.0f, !test.accepted || test.rotation.w == 1.009f);
        m_Body->MoveRotation(test.rotation);
        // MoveRotation makes the same check, so a bad rotation adds a second message.
        EXPECT_EQ(log.Count("Rotation quaternions must be unit length."), test.accepted ? 0 : 2);
    }
}

// With mass 2 and a force of 1, an impulse changes the velocity by 1 / 2 = 0.5 and a velocity
// change by the full 1. Force and acceleration leave the velocity alone until a step and collect
// as force: 1 as given, and 1 * 2 = 2 for the acceleration. The unlisted modes 3 and 7 count as
// plain force.
TEST_F(RigidbodyTest, ForceModesReachTheKitScaledByTheMass)
{
    m_Body->SetMass(2.0f);
    const Vector3f f(1, 0, 0);
    const struct
    {
        int32_t mode;
        Vector3f velocity;
        kit3d::Vec3 force;
    } cases[] = {{Rigidbody::kForce, Vector3f(0, 0, 0), kit3d::Vec3(1, 0, 0)},
                 {Rigidbody::kImpulse, Vector3f(0.5f, 0, 0), kit3d::Vec3()},
                 {Rigidbody::kVelocityChange, Vector3f(1, 0, 0), kit3d::Vec3()},
                 {3, Vector3f(0, 0, 0), kit3d::Vec3(1, 0, 0)},
                 {Rigidbody::kAcceleration, Vector3f(0, 0, 0), kit3d::Vec3(2, 0, 0)},
                 {7, Vector3f(0, 0, 0), kit3d::Vec3(1, 0, 0)}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.mode);
        m_Body->SetVelocity(Vector3f(0, 0, 0));
        // No step runs to use the force up, so it has to be cleared or it would carry over into
        // the next case.
        Actor().simulationState().force = kit3d::Vec3();
        m_Body->AddForce(f, test.mode);
        EXPECT_EQ(m_Body->GetVelocity(), test.velocity);
        EXPECT_EQ(Actor().simulationState().force, test.force);
    }
}

TEST_F(RigidbodyTest, NoForceReachesTheKitForAZeroForceAKinematicBodyOrABodyOutOfTheScene)
{
    LogRecorder log;
    m_Body->AddForce(Vector3f(0, 0, 0), Rigidbody::kImpulse);
    EXPECT_EQ(m_Body->GetVelocity(), Vector3f(0, 0, 0));
    m_Body->SetIsKinematic(true);
    m_Body->AddForce(Vector3f(1, 0, 0), Rigidbody::kImpulse);
    // Made dynamic again before the velocity is read, to show that the impulse was dropped and not
    // kept for later.
    m_Body->SetIsKinematic(false);
    EXPECT_EQ(m_Body->GetVelocity(), Vector3f(0, 0, 0));
    // Deactivating the object takes the actor out of the scene, while the body itself stays
    // usable.
    m_Body->GetGameObjectPtr()->Deactivate(kNormalDeactivate);
    EXPECT_FALSE(m_Body->IsActorInScene());
    m_Body->AddForce(Vector3f(1, 0, 0), Rigidbody::kImpulse);
    EXPECT_EQ(m_Body->GetVelocity(), Vector3f(0, 0, 0));
    EXPECT_TRUE(log.Entries().empty()) << "the kit was never asked";
    m_Body->GetGameObjectPtr()->Activate();
}

TEST_F(RigidbodyTest, ABodyOfTriggersHasItsCentreAtTheOriginAndAUnitInertia)
{
    m_Box->SetCenter(Vector3f(3, 0, 0));
    EXPECT_NEAR(m_Body->GetCenterOfMass().x, 3.0f, 1e-5f);
    // A trigger adds no mass, so no shape is left to compute from: the centre falls back to the
    // origin and the inertia to 1 on each axis.
    m_Box->SetIsTrigger(true);
    EXPECT_EQ(m_Body->GetCenterOfMass(), Vector3f(0, 0, 0));
    EXPECT_EQ(Actor().getMassSpaceInertiaTensor(), kit3d::Vec3(1, 1, 1));
}

TEST_F(RigidbodyTest, AVersionOneFreezeRotationBecomesAllRotationConstraints)
{
    StoredBodyVersion1 stored;
    ReadObjectConverting(*m_Body, BuildTypeTree(stored, "Rigidbody"), WriteStreamed(stored));
    EXPECT_EQ(m_Body->GetConstraints(), Rigidbody::kFreezeRotation);
    // The second read must clear the constraints set by the first, not merely leave them.
    stored.freezeRotation = false;
    ReadObjectConverting(*m_Body, BuildTypeTree(stored, "Rigidbody"), WriteStreamed(stored));
    EXPECT_EQ(m_Body->GetConstraints(), 0);
    EXPECT_EQ(m_Body->GetInterpolation(), 1);
    EXPECT_EQ(m_Body->GetCollisionDetectionMode(), 1);
}

// Depths up to 62 have a list of their own. From 63 on bodies share the last list, so their order
// among each other is no longer kept, and every such call logs the message once.
TEST_F(RigidbodyTest, DeepHierarchiesShareTheLastDepthListAndSayWhy)
{
    ListNode<Rigidbody> node(m_Body);
    const struct
    {
        int32_t depth;
        int messages;
    } cases[] = {{0, 0}, {62, 0}, {63, 1}, {100, 1}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.depth);
        LogRecorder log;
        m_Manager->SetRigidbodyDepth(test.depth, node);
        EXPECT_EQ(log.Count("Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange"),
                  test.messages);
        EXPECT_TRUE(node.IsInList());
    }
    // The node is a local variable, so it leaves the manager's list before it goes out of scope.
    node.RemoveFromList();
}

TEST_F(RigidbodyTest, DestroyingTheBodyLeavesItsCollidersStatic)
{
    Kestrum::GameObject& root = *m_Body->GetGameObjectPtr();
    // The object forgets the component first, then the body is deactivated and deleted, so the
    // hierarchy's later destruction does not meet a dead pointer. From here on m_Body and Actor()
    // must not be used.
    root.RemoveComponentEntry(root.GetComponentIndex(m_Body));
    m_Body->Deactivate(kWillRemoveComponentDeactivate);
    DeleteObjectImmediately(m_Body);
    ASSERT_NE(m_Box->GetShape(), nullptr);
    EXPECT_EQ(m_Box->GetRigidbody(), nullptr);
    // The box did not go with the body: it has a shape again, now on a static actor.
    EXPECT_EQ(m_Box->GetShape()->getActor()->getConcreteType(), kit3d::ConcreteType::eRIGID_STATIC);
}
}

namespace kestrum::test
{
TEST_F(RigidbodyTest, AColliderDeletedWithoutDeactivationTakesItsShapeOffTheBody)
{
    Kestrum::GameObject& root = *m_Body->GetGameObjectPtr();
    root.RemoveComponentEntry(root.GetComponentIndex(m_Box));
    // Without a Deactivate before it, the deletion itself must detach the shape, or the actor
    // would keep one that refers to a destroyed collider.
    DeleteObjectImmediately(m_Box);
    EXPECT_EQ(Actor().getNbShapes(), 0u);
    // The body gives up its actor later without touching the deleted collider.
    m_Body->SetCollisionDetectionMode(2);
    EXPECT_EQ(Actor().getNbShapes(), 0u);
}
}

/*
 * Checks where a collider's shape ends up in the physics scene and what is written on it. Each
 * test builds a small hierarchy through the PhysicsTest fixture, changes a body, layer, flag or
 * transform, then reads the kit's shape and actor back to see whether the change arrived. Filter
 * words are the state shared between the two sides: they carry layer, notification bits, body kind
 * and the collider's address, and ColliderPairFilter is called directly with such words. Two tests
 * switch on the kit's creation failures, which are global and so are switched off again straight
 * after the call under test.
 */
#include "Platform/PhysX/KitActor.h"
#include "Platform/PhysX/KitScene.h"
#include "Platform/PhysX/KitShape.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/ColliderPairFilter.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Tests/Runtime/Physics/PhysicsTestFixture.h"

#include <cmath>

namespace kestrum::test
{
namespace
{
// Gives the pointer as 64 bits whatever the platform's pointer size, so that it can be compared
// with what AddressIn puts together.
uint64_t AddressOf(const Collider& collider)
{
    return reinterpret_cast<uintptr_t>(&collider);
}

// The collider's address is split over two 32-bit words: word1 has the low half, word3 the high
// half. With word1 = 0x20000040 and word3 = 1 the result is 0x120000040. The widening cast must
// come before the shift, since shifting a 32-bit value by 32 is undefined.
uint64_t AddressIn(const kit3d::FilterData& data)
{
    return static_cast<uint64_t>(data.word1) | (static_cast<uint64_t>(data.word3) << 32);
}

void ExpectNear(const kit3d::Vec3& actual, const kit3d::Vec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}
}

TEST_F(PhysicsTest, AColliderWithoutABodyOwnsAStaticActorAtItsFrame)
{
    Kestrum::GameObject& root = MakeRoot("Static", Vector3f(1, 2, 3), 4);
    BoxCollider& box = AddBox(root);
    box.SetCenter(Vector3f(0, 1, 0));
    kit3d::Shape* shape = box.GetShape();
    ASSERT_NE(shape, nullptr);
    kit3d::RigidActor* actor = shape->getActor();
    EXPECT_EQ(actor->getConcreteType(), kit3d::ConcreteType::eRIGID_STATIC);
    EXPECT_EQ(actor->userData, nullptr);
    EXPECT_EQ(shape->userData, &box);
    EXPECT_EQ(actor->getNbShapes(), 1u);
    EXPECT_EQ(box.GetRigidbody(), nullptr);
    // The collider's centre goes into the static actor's pose: the object at (1, 2, 3) plus the
    // centre (0, 1, 0) gives (1, 3, 3).
    ExpectNear(actor->getGlobalPose().p, kit3d::Vec3(1, 3, 3));
    EXPECT_EQ(shape->getFlags(), kit3d::eSIMULATION_SHAPE | kit3d::eSCENE_QUERY_SHAPE | kit3d::eVISUALIZATION);
    const kit3d::FilterData simulation = shape->getSimulationFilterData();
    // With no script messages registered, word0 is the bare layer number, here the 4 passed to
    // MakeRoot.
    EXPECT_EQ(simulation.word0, 4u);
    // word2 is 1 for a shape without a body and 2 for one on a body. The query data below leaves
    // that word at 0.
    EXPECT_EQ(simulation.word2, 1u);
    EXPECT_EQ(AddressIn(simulation), AddressOf(box));
    EXPECT_EQ(shape->getQueryFilterData().word0, 4u);
    EXPECT_EQ(shape->getQueryFilterData().word2, 0u);
    EXPECT_EQ(AddressIn(shape->getQueryFilterData()), AddressOf(box));
    EXPECT_EQ(shape->getRestOffset(), 0.0f);
    EXPECT_EQ(shape->getContactOffset(), 0.01f);
}

TEST_F(PhysicsTest, TheShapeGoesOnTheNearestActiveBodyWithItsPoseRelativeToIt)
{
    Kestrum::GameObject& grandparent = MakeRoot("Grandparent", Vector3f(0, 5, 0));
    Rigidbody& farBody = Add<Rigidbody>(grandparent);
    Kestrum::GameObject& parent = MakeChild(grandparent, "Parent", Vector3f(0, 1, 0));
    Rigidbody& nearBody = Add<Rigidbody>(parent);
    Kestrum::GameObject& child = MakeChild(parent, "Child", Vector3f(2, 0, 0));
    TransformOf(child).SetLocalScale(Vector3f(3, 3, 3));
    BoxCollider& box = AddBox(child);
    ASSERT_EQ(box.GetRigidbody(), &nearBody);
    EXPECT_EQ(box.GetShape()->getActor(), nearBody.GetActor());
    // The child's scale of 3 does not stretch its own offset from the parent, so the shape sits at
    // (2, 0, 0) in the near body's frame.
    ExpectNear(box.GetShape()->getLocalPose().p, kit3d::Vec3(2, 0, 0));
    EXPECT_EQ(box.GetShape()->getSimulationFilterData().word2, 2u);
    // A body that leaves the scene and comes back re-creates its actor with the shapes on it.
    parent.Deactivate(kNormalDeactivate);
    EXPECT_EQ(box.GetShape(), nullptr);
    parent.Activate();
    ASSERT_EQ(box.GetRigidbody(), &nearBody);
    EXPECT_TRUE(nearBody.IsActorInScene());
    // Without the nearer body the shape moves up the chain; without any it is static.
    parent.RemoveComponentEntry(parent.GetComponentIndex(&nearBody));
    // The body is already out of its object's component list when it is deactivated, and it is
    // deleted last. The far body goes through the same three steps below.
    nearBody.Deactivate(kWillRemoveComponentDeactivate);
    DeleteObjectImmediately(&nearBody);
    ASSERT_EQ(box.GetRigidbody(), &farBody);
    // Relative to the grandparent the offsets add up: (0, 1, 0) for the parent and (2, 0, 0) for
    // the child. The grandparent's own height of 5 plays no part.
    ExpectNear(box.GetShape()->getLocalPose().p, kit3d::Vec3(2, 1, 0));
    grandparent.RemoveComponentEntry(grandparent.GetComponentIndex(&farBody));
    farBody.Deactivate(kWillRemoveComponentDeactivate);
    DeleteObjectImmediately(&farBody);
    ASSERT_NE(box.GetShape(), nullptr);
    EXPECT_EQ(box.GetRigidbody(), nullptr);
    EXPECT_EQ(box.GetShape()->getActor()->getConcreteType(), kit3d::ConcreteType::eRIGID_STATIC);
}

TEST_F(PhysicsTest, ABodyOnTheCollidersOwnGameObjectWinsOverAnAncestors)
{
    Kestrum::GameObject& parent = MakeRoot("Parent", Vector3f(0, 0, 0));
    Add<Rigidbody>(parent);
    Kestrum::GameObject& child = MakeChild(parent, "Child", Vector3f(0, 1, 0));
    Rigidbody& own = Add<Rigidbody>(child);
    SphereCollider& sphere = AddSphere(child);
    EXPECT_EQ(sphere.GetRigidbody(), &own);
    // The child's offset of 1 from its parent would show up here if the shape had gone to the
    // parent's body.
    ExpectNear(sphere.GetShape()->getLocalPose().p, kit3d::Vec3(0, 0, 0));
}

TEST_F(PhysicsTest, TriggersNeverSimulateAndFilterWordsFollowDetectionLayerAndMessages)
{
    Kestrum::GameObject& root = MakeRoot("Body", Vector3f(0, 0, 0), 3);
    Rigidbody& body = Add<Rigidbody>(root);
    BoxCollider& box = AddBox(root);
    box.SetIsTrigger(true);
    EXPECT_EQ(box.GetShape()->getFlags(), kit3d::eSCENE_QUERY_SHAPE | kit3d::eTRIGGER_SHAPE | kit3d::eVISUALIZATION);
    box.SetIsTrigger(false);
    EXPECT_EQ(box.GetShape()->getFlags(), kit3d::eSIMULATION_SHAPE | kit3d::eSCENE_QUERY_SHAPE | kit3d::eVISUALIZATION);
    // Mode 0 comes last on purpose of the check: it follows two continuous modes, so the extra
    // bits of word2 and the CCD flag have to be cleared again, not merely left unset.
    struct Case
    {
        int32_t detection;
        uint32_t word2;
        bool ccd;
    } cases[] = {{1, 2 | 4, true}, {2, 2 | 12, true}, {0, 2, false}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.detection);
        body.SetCollisionDetectionMode(test.detection);
        EXPECT_EQ(box.GetShape()->getSimulationFilterData().word2, test.word2);
        EXPECT_EQ((body.GetActor()->getRigidBodyFlags() & kit3d::eENABLE_CCD) != 0, test.ccd);
    }
    // The loop ended in mode 0, so the expected word is the body bit plus the disabled bit, 0x12,
    // with no continuous bits mixed in.
    body.SetDetectCollisions(false);
    EXPECT_EQ(box.GetShape()->getSimulationFilterData().word2, 2u | 0x10u);
    body.SetDetectCollisions(true);

    // Messages of scripts set the notification bits; a layer change keeps them.
    box.SupportedMessagesDidChange(Collider::kCollisionStayMessageBit);
    body.SupportedMessagesDidChange(Collider::kCollisionStayMessageBit);
    EXPECT_EQ(box.GetShape()->getSimulationFilterData().word0, 3u | 0x21C00u);
    // The layer occupies the low bits of word0 and is replaced there: 0x21C03 becomes 0x21C07, in
    // the simulation data and the query data alike.
    root.SetLayer(7);
    EXPECT_EQ(box.GetShape()->getSimulationFilterData().word0, 7u | 0x21C00u);
    EXPECT_EQ(box.GetShape()->getQueryFilterData().word0, 7u | 0x21C00u);
    EXPECT_EQ(AddressIn(box.GetShape()->getQueryFilterData()), AddressOf(box));
}

TEST_F(PhysicsTest, AStaticCollidersNotificationBitsFollowItsGameObjectsMessages)
{
    BoxCollider& box = AddBox(MakeRoot("Static", Vector3f(0, 0, 0), 5));
    kit3d::Shape* shape = box.GetShape();
    // The rows run in sequence on one collider, so each must also remove what the one before it
    // set: 0x21C05, then 0x21405 without the 0x800 bit, then the plain layer 5.
    const struct
    {
        uint32_t messages;
        uint32_t word0;
    } cases[] = {{Collider::kCollisionStayMessageBit, 5u | 0x21C00u},
                 {Collider::kCollisionEnterExitMessageBit, 5u | 0x21400u},
                 {0, 5u}};
    for (const auto& test : cases)
    {
        box.SupportedMessagesDidChange(test.messages);
        EXPECT_EQ(shape->getSimulationFilterData().word0, test.word0);
        EXPECT_EQ(box.GetShape(), shape) << "rewritten in place";
    }
}

TEST_F(PhysicsTest, ThePairFilterSuppressesDisabledIgnoredAndNonCollidingPairs)
{
    // Sets just the two words the table varies; the address words are left as the constructor
    // makes them.
    const auto word = [](uint32_t word0, uint32_t word2) {
        kit3d::FilterData data;
        data.word0 = word0;
        data.word2 = word2;
        return data;
    };
    // Notification bits reach the pair flags shifted down by eight and joined from both sides:
    // 0x21400 gives 0x214 and 0x800 gives 0x8, which with the base 0x401 makes 0x61D. The
    // continuous rows show that bit 4 alone adds 0x801 against a static shape but not against a
    // plain dynamic one, while two shapes with 12 get it from each other.
    const struct
    {
        const char* name;
        uint32_t attributes0;
        kit3d::FilterData data0;
        uint32_t attributes1;
        kit3d::FilterData data1;
        uint16_t result;
        uint16_t flags;
    } cases[] = {
        {"static against dynamic", 0, word(0, 1), 1, word(0, 2), 0, 0x401},
        {"notifications of both sides", 0, word(0x21400, 1), 1, word(0x800, 2), 0, 0x401 | 0x214 | 0x8},
        {"trigger", kit3d::eFILTER_OBJECT_TRIGGER, word(0, 1), 1, word(0, 2), 0, 0x14},
        {"continuous dynamic pair", 1, word(0, 2 | 12), 1, word(0, 2 | 12), 0, 0x401 | 0x801},
        {"continuous against dynamic", 1, word(0, 2 | 4), 1, word(0, 2), 0, 0x401},
        {"continuous against static", 1, word(0, 2 | 4), 0, word(0, 1), 0, 0x401 | 0x801},
        {"collisions disabled", 1, word(0, 2 | 0x10), 0, word(0, 1), kit3d::eSUPPRESS, 0},
        {"disabled trigger", kit3d::eFILTER_OBJECT_TRIGGER, word(0, 1), 1, word(0, 2 | 0x10), kit3d::eSUPPRESS, 0},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Starts from zero for each row, so flags left by an earlier row cannot satisfy a later
        // one.
        uint16_t flags = 0;
        EXPECT_EQ(ColliderPairFilter(test.attributes0, test.data0, test.attributes1, test.data1, flags, nullptr, 0),
                  test.result);
        // For a suppressed pair the flags are not compared; the result alone decides.
        if (test.result == 0)
        {
            EXPECT_EQ(flags, test.flags);
        }
    }
    // Colliders that ignore each other.
    BoxCollider& first = AddBox(MakeRoot("First", Vector3f(0, 0, 0)));
    BoxCollider& second = AddBox(MakeRoot("Second", Vector3f(5, 0, 0)));
    Collider::IgnoreCollision(first, second);
    uint16_t flags = 0;
    // This pair uses the data of real shapes, because ignoring is a matter between particular
    // colliders and the address words identify them. The hand-made words above name no collider.
    EXPECT_EQ(ColliderPairFilter(0, first.GetShape()->getSimulationFilterData(), 0,
                                 second.GetShape()->getSimulationFilterData(), flags, nullptr, 0),
              kit3d::eSUPPRESS);
    second.GetGameObjectPtr()->Deactivate(kNormalDeactivate);
    EXPECT_FALSE(first.IsIgnoring(&second)) << "a deactivated collider leaves its pairs";
}

TEST_F(PhysicsTest, AShapeTheKitCannotMakeLeavesTheColliderWithoutOneAndNoActorBehind)
{
    // The switch must be on before AddBox, which creates the shape, and the recorder must exist by
    // then to catch the message.
    kit3d::GetKitTestSwitches().failCreateShape = true;
    LogRecorder log;
    BoxCollider& box = AddBox(MakeRoot("Box", Vector3f(0, 0, 0)));
    kit3d::GetKitTestSwitches().failCreateShape = false;
    EXPECT_EQ(box.GetShape(), nullptr);
    EXPECT_EQ(GetPhysicsScene()->getNbActors(kit3d::eSELECT_RIGID_STATIC), 0u);
    // Fatal on failure, because the next line takes the last entry and there would be none in an
    // empty log.
    ASSERT_GE(log.Count("Could not create the physics shape of the collider"), 1);
    EXPECT_EQ(log.Entries().back().instanceID, box.GetInstanceID());
    RaycastHit hit;
    // The ray runs straight down through the place where the box would be, well within its length
    // of 10, so a hit could come only from a leftover shape.
    EXPECT_FALSE(m_Manager->Raycast(Ray{Vector3f(0, 5, 0), Vector3f(0, -1, 0)}, hit, 0xFFFFFFFFu,
                                    QueryTriggerInteraction::kUseGlobal, 10.0f));
    // The next lifecycle event tries again.
    box.SetEnabled(false);
    box.SetEnabled(true);
    EXPECT_NE(box.GetShape(), nullptr);
}

TEST_F(PhysicsTest, AnActorTheKitCannotMakeIsReported)
{
    // Here the actor fails rather than the shape. The collider ends up without a shape in this
    // case too, but the message is a different one.
    kit3d::GetKitTestSwitches().failCreateRigidStatic = true;
    LogRecorder log;
    BoxCollider& box = AddBox(MakeRoot("Box", Vector3f(0, 0, 0)));
    kit3d::GetKitTestSwitches().failCreateRigidStatic = false;
    EXPECT_EQ(box.GetShape(), nullptr);
    EXPECT_GE(log.Count("Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?"),
              1);
}

TEST_F(PhysicsTest, ClosestPointOnBoundsClampsIntoTheWorldBounds)
{
    // A size of 2 around x = 10 gives bounds from 9 to 11 on x and from -1 to 1 on the other axes.
    BoxCollider& box = AddBox(MakeRoot("Box", Vector3f(10, 0, 0)), Vector3f(2, 2, 2));
    float distance = -1.0f;
    // A point inside the bounds comes back unchanged, at distance 0.
    EXPECT_EQ(box.ClosestPointOnBounds(Vector3f(10.5f, 0.5f, -0.5f), distance), Vector3f(10.5f, 0.5f, -0.5f));
    EXPECT_EQ(distance, 0.0f);
    EXPECT_EQ(box.ClosestPointOnBounds(Vector3f(14, 0, 0), distance), Vector3f(11, 0, 0));
    // The distance is squared: from x = 14 to the face at 11 is 3, reported as 9.
    EXPECT_FLOAT_EQ(distance, 9.0f);
    box.SetEnabled(false);
    // A disabled collider has no shape, and its bounds shrink to its object's position with zero
    // extent. The closest point is then that position, 4 away, which squared is 16.
    EXPECT_EQ(box.ClosestPointOnBounds(Vector3f(14, 0, 0), distance), Vector3f(10, 0, 0));
    EXPECT_FLOAT_EQ(distance, 16.0f);
    const AABB bounds = box.GetBounds();
    EXPECT_EQ(bounds.m_Center, Vector3f(10, 0, 0));
    EXPECT_EQ(bounds.m_Extent, Vector3f(0, 0, 0));
}

TEST_F(PhysicsTest, EnablingTwiceKeepsTheShapeAndDisablingDropsIt)
{
    BoxCollider& box = AddBox(MakeRoot("Box", Vector3f(0, 0, 0)));
    kit3d::Shape* shape = box.GetShape();
    box.SetEnabled(true);
    // The same pointer shows that enabling an enabled collider does not rebuild the shape;
    // anything holding it stays valid.
    EXPECT_EQ(box.GetShape(), shape);
    box.SetEnabled(false);
    EXPECT_EQ(box.GetShape(), nullptr);
    EXPECT_EQ(GetPhysicsScene()->getNbActors(kit3d::eSELECT_RIGID_STATIC), 0u);
}

TEST_F(PhysicsTest, ANonFinitePoseUnderABodyIsReportedAndTheShapeKeepsItsPose)
{
    Kestrum::GameObject& parent = MakeRoot("Body", Vector3f(0, 0, 0));
    Add<Rigidbody>(parent);
    Kestrum::GameObject& child = MakeChild(parent, "Child", Vector3f(1, 0, 0));
    BoxCollider& box = AddBox(child);
    LogRecorder log;
    TransformOf(child).SetLocalPosition(Vector3f(INFINITY, 0, 0));
    EXPECT_GE(log.Count("Infinity or NaN floating point numbers appear when calculating the transform matrix for a "
                        "Collider. Scene hierarchy path \"Body/Child\""),
              1);
    // The offset from before the move, (1, 0, 0), is still in place: the infinite position never
    // reached the kit's shape.
    ExpectNear(box.GetShape()->getLocalPose().p, kit3d::Vec3(1, 0, 0));
}
}

// Mesh colliders: which shape each setting gets, the reasons logged a step later when there is
// none, the shared or private collision mesh a world scale asks for, and how the collider follows
// its mesh's changes and destruction.

#include "Platform/PhysX/KitShape.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/Physics/CollisionMeshHandles.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Tests/Runtime/Physics/PhysicsTestFixture.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// The first line of the logged text. The table test adds the advice and the names to it, while a
// later test counts entries by this part alone.
constexpr char kNonKinematic[] = "Non-convex MeshCollider with non-kinematic Rigidbody is not supported.";
constexpr char kConcaveTrigger[] = "Triggers on concave MeshColliders are not supported";

// Adds to the physics fixture a time manager and a mesh that can serve both as triangles and as a
// convex hull. The tests create their colliders over this mesh and step m_Manager when a reason is
// due in the log.
class MeshColliderTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        m_Time = ProduceManager<TimeManager>();
        m_Time->Reset();
        SetManagerInSlot(kTimeManagerSlot, m_Time);
        // Held by pointer so that a test can destroy the mesh in the middle of its run and watch
        // the collider react.
        m_Mesh = std::make_unique<Produced<Mesh>>();
        Mesh& mesh = **m_Mesh;
        mesh.SetName("Ramp");
        // A closed tetrahedron, so that it makes a hull as well as triangles.
        const Vector3f corners[] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, 1, 0)};
        mesh.SetVertices(corners, 4);
        // The four faces of the tetrahedron, three indices each. The first, 0 1 2, is the one the
        // mirror test reads back.
        const uint16_t indices[] = {0, 1, 2, 0, 3, 1, 0, 2, 3, 1, 3, 2};
        ASSERT_TRUE(mesh.SetIndices(indices, 12, 0, kPrimitiveTriangles, true, false));
    }
    // The base goes first, while the mesh and the time manager still exist for whatever it takes
    // down. The slot is emptied before the manager is deleted, so it never points at a deleted
    // object.
    void TearDown() override
    {
        PhysicsTest::TearDown();
        m_Mesh.reset();
        SetManagerInSlot(kTimeManagerSlot, nullptr);
        DeleteObjectImmediately(m_Time);
    }

    Mesh& TheMesh() { return **m_Mesh; }
    // The convex choice is made before the mesh is assigned. On a moving body the other order
    // would first ask for a concave shape, which is refused there and leaves a reason to be
    // logged.
    MeshCollider& AddMeshCollider(Kestrum::GameObject& object, bool convex)
    {
        MeshCollider& collider = Add<MeshCollider>(object);
        collider.SetConvex(convex);
        collider.SetSharedMesh(TheMesh().GetInstanceID());
        return collider;
    }
    // The collider must have a shape, as the pointer is used unchecked. A shape of another kind is
    // recorded as a failure and gives back a default geometry.
    static kit3d::TriangleMeshGeometry TrianglesOf(const MeshCollider& collider)
    {
        kit3d::TriangleMeshGeometry geometry;
        EXPECT_TRUE(collider.GetShape()->getTriangleMeshGeometry(geometry));
        return geometry;
    }

    TimeManager* m_Time = nullptr;
    std::unique_ptr<Produced<Mesh>> m_Mesh;
};

TEST_F(MeshColliderTest, EachSettingGetsItsShapeOrItsReasonLoggedAtTheNextStep)
{
    // Three situations, because a kinematic body still permits a concave mesh and a moving one
    // does not.
    enum Body
    {
        kNoBody,
        kKinematicBody,
        kMovingBody
    };
    const struct
    {
        const char* name;
        bool convex;
        Body body;
        bool trigger;
        kit3d::GeometryType shape;
        // Null means that the step has nothing to log.
        const char* deferred;
    } cases[] = {
        {"convex alone", true, kNoBody, false, kit3d::GeometryType::eCONVEXMESH, nullptr},
        {"convex trigger on a moving body", true, kMovingBody, true, kit3d::GeometryType::eCONVEXMESH, nullptr},
        {"concave alone", false, kNoBody, false, kit3d::GeometryType::eTRIANGLEMESH, nullptr},
        {"concave on a kinematic body", false, kKinematicBody, false, kit3d::GeometryType::eTRIANGLEMESH, nullptr},
        {"concave on a moving body", false, kMovingBody, false, kit3d::GeometryType::eINVALID, kNonKinematic},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Kestrum::GameObject& object = MakeRoot("Ramp Object", Vector3f(0, 0, 0));
        if (c.body != kNoBody)
            Add<Rigidbody>(object).SetIsKinematic(c.body == kKinematicBody);
        MeshCollider& collider = Add<MeshCollider>(object);
        // The mesh comes last, after convex and trigger, so the shape is first asked for with the
        // row's final settings. Convex has to precede the trigger, which a concave collider
        // refuses.
        collider.SetConvex(c.convex);
        collider.SetIsTrigger(c.trigger);
        collider.SetSharedMesh(TheMesh().GetInstanceID());
        if (c.shape == kit3d::GeometryType::eINVALID)
        {
            EXPECT_EQ(collider.GetShape(), nullptr);
        }
        else
        {
            ASSERT_NE(collider.GetShape(), nullptr);
            EXPECT_EQ(collider.GetShape()->getGeometryType(), c.shape);
        }
        // Moving it tries again, and the reason is still logged once.
        TransformOf(object).SetPosition(Vector3f(0, 1, 0));
        // Recording starts after the assignment and the move, both of which tried to make a shape.
        // Whatever it catches was therefore held back until the step.
        LogRecorder log;
        m_Manager->FixedUpdate();
        if (c.deferred != nullptr)
        {
            ASSERT_EQ(log.Entries().size(), 1u);
            EXPECT_EQ(log.Entries()[0].message,
                      std::string(c.deferred) +
                          "\nIf you want to use a non-convex mesh either make the Rigidbody kinematic or remove the "
                          "Rigidbody component. Scene hierarchy path \"Ramp Object\", Mesh asset path \"\" Mesh "
                          "name \"Ramp\"");
            EXPECT_EQ(log.Entries()[0].instanceID, collider.GetInstanceID());
        }
        else
            EXPECT_TRUE(log.Entries().empty());
        // The recorder still has the first step's entry, so an unchanged count shows that the
        // second step added nothing.
        m_Manager->FixedUpdate();
        EXPECT_EQ(log.Entries().size(), c.deferred != nullptr ? 1u : 0u) << "logged once, then forgotten";
        // Each row removes its own object, so the next one starts without a leftover collider or
        // body. The object was the last root made, and taking it off m_Roots leaves no pointer to
        // something already destroyed.
        object.Deactivate(kWillDestroyGameObjectDeactivate);
        DestroyHierarchy(&object);
        m_Roots.pop_back();
    }
}

TEST_F(MeshColliderTest, AConcaveColliderRefusesToBeATriggerAndATriggerRefusesToBeConcave)
{
    MeshCollider& concave = AddMeshCollider(MakeRoot("Concave", Vector3f(0, 0, 0)), false);
    LogRecorder log;
    // Refused at once with a message, and the old value stays. Below, the same rule is reached
    // from the other side, by making a trigger concave, which is why two messages are counted.
    concave.SetIsTrigger(true);
    EXPECT_FALSE(concave.GetIsTrigger());
    MeshCollider& convex = AddMeshCollider(MakeRoot("Convex", Vector3f(5, 0, 0)), true);
    convex.SetIsTrigger(true);
    convex.SetConvex(false);
    EXPECT_TRUE(convex.GetConvex());
    EXPECT_EQ(log.Count(kConcaveTrigger), 2);
}

TEST_F(MeshColliderTest, APerAxisScaleUsesTheSharedMeshAndAMirrorBakesAPrivateOne)
{
    Kestrum::GameObject& stretched = MakeRoot("Stretched", Vector3f(0, 0, 0));
    TransformOf(stretched).SetLocalScale(Vector3f(2, 3, 4));
    const kit3d::TriangleMeshGeometry shared = TrianglesOf(AddMeshCollider(stretched, false));
    // The stretch is carried by the geometry's scale, so the collider can use the very mesh that
    // the Mesh object keeps, without cooking another.
    EXPECT_EQ(shared.triangleMesh, ToKitTriangleMesh(TheMesh().GetTriangleCollisionMesh()));
    EXPECT_EQ(shared.scale.scale, kit3d::Vec3(2, 3, 4));

    Kestrum::GameObject& mirrored = MakeRoot("Mirrored", Vector3f(5, 0, 0));
    TransformOf(mirrored).SetLocalScale(Vector3f(-1, 1, 1));
    // A mirror turns triangles inside out, so it is worked into a separate mesh whose scale is 1.
    // Corner 1 moves from x = 1 to x = -1, and the triangle 0 1 2 becomes 0 2 1, which makes it
    // face outwards again.
    const kit3d::TriangleMeshGeometry baked = TrianglesOf(AddMeshCollider(mirrored, false));
    EXPECT_NE(baked.triangleMesh, shared.triangleMesh);
    EXPECT_EQ(baked.scale.scale, kit3d::Vec3(1, 1, 1));
    EXPECT_EQ(baked.triangleMesh->getVertices()[1].x, -1.0f) << "the mirror is in the vertices";
    EXPECT_EQ(baked.triangleMesh->getTriangles()[1], 2) << "and the winding is turned back";

    // Scaling the mirrored one into a plain scale gives its private mesh back for the shared one.
    TransformOf(mirrored).SetLocalScale(Vector3f(1, 1, 2));
    // Fetched from the object, because the reference from AddMeshCollider was passed straight on
    // above.
    MeshCollider& collider = *static_cast<MeshCollider*>(mirrored.QueryComponentDerivedFrom(MeshCollider::kClassID));
    EXPECT_EQ(TrianglesOf(collider).triangleMesh, shared.triangleMesh);
    EXPECT_EQ(TrianglesOf(collider).scale.scale, kit3d::Vec3(1, 1, 2));
}

TEST_F(MeshColliderTest, AMirroredScaleOverAMeshThatIsNotReadableGivesNoShape)
{
    // Set before the collider exists, so no private mesh can have been baked earlier. Baking a
    // mirror needs the mesh's own data, which a plain scale over the shared mesh does not ask for
    // here.
    TheMesh().SetIsReadable(false);
    Kestrum::GameObject& mirrored = MakeRoot("Mirrored", Vector3f(0, 0, 0));
    TransformOf(mirrored).SetLocalScale(Vector3f(-1, 1, 1));
    LogRecorder log;
    MeshCollider& collider = AddMeshCollider(mirrored, false);
    EXPECT_EQ(collider.GetShape(), nullptr);
    // Found without stepping the manager: this reason is logged during the attempt itself, unlike
    // the one about a moving body.
    EXPECT_GE(log.Count("This MeshCollider requires the mesh to be marked as readable in order to be usable with the "
                        "given transform."),
              1);
}

TEST_F(MeshColliderTest, TheColliderFollowsItsMeshChangesAndLosesItsShapeWithTheMesh)
{
    MeshCollider& collider = AddMeshCollider(MakeRoot("Ramp Object", Vector3f(0, 0, 0)), false);
    kit3d::TriangleMesh* before = TrianglesOf(collider).triangleMesh;
    // Assigning the same ID normally changes nothing. After the vertices change below, the same
    // call builds a new collision mesh, so the mesh's content counts and not just its ID.
    collider.SetSharedMesh(TheMesh().GetInstanceID());
    EXPECT_EQ(TrianglesOf(collider).triangleMesh, before) << "the same unchanged mesh keeps the shape";

    const Vector3f moved[] = {Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(0, 0, 1), Vector3f(0, 1, 0)};
    TheMesh().SetVertices(moved, 4);
    collider.SetSharedMesh(TheMesh().GetInstanceID());
    ASSERT_NE(collider.GetShape(), nullptr);
    EXPECT_EQ(TrianglesOf(collider).triangleMesh->getVertices()[1].x, 2.0f) << "a changed mesh is built anew";

    // The collider outlives its mesh from here on. Resetting the pointer again in TearDown has no
    // effect, as it is already empty.
    m_Mesh.reset();
    EXPECT_EQ(collider.GetShape(), nullptr) << "the destroyed mesh takes the shape with it";
}

TEST_F(MeshColliderTest, TurningTheBodyNonKinematicDropsTheConcaveShapeAndLogsWhyAtTheNextStep)
{
    Kestrum::GameObject& object = MakeRoot("Ramp Object", Vector3f(0, 0, 0));
    Rigidbody& body = Add<Rigidbody>(object);
    // Kinematic before the collider is added, since the concave mesh would otherwise get no shape
    // to lose.
    body.SetIsKinematic(true);
    MeshCollider& collider = AddMeshCollider(object, false);
    ASSERT_NE(collider.GetShape(), nullptr);

    // The shape goes immediately, but its reason waits for the next step, so a recorder started
    // after this line still catches it.
    body.SetIsKinematic(false);
    EXPECT_EQ(collider.GetShape(), nullptr);
    LogRecorder log;
    m_Manager->FixedUpdate();
    EXPECT_EQ(log.Count(kNonKinematic), 1);

    // Kinematic again, the body finds no concave shape to rebuild; the collider tries again when it
    // next moves.
    body.SetIsKinematic(true);
    EXPECT_EQ(collider.GetShape(), nullptr);
    TransformOf(object).SetPosition(Vector3f(0, 1, 0));
    ASSERT_NE(collider.GetShape(), nullptr);
    EXPECT_EQ(collider.GetShape()->getGeometryType(), kit3d::GeometryType::eTRIANGLEMESH);
}

TEST_F(MeshColliderTest, ABoxFallingOntoAConcaveMeshFloorComesToRestOnIt)
{
    Produced<Mesh> floorMesh;
    const Vector3f corners[] = {Vector3f(-5, 0, -5), Vector3f(5, 0, -5), Vector3f(5, 0, 5), Vector3f(-5, 0, 5)};
    floorMesh->SetVertices(corners, 4);
    // Both triangles are wound to face up, towards the falling crate.
    const uint16_t indices[] = {0, 2, 1, 0, 3, 2};
    ASSERT_TRUE(floorMesh->SetIndices(indices, 6, 0, kPrimitiveTriangles, true, false));
    Kestrum::GameObject& floor = MakeRoot("Floor", Vector3f(0, 0, 0));
    MeshCollider& floorCollider = Add<MeshCollider>(floor);
    floorCollider.SetSharedMesh(floorMesh->GetInstanceID());
    ASSERT_NE(floorCollider.GetShape(), nullptr);

    // The unit box has a half height of 0.5, so its bottom starts 1 above the floor and its centre
    // should come to rest at 0.5.
    Kestrum::GameObject& crate = MakeRoot("Crate", Vector3f(0, 1.5f, 0));
    AddBox(crate);
    Rigidbody& body = Add<Rigidbody>(crate);
    for (int step = 0; step < 150; ++step)
        m_Manager->FixedUpdate();
    EXPECT_NEAR(body.GetPosition().y, 0.5f, 0.05f);
    // Height alone could also match a crate that happens to be passing 0.5; the low speed shows
    // that it has settled.
    EXPECT_LT(Magnitude(body.GetVelocity()), 0.1f);
}
}

namespace
{
TEST_F(MeshColliderTest, AConvexRockFallingOntoAConcaveMeshFloorComesToRestOnItsBase)
{
    Produced<Mesh> floorMesh;
    const Vector3f corners[] = {Vector3f(-5, 0, -5), Vector3f(5, 0, -5), Vector3f(5, 0, 5), Vector3f(-5, 0, 5)};
    floorMesh->SetVertices(corners, 4);
    const uint16_t indices[] = {0, 2, 1, 0, 3, 2};
    ASSERT_TRUE(floorMesh->SetIndices(indices, 6, 0, kPrimitiveTriangles, true, false));
    Kestrum::GameObject& floor = MakeRoot("Floor", Vector3f(0, 0, 0));
    Add<MeshCollider>(floor).SetSharedMesh(floorMesh->GetInstanceID());

    // The tetrahedron's base lies in its own y = 0.
    Kestrum::GameObject& rock = MakeRoot("Rock", Vector3f(0, 1.5f, 0));
    // The body is non-kinematic and exists before the collider does, so this works only because
    // AddMeshCollider sets convex ahead of the mesh.
    Rigidbody& body = Add<Rigidbody>(rock);
    ASSERT_NE(AddMeshCollider(rock, true).GetShape(), nullptr);
    for (int step = 0; step < 200; ++step)
        m_Manager->FixedUpdate();
    // The base is level with the object's origin, so the rest height is 0 and not half a size as
    // for the crate. Falling through the floor would give a clearly negative height.
    EXPECT_NEAR(body.GetPosition().y, 0.0f, 0.05f) << "not through the floor";
    EXPECT_LT(Magnitude(body.GetVelocity()), 0.1f);
}
}

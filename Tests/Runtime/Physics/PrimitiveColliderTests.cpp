/*
 * Checks how box, sphere and capsule colliders turn their own sizes and the transform's scale into
 * kit shapes. The tests set a collider up through the fixture, then read the geometry back from
 * its shape or compare the bounds it reports. Two further routes are covered: loading stored data,
 * including a version 1 box, and ResetWithContext, which fits a collider to the renderer beside
 * it. No test here steps the simulation, so shapes that overlap do not affect each other.
 */
#include "Platform/PhysX/KitActor.h"
#include "Platform/PhysX/KitShape.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/MeshFilter.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"
#include "Tests/Runtime/Physics/PhysicsTestFixture.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/SerializedFileTestBase.h"
#include "Tests/Support/TransferTestSupport.h"

namespace kestrum::test
{
namespace
{
// Sine and cosine of 45 degrees, the half angle in the quaternion of a quarter turn.
constexpr float kHalfSqrt2 = 0.70710677f;

void ExpectNear(const kit3d::Vec3& actual, const kit3d::Vec3& expected, float tolerance = 1e-6f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

kit3d::CapsuleGeometry CapsuleOf(const CapsuleCollider& capsule)
{
    kit3d::CapsuleGeometry geometry;
    // The getter fails on a shape of another type, so this also checks that the collider made a
    // capsule.
    EXPECT_TRUE(capsule.GetShape()->getCapsuleGeometry(geometry));
    return geometry;
}

// The box collider as a version 1 file stores it: half extents instead of the size.
struct StoredBoxVersion1
{
    PPtr<Object> gameObject;
    PPtr<Object> material;
    bool isTrigger = false;
    bool enabled = true;
    // Three different values, so that swapped axes would show: doubled they give the size (1, 2,
    // 4).
    Vector3f extents = Vector3f(0.5f, 1.0f, 2.0f);
    Vector3f center = Vector3f(0.0f, 3.0f, 0.0f);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.TransferWithTypeString(gameObject, "m_GameObject", "PPtr<GameObject>");
        transfer.TransferWithTypeString(material, "m_Material", "PPtr<PhysicMaterial>");
        transfer.Transfer(isTrigger, "m_IsTrigger");
        transfer.Transfer(enabled, "m_Enabled");
        // Pads after the two bools, so that the extents start where the reader looks for them.
        transfer.Align();
        transfer.Transfer(extents, "m_Extents");
        transfer.Transfer(center, "m_Center");
    }
};

}

TEST_F(PhysicsTest, ABoxScalesItsHalfExtentsAndNeverGoesFlat)
{
    Kestrum::GameObject& root = MakeRoot("Box", Vector3f(0, 0, 0));
    // With the default size the half extents are 0.5: times 2 gives 1, and times -3 gives 1.5, as
    // the sign is dropped. The zero scale would give a flat box, so the smallest allowed value
    // takes its place.
    TransformOf(root).SetLocalScale(Vector3f(2, 0, -3));
    BoxCollider& box = AddBox(root);
    kit3d::BoxGeometry geometry;
    ASSERT_TRUE(box.GetShape()->getBoxGeometry(geometry));
    EXPECT_EQ(geometry.halfExtents, kit3d::Vec3(1.0f, 1.1920929e-7f, 1.5f));
    TransformOf(root).SetLocalScale(Vector3f(1, 1, 1));
    ASSERT_TRUE(box.GetShape()->getBoxGeometry(geometry));
    EXPECT_EQ(geometry.halfExtents, kit3d::Vec3(0.5f, 0.5f, 0.5f)) << "a scale change reaches the shape";
}

TEST_F(PhysicsTest, ASphereTakesTheLargestScaleAndBoundsItselfWithoutTheKit)
{
    Kestrum::GameObject& root = MakeRoot("Sphere", Vector3f(1, 2, 3));
    // The largest scale, 4, makes the radius 0.5 into 2. The centre is scaled axis by axis
    // instead: (0, 1, 0) becomes (0, 4, 0), and with the position (1, 2, 3) that gives (1, 6, 3).
    TransformOf(root).SetLocalScale(Vector3f(1, 4, 2));
    SphereCollider& sphere = AddSphere(root);
    sphere.SetCenter(Vector3f(0, 1, 0));
    kit3d::SphereGeometry geometry;
    ASSERT_TRUE(sphere.GetShape()->getSphereGeometry(geometry));
    EXPECT_EQ(geometry.radius, 2.0f);
    const AABB bounds = sphere.GetBounds();
    EXPECT_EQ(bounds.m_Extent, Vector3f(2, 2, 2));
    EXPECT_EQ(bounds.m_Center, Vector3f(1, 6, 3));
    ExpectNear(sphere.GetShape()->getActor()->getGlobalPose().p, kit3d::Vec3(1, 6, 3));
}

// The half height is half of what the scaled height leaves after two radii, with 1e-5 as the least
// length: a height of 3 and radius 0.5 give (3 - 1) / 2 = 1. The radius takes the larger scale of
// the two axes across the capsule. The negative radius is raised to 1e-5 for the kit but enters
// the length as it is: (3 + 1) / 2 = 2. Direction 7 acts as X: the radius is 0.5 * 2 = 1 and the
// half height (4 * 3 - 2) / 2 = 5.
TEST_F(PhysicsTest, ACapsuleKeepsItsCylinderAtLeastAHairLongAndFollowsItsAxis)
{
    struct Case
    {
        const char* name;
        Vector3f scale;
        float radius;
        float height;
        int32_t direction;
        float kitRadius;
        float kitHalfHeight;
    } cases[] = {
        {"all cap", Vector3f(1, 1, 1), 0.5f, 1.0f, 1, 0.5f, 1e-5f / 2.0f},
        {"cylinder", Vector3f(1, 1, 1), 0.5f, 3.0f, 1, 0.5f, 1.0f},
        {"along Z under a wide scale", Vector3f(2, 1, 1), 0.5f, 1.0f, 2, 1.0f, 1e-5f / 2.0f},
        {"negative radius", Vector3f(1, 1, 1), -0.5f, 3.0f, 1, 1e-5f, 2.0f},
        {"direction outside the axes", Vector3f(3, 1, 2), 0.5f, 4.0f, 7, 1.0f, 5.0f},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        Kestrum::GameObject& root = MakeRoot(test.name, Vector3f(0, 0, 0));
        TransformOf(root).SetLocalScale(test.scale);
        CapsuleCollider& capsule = AddCapsule(root);
        capsule.SetRadius(test.radius);
        capsule.SetHeight(test.height);
        if (test.direction != 1)
        {
            // The direction only loads from data: write the collider, change the field, read it back.
            Bytes image = WriteObject(capsule);
            const int32_t direction = test.direction;
            // The direction is the four bytes that begin 16 before the end of the image, with 12
            // more bytes behind them. A field added after it would shift this offset.
            memcpy(image.data() + image.size() - 16, &direction, sizeof(direction));
            ReadObject(capsule, image);
            // Reading fills in the fields; awakening then brings the shape into line with them.
            capsule.AwakeFromLoad(0);
        }
        const kit3d::CapsuleGeometry geometry = CapsuleOf(capsule);
        EXPECT_FLOAT_EQ(geometry.radius, test.kitRadius);
        EXPECT_FLOAT_EQ(geometry.halfHeight, test.kitHalfHeight);
    }
}

TEST_F(PhysicsTest, ACapsuleLiesAlongItsDirectionAndARadiusChangeRedoesItsLength)
{
    CapsuleCollider& capsule = AddCapsule(MakeRoot("Capsule", Vector3f(0, 0, 0)));
    capsule.SetHeight(3.0f);
    // Kit capsules lie along X, so one along Y needs a quarter turn. This one is by -90 degrees
    // about Z, which takes X to -Y.
    const kit3d::Quat rotation = capsule.GetShape()->getActor()->getGlobalPose().q;
    EXPECT_NEAR(rotation.z, -kHalfSqrt2, 1e-6f);
    EXPECT_NEAR(rotation.w, kHalfSqrt2, 1e-6f);
    ExpectNear(rotation.getBasisVector0(), kit3d::Vec3(0, -1, 0), 1e-6f);
    // The height stays 3, so a thinner capsule gets a longer cylinder: (3 - 0.5) / 2 = 1.25. With
    // the cap of 0.25 the bounds reach 1.5 along Y.
    capsule.SetRadius(0.25f);
    EXPECT_FLOAT_EQ(CapsuleOf(capsule).halfHeight, 1.25f);
    const AABB bounds = capsule.GetBounds();
    EXPECT_NEAR(bounds.m_Extent.y, 1.5f, 1e-6f);
    EXPECT_NEAR(bounds.m_Extent.x, 0.25f, 1e-6f);
}

TEST_F(PhysicsTest, AVersionOneBoxDoublesItsStoredExtents)
{
    BoxCollider& box = AddBox(MakeRoot("Old", Vector3f(0, 0, 0)));
    StoredBoxVersion1 stored;
    // The type tree describes the old layout, so the read goes through conversion by field name
    // and version, not straight from the bytes.
    ReadObjectConverting(box, BuildTypeTree(stored, "BoxCollider"), WriteStreamed(stored));
    EXPECT_EQ(box.GetSize(), Vector3f(1, 2, 4));
    EXPECT_EQ(box.GetCenter(), Vector3f(0, 3, 0));
}

TEST_F(PhysicsTest, CollidersAddedFromCodeFitTheRenderersBounds)
{
    Produced<Mesh> mesh;
    // The half sizes are 0.5, 2 and 1.5. The box takes them doubled, the sphere the largest, 2,
    // and the capsule the larger of x and z, 1.5, as its radius, with the doubled y, 4, as its
    // height.
    mesh->SetLocalAABB(AABB(Vector3f(0, 1, 0), Vector3f(0.5f, 2.0f, 1.5f)));
    Kestrum::GameObject& root = MakeRoot("Fitted", Vector3f(0, 0, 0));
    // The filter hands its mesh to the renderer beside it.
    Add<MeshRenderer>(root);
    Add<MeshFilter>(root).SetSharedMesh(mesh->GetInstanceID());
    BoxCollider& box = Add<BoxCollider>(root);
    // Fitting happens in this call, so the mesh must have reached the renderer by now.
    box.ResetWithContext();
    SphereCollider& sphere = Add<SphereCollider>(root);
    sphere.ResetWithContext();
    CapsuleCollider& capsule = Add<CapsuleCollider>(root);
    capsule.ResetWithContext();
    EXPECT_EQ(box.GetSize(), Vector3f(1, 4, 3));
    EXPECT_EQ(box.GetCenter(), Vector3f(0, 1, 0));
    EXPECT_EQ(sphere.GetRadius(), 2.0f);
    EXPECT_EQ(capsule.GetRadius(), 1.5f);
    EXPECT_EQ(capsule.GetHeight(), 4.0f);
    EXPECT_EQ(capsule.GetDirection(), 1);
    // Without renderer bounds the defaults stay.
    BoxCollider& plain = Add<BoxCollider>(MakeRoot("Plain", Vector3f(0, 0, 0)));
    plain.ResetWithContext();
    EXPECT_EQ(plain.GetSize(), Vector3f(1, 1, 1));
}
}

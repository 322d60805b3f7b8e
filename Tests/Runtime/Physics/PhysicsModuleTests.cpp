// The physics module as the engine's other modules reach it: registered at start-up, answering
// from the physics classes, and cooking meshes into kit meshes and baked bytes.

#include "Platform/PhysX/KitMeshes.h"
#include "Platform/PhysX/KitPhysics.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/CollisionMeshHandles.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Tests/Runtime/Physics/PhysicsTestFixture.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kestrum::test;

namespace
{
// Adds to the base fixture the registered module and a single-triangle mesh, which the cooking
// tests use as their input.
class PhysicsModuleTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        // The slot holds the interface type, so the cast gives null when some other
        // implementation, such as a test double, sits in it. The assertion then ends the set-up
        // before the mesh is filled.
        m_Module = dynamic_cast<PhysicsModule*>(GetPhysicsModule());
        ASSERT_NE(m_Module, nullptr) << "engine start-up registers the module";
        m_Triangle->SetName("Wedge");
        const Vector3f corners[] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1)};
        m_Triangle->SetVertices(corners, 3);
        // The order 0, 2, 1 makes the triangle face up: (0, 0, 1) cross (1, 0, 0) is (0, 1, 0).
        // The mirrored cook is recognised by a change in this order.
        const uint16_t indices[] = {0, 2, 1};
        ASSERT_TRUE(m_Triangle->SetIndices(indices, 3, 0, kPrimitiveTriangles, true, false));
    }

    PhysicsModule* m_Module = nullptr;
    Produced<Mesh> m_Triangle;
};

// Copies three indices per triangle in their stored order, so a comparison sees the winding and
// not just which vertices are used.
std::vector<uint16_t> TrianglesOf(kit3d::TriangleMesh& mesh)
{
    return std::vector<uint16_t>(mesh.getTriangles(), mesh.getTriangles() + 3 * mesh.getNbTriangles());
}

TEST_F(PhysicsModuleTest, GravityComesFromTheSettingsAndBodiesAnswerThroughTheirOwnAccessors)
{
    EXPECT_EQ(m_Module->GetGravity(), Vector3f(0.0f, -9.81f, 0.0f));

    Kestrum::GameObject& object = MakeRoot("Ball", Vector3f(0, 0, 0));
    AddSphere(object);
    Rigidbody& body = Add<Rigidbody>(object);
    RigidbodyState state;
    state.position = Vector3f(1, 2, 3);
    state.rotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    state.velocity = Vector3f(4, 5, 6);
    state.angularVelocity = Vector3f(0, 1, 0);
    // Every part of the state that is read back below was given a non-zero value, so a setter that
    // did nothing would not pass unnoticed.
    m_Module->SetRigidbodyState(body, state);
    RigidbodyState read;
    m_Module->GetRigidbodyState(body, read);
    EXPECT_EQ(read.position, state.position);
    EXPECT_EQ(read.velocity, state.velocity);
    EXPECT_EQ(read.angularVelocity, state.angularVelocity);
    EXPECT_EQ(m_Module->GetRigidbodyVelocity(body), state.velocity);
}

TEST_F(PhysicsModuleTest, OnlyACapsuleTakesACapsuleHeight)
{
    Kestrum::GameObject& object = MakeRoot("Pill", Vector3f(0, 0, 0));
    CapsuleCollider& capsule = AddCapsule(object);
    m_Module->SetCapsuleHeight(capsule, 2.0f);
    EXPECT_EQ(capsule.GetHeight(), 2.0f);

    BoxCollider& box = AddBox(MakeRoot("Crate", Vector3f(5, 0, 0)));
    // Made after the capsule call, so it records what the box call logs. The parameter is a plain
    // Collider, which means the wrong kind can only be found at run time; it is reported and not
    // treated as fatal.
    LogRecorder log;
    m_Module->SetCapsuleHeight(box, 2.0f);
    EXPECT_EQ(log.Count("Only a capsule collider has a capsule height"), 1);
    EXPECT_EQ(m_Module->GetColliderMaterial(box), 0);
}

TEST_F(PhysicsModuleTest, ACookLeavesTheVerticesAsTheyAreWithoutScaleBitsAndFlipsAMirroredMesh)
{
    Matrix4x4f mirror;
    mirror.SetScale(Vector3f(-1.0f, 1.0f, 1.0f));
    // Both cases pass the same mirroring matrix. With no scale bits it is ignored and the second
    // vertex stays at x = 1. With the bits set, x becomes -1, and since a mirror turns a triangle
    // inside out, the cook swaps the last two indices: 0, 2, 1 becomes 0, 1, 2.
    const struct
    {
        const char* name;
        int32_t scaleBits;
        Vector3f secondVertex;
        std::vector<uint16_t> triangles;
    } cases[] = {{"no scale bits", 0, Vector3f(1, 0, 0), {0, 2, 1}},
                 {"mirrored", 4 | 2, Vector3f(-1, 0, 0), {0, 1, 2}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CollisionMesh* cooked =
            m_Module->CreateCollisionMesh(*m_Triangle, CollisionMeshKind::kTriangleMesh, mirror, c.scaleBits);
        ASSERT_NE(cooked, nullptr);
        kit3d::TriangleMesh& mesh = *ToKitTriangleMesh(cooked);
        ASSERT_EQ(mesh.getNbVertices(), 3u);
        EXPECT_EQ(mesh.getVertices()[1].x, c.secondVertex.x);
        EXPECT_EQ(TrianglesOf(mesh), c.triangles);
        // Each pass cooks a new mesh and hands it back through the release call for triangle
        // meshes.
        m_Module->ReleaseTriangleMesh(cooked);
    }
}

TEST_F(PhysicsModuleTest, BakingForATargetGivesBytesThatLoadAndLeavesTheCookingSettingsAsTheyWere)
{
    kit3d::Cooking& cooking = *GetPhysicsCooking();
    const int32_t targetBefore = cooking.getParams().targetPlatform;

    dynamic_array<uint8_t> bytes;
    // Adding 5 guarantees a target other than the one in force, so the next check can tell whether
    // the shared cooking settings were put back after the bake.
    m_Module->BakeCollisionMesh(*m_Triangle, false, targetBefore + 5, bytes);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(cooking.getParams().targetPlatform, targetBefore);
    // The flag must match the one given to the bake: false stands for a triangle mesh in both
    // calls. The bytes carry their kind, so asking for a convex mesh from them further down yields
    // null.
    CollisionMesh* loaded = m_Module->CreateMeshFromBakedData(false, bytes.data(), bytes.size());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(ToKitTriangleMesh(loaded)->getNbTriangles(), 1u);
    m_Module->ReleaseTriangleMesh(loaded);
    EXPECT_EQ(m_Module->CreateMeshFromBakedData(true, bytes.data(), bytes.size()), nullptr)
        << "triangle bytes make no convex mesh";

    // One triangle spans no volume: the convex cook fails, the array is emptied, the settings stay.
    LogRecorder log;
    // The array still holds the triangle bytes from the bake above, so finding it empty proves
    // that a failed bake clears old content.
    m_Module->BakeCollisionMesh(*m_Triangle, true, targetBefore + 5, bytes);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(cooking.getParams().targetPlatform, targetBefore);
    EXPECT_EQ(log.Count("the points span no volume"), 1);

    m_Module->FreeBakedData(nullptr);
    // Takes over an array made with new[], so the caller must not delete it afterwards. Null is
    // accepted as well.
    m_Module->FreeBakedData(new uint8_t[8]);
}

TEST_F(PhysicsModuleTest, AHeightFieldIsMadeAndReleasedThroughTheModule)
{
    // A grid of 2 rows by 2 columns needs 2 * 2 = 4 samples, each a four-byte integer.
    const uint32_t samples[4] = {0, 1, 2, 3};
    kit3d::HeightFieldDesc description;
    description.nbRows = 2;
    description.nbColumns = 2;
    description.samples = kit3d::BoundedData{samples, 4, 4};
    kit3d::HeightField* field = m_Module->CreateHeightField(description);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getNbColumns(), 2u);
    m_Module->ReleaseKitObject(field);
    // Releasing null must do nothing, so callers need no check of their own.
    m_Module->ReleaseKitObject(nullptr);
}

TEST_F(PhysicsModuleTest, AMeshCooksItsSharedCollisionMeshesThroughTheModule)
{
    // This result stays with the mesh, which hands the same pointer to later callers. That is why
    // it is not released here, unlike the meshes cooked directly through the module.
    CollisionMesh* triangles = m_Triangle->GetTriangleCollisionMesh();
    ASSERT_NE(triangles, nullptr);
    EXPECT_EQ(m_Triangle->GetTriangleCollisionMesh(), triangles) << "cooked once";
    EXPECT_EQ(ToKitTriangleMesh(triangles)->getNbVertices(), 3u);
}
}

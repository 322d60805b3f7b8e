// The cloth component over a skinned mesh renderer: its settings, its kit cloth's life, and the
// frame in which the renderer hands its skinned vertices over and gets the simulated ones back.

#include "Platform/PhysX/KitCloth.h"
#include "Platform/PhysX/KitFoundation.h"
#include "Platform/PhysX/KitScene.h"
#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/SkinnedMeshRenderer.h"
#include "Tests/Runtime/Physics/PhysicsTestFixture.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/SerializedFileTestBase.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

namespace kestrum::test
{
namespace
{
// Ten vertices a side make 9 x 9 quads and a sheet 0.9 across, with vertex index = row x 10 +
// column.
constexpr uint32_t kClothSide = 10;
constexpr float kClothSpacing = 0.1f;

// A 10 x 10 grid in the XZ plane facing up, with one more vertex at the last grid corner's place
// (a seam: both become one particle).
void FillClothGrid(Mesh& mesh)
{
    std::vector<Vector3f> positions;
    for (uint32_t row = 0; row < kClothSide; ++row)
    {
        for (uint32_t column = 0; column < kClothSide; ++column)
            positions.push_back(Vector3f(column * kClothSpacing, 0.0f, row * kClothSpacing));
    }
    // Vertex 100 repeats the position of vertex 99.
    positions.push_back(positions.back());
    const std::vector<Vector3f> normals(positions.size(), Vector3f(0, 1, 0));
    std::vector<int32_t> triangles;
    for (uint32_t row = 0; row + 1 < kClothSide; ++row)
    {
        for (uint32_t column = 0; column + 1 < kClothSide; ++column)
        {
            const int32_t corner = int32_t(row * kClothSide + column);
            // The last quad has corner 88 and diagonal 99, which is swapped for 100. No other quad
            // touches that corner, so vertex 99 is in no triangle and the two are joined by their
            // place alone.
            int32_t diagonal = corner + int32_t(kClothSide) + 1;
            if (diagonal == int32_t(kClothSide * kClothSide) - 1)
                diagonal = int32_t(kClothSide * kClothSide);
            // The winding makes both cross products point up: for the first triangle (0, 0, 0.1) x
            // (0.1, 0, 0) = (0, 0.01, 0), which agrees with the normals given to the mesh.
            triangles.insert(triangles.end(), {corner, corner + int32_t(kClothSide), corner + 1, corner + 1,
                                               corner + int32_t(kClothSide), diagonal});
        }
    }
    mesh.SetVertices(positions.data(), uint32_t(positions.size()));
    mesh.SetNormals(normals.data(), uint32_t(normals.size()));
    // A fatal assertion leaves only this helper. The failure is recorded, but the calling code
    // goes on.
    ASSERT_TRUE(mesh.SetTriangles(triangles.data(), uint32_t(triangles.size()), 0, kPrimitiveTriangles));
}

// Gives each test a renderer showing the grid and a clock moved by hand. AddCloth puts the
// component on the renderer's object, Frame advances time and runs the hook, and Vertex and Normal
// read back what the renderer then holds.
class ClothTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        // The clock gets its start value before the time manager reads it, so the times do not
        // depend on where an earlier test left this static value.
        ManualClock::now = 10.0;
        m_Time = ProduceManager<TimeManager>();
        m_Time->Reset();
        m_Time->SetClock(&ManualClock::Read);
        m_Time->ResetTime();
        SetManagerInSlot(kTimeManagerSlot, m_Time);
        // The first frame after a reset takes no time.
        m_Time->Update();
        m_MeshHolder = std::make_unique<Produced<Mesh>>();
        m_OtherMeshHolder = std::make_unique<Produced<Mesh>>();
        m_Mesh = m_MeshHolder->object;
        m_OtherMesh = m_OtherMeshHolder->object;
        FillClothGrid(*m_Mesh);
        // A second mesh of the same shape lets a test change the renderer's mesh while the
        // particle count stays at 100.
        FillClothGrid(*m_OtherMesh);
        m_Object = &MakeRoot("Cloth", Vector3f(0, 0, 0));
        m_Renderer = &Add<SkinnedMeshRenderer>(*m_Object);
        m_Renderer->SetMesh(m_Mesh);
        m_Renderer->BecameVisible();
    }
    void TearDown() override
    {
        // The slot is emptied before the manager is deleted, so that nobody can fetch a dangling
        // pointer from it during the rest of the tear-down.
        SetManagerInSlot(kTimeManagerSlot, nullptr);
        DeleteObjectImmediately(m_Time);
        PhysicsTest::TearDown();
        ReleaseClothScene();
        // The switches outlive the fixture, so they go back to their defaults here; a failure left
        // switched on would reach the tests that follow.
        kit3d::GetKitTestSwitches() = kit3d::KitTestSwitches();
    }

    // Cloth on the renderer's game object, the first row held when asked (others free to reach).
    Cloth& AddCloth(bool holdFirstRow = true, float reach = FLT_MAX)
    {
        // The component is added first and given its coefficients afterwards. There is one per
        // particle, 100, not one per vertex, 101. A maximum distance of 0 holds a particle in
        // place, and FLT_MAX as the second value means no separation sphere.
        Cloth& cloth = Add<Cloth>(*m_Object);
        dynamic_array<ClothSkinningCoefficient> coefficients(MemoryLabel::Physics);
        for (uint32_t index = 0; index < kClothSide * kClothSide; ++index)
            coefficients.push_back(
                ClothSkinningCoefficient{holdFirstRow && index < kClothSide ? 0.0f : reach, FLT_MAX});
        cloth.SetCoefficients(coefficients);
        return cloth;
    }
    // One rendered frame of 1/60 s through the frame hook.
    void Frame()
    {
        // The order matters: the clock moves, the manager turns the move into a frame time of 1/60
        // s, and the hook then runs with it. Without the first step the frame would take no time.
        ManualClock::now += 1.0 / 60.0;
        m_Time->Update();
        GetPlayerLoopHooks().physicsAfterRender();
    }
    Vector3f Vertex(size_t index) const
    {
        // The stride comes from the first mesh and the position is taken to start each vertex of
        // stream 0. After a change of mesh this holds only while the new mesh has the same layout.
        const uint32_t stride = m_Mesh->GetSharedMeshData().m_VertexData.GetStream(0).stride;
        Vector3f position;
        std::memcpy(&position, m_Renderer->GetCpuVertices().data() + index * stride, sizeof(position));
        return position;
    }
    Vector3f Normal(size_t index) const
    {
        const VertexData& data = m_Mesh->GetSharedMeshData().m_VertexData;
        Vector3f normal;
        // The vertices are raw bytes, so the value is copied out instead of being read through a
        // cast pointer. The normal's offset within the vertex comes from the channel.
        std::memcpy(&normal,
                    m_Renderer->GetCpuVertices().data() + index * data.GetStream(0).stride +
                        data.GetChannel(kShaderChannelNormal).offset,
                    sizeof(normal));
        return normal;
    }

    // As a member the queue exists before SetUp runs and until after TearDown, so it covers the
    // whole life of the cloths in a test.
    ScopedJobQueue m_Jobs{2};
    TimeManager* m_Time = nullptr;
    // Made once the classes are registered (the fixture's set-up starts them).
    std::unique_ptr<Produced<Mesh>> m_MeshHolder;
    // The holders own the meshes and die with the fixture object, after TearDown. The plain
    // pointers below are shortcuts into them.
    std::unique_ptr<Produced<Mesh>> m_OtherMeshHolder;
    Mesh* m_Mesh = nullptr;
    Mesh* m_OtherMesh = nullptr;
    Kestrum::GameObject* m_Object = nullptr;
    SkinnedMeshRenderer* m_Renderer = nullptr;
};

float Distance(const Vector3f& a, const Vector3f& b)
{
    const Vector3f d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}
}

// Each rejected value is logged and replaced; a value in range passes quietly.
TEST_F(ClothTest, SettingsOutOfRangeAreLoggedAndReplaced)
{
    Produced<Cloth> cloth;
    using Setter = std::function<float(Cloth&, float)>;
    // Joins a setter and its getter into one function that returns the value kept. The member
    // pointers are captured by value, because the function is used after this lambda has returned.
    const auto floatSetting = [](void (Cloth::*set)(float), float (Cloth::*get)() const) {
        return Setter([=](Cloth& c, float value) {
            (c.*set)(value);
            return (c.*get)();
        });
    };
    const Setter bending = floatSetting(&Cloth::SetBendingStiffness, &Cloth::GetBendingStiffness);
    const Setter stretching = floatSetting(&Cloth::SetStretchingStiffness, &Cloth::GetStretchingStiffness);
    const Setter damping = floatSetting(&Cloth::SetDamping, &Cloth::GetDamping);
    const Setter friction = floatSetting(&Cloth::SetFriction, &Cloth::GetFriction);
    const Setter massScale = floatSetting(&Cloth::SetCollisionMassScale, &Cloth::GetCollisionMassScale);
    const Setter sleep = floatSetting(&Cloth::SetSleepThreshold, &Cloth::GetSleepThreshold);
    const Setter frequency = [](Cloth& c, float value) {
        c.SetSolverFrequency(uint32_t(value));
        return float(c.GetSolverFrequency());
    };
    // A value out of range usually ends at the nearer limit, such as bending 1.5 at 1. Stretching
    // 0 and -2 become 1 instead, since 0 is itself refused there and cannot serve as the
    // replacement.
    const struct
    {
        const char* name;
        const Setter& set;
        float value;
        float kept;
        const char* message;
    } cases[] = {
        {"solver frequency 0", frequency, 0.0f, 1.0f, "value must be greater than or equal to 1"},
        {"solver frequency 120", frequency, 120.0f, 120.0f, nullptr},
        {"bending 1.5", bending, 1.5f, 1.0f, "value must be smaller than or equal to 1"},
        {"bending -0.5", bending, -0.5f, 0.0f, "value must be greater than or equal to 0"},
        {"bending 0.3", bending, 0.3f, 0.3f, nullptr},
        {"stretching 0", stretching, 0.0f, 1.0f, "value must be greater than 0"},
        {"stretching -2", stretching, -2.0f, 1.0f, "value must be greater than 0"},
        {"stretching 1.5", stretching, 1.5f, 1.0f, "value must be smaller than or equal to 1"},
        {"damping -1", damping, -1.0f, 0.0f, "value must be greater than or equal to 0"},
        {"damping 2", damping, 2.0f, 1.0f, "value must be smaller than or equal to 1"},
        {"friction 1.2", friction, 1.2f, 1.0f, "value must be smaller than or equal to 1"},
        {"collision mass scale -1", massScale, -1.0f, 0.0f, "value must be greater than or equal to 0"},
        {"collision mass scale 4", massScale, 4.0f, 4.0f, nullptr},
        {"sleep threshold -0.1", sleep, -0.1f, 0.0f, "value must be greater than or equal to 0"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        // A new recorder for each case, so that the count of entries belongs to this one call.
        LogRecorder log;
        EXPECT_EQ(test.set(*cloth, test.value), test.kept);
        if (test.message == nullptr)
        {
            EXPECT_TRUE(log.Entries().empty());
            continue;
        }
        // Fatal on purpose: the next checks read entry 0, which must exist.
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].message, test.message);
        EXPECT_EQ(log.Entries()[0].instanceID, 0) << "logged without a context";
    }
}

// A kit cloth takes every stored setting when it is made and every change after.
TEST_F(ClothTest, TheKitClothTakesTheSettings)
{
    // The kit cloth exists from here on, so the setters below have to pass their changes on to it
    // and not just store them.
    Cloth& cloth = AddCloth();
    cloth.SetBendingStiffness(0.25f);
    cloth.SetStretchingStiffness(0.5f);
    cloth.SetDamping(0.2f);
    cloth.SetSolverFrequency(90);
    cloth.SetUseGravity(false);
    cloth.SetUseVirtualParticles(true);
    cloth.SetUseContinuousCollision(true);
    kit3d::Cloth* kit = cloth.GetKitCloth();
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->getStretchConfig(kit3d::ClothFabricPhaseType::eBENDING).stiffness, 0.25f);
    // Bending has a fabric phase of its own, while the one stretching value goes to both the
    // vertical and the horizontal phase.
    EXPECT_EQ(kit->getStretchConfig(kit3d::ClothFabricPhaseType::eVERTICAL).stiffness, 0.5f);
    EXPECT_EQ(kit->getStretchConfig(kit3d::ClothFabricPhaseType::eHORIZONTAL).stiffness, 0.5f);
    EXPECT_EQ(kit->getDampingCoefficient(), kit3d::Vec3(0.2f, 0.2f, 0.2f));
    EXPECT_EQ(kit->getSolverFrequency(), 90.0f);
    // The kit's flag has the opposite sense: turning gravity use off sets it.
    EXPECT_NE(kit->getActorFlags() & kit3d::eDISABLE_GRAVITY, 0);
    EXPECT_EQ(kit->getNbVirtualParticles(), 2u * 9u * 9u) << "one per triangle";
    EXPECT_NE(kit->getClothFlags() & kit3d::eCLOTH_SWEPT_CONTACT, 0u);
    EXPECT_EQ(kit->getTetherConfig().stiffness, 1.0f) << "tethers on a cloth with fixed particles";
    EXPECT_EQ(kit->userData, &cloth);
    EXPECT_EQ(m_Renderer->GetCloth(), &cloth);
    EXPECT_EQ(cloth.GetParticleCount(), kClothSide * kClothSide) << "the seam's two vertices are one particle";
    // The remap has an entry per vertex that names its particle: vertex 100 maps to 99.
    EXPECT_EQ(cloth.GetVertexRemap()[kClothSide * kClothSide], kClothSide * kClothSide - 1);
}

// One frame: the held row stays, the free particles fall, and both seam vertices get their one
// particle's place; a second write-back without a new hand-over writes nothing.
TEST_F(ClothTest, AFrameLetsTheFreeParticlesFallWhileTheHeldRowStays)
{
    AddCloth();
    Frame();
    // The comparison is exact, since a held particle must not move at all, not even by a rounding
    // error.
    for (uint32_t column = 0; column < kClothSide; ++column)
        EXPECT_EQ(Vertex(column), Vector3f(column * kClothSpacing, 0, 0));
    const size_t last = kClothSide * kClothSide - 1;
    EXPECT_LT(Vertex(last).y, 0.0f);
    EXPECT_EQ(Vertex(last + 1), Vertex(last)) << "the seam vertex through the remap";
    EXPECT_NEAR(Normal(45).y, 1.0f, 0.05f) << "a flat patch keeps facing up";
    // Centre minus extent is the lowest y. The skinned grid lies flat at 0, so a value below 0 can
    // only come from the simulated vertices.
    const AABB& bounds = m_Renderer->GetSkinBounds();
    EXPECT_LT(bounds.m_Center.y - bounds.m_Extent.y, 0.0f) << "bounds from the cloth";

    // A copy of the bytes, taken before the scene is stepped by hand, to compare with afterwards.
    const dynamic_array<uint8_t> before = m_Renderer->GetCpuVertices();
    kit3d::Scene* scene = GetClothScene();
    ASSERT_NE(scene, nullptr);
    // This step moves the particles on without the renderer handing anything over. The call to
    // SimulateClothScene below would therefore change the vertices if it wrote back regardless.
    ASSERT_TRUE(scene->simulate(0.1f));
    ASSERT_TRUE(scene->fetchResults(true));
    SimulateClothScene();
    EXPECT_EQ(std::memcmp(before.data(), m_Renderer->GetCpuVertices().data(), before.size()), 0)
        << "no hand-over, no write-back";
}

// A teleport puts the particles back on the skinned positions at the next hand-over; the particle
// lock is undone after every frame.
TEST_F(ClothTest, ATeleportPutsTheParticlesBackOnTheSkinnedMesh)
{
    Cloth& cloth = AddCloth();
    for (int frame = 0; frame < 10; ++frame)
        Frame();
    const size_t last = kClothSide * kClothSide - 1;
    // Ten frames of falling set the measure. After the teleport a single frame must leave the
    // particle less than half as deep: from -0.1, for example, it would have to be above -0.05.
    const float fallen = Vertex(last).y;
    EXPECT_LT(fallen, -0.01f);
    cloth.RequestTeleport();
    Frame();
    EXPECT_GT(Vertex(last).y, fallen / 2.0f) << "one frame's fall from the skinned place";
    EXPECT_FALSE(cloth.GetKitCloth()->isParticleDataLocked());
}

// Motion spheres keep the free particles within their reach of the skinned positions.
TEST_F(ClothTest, MotionSpheresBoundTheFreeParticles)
{
    AddCloth(true, 0.05f);
    for (int frame = 0; frame < 20; ++frame)
        Frame();
    for (size_t index = kClothSide; index < kClothSide * kClothSide; ++index)
    {
        // The skinned place is computed from the index: 37 is column 7 of row 3, so (0.7, 0, 0.3).
        const Vector3f skinned((index % kClothSide) * kClothSpacing, 0, (index / kClothSide) * kClothSpacing);
        EXPECT_LE(Distance(Vertex(index), skinned), 0.05f + 1e-4f) << index;
    }
    // The limit is 0.05, so passing -0.04 shows that the spheres really stopped the fall; a cloth
    // that never moved would pass the loop above.
    EXPECT_LT(Vertex(kClothSide * kClothSide - 1).y, -0.04f) << "they fell as far as they may";
}

// With a sphere distance and the renderer's normals each free particle keeps out of a sphere behind
// its skinned place (here 0.2 across, 0.02 below the surface); without one there is none.
TEST_F(ClothTest, SeparationSpheresKeepTheParticlesInFrontOfTheSkinnedSurface)
{
    Cloth& cloth = AddCloth(true, 0.1f);
    Frame();
    EXPECT_EQ(cloth.GetKitCloth()->getNbSeparationConstraints(), 0u);
    // The current coefficients are changed and set again, which keeps the held row and the reach
    // of 0.1.
    dynamic_array<ClothSkinningCoefficient> coefficients = cloth.GetCoefficients();
    for (ClothSkinningCoefficient& coefficient : coefficients)
        coefficient.collisionSphereDistance = 0.02f;
    cloth.SetCoefficients(coefficients);
    for (int frame = 0; frame < 30; ++frame)
        Frame();
    // The constraints come for the whole cloth, the held row included, once a distance is set.
    EXPECT_EQ(cloth.GetKitCloth()->getNbSeparationConstraints(), kClothSide * kClothSide);
    for (size_t index = kClothSide; index < kClothSide * kClothSide; ++index)
    {
        // The centre lies 0.02 + 0.2 below the skinned place. A particle straight above it can sag
        // to -0.02 at most, well before its reach of 0.1 would stop it.
        const Vector3f behind((index % kClothSide) * kClothSpacing, -0.22f, (index / kClothSide) * kClothSpacing);
        EXPECT_GE(Distance(Vertex(index), behind), 0.2f - 1e-3f) << index;
    }
    EXPECT_LT(Vertex(kClothSide * kClothSide - 1).y, -0.001f) << "the particles still sag onto their spheres";
}

// A sphere collider, or a standing capsule collider, under the cloth pushes the falling particles
// out of its shape.
TEST_F(ClothTest, ACollidersShapePushesTheParticlesOut)
{
    for (const bool capsule : {false, true})
    {
        SCOPED_TRACE(capsule ? "capsule" : "sphere");
        // Both shapes stand under the free part of the cloth, between columns 4 and 5 at row 6.
        // The sphere's top is at -0.3 + 0.25 = -0.05, the capsule's at -0.4 + 0.2 = -0.2.
        const Vector3f centre(0.45f, capsule ? -0.5f : -0.3f, 0.6f);
        Kestrum::GameObject& under = MakeRoot("Under", centre);
        Cloth& cloth = AddCloth();
        if (capsule)
        {
            // A segment from y -0.6 to -0.4, radius 0.2.
            CapsuleCollider& collider = AddCapsule(under);
            collider.SetRadius(0.2f);
            // The height includes both round ends, so the segment between the sphere centres is
            // 0.6 - 2 x 0.2 = 0.2 long.
            collider.SetHeight(0.6f);
            dynamic_array<PPtr<CapsuleCollider>> capsules(MemoryLabel::Physics);
            capsules.push_back(PPtr<CapsuleCollider>(collider.GetInstanceID()));
            cloth.SetCapsuleColliders(capsules);
        }
        else
        {
            SphereCollider& sphere = AddSphere(under, 0.25f);
            dynamic_array<ClothSpherePair> pairs(MemoryLabel::Physics);
            // A pair names the two ends of a tapered capsule. Naming the same sphere twice gives a
            // plain sphere, counted once by the kit.
            pairs.push_back(ClothSpherePair{PPtr<SphereCollider>(sphere.GetInstanceID()),
                                            PPtr<SphereCollider>(sphere.GetInstanceID())});
            cloth.SetSphereColliders(pairs);
        }
        for (int frame = 0; frame < 30; ++frame)
            Frame();
        EXPECT_EQ(cloth.GetKitCloth()->getNbCollisionSpheres(), capsule ? 2u : 1u);
        EXPECT_EQ(cloth.GetKitCloth()->getNbCollisionCapsules(), capsule ? 1u : 0u)
            << "a capsule collider makes one; a pair of one sphere none";
        const float radius = capsule ? 0.2f : 0.25f;
        bool touched = false;
        for (size_t index = 0; index < kClothSide * kClothSide; ++index)
        {
            Vector3f nearest = centre;
            // The capsule stands upright, so the nearest point of its segment differs from the
            // centre in y alone.
            if (capsule)
                nearest.y = std::clamp(Vertex(index).y, -0.6f, -0.4f);
            const float distance = Distance(Vertex(index), nearest);
            EXPECT_GE(distance, radius - 1e-3f) << index;
            // Staying outside is also true of a cloth that never arrives, so at least one particle
            // has to come within 0.01 of the surface.
            touched |= distance < radius + 0.01f;
        }
        EXPECT_TRUE(touched) << "the cloth came down onto the shape";
        // The cloth goes before the next pass adds another to the same game object, and the old
        // collider is switched off so that it does not stand in the next cloth's way.
        DestroyObjectHighLevel(&cloth);
        under.Deactivate(kNormalDeactivate);
    }
}

// What becomes of the kit cloth: none without a renderer, with every particle held or when the
// fabric cannot be made; a new mesh rebuilds it with fresh coefficients; the cloth scene goes with
// the last cloth.
TEST_F(ClothTest, TheKitClothIsMadeRebuiltAndReleasedWithItsCauses)
{
    {
        Kestrum::GameObject& bare = MakeRoot("Bare", Vector3f(0, 0, 0));
        LogRecorder log;
        Cloth& cloth = Add<Cloth>(bare);
        EXPECT_EQ(log.Count("Cannot initialize Cloth: Missing SkinnedMeshRenderer component"), 1);
        EXPECT_EQ(cloth.GetKitCloth(), nullptr);
    }
    {
        LogRecorder log;
        // A reach of 0 gives the free rows the same maximum distance as the held one, so no
        // particle is left to simulate.
        Cloth& cloth = AddCloth(true, 0.0f);
        EXPECT_EQ(log.Count("All cloth particles are fixed so the Cloth component is not initialized"), 1);
        EXPECT_EQ(log.Entries().back().mode, kLogModeLog);
        EXPECT_EQ(cloth.GetKitCloth(), nullptr);
        DestroyObjectHighLevel(&cloth);
    }
    {
        // Set before the component is added, because the fabric is made during Add, and cleared
        // again before the next cloth needs one.
        kit3d::GetKitTestSwitches().failCreateClothFabric = true;
        LogRecorder log;
        Cloth& cloth = Add<Cloth>(*m_Object);
        EXPECT_EQ(log.Count("Cannot initialize Cloth: Could not create the cloth fabric"), 1);
        EXPECT_EQ(cloth.GetKitCloth(), nullptr);
        kit3d::GetKitTestSwitches().failCreateClothFabric = false;
        DestroyObjectHighLevel(&cloth);
    }
    Cloth& cloth = AddCloth();
    kit3d::Cloth* first = cloth.GetKitCloth();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(GetClothScene(), nullptr);
    EXPECT_EQ(GetClothScene()->getNbActors(kit3d::eSELECT_CLOTH), 1u);
    // Only the renderer is told of the new mesh; the cloth has to learn of it from there.
    m_Renderer->SetMesh(m_OtherMesh);
    EXPECT_NE(cloth.GetKitCloth(), nullptr);
    // Freed memory may be handed out again at the same address, so the actor count, not a changed
    // pointer, tells that the old cloth is gone.
    EXPECT_EQ(GetClothScene()->getNbActors(kit3d::eSELECT_CLOTH), 1u) << "the old cloth went";
    EXPECT_EQ(cloth.GetCoefficients().size(), kClothSide * kClothSide);
    // Particle 0 was held with a distance of 0 before the change, so FLT_MAX shows that the old
    // coefficients were not carried over.
    EXPECT_EQ(cloth.GetCoefficients()[0].maxDistance, FLT_MAX) << "coefficients made anew for the new mesh";

    DestroyObjectHighLevel(&cloth);
    EXPECT_EQ(m_Renderer->GetCloth(), nullptr);
    // The empty scene outlives its last cloth until the next frame, which is why it can still be
    // asked for its actors here.
    EXPECT_EQ(GetClothScene()->getNbActors(kit3d::eSELECT_CLOTH), 0u);
    Frame();
    EXPECT_EQ(GetClothScene(), nullptr) << "released by the frame hook";
}

// The normal rule: the normalised sum of each particle's triangle cross products, none for a
// particle whose triangles cancel or vanish.
TEST(ClothNormalsTest, NormalsAreTheNormalisedSumOfTheTriangleCrossProducts)
{
    dynamic_array<kit3d::ClothParticle> particles(MemoryLabel::Physics);
    for (const kit3d::Vec3& at :
         {kit3d::Vec3(0, 0, 0), kit3d::Vec3(1, 0, 0), kit3d::Vec3(0, 0, 1), kit3d::Vec3(0, 1, 0), kit3d::Vec3(5, 5, 5)})
        particles.push_back(kit3d::ClothParticle(at, 1.0f));
    dynamic_array<uint16_t> triangles(MemoryLabel::Physics);
    // Triangle 0 2 1 has the cross product (0, 1, 0) and 0 1 3 has (0, 0, 1). The last names
    // particle 4 three times and has no area.
    for (uint16_t index : {0, 2, 1, 0, 1, 3, 4, 4, 4})
        triangles.push_back(index);
    dynamic_array<Vector3f> normals(MemoryLabel::Physics);
    ComputeClothNormals(particles, triangles, normals);
    ASSERT_EQ(normals.size(), 5u);
    // Particles 2 and 3 belong to one triangle each and take its normal unchanged.
    EXPECT_EQ(normals[2], Vector3f(0, 1, 0));
    EXPECT_EQ(normals[3], Vector3f(0, 0, 1));
    // Particle 0 is in both triangles: the sum (0, 1, 1) has length sqrt 2, so y and z become
    // 0.7071 each.
    const float half = std::sqrt(0.5f);
    EXPECT_NEAR(normals[0].y, half, 1e-6f);
    EXPECT_NEAR(normals[0].z, half, 1e-6f);
    // The sum is zero here and must stay zero, since dividing it by its length would give NaN.
    EXPECT_EQ(normals[4], Vector3f(0, 0, 0)) << "a vanished triangle";
}
}

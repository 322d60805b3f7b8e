// Mesh shapes: which submeshes make the triangle table and when the mesh is dropped, where the
// three placement modes put particles and how many draws each takes, the tints, and following the
// mesh through its changes and its deletion.

#include "Runtime/CoreServices/Math/BoneInfluence.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Particles/ParticleMeshShape.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Rendering/SkinnedMeshRenderer.h"
#include "Tests/Runtime/Particles/QuietParticleSystems.h"
#include "Tests/Support/MeshFixtures.h"

#include <cmath>
#include <set>
#include <vector>

namespace particle_mesh_shape_tests
{
// Builds small meshes with known areas and checks what a particle system's mesh shape makes of
// them. Some tests drive the shape by hand: ResolveMesh builds the triangle table, largest area
// first, AcquireMeshData makes it ready for Place, and ReleaseMeshData ends that access. Others go
// through Emit and read the particle buffer. The meshes and materials made here are held as raw
// pointers and deleted in TearDown, while game objects go into m_Roots. A test that deletes a mesh
// itself must also take it off the list.
class ParticleMeshShapeTest : public quiet_particle_systems::QuietParticleSystemTest
{
protected:
    void TearDown() override
    {
        // Meshes and materials go before the base class's own teardown, so a shape may still name
        // a mesh by instance ID when that mesh is deleted.
        for (Mesh* mesh : m_Meshes)
            DeleteObjectImmediately(mesh);
        for (Material* material : m_Materials)
            DeleteObjectImmediately(material);
        QuietParticleSystemTest::TearDown();
    }

    // A mesh over the positions with one submesh per (topology, indices) entry.
    Mesh& NewMesh(const std::vector<Vector3f>& positions,
                  const std::vector<std::pair<SubMeshTopology, std::vector<uint16_t>>>& subMeshes)
    {
        auto* mesh = static_cast<Mesh*>(
            ClassRegistry::Produce(Mesh::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        // Listed before it is filled, so TearDown deletes it even when an expectation below fails.
        m_Meshes.push_back(mesh);
        mesh->SetVertices(positions.data(), static_cast<uint32_t>(positions.size()));
        mesh->SetSubMeshCount(static_cast<uint32_t>(subMeshes.size()));
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot
        // be used in a function that returns a mesh.
        for (size_t i = 0; i < subMeshes.size(); ++i)
            EXPECT_TRUE(mesh->SetIndices(subMeshes[i].second.data(), static_cast<uint32_t>(subMeshes[i].second.size()),
                                         static_cast<uint32_t>(i), subMeshes[i].first, true, false));
        return *mesh;
    }

    // The right triangle (0,0,0) (2,0,0) (0,2,0) of area 2, then a zero-area one along x.
    Mesh& NewBigAndFlatTriangles()
    {
        // The flat triangle comes first in the index list, so a table in index order would not
        // pass for one sorted by area.
        return NewMesh({Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(0, 2, 0), Vector3f(3, 0, 0), Vector3f(4, 0, 0),
                        Vector3f(5, 0, 0)},
                       {{kPrimitiveTriangles, {3, 4, 5, 0, 1, 2}}});
    }

    // A system that emits from the mesh (shape type 6).
    ParticleSystem& NewMeshSystem(Mesh& mesh, int32_t placementMode = 2)
    {
        ParticleSystem& system = NewQuietSystem();
        ShapeModule& shape = system.GetShapeModule();
        shape.SetEnabled(true);
        shape.type = ShapeModule::kMesh;
        shape.placementMode = placementMode;
        // The shape names the mesh by instance ID and nothing is resolved here; a test that looks
        // at the table without emitting has to call ResolveMesh first.
        shape.mesh.SetInstanceID(mesh.GetInstanceID());
        return system;
    }

    std::vector<Mesh*> m_Meshes;
    std::vector<Material*> m_Materials;
};

TEST_F(ParticleMeshShapeTest, TheUsedSubmeshesMakeTheTableAndALineOrPointSubmeshDropsTheMesh)
{
    // Two right triangles: the first three corners span an area of 0.5, the last three an area of
    // 4 x 4 / 2 = 8. A middle submesh made of triangles repeats the small one, which gives the
    // total of 0.5 + 0.5 + 8 = 9.
    const std::vector<Vector3f> positions = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0),
                                             Vector3f(0, 0, 3), Vector3f(4, 0, 3), Vector3f(0, 4, 3)};
    const struct
    {
        SubMeshTopology middle;
        bool useIndex;
        int32_t index;
        size_t triangles;
        float totalArea;
        // ResolveMesh writes the clamped index back into the shape: with three submeshes, 7
        // becomes 2.
        int32_t clampedIndex;
    } cases[] = {{kPrimitiveLines, false, 0, 0, 0.0f, 0},     // every submesh is used: the lines drop the mesh
                 {kPrimitivePoints, false, 0, 0, 0.0f, 0},    // so do points
                 {kPrimitiveLines, true, 2, 1, 8.0f, 2},      // only the third submesh
                 {kPrimitiveLines, true, 0, 1, 0.5f, 0},      // only the first: the lines do not matter
                 {kPrimitiveLines, true, 7, 1, 8.0f, 2},      // past the submeshes: the last
                 {kPrimitiveTriangles, false, 0, 3, 9.0f, 0}, // all three
                 {kPrimitiveTriangleStrip, false, 0, 3, 9.0f, 0}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(testing::Message() << row.middle << " " << row.useIndex << " " << row.index);
        // The middle submesh gets as many indices as one primitive of its topology needs: two for
        // a line, one for a point, three for a triangle or a strip.
        Mesh& mesh =
            NewMesh(positions, {{kPrimitiveTriangles, {0, 1, 2}},
                                {row.middle, row.middle == kPrimitiveLines    ? std::vector<uint16_t>{0, 1}
                                             : row.middle == kPrimitivePoints ? std::vector<uint16_t>{0}
                                                                              : std::vector<uint16_t>{0, 1, 2}},
                                {kPrimitiveTriangles, {3, 4, 5}}});
        ParticleSystem& system = NewMeshSystem(mesh);
        ShapeModule& shape = system.GetShapeModule();
        shape.useMeshMaterialIndex = row.useIndex;
        shape.meshMaterialIndex = row.index;
        ParticleMeshShape& meshShape = system.GetMeshShape();
        meshShape.ResolveMesh(shape);
        EXPECT_EQ(meshShape.GetTable().size(), row.triangles);
        EXPECT_FLOAT_EQ(meshShape.GetTotalArea(), row.totalArea);
        EXPECT_EQ(meshShape.GetMesh() != nullptr, row.triangles != 0) << "a dropped mesh is no longer resolved";
        EXPECT_EQ(shape.meshMaterialIndex, row.clampedIndex);
        // Starts at the second entry, so empty and single-triangle tables pass without a
        // comparison.
        for (size_t i = 1; i < meshShape.GetTable().size(); ++i)
            EXPECT_GE(meshShape.GetTable()[i - 1].area, meshShape.GetTable()[i].area) << "largest first";
    }
}

TEST_F(ParticleMeshShapeTest, APositionChannelOfFewerThanThreeComponentsDropsTheMesh)
{
    Mesh& mesh = NewBigAndFlatTriangles();
    // The same six positions without their z, two floats each; the indices stay valid, so only the
    // component count can be the reason for dropping the mesh.
    kestrum::test::SetChannel(mesh, kShaderChannelVertex, kChannelFormatFloat, 2, {0, 0, 2, 0, 0, 2, 3, 0, 4, 0, 5, 0});
    ParticleSystem& system = NewMeshSystem(mesh);
    system.GetMeshShape().ResolveMesh(system.GetShapeModule());
    EXPECT_EQ(system.GetMeshShape().GetMesh(), nullptr);
    EXPECT_TRUE(system.GetMeshShape().GetTable().empty());
}

// Barycentric weights of p in the big triangle (0,0) (2,0) (0,2).
struct Weights
{
    float a, b, c;
};
Weights WeightsInBigTriangle(const Vector3f& p)
{
    // The weights add up to 1 and one turns negative outside the triangle. The point (1, 0.5)
    // gives 0.25, 0.5, 0.25, while the flat triangle's corner (4, 0) gives a = -1, which is how a
    // wrong choice shows up. z is ignored.
    return Weights{1.0f - p.x / 2.0f - p.y / 2.0f, p.x / 2.0f, p.y / 2.0f};
}

TEST_F(ParticleMeshShapeTest, EachPlacementModeLandsOnTheMeshAndTakesItsNumberOfDraws)
{
    Mesh& mesh = NewBigAndFlatTriangles();
    ParticleSystem& system = NewMeshSystem(mesh);
    ParticleMeshShape& meshShape = system.GetMeshShape();
    meshShape.ResolveMesh(system.GetShapeModule());
    // Has to follow ResolveMesh and come before Place; the matching ReleaseMeshData is at the end
    // of the test.
    meshShape.AcquireMeshData(system.GetShapeModule(), system.GetState().worldToLocal);
    ASSERT_TRUE(meshShape.CanPlace());
    // Mode 0 takes a corner with one draw, mode 1 a point on an edge with four, and mode 2 a point
    // inside with three.
    const struct
    {
        int32_t mode;
        int draws;
    } cases[] = {{0, 1}, {1, 4}, {2, 3}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.mode);
        // Two generators with the same seed. After each Place the reference skips the expected
        // number of draws, then both draw once more and must agree. That extra draw is taken from
        // both, so they remain in step for the next particle.
        ParticleRandom random(99), reference(99);
        // A corner is stored as 10x + y, which keeps all six apart: 0, 20 and 2 for the big
        // triangle, 30, 40 and 50 for the flat one.
        std::set<int> edges, corners;
        for (int n = 0; n < 400; ++n)
        {
            Vector3f position, normal;
            ColorRGBA32 tint;
            meshShape.Place(row.mode, true, random, position, normal, tint);
            for (int d = 0; d < row.draws; ++d)
                reference.Next();
            ASSERT_EQ(random.Next(), reference.Next()) << "draws per particle";
            EXPECT_EQ(normal, Vector3f(0, 0, 0)) << "the mesh has no normals";
            EXPECT_EQ(tint, ColorRGBA32(255, 255, 255, 255)) << "no colours: white";
            if (row.mode == 0)
            {
                // A corner of either triangle: the flat one's corners come up as often as any.
                corners.insert(int(position.x * 10 + position.y));
                // The weights describe the big triangle only, and a corner of the flat one would
                // rightly fail the checks below.
                continue;
            }
            const Weights w = WeightsInBigTriangle(position);
            // The other two modes weigh triangles by area, so one of zero area is not chosen
            // beside one of area 2. The small tolerance allows for rounding on the border.
            ASSERT_GE(std::min({w.a, w.b, w.c}), -1e-5f) << "inside the big triangle, never the flat one";
            if (row.mode == 1)
            {
                // On an edge, the weight of the opposite corner is zero; the absolute value is
                // taken because rounding can leave it slightly negative.
                const float least = std::min({std::fabs(w.a), std::fabs(w.b), std::fabs(w.c)});
                ASSERT_LT(least, 1e-5f) << "on an edge";
                // Edges are numbered by the corner they lie opposite to, so the one between the
                // first two corners is 2. A point on a corner counts for the lower number.
                edges.insert(std::fabs(w.a) == least ? 0 : std::fabs(w.b) == least ? 1 : 2);
            }
        }
        if (row.mode == 0)
        {
            EXPECT_EQ(corners.size(), 6u) << "every corner of both triangles";
        }
        if (row.mode == 1)
        {
            EXPECT_EQ(edges.size(), 3u) << "all three edges, the one between the first two corners too";
        }
    }
    meshShape.ReleaseMeshData();
}

TEST_F(ParticleMeshShapeTest, OnlyZeroAreaTrianglesAreChosenWhenAllAreZero)
{
    // Three points on the x axis, so the total area is 0 and there is nothing to weigh the choice
    // by; placing must still give a point on the segment from 0 to 2.
    Mesh& mesh = NewMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0)}, {{kPrimitiveTriangles, {0, 1, 2}}});
    ParticleSystem& system = NewMeshSystem(mesh);
    ParticleMeshShape& meshShape = system.GetMeshShape();
    meshShape.ResolveMesh(system.GetShapeModule());
    meshShape.AcquireMeshData(system.GetShapeModule(), system.GetState().worldToLocal);
    ASSERT_TRUE(meshShape.CanPlace());
    ParticleRandom random(5);
    Vector3f position, normal;
    ColorRGBA32 tint;
    meshShape.Place(2, true, random, position, normal, tint);
    // An exact comparison works because every corner has y = 0, whatever the weights are.
    EXPECT_EQ(position.y, 0.0f);
    EXPECT_LE(position.x, 2.0f);
    meshShape.ReleaseMeshData();
}

TEST_F(ParticleMeshShapeTest, ParticlesTakeTheMeshesPlaceAndColoursAndStopWhenItIsDeleted)
{
    Mesh& mesh = NewBigAndFlatTriangles();
    // One colour per vertex and all equal, so the tint is the same wherever on the triangle a
    // particle lands.
    const std::vector<ColorRGBA32> colours(6, ColorRGBA32(255, 0, 127, 255));
    mesh.SetColors32(colours.data(), 6);
    ParticleSystem& system = NewMeshSystem(mesh);
    system.GetInitialModule().startColor.maxColor = ColorRGBA32(200, 200, 200, 255);
    system.GetMeshShape().ResolveMesh(system.GetShapeModule());
    system.Emit(20);
    // The reference is used across the later emits as well: the particles they add are found at
    // indices 20 and 21.
    const ParticleBuffer& particles = system.GetMainBuffer();
    ASSERT_EQ(particles.GetParticleCount(), 20u);
    for (size_t i = 0; i < 20; ++i)
    {
        EXPECT_GE(
            std::min({WeightsInBigTriangle(particles.position[i]).a, WeightsInBigTriangle(particles.position[i]).b,
                      WeightsInBigTriangle(particles.position[i]).c}),
            -1e-5f);
        EXPECT_EQ(particles.velocity[i], Vector3f(0, 0, 0)) << "no normals: no direction, no start speed";
        // Worked through: red 200 x 256 / 256 = 200, green 200 x 1 / 256 = 0 after dropping the
        // fraction, blue 200 x 128 / 256 = 100.
        EXPECT_EQ(particles.color[i], ColorRGBA32(200, 0, 100, 255)) << "(c x (m + 1)) / 256";
    }

    // Takes effect at the next emit, with no call to ResolveMesh in between.
    system.GetShapeModule().useMeshColors = false;
    system.Emit(1);
    EXPECT_EQ(particles.color[20], ColorRGBA32(200, 200, 200, 255)) << "without mesh colours: untouched";

    // Deleted: nothing is placed on it any more (the particles stay where the emitter is).
    Mesh* doomed = &mesh;
    // The mesh is the only one in the list; left there, TearDown would delete it a second time.
    m_Meshes.pop_back();
    DeleteObjectImmediately(doomed);
    // The shape lets go of the mesh on its deletion, without being resolved again.
    EXPECT_EQ(system.GetMeshShape().GetMesh(), nullptr);
    system.Emit(1);
    EXPECT_EQ(particles.position[21], Vector3f(0, 0, 0));
}

TEST_F(ParticleMeshShapeTest, AChangedMeshRebuildsItsTable)
{
    Mesh& mesh = NewBigAndFlatTriangles();
    ParticleSystem& system = NewMeshSystem(mesh);
    system.GetMeshShape().ResolveMesh(system.GetShapeModule());
    EXPECT_FLOAT_EQ(system.GetMeshShape().GetTotalArea(), 2.0f);
    const std::vector<Vector3f> larger = {Vector3f(0, 0, 0), Vector3f(4, 0, 0), Vector3f(0, 4, 0),
                                          Vector3f(3, 0, 0), Vector3f(4, 0, 0), Vector3f(5, 0, 0)};
    // Only the vertices change. The big triangle's legs grow from 2 to 4, so its area goes from 2
    // to 4 x 4 / 2 = 8, and the flat one stays at zero. ResolveMesh is not called again: the
    // change itself must reach the table.
    mesh.SetVertices(larger.data(), 6);
    EXPECT_FLOAT_EQ(system.GetMeshShape().GetTotalArea(), 8.0f);
}

TEST(ParticleMeshTint, EachChannelIsScaledByTheMeshChannelPlusOneOver256)
{
    // The added one makes 255 neutral: 128 x 256 / 256 = 128, where a plain 128 x 255 / 256 would
    // drop to 127. A mesh channel of 0 still gives 0, as 255 x 1 / 256 is below one.
    const struct
    {
        uint8_t particle, mesh, tinted;
    } cases[] = {{255, 255, 255}, {128, 255, 128}, {255, 0, 0}, {200, 127, 100}, {0, 200, 0}};
    for (const auto& row : cases)
        EXPECT_EQ(TintByMeshColor(ColorRGBA32(row.particle, 0, 0, 0), ColorRGBA32(row.mesh, 0, 0, 0)).r, row.tinted)
            << int(row.particle) << " " << int(row.mesh);
}
}

namespace particle_mesh_shape_tests
{
TEST_F(ParticleMeshShapeTest, ASkinnedRenderersMeshEmitsWhereItsBonesPoseIt)
{
    // Every vertex hangs three quarters on bone 0 (5 up) and a quarter on bone 1 (1 up).
    Mesh& mesh = NewMesh({Vector3f(0, 0, 0), Vector3f(2, 0, 0), Vector3f(0, 2, 0)}, {{kPrimitiveTriangles, {0, 1, 2}}});
    BoneInfluence influence{{0.75f, 0.25f, 0.0f, 0.0f}, {0, 1, 0, 0}};
    const std::vector<BoneInfluence> skin(3, influence);
    ASSERT_TRUE(mesh.SetBoneWeights(skin.data(), 3));
    // With identity bind poses a bone's position is added to the vertex unchanged, so the lift can
    // be read straight from the bone heights.
    Matrix4x4f bindPoses[2];
    bindPoses[0].SetIdentity();
    bindPoses[1].SetIdentity();
    mesh.SetBindposes(bindPoses, 2);
    dynamic_array<PPtr<Transform>> bones(MemoryLabel::DynamicArray);
    for (const float height : {5.0f, 1.0f})
    {
        Kestrum::GameObject* bone = kestrum::test::NewGameObject("EmitterBone");
        m_Roots.push_back(bone);
        bone->GetTransform()->SetPosition(Vector3f(0.0f, height, 0.0f));
        bones.push_back(PPtr<Transform>(bone->GetTransform()->GetInstanceID()));
    }
    Kestrum::GameObject* body = kestrum::test::NewGameObject("SkinnedBody");
    m_Roots.push_back(body);
    auto* renderer = kestrum::test::AddNewComponent<SkinnedMeshRenderer>(*body);
    renderer->SetBones(bones);
    renderer->SetMesh(&mesh);

    // With one bone per vertex only bone 0 counts, at full weight, so the lift is 5. With two it
    // is 0.75 x 5 + 0.25 x 1 = 4, and four change nothing because the remaining weights are zero.
    const struct
    {
        int32_t bonesPerVertex;
        float lift;
    } cases[] = {{1, 5.0f}, {2, 4.0f}, {4, 4.0f}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.bonesPerVertex);
        renderer->SetQuality(row.bonesPerVertex);
        // A new system for each row, so its twelve particles all come from the current quality
        // setting.
        ParticleSystem& system = NewQuietSystem();
        ShapeModule& shape = system.GetShapeModule();
        shape.SetEnabled(true);
        shape.type = ShapeModule::kSkinnedMeshRenderer;
        // Corners only, which leaves two possible heights, the lift itself or the lift plus 2; a
        // point inside the triangle could lie anywhere between them.
        shape.placementMode = 0;
        shape.skinnedMeshRenderer.SetInstanceID(renderer->GetInstanceID());
        // There is no explicit ResolveMesh here: Emit has to find the renderer's mesh and its pose
        // on its own.
        system.Emit(12);
        const ParticleBuffer& particles = system.GetMainBuffer();
        ASSERT_EQ(particles.GetParticleCount(), 12u);
        for (size_t i = 0; i < 12; ++i)
        {
            const float y = particles.position[i].y - row.lift;
            EXPECT_TRUE(std::fabs(y) < 1e-4f || std::fabs(y - 2.0f) < 1e-4f) << particles.position[i].y;
        }
    }
}
}

namespace particle_mesh_shape_tests
{
// A mesh renderer drawing two submeshes, the first with a material of "_TintColor" only, the
// second with one of "_Color": the table takes each submesh's tint, and particles leave from the
// renderer's place, not the system's.
TEST_F(ParticleMeshShapeTest, AMeshRenderersMaterialsTintTheirSubmeshesAndItsTransformPlacesTheParticles)
{
    // The first submesh has an area of 0.5 and the second 3 x 3 / 2 = 4.5, so the table holds them
    // in the reverse of submesh order.
    Mesh& mesh = NewMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(3, 0, 1),
                          Vector3f(0, 3, 1)},
                         {{kPrimitiveTriangles, {0, 1, 2}}, {kPrimitiveTriangles, {3, 4, 5}}});
    const auto newMaterial = [this](const char* property, const ColorRGBAf& color) {
        auto* material = static_cast<Material*>(
            ClassRegistry::Produce(Material::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        m_Materials.push_back(material);
        material->SetColor(FastPropertyName::Named(property), color);
        return material;
    };
    Material* tinted = newMaterial("_TintColor", ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
    // The alpha of 0.5 becomes 127.5 on the byte scale and is expected rounded up, to 128.
    Material* coloured = newMaterial("_Color", ColorRGBAf(1.0f, 0.0f, 0.0f, 0.5f));
    Kestrum::GameObject* drawn = kestrum::test::NewGameObject("DrawnMesh");
    m_Roots.push_back(drawn);
    drawn->GetTransform()->SetPosition(Vector3f(10.0f, 0.0f, 0.0f));
    auto* renderer = kestrum::test::AddNewComponent<MeshRenderer>(*drawn);
    renderer->SetMeshInstanceID(mesh.GetInstanceID());
    // The slot number matches the submesh number: slot 0 colours the small triangle, slot 1 the
    // large one.
    renderer->SetMaterial(tinted->GetInstanceID(), 0);
    renderer->SetMaterial(coloured->GetInstanceID(), 1);

    ParticleSystem& system = NewQuietSystem();
    system.GetReadOnlyState().moveWithTransform = 0; // world-space particles show where they were born
    ShapeModule& shape = system.GetShapeModule();
    shape.SetEnabled(true);
    shape.type = ShapeModule::kMeshRenderer;
    shape.meshRenderer.SetInstanceID(renderer->GetInstanceID());
    ParticleMeshShape& meshShape = system.GetMeshShape();
    meshShape.ResolveMesh(shape);
    ASSERT_EQ(meshShape.GetTable().size(), 2u);
    EXPECT_EQ(meshShape.GetTable()[0].color, ColorRGBA32(255, 0, 0, 128)) << "the larger, second submesh: _Color";
    EXPECT_EQ(meshShape.GetTable()[1].color, ColorRGBA32(0, 255, 0, 255)) << "the first: _TintColor";
    shape.useMeshColors = false;
    // The tints are stored in the table, so turning mesh colours off shows in its entries once it
    // is rebuilt; they are then white, which leaves a particle's colour as it was.
    meshShape.BuildTriangleTable(shape);
    EXPECT_EQ(meshShape.GetTable()[0].color, ColorRGBA32(255, 255, 255, 255));

    // The corners have x from 0 to 3, so with the renderer at x = 10 particles start between 10
    // and 13; without its transform they would all fall below the limit.
    system.Emit(10);
    for (size_t i = 0; i < system.GetParticleCount(); ++i)
        EXPECT_GE(system.GetMainBuffer().position[i].x, 10.0f - 1e-4f) << "at the renderer's place";
}
}

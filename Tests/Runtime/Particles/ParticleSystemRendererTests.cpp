// The particle renderer: its settings' consistency, the mesh cache and mesh deletion, its bounds,
// and the render path on the recording device: the jobs' layout in one chunk, the draw ranges, the
// reuse of a frame's geometry per camera, the render fence, and the renderers it will not draw.

#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleGeometry.h"
#include "Runtime/Particles/ParticleMeshGeometry.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/Culling/VisibleNode.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/RenderLoops/BatchRenderer.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Tests/Runtime/Particles/ParticleFrameFixture.h"
#include "Tests/Support/FixedScreen.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace particle_system_renderer_tests
{
using kestrum::test::AddNewComponent;
using kestrum::test::LogEntryRecorder;
using kestrum::test::Produced;

// Adds a fixed screen, a camera and hand-filled particle renderers to the frame fixture. A test
// usually calls NewRenderedSystem, then Prepare, which builds the geometry and fills the draw
// records, then Draw, which turns those records into recorded device calls. Geometry is kept per
// frame and camera, so a test that changes the particles of a prepared renderer must advance the
// vertex buffer frame before it prepares again.
class ParticleRendererTest : public particle_frame_update_tests::ParticleFrameUpdateTest
{
protected:
    void SetUp() override
    {
        ParticleFrameUpdateTest::SetUp();
        // The screen manager is a global pointer and m_Screen dies with the fixture, so the
        // previous one is kept here and put back in TearDown.
        m_PreviousScreen = GetScreenManager();
        SetScreenManager(&m_Screen);
        // Begins a fresh frame for the dynamic buffers, so that the byte offsets the tests expect
        // start from 0.
        AdvanceDynamicVBOFrame();
        m_CameraObject = kestrum::test::NewGameObject("Viewer");
        m_Roots.push_back(m_CameraObject);
        m_Camera = AddNewComponent<Camera>(*m_CameraObject);
        kestrum::test::TransformOf(*m_CameraObject).SetPosition(Vector3f(0, 0, -10));
    }

    // A system with count still particles of size 1 spread along x at the origin's depth, and its
    // renderer.
    ParticleSystemRenderer& NewRenderedSystem(size_t count, float x = 0.0f)
    {
        ParticleSystem& system = NewSystem();
        // The maximum follows the count, so that a large system such as the one of 20000 particles
        // does not exceed its own limit.
        system.GetInitialModule().SetMaxNumParticles(static_cast<int32_t>(count));
        system.GetGameObjectPtr()->GetTransform()->SetPosition(Vector3f(x, 0, 0));
        ParticleBuffer& buffer = system.GetMainBuffer();
        buffer.Resize(count);
        for (size_t i = 0; i < count; ++i)
        {
            // The x positions repeat every 100 particles in steps of 0.01: particle 250 lies at 50
            // x 0.01 = 0.5.
            buffer.position[i] = Vector3f(float(i % 100) * 0.01f, 0, 0);
            buffer.velocity[i] = buffer.animatedVelocity[i] = Vector3f(0, 0, 0);
            buffer.rotation[i] = 0.0f;
            buffer.size[i] = 1.0f;
            buffer.color[i] = ColorRGBA32(255, 255, 255, 255);
            buffer.agePercent[i] = 10.0f;
            // The seed equals the index, which lets a test work out the mesh chosen for each
            // particle by running over the seeds 0 to count - 1.
            buffer.randomSeed[i] = static_cast<uint32_t>(i);
            buffer.invStartLifetime[i] = 1.0f;
        }
        // A renderer that NewSystem already attached is used as it is; a second one is not added.
        auto* renderer = system.GetGameObjectPtr()->QueryComponent<ParticleSystemRenderer>();
        if (renderer == nullptr)
            renderer = AddNewComponent<ParticleSystemRenderer>(*system.GetGameObjectPtr());
        return *renderer;
    }

    // A mesh of the vertex count (points along x) and its triangles, deleted with the fixture.
    Mesh& NewMesh(uint32_t vertexCount, const std::vector<uint16_t>& triangles)
    {
        auto* mesh = static_cast<Mesh*>(
            ClassRegistry::Produce(Mesh::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        // The fixture owns the mesh from here on, so a test must not delete what NewMesh returns:
        // TearDown would delete it again.
        m_Meshes.push_back(mesh);
        std::vector<Vector3f> positions(vertexCount);
        // The first three vertices are (0, 0, 0), (1, 1, 0) and (2, 0, 0); the expected positions
        // of the pivot test are worked out from them.
        for (uint32_t v = 0; v < vertexCount; ++v)
            positions[v] = Vector3f(float(v % 3), float(v % 2), 0);
        mesh->SetVertices(positions.data(), vertexCount);
        EXPECT_TRUE(mesh->SetIndices(triangles.data(), static_cast<uint32_t>(triangles.size()), 0, kPrimitiveTriangles,
                                     true, false));
        return *mesh;
    }

    // The renderer's mesh particles as its render job builds them, with the draw info and indices.
    std::vector<uint8_t> BuildMeshVertices(ParticleSystemRenderer& renderer, const Vector3f& pivot,
                                           MeshParticleDrawInfo& info, std::vector<uint16_t>& indices)
    {
        // The order matters: the draw info is built from the cached meshes and gives the sizes for
        // both arrays, and its mesh data must be held until BuildMeshParticles has run. After the
        // release the caller still reads the stride and the totals from info.
        renderer.RebuildMeshCache();
        MeshParticleDrawInfo::Build(renderer, info, *renderer.GetParticleSystem());
        const ParticleBuffer& buffer = renderer.GetParticleSystem()->GetMainBuffer();
        ParticleRenderParams params;
        ParticleRenderValues values;
        values.Allocate(buffer.GetParticleCount(), false);
        // Default render data is passed, so the values come from the buffer without a module set
        // up to change size or colour.
        EvaluateParticleRenderModules(ParticleRenderData(), buffer, values);
        // The totals cover the copies for the whole system: two particles of a mesh with 3
        // vertices at a stride of 16 take 6 x 16 = 96 bytes.
        std::vector<uint8_t> vertices(size_t(info.GetVertexTotal()) * info.stride);
        indices.assign(info.GetIndexTotal(), 0);
        BuildMeshParticles(params, info, buffer, values, pivot, vertices.data(), indices.data());
        values.Free();
        info.ReleaseMeshData();
        return vertices;
    }

    void TearDown() override
    {
        // The base fixture is torn down first and the meshes follow, since its renderers may still
        // refer to them in their caches.
        ParticleFrameUpdateTest::TearDown();
        for (Mesh* mesh : m_Meshes)
            DeleteObjectImmediately(mesh);
        SetScreenManager(m_PreviousScreen);
    }

    void Prepare(std::vector<BaseRenderer*> renderers)
    {
        ParticleSystemRenderer::PrepareForCamera(renderers.data(), renderers.size(), *m_Camera);
    }

    // The draw calls RenderMultiple makes for the renderers.
    std::vector<RecordingGfxDevice::Call> Draw(std::vector<ParticleSystemRenderer*> renderers)
    {
        // The device keeps recording for the whole test. Remembering the count first limits the
        // result to the calls made by this RenderMultiple.
        const size_t before = m_Device.GetCalls().size();
        ShaderChannelAssignments channels{};
        channels.sourceMask = kParticleVertexChannels;
        ParticleSystemRenderer::RenderMultiple(renderers.data(), renderers.size(), channels);
        std::vector<RecordingGfxDevice::Call> draws;
        for (size_t i = before; i < m_Device.GetCalls().size(); ++i)
            if (m_Device.GetCalls()[i].kind == RecordingGfxDevice::CallKind::kDrawBuffers)
                draws.push_back(m_Device.GetCalls()[i]);
        // The calls are returned as copies, so their ranges and bytes stay readable after the
        // device records more.
        return draws;
    }

    std::vector<Mesh*> m_Meshes;
    kestrum::test::FixedScreen m_Screen{128, 128};
    ScreenManager* m_PreviousScreen = nullptr;
    Kestrum::GameObject* m_CameraObject = nullptr;
    Camera* m_Camera = nullptr;
};

TEST_F(ParticleRendererTest, ConsistencyKeepsTheSizeLimitsOrderedAndTheNormalDirectionInRange)
{
    // In the second row the maximum of 0.2 lies below the minimum of 0.3 and is raised to it; the
    // minimum wins. The NAN row needs care in the code under test, because a NaN fails every
    // ordered comparison and would slip through a plain "less than 0" check.
    const struct
    {
        float minSize, maxSize, normal;
        float expectedMin, expectedMax, expectedNormal;
    } cases[] = {{-0.1f, 0.05f, 1.7f, 0.0f, 0.05f, 1.0f},
                 {0.3f, 0.2f, -2.0f, 0.3f, 0.3f, 0.0f},
                 {0.1f, 0.5f, 0.4f, 0.1f, 0.5f, 0.4f},
                 {NAN, 0.5f, 0.5f, 0.0f, 0.5f, 0.5f}};
    ParticleSystemRenderer& renderer = NewRenderedSystem(0);
    for (const auto& c : cases)
    {
        // GetSettings gives a reference into the renderer, so CheckConsistency corrects the very
        // values that are read back below.
        ParticleRenderSettings& settings = renderer.GetSettings();
        settings.minParticleSize = c.minSize;
        settings.maxParticleSize = c.maxSize;
        settings.normalDirection = c.normal;
        renderer.CheckConsistency();
        EXPECT_EQ(settings.minParticleSize, c.expectedMin) << c.minSize;
        EXPECT_EQ(settings.maxParticleSize, c.expectedMax) << c.maxSize;
        EXPECT_EQ(settings.normalDirection, c.expectedNormal) << c.normal;
    }
    renderer.Reset();
    EXPECT_EQ(renderer.GetSettings().maxParticleSize, 0.5f);
    EXPECT_EQ(renderer.GetSettings().lengthScale, 2.0f);
    EXPECT_EQ(renderer.GetSettings().normalDirection, 1.0f);
}

TEST_F(ParticleRendererTest, TheMeshCacheTakesUsableMeshesInOrderAndForgetsADeletedOneEverywhere)
{
    ParticleSystemRenderer& renderer = NewRenderedSystem(0);
    // Made without an owner because the test itself deletes this mesh half way through; the list
    // mesh stays with its Produced holder.
    auto* strip =
        static_cast<Mesh*>(ClassRegistry::Produce(Mesh::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    const std::vector<Vector3f> positions(5, Vector3f(1, 2, 2));
    strip->SetVertices(positions.data(), 5);
    // The strip holds four triangles: 0 1 2, then 1 2 3, which is turned to 2 1 3 to keep its
    // winding, then two that repeat vertex 3 and have no area. The cache must keep the first two,
    // six indices in all.
    const uint16_t stripIndices[] = {0, 1, 2, 3, 3, 4};
    ASSERT_TRUE(strip->SetIndices(stripIndices, 6, 0, kPrimitiveTriangleStrip, true, false));
    Produced<Mesh> list;
    list->SetVertices(positions.data(), 5);
    const uint16_t listIndices[] = {0, 1, 2, 2, 3, 4};
    ASSERT_TRUE(list->SetIndices(listIndices, 6, 0, kPrimitiveTriangles, true, false));

    // Reference 0 stays empty. The cache closes that gap, so reference 1 becomes entry 0: an index
    // into the cache is not an index into the references.
    renderer.GetMeshReference(1).SetInstanceID(strip->GetInstanceID());
    renderer.GetMeshReference(2).SetInstanceID(list->GetInstanceID());
    renderer.GetMeshReference(3).SetInstanceID(strip->GetInstanceID());
    renderer.RebuildMeshCache();
    EXPECT_EQ(renderer.GetCachedMesh(0), strip) << "the null first reference leaves no hole";
    EXPECT_EQ(renderer.GetCachedMesh(1), list.object);
    EXPECT_EQ(renderer.GetCachedMesh(2), strip);
    EXPECT_EQ(renderer.GetCachedMesh(3), nullptr);
    const dynamic_array<uint16_t>& triangles = renderer.GetCachedTriangles(0);
    EXPECT_EQ(std::vector<uint16_t>(triangles.begin(), triangles.end()), (std::vector<uint16_t>{0, 1, 2, 2, 1, 3}));
    EXPECT_EQ(renderer.GetCachedTriangles(1).size(), 6u);
    EXPECT_FLOAT_EQ(renderer.GetMaxMeshExtent(), 0.0f) << "five equal points have no extent";

    // Deleting the mesh must reach the renderer without another RebuildMeshCache. The entries are
    // cleared where they stand and not closed up, so the list mesh keeps index 1.
    DeleteObjectImmediately(strip);
    EXPECT_EQ(renderer.GetCachedMesh(0), nullptr);
    EXPECT_EQ(renderer.GetCachedMesh(1), list.object);
    EXPECT_EQ(renderer.GetCachedMesh(2), nullptr) << "both entries of the deleted mesh are cleared";
    EXPECT_TRUE(renderer.GetCachedTriangles(2).empty());
}

TEST_F(ParticleRendererTest, TheBoundsOfASystemAwayFromTheOriginAreWhereItsParticlesAre)
{
    ParticleSystemRenderer& renderer = NewRenderedSystem(0, 10.0f);
    // The box is centred one unit up, so a transform applied or left out shows in x while y stays
    // 1 in both checks.
    renderer.SetLocalAABB(AABB(Vector3f(0, 1, 0), Vector3f(0.5f, 0.5f, 0.5f)));
    renderer.SetTransformDirty();
    renderer.UpdateTransformInfo();
    AABB world;
    renderer.GetWorldAABB(world);
    EXPECT_EQ(world.m_Center, Vector3f(10, 1, 0)) << "particles moving with the emitter";
    renderer.GetParticleSystem()->GetReadOnlyState().moveWithTransform = 0;
    // SetTransformDirty is not called a second time: the update has to take up the changed
    // simulation space by itself.
    renderer.UpdateTransformInfo();
    renderer.GetWorldAABB(world);
    EXPECT_EQ(world.m_Center, Vector3f(0, 1, 0)) << "world-space particles: the bounds as handed over";
}

// Particles that move with their emitter are drawn, and bounded, through the emitter's matrix: a
// parent's scale of 3 and the system's own scale of 2 reach them as the scaling mode says.
TEST_F(ParticleRendererTest, ParticlesUnderAScaledParentAreDrawnAndBoundedAsTheScalingModeSays)
{
    // Mode 0 multiplies the parent's 3 by the system's own 2 to give 6, mode 1 takes the system's
    // 2 alone, and mode 2 ignores both.
    const struct
    {
        int32_t scalingMode;
        float scale;
    } cases[] = {{0, 6.0f}, {1, 2.0f}, {2, 1.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.scalingMode);
        Kestrum::GameObject* parent = kestrum::test::NewGameObject("Scaled Parent");
        m_Roots.push_back(parent);
        kestrum::test::TransformOf(*parent).SetLocalScale(Vector3f(3, 3, 3));
        ParticleSystemRenderer& renderer = NewRenderedSystem(4);
        ParticleSystem& system = *renderer.GetParticleSystem();
        system.GetReadOnlyState().scalingMode = c.scalingMode;
        Transform& transform = *system.GetGameObjectPtr()->GetTransform();
        transform.SetParent(&kestrum::test::TransformOf(*parent), false);
        // The parent's hierarchy takes the system with it.
        m_Roots.erase(std::find(m_Roots.begin(), m_Roots.end(), system.GetGameObjectPtr()));
        transform.SetLocalScale(Vector3f(2, 2, 2));

        // The last particle one unit along the emitter's x axis: its quad's corners lie around x =
        // the scale that reaches the particles.
        system.GetMainBuffer().position[3] = Vector3f(1, 0, 0);
        Prepare({&renderer});
        const std::vector<RecordingGfxDevice::Call> draws = Draw({&renderer});
        ASSERT_EQ(draws.size(), 1u);
        ASSERT_GE(draws[0].vertexBytes.size(), 16 * sizeof(ParticleVertex));
        // Four particles give 16 vertices, so 12 to 15 are the last one's corners. Their mean
        // cancels the half-widths of the quad and leaves the centre, which is 1 times the scale.
        float centre = 0.0f;
        for (size_t corner = 12; corner < 16; ++corner)
        {
            ParticleVertex vertex;
            std::memcpy(&vertex, draws[0].vertexBytes.data() + corner * sizeof(ParticleVertex), sizeof(vertex));
            centre += vertex.position.x * 0.25f;
        }
        EXPECT_NEAR(centre, c.scale, 1e-4f);

        renderer.SetLocalAABB(AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)));
        renderer.SetTransformDirty();
        renderer.UpdateTransformInfo();
        AABB world;
        renderer.GetWorldAABB(world);
        // The box's half-width of 0.5 is scaled by the same factor, so mode 0 must give 3. Drawing
        // and bounds would disagree if they used different matrices.
        EXPECT_NEAR(world.m_Extent.x, 0.5f * c.scale, 1e-5f);
    }
}

// A billboard's corners take the emitter scale its system's last update left, its y and z swapped:
// a quad of size 1 at the origin under an emitter scale of (2, 3, 4) reaches 1 to the side and 2 up.
TEST_F(ParticleRendererTest, BillboardCornersTakeTheEmitterScaleWithItsYAndZSwapped)
{
    ParticleSystemRenderer& renderer = NewRenderedSystem(1);
    renderer.GetParticleSystem()->GetState().emitterScale = Vector3f(2, 3, 4);
    Prepare({&renderer});
    const std::vector<RecordingGfxDevice::Call> draws = Draw({&renderer});
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_GE(draws[0].vertexBytes.size(), sizeof(ParticleVertex));
    // The first vertex is the upper left corner: x = -0.5 x 2 = -1 and y = 0.5 x 4 = 2. Without
    // the swap y would be 1.5.
    ParticleVertex upperLeft;
    std::memcpy(&upperLeft, draws[0].vertexBytes.data(), sizeof(upperLeft));
    EXPECT_NEAR(upperLeft.position.x, -1.0f, 1e-5f);
    EXPECT_NEAR(upperLeft.position.y, 2.0f, 1e-5f);
}

TEST_F(ParticleRendererTest, ManyParticlesDrawInBlocksOfSixteenThousandFromOneIndexPattern)
{
    ParticleSystemRenderer& renderer = NewRenderedSystem(20000);
    // Fences are compared with this count and not with 0, as earlier work on the device may have
    // recorded some.
    const size_t fences = CountDeviceCalls(RecordingGfxDevice::CallKind::kInsertCPUFence);
    Prepare({&renderer});
    EXPECT_EQ(CountDeviceCalls(RecordingGfxDevice::CallKind::kInsertCPUFence), fences + 1);
    EXPECT_EQ(renderer.GetDrawRecord().particleCount, 20000u);
    EXPECT_EQ(renderer.GetDrawRecord().firstVertexByte, 0u);
    const std::vector<RecordingGfxDevice::Call> draws = Draw({&renderer});
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0].ranges.size(), 2u);
    // A block holds 16384 quads: 4 x 16384 = 65536 vertices, as many as a 16-bit index can tell
    // apart, and 6 x 16384 = 98304 indices. The remaining 20000 - 16384 = 3616 particles form the
    // second block.
    EXPECT_EQ(draws[0].ranges[0].vertexCount, 65536u);
    EXPECT_EQ(draws[0].ranges[0].indexCount, 98304u);
    EXPECT_EQ(draws[0].ranges[1].vertexCount, 4u * 3616u);
    EXPECT_EQ(draws[0].ranges[1].indexCount, 6u * 3616u);
    EXPECT_EQ(draws[0].ranges[1].firstIndexByte, draws[0].ranges[0].firstIndexByte)
        << "both blocks read the one quad pattern";
    // The index pattern the index-only job wrote: two triangles per quad.
    ASSERT_GE(draws[0].indexBytes.size(), 12u * 16384u);
    // firstIndexByte counts bytes and an index takes two, hence the division by 2.
    const uint16_t* indices =
        reinterpret_cast<const uint16_t*>(draws[0].indexBytes.data()) + draws[0].ranges[0].firstIndexByte / 2;
    // The second quad: the corners 0 1 2 0 2 3 moved up by 4.
    const uint16_t expected[] = {4, 5, 6, 4, 6, 7};
    EXPECT_EQ(std::memcmp(indices + 6, expected, sizeof(expected)), 0);
    // The last index of the last quad in a block is 65535, the largest value that 16 bits hold. A
    // block one quad longer would wrap.
    EXPECT_EQ(indices[6 * 16383 + 5], 4 * 16383 + 3);
}

TEST_F(ParticleRendererTest, RenderersFollowEachOtherInTheChunkAndAFramesGeometryIsReusedPerCamera)
{
    ParticleSystemRenderer& ten = NewRenderedSystem(10);
    ParticleSystemRenderer& five = NewRenderedSystem(5, 2.0f);
    ParticleSystemRenderer& none = NewRenderedSystem(0);
    const size_t fences = CountDeviceCalls(RecordingGfxDevice::CallKind::kInsertCPUFence);
    // The empty renderer stands between the others to show that it takes no bytes and no range,
    // and does not split the draw.
    Prepare({&ten, &none, &five});
    EXPECT_EQ(ten.GetDrawRecord().firstVertexByte, 0u);
    // Ten particles make 40 vertices, so the second system starts 40 x 52 = 2080 bytes into the
    // chunk.
    EXPECT_EQ(five.GetDrawRecord().firstVertexByte, 2080u);
    EXPECT_EQ(none.GetDrawRecord().particleCount, 0u);
    std::vector<RecordingGfxDevice::Call> draws = Draw({&ten, &none, &five});
    ASSERT_EQ(draws.size(), 1u) << "one chunk, one draw";
    ASSERT_EQ(draws[0].ranges.size(), 2u);
    EXPECT_EQ(draws[0].ranges[0].indexCount, 60u);
    EXPECT_EQ(draws[0].ranges[1].indexCount, 30u);
    // The second system's first corner, written at byte 2080 of the chunk: its upper left.
    ASSERT_GE(draws[0].vertexBytes.size(), 2080u + sizeof(ParticleVertex));
    ParticleVertex corner;
    std::memcpy(&corner, draws[0].vertexBytes.data() + 2080, sizeof(corner));
    // The second system stands at x = 2 and its first particle has size 1, so the left edge is at
    // 2 - 0.5 = 1.5.
    EXPECT_NEAR(corner.position.x, 1.5f, 1e-5f);
    EXPECT_NEAR(corner.position.y, 0.5f, 1e-5f);

    // The same camera again: nothing scheduled, no fence. Another culling mask rebuilds.
    Prepare({&ten, &five});
    EXPECT_EQ(CountDeviceCalls(RecordingGfxDevice::CallKind::kInsertCPUFence), fences + 1);
    // The culling mask takes part in deciding whether geometry can be reused, so changing it makes
    // the same camera in the same frame count as a new view.
    m_Camera->SetCullingMask(1);
    Prepare({&five});
    EXPECT_EQ(CountDeviceCalls(RecordingGfxDevice::CallKind::kInsertCPUFence), fences + 2);
    EXPECT_EQ(five.GetDrawRecord().firstVertexByte, 0u);
    // Renderers of two preparations sit in two chunks: one draw each, from its own vertices.
    draws = Draw({&ten, &five});
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].ranges[0].indexCount, 60u);
    EXPECT_EQ(draws[1].ranges[0].indexCount, 30u);
    // The range's firstVertex is turned into a byte offset, because the renderer's vertices need
    // not begin at the start of the recorded bytes.
    std::memcpy(&corner, draws[1].vertexBytes.data() + draws[1].ranges[0].firstVertex * sizeof(ParticleVertex),
                sizeof(corner));
    EXPECT_NEAR(corner.position.x, 1.5f, 1e-5f);
}

// The render loop queues consecutive particle draws of one pass state in its batch renderer: the run
// is prepared for the current camera and drawn as one draw with a range per renderer; a mesh
// renderer in the run is drawn in its place, between the others.
TEST_F(ParticleRendererTest, ARunQueuedByTheBatchRendererDrawsAsOneDrawInItsOrder)
{
    Mesh& wedge = NewMesh(3, {0, 1, 2});
    // The camera manager is global. The test creates one only if there is none and destroys only
    // what it created, and the current camera is put back before that, since m_Camera belongs to
    // this fixture.
    const bool ownManager = GetCameraManager() == nullptr;
    if (ownManager)
        CreateCameraManager();
    CameraManager& cameras = *GetCameraManager();
    Camera* previous = cameras.GetCurrentCamera();
    cameras.SetCurrentCamera(m_Camera);
    ShaderChannelAssignments channels{};
    channels.sourceMask = kParticleVertexChannels;
    const struct
    {
        const char* name;
        bool meshBetween;
        // Per draw, the index count of each range.
        std::vector<std::vector<uint32_t>> draws;
    } cases[] = {
        {"billboards", false, {{60, 30}}},
        {"a mesh renderer between", true, {{60}, {9}, {30}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<ParticleSystemRenderer*> run = {&NewRenderedSystem(10)};
        if (c.meshBetween)
        {
            ParticleSystemRenderer& mesh = NewRenderedSystem(3);
            mesh.GetSettings().renderMode = kParticleRenderMeshParticles;
            mesh.GetMeshReference(0).SetInstanceID(wedge.GetInstanceID());
            mesh.RebuildMeshCache();
            run.push_back(&mesh);
        }
        run.push_back(&NewRenderedSystem(5, 2.0f));
        const size_t before = m_Device.GetCalls().size();
        {
            BatchRenderer batch;
            for (ParticleSystemRenderer* renderer : run)
            {
                // The node lives for one turn of the loop and is gone before Flush, so the batch
                // cannot rely on its address. The renderers and the channels outlive the flush.
                VisibleNode node;
                node.worldMatrix.SetIdentity();
                node.renderer = renderer;
                batch.Add(*renderer, node, 0, &channels);
            }
            batch.Flush();
        }
        std::vector<std::vector<uint32_t>> draws;
        for (size_t i = before; i < m_Device.GetCalls().size(); ++i)
        {
            const RecordingGfxDevice::Call& call = m_Device.GetCalls()[i];
            if (call.kind != RecordingGfxDevice::CallKind::kDrawBuffers)
                continue;
            draws.emplace_back();
            for (const auto& range : call.ranges)
                draws.back().push_back(range.indexCount);
        }
        // Comparing the nested lists checks the number of draws, how the ranges are grouped and
        // their order at once.
        EXPECT_EQ(draws, c.draws);
    }
    cameras.SetCurrentCamera(previous);
    if (ownManager)
        DestroyCameraManager();
}

TEST_F(ParticleRendererTest, ARenderModeWithoutQuadsAndARendererWithoutASystemDrawNothing)
{
    ParticleSystemRenderer& odd = NewRenderedSystem(8);
    // A mode that produces no quads must be turned away before a job is scheduled or a buffer
    // reference is taken, even though the system has eight particles.
    odd.GetSettings().renderMode = 7;
    const size_t fences = CountDeviceCalls(RecordingGfxDevice::CallKind::kInsertCPUFence);
    Prepare({&odd});
    EXPECT_EQ(odd.GetDrawRecord().particleCount, 0u);
    EXPECT_TRUE(Draw({&odd}).empty());
    EXPECT_EQ(CountDeviceCalls(RecordingGfxDevice::CallKind::kInsertCPUFence), fences) << "no job, no fence";
    // The one reference left is the system's own. A higher count would mean that the renderer took
    // the buffer and did not let go of it.
    EXPECT_EQ(odd.GetParticleSystem()->GetMainBuffer().refCount, 1) << "no reference left behind";

    Kestrum::GameObject* bare = kestrum::test::NewGameObject("Bare");
    m_Roots.push_back(bare);
    auto* alone = AddNewComponent<ParticleSystemRenderer>(*bare);
    Prepare({alone});
    EXPECT_EQ(alone->GetDrawRecord().particleCount, 0u);
    // The update is called by hand so that a renderer without a system can take itself off the
    // list of per-frame updates.
    alone->UpdateRenderer();
    EXPECT_FALSE(alone->IsQueuedForSceneUpdate()) << "it leaves the per-frame renderer update";
    EXPECT_FALSE(alone->IsRenderable());
}

TEST_F(ParticleRendererTest, TheJobsGiveTheirBufferReferencesBackAndTheSortReordersTheSystemsOwnBuffer)
{
    ParticleSystemRenderer& renderer = NewRenderedSystem(100);
    ParticleSystem& system = *renderer.GetParticleSystem();
    Prepare({&renderer});
    EXPECT_EQ(system.GetMainBuffer().refCount, 1) << "the jobs ran and let go";
    // The sort reordered the system's own buffer: farthest from the camera at z = -10 first.
    renderer.GetSettings().sortMode = 1;
    // The camera at z = -10 is 5 away from the first particle and 50 from the last, with the
    // others about 10 away at z = 0. Sorting must therefore exchange the two ends.
    system.GetMainBuffer().position[0] = Vector3f(0, 0, -5);
    system.GetMainBuffer().position[99] = Vector3f(0, 0, 40);
    // Without a new frame the geometry prepared above would be reused for this camera, and no sort
    // would run.
    AdvanceDynamicVBOFrame();
    Prepare({&renderer});
    EXPECT_EQ(system.GetMainBuffer().position[0].z, 40.0f);
    EXPECT_EQ(system.GetMainBuffer().position[99].z, -5.0f);
}

std::vector<uint16_t> BoxTriangles()
{
    std::vector<uint16_t> triangles;
    // Four vertices belong to each face, so the pattern moves on by 4: face 1 gives 4 5 6 4 6 7.
    // In all 36 indices over 24 vertices.
    for (uint16_t face = 0; face < 6; ++face)
        for (const uint16_t corner : {0, 1, 2, 0, 2, 3})
            triangles.push_back(static_cast<uint16_t>(4 * face + corner));
    return triangles;
}

TEST_F(ParticleRendererTest, MeshParticlesAreCutIntoChunksThatSixteenBitIndicesReach)
{
    const struct
    {
        uint32_t vertices;
        size_t particles;
        uint16_t chunks;
        // The lists hold running ends per chunk. In the first row 1365 boxes make 32760 vertices
        // and 49140 indices, and the other 635 bring the totals to 48000 and 72000.
        std::vector<uint32_t> firstParticle, vertexEnd, indexEnd;
        bool logged;
    } cases[] = {
        {24, 2000, 2, {1365, 2000}, {32760, 48000}, {49140, 72000}, false},
        {40000, 7, 8, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 40000, 80000, 120000, 160000, 200000, 240000, 280000}, {}, false},
        {40000, 9, 8, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 40000, 80000, 120000, 160000, 200000, 240000, 280000}, {}, true},
    };
    for (const auto& c : cases)
    {
        std::vector<uint16_t> triangles = c.vertices == 24 ? BoxTriangles() : std::vector<uint16_t>{0, 1, 2};
        Mesh& mesh = NewMesh(c.vertices, triangles);
        ParticleSystemRenderer& renderer = NewRenderedSystem(c.particles);
        renderer.GetMeshReference(0).SetInstanceID(mesh.GetInstanceID());
        renderer.RebuildMeshCache();
        // The recorder is created after the mesh and the renderer, so it counts only what is
        // logged from Build onwards.
        LogEntryRecorder log;
        MeshParticleDrawInfo info;
        MeshParticleDrawInfo::Build(renderer, info, *renderer.GetParticleSystem());
        EXPECT_EQ(info.meshCount, 1);
        ASSERT_EQ(info.chunkCount, c.chunks) << c.vertices << " x " << c.particles;
        for (size_t j = 0; j < c.firstParticle.size(); ++j)
        {
            EXPECT_EQ(info.chunkFirstParticle[j], c.firstParticle[j]) << j;
            EXPECT_EQ(info.chunkVertexEnd[j], c.vertexEnd[j]) << j;
            // An empty list means that the row does not check the index ends.
            if (!c.indexEnd.empty())
            {
                EXPECT_EQ(info.chunkIndexEnd[j], c.indexEnd[j]) << j;
            }
        }
        EXPECT_EQ(log.Count(), c.logged ? 1 : 0) << c.vertices << " x " << c.particles;
        EXPECT_EQ(info.normalTangentMask, 0u);
        EXPECT_EQ(info.channelMask, 5u) << "position and colour";
        // Twelve bytes of position and four of colour.
        EXPECT_EQ(info.stride, 16u);
        info.ReleaseMeshData();
    }
}

TEST_F(ParticleRendererTest, AMeshParticleIsTheMeshMovedByThePivotScaledAndTintedByTheParticle)
{
    Mesh& mesh = NewMesh(3, {0, 1, 2});
    const ColorRGBA32 meshColors[3] = {{255, 128, 0, 255}, {255, 128, 0, 255}, {255, 128, 0, 255}};
    mesh.SetColors32(meshColors, 3);
    ParticleSystemRenderer& renderer = NewRenderedSystem(2);
    ParticleBuffer& buffer = renderer.GetParticleSystem()->GetMainBuffer();
    buffer.position[1] = Vector3f(10, 0, 0);
    // At size 2 vertex 1 of the mesh, (1, 1, 0), lands at (2, 2) in x and y. Vertex 5 is vertex 2
    // of the second copy: 2 x 2 + 10 = 14.
    buffer.size[0] = buffer.size[1] = 2.0f;
    // Mesh and particle colour are multiplied: the white particle leaves the mesh's 255, 128, 0
    // alone, and its alpha of 128 replaces the mesh's full one.
    buffer.color[0] = buffer.color[1] = ColorRGBA32(255, 255, 255, 128);
    renderer.GetMeshReference(0).SetInstanceID(mesh.GetInstanceID());
    MeshParticleDrawInfo info;
    std::vector<uint16_t> indices;
    const std::vector<uint8_t> vertices = BuildMeshVertices(renderer, Vector3f(0, 1, 0), info, indices);
    ASSERT_EQ(info.stride, 16u);
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 1, 2, 3, 4, 5})) << "each copy's indices follow the last";
    const struct
    {
        size_t vertex;
        Vector3f position;
    } expected[] = {{0, {0, 0, 4}}, {1, {2, 2, 4}}, {5, {14, 0, 4}}};
    for (const auto& e : expected)
    {
        Vector3f position;
        ColorRGBA32 color;
        std::memcpy(&position, &vertices[e.vertex * info.stride], sizeof(position));
        // The colour follows the three floats of the position, at byte 12 of the vertex.
        std::memcpy(&color, &vertices[e.vertex * info.stride + 12], sizeof(color));
        EXPECT_EQ(position, e.position) << "the pivot's y goes 2 x 2 along the mesh's +z: vertex " << e.vertex;
        EXPECT_EQ(color.r, 255);
        EXPECT_EQ(color.g, 128);
        EXPECT_EQ(color.b, 0);
        EXPECT_EQ(color.a, 128);
    }
}

// A turned particle's mesh stays a rigid copy around the particle: every corner of a unit box of
// size 2 lies sqrt(3) from its position, whatever the rotation and its axis.
TEST_F(ParticleRendererTest, ATurnedMeshParticleKeepsItsCornersWithinItsSizeAroundItsPosition)
{
    std::vector<Vector3f> corners;
    // Each bit of c picks the sign of one axis, so corner 0 has three negative coordinates and
    // corner 7 three positive ones: they are the opposite ends of a diagonal.
    for (int c = 0; c < 8; ++c)
        corners.emplace_back(c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f);
    std::vector<uint16_t> triangles{0, 1, 2, 4, 5, 6};
    auto* box =
        static_cast<Mesh*>(ClassRegistry::Produce(Mesh::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    m_Meshes.push_back(box);
    box->SetVertices(corners.data(), 8);
    ASSERT_TRUE(box->SetIndices(triangles.data(), 6, 0, kPrimitiveTriangles, true, false));
    // The zero axis has no direction to normalise and must still give a rigid copy instead of
    // collapsed or NaN corners. The slanted axis is not of unit length, and the angle of 400
    // checks that many turns do not distort the box.
    const struct
    {
        const char* name;
        float rotation;
        bool threeAxes;
        Vector3f axis;
    } cases[] = {
        {"about the default axis", 1.0f, false, {0, 1, 0}}, {"about a slanted axis", 2.5f, false, {1, 2, 3}},
        {"about a zero axis", 1.0f, false, {0, 0, 0}},      {"on three axes", 1.0f, true, {0, 0, 0}},
        {"many turns", 400.0f, false, {0, 0, 1}},
    };
    for (const auto& c : cases)
    {
        ParticleSystemRenderer& renderer = NewRenderedSystem(1);
        ParticleBuffer& buffer = renderer.GetParticleSystem()->GetMainBuffer();
        buffer.position[0] = Vector3f(3, -2, 5);
        buffer.size[0] = 2.0f;
        buffer.rotation[0] = c.rotation;
        // A particle turns either on three axes or by one angle about an axis, and each way has
        // arrays of its own. They have to be enabled before they are written.
        if (c.threeAxes)
        {
            buffer.Enable3DRotation();
            buffer.rotationX[0] = 0.7f;
            buffer.rotationY[0] = -1.3f;
        }
        else
        {
            buffer.EnableAxisOfRotation();
            buffer.axisOfRotation[0] = c.axis;
        }
        renderer.GetMeshReference(0).SetInstanceID(box->GetInstanceID());
        MeshParticleDrawInfo info;
        std::vector<uint16_t> indices;
        const std::vector<uint8_t> vertices = BuildMeshVertices(renderer, Vector3f(0, 0, 0), info, indices);
        ASSERT_EQ(info.GetVertexTotal(), 8u) << c.name;
        for (uint32_t v = 0; v < 8; ++v)
        {
            Vector3f position;
            std::memcpy(&position, &vertices[v * info.stride], sizeof(position));
            // The half-diagonal of a unit box is sqrt(3) / 2; size 2 doubles it to sqrt(3).
            EXPECT_NEAR(Magnitude(position - buffer.position[0]), std::sqrt(3.0f), 1e-4f) << c.name << ": " << v;
        }
        // The distances alone would also hold if the corners had run together at one point of the
        // sphere. The full diagonal of 2 x sqrt(3) rules that out.
        Vector3f first, opposite;
        std::memcpy(&first, &vertices[0], sizeof(first));
        std::memcpy(&opposite, &vertices[7 * info.stride], sizeof(opposite));
        EXPECT_NEAR(Magnitude(opposite - first), 2.0f * std::sqrt(3.0f), 1e-4f) << c.name << ": the diagonal";
    }
}

TEST_F(ParticleRendererTest, MeshRenderersDrawChunkByChunkAndTwoMeshesShareTheParticlesBySeed)
{
    Mesh& box = NewMesh(24, BoxTriangles());
    Mesh& wedge = NewMesh(3, {0, 1, 2});
    ParticleSystemRenderer& renderer = NewRenderedSystem(2000);
    renderer.GetSettings().renderMode = kParticleRenderMeshParticles;
    renderer.GetMeshReference(0).SetInstanceID(box.GetInstanceID());
    renderer.RebuildMeshCache();
    Prepare({&renderer});
    std::vector<RecordingGfxDevice::Call> draws = Draw({&renderer});
    // The chunks are those of the box row above: 1365 x 24 = 32760 vertices in the first draw, and
    // 635 x 24 = 15240 vertices with 635 x 36 = 22860 indices in the second.
    ASSERT_EQ(draws.size(), 2u) << "two chunks";
    EXPECT_EQ(draws[0].ranges[0].vertexCount, 32760u);
    EXPECT_EQ(draws[0].ranges[0].indexCount, 49140u);
    EXPECT_EQ(draws[1].ranges[0].vertexCount, 15240u);
    EXPECT_EQ(draws[1].ranges[0].indexCount, 22860u);
    EXPECT_EQ(renderer.GetParticleSystem()->GetMainBuffer().refCount, 1);

    renderer.GetMeshReference(1).SetInstanceID(wedge.GetInstanceID());
    renderer.RebuildMeshCache();
    size_t boxes = 0;
    // These are the very seeds NewRenderedSystem wrote, so the loop repeats the choice that Build
    // makes for the 2000 particles.
    for (uint32_t seed = 0; seed < 2000; ++seed)
    {
        const int chosen = ChooseParticleMesh(seed, 2);
        ASSERT_TRUE(chosen == 0 || chosen == 1);
        boxes += chosen == 0 ? 1 : 0;
    }
    // The share need not be exact: between 800 and 1200 of 2000 is taken as an even split between
    // the two meshes.
    EXPECT_GT(boxes, 800u);
    EXPECT_LT(boxes, 1200u);
    EXPECT_EQ(ChooseParticleMesh(12345, 1), 0);
    MeshParticleDrawInfo info;
    MeshParticleDrawInfo::Build(renderer, info, *renderer.GetParticleSystem());
    EXPECT_EQ(info.meshCount, 2);
    // Each particle adds the vertices of its own mesh, 24 or 3, so the total agrees only if Build
    // picked the same mesh per seed as the loop did. With 1000 boxes it would be 27000.
    EXPECT_EQ(info.GetVertexTotal(), 24u * boxes + 3u * (2000u - boxes));
    info.ReleaseMeshData();

    // Without a first mesh nothing is drawn and no job is made.
    renderer.GetMeshReference(0).SetInstanceID(0);
    renderer.GetMeshReference(1).SetInstanceID(0);
    renderer.RebuildMeshCache();
    // A new frame is needed here too, or the draw record of the first preparation would be reused
    // although the meshes are gone.
    AdvanceDynamicVBOFrame();
    Prepare({&renderer});
    EXPECT_EQ(renderer.GetDrawRecord().particleCount, 0u);
    EXPECT_TRUE(Draw({&renderer}).empty());
}

TEST_F(ParticleRendererTest, ADeviceThatDrawsQuadsGetsNoIndexPatternAndAQuadChunk)
{
    GraphicsCapabilities& caps = GetGraphicsCaps();
    const bool before = caps.hasNativeQuads;
    caps.hasNativeQuads = true;
    ParticleSystemRenderer& renderer = NewRenderedSystem(10);
    Prepare({&renderer});
    const std::vector<RecordingGfxDevice::Call> draws = Draw({&renderer});
    // The capabilities are global, so the old value returns before the first ASSERT: a failed
    // ASSERT leaves the test at once and would otherwise pass native quads on to later tests.
    caps.hasNativeQuads = before;
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0].ranges.size(), 1u);
    EXPECT_EQ(draws[0].ranges[0].topology, 2) << "quads";
    // Ten quads of four corners, drawn straight from the vertices.
    EXPECT_EQ(draws[0].ranges[0].vertexCount, 40u);
    EXPECT_TRUE(draws[0].indexBytes.empty()) << "no index-only job ran";
}
}

/*
 * Runs the drawing helpers against a recording device and checks what reached it: the ranges
 * drawn, the clears counted, the vertex bytes sent or the matrices and viewport left set. The
 * fixture installs its own device and saves the global graphics capabilities, which tests change
 * freely to choose a helper's path; both are put back after each test. Recorded calls pile up
 * during a test, so a loop over cases must clear them before each draw, while other tests rely on
 * the growing total. The mesh tests share one seven-vertex mesh whose sub-meshes differ in
 * topology.
 */
#include "Runtime/Rendering/Textures/GraphicsHelper.h"

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/Formats/MeshVertexFormat.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/ImmediateModeDrawer.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace kestrum::test;
typedef RecordingGfxDevice::CallKind CallKind;

namespace
{
// Counts the device clears.
class ClearCountingDevice : public RecordingGfxDevice
{
public:
    // The clear is counted and not passed on, so clears do not show up among the recorded calls.
    void Clear(uint32_t, const ColorRGBAf&, float, uint32_t) override { ++clears; }
    // The arguments are stored as plain integers, so that a test can compare a whole draw with a
    // list such as {1, 5, 16}.
    void DrawNullGeometryIndirect(int32_t topology, uint32_t bufferId, uint32_t offset) override
    {
        indirectDraws.push_back({topology, static_cast<int32_t>(bufferId), static_cast<int32_t>(offset)});
    }
    int clears = 0;
    std::vector<std::vector<int32_t>> indirectDraws;
};

class GraphicsHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureObjectModelStarted();
        SetGfxDevice(&m_Device);
        m_Channels.Clear();
        m_Channels.Bind(kShaderChannelVertex, kShaderChannelVertex);
        // GetGraphicsCaps() hands out a reference to shared state that tests write to. The copy
        // lets TearDown undo those changes, so they do not leak into later tests.
        m_SavedCaps = GetGraphicsCaps();
    }
    void TearDown() override
    {
        GetGraphicsCaps() = m_SavedCaps;
        SetGfxDevice(nullptr);
    }

    // Joins the ranges of all recorded buffer draws into one list, in drawing order. Its size
    // counts ranges and not calls, as one call can carry several.
    std::vector<DrawBuffersRange> DrawnRanges() const
    {
        std::vector<DrawBuffersRange> ranges;
        for (const RecordingGfxDevice::Call& call : m_Device.GetCalls())
        {
            if (call.kind == CallKind::kDrawBuffers)
                ranges.insert(ranges.end(), call.ranges.begin(), call.ranges.end());
        }
        return ranges;
    }

    ClearCountingDevice m_Device;
    ShaderChannelAssignments m_Channels;
    GraphicsCapabilities m_SavedCaps;
};

// Sub-mesh 0 a triangle list over vertices 0-2, sub-mesh 1 a quad list over 3-6, sub-mesh 2 a strip
// over 3-6.
void FillThreeTopologies(Mesh& mesh)
{
    // Vertex i sits at x = i, so a position read back from the vertex bytes tells which vertex it
    // was.
    std::vector<Vector3f> positions;
    for (int i = 0; i < 7; ++i)
        positions.push_back(Vector3f(float(i), float(i % 2), 0));
    mesh.SetVertices(positions.data(), 7);
    mesh.SetSubMeshCount(3);
    const uint16_t triangle[3] = {0, 1, 2};
    const uint16_t quad[4] = {3, 4, 5, 6};
    // The ASSERT macros return from the function they stand in, which is why this helper must
    // return void.
    ASSERT_TRUE(mesh.SetIndices(triangle, 3, 0, kPrimitiveTriangles, true, false));
    ASSERT_TRUE(mesh.SetIndices(quad, 4, 1, kPrimitiveQuads, true, false));
    ASSERT_TRUE(mesh.SetIndices(quad, 4, 2, kPrimitiveTriangleStrip, true, false));
}

TEST_F(GraphicsHelperTest, AnIndexPastTheSubMeshesSelectsTheLast)
{
    Produced<Mesh> mesh;
    FillThreeTopologies(*mesh);
    // Cutting the count to two makes the quad sub-mesh the last one. Its first vertex is 3, while
    // sub-mesh 0 starts at 0, so the range shows which of them was drawn.
    mesh->SetSubMeshCount(2);
    // 1 is the valid last index, 7 is past the end, and -1 is handled the same way here, unlike in
    // DrawMeshWithObjectMatrix, where it draws every sub-mesh.
    for (int32_t index : {1, 7, -1})
    {
        SCOPED_TRACE(index);
        m_Device.ClearCalls();
        DrawMeshSubset(m_Channels, *mesh, index, nullptr);
        const std::vector<DrawBuffersRange> ranges = DrawnRanges();
        ASSERT_EQ(ranges.size(), 1u);
        EXPECT_EQ(ranges[0].firstVertex, 3u) << "sub-mesh 1";
    }
}

TEST_F(GraphicsHelperTest, QuadsAndStripsDrawFromTheirTriangleListByTessellation)
{
    struct Case
    {
        const char* name;
        int32_t subMesh;
        bool tessellating;
        int32_t topology;
        uint32_t indexCount;
    };
    // The quad's 4 indices become two triangles, hence 6 indices. A strip of 4 indices also holds
    // 4 - 2 = 2 triangles and again gives 6. Quads are turned into triangles without tessellation,
    // strips with it.
    const Case cases[] = {
        {"quads without tessellation", 1, false, kPrimitiveTriangles, 6},
        {"quads with tessellation", 1, true, kPrimitiveQuads, 4},
        {"strip without tessellation", 2, false, kPrimitiveTriangleStrip, 4},
        {"strip with tessellation", 2, true, kPrimitiveTriangles, 6},
        {"triangles either way", 0, true, kPrimitiveTriangles, 3},
    };
    Produced<Mesh> mesh;
    FillThreeTopologies(*mesh);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Device.ClearCalls();
        m_Device.SetHullOrDomainStage(c.tessellating);
        DrawMeshSubset(m_Channels, *mesh, c.subMesh, nullptr);
        const std::vector<DrawBuffersRange> ranges = DrawnRanges();
        ASSERT_EQ(ranges.size(), 1u);
        EXPECT_EQ(ranges[0].topology, c.topology);
        EXPECT_EQ(ranges[0].indexCount, c.indexCount);
    }
}

TEST_F(GraphicsHelperTest, MeshesWithoutSubMeshesOrWithAnEmptyOneDrawNothing)
{
    Produced<Mesh> mesh;
    FillThreeTopologies(*mesh);
    // Raising the count from 3 to 4 adds sub-mesh 3 without any indices.
    mesh->SetSubMeshCount(4);
    DrawMeshSubset(m_Channels, *mesh, 3, nullptr);
    EXPECT_TRUE(DrawnRanges().empty()) << "an empty sub-mesh";
    // With no sub-meshes there is no last one to fall back to, so neither 0 nor -1 may draw. The
    // calls are not cleared in between, so the final check covers every draw in the test.
    mesh->SetSubMeshCount(0);
    DrawMeshSubset(m_Channels, *mesh, 0, nullptr);
    DrawMeshSubset(m_Channels, *mesh, -1, nullptr);
    EXPECT_TRUE(DrawnRanges().empty()) << "no sub-mesh at all";
}

TEST_F(GraphicsHelperTest, EveryMeshDrawUnderAnObjectMatrixRestoresTheMatrices)
{
    Produced<Mesh> mesh;
    FillThreeTopologies(*mesh);
    Matrix4x4f view;
    // The view is deliberately not the identity, so a helper that merely reset the matrix would be
    // caught. The tolerance of 0 below asks for the very same values.
    view.SetTranslate(Vector3f(0, 0, -5));
    m_Device.SetViewMatrix(view);
    Matrix4x4f object;
    object.SetTranslate(Vector3f(3, 0, 0));
    DrawMeshWithObjectMatrix(m_Channels, *mesh, object, -1);
    EXPECT_EQ(DrawnRanges().size(), 3u) << "-1 draws every sub-mesh";
    EXPECT_TRUE(CompareApproximately(m_Device.GetViewMatrix(), view, 0));
}

TEST_F(GraphicsHelperTest, InstancedProceduralDrawsNeedInstancing)
{
    GetGraphicsCaps().hasInstancing = false;
    LogEntryRecorder log;
    // One instance is an ordinary draw and must work without the capability; only a count above
    // one needs it.
    DrawProcedural(0, 3, 1);
    ASSERT_EQ(DrawnRanges().size(), 1u);
    EXPECT_EQ(DrawnRanges()[0].vertexCount, 3u);
    EXPECT_EQ(log.Count(), 0);

    DrawProcedural(0, 3, 2);
    EXPECT_EQ(DrawnRanges().size(), 1u);
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "Can't do instanced Graphics.DrawProcedural");

    GetGraphicsCaps().hasInstancing = true;
    DrawProcedural(0, 3, 2);
    // The calls were never cleared, so the refused draw left the total at 1 and the new range is
    // at index 1.
    ASSERT_EQ(DrawnRanges().size(), 2u);
    EXPECT_EQ(DrawnRanges()[1].instanceCount, 2u);
}

TEST_F(GraphicsHelperTest, IndirectProceduralDrawsNeedInstancingArgumentBuffersAndABuffer)
{
    // Each refused row lacks exactly one requirement: instancing, compute support or a buffer id
    // other than 0. The first two share a message.
    const struct
    {
        bool instancing, compute;
        uint32_t buffer;
        const char* message;
    } rows[] = {
        {false, true, 5, "Can't do indirect Graphics.DrawProcedural"},
        {true, false, 5, "Can't do indirect Graphics.DrawProcedural"},
        {true, true, 0, "Graphics.DrawProcedural with invalid buffer"},
        {true, true, 5, nullptr},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.instancing << row.compute << row.buffer);
        GetGraphicsCaps().hasInstancing = row.instancing;
        GetGraphicsCaps().hasComputeShaders = row.compute;
        m_Device.indirectDraws.clear();
        // The counter runs on from row to row, so the draw is checked as a step of one from the
        // value read here.
        const int32_t drawCallsBefore = m_Device.GetFrameStats().counters.drawCalls;
        LogEntryRecorder log;
        DrawProceduralIndirect(1, row.buffer, 16);
        ASSERT_EQ(log.Count(), row.message != nullptr ? 1 : 0);
        if (row.message != nullptr)
        {
            EXPECT_EQ(log.Entries()[0].message, row.message);
            EXPECT_TRUE(m_Device.indirectDraws.empty());
            continue;
        }
        EXPECT_EQ(m_Device.indirectDraws, (std::vector<std::vector<int32_t>>{{1, 5, 16}}));
        EXPECT_EQ(m_Device.GetFrameStats().counters.drawCalls, drawCallsBefore + 1);
    }
}

TEST_F(GraphicsHelperTest, ATargetClearUsesTheDeviceUnlessItWouldSpillOrQuadsAreForced)
{
    struct Case
    {
        const char* name;
        RectInt viewport;
        bool honoursViewport;
        bool quadsAlways;
        // 1 when the helper goes through the device's Clear, 0 when it must avoid it. The second
        // row shows that forced quads win even where the device clear would stay inside the
        // viewport.
        int deviceClears;
    };
    // The recording device has no active target: its size reads 0 x 0.
    const Case cases[] = {
        {"whole target", {0, 0, 0, 0}, false, false, 1},
        {"whole target, quads forced", {0, 0, 0, 0}, true, true, 0},
        {"part of the target, device clears stop at the viewport", {2, 2, 4, 4}, true, false, 1},
        {"part of the target, device clears spill", {2, 2, 4, 4}, false, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Device.clears = 0;
        m_Device.SetViewport(c.viewport);
        GetGraphicsCaps().clearHonoursViewport = c.honoursViewport;
        GetGraphicsCaps().clearWithQuadAlways = c.quadsAlways;
        ClearRenderTarget(7, ColorRGBAf(0, 0, 0, 1), 0, nullptr, 1.0f);
        EXPECT_EQ(m_Device.clears, c.deviceClears);
    }
}
}

namespace
{
TEST_F(GraphicsHelperTest, ImmediateMeshesStreamThroughTheDynamicBufferOnTheStreamingRenderers)
{
    Produced<Mesh> mesh;
    FillThreeTopologies(*mesh);
    // Renderer 0 is a precondition of this test, asserted so that a change in the recording device
    // shows up here and not in the draw checks.
    ASSERT_EQ(m_Device.GetRenderer(), 0);
    DrawMeshImmediate(m_Channels, *mesh, ChannelMask(kShaderChannelVertex));
    const std::vector<RecordingGfxDevice::Call>& calls = m_Device.GetCalls();
    const RecordingGfxDevice::Call* draw = nullptr;
    // Keeps the last buffer draw, or null when nothing was drawn.
    for (const RecordingGfxDevice::Call& call : calls)
        draw = call.kind == CallKind::kDrawBuffers ? &call : draw;
    ASSERT_NE(draw, nullptr);
    ASSERT_EQ(draw->ranges.size(), 1u);
    EXPECT_EQ(draw->ranges[0].topology, kPrimitiveTriangles);
    // The three sub-meshes hold 3 + 4 + 4 = 11 indices, all sent as one triangle range whatever
    // topology each sub-mesh has.
    EXPECT_EQ(draw->ranges[0].indexCount, 11u) << "every index of the mesh";
    // Seven positions of three floats take 7 * 12 = 84 bytes, the least the stream can hold.
    EXPECT_EQ(draw->vertexBytes.size() >= 7u * 12, true);
    float secondX = 0;
    // Byte 12 is where the second vertex begins, and its x is 1.
    memcpy(&secondX, draw->vertexBytes.data() + 12, 4);
    EXPECT_EQ(secondX, 1.0f);
}
}

namespace
{
TEST_F(GraphicsHelperTest, TheBlitQuadRunsItsTextureCoordinatesDownwardsWhenFlipped)
{
    struct Case
    {
        bool flipY;
        float firstV;
        float secondV;
    };
    // The V extent passed below is 0.75. Unflipped, V goes from 0 at the first corner to 0.75 at
    // the second; flipped, the two values change places.
    for (const Case& c : {Case{false, 0.0f, 0.75f}, Case{true, 0.75f, 0.0f}})
    {
        SCOPED_TRACE(c.flipY);
        m_Device.ClearCalls();
        DrawBlitQuad(m_Device, &m_Channels, c.flipY, 0.5f, 0.75f);
        const RecordingGfxDevice::Call* draw = nullptr;
        for (const RecordingGfxDevice::Call& call : m_Device.GetCalls())
            draw = call.kind == CallKind::kDrawBuffers ? &call : draw;
        ASSERT_NE(draw, nullptr);
        ASSERT_GE(draw->vertexBytes.size(), 4 * sizeof(ImmediateVertex));
        ImmediateVertex corners[4];
        // The recorded bytes are copied into real vertices, as a byte buffer should not be read
        // through a vertex pointer.
        memcpy(corners, draw->vertexBytes.data(), sizeof(corners));
        EXPECT_EQ(corners[0].position[2], 0.1f);
        EXPECT_EQ(corners[0].texCoords[0][1], c.firstV);
        EXPECT_EQ(corners[1].texCoords[0][1], c.secondV);
        // U reaches its full 0.5 at the third corner in both cases, so the flip touches V alone.
        EXPECT_EQ(corners[2].texCoords[0][0], 0.5f);
        EXPECT_EQ(corners[3].color[3], 1.0f);
    }
}

// The pixel-exact projections: half a texel off only on devices that use the offset, vertically
// the other way on a back buffer (and the other way again when flipped).
class PixelMatrixTest : public GraphicsHelperTest
{
protected:
    // The back buffer is expressed as a setup without any colour surface. For a texture target
    // only the address of m_Texture matters to the setup, so an empty surface will do.
    void TargetBackBuffer(bool backBuffer)
    {
        RenderTargetSetup setup;
        setup.colorCount = backBuffer ? 0 : 1;
        setup.color[0] = backBuffer ? nullptr : &m_Texture;
        m_Device.SetRenderTargets(setup);
    }
    static Matrix4x4f Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane)
    {
        Matrix4x4f m;
        m.SetOrtho(left, right, bottom, top, nearPlane, farPlane);
        return m;
    }
    RenderSurfaceBase m_Texture{};
};

TEST_F(PixelMatrixTest, TheFullScreenOrthoMovesHalfAPixelOfTheViewportWhereTheDeviceAsks)
{
    struct Case
    {
        const char* name;
        bool halfTexel;
        bool skip;
        bool backBuffer;
        RectInt viewport;
        float offsetX;
        float offsetY;
    };
    // Half a pixel is a fraction of the viewport here, because the projection spans one unit: 0.5
    // / 200 = 0.0025 across and 0.5 / 100 = 0.005 up. An empty viewport has no size to divide by
    // and must give no offset.
    const Case cases[] = {
        {"the OpenGL ES device uses no offset", false, false, false, RectInt{0, 0, 200, 100}, 0.0f, 0.0f},
        {"a skipped offset", true, true, true, RectInt{0, 0, 200, 100}, 0.0f, 0.0f},
        {"a texture target", true, false, false, RectInt{0, 0, 200, 100}, 0.0025f, 0.005f},
        {"the back buffer", true, false, true, RectInt{0, 0, 200, 100}, 0.0025f, -0.005f},
        {"an empty viewport", true, false, false, RectInt{0, 0, 0, 0}, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GetGraphicsCaps().usesHalfTexelOffset = c.halfTexel;
        TargetBackBuffer(c.backBuffer);
        m_Device.SetViewport(c.viewport);
        // View and world start out moved, so the identity found afterwards must have been set by
        // the helper.
        Matrix4x4f moved;
        moved.SetTranslate(Vector3f(3.0f, 4.0f, 5.0f));
        m_Device.SetViewMatrix(moved);
        m_Device.SetWorldMatrix(moved);
        LoadFullScreenOrtho(c.skip, m_Device, 0.5f, 20.0f);
        EXPECT_TRUE(CompareApproximately(m_Device.GetProjectionMatrix(),
                                         Ortho(c.offsetX, c.offsetX + 1.0f, c.offsetY, c.offsetY + 1.0f, 0.5f, 20.0f),
                                         1e-6f));
        Matrix4x4f identity;
        identity.SetIdentity();
        EXPECT_TRUE(CompareApproximately(m_Device.GetViewMatrix(), identity, 1e-9f));
        EXPECT_TRUE(CompareApproximately(m_Device.GetWorldMatrix(), identity, 1e-9f));
    }
}

TEST_F(PixelMatrixTest, APixelMatrixCoversTheRectangleWithTheHalfTexelRule)
{
    struct Case
    {
        const char* name;
        bool halfTexel;
        bool backBuffer;
        bool flip;
        bool identityView;
        // The offset in pixels the rectangle's edges move by.
        float dx;
        float dy;
    };
    // The units are pixels, so the offset is a plain 0.5. The back buffer and the flip each turn
    // the vertical sign round, and together they cancel out.
    const Case cases[] = {
        {"no offset on the OpenGL ES device", false, true, true, true, 0.0f, 0.0f},
        {"a texture target", true, false, false, true, 0.5f, 0.5f},
        {"a flipped texture target", true, false, true, false, 0.5f, -0.5f},
        {"the back buffer", true, true, false, true, 0.5f, -0.5f},
        {"the flipped back buffer", true, true, true, false, 0.5f, 0.5f},
    };
    // Position and size give edges at 10 and 210 across and at 20 and 120 up. On an unflipped back
    // buffer they become 10.5, 210.5, 19.5 and 119.5.
    const Rectf rect(10.0f, 20.0f, 200.0f, 100.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GetGraphicsCaps().usesHalfTexelOffset = c.halfTexel;
        TargetBackBuffer(c.backBuffer);
        Matrix4x4f moved;
        moved.SetTranslate(Vector3f(3.0f, 4.0f, 5.0f));
        m_Device.SetViewMatrix(moved);
        LoadPixelMatrix(rect, m_Device, c.identityView, c.flip);
        // The flip shows only in the sign of dy: bottom and top keep their order in the expected
        // matrix.
        EXPECT_TRUE(CompareApproximately(m_Device.GetProjectionMatrix(),
                                         Ortho(10.0f + c.dx, 210.0f + c.dx, 20.0f + c.dy, 120.0f + c.dy, -1.0f, 100.0f),
                                         1e-6f));
        Matrix4x4f identity;
        identity.SetIdentity();
        // Without the identity request the view matrix must be left exactly as it was set above.
        EXPECT_TRUE(CompareApproximately(m_Device.GetViewMatrix(), c.identityView ? identity : moved, 1e-9f));
    }
}

TEST_F(PixelMatrixTest, AViewportFromARectangleIsRoundedToWholePixels)
{
    // The edges are rounded, not the size. The right edge is -0.6 + 10.2 = 9.6, which gives 10,
    // and the left edge gives -1, so the width is 11 although 10.2 alone would round to 10. The
    // top edge, 10.3, gives a height of 10.
    SetViewportFromRect(Rectf(-0.6f, 0.4f, 10.2f, 9.9f));
    EXPECT_EQ(m_Device.GetViewport(), (RectInt{-1, 0, 11, 10}));
    // The edges at 12.5 and 112.5 both round up, to 13 and 113, so the width stays 100.
    SetViewportFromRect(Rectf(12.5f, 7.49f, 100.0f, 50.0f));
    EXPECT_EQ(m_Device.GetViewport(), (RectInt{13, 7, 100, 50}));
}
}

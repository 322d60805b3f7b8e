// Interned vertex formats, the declarations built for shaders' channel requests, the stream sets of
// mesh draws and the device buffers shared between rendering records.

#include "Runtime/GraphicsDevice/Formats/MeshVertexFormat.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Rendering/Mesh/SharedMeshRenderingData.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
typedef RecordingGfxDevice::CallKind CallKind;

// One bit per shader channel. The tests combine these both for what a mesh holds and for what a
// shader asks for.
constexpr uint32_t kPosition = ChannelMask(kShaderChannelVertex);
constexpr uint32_t kNormal = ChannelMask(kShaderChannelNormal);
constexpr uint32_t kColor = ChannelMask(kShaderChannelColor);
constexpr uint32_t kUV0 = ChannelMask(kShaderChannelTexCoord0);
constexpr uint32_t kUV2 = ChannelMask(kShaderChannelTexCoord2);
constexpr uint32_t kTangent = ChannelMask(kShaderChannelTangent);

// Counts the declaration requests that reach the device.
class CountingDevice : public RecordingGfxDevice
{
public:
    VertexDeclaration* GetVertexDeclaration(const VertexChannelsLayout& layout) override
    {
        // Counts first, then forwards, so callers still receive a real recorded declaration whose
        // layout can be read back.
        ++declarationRequests;
        return RecordingGfxDevice::GetVertexDeclaration(layout);
    }
    int declarationRequests = 0;
};

// Packs the channels into stream 0 with their default formats. Position takes 12 bytes, so
// position plus the first texture coordinate puts the latter at offset 12.
VertexChannelsLayout LayoutOf(uint32_t channels)
{
    VertexChannelsLayout layout;
    BuildSingleStreamLayout(channels, kDefaultVertexChannelFormats, layout.channels);
    return layout;
}

// The cast holds only for declarations made by a RecordingGfxDevice, as in these tests. The
// reference points into the declaration and is valid no longer than it.
const VertexChannelsLayout& LayoutOfDeclaration(VertexDeclaration* declaration)
{
    return static_cast<RecordingGfxDevice::Declaration*>(declaration)->layout;
}

// Installs a recording device and a fixed channel mask as global state for each test, and puts
// both back afterwards so that other tests are not affected.
class MeshVertexFormatTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kestrum::test::EnsureObjectModelStarted();
        // Must be read before the next line overwrites it, as TearDown restores the global mask
        // from this copy.
        m_SavedMask = GetGraphicsCaps().extraVertexChannelMask;
        GetGraphicsCaps().extraVertexChannelMask = 0x86;
        // Some of the code under test, such as BuildMeshDrawStreams, is given no device, so the
        // device has to be installed globally.
        SetGfxDevice(&m_Device);
    }
    void TearDown() override
    {
        // The global pointer is cleared while m_Device still exists. Left set, it would dangle
        // once the fixture is destroyed.
        SetGfxDevice(nullptr);
        GetGraphicsCaps().extraVertexChannelMask = m_SavedMask;
    }

    // Declared before the manager and so destroyed after it, since the manager's formats cache
    // declarations that this device made.
    CountingDevice m_Device;
    MeshVertexFormatManager m_Manager;
    uint32_t m_SavedMask = 0;
};

TEST_F(MeshVertexFormatTest, IdenticalLayoutsShareOneFormat)
{
    MeshVertexFormat* first = m_Manager.GetFormat(LayoutOf(kPosition | kUV0));
    // Ids start at 1 and go up by one for each new layout. Asking again for a known layout returns
    // the same pointer and uses no id.
    EXPECT_EQ(first->GetId(), 1u);
    EXPECT_EQ(m_Manager.GetFormat(LayoutOf(kPosition | kUV0)), first);
    // The mask lookup ends in the same table: it yields the format interned from the equivalent
    // default layout.
    EXPECT_EQ(m_Manager.GetFormatForChannelMask(kPosition | kUV0), first);
    EXPECT_EQ(first->GetAvailableChannels(), kPosition | kUV0);
    EXPECT_EQ(first->GetStreamCount(), 1u);

    // An absent channel's offset byte still tells layouts apart.
    VertexChannelsLayout other = LayoutOf(kPosition | kUV0);
    other.channels[kShaderChannelNormal].offset = 7;
    MeshVertexFormat* second = m_Manager.GetFormat(other);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetId(), 2u);
}

TEST_F(MeshVertexFormatTest, MissingTextureCoordinatesReadTheHighestLowerSet)
{
    MeshVertexFormat* format = m_Manager.GetFormat(LayoutOf(kPosition | kUV0));
    const VertexChannelsLayout& layout =
        LayoutOfDeclaration(format->GetVertexDeclaration(m_Device, kPosition | kUV2, nullptr));
    // The whole channel entry is copied: stream, offset, format and dimension all have to match
    // those of the first set.
    EXPECT_EQ(memcmp(&layout.channels[kShaderChannelTexCoord2], &format->GetLayout().channels[kShaderChannelTexCoord0],
                     sizeof(ChannelInfo)),
              0);
    EXPECT_EQ(layout.channels[kShaderChannelTexCoord2].offset, 12);
    EXPECT_FALSE(layout.channels[kShaderChannelTexCoord1].IsValid()) << "not asked for";
}

// Channels the mesh lacks are read from default streams, which are split into two groups: colour
// in group 0, normal and tangent in group 1. A group gets the next free stream number when its
// first missing channel is met.
TEST_F(MeshVertexFormatTest, MissingChannelsReadTheDefaultStreamsByGroup)
{
    MeshVertexFormat* format = m_Manager.GetFormat(LayoutOf(kPosition));
    const VertexChannelsLayout& layout = LayoutOfDeclaration(
        format->GetVertexDeclaration(m_Device, kPosition | kNormal | kColor | kTangent | kUV0, nullptr));
    struct Expected
    {
        int channel;
        uint8_t stream;
        uint8_t offset;
    };
    // Normal comes first and opens group 1 (stream 1); colour opens group 0 (stream 2).
    for (const Expected& e : {Expected{kShaderChannelNormal, 1, 0}, Expected{kShaderChannelTangent, 1, 4},
                              Expected{kShaderChannelColor, 2, 0}})
    {
        // Each default entry is four bytes wide, so the tangent follows the normal at offset 4 of
        // the stream they share.
        SCOPED_TRACE(e.channel);
        EXPECT_EQ(layout.channels[e.channel].stream, e.stream);
        EXPECT_EQ(layout.channels[e.channel].offset, e.offset);
        EXPECT_EQ(layout.channels[e.channel].format, kChannelFormatColor);
        EXPECT_EQ(layout.channels[e.channel].dimension, 4);
    }
    EXPECT_FALSE(layout.channels[kShaderChannelTexCoord0].IsValid()) << "texture coordinates have no default";

    // What the default streams hold, read through those entries: white, (0, 0, 1), (1, 0, 0, 0).
    MeshDrawStreams streams;
    // Stands for the mesh's own stream 0, whose contents are not needed here. Default streams are
    // appended from this count on.
    streams.streamCount = 1;
    AddDefaultVertexStreams(m_Device, streams, 3, kPosition | kNormal | kColor | kTangent, kPosition);
    ASSERT_EQ(streams.streamCount, 3u);
    // The positions must agree with the stream numbers in the declaration above: group 1 was
    // opened first and sits at index 1, group 0 at index 2.
    const auto& group1 = static_cast<RecordingGfxDevice::Buffer*>(streams.streams[1].buffer)->bytes;
    const auto& group0 = static_cast<RecordingGfxDevice::Buffer*>(streams.streams[2].buffer)->bytes;
    // Three vertices of 8 bytes each need at least 24 bytes. A larger buffer is accepted.
    ASSERT_GE(group0.size(), 24u);
    // Colour fills the first four bytes of a vertex with white, and the other four stay zero.
    EXPECT_EQ(std::vector<uint8_t>(group0.begin(), group0.begin() + 8),
              (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
    // The normal (0, 0, 1) comes first, then the tangent (1, 0, 0, 0), with 1 stored as 0xFF.
    EXPECT_EQ(std::vector<uint8_t>(group1.begin(), group1.begin() + 8),
              (std::vector<uint8_t>{0, 0, 0xFF, 0, 0xFF, 0, 0, 0}));
    EXPECT_EQ(streams.streams[1].stride, 8u);
}

// The cache key is the requested mask together with the extra format. Leaving the extra format out
// of it would hand back a declaration that reads the tangent from the wrong stream.
TEST_F(MeshVertexFormatTest, DeclarationsAreCachedPerRequestAndExtraFormat)
{
    MeshVertexFormat* format = m_Manager.GetFormat(LayoutOf(kPosition | kUV0));
    MeshVertexFormat* extra = m_Manager.GetFormat(LayoutOf(kTangent));
    const uint32_t request = kPosition | kUV0 | kTangent;
    VertexDeclaration* plain = format->GetVertexDeclaration(m_Device, request, nullptr);
    EXPECT_EQ(m_Device.declarationRequests, 1);
    EXPECT_EQ(format->GetVertexDeclaration(m_Device, request, nullptr), plain);
    EXPECT_EQ(m_Device.declarationRequests, 1) << "the second request is answered from the cache";
    EXPECT_EQ(LayoutOfDeclaration(plain).channels[kShaderChannelTangent].format, kChannelFormatColor)
        << "a default stream without the extra format";

    VertexDeclaration* withExtra = format->GetVertexDeclaration(m_Device, request, extra);
    // The same mask with an extra format is a new entry and reaches the device once. Repeating it
    // does not.
    EXPECT_EQ(m_Device.declarationRequests, 2);
    EXPECT_EQ(format->GetVertexDeclaration(m_Device, request, extra), withExtra);
    EXPECT_EQ(m_Device.declarationRequests, 2);
    // The extra format's tangent is drawn from its own stream, after the main format's.
    const ChannelInfo& tangent = LayoutOfDeclaration(withExtra).channels[kShaderChannelTangent];
    // The main format uses one stream, so the extra one becomes stream 1. Tangent is its only
    // channel and starts at offset 0, as floats rather than default bytes.
    EXPECT_EQ(tangent.stream, 1);
    EXPECT_EQ(tangent.offset, 0);
    EXPECT_EQ(tangent.format, kChannelFormatFloat);
}

// A mesh record of the channels with vertex streams of its own, drawn through a node.
struct DrawFixture
{
    // The fixture keeps the creation reference of both records, and filling the node adds the
    // node's own. Pass 0 vertices for a mesh that cannot be drawn, or more streams to use up the
    // slots.
    DrawFixture(RecordingGfxDevice& device, MeshVertexFormatManager& manager, uint32_t vertexCount,
                uint32_t streamCount)
        : meshData(KS_NEW(SharedMeshData, MemoryLabel::VertexData)(MemoryLabel::VertexData)),
          rendering(KS_NEW(SharedMeshRenderingData, MemoryLabel::VertexData)())
    {
        meshData->m_VertexData.Resize(vertexCount, kPosition, 0, kVertexStreamsDefault, kDefaultVertexChannelFormats);
        // Each stream gets a buffer of its own with a stride of 12, the size of a three-float
        // position. The format set below reads stream 0 only, so further streams just take up
        // slots.
        for (uint32_t i = 0; i < streamCount; ++i)
            rendering->SetVertexStream(static_cast<int>(i), device.CreateVertexBuffer(), 12);
        rendering->SetFormat(manager.GetFormat(LayoutOf(kPosition)));
        FillMeshRenderNodeData(node, *meshData, *rendering, nullptr, nullptr, 77, nullptr);
    }
    // Drops the node's references and then the fixture's own. The last release of the rendering
    // record deletes its buffers through the device, so a fixture must be a local of the test body
    // and be gone before TearDown clears the device.
    ~DrawFixture()
    {
        ReleaseMeshRenderNodeData(node);
        meshData->Release(MemoryLabel::VertexData);
        rendering->Release(MemoryLabel::VertexData);
    }

    SharedMeshData* meshData;
    SharedMeshRenderingData* rendering;
    MeshRenderNodeData node;
};

TEST_F(MeshVertexFormatTest, DrawStreamsFollowTheMeshThenTheDefaults)
{
    DrawFixture mesh(m_Device, m_Manager, 3, 1);
    EXPECT_EQ(mesh.meshData->GetRefCount(), 2) << "the node holds the records";
    MeshDrawStreams streams;
    ASSERT_TRUE(BuildMeshDrawStreams(mesh.node, kPosition | kNormal | kColor, streams));
    // Stream 0 belongs to the mesh, stream 1 holds the default normal and stream 2 the default
    // colour.
    EXPECT_EQ(streams.streamCount, 3u);
    EXPECT_EQ(streams.streams[0].buffer, mesh.rendering->GetStream(0).buffer);
    EXPECT_EQ(streams.streams[1].stride, 8u);
    ASSERT_NE(streams.declaration, nullptr);
    EXPECT_EQ(LayoutOfDeclaration(streams.declaration).channels[kShaderChannelColor].stream, 2);

    // An override buffer replaces stream 0 (skinned vertices).
    GfxBuffer* skinned = m_Device.CreateVertexBuffer();
    // Only the buffer is replaced: the stride of 12 still comes from the mesh's stream 0.
    mesh.node.overrideVertexBuffer = skinned;
    ASSERT_TRUE(BuildMeshDrawStreams(mesh.node, kPosition, streams));
    EXPECT_EQ(streams.streams[0].buffer, skinned);
    EXPECT_EQ(streams.streams[0].stride, 12u);
    // The test created this buffer and deletes it itself. The node's pointer is then cleared so
    // that it does not refer to a deleted buffer while the fixture is torn down.
    m_Device.DeleteBuffer(skinned);
    mesh.node.overrideVertexBuffer = nullptr;
}

TEST_F(MeshVertexFormatTest, DrawsThatCannotBeBuiltGiveAnEmptySet)
{
    DrawFixture empty(m_Device, m_Manager, 0, 1);
    MeshDrawStreams streams;
    // A stale count from an earlier draw. A failed build has to reset the set, or a caller could
    // go on to draw with old streams.
    streams.streamCount = 3;
    EXPECT_FALSE(BuildMeshDrawStreams(empty.node, kPosition, streams));
    EXPECT_EQ(streams.streamCount, 0u);
    EXPECT_EQ(streams.declaration, nullptr);

    // Four streams of its own and two missing channel groups: six streams would be needed.
    DrawFixture wide(m_Device, m_Manager, 3, 4);
    // Position is present in the mesh, so no default stream is needed and its four streams fit.
    EXPECT_TRUE(BuildMeshDrawStreams(wide.node, kPosition, streams));
    EXPECT_EQ(streams.streamCount, 4u);
    // Forgets the buffers made while setting up, so the count below covers the failing build
    // alone. It must be zero: the stream limit is checked before any default buffer is created.
    m_Device.ClearCalls();
    EXPECT_FALSE(BuildMeshDrawStreams(wide.node, kPosition | kNormal | kColor, streams));
    EXPECT_EQ(streams.streamCount, 0u);
    EXPECT_EQ(m_Device.CountCalls(CallKind::kCreateBuffer), 0u) << "no default stream was made for it";
}

TEST_F(MeshVertexFormatTest, ARecordReplacedWhileRetainedKeepsItsBuffersAlive)
{
    auto* original = KS_NEW(SharedMeshRenderingData, MemoryLabel::VertexData)();
    GfxBuffer* indices = original->CreateIndexBuffer();
    ASSERT_NE(indices, nullptr);
    original->SetVertexStream(0, m_Device.CreateVertexBuffer(), 12);
    // The copy takes over the same buffers and strides instead of creating new ones, so both
    // records now share an index buffer and a vertex buffer.
    auto* replacement = KS_NEW(SharedMeshRenderingData, MemoryLabel::VertexData)(*original);
    EXPECT_EQ(replacement->GetIndexBuffer(), indices);
    EXPECT_EQ(replacement->GetStream(0).stride, 12u);

    m_Device.ClearCalls();
    // Releasing one owner must not delete shared buffers. The second release is the last and
    // deletes exactly two: the index buffer and the vertex buffer.
    original->Release(MemoryLabel::VertexData);
    EXPECT_EQ(m_Device.CountCalls(CallKind::kDeleteBuffer), 0u) << "the replacement still draws with them";
    replacement->Release(MemoryLabel::VertexData);
    EXPECT_EQ(m_Device.CountCalls(CallKind::kDeleteBuffer), 2u) << "each buffer deleted once";
}

TEST(VertexNormalsTest, AreaWeightedAndNormalised)
{
    // Two triangles in the xy plane sharing vertices 0 and 2, and a vertex no triangle uses.
    const Vector3f positions[5] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(-2, 0, 0),
                                   Vector3f(5, 5, 5)};
    // The third triangle names vertex 9, but only 5 vertices exist. The expected normals are those
    // the first two triangles give by themselves.
    const uint32_t triangles[] = {0, 1, 2, 0, 2, 3, 0, 1, 9};
    Vector3f normals[5];
    // Positions and normals are passed as raw bytes with a stride each, followed here by the
    // vertex count 5 and the triangle count 3.
    CalculateVertexNormals(reinterpret_cast<const uint8_t*>(positions), sizeof(Vector3f), triangles, 5, 3,
                           reinterpret_cast<uint8_t*>(normals), sizeof(Vector3f));
    // The edge cross products are (0, 0, 1) and (0, 0, 2). Vertices 0 and 2 receive both, and the
    // sum of length 3 is scaled back to 1.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(normals[i], Vector3f(0, 0, 1)) << i;
    // A vertex without triangles has a zero sum. It must stay zero instead of being divided by its
    // length, which would give NaN.
    EXPECT_EQ(normals[4], Vector3f(0, 0, 0));
}
}

/*
 * Fills meshes with known contents, reads channels and indices back, and drives the reader
 * variants. SetChannel and SetIndices write straight into the shared mesh data and FillSampleMesh
 * builds on them, while FillTwoMaterialCube goes through the mesh's own setters.
 * OtherByteOrderImage produces the swapped bytes that ReadMesh hands to its two swapping kinds.
 */
#include "Tests/Support/MeshFixtures.h"

#include "Runtime/GraphicsDevice/Formats/VertexChannelConversion.h"
#include "Tests/Support/SerializedFileWriter.h"

#include <cmath>
#include <cstring>

namespace kestrum::test
{
// Uses the result vector itself as a one-channel destination, so the channel copy converts from
// the stored format to float on the way. Six vertices read with dimension 3 give 18 floats, packed
// vertex by vertex.
std::vector<float> ReadChannelFloats(Mesh& mesh, int32_t channel, uint8_t dimension)
{
    VertexData& data = mesh.GetSharedMeshData().m_VertexData;
    std::vector<float> values(size_t(data.GetVertexCount()) * dimension);
    SingleChannelView view(values.data(), channel, kChannelFormatFloat, dimension);
    CopyVertexChannels(data.GetVertexCount(), ChannelMask(channel), GetLayoutView(data), view.View());
    return values;
}

// The vertex count comes from an integer division, so dimension must not be 0 and values should
// hold whole vertices: 12 floats with dimension 2 make 6 vertices.
void SetChannel(Mesh& mesh, int32_t channel, uint8_t format, uint8_t dimension, const std::vector<float>& values)
{
    const uint32_t vertexCount = static_cast<uint32_t>(values.size() / dimension);
    VertexChannelFormats formats = kDefaultVertexChannelFormats;
    formats.channels[channel] = {format, dimension};
    VertexData& data = mesh.GetSharedMeshData().m_VertexData;
    // The existing channel mask is kept in the new one, so channels set by earlier calls stay in
    // the mesh and a mesh can be built up channel by channel.
    mesh.ResizeVertices(vertexCount, data.GetChannelMask() | ChannelMask(channel), ChannelMask(channel), formats,
                        mesh.GetStreamsLayout());
    std::vector<float> copy(values);
    SingleChannelView view(copy.data(), channel, kChannelFormatFloat, dimension);
    // The destination view is taken only after the resize, because it has to describe the new
    // layout.
    CopyVertexChannels(vertexCount, ChannelMask(channel), view.View(), GetLayoutView(data));
}

void SetIndices(Mesh& mesh, const std::vector<uint16_t>& indices)
{
    // Unsharing comes before the buffer is looked up, so the write lands in this mesh's own data
    // and not in data another mesh still uses.
    mesh.UnshareMeshData();
    SharedMeshData::IndexBuffer& buffer = mesh.GetSharedMeshData().m_IndexBuffer;
    buffer.resize(indices.size() * sizeof(uint16_t));
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!indices.empty())
        memcpy(buffer.data(), indices.data(), buffer.size());
}

std::vector<uint16_t> GetIndices(const Mesh& mesh)
{
    const SharedMeshData::IndexBuffer& buffer = mesh.GetSharedMeshData().m_IndexBuffer;
    // The buffer is counted in bytes: 18 bytes give 9 indices.
    std::vector<uint16_t> indices(buffer.size() / sizeof(uint16_t));
    if (!indices.empty())
        memcpy(indices.data(), buffer.data(), indices.size() * sizeof(uint16_t));
    return indices;
}

void FillTwoMaterialCube(Mesh& mesh)
{
    // Outward normal and a first edge direction of every face; the second edge is edge x normal,
    // which makes the corner order below clockwise seen from outside.
    const Vector3f normals[6] = {Vector3f(1, 0, 0),  Vector3f(0, 1, 0),  Vector3f(0, 0, 1),
                                 Vector3f(-1, 0, 0), Vector3f(0, -1, 0), Vector3f(0, 0, -1)};
    const Vector3f edges[6] = {Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 0),
                               Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 0)};
    const uint8_t greys[6] = {255, 205, 155, 230, 180, 130};
    std::vector<Vector3f> positions;
    std::vector<ColorRGBA32> colors;
    std::vector<uint16_t> indices[2];
    for (int face = 0; face < 6; ++face)
    {
        const Vector3f n = normals[face];
        const Vector3f u = edges[face];
        // For the +x face, u is (0, 1, 0) and v becomes (0, 0, -1), so its first corner lies at
        // (0.5, -0.5, 0.5).
        const Vector3f v = Cross(u, n);
        // Index of the face's first corner, taken before the corners are added. Face 2 starts at 8
        // and gets the triangles 8, 9, 10 and 8, 10, 11. Corners are not shared between faces
        // because each face has its own colour.
        const uint16_t first = static_cast<uint16_t>(positions.size());
        const float corners[4][2] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
        for (const auto& c : corners)
        {
            positions.push_back(n * 0.5f + u * c[0] + v * c[1]);
            colors.push_back(ColorRGBA32(greys[face], greys[face], greys[face], 255));
        }
        // Faces 0 to 2 have the positive normals, so each sub-mesh receives three faces, or 18
        // indices.
        std::vector<uint16_t>& target = indices[face < 3 ? 0 : 1];
        target.insert(target.end(), {first, uint16_t(first + 1), uint16_t(first + 2), first, uint16_t(first + 2),
                                     uint16_t(first + 3)});
    }
    // Vertices go in before the indices that refer to them, and both sub-meshes exist before their
    // indices are set.
    mesh.SetVertices(positions.data(), uint32_t(positions.size()));
    mesh.SetColors32(colors.data(), uint32_t(colors.size()));
    mesh.SetSubMeshCount(2);
    for (uint32_t subMesh = 0; subMesh < 2; ++subMesh)
        mesh.SetIndices(indices[subMesh].data(), uint32_t(indices[subMesh].size()), subMesh, kPrimitiveTriangles, true,
                        false);
}

void FillSampleMesh(Mesh& mesh)
{
    mesh.SetName("Sample");
    std::vector<float> positions, normals, tangents, colors, uv0, uv1;
    for (uint32_t i = 0; i < kSampleVertexCount; ++i)
    {
        const float t = static_cast<float>(i);
        // Vertex 2, for example, lies at (-0.5, 1.5, 2).
        positions.insert(positions.end(), {t - 2.5f, 0.75f * t, 3.0f - t * t * 0.25f});
        // Unit vectors with both signs of z.
        const float nx = 0.1f * t, ny = 0.6f - 0.1f * t;
        // The z component completes the unit length. For t from 0 to 5 the radicand stays between
        // 0.64 and 0.82, so the root is always real; vertex 0 gets (0, 0.6, 0.8).
        const float nz = (i % 2 == 0 ? 1.0f : -1.0f) * std::sqrt(1.0f - nx * nx - ny * ny);
        normals.insert(normals.end(), {nx, ny, nz});
        // Reuses the normal's components with changed signs and order, so xyz also has unit
        // length. The w sign is -1 for vertices 0 and 3 and 1 for the others.
        tangents.insert(tangents.end(), {ny, -nx, nz * -1.0f, i % 3 == 0 ? -1.0f : 1.0f});
        // Every component stays within 0 to 1, since the channel is stored in the byte colour
        // format.
        colors.insert(colors.end(), {t / 5.0f, 1.0f - t / 5.0f, 0.5f, 1.0f});
        uv0.insert(uv0.end(), {t * 0.2f, 1.0f - t * 0.1f});
        uv1.insert(uv1.end(), {t * 2.0f, -t, 0.25f});
    }
    // All six arrays describe the same six vertices (18 / 3, 24 / 4, 12 / 2), so the later calls
    // add a channel without changing the vertex count.
    SetChannel(mesh, kShaderChannelVertex, kChannelFormatFloat, 3, positions);
    SetChannel(mesh, kShaderChannelNormal, kChannelFormatFloat, 3, normals);
    SetChannel(mesh, kShaderChannelTangent, kChannelFormatFloat, 4, tangents);
    SetChannel(mesh, kShaderChannelColor, kChannelFormatColor, 4, colors);
    SetChannel(mesh, kShaderChannelTexCoord0, kChannelFormatFloat, 2, uv0);
    SetChannel(mesh, kShaderChannelTexCoord1, kChannelFormatFloat, 3, uv1);
    SetIndices(mesh, {0, 1, 2, 2, 3, 4, 3, 4, 5});

    SharedMeshData& data = mesh.GetSharedMeshData();
    data.m_SubMeshes.resize(2);
    data.m_SubMeshes[0] = SubMesh();
    // The first six indices use vertices 0 to 4, hence five vertices.
    data.m_SubMeshes[0].indexCount = 6;
    data.m_SubMeshes[0].vertexCount = 5;
    data.m_SubMeshes[0].localAABB = AABB(Vector3f(0, 1, 2), Vector3f(3, 4, 5));
    data.m_SubMeshes[1] = SubMesh();
    data.m_SubMeshes[1].topology = kPrimitiveTriangleStrip;
    // A byte offset, not an index: six 16-bit indices precede this sub-mesh. Its indices 3, 4, 5
    // give the first vertex 3 and the count 3.
    data.m_SubMeshes[1].firstByte = 12;
    data.m_SubMeshes[1].indexCount = 3;
    data.m_SubMeshes[1].firstVertex = 3;
    data.m_SubMeshes[1].vertexCount = 3;

    data.m_BindPoses.resize_uninitialized(2);
    for (int i = 0; i < 16; ++i)
    {
        data.m_BindPoses[0][i] = static_cast<float>(i);
        data.m_BindPoses[1][i] = static_cast<float>(i) * -0.5f;
    }
    data.m_Skin.resize_uninitialized(kSampleVertexCount);
    for (uint32_t i = 0; i < kSampleVertexCount; ++i)
    {
        // The two weights add up to 1: vertex 5 has 0.375 and 0.625. The bone order alternates
        // between 0, 1 and 1, 0, so both bind poses are used.
        const float first = 1.0f - 0.125f * static_cast<float>(i);
        data.m_Skin[i] = BoneInfluence{{first, 1.0f - first, 0.0f, 0.0f}, {int32_t(i % 2), int32_t((i + 1) % 2), 0, 0}};
    }

    BlendShapeData& shapes = mesh.GetBlendShapeData();
    shapes.vertices.resize_uninitialized(3);
    for (uint32_t i = 0; i < 3; ++i)
    {
        const float t = static_cast<float>(i);
        // The last member takes 0, 2 and 4, which stay below kSampleVertexCount.
        shapes.vertices[i] = BlendShapeVertex{Vector3f(t, 0, 1), Vector3f(0, t, 0), Vector3f(1, 0, t), i * 2};
    }
    shapes.shapes.resize_uninitialized(2);
    shapes.shapes[0] = MeshBlendShape{0, 2, 1, 0};
    shapes.shapes[1] = MeshBlendShape{2, 1, 1, 1};
    shapes.channels.resize(1);
    shapes.channels[0].name.SetText("Smile", MemoryLabel::String);
    shapes.channels[0].nameHash = 0x5A17E;
    shapes.channels[0].frameIndex = 0;
    // Two frames from index 0 span both shapes, and fullWeights holds one entry for each frame.
    shapes.channels[0].frameCount = 2;
    shapes.fullWeights.resize_uninitialized(2);
    shapes.fullWeights[0] = 50.0f;
    shapes.fullWeights[1] = 100.0f;

    mesh.GetBoneNameHashes().resize_uninitialized(2);
    mesh.GetBoneNameHashes()[0] = 0xB0E1;
    mesh.GetBoneNameHashes()[1] = 0xB0E2;
    mesh.SetRootBoneNameHash(0xB0E0);
    mesh.SetLocalAABB(AABB(Vector3f(0.5f, 1.5f, 2.5f), Vector3f(3, 2, 1)));
    mesh.SetMeshUsageFlags(6);
}

const char* ReaderName(ReaderKind kind)
{
    switch (kind)
    {
    case ReaderKind::kStreamed: return "streamed";
    case ReaderKind::kSwapped: return "byte-swapping";
    case ReaderKind::kConverting: return "converting";
    case ReaderKind::kConvertingSwapped: return "converting from the other byte order";
    }
    // No enumerator gets here; any other value yields an empty string instead of a null pointer.
    return "";
}

// The swapping kinds take the swapped image and add kSwapByteOrder themselves, so callers pass the
// same options for every kind. The tree matters only to the converting kinds, and both use the
// same one.
void ReadMesh(Mesh& mesh, ReaderKind kind, const Bytes& native, const Bytes& swapped, const TypeTree& tree,
              uint32_t options)
{
    switch (kind)
    {
    case ReaderKind::kStreamed: ReadStreamed<StreamedReader>(mesh, native, options); break;
    case ReaderKind::kSwapped: ReadStreamed<SwappedStreamedReader>(mesh, swapped, options | kSwapByteOrder); break;
    case ReaderKind::kConverting: ReadConvertingSlot(mesh, tree, native, options); break;
    case ReaderKind::kConvertingSwapped: ReadConvertingSlot(mesh, tree, swapped, options | kSwapByteOrder); break;
    }
}

Bytes OtherByteOrderImage(Mesh& mesh)
{
    // The swaps below work in place, so the data must belong to this mesh alone.
    mesh.UnshareMeshData();
    VertexData& vertexData = mesh.GetSharedMeshData().m_VertexData;
    mesh.ByteSwapIndices();
    vertexData.SwapByteOrder();
    Bytes image = StreamedDataOf(mesh);
    // Swapping a second time restores the native order. Until then the mesh is not usable as
    // geometry, so only the stream is taken in between.
    mesh.ByteSwapIndices();
    vertexData.SwapByteOrder();
    const TypeTree tree = TreeOf(mesh);
    StreamByteSwapper(image).Swap(TypeTreeIterator(&tree, 0), 0);
    return image;
}
}

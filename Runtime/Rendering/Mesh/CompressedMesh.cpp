/*
 * Turns a mesh's vertices, indices and skin into packed arrays and back. Compression reads each
 * channel as floats, whatever its stored format, and leaves out what can be recomputed: the z of
 * unit vectors and the fourth skin weight. Decompression works in two phases: it checks the counts
 * and unpacks indices and skin into locals, and once these have passed it unshares the mesh's
 * data, puts them in place, resizes the vertices and writes the channels. An attribute whose
 * packed array has no items is taken as absent.
 */
#include "Runtime/Rendering/Mesh/CompressedMesh.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/Formats/VertexChannelConversion.h"
#include "Runtime/Rendering/Mesh/Mesh.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace
{
// Indexed by level; the columns are position, normal, texture-coordinate and colour bits. Tangents
// use the normal bits. CompressMeshData asserts that the sizes are positive, so row 0 is not meant
// to reach it.
constexpr MeshCompressionSettings kCompressionLevels[kMaxMeshCompression + 1] = {
    {-1, -1, -1, -1},
    {20, 8, 16, 8},
    {16, 8, 10, 6},
    {10, 6, 8, 4},
};
// Skin weights are stored in 31ths; a vertex's weights sum to 31.
constexpr uint32_t kWeightUnits = 31;
// Each set has a 4-bit group in m_UVInfo, so four sets take its low 16 bits.
constexpr int kUVSets = 4;

// One channel of every vertex as floats with the given component count, converted from however
// the mesh stores it.
dynamic_array<float> ReadChannelAsFloats(VertexData& vertexData, int32_t channel, uint8_t dimension)
{
    dynamic_array<float> values(MemoryLabel::TempAlloc);
    values.resize_uninitialized(size_t(vertexData.GetVertexCount()) * dimension);
    // The view presents the plain float array as vertex data with this single channel, which
    // leaves the format conversion to CopyVertexChannels.
    SingleChannelView view(values.data(), channel, kChannelFormatFloat, dimension);
    CopyVertexChannels(vertexData.GetVertexCount(), ChannelMask(channel), GetLayoutView(vertexData), view.View());
    return values;
}

// The reverse of ReadChannelAsFloats: values must hold vertex count x dimension floats, and the
// copy converts them to the format the channel has in the mesh.
void WriteChannelFromFloats(VertexData& vertexData, int32_t channel, uint8_t dimension, float* values)
{
    SingleChannelView view(values, channel, kChannelFormatFloat, dimension);
    CopyVertexChannels(vertexData.GetVertexCount(), ChannelMask(channel), view.View(), GetLayoutView(vertexData));
}

// Stores each vertex as a run of weights without a length. The reader knows that a run ends when
// its sum reaches 31 or after three weights, so the writer must end each run in exactly that way,
// or the vertices after it would be read from the wrong place.
void CompressSkin(CompressedMesh& compressed, const dynamic_array<BoneInfluence>& skin)
{
    dynamic_array<uint32_t> weights(MemoryLabel::TempAlloc);
    dynamic_array<uint32_t> bones(MemoryLabel::TempAlloc);
    weights.reserve(skin.size() * 3);
    bones.reserve(skin.size() * 4);
    for (const BoneInfluence& influence : skin)
    {
        // The highest slot with a non-zero weight. Zero slots below it are still stored, because a
        // weight's slot is known only from its position in the run.
        int last = 0;
        for (int slot = 1; slot < 4; ++slot)
        {
            if (influence.weight[slot] != 0.0f)
                last = slot;
        }
        uint32_t sum = 0;
        // Stops as soon as the sum reaches 31, even with slots left, because the reader goes on to
        // the next vertex there.
        for (int slot = 0; slot <= last && slot < 3 && sum <= kWeightUnits - 1; ++slot)
        {
            const float scaled = influence.weight[slot] * static_cast<float>(kWeightUnits);
            // Negative and NaN weights become 0 and weights above 1 become 31, which keeps the
            // float within what the cast can convert.
            const uint32_t units = scaled > 0.0f ? static_cast<uint32_t>(scaled < 31.0f ? scaled : 31.0f) : 0;
            weights.push_back(units);
            bones.push_back(static_cast<uint32_t>(influence.boneIndex[slot]));
            sum += units;
        }
        // Rounding down leaves the sum short. Weights 0.5 and 0.5 give 15 and 15, and the missing
        // 1 goes to the last one: 15 and 16. Four weights of 0.25 store 7, 7, 7 and a fourth bone,
        // which reads back with 10/31. A vertex whose weights are all zero ends with 31 on its
        // first bone.
        if (sum <= kWeightUnits - 1)
        {
            if (last == 3)
                bones.push_back(static_cast<uint32_t>(influence.boneIndex[3])); // its weight is what is left
            else
                weights[weights.size() - 1] += kWeightUnits - sum;
        }
    }
    compressed.m_Weights.PackInts(weights.data(), weights.size());
    compressed.m_BoneIndices.PackInts(bones.data(), bones.size());
}

// What a consistent compressed mesh unpacks into.
struct UnpackedLayout
{
    uint32_t vertexCount = 0;
    // Component count of each texture-coordinate set, 0 when absent.
    uint8_t uvDimensions[kUVSets] = {0, 0, 0, 0};
};

// Needs layout.vertexCount to be set already. Finds the component count of each set and checks
// that together they account for every stored float.
bool FindUVLayout(const CompressedMesh& compressed, UnpackedLayout& layout)
{
    const uint64_t vertexCount = layout.vertexCount;
    const uint64_t items = compressed.m_UV.m_NumItems;
    if (compressed.m_UVInfo == 0)
    {
        if (items == 0)
            return true;
        // Without set information the item count decides: for 10 vertices, 20 floats are one set
        // and 40 are two.
        if (items != 2 * vertexCount && items != 4 * vertexCount)
            return false;
        layout.uvDimensions[0] = 2;
        layout.uvDimensions[1] = items == 4 * vertexCount ? 2 : 0;
        return true;
    }
    uint64_t components = 0;
    for (int set = 0; set < kUVSets; ++set)
    {
        // For example 0x75: set 0 has group 5, present with 2 components, and set 1 has group 7,
        // present with 4, so m_UV must hold 6 floats per vertex.
        const uint32_t group = (compressed.m_UVInfo >> (4 * set)) & 0xF;
        if ((group & 0x4) != 0)
        {
            layout.uvDimensions[set] = static_cast<uint8_t>((group & 0x3) + 1);
            components += layout.uvDimensions[set];
        }
    }
    return items == components * vertexCount;
}

// The counts agree with each other and with the data behind them.
bool CheckCounts(const CompressedMesh& compressed, UnpackedLayout& layout)
{
    // Checked before the counts are used, since the unpacking later reads as many items as these
    // counts say.
    const bool dataComplete = compressed.m_Vertices.IsConsistent() && compressed.m_UV.IsConsistent() &&
                              compressed.m_Normals.IsConsistent() && compressed.m_NormalSigns.IsConsistent() &&
                              compressed.m_Tangents.IsConsistent() && compressed.m_TangentSigns.IsConsistent() &&
                              compressed.m_FloatColors.IsConsistent() && compressed.m_Weights.IsConsistent() &&
                              compressed.m_BoneIndices.IsConsistent() && compressed.m_Triangles.IsConsistent();
    if (!dataComplete || compressed.m_Vertices.m_NumItems % 3 != 0)
        return false;
    const uint64_t vertices = compressed.m_Vertices.m_NumItems / 3;
    if (vertices > kMaxMeshVertexCount)
        return false;
    layout.vertexCount = static_cast<uint32_t>(vertices);
    const uint32_t normals = compressed.m_Normals.m_NumItems;
    const uint32_t tangents = compressed.m_Tangents.m_NumItems;
    const uint32_t colors = compressed.m_FloatColors.m_NumItems;
    // Either no normals, or exactly two floats and one sign per vertex. The sign count is not
    // looked at when there are no normals, as the signs are then not read.
    if (normals != 0 && (normals != 2 * vertices || compressed.m_NormalSigns.m_NumItems != vertices))
        return false;
    if (tangents != 0 && (tangents != 2 * vertices || compressed.m_TangentSigns.m_NumItems != 2 * vertices))
        return false;
    if (colors != 0 && colors != 4 * vertices)
        return false;
    // Every vertex stores 1 to 3 weights and 1 to 4 bone indices.
    const uint32_t weights = compressed.m_Weights.m_NumItems;
    // Upper limits only: how many weights a vertex has depends on their values, so the exact match
    // is left to the walk in UnpackSkin.
    if (weights > 3 * vertices || compressed.m_BoneIndices.m_NumItems > 4 * vertices ||
        (weights == 0 && compressed.m_BoneIndices.m_NumItems != 0))
        return false;
    return compressed.m_Triangles.m_NumItems <= kMaxCompressedIndexCount && FindUVLayout(compressed, layout);
}

// Walks the weights vertex by vertex into a skin; false unless they end exactly with the last
// vertex and use every bone index.
bool UnpackSkin(const CompressedMesh& compressed, uint32_t vertexCount, dynamic_array<BoneInfluence>& skin)
{
    const uint32_t weightCount = compressed.m_Weights.m_NumItems;
    // No weights means a mesh without a skin, and the result stays empty.
    if (weightCount == 0)
        return true;
    dynamic_array<uint32_t> weights(MemoryLabel::TempAlloc);
    dynamic_array<uint32_t> bones(MemoryLabel::TempAlloc);
    weights.resize_uninitialized(weightCount);
    bones.resize_uninitialized(compressed.m_BoneIndices.m_NumItems);
    compressed.m_Weights.UnpackInts(weights.data(), 0, weights.size());
    compressed.m_BoneIndices.UnpackInts(bones.data(), 0, bones.size());

    // Zeroed because a vertex with fewer than four influences leaves its other slots unwritten.
    skin.resize_uninitialized(vertexCount);
    if (!skin.empty())
        memset(skin.data(), 0, skin.size() * sizeof(BoneInfluence));
    uint32_t vertex = 0;
    int slot = 0;
    // 64 bits, so that large stored values cannot wrap the sum back below 31.
    uint64_t sum = 0;
    size_t bone = 0;
    for (const uint32_t units : weights)
    {
        // Weights left over after the last vertex, or a weight without a bone index, end the walk
        // before anything is read or written out of range.
        if (vertex >= vertexCount || bone >= bones.size())
            return false;
        BoneInfluence& influence = skin[vertex];
        influence.weight[slot] = static_cast<float>(units) / static_cast<float>(kWeightUnits);
        influence.boneIndex[slot] = static_cast<int32_t>(bones[bone++]);
        sum += units;
        // Three weights of 7 sum to 21, so the fourth becomes 10/31 and takes one more bone index.
        // When the three reach 31 there is no fourth and no extra index.
        if (sum < kWeightUnits && slot == 2)
        {
            // The fourth weight is what the three leave.
            if (bone >= bones.size())
                return false;
            influence.weight[3] = static_cast<float>(kWeightUnits - sum) / static_cast<float>(kWeightUnits);
            influence.boneIndex[3] = static_cast<int32_t>(bones[bone++]);
        }
        // Below 31 with a slot free, the next weight still belongs to this vertex.
        if (sum < kWeightUnits && slot < 2)
        {
            ++slot;
            continue;
        }
        ++vertex;
        slot = 0;
        sum = 0;
    }
    // A slot other than 0 means the weights ran out in the middle of a vertex, such as a last
    // vertex with the single weight 20.
    return vertex == vertexCount && slot == 0 && bone == bones.size();
}

// Rebuilds vectors from two floats and a z sign per vertex, plus a w sign for tangents. Relies on
// CheckCounts having matched both arrays to the vertex count, as it indexes them without further
// checks.
void UnpackUnitVectors(const PackedFloatVector& packed, const PackedIntVector& signs, uint32_t vertexCount, bool withW,
                       dynamic_array<float>& result)
{
    const uint32_t dimension = withW ? 4 : 3;
    dynamic_array<float> xy(MemoryLabel::TempAlloc);
    dynamic_array<uint32_t> signBits(MemoryLabel::TempAlloc);
    xy.resize_uninitialized(size_t(vertexCount) * 2);
    signBits.resize_uninitialized(signs.m_NumItems);
    packed.UnpackFloats(xy.data(), 0, xy.size());
    signs.UnpackInts(signBits.data(), 0, signBits.size());
    result.resize_uninitialized(size_t(vertexCount) * dimension);
    const uint32_t signsPerVertex = withW ? 2 : 1;
    for (uint32_t vertex = 0; vertex < vertexCount; ++vertex)
    {
        float x = xy[2 * vertex];
        float y = xy[2 * vertex + 1];
        // x = 0.6 and y = 0 leave 0.64, so z is 0.8.
        const float zz = 1.0f - x * x - y * y;
        float z = 0.0f;
        if (zz >= 0.0f)
        {
            z = std::sqrt(zz);
        }
        else
        {
            // Quantising can push x and y slightly past unit length, where the square root of zz
            // would be NaN. With 0.8 and 0.61 the squares sum to 1.0121, so both are divided by
            // about 1.006 and z stays 0.
            const float length = std::sqrt(x * x + y * y);
            x /= length;
            y /= length;
        }
        if (signBits[vertex * signsPerVertex] == 0)
            z = -z;
        float* out = &result[size_t(vertex) * dimension];
        out[0] = x;
        out[1] = y;
        out[2] = z;
        if (withW)
            out[3] = signBits[vertex * signsPerVertex + 1] != 0 ? 1.0f : -1.0f;
    }
}
}

MeshCompressionSettings GetMeshCompressionSettings(int32_t level)
{
    // Levels outside the table get row 0 instead of indexing past its end.
    return level > 0 && level <= kMaxMeshCompression ? kCompressionLevels[level] : kCompressionLevels[0];
}

void CompressMeshData(CompressedMesh& compressed, Mesh& mesh, const MeshCompressionSettings& settings)
{
    KS_ASSERT(settings.positionBits > 0 && settings.normalBits > 0 && settings.uvBits > 0 && settings.colorBits > 0);
    SharedMeshData& shared = mesh.GetSharedMeshData();
    VertexData& vertexData = shared.m_VertexData;
    // Vertex data without a buffer counts as no vertices, so no channel is read from it.
    const uint32_t vertexCount = vertexData.GetDataPtr() != nullptr ? vertexData.GetVertexCount() : 0;
    // Start from an empty result: absent channels are not written below and the set groups are
    // OR-ed into m_UVInfo, so values from an earlier use would otherwise remain.
    compressed = CompressedMesh();

    if (vertexCount != 0 && vertexData.HasChannel(kShaderChannelVertex))
    {
        const dynamic_array<float> positions = ReadChannelAsFloats(vertexData, kShaderChannelVertex, 3);
        compressed.m_Vertices.PackFloats(positions.data(), positions.size(), settings.positionBits, false);
    }

    dynamic_array<uint16_t> indices(MemoryLabel::TempAlloc);
    indices.resize_uninitialized(shared.GetIndexCount());
    // The index buffer is an array of bytes, hence the copy into 16-bit values.
    if (!indices.empty())
        memcpy(indices.data(), shared.m_IndexBuffer.data(), indices.size() * sizeof(uint16_t));
    compressed.m_Triangles.PackInts(indices.data(), indices.size());

    if (vertexCount == 0)
        return;

    dynamic_array<float> uvs(MemoryLabel::TempAlloc);
    for (int set = 0; set < kUVSets; ++set)
    {
        const ChannelInfo& channel = vertexData.GetChannel(kShaderChannelTexCoord0 + set);
        if (!channel.IsValid())
            continue;
        // A set with 2 components gives group 5: 0x5 for set 0, 0x50 for set 1.
        compressed.m_UVInfo |= (0x4u | (channel.dimension - 1u)) << (4 * set);
        const dynamic_array<float> values =
            ReadChannelAsFloats(vertexData, kShaderChannelTexCoord0 + set, channel.dimension);
        // Grows the array by this set's floats and copies them into the new tail. The sets must
        // follow in ascending order, as the reader finds each by adding up the sizes of those
        // before it.
        uvs.insert_uninitialized(uvs.size(), values.size());
        memcpy(uvs.end() - values.size(), values.data(), values.size() * sizeof(float));
    }
    if (!uvs.empty())
        compressed.m_UV.PackFloats(uvs.data(), uvs.size(), settings.uvBits, true);

    dynamic_array<float> xy(MemoryLabel::TempAlloc);
    dynamic_array<uint32_t> signs(MemoryLabel::TempAlloc);
    for (const int32_t channel : {kShaderChannelNormal, kShaderChannelTangent})
    {
        if (!vertexData.HasChannel(channel))
            continue;
        const bool tangent = channel == kShaderChannelTangent;
        const uint8_t dimension = tangent ? 4 : 3;
        const dynamic_array<float> values = ReadChannelAsFloats(vertexData, channel, dimension);
        xy.clear();
        signs.clear();
        for (uint32_t vertex = 0; vertex < vertexCount; ++vertex)
        {
            const float* value = &values[size_t(vertex) * dimension];
            xy.push_back(value[0]);
            xy.push_back(value[1]);
            // Strictly above zero counts as positive, so a z of 0 is stored as negative.
            signs.push_back(value[2] > 0.0f ? 1 : 0);
            if (tangent)
                signs.push_back(value[3] > 0.0f ? 1 : 0);
        }
        PackedFloatVector& packed = tangent ? compressed.m_Tangents : compressed.m_Normals;
        PackedIntVector& packedSigns = tangent ? compressed.m_TangentSigns : compressed.m_NormalSigns;
        packed.PackFloats(xy.data(), xy.size(), settings.normalBits, false);
        packedSigns.PackInts(signs.data(), signs.size());
    }

    if (vertexData.HasChannel(kShaderChannelColor))
    {
        const dynamic_array<float> colors = ReadChannelAsFloats(vertexData, kShaderChannelColor, 4);
        compressed.m_FloatColors.PackFloats(colors.data(), colors.size(), settings.colorBits, false);
    }

    // A skin without exactly one entry per vertex is left out, since the stored runs carry no
    // vertex numbers.
    if (shared.m_Skin.size() == vertexCount)
        CompressSkin(compressed, shared.m_Skin);
}

bool DecompressMeshData(const CompressedMesh& compressed, Mesh& mesh)
{
    UnpackedLayout layout;
    bool consistent = CheckCounts(compressed, layout);
    const uint32_t vertexCount = layout.vertexCount;

    SharedMeshData::IndexBuffer indexBuffer;
    // Filled aside from the mesh, under the same memory label as the skin it will replace.
    dynamic_array<BoneInfluence> skin(mesh.GetSharedMeshData().m_Skin.get_memory_label());
    if (consistent)
    {
        const size_t indexCount = compressed.m_Triangles.m_NumItems;
        dynamic_array<uint32_t> indices(MemoryLabel::TempAlloc);
        indices.resize_uninitialized(indexCount);
        compressed.m_Triangles.UnpackInts(indices.data(), 0, indexCount);
        indexBuffer.resize(indexCount * sizeof(uint16_t));
        for (size_t i = 0; i < indexCount && consistent; ++i)
        {
            // The vertex count is at most 65535, so an index that passes also fits in 16 bits. One
            // that fails may be cut by the cast, but the buffer is then thrown away.
            consistent = indices[i] < vertexCount;
            const uint16_t index = static_cast<uint16_t>(indices[i]);
            memcpy(&indexBuffer[i * sizeof(uint16_t)], &index, sizeof(index));
        }
        consistent = consistent && UnpackSkin(compressed, vertexCount, skin);
    }
    // Up to here only locals were written, so the mesh keeps its old contents on failure.
    if (!consistent)
    {
        ErrorStringF(mesh.GetInstanceID(), "Corrupt compressed mesh");
        return false;
    }

    // Must come before the reference below is taken, because unsharing can replace the shared data
    // object.
    mesh.UnshareMeshData();
    SharedMeshData& shared = mesh.GetSharedMeshData();
    shared.m_IndexBuffer.swap(indexBuffer);
    // The skin goes in before the vertices are resized: GetStreamsLayout picks the stream layout
    // by whether there is a skin, and ResizeVertices would cut or extend an old skin of another
    // size.
    shared.m_Skin = std::move(skin);
    shared.ClearSkinCache();

    VertexChannelFormats formats = kDefaultVertexChannelFormats;
    uint32_t channels = 0;
    if (compressed.m_Vertices.m_NumItems != 0)
        channels |= ChannelMask(kShaderChannelVertex);
    if (compressed.m_Normals.m_NumItems != 0)
        channels |= ChannelMask(kShaderChannelNormal);
    if (compressed.m_Tangents.m_NumItems != 0)
        channels |= ChannelMask(kShaderChannelTangent);
    const PackedFloatVector& colors = compressed.m_FloatColors;
    if (colors.m_NumItems != 0)
    {
        // Start plus range is the largest colour value: start 0 with range 2 needs floats. The
        // test is negated so that a NaN also selects floats.
        channels |= ChannelMask(kShaderChannelColor);
        // Colours outside [0, 1] stay floats.
        if (!(colors.m_Start >= 0.0f && colors.m_Start + colors.m_Range <= 1.0f))
            formats.channels[kShaderChannelColor] = {kChannelFormatFloat, 4};
    }
    for (int set = 0; set < kUVSets; ++set)
    {
        if (layout.uvDimensions[set] == 0)
            continue;
        channels |= ChannelMask(kShaderChannelTexCoord0 + set);
        formats.channels[kShaderChannelTexCoord0 + set] = {kChannelFormatFloat, layout.uvDimensions[set]};
    }
    // The same mask is passed as wanted and as given formats: channels missing from the compressed
    // form are removed, and those present take the formats chosen above.
    mesh.ResizeVertices(vertexCount, channels, channels, formats, mesh.GetStreamsLayout());
    VertexData& vertexData = shared.m_VertexData;
    if (vertexCount == 0)
        return true;

    dynamic_array<float> values(MemoryLabel::TempAlloc);
    if (compressed.m_Vertices.m_NumItems != 0)
    {
        values.resize_uninitialized(size_t(vertexCount) * 3);
        compressed.m_Vertices.UnpackFloats(values.data(), 0, values.size());
        WriteChannelFromFloats(vertexData, kShaderChannelVertex, 3, values.data());
    }
    // Position in m_UV, counted in floats. With 10 vertices, a first set of 2 components covers
    // items 0 to 19 and the next set starts at 20.
    size_t uvItem = 0;
    for (int set = 0; set < kUVSets; ++set)
    {
        const uint8_t dimension = layout.uvDimensions[set];
        if (dimension == 0)
            continue;
        values.resize_uninitialized(size_t(vertexCount) * dimension);
        compressed.m_UV.UnpackFloats(values.data(), uvItem, values.size());
        WriteChannelFromFloats(vertexData, kShaderChannelTexCoord0 + set, dimension, values.data());
        uvItem += values.size();
    }
    if (compressed.m_Normals.m_NumItems != 0)
    {
        UnpackUnitVectors(compressed.m_Normals, compressed.m_NormalSigns, vertexCount, false, values);
        WriteChannelFromFloats(vertexData, kShaderChannelNormal, 3, values.data());
    }
    if (compressed.m_Tangents.m_NumItems != 0)
    {
        UnpackUnitVectors(compressed.m_Tangents, compressed.m_TangentSigns, vertexCount, true, values);
        WriteChannelFromFloats(vertexData, kShaderChannelTangent, 4, values.data());
    }
    if (colors.m_NumItems != 0)
    {
        // values is reused from channel to channel, so it is sized for the current one before each
        // unpacking.
        values.resize_uninitialized(size_t(vertexCount) * 4);
        colors.UnpackFloats(values.data(), 0, values.size());
        WriteChannelFromFloats(vertexData, kShaderChannelColor, 4, values.data());
    }
    return true;
}

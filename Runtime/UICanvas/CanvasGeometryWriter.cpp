/*
 * Writes the merged vertices and indices of a canvas's draw items into one target.
 * WriteBatchGeometry walks the items in order with running vertex and index offsets, and each
 * drawn item's vertices are transformed by its matrix while its indices are rebased to its
 * sub-batch. Channels a mesh lacks, or has in another format, get fixed defaults. The mesh
 * reference of each drawn item is given back once it is handled, so the items' mesh data must not
 * be used through that reference afterwards.
 */
#include "Runtime/UICanvas/CanvasGeometryWriter.h"

#include "Runtime/CoreServices/Math/ColorSpaceConversion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// A channel of the mesh when it has the format and at least the components the writer reads.
const uint8_t* FindChannel(const VertexData& data, int32_t channel, uint32_t format, uint32_t dimension,
                           int32_t& stride, uint32_t firstVertex)
{
    // On a mismatch the result is null and stride is left untouched; callers then fall back to a
    // default value.
    const ChannelInfo& info = data.GetChannel(channel);
    if (info.format != format || info.dimension < dimension)
        return nullptr;
    // The iterator starts at firstVertex, so the writer's vertex 0 is the item's first vertex, not
    // the mesh's.
    const StrideIterator<uint8_t> it = data.MakeStrideIterator(channel, firstVertex);
    stride = it.stride;
    return it.pointer;
}

Vector3f ReadVector3(const uint8_t* p)
{
    Vector3f v;
    // Copying bytes avoids assuming that the vertex stream is aligned for floats.
    memcpy(&v, p, sizeof(v));
    return v;
}

Vector3f MultiplyPoint(const Matrix4x4f& m, const Vector3f& p)
{
    return Vector3f(m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 2) * p.z + m.Get(0, 3),
                    m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 2) * p.z + m.Get(1, 3),
                    m.Get(2, 0) * p.x + m.Get(2, 1) * p.y + m.Get(2, 2) * p.z + m.Get(2, 3));
}

Vector3f MultiplyDirection(const Matrix4x4f& m, float scale, const Vector3f& d)
{
    // Leaves out the translation column, since moving an element must not change its directions.
    return Vector3f((m.Get(0, 0) * d.x + m.Get(0, 1) * d.y + m.Get(0, 2) * d.z) * scale,
                    (m.Get(1, 0) * d.x + m.Get(1, 1) * d.y + m.Get(1, 2) * d.z) * scale,
                    (m.Get(2, 0) * d.x + m.Get(2, 1) * d.y + m.Get(2, 2) * d.z) * scale);
}

uint8_t ToColourByte(float value)
{
    // Written so that NaN becomes 0; casting an out-of-range float to a byte would be undefined.
    const float clamped = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
    // Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5, so 128.
    return static_cast<uint8_t>(clamped * 255.0f + 0.5f);
}

void WriteItemVertices(const BatchDrawItem& item, ColorSpace colorSpace, CanvasVertex* out)
{
    const VertexData& data = item.meshData->m_VertexData;
    int32_t positionStride = 0, normalStride = 0, colourStride = 0, uv0Stride = 0, uv1Stride = 0, tangentStride = 0;
    const uint32_t first = item.firstVertex;
    const uint8_t* positions = FindChannel(data, kShaderChannelVertex, kChannelFormatFloat, 3, positionStride, first);
    const uint8_t* normals = FindChannel(data, kShaderChannelNormal, kChannelFormatFloat, 3, normalStride, first);
    const uint8_t* colours = FindChannel(data, kShaderChannelColor, kChannelFormatColor, 4, colourStride, first);
    const uint8_t* uv0 = FindChannel(data, kShaderChannelTexCoord0, kChannelFormatFloat, 2, uv0Stride, first);
    const uint8_t* uv1 = FindChannel(data, kShaderChannelTexCoord1, kChannelFormatFloat, 2, uv1Stride, first);
    const uint8_t* tangents = FindChannel(data, kShaderChannelTangent, kChannelFormatFloat, 4, tangentStride, first);

    const Matrix4x4f& m = item.matrix;
    // The length of the first column stands for the scale of the whole matrix. With a uniform
    // scale of 2 the factor is 0.5, which brings transformed normals back to their original
    // length.
    const float columnLength =
        std::sqrt(m.Get(0, 0) * m.Get(0, 0) + m.Get(1, 0) * m.Get(1, 0) + m.Get(2, 0) * m.Get(2, 0));
    // A collapsed x axis would divide by zero, so the directions then stay unscaled.
    const float normalScale = columnLength > 0.000001f ? 1.0f / columnLength : 1.0f;
    for (uint32_t v = 0; v < item.vertexCount; ++v)
    {
        CanvasVertex& vertex = out[v];
        vertex.position = MultiplyPoint(m, ReadVector3(positions + int64_t(v) * positionStride));
        vertex.normal = normals != nullptr
                            ? MultiplyDirection(m, normalScale, ReadVector3(normals + int64_t(v) * normalStride))
                            : Vector3f(0, 0, -1);
        vertex.color = MakeCanvasVertexColour(colours != nullptr ? colours + int64_t(v) * colourStride : nullptr,
                                              item.colour, colorSpace);
        vertex.uv0 = Vector2f(0, 0);
        if (uv0 != nullptr)
            memcpy(&vertex.uv0, uv0 + int64_t(v) * uv0Stride, sizeof(Vector2f));
        vertex.uv1 = Vector2f(0, 0);
        if (uv1 != nullptr)
            memcpy(&vertex.uv1, uv1 + int64_t(v) * uv1Stride, sizeof(Vector2f));
        if (tangents != nullptr)
        {
            Vector4f t;
            memcpy(&t, tangents + int64_t(v) * tangentStride, sizeof(t));
            const Vector3f d = MultiplyDirection(m, normalScale, Vector3f(t.x, t.y, t.z));
            // Just x, y and z are a direction; w passes through unchanged.
            vertex.tangent = Vector4f(d.x, d.y, d.z, t.w);
        }
        else
            vertex.tangent = Vector4f(1, 0, 0, -1);
    }
}

void WriteItemIndices(const BatchDrawItem& item, uint32_t itemFirstVertex, uint16_t* out)
{
    const uint8_t* source = item.meshData->m_IndexBuffer.data() + item.firstByte;
    // The distance of this item's first vertex from the base vertex of its sub-batch.
    const uint32_t shift = itemFirstVertex - item.subBatchBaseVertex;
    for (uint32_t i = 0; i < item.indexCount; ++i)
    {
        uint16_t index;
        memcpy(&index, source + uint64_t(i) * 2, sizeof(index));
        // With firstVertex 10, itemFirstVertex 104 and sub-batch base 100, mesh index 12 becomes
        // 12 - 10 + 4 = 6, which is target vertex 106 once the base is added. The result is cut to
        // 16 bits, so an item has to lie within 65536 vertices of its base.
        out[i] = static_cast<uint16_t>(index - item.firstVertex + shift);
    }
}
}

ColorRGBA32 MakeCanvasVertexColour(const uint8_t* meshColour, const ColorRGBAf& itemColour, ColorSpace colorSpace)
{
    // White is neutral in the product below, so a mesh without colours shows the item colour
    // alone.
    ColorRGBAf colour(1, 1, 1, 1);
    if (meshColour != nullptr)
    {
        const uint8_t* c = meshColour;
        colour = ColorRGBAf(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f);
        // Alpha is not gamma encoded and stays as it is. The item colour is multiplied in
        // afterwards without conversion.
        if (colorSpace == ColorSpace::kLinear)
            colour = ColorRGBAf(GammaToLinearSpace(colour.r), GammaToLinearSpace(colour.g),
                                GammaToLinearSpace(colour.b), colour.a);
    }
    return ColorRGBA32(ToColourByte(colour.r * itemColour.r), ToColourByte(colour.g * itemColour.g),
                       ToColourByte(colour.b * itemColour.b), ToColourByte(colour.a * itemColour.a));
}

void WriteBatchGeometry(const BatchDrawItem* items, int32_t itemCount, ColorSpace colorSpace,
                        const CanvasGeometryTarget& target)
{
    uint32_t vertex = 0;
    uint32_t index = 0;
    for (int32_t i = 0; i < itemCount; ++i)
    {
        const BatchDrawItem& item = items[i];
        // Skipped items take no room in the target, so the offsets count drawn items alone.
        if (!item.draw)
            continue;
        // The merge step refused rebuilds that do not fit; this keeps a bad count from writing past
        // the mapped memory all the same.
        const bool fits = uint64_t(vertex) + item.vertexCount <= target.vertexCapacity &&
                          uint64_t(index) + item.indexCount <= target.indexCapacity;
        if (fits && target.vertices != nullptr && target.indices != nullptr)
        {
            WriteItemVertices(item, colorSpace, target.vertices + vertex);
            WriteItemIndices(item, vertex, target.indices + index);
        }
        // The offsets advance even when nothing was written, so a missing target does not change
        // where later items are placed.
        vertex += item.vertexCount;
        index += item.indexCount;
        // Done whether or not the item was written, otherwise a null target would leak the
        // reference.
        ReleaseCanvasMeshData(item.meshData);
    }
}

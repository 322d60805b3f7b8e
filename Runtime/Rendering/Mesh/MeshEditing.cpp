// Changing a mesh's vertices, indices and skin after creation, and reading them back converted.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/Matrix3x3.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/Formats/VertexChannelConversion.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Rendering/Mesh/TriangleListForm.h"

#include <algorithm>
#include <cstring>

namespace
{
// Positions are singled out because collision meshes and per-bone bounds are derived from them; a
// change to another channel leaves both valid.
constexpr uint32_t kPositionMask = 1u << kShaderChannelVertex;
// The most vertices 16-bit indices can name.
constexpr uint32_t kMaxMeshVertices = 65535;

// The formats of the present channels, the default ones for the others.
VertexChannelFormats FormatsOf(const VertexData& data)
{
    // ResizeVertices also reads a format for channels it adds, so absent channels need a usable
    // entry. A mesh without positions, for instance, gets them in the default format when
    // SetVertices adds the channel.
    VertexChannelFormats formats = kDefaultVertexChannelFormats;
    for (int32_t channel = 0; channel < kShaderChannelCount; ++channel)
    {
        const ChannelInfo& info = data.GetChannel(channel);
        if (info.IsValid())
            formats.channels[channel] = VertexChannelFormat{info.format, info.dimension};
    }
    return formats;
}

// A record of its own for a mesh that clears a record others still hold, with only what the clear
// keeps: the bind poses, and the vertex layout while there are no vertices (the clear lays out a
// layout with vertices again). Copying the whole record only to empty it cost every rebuilt
// interface mesh a copy of its old vertices.
SharedMeshData* NewRecordForClear(const SharedMeshData& held)
{
    // The caller swaps this record in for the held one and gives its reference to the held one
    // back; the other holders go on using the old geometry untouched.
    auto* record = KS_NEW_ALIGNED(SharedMeshData, MemoryLabel::VertexData, 16)(held.m_BindPoses.get_memory_label());
    record->m_BindPoses = held.m_BindPoses;
    if (held.m_VertexData.GetVertexCount() == 0)
    {
        // With zero vertices this copy carries the channel layout and no vertex values, so it
        // stays cheap. The swap then hands it to the record without a second copy.
        VertexData layout(held.m_VertexData);
        record->m_VertexData.Swap(layout);
    }
    return record;
}

// Copies a packed outside array into the channel, converting to its stored format.
void CopyIntoChannel(VertexData& data, int32_t channel, const void* values, uint8_t format, uint8_t dimension)
{
    // The view takes a mutable pointer, but here it is the source of the copy and is only read.
    // The channel must already exist and values must hold one element per vertex, which is why the
    // setters call SetChannelFormat and check the count first.
    SingleChannelView view(const_cast<void*>(values), channel, format, dimension);
    CopyVertexChannels(data.GetVertexCount(), ChannelMask(channel), view.View(), GetLayoutView(data));
}

// Copies the channel into a packed outside array of vertexCount elements; zeros when it is absent.
void CopyOutOfChannel(const VertexData& data, int32_t channel, void* out, uint8_t format, uint8_t dimension)
{
    // The caller's array must have room for this many bytes: 100 vertices read as four floats need
    // 100 * 4 * 4 = 1600. A mesh without vertices returns here, so out is not touched and may be
    // null.
    const size_t size = size_t(data.GetVertexCount()) * GetChannelFormatSize(format) * dimension;
    if (size == 0)
        return;
    // Clearing comes before the channel test, so that a caller asking for a channel the mesh lacks
    // gets zeros and not whatever its array held before.
    memset(out, 0, size);
    if (!data.HasChannel(channel))
        return;
    SingleChannelView view(out, channel, format, dimension);
    // Only read: the layout view needs a mutable block.
    CopyVertexChannels(data.GetVertexCount(), ChannelMask(channel), GetLayoutView(const_cast<VertexData&>(data)),
                       view.View());
}

// The index buffer is held as raw bytes, so the value is copied out instead of read through a cast
// pointer. i counts indices, not bytes: i = 3 reads bytes 6 and 7.
uint16_t IndexAt(const uint8_t* bytes, size_t i)
{
    uint16_t index;
    memcpy(&index, bytes + 2 * i, sizeof(index));
    return index;
}

// Treats v as a column vector, so row r of the matrix gives component r of the result. A 3x3
// matrix has no translation; CopyTransformed adds it for positions and leaves it out for
// directions.
Vector3f TransformDirection(const Matrix3x3f& m, const Vector3f& v)
{
    return Vector3f(m.Get(0, 0) * v.x + m.Get(0, 1) * v.y + m.Get(0, 2) * v.z,
                    m.Get(1, 0) * v.x + m.Get(1, 1) * v.y + m.Get(1, 2) * v.z,
                    m.Get(2, 0) * v.x + m.Get(2, 1) * v.y + m.Get(2, 2) * v.z);
}

// The threshold keeps a degenerate direction from being divided by a length near zero, which would
// give huge or NaN components. (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8).
Vector3f NormalizeOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length < 0.00001f ? Vector3f(0, 0, 0) : v / length;
}

// Indexed by UV set for the error text: set 0 is reported as "uv" and set 3 as "uv4".
const char* const kUVNames[4] = {"uv", "uv2", "uv3", "uv4"};
}

// Naming the channel in givenFormatChannels is what makes ResizeVertices convert a channel that is
// already there; the others keep their format and data. The setters in this file unshare the
// record before calling it, and any channel pointer fetched earlier must be fetched again, since
// the vertex data may be rebuilt.
void Mesh::SetChannelFormat(int32_t channel, uint8_t format, uint8_t dimension)
{
    const VertexData& data = m_SharedData->m_VertexData;
    VertexChannelFormats formats = FormatsOf(data);
    formats.channels[channel] = VertexChannelFormat{format, dimension};
    ResizeVertices(data.GetVertexCount(), data.GetChannelMask() | ChannelMask(channel), ChannelMask(channel), formats,
                   GetStreamsLayout());
}

// No channel is given a format, so the remaining ones keep both format and values. Removing a
// channel that is absent leaves the mask as it was, and ResizeVertices then has nothing to
// rebuild.
void Mesh::RemoveChannel(int32_t channel)
{
    const VertexData& data = m_SharedData->m_VertexData;
    ResizeVertices(data.GetVertexCount(), data.GetChannelMask() & ~ChannelMask(channel), 0, FormatsOf(data),
                   GetStreamsLayout());
}

// The marks made here are what the next upload works from. A change of colours alone sets just the
// vertex mark, while new indices also invalidate what was built from the triangles.
void Mesh::SetChannelsDirty(uint32_t changedChannels, bool indicesChanged)
{
    if (changedChannels != 0)
        m_MeshFlags |= kVertexDataChanged;
    if (indicesChanged)
        m_MeshFlags |= kIndexDataChanged;
    if ((changedChannels & kPositionMask) != 0 || indicesChanged)
    {
        // Cooked collision meshes are only marked stale, not freed. The bone bounds are emptied,
        // so the cached boxes of the old positions cannot be handed out again.
        SetCollisionMeshDirty();
        m_BoneBounds.clear();
    }
    // Sent after the marks are set, so a user that queries the mesh while handling the message
    // already sees it as changed.
    NotifyModified();
}

void Mesh::SetVertices(const Vector3f* positions, uint32_t count)
{
    const int32_t id = GetInstanceID();
    if (count > kMaxMeshVertices)
    {
        ErrorStringF(id, "Mesh.vertices is too large. A mesh may not have more than 65000 vertices.");
        return;
    }
    // A null array is accepted only together with count 0, which empties the mesh; any other null
    // call is ignored without a message.
    if (positions == nullptr && count != 0)
        return;
    const uint32_t previous = m_SharedData->m_VertexData.GetVertexCount();
    // Shrinking is refused while an index names a vertex that would disappear: going from 8
    // vertices to 4 fails if index 5 is in use. Callers that replace the whole geometry therefore
    // clear the mesh or its indices first. Growing needs no such scan.
    if (count < previous)
    {
        const SharedMeshData::IndexBuffer& indices = m_SharedData->m_IndexBuffer;
        for (size_t i = 0; i < indices.size() / 2; ++i)
        {
            if (IndexAt(indices.data(), i) >= count)
            {
                ErrorStringF(id, "Mesh.vertices is too small. The supplied vertex array has less vertices than are "
                                 "referenced by the triangles array.");
                return;
            }
        }
    }
    // Done after the checks, so a refused call does not cost a copy of a shared record. The
    // reference to the vertex data is taken afterwards because unsharing can replace the record.
    UnshareMeshData();
    VertexData& data = m_SharedData->m_VertexData;
    if (count != previous)
    {
        // Adding the position bit lets the first assignment to an empty mesh create the channel.
        // The other channels survive the resize.
        const uint32_t channels = data.GetChannelMask() | kPositionMask;
        ResizeVertices(count, channels, 0, FormatsOf(data), GetStreamsLayout());
        const uint32_t others = channels & ~kPositionMask;
        // Only the added tail needs values, as the positions are overwritten below. Growing from 4
        // to 6 vertices initialises vertices 4 and 5 in the other channels and leaves 0 to 3
        // alone.
        if (previous != 0 && count > previous && others != 0)
            data.InitChannelValues(previous, count - previous, others);
    }
    // Positions may be stored in another format, from a compact layout for example. Forcing three
    // floats first makes the copy lossless and lets RecalculateSubMeshBounds read the values
    // directly.
    SetChannelFormat(kShaderChannelVertex, kChannelFormatFloat, 3);
    CopyIntoChannel(data, kShaderChannelVertex, positions, kChannelFormatFloat, 3);
    SetChannelsDirty(kPositionMask, false);
    // Bounds follow only a change of count. When vertices merely move, the stored bounds stay as
    // they are until RecalculateBounds is called, which spares meshes animated from the CPU a scan
    // for each assignment.
    if (count != previous)
    {
        RecalculateBounds();
        NotifyBoundsChanged();
    }
}

void Mesh::SetNormals(const Vector3f* normals, uint32_t count)
{
    SetDirectionChannel(kShaderChannelNormal, "normals", normals, 3, count);
}

void Mesh::SetTangents(const Vector4f* tangents, uint32_t count)
{
    SetDirectionChannel(kShaderChannelTangent, "tangents", tangents, 4, count);
}

// A null array or a zero count is tested before the size check, so it removes the channel instead
// of being reported as a mismatch. A real mismatch returns before the mark and the message.
// Normals and tangents do not affect collision meshes or bone bounds, so setting the vertex mark
// is enough.
void Mesh::SetDirectionChannel(int32_t channel, const char* name, const void* values, uint8_t dimension, uint32_t count)
{
    UnshareMeshData();
    if (values == nullptr || count == 0)
        RemoveChannel(channel);
    else if (count != m_SharedData->m_VertexData.GetVertexCount())
    {
        ErrorStringF(
            GetInstanceID(),
            "Mesh.%s is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.", name);
        return;
    }
    else
    {
        SetChannelFormat(channel, kChannelFormatFloat, dimension);
        CopyIntoChannel(m_SharedData->m_VertexData, channel, values, kChannelFormatFloat, dimension);
    }
    m_MeshFlags |= kVertexDataChanged;
    NotifyModified();
}

void Mesh::SetUVs(int32_t set, const float* values, int32_t components, uint32_t count)
{
    if (set < 0 || set > 3 || components < 1 || components > 4)
        return;
    UnshareMeshData();
    // The texture coordinate channels are consecutive, so set 2 is kShaderChannelTexCoord0 + 2.
    // The range test above keeps the sum from reaching a neighbouring channel.
    const int32_t channel = kShaderChannelTexCoord0 + set;
    if (values == nullptr || count == 0)
    {
        RemoveChannel(channel);
        SetChannelsDirty(ChannelMask(channel), false);
        return;
    }
    if (count != m_SharedData->m_VertexData.GetVertexCount())
    {
        ErrorStringF(
            GetInstanceID(),
            "Mesh.%s is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.",
            kUVNames[set]);
        return;
    }
    // The stored dimension follows the caller: a set that held two components and is now given
    // four is widened, which changes the vertex size and rebuilds the vertex data.
    SetChannelFormat(channel, kChannelFormatFloat, static_cast<uint8_t>(components));
    CopyIntoChannel(m_SharedData->m_VertexData, channel, values, kChannelFormatFloat, static_cast<uint8_t>(components));
    SetChannelsDirty(ChannelMask(channel), false);
}

void Mesh::SetColors32(const ColorRGBA32* colors, uint32_t count)
{
    SetColorChannel(colors, count, kChannelFormatColor);
}

void Mesh::SetColors(const ColorRGBAf* colors, uint32_t count)
{
    SetColorChannel(colors, count, kChannelFormatFloat);
}

void Mesh::SetColorChannel(const void* colors, uint32_t count, uint8_t format)
{
    UnshareMeshData();
    if (colors == nullptr || count == 0)
    {
        // With no colours left, the mark that says which byte order they are in must not linger,
        // or colours added later could be taken for swizzled ones.
        RemoveChannel(kShaderChannelColor);
        UnswizzleVertexColors();
        m_MeshFlags |= kVertexDataChanged;
        NotifyModified();
        return;
    }
    if (count != m_SharedData->m_VertexData.GetVertexCount())
    {
        ErrorStringF(
            GetInstanceID(),
            "Mesh.%s is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.",
            "colors");
        return;
    }
    SetChannelFormat(kShaderChannelColor, format, 4);
    // Byte colours take the device's order; float colours have none.
    if (format == kChannelFormatColor)
        SwizzleVertexColors();
    else
        UnswizzleVertexColors();
    CopyIntoChannel(m_SharedData->m_VertexData, kShaderChannelColor, colors, format, 4);
    m_MeshFlags |= kVertexDataChanged;
    NotifyModified();
}

bool Mesh::SetBoneWeights(const BoneInfluence* weights, uint32_t count)
{
    UnshareMeshData();
    // The derived skins, bone bounds, largest bone index and skin buffers all come from the old
    // influences, so they go before the skin changes. They are also dropped when the count is then
    // refused, which costs a rebuild but leaves the skin itself intact.
    ClearSkinCache();
    dynamic_array<BoneInfluence>& skin = m_SharedData->m_Skin;
    if (count == 0 || weights == nullptr)
        skin.clear();
    else if (count != m_SharedData->m_VertexData.GetVertexCount())
    {
        ErrorStringF(GetInstanceID(), "Mesh.boneWeights is out of bounds. The supplied array needs to be the same size "
                                      "as the Mesh.vertices array.");
        return false;
    }
    else
    {
        skin.assign(weights, weights + count);
        NotifyModified();
    }
    // A skinned mesh keeps what skinning rewrites in a stream of its own.
    PrepareVertexFormatsForDevice();
    return true;
}

void Mesh::SetBindposes(const Matrix4x4f* matrices, uint32_t count)
{
    UnshareMeshData();
    // A null array counts as empty whatever count says, so the range passed to assign is empty and
    // removes the bind poses.
    if (matrices == nullptr)
        count = 0;
    m_SharedData->m_BindPoses.assign(matrices, matrices + count);
}

void Mesh::GetVertices(Vector3f* out) const
{
    CopyOutOfChannel(m_SharedData->m_VertexData, kShaderChannelVertex, out, kChannelFormatFloat, 3);
}

void Mesh::GetColors(ColorRGBAf* out) const
{
    CopyOutOfChannel(m_SharedData->m_VertexData, kShaderChannelColor, out, kChannelFormatFloat, 4);
}

void Mesh::GetColors32(ColorRGBA32* out) const
{
    CopyOutOfChannel(m_SharedData->m_VertexData, kShaderChannelColor, out, kChannelFormatColor, 4);
}

void Mesh::GetUVs(int32_t set, float* out, int32_t components) const
{
    if (set < 0 || set > 3 || components < 1 || components > 4)
        return;
    CopyOutOfChannel(m_SharedData->m_VertexData, kShaderChannelTexCoord0 + set, out, kChannelFormatFloat,
                     static_cast<uint8_t>(components));
}

bool Mesh::GetTriangles(dynamic_array<int32_t>& out, uint32_t subMesh) const
{
    if (subMesh >= GetSubMeshCount())
    {
        ErrorStringF(GetInstanceID(), "Failed getting triangles. Submesh index is out of bounds.");
        return false;
    }
    const SubMesh& range = m_SharedData->m_SubMeshes[subMesh];
    if (range.topology == kPrimitiveLines || range.topology == kPrimitiveLineStrip ||
        range.topology == kPrimitivePoints)
    {
        ErrorStringF(GetInstanceID(), "Failed getting triangles. Submesh topology is lines or points.");
        return false;
    }
    // Appends without clearing, which the overload for the whole mesh relies on. A sub-mesh whose
    // range lies outside the index buffer gives a null pointer, adds nothing and still returns
    // true.
    if (const uint16_t* indices = GetSubMeshIndexPointer(subMesh))
        AppendTriangleListForm(range.topology, indices, range.indexCount, out);
    return true;
}

void Mesh::GetTriangles(dynamic_array<int32_t>& out) const
{
    out.clear();
    // The result is ignored on purpose of the loop: a sub-mesh of lines or points is logged and
    // skipped, and the triangles of the others are still collected.
    for (uint32_t subMesh = 0; subMesh < GetSubMeshCount(); ++subMesh)
        GetTriangles(out, subMesh);
}

bool Mesh::GetIndices(dynamic_array<int32_t>& out, uint32_t subMesh) const
{
    if (subMesh >= GetSubMeshCount())
    {
        ErrorStringF(GetInstanceID(), "Failed getting indices. Submesh index is out of bounds.");
        return false;
    }
    if (const uint16_t* indices = GetSubMeshIndexPointer(subMesh))
    {
        for (uint32_t i = 0; i < m_SharedData->m_SubMeshes[subMesh].indexCount; ++i)
            out.push_back(indices[i]);
    }
    return true;
}

bool Mesh::SetIndices(const void* indices, uint32_t count, uint32_t subMesh, SubMeshTopology topology,
                      bool sixteenBitSource, bool markCollisionDirty)
{
    UnshareMeshData();
    const int32_t id = GetInstanceID();
    if (indices == nullptr && count > 0)
    {
        ErrorStringF(id, "failed setting triangles. triangles is NULL");
        return false;
    }
    if (subMesh >= GetSubMeshCount())
    {
        ErrorStringF(id, "Failed setting triangles. Submesh index is out of bounds.");
        return false;
    }
    if (topology == kPrimitiveTriangles && count % 3 != 0)
    {
        ErrorStringF(id, "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.");
        return false;
    }
    const uint32_t vertexCount = m_SharedData->m_VertexData.GetVertexCount();
    const auto* narrow = static_cast<const uint16_t*>(indices);
    const auto* wide = static_cast<const int32_t*>(indices);
    // Both pointers name the same array and only the one matching sixteenBitSource is read. A
    // negative int32 index turns into a very large unsigned value, -1 into 4294967295, so the
    // single comparison below rejects it too.
    auto source = [&](uint32_t i) { return sixteenBitSource ? uint32_t(narrow[i]) : static_cast<uint32_t>(wide[i]); };
    // All indices are checked before anything is written, so a bad one near the end cannot leave
    // the sub-mesh half replaced.
    for (uint32_t i = 0; i < count; ++i)
    {
        if (source(i) >= vertexCount)
        {
            ErrorStringF(id,
                         "Failed setting triangles. Some indices are referencing out of bounds vertices. IndexCount: "
                         "%d, VertexCount: %d",
                         static_cast<int32_t>(count), static_cast<int32_t>(vertexCount));
            return false;
        }
    }

    SharedMeshData::IndexBuffer& buffer = m_SharedData->m_IndexBuffer;
    SharedMeshData::SubMeshes& subMeshes = m_SharedData->m_SubMeshes;
    SubMesh& target = subMeshes[subMesh];
    // Start and old size are clamped to the buffer, so the insert or erase below stays inside it
    // even for a sub-mesh with a bad range. The mask rounds an odd offset down to a whole index.
    const size_t first = std::min<size_t>(target.firstByte & ~1u, buffer.size());
    const size_t oldBytes = std::min<size_t>(size_t(target.indexCount) * 2, buffer.size() - first);
    const size_t newBytes = size_t(count) * 2;
    // The gap is resized in place so the data of later sub-meshes moves along. Replacing 6 indices
    // by 9 inserts 18 - 12 = 6 zero bytes behind the old ones; replacing them by 3 erases the last
    // 6 bytes.
    if (newBytes > oldBytes)
        buffer.insert(buffer.begin() + first + oldBytes, newBytes - oldBytes, 0);
    else
        buffer.erase(buffer.begin() + first + newBytes, buffer.begin() + first + oldBytes);
    target.firstByte = static_cast<uint32_t>(first);
    target.indexCount = count;
    target.topology = topology;
    // Sub-meshes lie one after another in list order, so each start follows from the one before.
    // If sub-mesh 0 starts at byte 0 and grows from 6 to 9 indices, sub-mesh 1 moves from byte 12
    // to byte 18. Without this, later sub-meshes would draw shifted indices.
    for (size_t later = subMesh + 1; later < subMeshes.size(); ++later)
        subMeshes[later].firstByte = subMeshes[later - 1].firstByte + 2 * subMeshes[later - 1].indexCount;
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint16_t index = static_cast<uint16_t>(source(i));
        memcpy(buffer.data() + first + 2 * size_t(i), &index, sizeof(index));
    }

    // Range and box are derived from the indices just written, so they come after the copy. The
    // mesh's own box is left alone, since RecalculateBounds builds it from the vertices whether or
    // not an index names them.
    RecalculateSubMeshVertexRange(subMesh);
    RecalculateSubMeshBounds(subMesh);
    NotifyBoundsChanged();
    if (markCollisionDirty)
        SetCollisionMeshDirty();
    SetChannelsDirty(0, true);
    return true;
}

bool Mesh::SetTriangles(const int32_t* indices, uint32_t count, uint32_t subMesh, SubMeshTopology topology)
{
    return SetIndices(indices, count, subMesh, topology, false, true);
}

void Mesh::SetSubMeshCount(uint32_t count)
{
    UnshareMeshData();
    SharedMeshData::SubMeshes& subMeshes = m_SharedData->m_SubMeshes;
    SharedMeshData::IndexBuffer& buffer = m_SharedData->m_IndexBuffer;
    if (count == 0)
    {
        buffer.clear();
        subMeshes.clear();
    }
    else if (count < subMeshes.size())
    {
        // Cutting at the start of the first dropped sub-mesh relies on the list being in buffer
        // order. With starts at bytes 0, 12 and 18, a count of 2 leaves 18 bytes.
        buffer.resize(std::min<size_t>(subMeshes[count].firstByte, buffer.size()));
        subMeshes.resize(count);
    }
    else if (count > subMeshes.size())
    {
        SubMesh empty;
        // New sub-meshes start at the end of the buffer, so a later SetIndices on one of them
        // inserts its data behind the existing indices.
        empty.firstByte = static_cast<uint32_t>(buffer.size());
        subMeshes.resize(count, empty);
        RecalculateBounds();
        NotifyBoundsChanged();
    }
}

void Mesh::RecalculateBounds()
{
    const uint32_t vertexCount = m_SharedData->m_VertexData.GetVertexCount();
    if (vertexCount == 0)
        m_LocalAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    else
    {
        dynamic_array<Vector3f> positions(MemoryLabel::TempAlloc);
        positions.resize_uninitialized(vertexCount);
        // Reading through GetVertices converts any stored position format to floats, at the price
        // of a temporary array.
        GetVertices(positions.data());
        Vector3f low = positions[0];
        Vector3f high = positions[0];
        auto grow = [&](const Vector3f& p) {
            low = Vector3f(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
            high = Vector3f(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
        };
        for (const Vector3f& p : positions)
            grow(p);
        // A blend shape entry holds an offset from the base vertex, so the box also takes in each
        // vertex with one such offset applied in full: a vertex at x = 1 with offset 2 widens it
        // to x = 3. Sums of several shapes are not considered.
        for (const BlendShapeVertex& shaped : m_Shapes.vertices)
        {
            if (shaped.index < vertexCount)
                grow(positions[shaped.index] + shaped.vertex);
        }
        m_LocalAABB = AABB((low + high) * 0.5f, (high - low) * 0.5f);
    }
    for (uint32_t subMesh = 0; subMesh < GetSubMeshCount(); ++subMesh)
        RecalculateSubMeshBounds(subMesh);
}

void Mesh::RecalculateSubMeshBounds(uint32_t subMesh)
{
    SubMesh& range = m_SharedData->m_SubMeshes[subMesh];
    const uint16_t* indices = GetSubMeshIndexPointer(subMesh);
    const VertexData& data = m_SharedData->m_VertexData;
    const StrideIterator<uint8_t> positions = data.MakeStrideIterator(kShaderChannelVertex, 0);
    const ChannelInfo& info = data.GetChannel(kShaderChannelVertex);
    bool any = false;
    Vector3f low(0, 0, 0);
    Vector3f high(0, 0, 0);
    // The values are read in place, which works only for positions stored as at least three
    // floats. For other formats, or without usable indices, the loop does not run and the result
    // is a box of zero size at the origin.
    const bool floats = info.format == kChannelFormatFloat && info.dimension >= 3 && positions.pointer != nullptr;
    for (uint32_t i = 0; indices != nullptr && floats && i < range.indexCount; ++i)
    {
        if (indices[i] >= data.GetVertexCount())
            continue;
        Vector3f p;
        memcpy(&p, positions.pointer + size_t(indices[i]) * positions.stride, sizeof(p));
        low = any ? Vector3f(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)) : p;
        high = any ? Vector3f(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)) : p;
        any = true;
    }
    // The box is kept as centre and half size: corners (0, 0, 0) and (2, 4, 0) give centre (1, 2,
    // 0) and extent (1, 2, 0). Blend shape offsets are not included, unlike in the box of the
    // whole mesh.
    range.localAABB = AABB((low + high) * 0.5f, (high - low) * 0.5f);
}

void Mesh::RecalculateSubMeshVertexRange(uint32_t subMesh)
{
    SubMesh& range = m_SharedData->m_SubMeshes[subMesh];
    const uint16_t* indices = GetSubMeshIndexPointer(subMesh);
    if (indices == nullptr || range.indexCount == 0)
    {
        range.firstVertex = 0;
        range.vertexCount = 0;
        return;
    }
    // The range spans from the lowest to the highest index, used or not: indices 4, 7, 5 give
    // firstVertex 4 and vertexCount 4, although vertex 6 is not named.
    const auto [lowest, highest] = std::minmax_element(indices, indices + range.indexCount);
    range.firstVertex = *lowest;
    range.vertexCount = uint32_t(*highest - *lowest) + 1;
}

void Mesh::RecalculateNormals()
{
    UnshareMeshData();
    const uint32_t vertexCount = m_SharedData->m_VertexData.GetVertexCount();
    if (vertexCount != 0)
    {
        // Both formats are settled before the channel pointers are fetched below, because either
        // call may rebuild the vertex data and leave earlier pointers dangling.
        SetChannelFormat(kShaderChannelVertex, kChannelFormatFloat, 3);
        SetChannelFormat(kShaderChannelNormal, kChannelFormatFloat, 3);
        dynamic_array<int32_t> triangles(MemoryLabel::TempAlloc);
        // Strips and quads arrive here as plain triangles, so one routine handles them all; the
        // division by 3 below relies on that form.
        GetTriangles(triangles);
        VertexData& data = m_SharedData->m_VertexData;
        const StrideIterator<uint8_t> positions = data.MakeStrideIterator(kShaderChannelVertex, 0);
        const StrideIterator<uint8_t> normals = data.MakeStrideIterator(kShaderChannelNormal, 0);
        if (positions.pointer != nullptr && normals.pointer != nullptr)
            CalculateVertexNormals(positions.pointer, positions.stride,
                                   reinterpret_cast<const uint32_t*>(triangles.data()), vertexCount,
                                   static_cast<uint32_t>(triangles.size() / 3), normals.pointer, normals.stride);
    }
    m_MeshFlags |= kVertexDataChanged;
    NotifyModified();
}

void Mesh::Clear(bool keepVertexLayout)
{
    ClearBlendShapeData(m_Shapes);
    // A kept layout is the one of the geometry before the clear, skin included.
    const VertexData& previous = m_SharedData->m_VertexData;
    // Channels, formats and streams are taken as values now, because previous refers to a record
    // that may be released a few lines further down.
    const uint32_t previousChannels = previous.GetChannelMask();
    const uint32_t previousVertexCount = previous.GetVertexCount();
    const VertexChannelFormats previousFormats = FormatsOf(previous);
    const VertexStreamsLayout previousStreams = GetStreamsLayout();
    if (!m_SharedData->IsUnique())
    {
        SharedMeshData* record = NewRecordForClear(*m_SharedData);
        m_SharedData->Release(MemoryLabel::VertexData);
        m_SharedData = record;
    }
    VertexData& data = m_SharedData->m_VertexData;
    // One empty sub-mesh remains, so SetTriangles can fill sub-mesh 0 right after a clear without
    // a call to SetSubMeshCount.
    m_SharedData->m_SubMeshes.assign(1, SubMesh());
    m_SharedData->m_IndexBuffer.clear();
    // A mesh that already had no vertices skips this and keeps its channels for either value of
    // keepVertexLayout. Otherwise the layout is rebuilt for zero vertices or swapped for a blank
    // one.
    if (previousVertexCount != 0)
    {
        if (keepVertexLayout)
            ResizeVertices(0, previousChannels, 0, previousFormats, previousStreams);
        else
        {
            VertexData empty;
            data.Swap(empty);
            m_MeshFlags |= kVertexDataChanged;
        }
    }
    m_SharedData->m_Skin.clear();
    UnswizzleVertexColors();
    ClearSkinCache();
    SetChannelsDirty(previousChannels, true);
}

void Mesh::CopyTransformed(const Mesh& source, const Matrix4x4f& matrix)
{
    UnshareMeshData();
    // After the unsharing above, the records can only be the same when the mesh is its own source.
    // The geometry is then transformed in place, and copying it onto itself is skipped.
    const bool sameRecord = source.m_SharedData == m_SharedData;
    SharedMeshData& own = *m_SharedData;
    if (!sameRecord)
    {
        VertexData copy(source.m_SharedData->m_VertexData);
        own.m_VertexData.Swap(copy);
        own.m_IndexBuffer.assign(source.m_SharedData->m_IndexBuffer.begin(), source.m_SharedData->m_IndexBuffer.end());
        own.m_SubMeshes.assign(source.m_SharedData->m_SubMeshes.begin(), source.m_SharedData->m_SubMeshes.end());
        own.m_Skin = source.m_SharedData->m_Skin;
    }
    VertexData& data = own.m_VertexData;
    const uint32_t vertexCount = data.GetVertexCount();
    const Matrix3x3f linear(matrix);
    // Normals need the inverse transpose to stay perpendicular under uneven scaling. With x scaled
    // by 2, surface direction (1, -1, 0) becomes (2, -1, 0) and normal (1, 1, 0) becomes (0.5, 1,
    // 0); their dot product is still 0, whereas the plain matrix would give 3.
    Matrix3x3f normalMatrix = linear;
    normalMatrix.InvertTranspose();
    // A channel for which no pointer comes back is left as copied, and its iterator is not
    // advanced in the loop.
    StrideIterator<Vector3f> position = GetChannelBegin<Vector3f>(data, kShaderChannelVertex, kChannelFormatFloat, 3);
    StrideIterator<Vector3f> normal = GetChannelBegin<Vector3f>(data, kShaderChannelNormal, kChannelFormatFloat, 3);
    StrideIterator<Vector4f> tangent = GetChannelBegin<Vector4f>(data, kShaderChannelTangent, kChannelFormatFloat, 4);
    for (uint32_t i = 0; i < vertexCount; ++i)
    {
        if (position.pointer != nullptr)
        {
            *position =
                TransformDirection(linear, *position) + Vector3f(matrix.Get(0, 3), matrix.Get(1, 3), matrix.Get(2, 3));
            ++position;
        }
        if (normal.pointer != nullptr)
        {
            *normal = NormalizeOrZero(TransformDirection(normalMatrix, *normal));
            ++normal;
        }
        if (tangent.pointer != nullptr)
        {
            // Tangents lie in the surface, so they take the plain matrix and not the normal one.
            // The fourth component is no part of the direction and is carried over unchanged.
            Vector4f& t = *tangent;
            const Vector3f direction = NormalizeOrZero(TransformDirection(linear, Vector3f(t.x, t.y, t.z)));
            t = Vector4f(direction.x, direction.y, direction.z, t.w);
            ++tangent;
        }
    }
    // The colour bytes were copied as stored, so the mark describing their order has to come from
    // the source as well.
    SetMeshFlag(kColorsInDeviceOrder, (source.m_MeshFlags & kColorsInDeviceOrder) != 0);
    m_LocalAABB = source.m_LocalAABB;
    SetCollisionMeshDirty();
    SetChannelsDirty(data.GetChannelMask(), true);
    ClearSkinCache();
}

// The stored layout of a mesh, version 8, and the conversions of older ones.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Rendering/Mesh/CompressedMesh.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"

#include <cstring>

namespace
{
// Whether the field just read came from a stream of the other byte order.
template<class TransferFunction>
bool ReadInOtherByteOrder(TransferFunction& transfer)
{
    // A swapping reader is settled at compile time, a converting one only at run time. The latter
    // must also have found the field: a field absent from the stream left the old bytes in memory,
    // and those are already in native order. The answer concerns the last field only, so call this
    // directly after its transfer.
    if constexpr (TransferFunction::kIsByteSwapping)
        return true;
    else if constexpr (TransferFunction::kIsConvertingReader)
        return transfer.ConvertEndianess() && transfer.DidReadLastField();
    else
        return false;
}

// Copies up to the vertex count of values into the channel, when it has the format and at least
// the components given.
template<class T>
void CopyIntoChannel(VertexData& vertexData, int32_t channel, uint32_t format, uint32_t minimumDimension,
                     const dynamic_array<T>& values)
{
    StrideIterator<T> element = GetChannelBegin<T>(vertexData, channel, format, minimumDimension);
    if (element.pointer == nullptr)
        return;
    // The shorter length wins. With 100 vertices and 80 values, 80 are copied and the last 20
    // elements are not touched; surplus values are dropped.
    const size_t count = values.size() < vertexData.GetVertexCount() ? values.size() : vertexData.GetVertexCount();
    for (size_t i = 0; i < count; ++i, ++element)
        memcpy(element.pointer, &values[i], sizeof(T));
}
}

template<class TransferFunction>
void Mesh::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(8);
    Super::template Transfer<TransferFunction>(transfer);
    // The transfer writes the geometry (colour order, reads), so it must be the mesh's alone.
    UnshareMeshData();
    // Noted before the colours are unswizzled, so that the same order can be restored once the
    // geometry has been transferred.
    const bool colorsInDeviceOrder = (m_MeshFlags & kColorsInDeviceOrder) != 0;
    // Colours are transferred out of device order, which keeps the stored bytes independent of the
    // device in use.
    UnswizzleVertexColors();
    // A remapper goes through the base class's fields only; geometry, bounds, usage flags and
    // collision data are skipped for it.
    if constexpr (!TransferFunction::kIsRemapper)
        TransferGeometry(transfer);
    if (colorsInDeviceOrder)
        SwizzleVertexColors();
    if constexpr (!TransferFunction::kIsRemapper)
    {
        transfer.Transfer(m_LocalAABB, "m_LocalAABB", kMetaHideInEditor);
        transfer.Transfer(m_MeshUsageFlags, "m_MeshUsageFlags", kMetaHideInEditor);
        TransferBakedCollisionMeshes(transfer);
    }
}

template<class TransferFunction>
void Mesh::TransferGeometry(TransferFunction& transfer)
{
    constexpr bool kReading = TransferFunction::kIsReading;
    SharedMeshData& data = *m_SharedData;
    transfer.Transfer(data.m_SubMeshes, "m_SubMeshes", kMetaHideInEditor);
    transfer.Transfer(m_Shapes, "m_Shapes", kMetaHideInEditor);
    // The stored name is singular although the member is not. Names identify fields to a
    // converting reader, so this one has to stay as it is.
    transfer.Transfer(data.m_BindPoses, "m_BindPose", kMetaHideInEditor);
    transfer.Transfer(m_BoneNameHashes, "m_BoneNameHashes", kMetaHideInEditor);
    transfer.Transfer(m_RootBoneNameHash, "m_RootBoneNameHash", kMetaHideInEditor);
    // Has to come before the geometry, because when reading, the level just read decides which
    // branch below is taken.
    transfer.Transfer(m_MeshCompression, "m_MeshCompression", kMetaHideInEditor);
    const char* boolType = GetCommonString(kCommonBool);
    transfer.TransferWithTypeString(m_IsReadable, "m_IsReadable", boolType, kMetaHideInEditor);
    transfer.TransferWithTypeString(m_KeepVertices, "m_KeepVertices", boolType, kMetaHideInEditor);
    transfer.TransferWithTypeString(m_KeepIndices, "m_KeepIndices", boolType, kMetaHideInEditor);
    // Pads after the small flags, so that the index buffer starts aligned. Reader and writer must
    // both do this at the same point.
    transfer.Align();

    // A level no writer makes: the compressed geometry cannot be trusted, and the level must not
    // reach the writer's settings table.
    bool corruptLevel = false;
    if constexpr (kReading)
    {
        if (m_MeshCompression > kMaxMeshCompression)
        {
            ErrorStringF(GetInstanceID(), "Corrupt compressed mesh");
            // Zero alone would look like an uncompressed mesh, so corruptLevel is kept beside it
            // to hold fullGeometry false.
            m_MeshCompression = 0;
            corruptLevel = true;
        }
    }
    // Level 0 stores the arrays in full and a nonzero level stores them compressed. A state copy,
    // such as the one made for an instantiated mesh, takes the full form at any level. A corrupt
    // level, reset to 0 above, still goes to the placeholders unless state is being copied.
    const bool fullGeometry = (m_MeshCompression == 0 && !corruptLevel) || transfer.IsCopyingSerializedState();
    if (fullGeometry)
    {
        transfer.Transfer(data.m_IndexBuffer, "m_IndexBuffer", kMetaHideInEditor);
        // Indices are swapped here, right after their field, because the check looks at the last
        // field read.
        if (ReadInOtherByteOrder(transfer))
            ByteSwapIndices();
        transfer.Transfer(data.m_Skin, "m_Skin", kMetaHideInEditor);
        bool oldChannels = false;
        // Only a converting reader can meet an older layout. Versions up to 5 keep one array per
        // vertex channel instead of m_VertexData.
        if constexpr (TransferFunction::kIsConvertingReader)
            oldChannels = transfer.IsStoredVersionAtMost(5);
        if (oldChannels)
        {
            // Repeats the compile-time test because the function accepts only the converting
            // reader; without it the other transfer types would not compile.
            if constexpr (TransferFunction::kIsConvertingReader)
                ReadVertexChannelsOfOldVersions(transfer);
        }
        else
        {
            transfer.Transfer(data.m_VertexData, "m_VertexData", kMetaHideInEditor);
            if (ReadInOtherByteOrder(transfer))
                data.m_VertexData.SwapByteOrder();
        }
    }
    else
    {
        // Stored empty: placeholders keep the layout the same on both branches.
        SharedMeshData::IndexBuffer indices;
        dynamic_array<BoneInfluence> skin(MemoryLabel::TempAlloc);
        VertexData vertexData;
        // When reading, these take whatever the stream holds and are then dropped, so the mesh's
        // own arrays stay as they are until DecompressMeshData fills them.
        transfer.Transfer(indices, "m_IndexBuffer", kMetaHideInEditor);
        transfer.Transfer(skin, "m_Skin", kMetaHideInEditor);
        transfer.Transfer(vertexData, "m_VertexData", kMetaHideInEditor);
    }
    transfer.Align();

    CompressedMesh compressed;
    if constexpr (TransferFunction::kIsWriting)
    {
        // With full geometry the compressed mesh is still written, but empty, so the field exists
        // in both cases.
        if (!fullGeometry)
            CompressMeshData(compressed, *this, GetMeshCompressionSettings(m_MeshCompression));
    }
    transfer.Transfer(compressed, "m_CompressedMesh", kMetaHideInEditor);
    if constexpr (kReading)
    {
        bool stored = true;
        // Data without this field leaves the compressed mesh empty, and decompressing that would
        // replace the geometry with nothing. Other readers follow the fixed layout, where the
        // field is always present.
        if constexpr (TransferFunction::kIsConvertingReader)
            stored = transfer.DidReadLastField();
        if (!fullGeometry && !corruptLevel && stored)
            DecompressMeshData(compressed, *this);
        // Runs after both branches, so full, converted and decompressed geometry all pass through
        // the same check.
        ValidateLoadedGeometry();
        // Skin forms derived from the earlier influences no longer match what was just read.
        m_SharedData->ClearSkinCache();
        m_MeshFlags |= kVertexDataChanged | kIndexDataChanged;
    }
}

void Mesh::ReadVertexChannelsOfOldVersions(TypeTreeConvertingReader& transfer)
{
    const MemoryLabel label = transfer.GetMemoryLabel();
    // Set for the channel arrays only. The caller goes on to read more fields with the same
    // transfer, so the earlier label is put back after the last array.
    transfer.SetMemoryLabel(MemoryLabel::DynamicArray);
    dynamic_array<Vector3f> positions(MemoryLabel::DynamicArray);
    dynamic_array<Vector2f> uv0(MemoryLabel::DynamicArray);
    dynamic_array<Vector2f> uv1(MemoryLabel::DynamicArray);
    dynamic_array<Vector4f> tangents(MemoryLabel::DynamicArray);
    dynamic_array<Vector3f> normals(MemoryLabel::DynamicArray);
    dynamic_array<ColorRGBA32> colors(MemoryLabel::DynamicArray);
    transfer.Transfer(positions, "m_Vertices");
    transfer.Transfer(uv0, "m_UV");
    transfer.Transfer(uv1, "m_UV1");
    transfer.Transfer(tangents, "m_Tangents");
    transfer.Transfer(normals, "m_Normals");
    transfer.Transfer(colors, "m_Colors");
    transfer.SetMemoryLabel(label);

    // Positions alone decide the vertex count; the other arrays are cut to it, or fall short of
    // it, in CopyIntoChannel.
    const uint32_t vertexCount = static_cast<uint32_t>(positions.size());
    // An empty array means the channel was not stored. A mesh with only positions and normals gets
    // a mask of just those two bits.
    uint32_t channels = 0;
    channels |= positions.empty() ? 0 : ChannelMask(kShaderChannelVertex);
    channels |= normals.empty() ? 0 : ChannelMask(kShaderChannelNormal);
    channels |= tangents.empty() ? 0 : ChannelMask(kShaderChannelTangent);
    channels |= colors.empty() ? 0 : ChannelMask(kShaderChannelColor);
    channels |= uv0.empty() ? 0 : ChannelMask(kShaderChannelTexCoord0);
    channels |= uv1.empty() ? 0 : ChannelMask(kShaderChannelTexCoord1);

    VertexData& vertexData = m_SharedData->m_VertexData;
    // The vertex data is laid out again only when the count or the channel set differs; otherwise
    // the existing storage is overwritten in place. This must precede the copies, which write only
    // into channels that exist.
    if (vertexData.GetVertexCount() != vertexCount || vertexData.GetChannelMask() != channels)
        ResizeVertices(vertexCount, channels, channels, kDefaultVertexChannelFormats, GetStreamsLayout());
    // Format and component count must match the element type, since the values are copied as raw
    // bytes: three floats for a Vector3f, for instance. Channels left out of the mask have empty
    // arrays and copy nothing.
    CopyIntoChannel(vertexData, kShaderChannelVertex, kChannelFormatFloat, 3, positions);
    CopyIntoChannel(vertexData, kShaderChannelNormal, kChannelFormatFloat, 3, normals);
    CopyIntoChannel(vertexData, kShaderChannelTexCoord0, kChannelFormatFloat, 2, uv0);
    CopyIntoChannel(vertexData, kShaderChannelTexCoord1, kChannelFormatFloat, 2, uv1);
    CopyIntoChannel(vertexData, kShaderChannelTangent, kChannelFormatFloat, 4, tangents);
    CopyIntoChannel(vertexData, kShaderChannelColor, kChannelFormatColor, 4, colors);
}

template<class TransferFunction>
void Mesh::TransferBakedCollisionMeshes(TransferFunction& transfer)
{
    // Read only to hand them to the physics module; written empty.
    const MemoryLabel label = transfer.GetMemoryLabel();
    // The arrays live only until the end of this function, so temporary memory is enough for them.
    transfer.SetMemoryLabel(MemoryLabel::TempAlloc);
    dynamic_array<uint8_t> convex(MemoryLabel::TempAlloc);
    dynamic_array<uint8_t> triangles(MemoryLabel::TempAlloc);
    transfer.Transfer(convex, "m_BakedConvexCollisionMesh", kMetaHideInEditor);
    transfer.Transfer(triangles, "m_BakedTriangleCollisionMesh", kMetaHideInEditor);
    // Restored before the early return below, so the transfer never leaves with the temporary
    // label.
    transfer.SetMemoryLabel(label);
    if constexpr (TransferFunction::kIsReading)
    {
        IPhysics* physics = GetPhysicsModule();
        // Without a physics module the baked data is dropped; the fields have been read by then,
        // so the stream position is still right.
        if (physics == nullptr)
            return;
        // The first argument tells the two kinds apart: true for convex, false for triangles.
        // Empty data creates nothing, so that kind is not adopted.
        if (!convex.empty())
            m_Collision.Adopt(CollisionMeshKind::kConvexMesh,
                              physics->CreateMeshFromBakedData(true, convex.data(), convex.size()));
        if (!triangles.empty())
            m_Collision.Adopt(CollisionMeshKind::kTriangleMesh,
                              physics->CreateMeshFromBakedData(false, triangles.data(), triangles.size()));
    }
}

IMPLEMENT_OBJECT_TRANSFER(Mesh)

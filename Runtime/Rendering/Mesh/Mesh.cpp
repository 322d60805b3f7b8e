/*
 * Handles a mesh's life cycle, its change notices, the resizing of its vertex data and the repair
 * of loaded geometry. The geometry sits in a reference-counted object that others can hold too, so
 * ResizeVertices unshares it before writing. Users are linked objects that get messages, while
 * listeners are called directly. CleanupBeforeDelete tells both, then releases what the mesh holds
 * and clears the pointers, which the destructor checks before releasing anything itself.
 */
#include "Runtime/Rendering/Mesh/Mesh.h"

#include "Runtime/CoreServices/Containers/HandleAllocator.h"
#include "Runtime/CoreServices/Initialization/RuntimeStatic.h"
#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/Rendering/Mesh/SharedMeshRenderingData.h"

#include <algorithm>
#include <cstring>

namespace
{
// The mesh IDs' allocator keeps its slots under DynamicArray.
struct MeshIDAllocator : HandleAllocator
{
    MeshIDAllocator() : HandleAllocator(MemoryLabel::DynamicArray) {}
};

RuntimeStatic<MeshIDAllocator> s_MeshIDAllocator(MemoryLabel::Resource, 16, nullptr, nullptr,
                                                 kRuntimeStaticCreateOnInitialize, 0);

// A new mesh starts with vertex and index data marked as changed.
constexpr uint8_t kInitialMeshFlags = Mesh::kVertexDataChanged | Mesh::kIndexDataChanged;
}

// The callers here accept null: a mesh that wakes without an allocator keeps ID 0.
HandleAllocator* GetMeshIDAllocator()
{
    return s_MeshIDAllocator.Get();
}

// Creates the shared data and the rendering data, each of which the mesh later gives up with a
// Release. The mesh ID stays 0, which stands for none, until AwakeFromLoad.
Mesh::Mesh(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode),
      m_SharedData(KS_NEW_ALIGNED(SharedMeshData, MemoryLabel::VertexData, 16)(label)),
      m_RenderingData(KS_NEW(SharedMeshRenderingData, MemoryLabel::VertexData)()),
      m_MeshCompression(0),
      m_IsReadable(1),
      m_KeepVertices(0),
      m_KeepIndices(0),
      m_MeshFlags(kInitialMeshFlags),
      m_LocalAABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)),
      m_BoneNameHashes(label),
      m_RootBoneNameHash(0),
      m_MeshUsageFlags(0),
      m_MeshID(0),
      m_OwnerFilterID(0),
      m_MaxBoneIndex(-1),
      m_BoneBounds(label),
      m_SkinBuffers{}
{
}

Mesh::~Mesh()
{
    // Set when the mesh is deleted without its main-thread clean-up.
    if (m_SharedData != nullptr)
        m_SharedData->Release(MemoryLabel::VertexData);
    if (m_RenderingData != nullptr)
        m_RenderingData->Release(SharedMeshRenderingData::kMemoryLabel);
}

void Mesh::AwakeFromLoad(int32_t mode)
{
    NamedObject::AwakeFromLoad(mode);
    UploadMeshData(!GetIsReadable());
    HandleAllocator* allocator = GetMeshIDAllocator();
    // Allocated on the first load only; a mesh that is loaded again keeps its ID.
    if (m_MeshID == 0 && allocator != nullptr)
        m_MeshID = allocator->Allocate();
}

void Mesh::AwakeFromLoadThreaded()
{
    NamedObject::AwakeFromLoadThreaded();
    m_Collision.BakeRequested(*this, m_MeshUsageFlags);
}

// The order matters: users and listeners are told first, while the mesh still has its geometry and
// its ID, and after that the collision data, buffers, shared objects and ID are given up.
void Mesh::CleanupBeforeDelete()
{
    NamedObject::CleanupBeforeDelete();
    // Each user hears of the deletion once: its node leaves the list before the next one is told.
    while (!m_Users.empty())
    {
        ListNode<Object>& node = *m_Users.begin();
        node.RemoveFromList();
        MessageData data;
        data.parameterType = kOnDidModifyMeshDelete.parameterType;
        data.value.pointerValue = this;
        if (Object* user = node.GetData())
            SendMessageToObject(*user, kOnDidModifyMeshDelete, data);
    }
    // As above, the node is unlinked before its listener is called, so the loop ends even if a
    // listener does nothing.
    while (!m_Listeners.empty())
    {
        ListNode<MeshListener>& node = *m_Listeners.begin();
        node.RemoveFromList();
        if (MeshListener* listener = node.GetData())
            listener->OnMeshDestroyed(*this);
    }
    m_Collision.Release();
    if (m_RenderingData != nullptr)
        m_RenderingData->ReleaseBuffers();
    ClearSkinBuffers();
    m_MeshFlags |= kVertexDataChanged | kIndexDataChanged;
    if (m_SharedData != nullptr)
        m_SharedData->Release(MemoryLabel::VertexData);
    // Cleared so that the destructor does not release the same reference a second time.
    m_SharedData = nullptr;
    if (m_RenderingData != nullptr)
        m_RenderingData->Release(SharedMeshRenderingData::kMemoryLabel);
    m_RenderingData = nullptr;
    HandleAllocator* allocator = GetMeshIDAllocator();
    if (m_MeshID != 0 && allocator != nullptr)
        allocator->Free(m_MeshID);
    // Back to none, so the ID cannot be freed twice.
    m_MeshID = 0;
}

void Mesh::SendToUsers(const MessageIdentifier& message)
{
    // A user may unlink itself while it handles the message: step on before delivering.
    for (List<Object>::iterator it = m_Users.begin(); it != m_Users.end();)
    {
        Object* user = it->GetData();
        // The iterator already stands on the following node during delivery, so a handler may
        // unlink its own node but must not unlink that one.
        ++it;
        MessageData data;
        data.parameterType = message.parameterType;
        if (user != nullptr)
            SendMessageToObject(*user, message, data);
    }
}

void Mesh::NotifyModified()
{
    SendToUsers(kOnDidModifyMesh);
}

// Reaches both groups, users by message and listeners by call, whereas NotifyModified goes to
// users only.
void Mesh::NotifyBoundsChanged()
{
    SendToUsers(kOnDidModifyMeshBounds);
    for (List<MeshListener>::iterator it = m_Listeners.begin(); it != m_Listeners.end();)
    {
        MeshListener* listener = it->GetData();
        ++it;
        if (listener != nullptr)
            listener->OnMeshBoundsChanged(*this);
    }
}

CollisionMesh* Mesh::GetTriangleCollisionMesh()
{
    return m_Collision.GetTriangleMesh(*this);
}

CollisionMesh* Mesh::GetConvexCollisionMesh()
{
    return m_Collision.GetConvexMesh(*this);
}

int32_t Mesh::GetDynamicClassID() const
{
    return kClassID;
}

// The caller receives a reference of its own and has to release it. While it is held,
// UnshareMeshData moves the mesh to another object, so later changes made after unsharing do not
// reach the caller.
SharedMeshData* Mesh::AcquireSharedMeshData()
{
    m_SharedData->AddRef();
    return m_SharedData;
}

// m_SharedData can point to a different object afterwards, so references into the old one have to
// be fetched again.
void Mesh::UnshareMeshData()
{
    MakeThreadSharedObjectUnique(m_SharedData, MemoryLabel::VertexData);
}

void Mesh::SetMeshCompression(uint8_t level)
{
    KS_ASSERT(level <= 3);
    m_MeshCompression = level;
}

// Brings the vertex data to the given count and to exactly the wanted channels. The entries of
// formats are compared only for channels in givenFormatChannels. Vertex data that already matches
// is left as it is and not marked as changed.
void Mesh::ResizeVertices(uint32_t vertexCount, uint32_t wantedChannels, uint32_t givenFormatChannels,
                          const VertexChannelFormats& formats, const VertexStreamsLayout& streams)
{
    UnshareMeshData();
    VertexData& vertexData = m_SharedData->m_VertexData;
    const uint32_t current = vertexData.GetChannelMask();
    bool formatsDiffer = false;
    for (int32_t channel = 0; channel < kShaderChannelCount; ++channel)
    {
        const ChannelInfo& info = vertexData.GetChannel(channel);
        if ((givenFormatChannels & ChannelMask(channel)) != 0 &&
            (info.format != formats.channels[channel].format || info.dimension != formats.channels[channel].dimension))
            formatsDiffer = true;
    }
    if (vertexCount == vertexData.GetVertexCount() && wantedChannels == current && !formatsDiffer)
        return;
    // Colours that will not be stored as bytes have no device order, so the mark is dropped.
    if ((givenFormatChannels & ChannelMask(kShaderChannelColor)) != 0 &&
        formats.channels[kShaderChannelColor].format != kChannelFormatColor)
        UnswizzleVertexColors();

    // Channels with a given format are added even if present, so that they are laid out anew. With
    // position and normal present, position and colour wanted and a format given for colour, add
    // is colour and remove is normal.
    const uint32_t add = givenFormatChannels | (wantedChannels & ~current);
    const uint32_t remove = current & ~wantedChannels;
    // When the resize fails, the skin keeps its size and the vertex data is not marked as changed.
    if (!vertexData.Resize(vertexCount, add, remove, streams, formats))
    {
        ErrorStringF(GetInstanceID(), "A mesh of %u vertices with these channels does not fit in 4 GB", vertexCount);
        return;
    }
    dynamic_array<BoneInfluence>& skin = m_SharedData->m_Skin;
    // Keeps one skin entry per vertex; an empty skin stays empty. Entries for new vertices are
    // zeroed, so they have no weight on any bone, and the cache is cleared because the skin it
    // belongs to has changed.
    if (!skin.empty() && skin.size() != vertexCount)
    {
        const size_t oldSize = skin.size();
        skin.resize_uninitialized(vertexCount);
        if (vertexCount > oldSize)
            memset(skin.data() + oldSize, 0, (vertexCount - oldSize) * sizeof(BoneInfluence));
        ClearSkinCache();
    }
    m_MeshFlags |= kVertexDataChanged;
}

void Mesh::SetMeshFlag(MeshFlags flag, bool set)
{
    m_MeshFlags = set ? uint8_t(m_MeshFlags | flag) : uint8_t(m_MeshFlags & ~flag);
}

VertexStreamsLayout Mesh::GetStreamsLayout() const
{
    // Skinned meshes and meshes with blend shapes use a fixed split of the streams, whatever
    // layout they have now.
    if (!m_SharedData->m_Skin.empty() || !m_Shapes.channels.empty())
        return kVertexStreamsSkinnedHotColdSplit;
    VertexStreamsLayout layout = m_SharedData->m_VertexData.GetStreamMasks();
    // Stream 0 takes each channel that streams 1 to 3 do not claim, including channels the mesh
    // lacks, so a channel added later has a stream to go to.
    layout.channelMasks[0] =
        kShaderChannelsAll & ~(layout.channelMasks[1] | layout.channelMasks[2] | layout.channelMasks[3]);
    return layout;
}

void Mesh::ByteSwapIndices()
{
    SharedMeshData::IndexBuffer& indices = m_SharedData->m_IndexBuffer;
    // Swaps the two bytes of each index in place; an odd byte at the end is left alone.
    for (size_t i = 0; i + 1 < indices.size(); i += 2)
        std::swap(indices[i], indices[i + 1]);
}

void Mesh::UnswizzleVertexColors()
{
    // The device takes byte colours in the order they are stored: only the mark changes.
    m_MeshFlags &= static_cast<uint8_t>(~kColorsInDeviceOrder);
}

void Mesh::SwizzleVertexColors()
{
    // As above, nothing moves. A colour channel that does not hold bytes has no device order.
    const ChannelInfo& colors = m_SharedData->m_VertexData.GetChannel(kShaderChannelColor);
    // A mesh without a colour channel passes this test and gets the mark as well.
    if (colors.IsValid() && colors.format != kChannelFormatColor)
        return;
    m_MeshFlags |= kColorsInDeviceOrder;
}

// Repairs loaded data step by step, with an error for each kind of damage found here. The index
// buffer comes first, because the sub-meshes are then cut against its final size.
void Mesh::ValidateLoadedGeometry()
{
    SharedMeshData& data = *m_SharedData;
    const int32_t instanceID = GetInstanceID();
    const uint32_t vertexCount = data.m_VertexData.GetVertexCount();
    SharedMeshData::IndexBuffer& indices = data.m_IndexBuffer;
    if (indices.size() % 2 != 0)
    {
        ErrorStringF(instanceID, "Mesh index buffer of %zu bytes does not hold whole 16-bit indices", indices.size());
        indices.pop_back();
    }

    for (size_t i = 0; i < indices.size() / 2; ++i)
    {
        uint16_t index;
        // Copied out because the buffer holds bytes, not 16-bit values.
        memcpy(&index, &indices[2 * i], sizeof(index));
        if (index < vertexCount)
            continue;
        ErrorStringF(instanceID,
                     "Mesh index %u at position %zu is past the mesh's %u vertices; the indices are dropped", index, i,
                     vertexCount);
        // Swapping with an empty temporary also gives up the buffer's memory. The sub-meshes'
        // index ranges are set to zero with it, or the loop below would report each of them as too
        // long.
        SharedMeshData::IndexBuffer().swap(indices);
        for (SubMesh& subMesh : data.m_SubMeshes)
        {
            subMesh.firstByte = 0;
            subMesh.indexCount = 0;
        }
        // The first bad index settles it: the buffer is gone and one error is enough.
        break;
    }

    for (size_t i = 0; i < data.m_SubMeshes.size(); ++i)
    {
        SubMesh& subMesh = data.m_SubMeshes[i];
        // Computed in 64 bits, as the start plus twice the count could wrap in 32 bits and pass
        // the test.
        const uint64_t indexEnd = uint64_t(subMesh.firstByte) + 2 * uint64_t(subMesh.indexCount);
        if (subMesh.firstByte % 2 != 0 || indexEnd > indices.size())
        {
            ErrorStringF(instanceID, "Sub-mesh %zu takes index bytes %u to %llu of %zu; it is cut to the index buffer",
                         i, subMesh.firstByte, static_cast<unsigned long long>(indexEnd), indices.size());
            // With a 12-byte buffer, a start at byte 7 and 4 indices, the end is 15: the start
            // moves to 6 and 3 indices remain. A start past the end becomes 12 with 0 indices.
            subMesh.firstByte =
                static_cast<uint32_t>(subMesh.firstByte < indices.size() ? subMesh.firstByte & ~1u : indices.size());
            subMesh.indexCount = static_cast<uint32_t>((indices.size() - subMesh.firstByte) / 2);
        }
        const uint64_t vertexEnd = uint64_t(subMesh.firstVertex) + subMesh.vertexCount;
        if (vertexEnd > vertexCount)
        {
            ErrorStringF(instanceID, "Sub-mesh %zu uses vertices %u to %llu of %u; it is cut to the vertices", i,
                         subMesh.firstVertex, static_cast<unsigned long long>(vertexEnd), vertexCount);
            // Of 10 vertices, a range of 5 from vertex 8 is cut to 2; a range that starts past the
            // end becomes empty.
            subMesh.firstVertex = subMesh.firstVertex < vertexCount ? subMesh.firstVertex : vertexCount;
            subMesh.vertexCount = vertexCount - subMesh.firstVertex;
        }
    }

    // A skin must have one entry per vertex. Its bone indices are checked against the bind poses
    // where skinning uses them (as for a skin set from script code, whose bind poses may come later),
    // so a stored skin reads back as it was written.
    dynamic_array<BoneInfluence>& skin = data.m_Skin;
    if (!skin.empty())
    {
        if (skin.size() != vertexCount)
        {
            ErrorStringF(instanceID, "Mesh skin has %zu entries for %u vertices; the skin is dropped", skin.size(),
                         vertexCount);
            // Dropped rather than cut, since a wrong count leaves no way to tell which entry
            // belongs to which vertex.
            skin.clear();
        }
        data.ClearSkinCache();
    }

    // One failed check clears the blend shapes as a whole; there is no partial repair as for
    // sub-meshes.
    if (!ValidateBlendShapeData(m_Shapes, vertexCount, instanceID))
        ClearBlendShapeData(m_Shapes);
}

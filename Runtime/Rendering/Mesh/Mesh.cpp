#include "Runtime/Rendering/Mesh/Mesh.h"

#include "Runtime/CoreServices/Containers/HandleAllocator.h"
#include "Runtime/CoreServices/Initialization/RuntimeStatic.h"
#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/Physics/IPhysics.h"
#include "Runtime/Rendering/Mesh/SharedMeshData.h"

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

constexpr uint8_t kInitialMeshFlags = Mesh::kVertexDataChanged | Mesh::kIndexDataChanged;
}

HandleAllocator* GetMeshIDAllocator()
{
    return s_MeshIDAllocator.Get();
}

Mesh::Mesh(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode),
      m_SharedData(KS_NEW_ALIGNED(SharedMeshData, MemoryLabel::VertexData, 16)(label)),
      m_MeshCompression(0),
      m_IsReadable(1),
      m_KeepVertices(0),
      m_KeepIndices(0),
      m_MeshFlags(kInitialMeshFlags),
      m_LocalAABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)),
      m_BoneNameHashes(label),
      m_RootBoneNameHash(0),
      m_MeshUsageFlags(0),
      m_ConvexCollisionMesh(nullptr),
      m_TriangleCollisionMesh(nullptr),
      m_MeshID(0)
{
}

Mesh::~Mesh()
{
    IPhysics* physics = GetPhysicsModule();
    if (physics != nullptr && m_TriangleCollisionMesh != nullptr)
        physics->ReleaseTriangleMesh(m_TriangleCollisionMesh);
    if (physics != nullptr && m_ConvexCollisionMesh != nullptr)
        physics->ReleaseConvexMesh(m_ConvexCollisionMesh);
    // Set when the mesh is deleted without its main-thread clean-up.
    if (m_SharedData != nullptr)
        m_SharedData->Release(MemoryLabel::VertexData);
}

void Mesh::AwakeFromLoad(int32_t mode)
{
    NamedObject::AwakeFromLoad(mode);
    HandleAllocator* allocator = GetMeshIDAllocator();
    if (m_MeshID == 0 && allocator != nullptr)
        m_MeshID = allocator->Allocate();
}

void Mesh::CleanupBeforeDelete()
{
    NamedObject::CleanupBeforeDelete();
    HandleAllocator* allocator = GetMeshIDAllocator();
    if (m_MeshID != 0 && allocator != nullptr)
        allocator->Free(m_MeshID);
    m_MeshID = 0;
    if (m_SharedData != nullptr)
        m_SharedData->Release(MemoryLabel::VertexData);
    m_SharedData = nullptr;
}

int32_t Mesh::GetDynamicClassID() const
{
    return kClassID;
}

SharedMeshData* Mesh::AcquireSharedMeshData()
{
    m_SharedData->AddRef();
    return m_SharedData;
}

void Mesh::UnshareMeshData()
{
    MakeThreadSharedObjectUnique(m_SharedData, MemoryLabel::VertexData);
}

void Mesh::SetMeshCompression(uint8_t level)
{
    KS_ASSERT(level <= 3);
    m_MeshCompression = level;
}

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
    if ((givenFormatChannels & ChannelMask(kShaderChannelColor)) != 0 &&
        formats.channels[kShaderChannelColor].format != kChannelFormatColor)
        UnswizzleVertexColors();

    const uint32_t add = givenFormatChannels | (wantedChannels & ~current);
    const uint32_t remove = current & ~wantedChannels;
    if (!vertexData.Resize(vertexCount, add, remove, streams, formats))
    {
        ErrorStringF(GetInstanceID(), "A mesh of %u vertices with these channels does not fit in 4 GB", vertexCount);
        return;
    }
    dynamic_array<BoneInfluence>& skin = m_SharedData->m_Skin;
    if (!skin.empty() && skin.size() != vertexCount)
    {
        const size_t oldSize = skin.size();
        skin.resize_uninitialized(vertexCount);
        if (vertexCount > oldSize)
            memset(skin.data() + oldSize, 0, (vertexCount - oldSize) * sizeof(BoneInfluence));
        m_SharedData->ClearSkinCache();
    }
    m_MeshFlags |= kVertexDataChanged;
}

void Mesh::Clear()
{
    UnshareMeshData();
    ResizeVertices(0, m_SharedData->m_VertexData.GetChannelMask(), 0, kDefaultVertexChannelFormats, GetStreamsLayout());
    m_SharedData->m_IndexBuffer.clear();
    m_SharedData->m_SubMeshes.assign(1, SubMesh());
    m_MeshFlags |= kVertexDataChanged | kIndexDataChanged;
}

void Mesh::SetSubMeshCount(uint32_t count)
{
    UnshareMeshData();
    SharedMeshData::SubMeshes& subMeshes = m_SharedData->m_SubMeshes;
    const uint32_t kept = std::max<uint32_t>(count, 1);
    if (kept < subMeshes.size())
    {
        // The index buffer ends with the last kept sub-mesh.
        const SubMesh& last = subMeshes[kept - 1];
        m_SharedData->m_IndexBuffer.resize(last.firstByte + last.indexCount * 2);
    }
    SubMesh empty;
    empty.firstByte = static_cast<uint32_t>(m_SharedData->m_IndexBuffer.size());
    subMeshes.resize(kept, empty);
    m_MeshFlags |= kIndexDataChanged;
}

void Mesh::SetIndices(uint32_t subMesh, const uint16_t* indices, uint32_t count)
{
    UnshareMeshData();
    SharedMeshData::SubMeshes& subMeshes = m_SharedData->m_SubMeshes;
    KS_ASSERT(subMesh < subMeshes.size());
    SharedMeshData::IndexBuffer& buffer = m_SharedData->m_IndexBuffer;
    SubMesh& target = subMeshes[subMesh];
    const size_t oldBytes = target.indexCount * 2;
    const size_t newBytes = size_t(count) * 2;
    buffer.erase(buffer.begin() + target.firstByte, buffer.begin() + target.firstByte + oldBytes);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(indices);
    buffer.insert(buffer.begin() + target.firstByte, bytes, bytes + newBytes);
    for (size_t later = subMesh + 1; later < subMeshes.size(); ++later)
        subMeshes[later].firstByte = uint32_t(subMeshes[later].firstByte - oldBytes + newBytes);

    target.topology = kPrimitiveTriangles;
    target.indexCount = count;
    uint16_t lowest = count != 0 ? indices[0] : 0;
    uint16_t highest = lowest;
    for (uint32_t i = 0; i < count; ++i)
    {
        lowest = std::min(lowest, indices[i]);
        highest = std::max(highest, indices[i]);
    }
    target.firstVertex = lowest;
    target.vertexCount = count != 0 ? uint32_t(highest - lowest) + 1 : 0;
    m_MeshFlags |= kIndexDataChanged;
}

void Mesh::SetMeshFlag(MeshFlags flag, bool set)
{
    m_MeshFlags = set ? uint8_t(m_MeshFlags | flag) : uint8_t(m_MeshFlags & ~flag);
}

VertexStreamsLayout Mesh::GetStreamsLayout() const
{
    if (!m_SharedData->m_Skin.empty() || !m_Shapes.channels.empty())
        return kVertexStreamsSkinnedHotColdSplit;
    VertexStreamsLayout layout = m_SharedData->m_VertexData.GetStreamMasks();
    layout.channelMasks[0] =
        kShaderChannelsAll & ~(layout.channelMasks[1] | layout.channelMasks[2] | layout.channelMasks[3]);
    return layout;
}

void Mesh::ByteSwapIndices()
{
    SharedMeshData::IndexBuffer& indices = m_SharedData->m_IndexBuffer;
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
    if (colors.IsValid() && colors.format != kChannelFormatColor)
        return;
    m_MeshFlags |= kColorsInDeviceOrder;
}

void Mesh::SetCollisionMesh(CollisionMesh*& slot, CollisionMesh* mesh, bool convex)
{
    IPhysics* physics = GetPhysicsModule();
    if (slot != nullptr && slot != mesh && physics != nullptr)
    {
        if (convex)
            physics->ReleaseConvexMesh(slot);
        else
            physics->ReleaseTriangleMesh(slot);
    }
    slot = mesh;
}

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
        memcpy(&index, &indices[2 * i], sizeof(index));
        if (index < vertexCount)
            continue;
        ErrorStringF(instanceID,
                     "Mesh index %u at position %zu is past the mesh's %u vertices; the indices are dropped", index, i,
                     vertexCount);
        SharedMeshData::IndexBuffer().swap(indices);
        for (SubMesh& subMesh : data.m_SubMeshes)
        {
            subMesh.firstByte = 0;
            subMesh.indexCount = 0;
        }
        break;
    }

    for (size_t i = 0; i < data.m_SubMeshes.size(); ++i)
    {
        SubMesh& subMesh = data.m_SubMeshes[i];
        const uint64_t indexEnd = uint64_t(subMesh.firstByte) + 2 * uint64_t(subMesh.indexCount);
        if (subMesh.firstByte % 2 != 0 || indexEnd > indices.size())
        {
            ErrorStringF(instanceID, "Sub-mesh %zu takes index bytes %u to %llu of %zu; it is cut to the index buffer",
                         i, subMesh.firstByte, static_cast<unsigned long long>(indexEnd), indices.size());
            subMesh.firstByte =
                static_cast<uint32_t>(subMesh.firstByte < indices.size() ? subMesh.firstByte & ~1u : indices.size());
            subMesh.indexCount = static_cast<uint32_t>((indices.size() - subMesh.firstByte) / 2);
        }
        const uint64_t vertexEnd = uint64_t(subMesh.firstVertex) + subMesh.vertexCount;
        if (vertexEnd > vertexCount)
        {
            ErrorStringF(instanceID, "Sub-mesh %zu uses vertices %u to %llu of %u; it is cut to the vertices", i,
                         subMesh.firstVertex, static_cast<unsigned long long>(vertexEnd), vertexCount);
            subMesh.firstVertex = subMesh.firstVertex < vertexCount ? subMesh.firstVertex : vertexCount;
            subMesh.vertexCount = vertexCount - subMesh.firstVertex;
        }
    }

    dynamic_array<BoneInfluence>& skin = data.m_Skin;
    if (!skin.empty())
    {
        const uint64_t boneCount = data.m_BindPoses.size();
        bool valid = skin.size() == vertexCount;
        if (!valid)
            ErrorStringF(instanceID, "Mesh skin has %zu entries for %u vertices; the skin is dropped", skin.size(),
                         vertexCount);
        for (size_t vertex = 0; vertex < skin.size() && valid; ++vertex)
        {
            for (int slot = 0; slot < 4 && valid; ++slot)
            {
                const int32_t bone = skin[vertex].boneIndex[slot];
                valid = bone >= 0 && uint64_t(bone) < boneCount;
                if (!valid)
                    ErrorStringF(instanceID, "Mesh skin names bone %d of %llu bind poses; the skin is dropped", bone,
                                 static_cast<unsigned long long>(boneCount));
            }
        }
        if (!valid)
            skin.clear();
        data.ClearSkinCache();
    }

    if (!ValidateBlendShapeData(m_Shapes, vertexCount, instanceID))
        ClearBlendShapeData(m_Shapes);
}

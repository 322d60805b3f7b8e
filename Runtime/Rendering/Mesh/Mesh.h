#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/NamedObject.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/Rendering/Mesh/BlendShapeData.h"
#include "Runtime/Rendering/Mesh/VertexData.h"

#include <cstdint>

class CollisionMesh;
class SharedMeshData;
class HandleAllocator;

// Triangle geometry: vertices, a 16-bit index buffer cut into sub-meshes, bind poses and a skin,
// held in a SharedMeshData record that copies of the mesh and the render side share (the mesh makes
// it its own before it changes it); blend shapes, bounds and baked collision meshes in the mesh.
// Stored as "Mesh" version 8, with the geometry compressed when m_MeshCompression is 1 to 3.
class Mesh : public NamedObject
{
public:
    typedef NamedObject Super;
    static constexpr int32_t kClassID = 43;
    static constexpr char kClassName[] = "Mesh";

    // State bits of the mesh.
    enum MeshFlags : uint8_t
    {
        kVertexDataChanged = 0x1,
        kIndexDataChanged = 0x2,
        // Rewritten whole whenever it changes (generated text): its buffers are kept dynamic.
        kDynamicGeometry = 0x4,
        // The byte colours are held in the device's byte order.
        kColorsInDeviceOrder = 0x10,
    };

    Mesh(MemoryLabel label, ObjectCreationMode mode);
    ~Mesh() override;

    // Takes a mesh ID when the mesh has none.
    void AwakeFromLoad(int32_t mode) override;
    // Gives the mesh ID back and releases the geometry.
    void CleanupBeforeDelete() override;
    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    // The geometry, for reading. Writers call UnshareMeshData first.
    SharedMeshData& GetSharedMeshData() { return *m_SharedData; }
    const SharedMeshData& GetSharedMeshData() const { return *m_SharedData; }
    // The geometry with one more reference, which the caller gives back with label VertexData.
    SharedMeshData* AcquireSharedMeshData();
    // Replaces a record that others also hold by a copy of the mesh's own.
    void UnshareMeshData();

    // Rebuilds the vertex data for the count and the wanted channels when either differs (or a
    // channel with a given format is asked for): channels in givenFormatChannels take their format
    // from the list, channels added otherwise take it too, the rest keep theirs and their data. A
    // skin is resized with the vertices; the vertex data is marked changed.
    void ResizeVertices(uint32_t vertexCount, uint32_t wantedChannels, uint32_t givenFormatChannels,
                        const VertexChannelFormats& formats, const VertexStreamsLayout& streams);
    // Drops every vertex and index; one empty sub-mesh stays.
    void Clear();
    // Adds empty sub-meshes or drops the last ones (at least one stays).
    void SetSubMeshCount(uint32_t count);
    // Replaces the triangle list of a sub-mesh; indices must name existing vertices.
    void SetIndices(uint32_t subMesh, const uint16_t* indices, uint32_t count);
    void SetMeshFlag(MeshFlags flag, bool set);
    // Two streams for a skinned or blend-shaped mesh (what skinning rewrites apart from the rest),
    // else the current streams with stream 0 taking every channel the others do not.
    VertexStreamsLayout GetStreamsLayout() const;
    // Reverses the bytes of every 16-bit index.
    void ByteSwapIndices();
    // Byte colours between the stored order and the device's. Here both are the same order, so a
    // colour is rewritten onto itself; the mark says which order the mesh holds. Unswizzling
    // clears the mark, swizzling sets it.
    void UnswizzleVertexColors();
    void SwizzleVertexColors();

    uint8_t GetMeshCompression() const { return m_MeshCompression; }
    // 0 (none) to 3.
    void SetMeshCompression(uint8_t level);
    bool GetIsReadable() const { return m_IsReadable != 0; }
    void SetIsReadable(bool readable) { m_IsReadable = readable ? 1 : 0; }
    bool GetKeepVertices() const { return m_KeepVertices != 0; }
    bool GetKeepIndices() const { return m_KeepIndices != 0; }
    void SetKeepVertices(bool keep) { m_KeepVertices = keep ? 1 : 0; }
    void SetKeepIndices(bool keep) { m_KeepIndices = keep ? 1 : 0; }
    uint8_t GetMeshFlags() const { return m_MeshFlags; }
    const AABB& GetLocalAABB() const { return m_LocalAABB; }
    void SetLocalAABB(const AABB& bounds) { m_LocalAABB = bounds; }
    BlendShapeData& GetBlendShapeData() { return m_Shapes; }
    dynamic_array<uint32_t>& GetBoneNameHashes() { return m_BoneNameHashes; }
    uint32_t GetRootBoneNameHash() const { return m_RootBoneNameHash; }
    void SetRootBoneNameHash(uint32_t hash) { m_RootBoneNameHash = hash; }
    int32_t GetMeshUsageFlags() const { return m_MeshUsageFlags; }
    void SetMeshUsageFlags(int32_t flags) { m_MeshUsageFlags = flags; }
    CollisionMesh* GetConvexCollisionMesh() const { return m_ConvexCollisionMesh; }
    CollisionMesh* GetTriangleCollisionMesh() const { return m_TriangleCollisionMesh; }
    // 0 while the mesh has none.
    uint32_t GetMeshID() const { return m_MeshID; }

private:
    template<class TransferFunction>
    void TransferGeometry(TransferFunction& transfer);
    // The per-channel arrays of meshes stored at version 5 or lower.
    void ReadVertexChannelsOfOldVersions(TypeTreeConvertingReader& transfer);
    template<class TransferFunction>
    void TransferBakedCollisionMeshes(TransferFunction& transfer);
    // Replaces a collision mesh, releasing the previous one through the physics module.
    void SetCollisionMesh(CollisionMesh*& slot, CollisionMesh* mesh, bool convex);
    // Brings geometry read from a file within bounds: sub-mesh ranges inside the index buffer,
    // indices below the vertex count, a skin with one influence per vertex naming bind poses that
    // exist, blend shapes inside the vertices. What does not fit is cut or dropped with an error.
    void ValidateLoadedGeometry();

    SharedMeshData* m_SharedData;
    uint8_t m_MeshCompression;
    uint8_t m_IsReadable;
    uint8_t m_KeepVertices;
    uint8_t m_KeepIndices;
    uint8_t m_MeshFlags;
    AABB m_LocalAABB;
    BlendShapeData m_Shapes;
    dynamic_array<uint32_t> m_BoneNameHashes;
    uint32_t m_RootBoneNameHash;
    int32_t m_MeshUsageFlags;
    CollisionMesh* m_ConvexCollisionMesh;
    CollisionMesh* m_TriangleCollisionMesh;
    uint32_t m_MeshID;
};

// The process-wide allocator of mesh IDs; null before the runtime initialisations and after the
// clean-up.
HandleAllocator* GetMeshIDAllocator();

#pragma once

#include "Runtime/CoreServices/Containers/LinkedList.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/CoreServices/Math/Vector4.h"
#include "Runtime/GraphicsDevice/Formats/VertexData.h"
#include "Runtime/Interfaces/MeshCollisionCache.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/NamedObject.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/Rendering/Geometry/BoundingVolumes.h"
#include "Runtime/Rendering/Mesh/BlendShapeData.h"

#include <cstdint>

class GfxBuffer;
class HandleAllocator;
class Mesh;
class MeshFilter;
class SharedMeshData;
class SharedMeshRenderingData;
struct DrawBuffersRange;
struct BoneInfluence;
struct MeshDrawStreams;
struct SubMesh;
enum SubMeshTopology : int32_t;

// An object told directly when a mesh it follows is destroyed or changes its bounds.
class MeshListener
{
public:
    virtual ~MeshListener() = default;
    virtual void OnMeshDestroyed(Mesh& mesh) = 0;
    virtual void OnMeshBoundsChanged(Mesh& mesh) = 0;
};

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
        // The second buffer-usage hint (the text generator's meshes).
        kSecondBufferHint = 0x8,
        // The byte colours are held in the device's byte order.
        kColorsInDeviceOrder = 0x10,
    };

    Mesh(MemoryLabel label, ObjectCreationMode mode);
    ~Mesh() override;

    // Uploads the geometry (dropping the CPU copy of a mesh that is not readable) and takes a mesh
    // ID when the mesh has none.
    void AwakeFromLoad(int32_t mode) override;
    // Cooks the collision meshes m_MeshUsageFlags asks for (loading thread).
    void AwakeFromLoadThreaded() override;
    // Tells the users and listeners, releases collision meshes, device buffers and geometry, and
    // gives the mesh ID back.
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

    // The device buffers, for reading; null after the clean-up.
    SharedMeshRenderingData* GetRenderingData() const { return m_RenderingData; }
    // The device buffers with one more reference, given back with label VertexData.
    SharedMeshRenderingData* AcquireRenderingData();
    // A new record over the same buffers replaces the mesh's: holders of the old one keep drawing
    // from the buffers, which stay alive until the last record using them lets go.
    void UnshareRenderingData();
    // The load-time upload: adapts the vertex formats to the device, uploads what changed and, for
    // a mesh that is not readable and has no skin, frees the vertex block and index memory unless
    // told to keep them. markNotReadable clears m_IsReadable first.
    void UploadMeshData(bool markNotReadable);
    // Fills the device buffers from the changed vertex and index data; strip and quad sub-meshes
    // get a triangle-list copy after the indices.
    void CreateDeviceBuffers();
    // Channels stored in formats the device cannot read become floats; the streams take the
    // mesh's layout and the colours are put in device order.
    void PrepareVertexFormatsForDevice();
    // The streams of a draw of this mesh (and the extra streams of additionalStreams) for the
    // requested channels, uploading changed data first. False with an empty set when the mesh has
    // no vertex format or no vertices; with append the default streams and declaration are left out.
    bool GetMeshBuffers(MeshDrawStreams& streams, uint32_t requestedChannels, Mesh* additionalStreams, bool append);

    uint32_t GetSubMeshCount() const;
    // The sub-mesh's first index; null when its index range does not lie inside the index buffer.
    const uint16_t* GetSubMeshIndexPointer(uint32_t subMesh) const;
    // The device range of the sub-mesh; with convertStrips a strip, without it a quad list, is
    // drawn from its triangle-list copy.
    DrawBuffersRange GetSubMeshDrawRange(uint32_t subMesh, bool convertStrips) const;
    // The primitives of every sub-mesh.
    uint32_t GetPrimitiveCount() const;

    // Collision meshes cooked by the physics module from the current geometry on the first
    // request; null without a physics module or when cooking fails.
    CollisionMesh* GetTriangleCollisionMesh();
    CollisionMesh* GetConvexCollisionMesh();
    // Geometry changed since the collision meshes were cooked (while one exists).
    void SetCollisionMeshDirty() { m_Collision.MarkStale(); }
    bool IsCollisionMeshDirty() const { return m_Collision.IsStale(); }

    bool IsReadable() const { return m_IsReadable != 0; }
    // The buffers are rewritten often.
    void MarkDynamic() { m_MeshFlags |= kDynamicGeometry; }

    // Components drawing the mesh link their node here to get "OnDidModifyMesh",
    // "OnDidModifyMeshBounds" and "OnDidModifyMeshDelete".
    void AddUser(ListNode<Object>& node) { m_Users.push_front(node); }
    void AddListener(ListNode<MeshListener>& node) { m_Listeners.push_front(node); }
    // Sends "OnDidModifyMeshBounds" to the users and calls the listeners' bounds callback.
    void NotifyBoundsChanged();
    void NotifyModified();

    // The instance ID of the mesh filter this mesh is the own copy of (0: none).
    int32_t GetOwnerFilterID() const { return m_OwnerFilterID; }
    void SetOwnerFilterID(int32_t filterID) { m_OwnerFilterID = filterID; }

    // Rebuilds the vertex data for the count and the wanted channels when either differs (or a
    // channel with a given format is asked for): channels in givenFormatChannels take their format
    // from the list, channels added otherwise take it too, the rest keep theirs and their data. A
    // skin is resized with the vertices; the vertex data is marked changed.
    void ResizeVertices(uint32_t vertexCount, uint32_t wantedChannels, uint32_t givenFormatChannels,
                        const VertexChannelFormats& formats, const VertexStreamsLayout& streams);
    // The channel in the format (existing values converted), at the current vertex count.
    void SetChannelFormat(int32_t channel, uint8_t format, uint8_t dimension);
    void RemoveChannel(int32_t channel);
    // Marks vertex data (for a non-empty mask) and indices changed; positions or indices make the
    // collision meshes stale and drop the per-bone bounds. Sends "OnDidModifyMesh".
    void SetChannelsDirty(uint32_t changedChannels, bool indicesChanged);

    // Editing. Array setters take count elements; a count that does not match the vertices is
    // logged and changes nothing, a null array or count 0 removes the channel.
    void SetVertices(const Vector3f* positions, uint32_t count);
    void SetNormals(const Vector3f* normals, uint32_t count);
    void SetTangents(const Vector4f* tangents, uint32_t count);
    // Set 0 to 3 with 1 to 4 components per vertex; other values do nothing.
    void SetUVs(int32_t set, const float* values, int32_t components, uint32_t count);
    // Stored as four floats per vertex.
    void SetColors(const ColorRGBAf* colors, uint32_t count);
    void SetColors32(const ColorRGBA32* colors, uint32_t count);
    // False, with the skin unchanged, when count is neither 0 nor the vertex count.
    bool SetBoneWeights(const BoneInfluence* weights, uint32_t count);
    void SetBindposes(const Matrix4x4f* matrices, uint32_t count);
    // Copy vertexCount elements, converted from the stored format, into the caller's array.
    void GetVertices(Vector3f* out) const;
    void GetColors(ColorRGBAf* out) const;
    void GetColors32(ColorRGBA32* out) const;
    void GetUVs(int32_t set, float* out, int32_t components) const;
    // Appends the triangle-list form of one sub-mesh, or clears the list and appends every
    // sub-mesh's; false (logged) for a bad sub-mesh or one of lines or points.
    bool GetTriangles(dynamic_array<int32_t>& out, uint32_t subMesh) const;
    void GetTriangles(dynamic_array<int32_t>& out) const;
    // The sub-mesh's indices as stored, whatever its topology.
    bool GetIndices(dynamic_array<int32_t>& out, uint32_t subMesh) const;
    // Replaces a sub-mesh's indices (16-bit or int32 source, the latter truncated); false, logged
    // and with the mesh unchanged, for a bad sub-mesh, a triangle count not a multiple of 3 or an
    // index past the vertices.
    bool SetIndices(const void* indices, uint32_t count, uint32_t subMesh, SubMeshTopology topology,
                    bool sixteenBitSource, bool markCollisionDirty);
    bool SetTriangles(const int32_t* indices, uint32_t count, uint32_t subMesh, SubMeshTopology topology);
    // 0 empties the index buffer and the sub-mesh list; fewer cuts the index buffer; more appends
    // empty sub-meshes at its end.
    void SetSubMeshCount(uint32_t count);
    void RecalculateBounds();
    void RecalculateSubMeshBounds(uint32_t subMesh);
    void RecalculateSubMeshVertexRange(uint32_t subMesh);
    void RecalculateNormals();
    // Drops the vertices, indices, blend shapes and skin; with keepVertexLayout the channels and
    // formats stay. Bounds, bind poses and bone name hashes stay.
    void Clear(bool keepVertexLayout);
    // This mesh becomes the source with positions, normals and tangents transformed.
    void CopyTransformed(const Mesh& source, const Matrix4x4f& matrix);

    // The skin for 4, 2 or 1 bones per vertex (see SharedMeshData::GetSkinData).
    const void* GetSkinData(int32_t bonesPerVertex);
    // The skin of the kind (1, 2 or 4 bones) in a device buffer made once; null without a skin or
    // without device data.
    GfxBuffer* GetSkinBuffer(int32_t bonesPerVertex);
    // Per-bone bounds in bone space, cached; empty (logged) when a bone index is negative or
    // names no bind pose.
    const dynamic_array<MinMaxBox>& GetBoneBounds();
    // Drops the derived skins, the bone bounds, the checked largest bone index and the skin buffers.
    void ClearSkinCache();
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
    // 0 while the mesh has none.
    uint32_t GetMeshID() const { return m_MeshID; }

private:
    template<class TransferFunction>
    void TransferGeometry(TransferFunction& transfer);
    // The per-channel arrays of meshes stored at version 5 or lower.
    void ReadVertexChannelsOfOldVersions(TypeTreeConvertingReader& transfer);
    template<class TransferFunction>
    void TransferBakedCollisionMeshes(TransferFunction& transfer);
    // Brings geometry read from a file within bounds: sub-mesh ranges inside the index buffer,
    // indices below the vertex count, a skin with one influence per vertex naming bind poses that
    // exist, blend shapes inside the vertices. What does not fit is cut or dropped with an error.
    void ValidateLoadedGeometry();

    // Normals or tangents: float components copied in, or the channel removed for no values.
    void SetDirectionChannel(int32_t channel, const char* name, const void* values, uint8_t dimension, uint32_t count);
    // Colours of four components in the format (bytes or floats), or the channel removed.
    void SetColorChannel(const void* colors, uint32_t count, uint8_t format);
    // Deletes the three skin buffers.
    void ClearSkinBuffers();
    // Whether every bone index of the skin names a bind pose (checked once until the skin changes).
    bool IsSkinValid();
    // Sends the message to every user node's owner.
    void SendToUsers(const struct MessageIdentifier& message);

    SharedMeshData* m_SharedData;
    SharedMeshRenderingData* m_RenderingData;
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
    MeshCollisionCache m_Collision;
    uint32_t m_MeshID;
    int32_t m_OwnerFilterID;
    // -1 not checked, -2 a negative bone index was found.
    int32_t m_MaxBoneIndex;
    dynamic_array<MinMaxBox> m_BoneBounds;
    // For 4 bones, 2 bones and 1 bone per vertex.
    GfxBuffer* m_SkinBuffers[3];
    List<Object> m_Users;
    List<MeshListener> m_Listeners;
};

// The mesh a filter owns: the mesh itself when it already belongs to the filter, else a copy named
// "<name> Instance" (or, for a mesh without CPU vertices or no mesh, that mesh or a new one bound
// to the filter and given its name).
Mesh* InstantiateMeshForFilter(Mesh* mesh, MeshFilter& filter);

// The process-wide allocator of mesh IDs; null before the runtime initialisations and after the
// clean-up.
HandleAllocator* GetMeshIDAllocator();

// The device range of a sub-mesh; with convertStrips a strip, without it a quad list, is drawn from
// its triangle-list copy (made by the upload).
DrawBuffersRange GetSubMeshDrawRange(const SubMesh& subMesh, bool convertStrips);

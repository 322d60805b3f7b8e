#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/CoreServices/Math/BoneInfluence.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Threads/ThreadSharedObject.h"
#include "Runtime/GraphicsDevice/Formats/VertexData.h"

#include <cstdint>
#include <vector>

// The primitive kind of a sub-mesh.
enum SubMeshTopology : int32_t
{
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStrip = 1,
    kPrimitiveQuads = 2,
    kPrimitiveLines = 3,
    kPrimitiveLineStrip = 4,
    kPrimitivePoints = 5,
};

// One range of the index buffer drawn with one material. Stored as "SubMesh" version 2: "firstByte",
// "indexCount", "topology", "firstVertex", "vertexCount", "localAABB"; version 1 had "isTriStrip"
// in place of the topology. The other members are kept by the mesh and never stored.
struct SubMesh
{
    SubMeshTopology topology = kPrimitiveTriangles;
    uint32_t firstByte = 0;
    uint32_t indexCount = 0;
    uint32_t baseVertex = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t reserved = 0;
    // Where the triangle-list copy of a strip or quad sub-mesh sits in the device index buffer.
    uint32_t convertedFirstByte = 0;
    uint32_t convertedIndexCount = 0;
    AABB localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));

    static const char* GetTypeString() { return "SubMesh"; }
    static constexpr size_t kMinimumStreamedSize = 44;
    static constexpr bool kMightContainReferences = false;
    // The topology travels through a 32-bit temporary holding the current value. A stored version
    // 1 record gives a strip for any "isTriStrip" other than 0; without the field it keeps its
    // topology.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(firstByte, "firstByte");
        transfer.Transfer(indexCount, "indexCount");
        int32_t storedTopology = topology;
        transfer.Transfer(storedTopology, "topology");
        topology = static_cast<SubMeshTopology>(storedTopology);
        transfer.Transfer(firstVertex, "firstVertex");
        transfer.Transfer(vertexCount, "vertexCount");
        transfer.Transfer(localAABB, "localAABB");
        if constexpr (TransferFunction::kIsConvertingReader)
        {
            if (transfer.IsStoredVersion(1))
            {
                uint32_t isTriStrip = topology == kPrimitiveTriangleStrip ? 1 : 0;
                transfer.Transfer(isTriStrip, "isTriStrip");
                topology = isTriStrip != 0 ? kPrimitiveTriangleStrip : kPrimitiveTriangles;
            }
        }
    }
};

// The geometry of a mesh, held by reference count so that copies of the mesh and the render side
// share it. A holder that changes it first makes it its own (copy on write). Created and released
// with memory label VertexData.
class SharedMeshData : public ThreadSharedObject
{
public:
    typedef std::vector<uint8_t, stl_allocator<uint8_t, MemoryLabel::VertexData, 16>> IndexBuffer;
    typedef std::vector<SubMesh, stl_allocator<SubMesh, MemoryLabel::Geometry, 16>> SubMeshes;

    // Empty geometry with one empty sub-mesh; the arrays take the label.
    explicit SharedMeshData(MemoryLabel label);
    // A copy of every member with reference count 1; the arrays keep the source's labels and the
    // vectors have exactly their size.
    SharedMeshData(const SharedMeshData& source);
    ~SharedMeshData() override;

    // The skin for 4, 2 or 1 bones per vertex (BoneInfluence, BoneInfluence2 or int32_t elements);
    // the two smaller forms are derived on the first request and kept. Null for any other count and
    // for a mesh without skin.
    const void* GetSkinData(int32_t bonesPerVertex);
    // Forgets the derived skins (after the skin changed).
    void ClearSkinCache();

    uint32_t GetIndexCount() const { return static_cast<uint32_t>(m_IndexBuffer.size() / 2); }

    VertexData m_VertexData;
    IndexBuffer m_IndexBuffer;
    SubMeshes m_SubMeshes;
    dynamic_array<Matrix4x4f> m_BindPoses;
    dynamic_array<BoneInfluence> m_Skin;
    dynamic_array<BoneInfluence2> m_Skin2;
    dynamic_array<int32_t> m_Skin1;
};

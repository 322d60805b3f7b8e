#pragma once

#include "Runtime/Rendering/Mesh/PackedBitVector.h"

#include <cstdint>

class Mesh;

// The geometry of a mesh stored with compression: every attribute quantised into a packed bit
// vector. Stored as "CompressedMesh"; the members stream in the order of Transfer.
struct CompressedMesh
{
    // 3 per vertex.
    PackedFloatVector m_Vertices;
    // Every present texture-coordinate set, set after set, each vertex count x its components.
    PackedFloatVector m_UV;
    // x and y per vertex; z comes from the unit length and the sign.
    PackedFloatVector m_Normals;
    // 1 per vertex: the normal's z is positive.
    PackedIntVector m_NormalSigns;
    PackedFloatVector m_Tangents;
    // 2 per vertex: the tangent's z is positive, its w is positive.
    PackedIntVector m_TangentSigns;
    // r, g, b, a per vertex.
    PackedFloatVector m_FloatColors;
    // Skin weights in 31ths, 1 to 3 per vertex.
    PackedIntVector m_Weights;
    // The bone of each stored weight, and of an implied fourth.
    PackedIntVector m_BoneIndices;
    // The 16-bit indices of the index buffer.
    PackedIntVector m_Triangles;
    // One 4-bit group per texture-coordinate set k (bits 4k to 4k + 3): bit 2 set when the set is
    // present, bits 0 and 1 its component count minus 1. 0 in files from before it: "m_UV" then
    // holds set 0, or sets 0 and 1, with 2 components.
    uint32_t m_UVInfo = 0;

    static const char* GetTypeString() { return "CompressedMesh"; }
    static constexpr size_t kMinimumStreamedSize = 4;
    static constexpr bool kMightContainReferences = false;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Vertices, "m_Vertices");
        transfer.Transfer(m_UV, "m_UV");
        transfer.Transfer(m_Normals, "m_Normals");
        transfer.Transfer(m_Tangents, "m_Tangents");
        transfer.Transfer(m_Weights, "m_Weights");
        transfer.Transfer(m_NormalSigns, "m_NormalSigns");
        transfer.Transfer(m_TangentSigns, "m_TangentSigns");
        transfer.Transfer(m_FloatColors, "m_FloatColors");
        transfer.Transfer(m_BoneIndices, "m_BoneIndices");
        transfer.Transfer(m_Triangles, "m_Triangles");
        transfer.Transfer(m_UVInfo, "m_UVInfo");
    }
};

// The bit sizes of one compression level.
struct MeshCompressionSettings
{
    int32_t positionBits;
    int32_t normalBits;
    int32_t uvBits;
    int32_t colorBits;
};

constexpr int32_t kMaxMeshCompression = 3;
// The most vertices a mesh can have: its indices are 16-bit.
constexpr uint32_t kMaxMeshVertexCount = 65535;
// The most indices a compressed mesh may unpack into.
constexpr uint32_t kMaxCompressedIndexCount = 1u << 24;

// Levels 1 to 3: {20, 8, 16, 8}, {16, 8, 10, 6}, {10, 6, 8, 4}. Level 0 (no compression) and any
// other value: -1 for every size.
MeshCompressionSettings GetMeshCompressionSettings(int32_t level);

// Fills the compressed form from the mesh's vertices, indices and skin with the level's bit sizes.
void CompressMeshData(CompressedMesh& compressed, Mesh& mesh, const MeshCompressionSettings& settings);

// Rebuilds the mesh's index buffer, vertex data and skin from the compressed form. Counts that do
// not agree with each other, data shorter than its counts, bit sizes above 32, indices past the
// vertices or weights that do not cover the vertices give the error "Corrupt compressed mesh" and
// change nothing; false then.
bool DecompressMeshData(const CompressedMesh& compressed, Mesh& mesh);

/*
 * Deforms one mesh record on the CPU. SkinMeshInfoJob settles the output address and hands over to
 * DeformSkinnedMesh, which waits for the bone matrices, applies blend shapes into a temporary
 * block and skins from that block or from the source. The packed kernels are tried first, and a
 * per-vertex loop takes the layouts they refuse. Without bones the rows are copied, and without
 * blend shapes either, a matrix that is present scales the positions.
 */
#include "Runtime/Rendering/Skinning/SkinDeformation.h"

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/SkinningKernels.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Rendering/Skinning/BlendShapeDeformation.h"
#include "Runtime/Rendering/Skinning/SkinMeshInfo.h"

#include <cstring>

namespace
{
// Sizes in bytes: three floats for a position or normal, four for a tangent.
constexpr int32_t kPositionSize = 12;
constexpr int32_t kNormalSize = 12;
constexpr int32_t kTangentSize = 16;

// The skin matrix of one vertex: its bone's, or the sum of its 2 or 4 weighted bones'.
Matrix4x4f InfluenceMatrix(const SkinMeshInfo& info, const uint8_t* influences, int32_t vertex)
{
    Matrix4x4f m;
    // With one bone the influence stream is a bare array of indices without weights, so the bone's
    // matrix is used unchanged.
    if (info.bonesPerVertex == 1)
    {
        int32_t index;
        std::memcpy(&index, influences + size_t(vertex) * sizeof(int32_t), sizeof(index));
        return info.matrices[index];
    }
    const int count = info.bonesPerVertex == 2 ? 2 : 4;
    float weights[4];
    int32_t indices[4];
    // A record holds its weights first and then its indices, 8 bytes per influence. With 2 bones,
    // vertex 3 starts at byte 48 and its indices at byte 56.
    const uint8_t* record = influences + size_t(vertex) * size_t(count) * 8;
    std::memcpy(weights, record, sizeof(float) * count);
    std::memcpy(indices, record + sizeof(float) * count, sizeof(int32_t) * count);
    // Summing the matrices once per vertex lets position, normal and tangent share the result.
    // Weights are used as stored, so a sum other than 1 also scales the vertex.
    for (int e = 0; e < 16; ++e)
    {
        float sum = 0.0f;
        for (int k = 0; k < count; ++k)
            sum += weights[k] * info.matrices[indices[k]].m_Data[e];
        m.m_Data[e] = sum;
    }
    return m;
}

void TransformInto(const Matrix4x4f& m, const uint8_t* from, uint8_t* to, bool point)
{
    // All three inputs are read before anything is written, so source and target may be the same
    // address, as in ScalePositions.
    float v[3];
    std::memcpy(v, from, sizeof(v));
    float r[3];
    // Only points take the translation column; directions are rotated and scaled but not
    // renormalised. Twelve bytes are written, so a tangent's fourth component keeps its copied
    // value.
    for (int row = 0; row < 3; ++row)
        r[row] = m.Get(row, 0) * v[0] + m.Get(row, 1) * v[1] + m.Get(row, 2) * v[2] + (point ? m.Get(row, 3) : 0.0f);
    std::memcpy(to, r, sizeof(r));
}

// The packed layouts skinned meshes keep: position, then normal, then tangent, back to back.
bool SkinVerticesPacked(const SkinMeshInfo& info, const void* source)
{
    // A negative row, or tangents without normals, sends the mesh to SkinVerticesGeneric.
    const int row = SkinVerticesRow(info.bonesPerVertex);
    if (row < 0 || (info.hasTangents && !info.hasNormals))
        return false;
    const int channels = info.hasTangents  ? kSkinPositionNormalTangent
                         : info.hasNormals ? kSkinPositionNormal
                                           : kSkinPosition;
    // Position alone gives 12 bytes, with a normal 24, and with a tangent as well 40.
    const int32_t packedStride =
        kPositionSize + (info.hasNormals ? kNormalSize : 0) + (info.hasTangents ? kTangentSize : 0);
    // Both strides and the offsets must match exactly, because the kernel call passes neither
    // strides nor offsets. Any padding or other order has to take the generic path.
    if (info.sourceStride != packedStride || info.outputStride != packedStride ||
        (info.hasNormals && info.normalOffset != kPositionSize) ||
        (info.hasTangents && info.tangentOffset != kPositionSize + kNormalSize))
        return false;
    const uint8_t* begin = static_cast<const uint8_t*>(source);
    SkinVertices[row][channels](info.matrices, begin, begin + size_t(info.vertexCount) * size_t(packedStride),
                                info.influences, info.outputVertices, info.boneCount);
    return true;
}

// Any stride and channel offsets; each channel is written with exactly its own bytes, so nothing
// past the last vertex is touched. Bytes other than the channels are copied from the source.
void SkinVerticesGeneric(const SkinMeshInfo& info, const void* source)
{
    const uint8_t* in = static_cast<const uint8_t*>(source);
    uint8_t* out = static_cast<uint8_t*>(info.outputVertices);
    const uint8_t* influences = static_cast<const uint8_t*>(info.influences);
    // The shorter stride limits the copy, so it neither reads past a source row nor writes past an
    // output row.
    const size_t copied = size_t(std::min(info.sourceStride, info.outputStride));
    for (int32_t vertex = 0; vertex < info.vertexCount; ++vertex)
    {
        const uint8_t* from = in + size_t(vertex) * size_t(info.sourceStride);
        uint8_t* to = out + size_t(vertex) * size_t(info.outputStride);
        // The whole row is copied before the channels are transformed; the other way round it
        // would overwrite the skinned values. The transforms read from the source row, and
        // skinning in place needs no copy.
        if (from != to)
            std::memmove(to, from, copied);
        const Matrix4x4f m = InfluenceMatrix(info, influences, vertex);
        TransformInto(m, from, to, true);
        if (info.hasNormals)
            TransformInto(m, from + info.normalOffset, to + info.normalOffset, false);
        if (info.hasTangents)
            TransformInto(m, from + info.tangentOffset, to + info.tangentOffset, false);
    }
}

// Cloth without bones: positions by the record's 3x3 scale matrix.
void ScalePositions(const SkinMeshInfo& info)
{
    // Works in place on rows that CopyRows has already written. Translation is left out, and
    // normals and tangents stay as copied.
    uint8_t* out = static_cast<uint8_t*>(info.outputVertices);
    for (int32_t vertex = 0; vertex < info.vertexCount; ++vertex)
    {
        uint8_t* at = out + size_t(vertex) * size_t(info.outputStride);
        TransformInto(*info.matrices, at, at, false);
    }
}

void CopyRows(const SkinMeshInfo& info, const void* source)
{
    if (info.sourceStride == info.outputStride)
    {
        std::memcpy(info.outputVertices, source, size_t(info.vertexCount) * size_t(info.sourceStride));
        return;
    }
    // With different strides, output bytes beyond the shorter row are left as they were.
    const size_t copied = size_t(std::min(info.sourceStride, info.outputStride));
    for (int32_t vertex = 0; vertex < info.vertexCount; ++vertex)
        std::memcpy(static_cast<uint8_t*>(info.outputVertices) + size_t(vertex) * size_t(info.outputStride),
                    static_cast<const uint8_t*>(source) + size_t(vertex) * size_t(info.sourceStride), copied);
}
}

int32_t SkinBonesPerVertex(int32_t quality, int32_t qualityLevelBones)
{
    // The quality level's count is substituted before the range check, so a level of 3 also ends
    // up as 4.
    const int32_t bones = quality == 0 ? qualityLevelBones : quality;
    return bones == 1 || bones == 2 ? bones : 4;
}

bool OnDemandSkinningMayUseGPU(int32_t deviceRenderer)
{
    return deviceRenderer != 11 && deviceRenderer != 14 && deviceRenderer != 17;
}

void DeformSkinnedMesh(SkinMeshInfo& info)
{
    // The wait comes before the early return, so the fence has been synced even when no output is
    // written.
    if (!info.boneMatricesFence.IsClear())
        SyncFence(info.boneMatricesFence);
    if (info.outputVertices == nullptr || info.vertexCount <= 0)
        return;
    // Bone skinning needs the count, the matrices and the influences together; if one is absent
    // the mesh is handled as boneless.
    const bool bones = info.boneCount > 0 && info.matrices != nullptr && info.influences != nullptr;
    const bool blend = info.blendCount > 0 && info.blendShapeData != nullptr;
    if (!blend && !bones)
    {
        CopyRows(info, info.sourceVertices);
        if (info.matrices != nullptr)
            ScalePositions(info);
        return;
    }
    const void* skinSource = info.sourceVertices;
    void* block = nullptr;
    if (blend)
    {
        // The block has the source's stride and vertex count, so both skinning paths can read it
        // in place of the source, which stays unmodified.
        block = KS_MALLOC_ALIGNED(size_t(info.vertexCount) * size_t(info.sourceStride), 16, MemoryLabel::TempAlloc);
        ApplyBlendShapes(info, block);
        skinSource = block;
        if (!bones)
            CopyRows(info, block);
    }
    if (bones && !SkinVerticesPacked(info, skinSource))
        SkinVerticesGeneric(info, skinSource);
    if (block != nullptr)
        KS_FREE(block, MemoryLabel::TempAlloc);
}

void SkinMeshInfoJob(SkinMeshInfo* info)
{
    if (info->mappedVertices != nullptr)
    {
        // A mapping that is too small clears the output pointer, which makes DeformSkinnedMesh
        // wait for the matrices but write nothing. Without a mapping, the pointer already in the
        // record is used.
        const bool fits = info->mappedVertexSize >= SkinOutputSize(*info);
        info->outputVertices = fits ? info->mappedVertices : nullptr;
    }
    DeformSkinnedMesh(*info);
    // Freeing comes last because the record also holds the matrices and weights; the caller must
    // not touch it afterwards if the flag was set.
    if (info->freeAfterJob)
        FreeSkinMeshInfo(info);
}

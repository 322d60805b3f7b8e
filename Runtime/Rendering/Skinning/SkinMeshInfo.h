#pragma once

#include "Runtime/CoreServices/Jobs/JobTypes.h"

#include <cstdint>

class GfxBuffer;
class ThreadSharedObject;
struct BlendShapeData;
struct Matrix4x4f;

// One self-contained deformation job: what to read, where to write, the skin matrices and the
// blend-shape weights. A single allocation (label TempJobAlloc, 64-byte aligned): this header,
// then the matrices, then the weights.
struct SkinMeshInfo
{
    // Set by the device job runner: the mapped output buffer and its size.
    void* mappedVertices;
    void* mappedIndices;
    uint32_t mappedVertexSize;
    uint32_t mappedIndexSize;

    // 1, 2 or 4; influences point at int32_t indices, BoneInfluence2 or BoneInfluence records.
    int32_t bonesPerVertex;
    const void* influences;
    int32_t boneCount;

    const void* sourceVertices;
    void* outputVertices;
    int32_t sourceStride;
    int32_t outputStride;
    int32_t normalOffset;
    int32_t tangentOffset;
    bool hasNormals;
    bool hasTangents;
    int32_t vertexCount;

    // Skin matrices, or one 3x3 scale matrix for cloth without bones, or null.
    Matrix4x4f* matrices;
    float* blendWeights;
    int32_t blendCount;
    const BlendShapeData* blendShapeData;

    JobFence boneMatricesFence;
    bool freeAfterJob;
    bool skinOnGPU;
    GfxBuffer* gpuInfluenceBuffer;
    // The mesh's SharedMeshData, held while a job reads the source vertices; given back (label
    // VertexData) by FreeSkinMeshInfo. Kept as its base so that this folder never sees the mesh's
    // skin records beside the kernels' own.
    ThreadSharedObject* retainedMeshData;
};

// A zeroed record with room for boneCount matrices (one when boneCount is 0 and
// oneMatrixWithoutBones is set) and blendCount weights; freeAfterJob is set.
SkinMeshInfo* AllocateSkinMeshInfo(int32_t boneCount, int32_t blendCount, bool oneMatrixWithoutBones);
// Waits for the bone-matrix job, gives back the retained mesh data and frees the record.
void FreeSkinMeshInfo(SkinMeshInfo* info);

// Bytes the record writes: vertexCount x outputStride.
uint64_t SkinOutputSize(const SkinMeshInfo& info);

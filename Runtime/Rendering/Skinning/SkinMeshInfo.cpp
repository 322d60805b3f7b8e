/*
 * Creates, frees and measures deformation records. The matrices and weights share the header's
 * allocation, so they live exactly as long as the record and must not be freed separately.
 */
#include "Runtime/Rendering/Skinning/SkinMeshInfo.h"

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/ThreadSharedObject.h"

#include <cstring>

namespace
{
// The trailing arrays start at this fixed offset. As a multiple of 64 it keeps the matrices on the
// block's alignment, and the assertion stops a growing header from running into them.
constexpr size_t kHeaderSize = 192;
static_assert(sizeof(SkinMeshInfo) <= kHeaderSize);
}

SkinMeshInfo* AllocateSkinMeshInfo(int32_t boneCount, int32_t blendCount, bool oneMatrixWithoutBones)
{
    const size_t matrixCount = boneCount > 0 ? size_t(boneCount) : oneMatrixWithoutBones ? 1 : 0;
    const size_t weightCount = blendCount > 0 ? size_t(blendCount) : 0;
    // With 64-byte matrices, 2 bones and 3 weights take 192 + 128 + 12 = 332 bytes. The counts
    // themselves are not stored in the record here, so the caller has to set them.
    const size_t size = kHeaderSize + sizeof(Matrix4x4f) * matrixCount + sizeof(float) * weightCount;
    uint8_t* block = static_cast<uint8_t*>(KS_MALLOC_ALIGNED(size, 64, MemoryLabel::TempJobAlloc));
    std::memset(block, 0, size);
    SkinMeshInfo* info = new (block) SkinMeshInfo();
    info->freeAfterJob = true;
    uint8_t* trailing = block + kHeaderSize;
    if (matrixCount > 0)
        info->matrices = reinterpret_cast<Matrix4x4f*>(trailing);
    if (weightCount > 0)
        info->blendWeights = reinterpret_cast<float*>(trailing + sizeof(Matrix4x4f) * matrixCount);
    return info;
}

void FreeSkinMeshInfo(SkinMeshInfo* info)
{
    if (info == nullptr)
        return;
    // A job may still be using the matrices inside this block, so the wait must precede the
    // release.
    if (!info->boneMatricesFence.IsClear())
        SyncFence(info->boneMatricesFence);
    if (info->retainedMeshData != nullptr)
        info->retainedMeshData->Release(MemoryLabel::VertexData);
    info->~SkinMeshInfo();
    KS_FREE(info, MemoryLabel::TempJobAlloc);
}

uint64_t SkinOutputSize(const SkinMeshInfo& info)
{
    if (info.vertexCount <= 0 || info.outputStride <= 0)
        return 0;
    // Widening before the multiplication keeps large products from overflowing 32 bits.
    return uint64_t(info.vertexCount) * uint64_t(info.outputStride);
}

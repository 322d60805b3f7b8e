#pragma once

#include <cstdint>

struct SkinMeshInfo;

// The bones per vertex the kernels run with: 1 and 2 as given, any other stored value (3, above 4,
// negative) as 4, so a renderer always gets its output written. 0 takes the quality level's count.
int32_t SkinBonesPerVertex(int32_t quality, int32_t qualityLevelBones);

// Whether on-demand skinning of one renderer may run on the GPU on a device of this renderer type:
// not on OpenGL ES 3 (11) and desktop OpenGL (14, 17), whose on-demand skinning is CPU.
bool OnDemandSkinningMayUseGPU(int32_t deviceRenderer);

// The CPU deformation of a record: blend shapes first (into a temporary block when bones follow),
// then bone skinning into outputVertices. Writes exactly vertexCount x outputStride bytes.
void DeformSkinnedMesh(SkinMeshInfo& info);

// The job function: takes the mapped buffer as output when the runner mapped one of the full size
// (a smaller mapping, or none, is left unwritten), deforms, then frees the record when asked to.
void SkinMeshInfoJob(SkinMeshInfo* info);

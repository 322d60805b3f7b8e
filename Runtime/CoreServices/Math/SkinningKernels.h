#pragma once

#include "Runtime/CoreServices/Math/BoneInfluence.h"

#include <cstdint>

struct Matrix4x4f;

// CPU skinning of packed vertices: position (12 bytes per vertex), position and normal (24), or position,
// normal and tangent (40); source and destination share the layout. Influences are, per vertex, a bare
// int32_t bone index (1 bone), a BoneInfluence2 (2 bones) or a BoneInfluence (4 bones). With 2 or 4
// bones the kernel blends sum(weight_k * bones[index_k]) over all 16 elements, weights used as stored,
// and transforms with it; positions as points, normals and tangent xyz as directions, tangent w copied.
//
// Precondition: every bone index lies in [0, boneCount). Meshes check their indices against the bind
// poses when they load; the kernels only check it in debug builds.
typedef void (*SkinVerticesFunc)(const Matrix4x4f* bones, const void* source, const void* sourceEnd,
                                 const void* influences, void* destination, int boneCount);

enum SkinChannels
{
    kSkinPosition = 0,
    kSkinPositionNormal = 1,
    kSkinPositionNormalTangent = 2,
    kSkinChannelsCount = 3
};

// Bones per vertex 1, 2 and 4 map to rows 0, 1 and 2.
const int kSkinBoneCountKinds = 3;

// SkinVertices[row for bones per vertex][SkinChannels].
extern const SkinVerticesFunc SkinVertices[kSkinBoneCountKinds][kSkinChannelsCount];

// The row of SkinVertices for a number of bones per vertex, or -1 when no kernel handles it.
inline int SkinVerticesRow(int bonesPerVertex)
{
    return bonesPerVertex == 1 ? 0 : bonesPerVertex == 2 ? 1 : bonesPerVertex == 4 ? 2 : -1;
}

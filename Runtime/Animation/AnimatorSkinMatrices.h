#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4.h"

#include <cstdint>

class Animator;

// What a skinned mesh asks of the animator that drives its bones: one matrix per bone from the
// animator's skeleton pose.
struct SkinMatrixRequest
{
    Animator* animator;
    // The skeleton node of each bone; -1 (a bone the skeleton lacks) or an index past the pose
    // gives the identity.
    const int16_t* nodeIndices;
    int32_t rootNodeIndex;
    int32_t boneCount;
    // One per bone, or null; kept alive by the caller until the job ends.
    const Matrix4x4f* bindPoses;
    // The bones' global matrices as they are, instead of relative to the root node.
    bool skeletonSpace;
    Matrix4x4f* outMatrices;
};

// The skin-matrix job: fills the request's matrices from the animator's skeleton pose, then frees
// the request (made with KS_NEW and MemoryLabel::TempJobAlloc). Without a pose it logs the failure
// and writes identities.
void CalculateSkinMatrices(void* request);

class SkinMatrixSource;
// The animators as the skinned meshes' pose source: the animation module installs it into the
// skinned mesh renderer's pose hook at its start-up and clears the hook at its shutdown.
SkinMatrixSource& GetAnimatorSkinMatrixSource();

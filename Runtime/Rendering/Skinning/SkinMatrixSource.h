#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4.h"

#include <cstdint>

namespace Kestrum
{
class Component;
class GameObject;
}

// Where a skinned mesh without bone transforms takes its bones from: the component that drives
// them (an animator with a skeleton), its skeleton's nodes and the bone matrices of its pose. The
// renderer declares it and the animation module installs it, so the renderer includes no animation
// code. Without an animation module running, no driver is found and no matrices are made.
class SkinMatrixSource
{
public:
    // The driver in the game object or its parents; null for none.
    virtual Kestrum::Component* FindBoneDriver(Kestrum::GameObject& gameObject) = 0;
    // Returns once the driver's evaluation of this frame is done.
    virtual void WaitForBoneDriver(Kestrum::Component& driver) = 0;
    // Maps bones by their identifiers onto the driver's skeleton nodes (16-bit node indices, -1 for
    // the first identifier that is not found, where the lookup stops). False when the driver keeps
    // its transform hierarchy, has no skeleton or a bone is missing.
    virtual bool GetSkeletonBoneIndices(Kestrum::Component& driver, const uint32_t* boneIDs, int32_t count,
                                        int16_t* outIndices) = 0;
    // One matrix per bone from the driver's pose once its evaluation is done, relative to the root
    // node and times the bone's bind pose; false when no matrices can be made.
    virtual bool CalculateSkinMatrices(Kestrum::Component& driver, const int16_t* nodeIndices, int32_t rootNodeIndex,
                                       int32_t boneCount, const Matrix4x4f* bindPoses, Matrix4x4f* output) = 0;

protected:
    ~SkinMatrixSource() = default;
};

// The installed source, null while none is.
SkinMatrixSource* GetSkinMatrixSource();
// Returns the source installed before.
SkinMatrixSource* SetSkinMatrixSource(SkinMatrixSource* source);

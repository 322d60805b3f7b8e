#pragma once

#include "Runtime/Animation/Core/Allocator.h"
#include "Runtime/Animation/Core/OffsetPtr.h"
#include "Runtime/Animation/Core/Xform.h"

#include <cstdint>

// A transform hierarchy inside an avatar blob and the per-instance poses over it. Node 0 is the
// root and every parent index is below its child's, so index order visits parents first.
namespace halvorn
{
struct SkeletonNode
{
    int32_t m_ParentId;
    // -1 when the node has no axes.
    int32_t m_AxesId;
};

// How three muscle values become a node's rotation.
struct SkeletonAxes
{
    float4 m_PreQ;
    float4 m_PostQ;
    // Only the sign bits of x, y and z are used.
    float4 m_Sgn;
    // Radians per axis.
    float4 m_LimitMin;
    float4 m_LimitMax;
    float m_Length;
    // 3: the values are Euler angles; 1 and 2 mix the axes; others use them as they are.
    int32_t m_Type;
};

struct Skeleton
{
    uint32_t m_Count;
    OffsetPtr<SkeletonNode> m_Node;
    // The hash of each node's transform path.
    OffsetPtr<uint32_t> m_ID;
    uint32_t m_AxesCount;
    OffsetPtr<SkeletonAxes> m_AxesArray;
};

// Column-major; column 3 is the translation, its w carried as stored.
struct float4x4
{
    float4 m_Col[4];
};

struct SkeletonPose
{
    uint32_t m_Count;
    OffsetPtr<xform> m_X;
};

struct SkeletonMatrixPose
{
    uint32_t m_Count;
    OffsetPtr<float4x4> m_X;
};

// True when the skeleton read from a file can be walked: node 0 a root, each parent below its
// child, each axes index inside the axes, node IDs for every node. A failure is logged.
bool ValidateSkeleton(const Skeleton& skeleton);

// Identity entries; null when the allocator cannot serve them.
SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator);
SkeletonMatrixPose* CreateSkeletonMatrixPose(const Skeleton& skeleton, memory::Allocator& allocator);
void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator);
void DestroySkeletonMatrixPose(SkeletonMatrixPose* pose, memory::Allocator& allocator);

// Both copy the first min(source count, destination count) entries.
void CopySkeletonPose(const SkeletonPose& source, SkeletonPose& destination);
void SkeletonPoseToMatrices(const SkeletonPose& source, SkeletonMatrixPose& destination);
// destination[map[i]] = source[i] for i below count.
void CopySkeletonPoseIndexed(const SkeletonPose& source, SkeletonPose& destination, uint32_t count,
                             const int32_t* indexMap);
void SkeletonPoseToMatricesIndexed(const SkeletonPose& source, SkeletonMatrixPose& destination, uint32_t count,
                                   const int32_t* indexMap);
float4x4 XformToMatrix(const xform& x);

void SkeletonPoseComputeGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global);
void SkeletonMatrixPoseComputeGlobal(const Skeleton& skeleton, const SkeletonMatrixPose& local,
                                     SkeletonMatrixPose& global);
// From index up to stop (inclusive; stop's parent must already be global) or to the root.
void SkeletonPoseComputeGlobalChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                    int32_t index, int32_t stop);
void SkeletonMatrixPoseComputeGlobalChain(const Skeleton& skeleton, const SkeletonMatrixPose& local,
                                          SkeletonMatrixPose& global, int32_t index, int32_t stop);
void SkeletonPoseComputeLocalChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                                   int32_t index, int32_t stop);
void SkeletonMatrixPoseComputeLocalChain(const Skeleton& skeleton, const SkeletonMatrixPose& global,
                                         SkeletonMatrixPose& local, int32_t index, int32_t stop);
void SkeletonPoseComputeGlobalRotationChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                            int32_t index, int32_t stop);
void SkeletonPoseComputeLocalRotationChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                                           int32_t index, int32_t stop);

// The first node with that ID, or -1.
int32_t FindSkeletonNodeIndex(const Skeleton& skeleton, uint32_t id);
// map[i]: the node of b with a's ID i (-1 for none).
void BuildSkeletonIndexMap(int32_t* map, const Skeleton& a, const Skeleton& b);
// reverse[j]: the last node i of a that maps to node j of b (-1 for none).
void BuildSkeletonReverseIndexMap(int32_t* reverse, const int32_t* map, const Skeleton& a, const Skeleton& b);

// Writes the node's local rotation from three muscle values (x, y, z) through its axes.
void AxesToRotation(const Skeleton& skeleton, SkeletonPose& local, float4 values, int32_t node);
// The rotation AxesToRotation gives for axes (exposed for the retargeting steps and for tests).
float4 AxesValuesToRotation(const SkeletonAxes& axes, float4 values);
}

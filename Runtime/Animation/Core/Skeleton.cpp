/*
 * Converts skeleton poses between local space (relative to the parent) and global space, and
 * creates, copies and remaps them. The walks are templates over a chain type, which says how an
 * entry is composed with its parent, decomposed by it or taken as a root; the public functions
 * just pick the chain for transforms, rotations alone or matrices. Parents come before children in
 * index order, so one forward pass can build a global pose. ParentOf enforces that order during
 * the walks even for a skeleton that ValidateSkeleton has not seen. Nodes are matched between
 * skeletons by ID through index maps, which the indexed copies then follow.
 */
#include "Runtime/Animation/Core/Skeleton.h"

#include "Runtime/Animation/Core/RecordAllocation.h"
#include "Runtime/CoreServices/Logging/LogSink.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace halvorn
{
namespace
{
// The node's parent, or -1 for a root and for a parent that does not come before it: every walk
// below moves to strictly smaller indices, so bad data cannot make it loop or leave the arrays.
int32_t ParentOf(const Skeleton& skeleton, int32_t node)
{
    const int32_t parent = skeleton.m_Node[static_cast<uint32_t>(node)].m_ParentId;
    // A node naming itself or a later node as parent is treated as a root: node 3 with parent 5
    // gives -1.
    return parent >= 0 && parent < node ? parent : -1;
}

// A map entry of -1 is a node the other skeleton does not have: nothing is written for it.
bool IsPoseIndex(int32_t index, uint32_t count)
{
    return index >= 0 && static_cast<uint32_t>(index) < count;
}

// No lane is checked for zero, so a parent's scale must be non-zero for Decompose to give finite
// values.
float4 DivideLanes(float4 a, float4 b)
{
    return a / b;
}

// How one kind of pose entry is composed with its parent, decomposed by it, or taken as a root.
struct XformChain
{
    static void Root(const xform& source, xform& out) { out = source; }
    static void Compose(const xform& parent, const xform& local, xform& out) { out = ComposeXform(parent, local); }
    // Undoes the parent in reverse order: subtract its translation, turn back by its rotation,
    // divide by its scale. With an unrotated parent at x = 1 and scale 2, a global x of 5 becomes
    // (5 - 1) / 2 = 2. The conjugate is the inverse just for a unit quaternion, so the parent's
    // rotation must be normalised.
    static void Decompose(const xform& parent, const xform& global, xform& out)
    {
        const float4 inverse = ConjugateQuaternion(parent.q);
        out.t = DivideLanes(RotateVector(inverse, global.t - parent.t), parent.s);
        out.q = NormalizeQuaternion(QuaternionProduct(inverse, global.q));
        out.s = DivideLanes(global.s, parent.s);
    }
};

// Reads and writes nothing but q, so the translation and scale already in the output pose stay as
// they were.
struct RotationChain
{
    static void Root(const xform& source, xform& out) { out.q = source.q; }
    static void Compose(const xform& parent, const xform& local, xform& out)
    {
        out.q = NormalizeQuaternion(QuaternionProduct(parent.q, local.q));
    }
    static void Decompose(const xform& parent, const xform& global, xform& out)
    {
        out.q = NormalizeQuaternion(QuaternionProduct(ConjugateQuaternion(parent.q), global.q));
    }
};

// Applies the upper 3x3 to v and ignores v.w; a translation therefore has to be added by the
// caller, as Compose does for column 3.
float4 CombineColumns(const float4x4& m, float4 v)
{
    return m.m_Col[0] * v.x + m.m_Col[1] * v.y + m.m_Col[2] * v.z;
}

// The inverse of the upper 3x3 by cofactors, the identity when it is (nearly) singular.
float4x4 InverseRotationScale(const float4x4& m)
{
    const float4 a = m.m_Col[0], b = m.m_Col[1], c = m.m_Col[2];
    // Rows of the inverse are the cross products of the columns over the determinant.
    const float4 r0 = {b.y * c.z - b.z * c.y, b.z * c.x - b.x * c.z, b.x * c.y - b.y * c.x, 0.0f};
    const float4 r1 = {c.y * a.z - c.z * a.y, c.z * a.x - c.x * a.z, c.x * a.y - c.y * a.x, 0.0f};
    const float4 r2 = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
    const float det = a.x * r0.x + a.y * r0.y + a.z * r0.z;
    // Written as a negated comparison so that a NaN determinant also takes this branch. The
    // absolute value lets mirrored matrices, whose determinant is negative, be inverted. A uniform
    // scale of 0.001 has determinant 1e-9 and counts as singular.
    if (!(std::fabs(det) >= 1e-6f))
        return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}}};
    const float s = 1.0f / det;
    // Columns of the inverse from its rows.
    return {{{r0.x * s, r1.x * s, r2.x * s, 0.0f},
             {r0.y * s, r1.y * s, r2.y * s, 0.0f},
             {r0.z * s, r1.z * s, r2.z * s, 0.0f},
             {0.0f, 0.0f, 0.0f, 0.0f}}};
}

// The inverse has zeros in its w lanes, so a product with it loses w; Decompose uses this to put
// the wanted w back.
float4 WithLaneW(float4 v, float w)
{
    return {v.x, v.y, v.z, w};
}

struct MatrixChain
{
    static void Root(const float4x4& source, float4x4& out) { out = source; }
    static void Compose(const float4x4& parent, const float4x4& local, float4x4& out)
    {
        // Built in a temporary because out may be the same matrix as local when a pose is
        // converted in place; writing columns directly would change the input halfway.
        float4x4 result;
        for (int i = 0; i < 3; ++i)
            result.m_Col[i] = CombineColumns(parent, local.m_Col[i]);
        result.m_Col[3] = parent.m_Col[3] + CombineColumns(parent, local.m_Col[3]);
        out = result;
    }
    static void Decompose(const float4x4& parent, const float4x4& global, float4x4& out)
    {
        const float4x4 inverse = InverseRotationScale(parent);
        float4x4 result;
        for (int i = 0; i < 3; ++i)
            result.m_Col[i] = WithLaneW(CombineColumns(inverse, global.m_Col[i]), global.m_Col[i].w);
        // When the parent could not be inverted, the identity stands in for it: the axes then pass
        // through unchanged and the translation is the plain difference from the parent.
        const float4 offset = global.m_Col[3] - parent.m_Col[3];
        result.m_Col[3] = WithLaneW(CombineColumns(inverse, offset), offset.w);
        out = result;
    }
};

// The smallest of the three counts bounds a walk, so a pose shorter than the skeleton is not
// overrun and entries past the bound are left untouched.
template<class Pose>
uint32_t WalkableCount(const Skeleton& skeleton, const Pose& a, const Pose& b)
{
    return std::min({skeleton.m_Count, a.m_Count, b.m_Count});
}

// ParentOf returns an index below i or -1, so the parent's global entry read here was already
// written earlier in the same pass. Running the loop in any other order would compose with stale
// parents.
template<class Chain, class Pose>
void ComputeGlobal(const Skeleton& skeleton, const Pose& local, Pose& global)
{
    const uint32_t count = WalkableCount(skeleton, local, global);
    for (uint32_t i = 0; i < count; ++i)
    {
        const int32_t parent = ParentOf(skeleton, static_cast<int32_t>(i));
        if (parent < 0)
            Chain::Root(local.m_X[i], global.m_X[i]);
        else
            Chain::Compose(global.m_X[static_cast<uint32_t>(parent)], local.m_X[i], global.m_X[i]);
    }
}

// The node depth steps above node.
int32_t AncestorOf(const Skeleton& skeleton, int32_t node, int32_t depth)
{
    // The depth must not exceed the number of ancestors, because ParentOf cannot take -1 as a
    // node. ComputeGlobalChain counts the depth with the same ParentOf steps, which keeps to this.
    for (; depth > 0; --depth)
        node = ParentOf(skeleton, node);
    return node;
}

// From the top of the chain (stop, or the root) down to index, without recursion.
template<class Chain, class Pose>
void ComputeGlobalChain(const Skeleton& skeleton, const Pose& local, Pose& global, int32_t index, int32_t stop)
{
    // An index of -1 or one past the shorter pose is ignored and global stays unchanged.
    if (index < 0 || static_cast<uint32_t>(index) >= WalkableCount(skeleton, local, global))
        return;
    // Counts the steps from index up to stop. With parents 7 -> 4 -> 1 -> 0, index 7 and stop 1
    // the depth is 2, so nodes 1, 4 and 7 are computed, in that order. A stop that is not on the
    // chain, such as -1, lets the count run to the root.
    int32_t depth = 0;
    for (int32_t node = index; node != stop && ParentOf(skeleton, node) >= 0; node = ParentOf(skeleton, node))
        ++depth;
    // Each round climbs again from index, with one step fewer, to visit the chain from the top
    // down. This needs no buffer or recursion, at a cost that grows with the square of the chain's
    // length.
    for (; depth >= 0; --depth)
    {
        const uint32_t node = static_cast<uint32_t>(AncestorOf(skeleton, index, depth));
        const int32_t parent = ParentOf(skeleton, static_cast<int32_t>(node));
        if (parent < 0)
            Chain::Root(local.m_X[node], global.m_X[node]);
        else
            Chain::Compose(global.m_X[static_cast<uint32_t>(parent)], local.m_X[node], global.m_X[node]);
    }
}

// Goes upward, the reverse of ComputeGlobalChain, since each node needs just the global entries of
// itself and its parent. That order also allows global and local to be the same pose: a parent is
// still global when its child is decomposed and is converted afterwards.
template<class Chain, class Pose>
void ComputeLocalChain(const Skeleton& skeleton, const Pose& global, Pose& local, int32_t index, int32_t stop)
{
    if (index < 0 || static_cast<uint32_t>(index) >= WalkableCount(skeleton, local, global))
        return;
    for (int32_t node = index;;)
    {
        const uint32_t at = static_cast<uint32_t>(node);
        const int32_t parent = ParentOf(skeleton, node);
        if (parent < 0)
        {
            Chain::Root(global.m_X[at], local.m_X[at]);
            return;
        }
        Chain::Decompose(global.m_X[static_cast<uint32_t>(parent)], global.m_X[at], local.m_X[at]);
        // Tested after the conversion, so stop itself is converted too. A stop that is not on the
        // chain has no effect, and the walk ends at the root.
        if (node == stop)
            return;
        node = parent;
    }
}

// The array comes back zeroed, which is no usable transform (zero rotation and scale), so each
// entry is set to the identity. An empty skeleton gives a valid pose with count 0 and a null
// array.
template<class Entry, class Pose>
Pose* CreatePose(const Skeleton& skeleton, memory::Allocator& allocator, const Entry& identity)
{
    Pose* pose = memory::CreateRecordWithArray(allocator, &Pose::m_X, skeleton.m_Count, 16);
    if (pose == nullptr)
        return nullptr;
    // The new record starts with count 0, so the count has to be set here before the other
    // functions see any entries.
    pose->m_Count = skeleton.m_Count;
    for (uint32_t i = 0; i < skeleton.m_Count; ++i)
        pose->m_X[i] = identity;
    return pose;
}
}

// The null checks come first because the later checks read the nodes. An empty skeleton passes
// without needing any arrays.
bool ValidateSkeleton(const Skeleton& skeleton)
{
    if (skeleton.m_Count == 0)
        return true;
    KS_ERROR_RETURN_IF(skeleton.m_Node.IsNull() || skeleton.m_ID.IsNull(), false,
                       "Skeleton of %u nodes lacks its nodes or node IDs", skeleton.m_Count);
    KS_ERROR_RETURN_IF(skeleton.m_AxesCount != 0 && skeleton.m_AxesArray.IsNull(), false, "Skeleton lacks its %u axes",
                       skeleton.m_AxesCount);
    KS_ERROR_RETURN_IF(skeleton.m_Node[0].m_ParentId != -1, false, "Skeleton root has parent %d",
                       skeleton.m_Node[0].m_ParentId);
    for (uint32_t i = 0; i < skeleton.m_Count; ++i)
    {
        const SkeletonNode& node = skeleton.m_Node[i];
        // Stricter than ParentOf: a later node with parent -1 would be walked as a second root,
        // but is rejected here, so a skeleton that passes has node 0 as its single root.
        KS_ERROR_RETURN_IF(i > 0 && (node.m_ParentId < 0 || static_cast<uint32_t>(node.m_ParentId) >= i), false,
                           "Skeleton node %u has parent %d, not an earlier node", i, node.m_ParentId);
        // With 3 axes the accepted values are -1 to 2. The sign is tested before the cast, which
        // would turn -1 into a huge index.
        KS_ERROR_RETURN_IF(node.m_AxesId < -1 ||
                               (node.m_AxesId >= 0 && uint32_t(node.m_AxesId) >= skeleton.m_AxesCount),
                           false, "Skeleton node %u has axes %d of %u", i, node.m_AxesId, skeleton.m_AxesCount);
    }
    return true;
}

SkeletonPose* CreateSkeletonPose(const Skeleton& skeleton, memory::Allocator& allocator)
{
    return CreatePose<xform, SkeletonPose>(skeleton, allocator, kIdentityXform);
}

SkeletonMatrixPose* CreateSkeletonMatrixPose(const Skeleton& skeleton, memory::Allocator& allocator)
{
    return CreatePose<float4x4, SkeletonMatrixPose>(skeleton, allocator, XformToMatrix(kIdentityXform));
}

void DestroySkeletonPose(SkeletonPose* pose, memory::Allocator& allocator)
{
    memory::DestroyRecordWithArray(allocator, pose, &SkeletonPose::m_X);
}

void DestroySkeletonMatrixPose(SkeletonMatrixPose* pose, memory::Allocator& allocator)
{
    memory::DestroyRecordWithArray(allocator, pose, &SkeletonMatrixPose::m_X);
}

// Copies the entries one by one; assigning the pose itself would make both poses point at the
// source's array. Destination entries past the shorter count keep their values.
void CopySkeletonPose(const SkeletonPose& source, SkeletonPose& destination)
{
    const uint32_t count = std::min(source.m_Count, destination.m_Count);
    for (uint32_t i = 0; i < count; ++i)
        destination.m_X[i] = source.m_X[i];
}

void SkeletonPoseToMatrices(const SkeletonPose& source, SkeletonMatrixPose& destination)
{
    const uint32_t count = std::min(source.m_Count, destination.m_Count);
    for (uint32_t i = 0; i < count; ++i)
        destination.m_X[i] = XformToMatrix(source.m_X[i]);
}

// The map is checked against the destination alone, so count must stay within the source pose and
// the length of the map. Map {2, -1, 0} sends source 0 to entry 2 and source 2 to entry 0, and
// drops source 1. If two nodes map to one entry, the later one wins.
void CopySkeletonPoseIndexed(const SkeletonPose& source, SkeletonPose& destination, uint32_t count,
                             const int32_t* indexMap)
{
    for (uint32_t i = 0; i < count; ++i)
        if (IsPoseIndex(indexMap[i], destination.m_Count))
            destination.m_X[static_cast<uint32_t>(indexMap[i])] = source.m_X[i];
}

void SkeletonPoseToMatricesIndexed(const SkeletonPose& source, SkeletonMatrixPose& destination, uint32_t count,
                                   const int32_t* indexMap)
{
    for (uint32_t i = 0; i < count; ++i)
        if (IsPoseIndex(indexMap[i], destination.m_Count))
            destination.m_X[static_cast<uint32_t>(indexMap[i])] = XformToMatrix(source.m_X[i]);
}

// Expects a unit quaternion. Each rotation column is multiplied by one scale lane, so scale acts
// before rotation. A quarter turn about Y, q = (0, 0.7071, 0, 0.7071), with x scale 2 gives column
// 0 = (0, 0, -2).
float4x4 XformToMatrix(const xform& x)
{
    const float4 q = x.q;
    const float4 c0 = {1 - 2 * (q.y * q.y + q.z * q.z), 2 * (q.x * q.y + q.w * q.z), 2 * (q.x * q.z - q.w * q.y), 0};
    const float4 c1 = {2 * (q.x * q.y - q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z), 2 * (q.y * q.z + q.w * q.x), 0};
    const float4 c2 = {2 * (q.x * q.z + q.w * q.y), 2 * (q.y * q.z - q.w * q.x), 1 - 2 * (q.x * q.x + q.y * q.y), 0};
    return {{c0 * x.s.x, c1 * x.s.y, c2 * x.s.z, x.t}};
}

void SkeletonPoseComputeGlobal(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global)
{
    ComputeGlobal<XformChain>(skeleton, local, global);
}

void SkeletonMatrixPoseComputeGlobal(const Skeleton& skeleton, const SkeletonMatrixPose& local,
                                     SkeletonMatrixPose& global)
{
    ComputeGlobal<MatrixChain>(skeleton, local, global);
}

void SkeletonPoseComputeGlobalChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                    int32_t index, int32_t stop)
{
    ComputeGlobalChain<XformChain>(skeleton, local, global, index, stop);
}

void SkeletonMatrixPoseComputeGlobalChain(const Skeleton& skeleton, const SkeletonMatrixPose& local,
                                          SkeletonMatrixPose& global, int32_t index, int32_t stop)
{
    ComputeGlobalChain<MatrixChain>(skeleton, local, global, index, stop);
}

void SkeletonPoseComputeLocalChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                                   int32_t index, int32_t stop)
{
    ComputeLocalChain<XformChain>(skeleton, global, local, index, stop);
}

void SkeletonMatrixPoseComputeLocalChain(const Skeleton& skeleton, const SkeletonMatrixPose& global,
                                         SkeletonMatrixPose& local, int32_t index, int32_t stop)
{
    ComputeLocalChain<MatrixChain>(skeleton, global, local, index, stop);
}

// Refreshes the rotations along the chain; the translations and scales in global are not
// recomputed and may no longer match them.
void SkeletonPoseComputeGlobalRotationChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                            int32_t index, int32_t stop)
{
    ComputeGlobalChain<RotationChain>(skeleton, local, global, index, stop);
}

void SkeletonPoseComputeLocalRotationChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                                           int32_t index, int32_t stop)
{
    ComputeLocalChain<RotationChain>(skeleton, global, local, index, stop);
}

// Searches linearly from node 0, so building a map with it costs up to the product of both node
// counts.
int32_t FindSkeletonNodeIndex(const Skeleton& skeleton, uint32_t id)
{
    for (uint32_t i = 0; i < skeleton.m_Count; ++i)
    {
        if (skeleton.m_ID[i] == id)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// The map needs room for one entry per node of a. Nodes of a that share an ID get the same node of
// b.
void BuildSkeletonIndexMap(int32_t* map, const Skeleton& a, const Skeleton& b)
{
    for (uint32_t i = 0; i < a.m_Count; ++i)
        map[i] = FindSkeletonNodeIndex(b, a.m_ID[i]);
}

void BuildSkeletonReverseIndexMap(int32_t* reverse, const int32_t* map, const Skeleton& a, const Skeleton& b)
{
    // Cleared first, since nodes of b that nothing maps to are not visited below. For map {1, -1,
    // 1} and three nodes in b the result is {-1, 2, -1}.
    for (uint32_t j = 0; j < b.m_Count; ++j)
        reverse[j] = -1;
    for (uint32_t i = 0; i < a.m_Count; ++i)
    {
        if (map[i] >= 0 && static_cast<uint32_t>(map[i]) < b.m_Count)
            reverse[map[i]] = static_cast<int32_t>(i);
    }
}

// Changes just the node's rotation. The node is used as an index unchecked, so it must lie within
// both the skeleton and the pose.
void AxesToRotation(const Skeleton& skeleton, SkeletonPose& local, float4 values, int32_t node)
{
    const int32_t axes = skeleton.m_Node[static_cast<uint32_t>(node)].m_AxesId;
    float4& rotation = local.m_X[static_cast<uint32_t>(node)].q;
    // Without usable axes the values are read as tangents of half angles, the form that becomes a
    // quaternion by setting w to 1 and normalising: (1, 0, 0) gives (0.7071, 0, 0, 0.7071), a
    // quarter turn about X.
    if (axes < 0 || static_cast<uint32_t>(axes) >= skeleton.m_AxesCount)
        rotation = NormalizeQuaternion(float4{values.x, values.y, values.z, 1.0f});
    else
        rotation = AxesValuesToRotation(skeleton.m_AxesArray[static_cast<uint32_t>(axes)], values);
}
}

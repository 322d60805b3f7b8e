/*
 * Decides the order in which forward passes are drawn. Two comparators walk a chain of keys, where
 * the first key that differs settles the order, and share the batching keys in CompareBatchKeys.
 * Small functors bind the object array and the flag to them for the parallel sort, which moves the
 * pass items and leaves the objects in place.
 */
#include "Runtime/Rendering/RenderLoops/ForwardPassOrder.h"

#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/RenderLoops/ParallelIntroSort.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopOperations.h"
#include "Runtime/Rendering/RenderLoops/RenderObjectList.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
int32_t InstanceIDOf(const Object* object)
{
    // A null object takes ID 0, so missing shaders and materials still have a defined place in the
    // order.
    return object != nullptr ? object->GetInstanceID() : 0;
}

// 1 when a goes first, -1 when b does, 0 when the keys tie.
template<class T>
int Ascending(T a, T b)
{
    return a < b ? 1 : (b < a ? -1 : 0);
}

int FirstPassFirst(const ForwardPassItem& a, const ForwardPassItem& b)
{
    const bool firstA = (a.key & ForwardPassItem::kFirstPassBit) != 0;
    const bool firstB = (b.key & ForwardPassItem::kFirstPassBit) != 0;
    return firstA == firstB ? 0 : (firstA ? 1 : -1);
}

// The keys both orders end with: coarse distance (when asked), lightmaps, static batch (descending),
// shader, material, pass.
int CompareBatchKeys(const RenderObjectData& a, const RenderObjectData& b, bool coarse, const ForwardPassItem& itemA,
                     const ForwardPassItem& itemB)
{
    int order = 0;
    // Each key's result is stored and tested in one expression; a non-zero result ends the chain
    // and its sign tells who goes first.
    if (coarse && (order = Ascending(CoarseDistanceBucket(a.sortDistance), CoarseDistanceBucket(b.sortDistance))))
        return order;
    if ((order = Ascending(a.lightmapIndices, b.lightmapIndices)))
        return order;
    // Swapped arguments turn the order round: static batch key 7 goes before key 3, and objects
    // with key 0 come after those with a larger key.
    if ((order = Ascending(b.staticBatchKey, a.staticBatchKey)))
        return order;
    // Instance IDs are compared rather than addresses, so the order does not depend on where
    // objects lie in memory. The pointer test spares the ID lookup for equal shaders.
    if (a.shader != b.shader && (order = Ascending(InstanceIDOf(a.shader), InstanceIDOf(b.shader))))
        return order;
    if (a.material != b.material && (order = Ascending(InstanceIDOf(a.material), InstanceIDOf(b.material))))
        return order;
    return Ascending(itemA.GetPassIndex(), itemB.GetPassIndex());
}

struct OpaqueOrder
{
    const RenderObjectData* objects;
    bool opaqueSortFlag;
    bool operator()(const ForwardPassItem& a, const ForwardPassItem& b) const
    {
        return CompareForwardOpaqueItems(objects, opaqueSortFlag, a, b);
    }
};

struct TransparentOrder
{
    const RenderObjectData* objects;
    bool coarseFlag;
    bool operator()(const ForwardPassItem& a, const ForwardPassItem& b) const
    {
        return CompareForwardTransparentItems(objects, coarseFlag, a, b);
    }
};
}

bool CompareForwardOpaqueItems(const RenderObjectData* objects, bool opaqueSortFlag, const ForwardPassItem& a,
                               const ForwardPassItem& b)
{
    const RenderObjectData& A = objects[a.objectIndex];
    const RenderObjectData& B = objects[b.objectIndex];
    int order = 0;
    // Batching keys come before the exact distance here, so equal shaders and materials stay
    // together and distance only settles what is left. The swapped distance arguments put the
    // larger value first: -2 goes before -10.
    if ((order = Ascending(A.sortingKey, B.sortingKey)) || (order = Ascending(A.queue, B.queue)) ||
        (order = FirstPassFirst(a, b)) || (order = CompareBatchKeys(A, B, opaqueSortFlag, a, b)) ||
        (order = Ascending(B.sortDistance, A.sortDistance)) ||
        (order = Ascending(B.secondarySortOrder, A.secondarySortOrder)))
        return order > 0;
    // The list index makes the order complete: two items of one object already differ in pass
    // index, so distinct items never tie and the result does not hang on how the sort treats
    // equals.
    return a.objectIndex < b.objectIndex;
}

bool CompareForwardTransparentItems(const RenderObjectData* objects, bool coarseFlag, const ForwardPassItem& a,
                                    const ForwardPassItem& b)
{
    const RenderObjectData& A = objects[a.objectIndex];
    const RenderObjectData& B = objects[b.objectIndex];
    int order = 0;
    // Distance comes before the batching keys, since blending needs back-to-front drawing. The
    // smaller value goes first, so -10 is drawn before -2, the reverse of the opaque order.
    if ((order = Ascending(A.sortingKey, B.sortingKey)) || (order = Ascending(A.queue, B.queue)) ||
        (order = Ascending(A.sortDistance, B.sortDistance)) ||
        (order = Ascending(A.secondarySortOrder, B.secondarySortOrder)) ||
        (order = Ascending(A.materialIndex, B.materialIndex)) || (order = FirstPassFirst(a, b)) ||
        (order = CompareBatchKeys(A, B, coarseFlag, a, b)))
        return order > 0;
    return a.objectIndex < b.objectIndex;
}

void SortForwardOpaqueItems(const RenderObjectData* objects, bool opaqueSortFlag, ForwardPassItem* items, size_t count,
                            JobFence& fence)
{
    // The comparator reads the object array through a plain pointer while the sort runs, so both
    // the objects and the items must stay in place until the fence is synced.
    ParallelIntroSort(items, count, OpaqueOrder{objects, opaqueSortFlag}, fence);
}

void SortForwardTransparentItems(const RenderObjectData* objects, bool coarseFlag, ForwardPassItem* items, size_t count,
                                 JobFence& fence)
{
    ParallelIntroSort(items, count, TransparentOrder{objects, coarseFlag}, fence);
}

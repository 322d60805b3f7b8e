/*
 * Scores candidate transforms against an avatar skeleton and picks the one to bind the skeleton
 * below. FindAvatarRoot lists the animator's transform and its descendants depth first, scores
 * each with CountSkeletonMatches and keeps the best. With a transform hierarchy the score comes
 * from MatchBelow, which walks skeleton and transforms down together and extends one running
 * CRC-32 per level; without it, only the names of direct children are hashed. The functions change
 * neither the transforms nor the skeleton, and their arrays are temporary.
 */
#include "Runtime/Animation/AnimatorAvatarRoot.h"

#include "Runtime/Animation/Core/Skeleton.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Hashing/Crc32.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"

#include <cstring>

namespace
{
const char* NameOf(const Transform& transform)
{
    const char* name = transform.GetName();
    return name != nullptr ? name : "";
}

// Returns an unfinished CRC, so a deeper level can extend it without hashing the whole path again.
// The first level adds no slash: Hips, then Spine below it, hashes as Hips/Spine, and the
// candidate's own name is never part of the path.
uint32_t ContinuePathHash(uint32_t running, const Transform& child, bool belowCandidate)
{
    if (belowCandidate)
        running = Crc32Update(running, "/", 1);
    const char* name = NameOf(child);
    return Crc32Update(running, name, std::strlen(name));
}

// The children of every node, in node order, so that the walk does not scan the whole skeleton per
// node.
struct SkeletonChildren
{
    explicit SkeletonChildren(const halvorn::Skeleton& skeleton)
        : first(MemoryLabel::TempAlloc),
          next(MemoryLabel::TempAlloc)
    {
        const uint32_t count = skeleton.m_Count;
        first.resize_uninitialized(count);
        next.resize_uninitialized(count);
        for (uint32_t i = 0; i < count; ++i)
            first[i] = next[i] = -1;
        // Backwards, so that each list ends up in node order.
        for (uint32_t i = count; i-- > 1;)
        {
            // A node whose parent index is negative or out of range joins no list, so the walk
            // from node 0 never reaches it. Node 0 itself is not linked either, as the loop ends
            // at 1.
            const int32_t parent = skeleton.m_Node[i].m_ParentId;
            if (parent < 0 || uint32_t(parent) >= count)
                continue;
            // Pushes the node at the front of its parent's list. With nodes 1, 2 and 3 below node
            // 0, the visits 3, 2, 1 leave first[0] = 1, next[1] = 2 and next[2] = 3.
            next[i] = first[parent];
            first[parent] = int32_t(i);
        }
    }
    // Two linked lists in arrays indexed by node: first holds a node's lowest-numbered child, next
    // its following sibling, and -1 ends a list.
    dynamic_array<int32_t> first;
    dynamic_array<int32_t> next;
};

// The score is the number of nodes below the given one that have a matching transform. A node
// without a match ends its branch, so its descendants add nothing even if transforms with their
// names exist elsewhere.
int32_t MatchBelow(const halvorn::Skeleton& skeleton, const SkeletonChildren& children, int32_t node,
                   Transform& transform, uint32_t running, bool belowCandidate)
{
    const size_t childCount = transform.GetChildrenCount();
    // A transform without children matches none of the node's children (and must not be searched
    // modulo its child count).
    if (childCount == 0)
        return 0;
    int32_t score = 0;
    size_t matchedChildren = 0;
    for (int32_t child = children.first[node]; child >= 0; child = children.next[child])
    {
        for (size_t k = 0; k < childCount; ++k)
        {
            // Starts at the number of children matched so far, since nodes and transforms often
            // share their order, and wraps so that each child is tried once. With 4 children and 2
            // matches the order is 2, 3, 0, 1.
            Transform* candidate = transform.GetChild((matchedChildren + k) % childCount);
            const uint32_t hash = ContinuePathHash(running, *candidate, belowCandidate);
            if (Crc32Finish(hash) != skeleton.m_ID[uint32_t(child)])
                continue;
            ++matchedChildren;
            score += 1 + MatchBelow(skeleton, children, child, *candidate, hash, true);
            break;
        }
    }
    return score;
}

void CollectDepthFirst(Transform& transform, dynamic_array<Transform*>& out)
{
    out.push_back(&transform);
    for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
        CollectDepthFirst(*transform.GetChild(i), out);
}
}

int32_t CountSkeletonMatches(Transform& candidate, const halvorn::Skeleton& skeleton, bool hasTransformHierarchy)
{
    // Also keeps the walk below valid, which reads the child list of node 0 without a check.
    if (skeleton.m_Count == 0)
        return 0;
    if (hasTransformHierarchy)
        return MatchBelow(skeleton, SkeletonChildren(skeleton), 0, candidate, Crc32Init(), false);
    int32_t pairs = 0;
    for (size_t i = 0; i < candidate.GetChildrenCount(); ++i)
    {
        const char* name = NameOf(*candidate.GetChild(i));
        const uint32_t hash = Crc32Finish(Crc32Update(Crc32Init(), name, std::strlen(name)));
        // Runs over all nodes without stopping at a hit, so each node with an equal ID counts as a
        // pair, node 0 included.
        for (uint32_t node = 0; node < skeleton.m_Count; ++node)
            pairs += skeleton.m_ID[node] == hash ? 1 : 0;
    }
    return pairs;
}

Transform& FindAvatarRoot(Transform& animatorTransform, const halvorn::Skeleton* skeleton, bool hasTransformHierarchy)
{
    if (skeleton == nullptr || skeleton->m_Count == 0)
        return animatorTransform;
    dynamic_array<Transform*> candidates(MemoryLabel::TempAlloc);
    candidates.reserve(size_t(skeleton->m_Count) * 2);
    CollectDepthFirst(animatorTransform, candidates);
    Transform* best = &animatorTransform;
    // Starting at 0 with a strict comparison keeps the animator's own transform when no candidate
    // matches a node.
    int32_t bestScore = 0;
    // The bound for the early stop. With 10 candidates and a best score of 7 at index 2, 7 + 1 + 2
    // reaches 10 and the search ends, because the candidate at index 3 has at most 6 descendants.
    const size_t count = candidates.size();
    for (size_t i = 0; i < count; ++i)
    {
        const int32_t score = CountSkeletonMatches(*candidates[i], *skeleton, hasTransformHierarchy);
        // Strictly larger: the first candidate met wins a tie.
        if (score > bestScore)
        {
            bestScore = score;
            best = candidates[i];
        }
        // No later candidate has more descendants than the ones still to come.
        if (size_t(bestScore) + 1 + i >= count)
            break;
    }
    return *best;
}

#pragma once

#include <cstdint>

class Transform;
namespace halvorn
{
struct Skeleton;
}

// Where an animator binds its avatar's skeleton: the transform below which the most skeleton nodes
// are found by their path hashes. A node's ID is the CRC-32 of its slash-joined path below the root.

// How many skeleton nodes below node 0 are found under the candidate. With the transform hierarchy,
// each child node is looked for among the children of its parent's transform by its path hash;
// without it, the pairs of a direct child of the candidate and a node ID equal to the CRC-32 of the
// child's name are counted.
int32_t CountSkeletonMatches(Transform& candidate, const halvorn::Skeleton& skeleton, bool hasTransformHierarchy);

// The animator's transform or, when the skeleton has nodes, the first of its descendants (depth
// first, the transform itself first) with the most matches; the animator's transform when nothing
// matches.
Transform& FindAvatarRoot(Transform& animatorTransform, const halvorn::Skeleton* skeleton, bool hasTransformHierarchy);

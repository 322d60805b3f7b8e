#pragma once

#include "Runtime/Animation/Core/Skeleton.h"
#include "Tests/Support/Animation/AnimationBlob.h"

#include <vector>

// Builds the runtime's skeleton blob: the writer of skeleton data the runtime only reads.
struct SkeletonSource
{
    // Per node: parent (-1 for the root) and axes index (-1 for none).
    std::vector<halvorn::SkeletonNode> nodes;
    // Per node; left empty, node i gets ID 1000 + i.
    std::vector<uint32_t> ids;
    std::vector<halvorn::SkeletonAxes> axes;
};

AnimationBlob<halvorn::Skeleton> BuildSkeleton(const SkeletonSource& source);

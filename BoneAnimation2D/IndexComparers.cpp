/*
 * Registers two orderings of bone indices; both classes are abstract and sealed, so they are used
 * through their static Compare, defined inline in the header.
 */
#include "BoneAnimation2D/IndexComparers.h"

#include "BoneAnimation2D/BoneAnimation2DAssembly.h"

CORVANE_DEFINE_CLASS(AscendingIndexComparer, BoneAnimation2DAssembly, "", "AscendingIndexComparer",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed, CORVANE_METHOD(Compare))
CORVANE_DEFINE_CLASS(DescendingIndexComparer, BoneAnimation2DAssembly, "", "DescendingIndexComparer",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed, CORVANE_METHOD(Compare))

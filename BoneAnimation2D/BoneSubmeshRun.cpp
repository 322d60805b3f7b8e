/*
 * Makes the draw entries and material runs from which submeshes are put together, and gives the
 * entries their drawing order. An entry ties a bone's quad to a material and a depth,
 * BoneDepthComparer ranks the entries, and a run gathers the quads of neighbours with the same
 * material. The quads are only referenced, so entries and runs point at the same
 * BoneQuadTriangles.
 */
#include "BoneAnimation2D/BoneSubmeshRun.h"

#include "BoneAnimation2D/BoneAnimation2DAssembly.h"
#include "BoneAnimation2D/BoneNode.h"

BoneDrawEntry* BoneDrawEntry::New(BoneQuadTriangles* triangles, int32_t materialIndex, int32_t depth)
{
    auto* made = static_cast<BoneDrawEntry*>(corvane::NewObject(corvane::ClassOf<BoneDrawEntry>()));
    made->triangles = triangles;
    made->materialIndex = materialIndex;
    made->depth = depth;
    return made;
}

BoneSubmeshRun* BoneSubmeshRun::New(int32_t materialIndex)
{
    auto* made = static_cast<BoneSubmeshRun*>(corvane::NewObject(corvane::ClassOf<BoneSubmeshRun>()));
    made->materialIndex = materialIndex;
    made->quads = QuadList::New();
    return made;
}

// Empties the quad list but keeps it, so one run object can serve again for another material.
void BoneSubmeshRun::Reset(int32_t material)
{
    materialIndex = material;
    quads->Clear();
}

void BoneSubmeshRun::Add(BoneQuadTriangles* triangles)
{
    quads->Add(triangles);
}

BoneDepthComparer* BoneDepthComparer::New()
{
    return static_cast<BoneDepthComparer*>(corvane::NewObject(corvane::ClassOf<BoneDepthComparer>()));
}

// Depth 5 against 2 gives -1, so 5 comes first; an entry at -1 ranks after those at 0 or more.
// Comparing instead of subtracting cannot overflow.
int32_t BoneDepthComparer::Compare(BoneDrawEntry* x, BoneDrawEntry* y)
{
    if (x->depth > y->depth)
        return -1;
    return x->depth < y->depth ? 1 : 0;
}

CORVANE_DEFINE_CLASS(BoneDrawEntry, BoneAnimation2DAssembly, "", "BoneDrawEntry", corvane::kClassPublic,
                     CORVANE_FIELD(triangles, corvane::kFieldPublic),
                     CORVANE_FIELD(materialIndex, corvane::kFieldPublic), CORVANE_FIELD(depth, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(BoneSubmeshRun, BoneAnimation2DAssembly, "", "BoneSubmeshRun", corvane::kClassPublic,
                     CORVANE_FIELD(materialIndex, corvane::kFieldPublic), CORVANE_FIELD(quads, corvane::kFieldPublic),
                     CORVANE_METHOD(Reset), CORVANE_METHOD(Add))
CORVANE_DEFINE_CLASS(BoneDepthComparer, BoneAnimation2DAssembly, "", "BoneDepthComparer", corvane::kClassPublic,
                     CORVANE_METHOD(Compare))

#pragma once

#include "Platform/Corvane/System/GenericList.h"

class BoneQuadTriangles;

// The submesh step's building blocks: one draw entry per bone, sorted back to front by depth, and
// the runs of consecutive entries that share a material, each one submesh.

// Depth -1 marks an entry that is not drawn this step.
class BoneDrawEntry : public corvane::Object
{
    CORVANE_CLASS(BoneDrawEntry, corvane::Object)

public:
    static BoneDrawEntry* New(BoneQuadTriangles* triangles, int32_t materialIndex, int32_t depth);

    BoneQuadTriangles* triangles = nullptr;
    int32_t materialIndex = -1;
    int32_t depth = -1;
};

class BoneSubmeshRun : public corvane::Object
{
    CORVANE_CLASS(BoneSubmeshRun, corvane::Object)

public:
    using QuadList = System::Collections::Generic::List<BoneQuadTriangles*>;

    static BoneSubmeshRun* New(int32_t materialIndex);

    void Reset(int32_t material);
    void Add(BoneQuadTriangles* triangles);

    int32_t materialIndex = -1;
    QuadList* quads = nullptr;
};

// The larger depth first; equal depths compare equal.
class BoneDepthComparer : public corvane::Object
{
    CORVANE_CLASS(BoneDepthComparer, corvane::Object)

public:
    static BoneDepthComparer* New();

    int32_t Compare(BoneDrawEntry* x, BoneDrawEntry* y);
};

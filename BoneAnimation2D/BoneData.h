#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Color.h"

// The bones of a character and how they hang together.

// A bone's tint: its quad's colour is blended toward color by weight (0 leaves it untinted).
class BoneColor : public corvane::Object
{
    CORVANE_CLASS(BoneColor, corvane::Object)

public:
    static BoneColor* New(float weight, KestrumEngine::Color color);
    static BoneColor* New(BoneColor* other);

    float weight = 0.0f;
    KestrumEngine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
};

class BoneData : public corvane::Object
{
    CORVANE_CLASS(BoneData, corvane::Object)

public:
    // Active, untinted, with the empty name or the given one.
    static BoneData* New();
    static BoneData* New(corvane::String* name);

    // Active, untinted, named.
    void Reset(corvane::String* newName);
    // The name as a list shows it: long names are cut short with an ellipsis.
    corvane::String* GetLabel();

    bool active = true;
    corvane::String* name = nullptr;
    BoneColor* color = nullptr;
};

// One bone's place in the depth-first flattened tree: the root's entry comes first, each entry
// after its parent, and a parent's subtree is contiguous.
class BoneHierarchyEntry : public corvane::Object
{
    CORVANE_CLASS(BoneHierarchyEntry, corvane::Object)

public:
    // No parent, no bone, depth 0.
    static BoneHierarchyEntry* New();
    static BoneHierarchyEntry* New(int32_t parentIndex, int32_t boneIndex, int32_t depth);
    static BoneHierarchyEntry* New(BoneHierarchyEntry* other);

    void Set(int32_t parent, int32_t bone, int32_t newDepth);
    void SetParentAndDepth(int32_t parent, int32_t newDepth);
    void CopyFrom(BoneHierarchyEntry* other);

    // Hierarchy index of the parent entry, -1 for the root.
    int32_t parentIndex = -1;
    int32_t boneIndex = -1;
    int32_t depth = 0;
};

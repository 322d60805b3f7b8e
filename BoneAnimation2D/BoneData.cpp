#include "BoneAnimation2D/BoneData.h"

#include "BoneAnimation2D/BoneAnimation2DAssembly.h"
#include "Platform/Corvane/String.h"

namespace
{
template<class T>
T* NewBoneRecord()
{
    return static_cast<T*>(corvane::NewObject(corvane::ClassOf<T>()));
}
}

BoneColor* BoneColor::New(float weight, KestrumEngine::Color color)
{
    auto* tint = NewBoneRecord<BoneColor>();
    tint->weight = weight;
    tint->color = color;
    return tint;
}

BoneColor* BoneColor::New(BoneColor* other)
{
    return New(other->weight, other->color);
}

BoneData* BoneData::New()
{
    return New(corvane::String::Empty());
}

BoneData* BoneData::New(corvane::String* name)
{
    auto* bone = NewBoneRecord<BoneData>();
    bone->name = name;
    bone->color = BoneColor::New(0.0f, KestrumEngine::Color::get_white());
    return bone;
}

BoneHierarchyEntry* BoneHierarchyEntry::New()
{
    return NewBoneRecord<BoneHierarchyEntry>();
}

BoneHierarchyEntry* BoneHierarchyEntry::New(int32_t parentIndex, int32_t boneIndex, int32_t depth)
{
    auto* entry = NewBoneRecord<BoneHierarchyEntry>();
    entry->parentIndex = parentIndex;
    entry->boneIndex = boneIndex;
    entry->depth = depth;
    return entry;
}

BoneHierarchyEntry* BoneHierarchyEntry::New(BoneHierarchyEntry* other)
{
    return New(other->parentIndex, other->boneIndex, other->depth);
}

BoneTreeNode* BoneTreeNode::New(BoneTreeNode* parent, int32_t boneIndex, int32_t depth)
{
    auto* node = NewBoneRecord<BoneTreeNode>();
    node->parent = parent;
    node->children = NodeList::New();
    node->boneIndex = boneIndex;
    node->depth = depth;
    return node;
}

CORVANE_DEFINE_CLASS(BoneColor, BoneAnimation2DAssembly, "", "BoneColor",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(weight, corvane::kFieldPublic),
                     CORVANE_FIELD(color, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(BoneData, BoneAnimation2DAssembly, "", "BoneData",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(active, corvane::kFieldPublic),
                     CORVANE_FIELD(name, corvane::kFieldPublic), CORVANE_FIELD(color, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(BoneHierarchyEntry, BoneAnimation2DAssembly, "", "BoneHierarchyEntry",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(parentIndex, corvane::kFieldPublic), CORVANE_FIELD(boneIndex, corvane::kFieldPublic),
                     CORVANE_FIELD(depth, corvane::kFieldPublic))
// Transient: rebuilt, never stored.
CORVANE_DEFINE_CLASS(BoneTreeNode, BoneAnimation2DAssembly, "", "BoneTreeNode", corvane::kClassPublic,
                     CORVANE_FIELD(parent, corvane::kFieldPublic), CORVANE_FIELD(children, corvane::kFieldPublic),
                     CORVANE_FIELD(boneIndex, corvane::kFieldPublic), CORVANE_FIELD(depth, corvane::kFieldPublic))

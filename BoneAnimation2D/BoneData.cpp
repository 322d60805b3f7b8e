/*
 * Makes and edits the plain records that describe a character's bones: tint, name and active flag,
 * and place in the flattened tree. The factories allocate through one helper, and the copying ones
 * hand their source's values to the factory that takes them singly, so a copy is a new record.
 * BoneData is set up through Reset, which gives it a fresh tint. Hierarchy entries store what they
 * are given without checking it, so keeping the depth-first order is up to the caller.
 */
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

// A label shows names shorter than 18 characters whole, longer ones as their first 14 and an
// ellipsis, so bone lists keep one width.
constexpr int32_t kLongNameLength = 18;
// A 17-character name is shown whole and an 18-character one becomes 14 + 3 = 17, so a shown name
// never exceeds 17 characters. This must not exceed kLongNameLength, or Substring could ask for
// more characters than the name has.
constexpr int32_t kShortNameLength = 14;
constexpr const char* kLabelPrefix = "Bone ";
constexpr const char* kEllipsis = "...";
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
    bone->Reset(name);
    return bone;
}

// Replaces the tint record instead of editing it, so a BoneColor taken from this bone earlier
// keeps its old values and no longer affects the bone.
void BoneData::Reset(corvane::String* newName)
{
    active = true;
    name = newName;
    color = BoneColor::New(0.0f, KestrumEngine::Color::get_white());
}

corvane::String* BoneData::GetLabel()
{
    // A null name counts as empty, so the length check has a string to work on.
    corvane::String* shown = name != nullptr ? name : corvane::String::Empty();
    if (shown->get_Length() >= kLongNameLength)
        shown = corvane::String::Concat(shown->Substring(0, kShortNameLength), corvane::String::New(kEllipsis));
    return corvane::String::Concat(corvane::String::New(kLabelPrefix), shown);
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

void BoneHierarchyEntry::Set(int32_t parent, int32_t bone, int32_t newDepth)
{
    parentIndex = parent;
    boneIndex = bone;
    depth = newDepth;
}

// Leaves boneIndex alone, for an entry that moves in the tree but still stands for the same bone.
void BoneHierarchyEntry::SetParentAndDepth(int32_t parent, int32_t newDepth)
{
    parentIndex = parent;
    depth = newDepth;
}

void BoneHierarchyEntry::CopyFrom(BoneHierarchyEntry* other)
{
    Set(other->parentIndex, other->boneIndex, other->depth);
}

CORVANE_DEFINE_CLASS(BoneColor, BoneAnimation2DAssembly, "", "BoneColor",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(weight, corvane::kFieldPublic),
                     CORVANE_FIELD(color, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(BoneData, BoneAnimation2DAssembly, "", "BoneData",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(active, corvane::kFieldPublic),
                     CORVANE_FIELD(name, corvane::kFieldPublic), CORVANE_FIELD(color, corvane::kFieldPublic),
                     CORVANE_METHOD(Reset), CORVANE_METHOD(GetLabel))
CORVANE_DEFINE_CLASS(BoneHierarchyEntry, BoneAnimation2DAssembly, "", "BoneHierarchyEntry",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(parentIndex, corvane::kFieldPublic), CORVANE_FIELD(boneIndex, corvane::kFieldPublic),
                     CORVANE_FIELD(depth, corvane::kFieldPublic), CORVANE_METHOD(Set),
                     CORVANE_METHOD(SetParentAndDepth), CORVANE_METHOD(CopyFrom))

/*
 * Edits and queries the skeleton, which exists as a flat hierarchy list and as a tree of nodes. An
 * edit builds the tree from the list, changes it and flattens it back, so hierarchy indices held
 * by a caller may be stale afterwards. Bone indices are a second numbering: they give the position
 * in the bone list and of the bone's track in every clip, and only deletions and resets disturb
 * them. The root is always bone 0.
 */
#include "BoneAnimation2D/BoneAnimationData.h"
#include "BoneAnimation2D/BoneDataErrors.h"
#include "BoneAnimation2D/ClipData.h"
#include "BoneAnimation2D/IndexComparers.h"
#include "Platform/Corvane/String.h"

#include <string>

namespace
{
constexpr const char* kRootBoneName = "root";
constexpr const char* kPathSeparator = "/";
// The bone's image object is a child named after the bone with this suffix.
constexpr const char* kImageSuffix = "Image";
}

// A null name matches nothing, not even another null. The invariant lower-casing keeps the result
// independent of the user's culture.
bool BoneAnimationData::NamesMatch(corvane::String* candidate, corvane::String* name, bool ignoreCase)
{
    if (candidate == nullptr || name == nullptr)
        return false;
    if (ignoreCase)
        return corvane::String::op_Equality(candidate->ToLowerInvariant(), name->ToLowerInvariant());
    return corvane::String::op_Equality(candidate, name);
}

// Bones, Hierarchy and Clips create a missing list on first use, so callers can add to or loop
// over the result without a null test. GetBoneCount and GetClipCount only read, and count a
// missing list as 0.
BoneAnimationData::BoneList* BoneAnimationData::Bones()
{
    if (bones == nullptr)
        bones = BoneList::New();
    return bones;
}

BoneAnimationData::HierarchyList* BoneAnimationData::Hierarchy()
{
    if (hierarchy == nullptr)
        hierarchy = HierarchyList::New();
    return hierarchy;
}

BoneAnimationData::ClipList* BoneAnimationData::Clips()
{
    if (clips == nullptr)
        clips = ClipList::New();
    return clips;
}

int32_t BoneAnimationData::GetBoneCount()
{
    return bones != nullptr ? bones->get_Count() : 0;
}

int32_t BoneAnimationData::GetClipCount()
{
    return clips != nullptr ? clips->get_Count() : 0;
}

void BoneAnimationData::AddTrackToEveryClip(int32_t boneIndex)
{
    for (ClipData* clip : *Clips())
        clip->AddTrack(boneIndex);
}

void BoneAnimationData::EnsureRootBone()
{
    Clips();
    if (GetBoneCount() > 0)
        return;
    // AddRootBone fills the lists but leaves the tree alone, so a fresh root node is put in place
    // first.
    boneTree = BoneTreeNode::New(nullptr, 0, 0);
    AddRootBone();
}

void BoneAnimationData::AddRootBone()
{
    if (GetBoneCount() > 0)
    {
        LogBoneDataError("a root bone is added only to an asset without bones; nothing changed");
        return;
    }
    Bones()->Add(BoneData::New(corvane::String::New(kRootBoneName)));
    // The parent index -1 marks the root entry; BuildBoneTree tests for it.
    Hierarchy()->Add(BoneHierarchyEntry::New(-1, 0, 0));
    AddTrackToEveryClip(0);
}

// The bone goes to the end of the bone list, so existing bone indices and tracks stay valid. Its
// hierarchy position depends on the parent, and the entries behind it move up by one.
int32_t BoneAnimationData::AddBone(int32_t parentHierarchyIndex, corvane::String* name)
{
    BoneTreeNode* parentNode = CheckedTreeNode(parentHierarchyIndex);
    if (parentNode == nullptr)
        return -1;
    Bones()->Add(BoneData::New(name != nullptr ? name : corvane::String::Empty()));
    const int32_t boneIndex = bones->get_Count() - 1;
    parentNode->AddChild(boneIndex);
    RebuildHierarchy();
    AddTrackToEveryClip(boneIndex);
    for (int32_t i = 0; i < hierarchy->get_Count(); ++i)
    {
        // The new bone has the highest index: with four bones now stored it is bone 3, and the
        // entry where 3 + 1 equals 4 is the one returned.
        if (hierarchy->get_Item(i)->boneIndex + 1 == bones->get_Count())
            return i;
    }
    return -1;
}

void BoneAnimationData::DeleteBone(int32_t hierarchyIndex)
{
    BoneTreeNode* node = CheckedTreeNode(hierarchyIndex);
    if (node == nullptr)
        return;
    if (node->parent == nullptr)
    {
        LogBoneDataError("the root bone cannot be deleted; nothing changed");
        return;
    }
    HierarchyList* subtree = HierarchyList::New();
    int32_t counter = 0;
    // The subtree's bone indices are collected before Detach and Clear, while the nodes still hang
    // together.
    node->Flatten(subtree, -1, counter);
    auto* deleted = System::Collections::Generic::List<int32_t>::New();
    for (BoneHierarchyEntry* entry : *subtree)
        deleted->Add(entry->boneIndex);

    node->Detach();
    node->Clear();
    // The rebuilt entries still carry the old bone indices, which the loop below renumbers. The
    // tree nodes keep the old ones until the next BuildBoneTree.
    RebuildHierarchy();

    // The bones left keep their order: each index drops by the deleted ones below it.
    deleted->Sort([](int32_t x, int32_t y) { return AscendingIndexComparer::Compare(x, y); });
    for (BoneHierarchyEntry* entry : *hierarchy)
    {
        int32_t below = 0;
        // Searches from the top for the highest deleted index below this bone; its position plus
        // one is the number of deleted bones below. With 2 and 4 deleted, bone 5 finds 4 at
        // position 1 and becomes 3, bone 3 finds 2 at position 0 and becomes 2, and bone 1 stays.
        for (int32_t i = deleted->get_Count() - 1; i >= 0; --i)
        {
            if (deleted->get_Item(i) < entry->boneIndex)
            {
                below = i + 1;
                break;
            }
        }
        entry->boneIndex -= below;
    }
    // From the highest index down, so the lower ones stay where they are.
    deleted->Sort([](int32_t x, int32_t y) { return DescendingIndexComparer::Compare(x, y); });
    // With 2 and 4 deleted, 4 goes first; removing 2 first would slide bone 4 to position 3. Bone
    // and tracks go in the same pass, which keeps track i with bone i.
    for (int32_t boneIndex : *deleted)
    {
        if (!IsIndexOf(bones, boneIndex, "bone"))
            continue;
        bones->RemoveAt(boneIndex);
        for (ClipData* clip : *Clips())
            clip->RemoveTrack(boneIndex);
    }
}

// Only the hierarchy changes; bones and tracks keep their indices.
void BoneAnimationData::MoveBone(int32_t hierarchyIndex, int32_t newParentHierarchyIndex)
{
    BoneTreeNode* node = CheckedTreeNode(hierarchyIndex);
    if (node == nullptr)
        return;
    // Looks in the tree CheckedTreeNode has just built. Building it again here would clear that
    // tree and leave node outside the new one.
    BoneTreeNode* newParent = GetTreeNode(newParentHierarchyIndex);
    if (newParent == nullptr)
    {
        LogBadDataIndex("hierarchy entry", newParentHierarchyIndex, Hierarchy()->get_Count());
        return;
    }
    // Attach refuses a node that holds the new parent, which also keeps the root from being moved.
    if (!newParent->Attach(node))
    {
        LogBoneDataError("bone " + std::to_string(hierarchyIndex) + " cannot move under " +
                         std::to_string(newParentHierarchyIndex) + ", which hangs from it; nothing changed");
        return;
    }
    RebuildHierarchy();
}

void BoneAnimationData::AdoptRootBranches(int32_t hierarchyIndex)
{
    BoneTreeNode* root = BuildBoneTree();
    // Index 0 or below gives no adopter: the loop is skipped and the hierarchy is only written
    // back from the tree.
    BoneTreeNode* adopter = hierarchyIndex > 0 ? GetTreeNode(hierarchyIndex) : nullptr;
    if (hierarchyIndex > 0 && adopter == nullptr)
    {
        LogBadDataIndex("hierarchy entry", hierarchyIndex, Hierarchy()->get_Count());
        return;
    }
    int32_t i = 0;
    // A successful Attach shortens the root's list, so the next branch slides into position i and
    // i must not advance. With branches A, B, C and the adopter in B, A leaves at i = 0, B is
    // refused and moves i to 1, then C leaves and the loop ends.
    while (adopter != nullptr && i < root->children->get_Count())
    {
        // A branch that holds the adopter stays; the others leave the root's list.
        if (!adopter->Attach(root->children->get_Item(i)))
            ++i;
    }
    RebuildHierarchy();
}

// An index without a node on either side gives false, with nothing logged.
bool BoneAnimationData::IsInSubtree(int32_t hierarchyIndexA, int32_t hierarchyIndexB)
{
    BuildBoneTree();
    BoneTreeNode* a = GetTreeNode(hierarchyIndexA);
    BoneTreeNode* b = GetTreeNode(hierarchyIndexB);
    return a != nullptr && b != nullptr && a->Contains(b);
}

void BoneAnimationData::ResetBones()
{
    if (boneTree != nullptr)
        boneTree->Clear();
    boneTree = nullptr;
    Hierarchy()->Clear();
    Bones()->Clear();
    for (ClipData* clip : *Clips())
        clip->ClearTracks();
    // Comes last because AddRootBone refuses while bones exist, and because it adds track 0 to the
    // clips just emptied.
    AddRootBone();
}

// Among bones with the same name the first in bone order wins.
int32_t BoneAnimationData::FindBoneIndex(corvane::String* name, bool ignoreCase)
{
    for (int32_t i = 0; i < GetBoneCount(); ++i)
    {
        BoneData* bone = bones->get_Item(i);
        if (bone != nullptr && NamesMatch(bone->name, name, ignoreCase))
            return i;
    }
    return -1;
}

// Ignores case, while GetHierarchyIndexByName does not: for a bone "root", HasBone finds "Root"
// but the exact lookup returns -1.
bool BoneAnimationData::HasBone(corvane::String* name)
{
    return FindBoneIndex(name, true) != -1;
}

int32_t BoneAnimationData::GetHierarchyIndexOfBone(int32_t boneIndex)
{
    if (!IsValidBoneIndex(boneIndex))
        return -1;
    for (int32_t i = 0; i < Hierarchy()->get_Count(); ++i)
    {
        if (hierarchy->get_Item(i)->boneIndex == boneIndex)
            return i;
    }
    return -1;
}

int32_t BoneAnimationData::GetHierarchyIndexByName(corvane::String* name)
{
    return GetHierarchyIndexOfBone(FindBoneIndex(name, false));
}

int32_t BoneAnimationData::GetBoneIndex(int32_t hierarchyIndex)
{
    return IsValidHierarchyIndex(hierarchyIndex) ? hierarchy->get_Item(hierarchyIndex)->boneIndex : -1;
}

BoneData* BoneAnimationData::GetBone(int32_t hierarchyIndex)
{
    const int32_t boneIndex = GetBoneIndex(hierarchyIndex);
    return IsValidBoneIndex(boneIndex) ? bones->get_Item(boneIndex) : nullptr;
}

bool BoneAnimationData::IsValidHierarchyIndex(int32_t index)
{
    return index >= 0 && index < Hierarchy()->get_Count();
}

bool BoneAnimationData::IsValidBoneIndex(int32_t index)
{
    return index >= 0 && index < GetBoneCount();
}

BoneTreeNode* BoneAnimationData::GetTreeNode(int32_t hierarchyIndex)
{
    if (boneTree == nullptr || !IsValidHierarchyIndex(hierarchyIndex))
        return nullptr;
    // Nodes are found by bone index, so the tree has to match the current hierarchy; callers run
    // BuildBoneTree first after a change.
    return boneTree->FindNode(hierarchy->get_Item(hierarchyIndex)->boneIndex);
}

BoneTreeNode* BoneAnimationData::CheckedTreeNode(int32_t hierarchyIndex)
{
    BuildBoneTree();
    BoneTreeNode* node = GetTreeNode(hierarchyIndex);
    if (node == nullptr)
        LogBadDataIndex("hierarchy entry", hierarchyIndex, Hierarchy()->get_Count());
    return node;
}

// The root node is reused, so pointers to it survive a rebuild, but pointers to other nodes must
// not be kept across one.
BoneTreeNode* BoneAnimationData::BuildBoneTree()
{
    if (boneTree != nullptr)
        boneTree->Clear();
    else
        boneTree = BoneTreeNode::New(nullptr, 0, 0);
    for (BoneHierarchyEntry* entry : *Hierarchy())
    {
        if (entry->parentIndex == -1)
        {
            boneTree->boneIndex = 0;
            boneTree->depth = 0;
        }
        else if (BoneTreeNode* parentNode = GetTreeNode(entry->parentIndex))
        {
            parentNode->AddChild(entry->boneIndex);
        }
    }
    return boneTree;
}

void BoneAnimationData::RebuildHierarchy()
{
    Hierarchy()->Clear();
    if (boneTree == nullptr)
        return;
    int32_t counter = 0;
    boneTree->Flatten(hierarchy, -1, counter);
}

void BoneAnimationData::BuildBonePaths()
{
    BuildBoneTree();
    if (bonePaths == nullptr)
        bonePaths = TextList::New();
    if (boneImagePaths == nullptr)
        boneImagePaths = TextList::New();
    bonePaths->Clear();
    boneImagePaths->Clear();
    for (int32_t i = 0; i < hierarchy->get_Count(); ++i)
    {
        corvane::String* path = nullptr;
        corvane::String* imagePath = nullptr;
        // An entry without a node yields two empty strings, so both lists stay aligned with the
        // hierarchy.
        BonePathsOf(GetTreeNode(i), path, imagePath);
        bonePaths->Add(path);
        boneImagePaths->Add(imagePath);
    }
}

void BoneAnimationData::GetBonePaths(int32_t hierarchyIndex, corvane::String*& path, corvane::String*& imagePath)
{
    BuildBoneTree();
    BonePathsOf(GetTreeNode(hierarchyIndex), path, imagePath);
}

void BoneAnimationData::BonePathsOf(BoneTreeNode* node, corvane::String*& path, corvane::String*& imagePath)
{
    corvane::String* separator = corvane::String::New(kPathSeparator);
    path = corvane::String::Empty();
    corvane::String* leafName = corvane::String::Empty();
    // Walks from the bone up to the root and puts each name in front: "hand", "arm/hand",
    // "root/arm/hand". The image path then becomes "root/arm/hand/handImage".
    for (BoneTreeNode* walk = node; walk != nullptr; walk = walk->parent)
    {
        BoneData* bone = IsValidBoneIndex(walk->boneIndex) ? bones->get_Item(walk->boneIndex) : nullptr;
        corvane::String* name = bone != nullptr && bone->name != nullptr ? bone->name : corvane::String::Empty();
        // The nearest named bone on the way up names the image, so an unnamed bone below "arm"
        // gets "root/arm/armImage".
        if (leafName->get_Length() == 0)
            leafName = name;
        // An unnamed bone between named ones still adds its separator, as in "root//hand".
        path = path->get_Length() == 0 ? name : corvane::String::Concat(name, separator, path);
    }
    imagePath = leafName->get_Length() == 0
                    ? corvane::String::Empty()
                    : corvane::String::Concat(corvane::String::Concat(path, separator, leafName),
                                              corvane::String::New(kImageSuffix));
}

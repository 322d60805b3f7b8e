#pragma once

#include "BoneAnimation2D/BoneData.h"

// The bone tree rebuilt from the hierarchy whenever an edit needs it; never relied upon as
// stored. Edits change the tree and flatten it back into the hierarchy list.
class BoneTreeNode : public corvane::Object
{
    CORVANE_CLASS(BoneTreeNode, corvane::Object)

public:
    using NodeList = System::Collections::Generic::List<BoneTreeNode*>;
    using HierarchyList = System::Collections::Generic::List<BoneHierarchyEntry*>;

    static BoneTreeNode* New(BoneTreeNode* parent, int32_t boneIndex, int32_t depth);

    // Depth first through this node and its subtree; null for -1 or a bone it lacks.
    BoneTreeNode* FindNode(int32_t bone);
    BoneTreeNode* AddChild(int32_t bone);
    // The node leaves its old parent and becomes this node's last child; refused (false) when
    // this node lies in the node's own subtree, which would close a loop.
    bool Attach(BoneTreeNode* node);
    // Leaves the parent and becomes a root of depth 0.
    void Detach();
    // Takes the subtree apart and leaves the parent.
    void Clear();
    void SetParent(BoneTreeNode* newParent);
    // This node's depth, one more for each level below it.
    void SetDepth(int32_t newDepth);
    void RemoveChild(BoneTreeNode* node);
    // This node itself or a node below it.
    bool Contains(BoneTreeNode* node);
    BoneTreeNode* GetChild(int32_t position);
    bool IsLeaf();
    int32_t CountNodes();
    // Appends this subtree to the list in pre-order, each entry naming its parent's position;
    // counter is the position of the last entry appended.
    void Flatten(HierarchyList* list, int32_t parentPosition, int32_t& counter);

    // Null at the root.
    BoneTreeNode* parent = nullptr;
    NodeList* children = nullptr;
    int32_t boneIndex = -1;
    int32_t depth = 0;

private:
    NodeList* Children();
};

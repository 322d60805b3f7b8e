/*
 * Keeps bones as linked nodes so that a subtree can be found, moved or removed, then written out
 * as a flat hierarchy list. Each link is stored twice, as the child's parent pointer and as an
 * entry in the parent's list. Attach, Detach and Clear use the smaller steps SetParent and
 * RemoveChild, which each change only part of that.
 */
#include "BoneAnimation2D/BoneTreeNode.h"

#include "BoneAnimation2D/BoneAnimation2DAssembly.h"

BoneTreeNode* BoneTreeNode::New(BoneTreeNode* parent, int32_t boneIndex, int32_t depth)
{
    auto* node = static_cast<BoneTreeNode*>(corvane::NewObject(corvane::ClassOf<BoneTreeNode>()));
    node->parent = parent;
    node->children = NodeList::New();
    node->boneIndex = boneIndex;
    node->depth = depth;
    return node;
}

BoneTreeNode::NodeList* BoneTreeNode::Children()
{
    if (children == nullptr)
        children = NodeList::New();
    return children;
}

BoneTreeNode* BoneTreeNode::FindNode(int32_t bone)
{
    // A node's index is -1 until set, so without this check a search for no bone could match such
    // a node.
    if (bone == -1)
        return nullptr;
    if (boneIndex == bone)
        return this;
    for (BoneTreeNode* child : *Children())
    {
        if (BoneTreeNode* found = child->FindNode(bone))
            return found;
    }
    return nullptr;
}

BoneTreeNode* BoneTreeNode::AddChild(int32_t bone)
{
    BoneTreeNode* child = New(this, bone, depth + 1);
    Children()->Add(child);
    return child;
}

bool BoneTreeNode::Attach(BoneTreeNode* node)
{
    // Contains also covers attaching a node to itself.
    if (node == nullptr || node->Contains(this))
        return false;
    // SetParent takes the node out of its old list before the Add, so attaching a child to its
    // present parent moves it to the end instead of listing it twice.
    node->SetParent(this);
    Children()->Add(node);
    return true;
}

void BoneTreeNode::Detach()
{
    if (parent != nullptr)
        parent->RemoveChild(this);
    parent = nullptr;
    SetDepth(0);
}

void BoneTreeNode::Clear()
{
    // Each child's Clear takes it out of this list, so item 0 is a new child every time. This
    // needs each child's parent to be this node.
    while (Children()->get_Count() > 0)
        children->get_Item(0)->Clear();
    if (parent != nullptr)
        parent->RemoveChild(this);
}

// Sets the link and the depths only; the entry in the new parent's list is left to Attach.
void BoneTreeNode::SetParent(BoneTreeNode* newParent)
{
    Detach();
    parent = newParent;
    SetDepth(newParent != nullptr ? newParent->depth + 1 : 0);
}

void BoneTreeNode::SetDepth(int32_t newDepth)
{
    depth = newDepth;
    for (BoneTreeNode* child : *Children())
        child->SetDepth(newDepth + 1);
}

void BoneTreeNode::RemoveChild(BoneTreeNode* node)
{
    Children()->Remove(node);
}

// Walks up from the node, so the cost is its depth and not the size of the subtree.
bool BoneTreeNode::Contains(BoneTreeNode* node)
{
    for (BoneTreeNode* walk = node; walk != nullptr; walk = walk->parent)
    {
        if (walk == this)
            return true;
    }
    return false;
}

BoneTreeNode* BoneTreeNode::GetChild(int32_t position)
{
    return position >= 0 && position < Children()->get_Count() ? children->get_Item(position) : nullptr;
}

bool BoneTreeNode::IsLeaf()
{
    return Children()->get_Count() == 0;
}

int32_t BoneTreeNode::CountNodes()
{
    int32_t count = 1;
    for (BoneTreeNode* child : *Children())
        count += child->CountNodes();
    return count;
}

void BoneTreeNode::Flatten(HierarchyList* list, int32_t parentPosition, int32_t& counter)
{
    list->Add(BoneHierarchyEntry::New(parentPosition, boneIndex, depth));
    // Saved before the loop because the children advance the counter. A root at 0 with children A
    // and C, where A has child B, gives A 1, B 2 and C 3, with parent positions 0, 1 and 0.
    const int32_t position = counter;
    for (BoneTreeNode* child : *Children())
    {
        counter += 1;
        child->Flatten(list, position, counter);
    }
}

// Transient: rebuilt, never stored.
CORVANE_DEFINE_CLASS(BoneTreeNode, BoneAnimation2DAssembly, "", "BoneTreeNode", corvane::kClassPublic,
                     CORVANE_FIELD(parent, corvane::kFieldPublic), CORVANE_FIELD(children, corvane::kFieldPublic),
                     CORVANE_FIELD(boneIndex, corvane::kFieldPublic), CORVANE_FIELD(depth, corvane::kFieldPublic),
                     CORVANE_METHOD(FindNode), CORVANE_METHOD(AddChild), CORVANE_METHOD(Attach), CORVANE_METHOD(Detach),
                     CORVANE_METHOD(Clear), CORVANE_METHOD(SetParent), CORVANE_METHOD(SetDepth),
                     CORVANE_METHOD(RemoveChild), CORVANE_METHOD(Contains), CORVANE_METHOD(GetChild),
                     CORVANE_METHOD(IsLeaf), CORVANE_METHOD(CountNodes))

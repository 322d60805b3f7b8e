/*
 * Records the fields visited by a transfer as nodes of a type tree. BeginTransfer opens a node
 * below the current one and EndTransfer closes it and returns to its parent, so the calls must
 * nest. Most metadata flags pass down from parent to child on opening, while byte sizes and the
 * mark for aligned data pass up on closing. Align works on a child that is already closed, so it
 * has to come before the enclosing node is closed.
 */
#include "Runtime/Serialization/TypeTrees/TypeTreeBuilder.h"

// The tree is held by reference and must outlive the builder.
TypeTreeBuilder::TypeTreeBuilder(TypeTree& tree, uint32_t options)
    : TransferBase(options),
      m_Tree(tree),
      m_Current(0),
      m_HasCurrent(false),
      m_ObjectStart(nullptr),
      m_ObjectLength(0),
      m_ScriptStart(nullptr),
      m_ScriptLength(0),
      m_NextIndex(0)
{
    // Every pass starts from a tree holding only its root.
    m_Tree.Reset();
}

void TypeTreeBuilder::SetObjectDataRange(const void* start, size_t length)
{
    m_ObjectStart = static_cast<const char*>(start);
    m_ObjectLength = length;
}

void TypeTreeBuilder::SetScriptDataRange(const void* start, size_t length)
{
    m_ScriptStart = static_cast<const char*>(start);
    m_ScriptLength = length;
}

void TypeTreeBuilder::BeginTransfer(const char* name, const char* typeName, const void* data, uint32_t metaFlags)
{
    size_t position;
    // The root already exists after the reset, so the first field opened takes position 0 instead
    // of adding a node.
    if (!m_HasCurrent)
    {
        position = 0;
        m_Tree.GetNode(0).metaFlags = metaFlags;
    }
    else
    {
        // Copied before AddChildNode, which may move the nodes.
        const uint32_t parentFlags = m_Tree.GetNode(m_Current).metaFlags;
        position = m_Tree.AddChildNode(m_Current);
        // Children inherit the parent's flags except the one for contained aligned data. That one
        // describes a node's own content, and a field opened after an aligned sibling would
        // otherwise take it over.
        m_Tree.GetNode(position).metaFlags = (parentFlags | metaFlags) & ~uint32_t(kMetaContainsAlignedData);
    }

    m_Tree.SetType(position, typeName);
    m_Tree.SetName(position, name);
    TypeTreeNode& node = m_Tree.GetNode(position);
    // Starts at 0 so that closing children can add to it; the -1 of a new node would mark it as
    // variable at once.
    node.byteSize = 0;
    // A node left out of the numbering uses up no number, so the fields after it are numbered as
    // if it were absent.
    if ((node.metaFlags & kMetaIgnoredIndex) != 0 && HasOption(kSkipIndexOfIgnoredNodes))
        node.index = -1;
    else
        node.index = m_NextIndex++;

    if (data != nullptr)
    {
        // Addresses compared as integers: the field may lie in neither range.
        const uintptr_t address = reinterpret_cast<uintptr_t>(data);
        const uintptr_t objectStart = reinterpret_cast<uintptr_t>(m_ObjectStart);
        const uintptr_t scriptStart = reinterpret_cast<uintptr_t>(m_ScriptStart);
        // The lower bound is tested first, since the unsigned difference would wrap for an address
        // before the start. With a start of 1000 and a length of 64, address 1063 gives offset 63
        // and 1064 lies outside. In the script range, offset 8 is recorded as 0x80000008.
        if (m_ObjectStart != nullptr && address >= objectStart && address - objectStart < m_ObjectLength)
            m_Tree.SetByteOffset(position, static_cast<int32_t>(address - objectStart));
        else if (m_ScriptStart != nullptr && address >= scriptStart && address - scriptStart < m_ScriptLength)
            m_Tree.SetByteOffset(position, static_cast<int32_t>((address - scriptStart) | 0x80000000u));
    }

    m_Current = position;
    m_HasCurrent = true;
}

void TypeTreeBuilder::EndTransfer()
{
    if (!m_HasCurrent)
        return;
    const TypeTreeIterator parent = TypeTreeIterator(&m_Tree, m_Current).Parent();
    // Only the root has no parent; closing it leaves no node open.
    if (parent.IsNull())
    {
        m_HasCurrent = false;
        return;
    }
    const TypeTreeNode& child = m_Tree.GetNode(m_Current);
    TypeTreeNode& parentNode = m_Tree.GetNode(parent.GetPosition());
    // A variable child makes the parent variable for good: 4 and 4 add up to 8, but after a child
    // of -1 the parent stays at -1 whatever follows.
    if (parentNode.byteSize != -1 && child.byteSize != -1)
        parentNode.byteSize += child.byteSize;
    else
        parentNode.byteSize = -1;
    // Handed up one level at each close, so that every enclosing node shows that padding inside it
    // depends on the position.
    if ((child.metaFlags & kMetaContainsAlignedData) != 0)
        parentNode.metaFlags |= kMetaContainsAlignedData;
    m_Current = parent.GetPosition();
}

void TypeTreeBuilder::BeginArrayTransfer(const char* name, const char* typeName, const void* sizeAddress,
                                         uint32_t metaFlags)
{
    BeginTransfer(name, typeName, nullptr, metaFlags);
    m_Tree.GetNode(m_Current).isArray = 1;
    BeginTransfer(GetCommonString(kCommonSize), GetCommonString(kCommonInt), sizeAddress, kNoTransferMetaFlags);
    // The size node is opened directly, without the traits that give a basic value its width, so
    // the width is set by hand.
    SetCurrentByteSize(4);
    EndTransfer();
}

void TypeTreeBuilder::EndArrayTransfer()
{
    if (!m_HasCurrent)
        return;
    // The children have added up to one count and one element, which says nothing about the real
    // length. It has to be -1 before the close, or the parent would add that sum.
    m_Tree.GetNode(m_Current).byteSize = -1;
    EndTransfer();
}

void TypeTreeBuilder::SetVersion(int32_t version)
{
    if (m_HasCurrent)
        m_Tree.GetNode(m_Current).version = static_cast<uint16_t>(version);
}

void TypeTreeBuilder::AddMetaFlag(uint32_t metaFlags)
{
    if (m_HasCurrent)
        m_Tree.GetNode(m_Current).metaFlags |= metaFlags;
}

void TypeTreeBuilder::Align()
{
    if (!m_HasCurrent)
        return;
    // The padding is expressed by flags alone; no byte size changes. Without a closed child there
    // is nothing to mark.
    const TypeTreeIterator last = TypeTreeIterator(&m_Tree, m_Current).LastChild();
    if (last.IsNull())
        return;
    m_Tree.GetNode(last.GetPosition()).metaFlags |= kMetaAlignAfter;
    m_Tree.GetNode(m_Current).metaFlags |= kMetaContainsAlignedData;
}

void TypeTreeBuilder::SetCurrentByteSize(int32_t byteSize)
{
    if (m_HasCurrent)
        m_Tree.GetNode(m_Current).byteSize = byteSize;
}

void TypeTreeBuilder::TransferReference(int32_t&)
{
    // The object holds a single int32_t, while the layout has two fields, so locals are used just
    // to describe them.
    int32_t fileIndex = 0;
    int64_t pathID = 0;
    TransferWithTypeString(fileIndex, "m_FileID", GetCommonString(kCommonInt), kMetaHideInEditor);
    TransferWithTypeString(pathID, "m_PathID", GetCommonString(kCommonSInt64), kMetaHideInEditor);
}

void TypeTreeBuilder::TransferTypelessData(uint32_t&, const char* name, uint32_t metaFlags)
{
    BeginArrayTransfer(name, GetCommonString(kCommonTypelessData), nullptr, metaFlags);
    BeginTransfer(GetCommonString(kCommonData), GetCommonString(kCommonUInt8), nullptr, kNoTransferMetaFlags);
    SetCurrentByteSize(1);
    EndTransfer();
    EndArrayTransfer();
    // The array is closed by now, so it is the last child of the enclosing node and gets the mark.
    Align();
}

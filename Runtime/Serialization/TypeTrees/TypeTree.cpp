/*
 * Holds a type layout as a flat, depth-first array of nodes and finds children, siblings and
 * parents from the node depths alone, with no links between nodes. Type and field names are 32-bit
 * references, either into the shared common strings or into the tree's own buffer of terminated
 * texts. Byte offsets sit in a separate array indexed by node position, which may be shorter than
 * the node array. Iterators hold just a tree pointer and a position, so after Reset or Assign an
 * old iterator no longer names the node it was made for.
 */
#include "Runtime/Serialization/TypeTrees/TypeTree.h"

#include "Runtime/ObjectModel/Strings/CommonStringTable.h"

#include <cstring>

namespace
{
TypeTreeNode MakeNode(uint8_t depth)
{
    TypeTreeNode node;
    node.version = 1;
    node.depth = depth;
    node.isArray = 0;
    node.type = 0;
    node.name = 0;
    node.byteSize = -1;
    node.index = -1;
    node.metaFlags = 0;
    return node;
}
}

TypeTree::TypeTree() : TypeTree(MemoryLabel::TypeTree) {}

TypeTree::TypeTree(MemoryLabel label) : m_Nodes(label), m_Strings(label), m_ByteOffsets(label)
{
    // The constructor, Reset and Assign all leave at least one node, so position 0 can be used
    // without a check.
    m_Nodes.push_back(MakeNode(0));
}

void TypeTree::Reset()
{
    m_Nodes.clear();
    m_Strings.clear();
    m_ByteOffsets.clear();
    m_Nodes.push_back(MakeNode(0));
}

size_t TypeTree::AddChildNode(size_t parentPosition)
{
    // Copied out before push_back, because growing the array may move the parent node.
    const uint8_t depth = static_cast<uint8_t>(m_Nodes[parentPosition].depth + 1);
    m_Nodes.push_back(MakeNode(depth));
    return m_Nodes.size() - 1;
}

uint32_t TypeTree::InternString(const char* text)
{
    // The flag tells GetString which buffer the offset belongs to; the offset is the distance from
    // the start of the common table.
    if (const char* common = FindCommonString(text))
        return kCommonStringFlag + static_cast<uint32_t>(common - CommonStringTable);

    const size_t length = strlen(text);
    // Walks the buffer text by text. With "ab" and "cde" stored, the texts start at 0 and 3 (2
    // characters and a NUL), so "cde" gives 3. strnlen stops at the end of the buffer even if
    // assigned bytes lack a final NUL.
    for (size_t offset = 0; offset < m_Strings.size();)
    {
        const char* stored = m_Strings.data() + offset;
        const size_t storedLength = strnlen(stored, m_Strings.size() - offset);
        if (storedLength == length && memcmp(stored, text, length) == 0)
            return static_cast<uint32_t>(offset);
        offset += storedLength + 1;
    }
    const size_t start = m_Strings.size();
    // The NUL is copied too, which keeps the buffer terminated as GetString requires.
    char* destination = m_Strings.insert_uninitialized(start, length + 1);
    memcpy(destination, text, length + 1);
    return static_cast<uint32_t>(start);
}

void TypeTree::SetByteOffset(size_t position, int32_t offset)
{
    if (m_ByteOffsets.size() <= position)
    {
        // Positions skipped on the way have no offset and must read as -1, since the resize leaves
        // them unset. Recording position 3 in an array of size 1 fills 1 and 2 with -1.
        const size_t oldSize = m_ByteOffsets.size();
        m_ByteOffsets.resize_uninitialized(position + 1);
        for (size_t i = oldSize; i < m_ByteOffsets.size(); ++i)
            m_ByteOffsets[i] = -1;
    }
    m_ByteOffsets[position] = offset;
}

int32_t TypeTree::GetByteOffset(size_t position) const
{
    return position < m_ByteOffsets.size() ? m_ByteOffsets[position] : -1;
}

const char* TypeTree::GetString(uint32_t reference) const
{
    if ((reference & kCommonStringFlag) != 0)
    {
        const uint32_t offset = reference & ~kCommonStringFlag;
        // A reference may come from assigned nodes, so its offset is checked against the table
        // before use.
        return offset < kCommonStringTableSize ? CommonStringTable + offset : CommonStringTable + kCommonEmpty;
    }
    // The own buffer always ends with a NUL, so any offset inside it names a terminated text.
    if (reference < m_Strings.size() && m_Strings[m_Strings.size() - 1] == '\0')
        return m_Strings.data() + reference;
    return CommonStringTable + kCommonEmpty;
}

void TypeTree::Assign(const TypeTreeNode* nodes, size_t nodeCount, const char* strings, size_t stringBytes)
{
    m_Nodes.assign(nodes, nodes + nodeCount);
    m_Strings.assign(strings, strings + stringBytes);
    // The old offsets belonged to other nodes at the same positions.
    m_ByteOffsets.clear();
    if (m_Nodes.empty())
        m_Nodes.push_back(MakeNode(0));
}

TypeTreeIterator TypeTreeIterator::FirstChild() const
{
    // Depth-first order puts a first child directly after its parent. For depths 0, 1, 2, 1 the
    // node at 1 has its child at 2, while the node at 2 is followed by a shallower one and has
    // none.
    const size_t next = m_Position + 1;
    if (m_Tree == nullptr || next >= m_Tree->GetNodeCount())
        return TypeTreeIterator();
    if (m_Tree->GetNode(next).depth != GetNode().depth + 1)
        return TypeTreeIterator();
    return TypeTreeIterator(m_Tree, next);
}

TypeTreeIterator TypeTreeIterator::NextSibling() const
{
    if (m_Tree == nullptr)
        return TypeTreeIterator();
    const uint8_t depth = GetNode().depth;
    // Deeper nodes passed on the way are this node's own subtree. For depths 0, 1, 2, 2, 1 the
    // sibling of position 1 is position 4, and the search from position 3 ends there because depth
    // 1 is shallower.
    for (size_t position = m_Position + 1; position < m_Tree->GetNodeCount(); ++position)
    {
        const uint8_t other = m_Tree->GetNode(position).depth;
        if (other == depth)
            return TypeTreeIterator(m_Tree, position);
        if (other < depth)
            break;
    }
    return TypeTreeIterator();
}

TypeTreeIterator TypeTreeIterator::Parent() const
{
    if (m_Tree == nullptr)
        return TypeTreeIterator();
    const uint8_t depth = GetNode().depth;
    if (depth == 0)
        return TypeTreeIterator();
    // The test comes before the decrement, so the loop visits m_Position - 1 down to 0 and ends
    // without using a wrapped position.
    for (size_t position = m_Position; position-- > 0;)
    {
        if (m_Tree->GetNode(position).depth == depth - 1)
            return TypeTreeIterator(m_Tree, position);
    }
    return TypeTreeIterator();
}

TypeTreeIterator TypeTreeIterator::LastChild() const
{
    TypeTreeIterator child = FirstChild();
    if (child.IsNull())
        return child;
    for (TypeTreeIterator next = child.NextSibling(); !next.IsNull(); next = next.NextSibling())
        child = next;
    return child;
}

bool TypeTreeNameEquals(const char* a, const char* b)
{
    if (a == b)
        return true;
    // Relies on the common table holding each text once: two different pointers into it then mean
    // two different names, and no text needs comparing.
    if (IsCommonStringPointer(a) && IsCommonStringPointer(b))
        return false;
    return strcmp(a, b) == 0;
}

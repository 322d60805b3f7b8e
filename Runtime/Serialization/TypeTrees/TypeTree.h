#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Logging/Assert.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

// One node of a type tree; the same fields, widths and order as a node stored in a file.
struct TypeTreeNode
{
    uint16_t version; // the class or struct's serialized version; 1 unless set
    uint8_t depth;    // nesting level, root 0
    uint8_t isArray;  // 1 for an array node (children "size" then "data")
    uint32_t type;    // type name offset; kCommonStringFlag set: offset into the common strings
    uint32_t name;    // field name offset, same rule
    int32_t byteSize; // bytes of a fixed-size value; -1 when variable
    int32_t index;    // number in creation order (root 0), or -1
    uint32_t metaFlags;
};

static_assert(sizeof(TypeTreeNode) == 24 && std::is_standard_layout_v<TypeTreeNode> &&
              std::is_trivially_copyable_v<TypeTreeNode>);

// A layout description: nodes in depth-first order (each subtree contiguous), the tree's own
// names stored once each, and a byte offset per node position (filled by the type-tree builder).
class TypeTree
{
public:
    // A tree holding only its root: version 1, depth 0, no names, byteSize -1, index -1, flags 0.
    TypeTree();
    explicit TypeTree(MemoryLabel label);
    TypeTree(const TypeTree& other) = default;
    TypeTree& operator=(const TypeTree& other) = default;

    // Back to a single root.
    void Reset();

    // Appends a child of the node at parentPosition at the end of the node array (the caller
    // keeps the array depth-first by only adding children to the deepest open node). Returns the
    // new node's position.
    size_t AddChildNode(size_t parentPosition);

    // Stores the text as a name reference: a common name as kCommonStringFlag + its offset, any
    // other name once per tree in the tree's own buffer.
    uint32_t InternString(const char* text);
    void SetType(size_t position, const char* text) { m_Nodes[position].type = InternString(text); }
    void SetName(size_t position, const char* text) { m_Nodes[position].name = InternString(text); }
    void SetByteOffset(size_t position, int32_t offset);
    // -1 when none was recorded.
    int32_t GetByteOffset(size_t position) const;

    // The text of a name reference; "" for an offset outside the buffers.
    const char* GetString(uint32_t reference) const;

    size_t GetNodeCount() const { return m_Nodes.size(); }
    TypeTreeNode& GetNode(size_t position)
    {
        KS_ASSERT(position < m_Nodes.size());
        return m_Nodes[position];
    }
    const TypeTreeNode& GetNode(size_t position) const
    {
        KS_ASSERT(position < m_Nodes.size());
        return m_Nodes[position];
    }
    const dynamic_array<TypeTreeNode>& GetNodes() const { return m_Nodes; }
    const dynamic_array<char>& GetStringBuffer() const { return m_Strings; }
    const dynamic_array<int32_t>& GetByteOffsets() const { return m_ByteOffsets; }
    MemoryLabel GetMemoryLabel() const { return m_Nodes.get_memory_label(); }

    // Replaces the content with stored nodes and names (a tree read from a file, or a test's).
    void Assign(const TypeTreeNode* nodes, size_t nodeCount, const char* strings, size_t stringBytes);

private:
    dynamic_array<TypeTreeNode> m_Nodes;
    dynamic_array<char> m_Strings;
    dynamic_array<int32_t> m_ByteOffsets;
};

// A position in a tree; an empty iterator has no tree.
class TypeTreeIterator
{
public:
    TypeTreeIterator() : m_Tree(nullptr), m_Position(0) {}
    TypeTreeIterator(const TypeTree* tree, size_t position) : m_Tree(tree), m_Position(position) {}

    bool IsNull() const { return m_Tree == nullptr; }
    explicit operator bool() const { return m_Tree != nullptr; }

    const TypeTreeNode& GetNode() const { return m_Tree->GetNode(m_Position); }
    const char* Name() const { return m_Tree->GetString(GetNode().name); }
    const char* Type() const { return m_Tree->GetString(GetNode().type); }
    size_t GetPosition() const { return m_Position; }
    const TypeTree* GetTree() const { return m_Tree; }

    // The next node when it is one level deeper, else empty.
    TypeTreeIterator FirstChild() const;
    // The first later node of the same depth; empty when a shallower node or the end comes first.
    TypeTreeIterator NextSibling() const;
    // The first earlier node one level up; empty for the root.
    TypeTreeIterator Parent() const;
    TypeTreeIterator LastChild() const;
    // The byte offset recorded for the node's position, -1 when none.
    int32_t ByteOffset() const { return m_Tree->GetByteOffset(m_Position); }

    bool operator==(const TypeTreeIterator& other) const
    {
        return m_Tree == other.m_Tree && (m_Tree == nullptr || m_Position == other.m_Position);
    }
    bool operator!=(const TypeTreeIterator& other) const { return !(*this == other); }

private:
    const TypeTree* m_Tree;
    size_t m_Position;
};

static_assert(std::is_trivially_copyable_v<TypeTreeIterator>);

// Equality of two type-tree names: pointers when both lie in the common strings, else the texts.
bool TypeTreeNameEquals(const char* a, const char* b);

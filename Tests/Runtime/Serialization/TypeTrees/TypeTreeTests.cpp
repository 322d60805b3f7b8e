/*
 * Checks the flat type tree: a list of nodes in depth-first order, each with a depth, from which
 * the iterators work out children, siblings and parents. Names are held as 32-bit references,
 * which point either into the shared common string table, marked by a flag, or into the tree's own
 * string buffer. Byte offsets sit in a separate list beside the nodes. Each test builds its own
 * small tree and reads it back through the tree or through iterators that refer to it by address.
 */
#include "Runtime/Serialization/TypeTrees/TypeTree.h"

#include "Runtime/ObjectModel/Strings/CommonStringTable.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
TEST(TypeTreeTest, NewTreeHoldsOneRoot)
{
    // A const tree is enough, as the root comes with the constructor. The count is asserted first
    // because reading node 0 needs that root.
    const TypeTree tree;
    ASSERT_EQ(tree.GetNodeCount(), 1u);
    const TypeTreeNode& root = tree.GetNode(0);
    EXPECT_EQ(root.version, 1);
    EXPECT_EQ(root.depth, 0);
    EXPECT_EQ(root.isArray, 0);
    EXPECT_EQ(root.type, 0u);
    EXPECT_EQ(root.name, 0u);
    EXPECT_EQ(root.byteSize, -1);
    EXPECT_EQ(root.index, -1);
    EXPECT_EQ(root.metaFlags, 0u);
    EXPECT_EQ(tree.GetMemoryLabel(), MemoryLabel::TypeTree);
}

TEST(TypeTreeTest, CommonNamesAreReferencedAndOtherNamesStoredOnce)
{
    TypeTree tree;
    EXPECT_EQ(tree.InternString("m_Name"), kCommonStringFlag + 436);
    EXPECT_EQ(tree.InternString("int"), kCommonStringFlag + 225);
    // Interning a pointer that already comes from the common table gives a flagged reference, just
    // as plain text does.
    EXPECT_EQ(tree.InternString(GetCommonString(kCommonBase)), kCommonStringFlag + 55);
    // Three names have been interned and the buffer is still empty, so common names cost the tree
    // no storage.
    EXPECT_EQ(tree.GetStringBuffer().size(), 0u);

    // References into the tree's own buffer are byte offsets. "m_Speed" takes 7 characters and a
    // terminator, so the next name starts at 8. "m_Direction" takes 12, which makes 20 in all, and
    // the repeated calls add nothing.
    const uint32_t first = tree.InternString("m_Speed");
    const uint32_t second = tree.InternString("m_Direction");
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(second, 8u);
    EXPECT_EQ(tree.InternString("m_Speed"), first);
    EXPECT_EQ(tree.InternString("m_Direction"), second);
    EXPECT_EQ(tree.GetStringBuffer().size(), 8u + 12u);
    EXPECT_STREQ(tree.GetString(second), "m_Direction");
    EXPECT_STREQ(tree.GetString(kCommonStringFlag + 225), "int");
    // References outside the buffers read as empty names.
    EXPECT_STREQ(tree.GetString(500), "");
    EXPECT_STREQ(tree.GetString(kCommonStringFlag + 5000), "");
}

TEST(TypeTreeTest, IteratorWalksDepthFirstNodes)
{
    // root { a { a1, a2 }, b }
    TypeTree tree;
    // Adding in depth-first order gives the positions a 1, a1 2, a2 3 and b 4 behind the root at
    // 0, so the indices kept here stay right as the tree grows.
    const size_t a = tree.AddChildNode(0);
    const size_t a1 = tree.AddChildNode(a);
    const size_t a2 = tree.AddChildNode(a);
    const size_t b = tree.AddChildNode(0);
    tree.SetName(a, "a");
    tree.SetName(a1, "a1");
    tree.SetName(a2, "a2");
    tree.SetName(b, "b");
    EXPECT_EQ(tree.GetNode(a1).depth, 2);
    EXPECT_EQ(tree.GetNode(b).byteSize, -1);
    EXPECT_EQ(tree.GetNode(b).version, 1);

    const TypeTreeIterator root(&tree, 0);
    EXPECT_STREQ(root.FirstChild().Name(), "a");
    EXPECT_STREQ(root.FirstChild().NextSibling().Name(), "b");
    EXPECT_STREQ(root.LastChild().Name(), "b");
    // The last child of a is a2, although b follows it in the list: b has depth 1 like a itself,
    // which ends a's subtree.
    EXPECT_STREQ(TypeTreeIterator(&tree, a).LastChild().Name(), "a2");
    EXPECT_TRUE(TypeTreeIterator(&tree, a2).NextSibling().IsNull()) << "a shallower node ends the siblings";
    EXPECT_TRUE(TypeTreeIterator(&tree, b).NextSibling().IsNull()) << "the last child";
    EXPECT_TRUE(TypeTreeIterator(&tree, b).FirstChild().IsNull());
    EXPECT_EQ(TypeTreeIterator(&tree, a2).Parent().GetPosition(), a);
    EXPECT_EQ(TypeTreeIterator(&tree, b).Parent().GetPosition(), 0u);
    EXPECT_TRUE(root.Parent().IsNull());
    // An iterator without a tree must answer with another null iterator, so that a walk can chain
    // calls without testing each step.
    EXPECT_TRUE(TypeTreeIterator().FirstChild().IsNull());
}

TEST(TypeTreeTest, ByteOffsetsGrowWithUnrecordedEntries)
{
    TypeTree tree;
    tree.AddChildNode(0);
    tree.AddChildNode(0);
    // No offset has been recorded for this node yet, which reads as -1.
    EXPECT_EQ(TypeTreeIterator(&tree, 2).ByteOffset(), -1);
    // Recording an offset for node 2 stretches the list to 3 entries. Nodes 0 and 1 get entries on
    // the way and must still read as -1, not as offset 0.
    tree.SetByteOffset(2, 12);
    EXPECT_EQ(tree.GetByteOffsets().size(), 3u);
    EXPECT_EQ(TypeTreeIterator(&tree, 0).ByteOffset(), -1);
    EXPECT_EQ(TypeTreeIterator(&tree, 1).ByteOffset(), -1);
    EXPECT_EQ(TypeTreeIterator(&tree, 2).ByteOffset(), 12);

    // The copy must bring its offsets along with its nodes. The iterator is given the copy's
    // address, so the 12 is read from there.
    const TypeTree copy = tree;
    EXPECT_EQ(copy.GetNodeCount(), 3u);
    EXPECT_EQ(TypeTreeIterator(&copy, 2).ByteOffset(), 12);
}

TEST(TypeTreeTest, NameEqualityComparesCommonNamesByAddress)
{
    // A local array has an address of its own, so a match with the table's "int" can only come
    // from comparing the text.
    const char text[] = "int";
    EXPECT_TRUE(TypeTreeNameEquals(GetCommonString(kCommonInt), text));
    EXPECT_TRUE(TypeTreeNameEquals(GetCommonString(kCommonInt), GetCommonString(kCommonInt)));
    EXPECT_FALSE(TypeTreeNameEquals(GetCommonString(kCommonInt), GetCommonString(kCommonFloat)));
    EXPECT_FALSE(TypeTreeNameEquals("m_Speed", "m_Sped"));
}
}

/*
 * Checks the functions that work on finished type trees: generating one from a live object,
 * comparing two, finding a node by its path, and reading zero-terminated names from a buffer. The
 * tree tests share the tree of a TextAsset, whose root is followed by strings of four nodes each:
 * the string, its Array, size and data. Positions such as 5 for m_Script rest on that order.
 */
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Serialization/Files/SerializedFile.h"
#include "Runtime/Serialization/Resources/TextAsset.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeQueries.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
class TypeTreeQueriesTest : public ::testing::Test
{
protected:
    void SetUp() override { kestrum::test::EnsureObjectModelStarted(); }

    static TypeTree TextAssetTree()
    {
        // The object is needed only while the tree is generated. Offsets are kept as distances
        // from its start, so the tree stays usable after the object is deleted.
        Object* asset = ClassRegistry::Produce(TextAsset::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
        TypeTree tree;
        GenerateTypeTree(*asset, tree, 0);
        DeleteObjectImmediately(asset);
        return tree;
    }
};

TEST_F(TypeTreeQueriesTest, GeneratedTreesRecordOffsetsInsideTheObject)
{
    const TypeTree tree = TextAssetTree();
    const TypeTreeIterator script = FindTypeTreeNodeByPath(TypeTreeIterator(&tree, 0), "m_Script");
    ASSERT_FALSE(script.IsNull());
    EXPECT_GT(script.ByteOffset(), 0);
    EXPECT_LT(script.ByteOffset(), static_cast<int32_t>(sizeof(TextAsset)));
}

// Index, array mark and flags other than 0x4000 don't count. Each change is made on a fresh copy
// and compared in both directions, since an extra child must be noticed whichever tree has it.
TEST_F(TypeTreeQueriesTest, EqualityComparesSizesVersionsNamesTypesAndAlignment)
{
    const TypeTree base = TextAssetTree();
    // m_Script's "size" node is at position 7, its string node at 5.
    struct Case
    {
        const char* name;
        std::function<void(TypeTree&)> change;
        bool equal;
    };
    const Case cases[] = {
        {"unchanged", [](TypeTree&) {}, true},
        {"index", [](TypeTree& tree) { tree.GetNode(7).index = 40; }, true},
        {"array mark", [](TypeTree& tree) { tree.GetNode(7).isArray = 1; }, true},
        {"other meta flags", [](TypeTree& tree) { tree.GetNode(5).metaFlags ^= 0x4000000 | 0x8000; }, true},
        {"byte size", [](TypeTree& tree) { tree.GetNode(7).byteSize = 8; }, false},
        {"version", [](TypeTree& tree) { tree.GetNode(5).version = 2; }, false},
        {"field name", [](TypeTree& tree) { tree.SetName(5, "m_Text"); }, false},
        {"type name", [](TypeTree& tree) { tree.SetType(7, "unsigned int"); }, false},
        {"align-after flag", [](TypeTree& tree) { tree.GetNode(6).metaFlags &= ~uint32_t(0x4000); }, false},
        {"an extra child", [](TypeTree& tree) { tree.SetName(tree.AddChildNode(0), "m_Extra"); }, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        TypeTree changed = base;
        test.change(changed);
        EXPECT_EQ(TypeTreeEquals(base, changed), test.equal);
        EXPECT_EQ(TypeTreeEquals(changed, base), test.equal);
    }
}

// A path starts below the root and joins field names with dots. The beginning of a name isn't
// enough, and a path that goes on below a leaf such as size finds nothing.
TEST_F(TypeTreeQueriesTest, PathsMatchWholeFieldNames)
{
    const TypeTree tree = TextAssetTree();
    const TypeTreeIterator root(&tree, 0);
    struct Case
    {
        const char* path;
        int position;
    };
    for (const Case& test :
         {Case{"m_Script", 5}, Case{"m_Script.Array.size", 7}, Case{"m_PathName.Array.data", 12}, Case{"m_Scr", -1},
          Case{"m_Script.Arr", -1}, Case{"m_Script.Array.size.x", -1}, Case{"", -1}})
    {
        SCOPED_TRACE(test.path);
        const TypeTreeIterator found = FindTypeTreeNodeByPath(root, test.path);
        if (test.position < 0)
        {
            EXPECT_TRUE(found.IsNull());
        }
        else
            EXPECT_EQ(found, TypeTreeIterator(&tree, static_cast<size_t>(test.position)));
    }
}

TEST(ReadCStringFromBufferTest, ReadsToTheZeroOrTheEnd)
{
    // Written as single characters because a string literal would add a zero at the end. The first
    // read stops behind the zero at position 4, and the second ends at the buffer's end without
    // one. A read at the end still returns true with an empty text, so a loop must compare the
    // cursor with the end.
    const char buffer[] = {'a', 'b', 'c', 0, 'd', 'e'};
    const char* cursor = buffer;
    CoreString text;
    EXPECT_TRUE(ReadCStringFromBuffer(text, cursor, buffer + sizeof(buffer)));
    EXPECT_EQ(text, CoreString("abc"));
    EXPECT_EQ(cursor, buffer + 4);
    EXPECT_TRUE(ReadCStringFromBuffer(text, cursor, buffer + sizeof(buffer)));
    EXPECT_EQ(text, CoreString("de"));
    EXPECT_EQ(cursor, buffer + sizeof(buffer));
    EXPECT_TRUE(ReadCStringFromBuffer(text, cursor, buffer + sizeof(buffer)));
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(cursor, buffer + sizeof(buffer));
}
}

/*
 * Checks the type tree that results from running a value's Transfer method through the tree
 * builder. The tests build a tree from a small layout and compare its nodes with expected rows of
 * name, type, depth, index, meta flags, byte size and byte offset, or read single nodes. The
 * layouts declared here supply a type name and a templated Transfer, whose call order becomes the
 * order of the child nodes. One test drives the builder by hand, because it sets the memory ranges
 * for the offsets itself.
 */
#include "Runtime/Serialization/TypeTrees/TypeTreeBuilder.h"

#include "Runtime/CoreServices/Math/AnimationCurve.h"
#include "Runtime/ObjectModel/Strings/CommonStringTable.h"
#include "Runtime/Serialization/Files/StreamingInfo.h"
#include "Runtime/TextRendering/CharacterInfo.h"
#include "Tests/Runtime/Serialization/TransferTestTypes.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// Sizes describe the stored form, offsets the object in memory. The reference is stored as 4 + 8 =
// 12 bytes, which makes the root 12 + 1 = 13, yet m_Enabled lies at offset 4 in the object. The
// two ID nodes take over their parent's flags.
TEST(TypeTreeBuilderTest, BehaviourTreeMatchesTheStoredLayout)
{
    BehaviourLayout behaviour;
    const TypeTree tree = BuildTypeTree(behaviour, "Behaviour");
    ExpectTypeTree(tree, {
                             {"Base", "Behaviour", 0, 0, 0x8000, 13, 0},
                             {"m_GameObject", "PPtr<GameObject>", 1, 1, 0x10041, 12, 0},
                             {"m_FileID", "int", 2, 2, 0x10041, 4, -1},
                             {"m_PathID", "SInt64", 2, 3, 0x10041, 8, -1},
                             {"m_Enabled", "UInt8", 1, 4, 0x4101, 1, 4},
                         });
    // Only the names outside the common strings are kept by the tree.
    const std::string buffer(tree.GetStringBuffer().begin(), tree.GetStringBuffer().end());
    // The length is passed because a plain C string would end at the first zero. With a zero
    // behind each name it is 10 + 9 + 9 = 28.
    EXPECT_EQ(buffer, std::string("Behaviour\0m_FileID\0m_PathID\0", 28));
}

// Without the link the root shrinks from 13 bytes to 1 and m_Enabled moves up to index 1. Its
// offset stays 4, since the member hasn't moved in memory.
TEST(TypeTreeBuilderTest, CopyingLeavesTheGameObjectLinkOut)
{
    BehaviourLayout behaviour;
    const TypeTree tree = BuildTypeTree(behaviour, "Behaviour", kCopyingSerializedState);
    ExpectTypeTree(tree, {
                             {"Base", "Behaviour", 0, 0, 0x8000, 1, 0},
                             {"m_Enabled", "UInt8", 1, 1, 0x4101, 1, 4},
                         });
}

// Align adds no node. It sets 0x4000 on the child transferred last and 0x8000 on the node around
// it. Padding isn't counted, so the root's size stays 1.
TEST(TypeTreeBuilderTest, AlignMarksTheLastChildAndTheParent)
{
    ByteThenAlign value;
    const TypeTree tree = BuildTypeTree(value, "ByteThenAlign");
    ExpectTypeTree(tree, {
                             {"Base", "ByteThenAlign", 0, 0, 0x8000, 1, 0},
                             {"flag", "UInt8", 1, 1, 0x4000, 1, 0},
                         });
}

struct Inner
{
    std::vector<float> values;
    static const char* GetTypeString() { return "Inner"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(values, "values");
    }
};

struct Outer
{
    int32_t count = 0;
    // With 8-byte pointers the vector needs 8-byte alignment, so inner starts at offset 8 and not
    // at 4.
    Inner inner;
    static const char* GetTypeString() { return "Outer"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(count, "count");
        transfer.Transfer(inner, "inner");
    }
};

// A byte size of -1 means that the size depends on the data. It climbs from the Array node through
// values and inner to the root, while the sibling count keeps its 4 bytes.
TEST(TypeTreeBuilderTest, AnArrayMakesEveryAncestorVariable)
{
    Outer value;
    const TypeTree tree = BuildTypeTree(value, "Outer");
    ExpectTypeTree(tree, {
                             {"Base", "Outer", 0, 0, 0, -1, 0},
                             {"count", "int", 1, 1, 0, 4, 0},
                             {"inner", "Inner", 1, 2, 0, -1, 8},
                             {"values", "vector", 2, 3, 0, -1, 8},
                             {"Array", "Array", 3, 4, 0, -1, -1},
                             {"size", "int", 4, 5, 0, 4, -1},
                             {"data", "float", 4, 6, 0, 4, -1},
                         });
    // The array mark sits on the Array node, not on the vector node around it.
    EXPECT_EQ(tree.GetNode(4).isArray, 1);
    EXPECT_EQ(tree.GetNode(3).isArray, 0);
}

struct TwoNamedEntries
{
    NamedEntry first;
    NamedEntry second;
    static const char* GetTypeString() { return "TwoNamedEntries"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "left");
        transfer.Transfer(second, "right");
    }
};

// A string's characters can end off a boundary, so its Array node has 0x4000 and the nodes above
// it have 0x8000 up to the root. The Array's 0x1 passes on to size and data, but its 0x4000 does
// not.
TEST(TypeTreeBuilderTest, StringsAreAlignedAndOwnNamesStoredOnce)
{
    TwoNamedEntries value;
    const TypeTree tree = BuildTypeTree(value, "TwoNamedEntries");
    ExpectTypeTree(tree, {
                             {"Base", "TwoNamedEntries", 0, 0, 0x8000, -1, 0},
                             {"left", "NamedEntry", 1, 1, 0x8000, -1, 0},
                             {"name", "string", 2, 2, 0x8000, -1, 0},
                             {"Array", "Array", 3, 3, 0x4001, -1, -1},
                             {"size", "int", 4, 4, 0x1, 4, -1},
                             {"data", "char", 4, 5, 0x1, 1, -1},
                             {"value", "int", 2, 6, 0, 4, -2},
                             {"right", "NamedEntry", 1, 7, 0x8000, -1, -2},
                             {"name", "string", 2, 8, 0x8000, -1, -2},
                             {"Array", "Array", 3, 9, 0x4001, -1, -1},
                             {"size", "int", 4, 10, 0x1, 4, -1},
                             {"data", "char", 4, 11, 0x1, 1, -1},
                             {"value", "int", 2, 12, 0, 4, -2},
                         });
    // Type names before field names, each text once.
    const std::string buffer(tree.GetStringBuffer().begin(), tree.GetStringBuffer().end());
    // With their zeros the six names take 16 + 11 + 5 + 5 + 6 + 6 = 49 bytes.
    EXPECT_EQ(buffer, std::string("TwoNamedEntries\0NamedEntry\0left\0name\0value\0right\0", 49));
}

struct WithIgnoredField
{
    int32_t a = 0;
    int32_t hidden = 0;
    int32_t b = 0;
    static const char* GetTypeString() { return "WithIgnoredField"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(a, "a");
        transfer.Transfer(hidden, "hidden", kMetaIgnoredIndex);
        transfer.Transfer(b, "b");
    }
};

// GetNode takes a position, which counts every node, while index is the number stored in the node.
// With the option, hidden still has position 2 but index -1, so b is at position 3 with index 2.
TEST(TypeTreeBuilderTest, IgnoredNodesTakeNoNumberOnlyWithTheOption)
{
    WithIgnoredField value;
    const TypeTree numbered = BuildTypeTree(value, "WithIgnoredField");
    EXPECT_EQ(numbered.GetNode(2).index, 2);
    EXPECT_EQ(numbered.GetNode(3).index, 3);

    const TypeTree skipping = BuildTypeTree(value, "WithIgnoredField", kSkipIndexOfIgnoredNodes);
    EXPECT_EQ(skipping.GetNode(2).index, -1);
    EXPECT_EQ(skipping.GetNode(3).index, 2) << "the next node takes the number";
}

// An address in the object's range is recorded as its distance from the start, one in the script's
// range gets the top bit as well, and one outside both becomes -1.
TEST(TypeTreeBuilderTest, OffsetsAreRecordedOnlyInsideTheRanges)
{
    struct Script
    {
        float speed;
        int32_t lives;
    } script{};
    int32_t elsewhere = 0;
    BehaviourLayout behaviour;

    TypeTree tree;
    TypeTreeBuilder builder(tree);
    builder.SetObjectDataRange(&behaviour, sizeof(behaviour));
    builder.SetScriptDataRange(&script, sizeof(script));
    builder.BeginTransfer("Base", "Behaviour", &behaviour, 0);
    builder.Transfer(script.lives, "lives");
    builder.Transfer(elsewhere, "elsewhere");
    builder.Transfer(behaviour.m_Enabled, "m_Enabled");
    builder.EndTransfer();
    EXPECT_FALSE(builder.HasOpenNode());

    // lives and m_Enabled both lie 4 bytes into their range, so only the top bit tells them apart.
    // -1 has that bit set too and must be ruled out before a negative offset is taken for a script
    // offset.
    EXPECT_EQ(TypeTreeIterator(&tree, 1).ByteOffset(), static_cast<int32_t>(0x80000004u));
    EXPECT_EQ(TypeTreeIterator(&tree, 2).ByteOffset(), -1);
    EXPECT_EQ(TypeTreeIterator(&tree, 3).ByteOffset(), 4);
}

struct ImageLike
{
    uint32_t imageSize = 0;
    StreamingInfo streamData;
    static const char* GetTypeString() { return "ImageLike"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferTypelessData(imageSize, "image data");
        // In a tree build this call adds no node, since size and data come from the call above, so
        // a null pointer will do.
        transfer.TransferTypelessDataBytes(imageSize, nullptr);
        transfer.Transfer(streamData, "m_StreamData");
    }
};

// Typeless data has no separate Array node: the node itself carries the array mark and has size
// and data as direct children.
TEST(TypeTreeBuilderTest, TypelessDataAndStreamingInfoNodes)
{
    ImageLike value;
    const TypeTree tree = BuildTypeTree(value, "ImageLike");
    ExpectTypeTree(tree, {
                             {"Base", "ImageLike", 0, 0, 0x8000, -1, 0},
                             {"image data", "TypelessData", 1, 1, 0x4000, -1, -1},
                             {"size", "int", 2, 2, 0, 4, -1},
                             {"data", "UInt8", 2, 3, 0, 1, -1},
                             {"m_StreamData", "StreamingInfo", 1, 4, 0x8000, -1, -2},
                             {"offset", "unsigned int", 2, 5, 0, 4, -2},
                             {"size", "unsigned int", 2, 6, 0, 4, -2},
                             {"path", "string", 2, 7, 0x8000, -1, -2},
                             {"Array", "Array", 3, 8, 0x4001, -1, -1},
                             {"size", "int", 4, 9, 0x1, 4, -1},
                             {"data", "char", 4, 10, 0x1, 1, -1},
                         });
    EXPECT_EQ(tree.GetNode(1).isArray, 1);
}

// The vector's 0x1 passes down to the floats of the keyframe. A keyframe has a fixed size of 4 * 4
// = 16, but the number of keyframes makes the curve variable.
TEST(TypeTreeBuilderTest, AnimationCurveTree)
{
    Holder<AnimationCurve> value;
    const TypeTree tree = BuildTypeTree(value, "Holder");
    ExpectTypeTree(tree, {
                             {"Base", "Holder", 0, 0, 0, -1, 0},
                             {"value", "AnimationCurve", 1, 1, 0, -1, 0},
                             {"m_Curve", "vector", 2, 2, 0x1, -1, -2},
                             {"Array", "Array", 3, 3, 0x1, -1, -1},
                             {"size", "int", 4, 4, 0x1, 4, -1},
                             {"data", "Keyframe", 4, 5, 0x1, 16, -1},
                             {"time", "float", 5, 6, 0x1, 4, -1},
                             {"value", "float", 5, 7, 0x1, 4, -1},
                             {"inSlope", "float", 5, 8, 0x1, 4, -1},
                             {"outSlope", "float", 5, 9, 0x1, 4, -1},
                             {"m_PreInfinity", "int", 2, 10, 0x1, 4, -2},
                             {"m_PostInfinity", "int", 2, 11, 0x1, 4, -2},
                             {"m_RotationOrder", "int", 2, 12, 0x1, 4, -2},
                         });
    EXPECT_EQ(tree.GetNode(1).version, 2);
    EXPECT_EQ(tree.GetNode(5).version, 1);
}

// With fixed sizes throughout, the offsets add up: 0, 4, 4 + 16 = 20, 20 + 16 = 36, 36 + 4 = 40.
// The size 41 leaves out the padding that 0x4000 on flipped asks for, so stored glyphs that follow
// each other are 44 bytes apart.
TEST(TypeTreeBuilderTest, CharacterInfoTree)
{
    Holder<CharacterInfo> value;
    const TypeTree tree = BuildTypeTree(value, "Holder");
    ExpectTypeTree(tree, {
                             {"Base", "Holder", 0, 0, 0x8000, 41, 0},
                             {"value", "CharacterInfo", 1, 1, 0x8000, 41, 0},
                             {"index", "unsigned int", 2, 2, 0, 4, 0},
                             {"uv", "Rectf", 2, 3, 0, 16, 4},
                             {"x", "float", 3, 4, 0, 4, 4},
                             {"y", "float", 3, 5, 0, 4, 8},
                             {"width", "float", 3, 6, 0, 4, 12},
                             {"height", "float", 3, 7, 0, 4, 16},
                             {"vert", "Rectf", 2, 8, 0, 16, 20},
                             {"x", "float", 3, 9, 0, 4, 20},
                             {"y", "float", 3, 10, 0, 4, 24},
                             {"width", "float", 3, 11, 0, 4, 28},
                             {"height", "float", 3, 12, 0, 4, 32},
                             {"advance", "float", 2, 13, 0, 4, 36},
                             {"flipped", "bool", 2, 14, 0x4000, 1, 40},
                         });
    EXPECT_EQ(tree.GetNode(1).version, 2);
    EXPECT_EQ(tree.GetNode(3).version, 2);
}
}

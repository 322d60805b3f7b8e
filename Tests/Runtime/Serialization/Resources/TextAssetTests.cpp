/*
 * Checks how a text asset is registered, stored and read back. Most tests fill an asset, write it
 * as a stream and build its type tree, then read the bytes into a fresh asset. The same bytes go
 * through streamed and converting readers, in native and in swapped byte order. The tree has two
 * uses: it guides the byte swapper, and it tells the converting reader which layout was stored.
 * The expected results cover embedded zeros, padding, shared name storage, counts that cannot fit
 * and a layout with no path.
 */
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Strings/CommonStringTable.h"
#include "Runtime/Serialization/Resources/TextAsset.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeQueries.h"
#include "Tests/Runtime/Serialization/SerializedFileTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{

// Owns one text asset made through the class registry and deletes it at the end of the scope.
// Production needs the object model, which the fixture starts before a test body runs.
struct Asset
{
    Asset()
        : object(static_cast<TextAsset*>(
              ClassRegistry::Produce(TextAsset::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault)))
    {
    }
    ~Asset() { DeleteObjectImmediately(object); }
    TextAsset* operator->() { return object; }
    TextAsset& operator*() { return *object; }
    TextAsset* object;
};

class TextAssetTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureObjectModelStarted(); }
};

TEST_F(TextAssetTest, IsAConcreteNamedAsset)
{
    EXPECT_STREQ(ClassRegistry::ClassIDToName(TextAsset::kClassID), "TextAsset");
    EXPECT_TRUE(ClassRegistry::IsDerivedFrom(TextAsset::kClassID, NamedObject::kClassID));
    Asset asset;
    ASSERT_NE(asset.object, nullptr);
    EXPECT_EQ(asset->GetClassID(), TextAsset::kClassID);
    EXPECT_TRUE(asset->GetScript().empty());
    EXPECT_TRUE(asset->GetScriptTitle().empty());
    // The second asset is a temporary. Only addresses are compared, and they match because an
    // empty title is one shared string and not a member of each asset.
    EXPECT_EQ(&asset->GetScriptTitle(), &Asset()->GetScriptTitle()) << "one shared empty title";
    EXPECT_TRUE(asset->SetScript(CoreString("a,b")));
    EXPECT_EQ(asset->GetScript(), CoreString("a,b"));
    EXPECT_TRUE(asset->SetScriptText(CoreString("c")));
    EXPECT_EQ(asset->GetScript(), CoreString("c"));
}

TEST_F(TextAssetTest, LayoutAndStream)
{
    Asset asset;
    asset->SetName("A");
    // The explicit length keeps the zero byte and the two letters after it; taken as a plain C
    // string the script would end at "ab".
    asset->SetScriptText(CoreString("ab\0cd", 5));
    asset->SetPathName(CoreString("p"));
    // The script's length is not a multiple of 4: padding follows it before the path.
    EXPECT_EQ(WriteStreamed(*asset),
              (Bytes{1, 0, 0, 0, 'A', 0, 0, 0, 5, 0, 0, 0, 'a', 'b', 0, 'c', 'd', 0, 0, 0, 1, 0, 0, 0, 'p', 0, 0, 0}));
    TypeTree tree;
    GenerateTypeTree(*asset, tree, 0);
    // Each row starts with depth, name and type. The four nodes of m_Script carry the same flags
    // as those of the other strings plus 0x4000000.
    const std::vector<std::string> expected = {
        "0 Base TextAsset size=-1 index=0 flags=0x8000 version=1 array=0",
        "1 m_Name string size=-1 index=1 flags=0x8001 version=1 array=0",
        "2 Array Array size=-1 index=2 flags=0x4001 version=1 array=1",
        "3 size int size=4 index=3 flags=0x1 version=1 array=0",
        "3 data char size=1 index=4 flags=0x1 version=1 array=0",
        "1 m_Script string size=-1 index=5 flags=0x4008001 version=1 array=0",
        "2 Array Array size=-1 index=6 flags=0x4004001 version=1 array=1",
        "3 size int size=4 index=7 flags=0x4000001 version=1 array=0",
        "3 data char size=1 index=8 flags=0x4000001 version=1 array=0",
        "1 m_PathName string size=-1 index=9 flags=0x8001 version=1 array=0",
        "2 Array Array size=-1 index=10 flags=0x4001 version=1 array=1",
        "3 size int size=4 index=11 flags=0x1 version=1 array=0",
        "3 data char size=1 index=12 flags=0x1 version=1 array=0",
    };
    EXPECT_EQ(DescribeTree(tree), expected);
}

// Embedded zero bytes keep the script's full length through every reader.
TEST_F(TextAssetTest, ScriptBytesSurviveEveryReader)
{
    // The length is given because the text starts with a zero byte. The 13 bytes are 0, 1, "zero",
    // 0, "bytes" and 0xFF.
    const std::string script("\0\x01zero\0bytes\xff", 13);
    Asset written;
    written->SetName("binary");
    written->SetScriptText(CoreString(script.data(), script.size()));
    // This path has 17 characters, so three bytes of padding end the stream. The check on the end
    // position below counts on that number.
    written->SetPathName(CoreString("Assets/blob.bytes"));
    const Bytes bytes = WriteStreamed(*written);
    TypeTree tree;
    GenerateTypeTree(*written, tree, 0);
    // The tree tells the swapper where the counts are. Those are reversed, while single-byte
    // characters stay as they are, so both buffers have the same length.
    Bytes swapped = bytes;
    StreamByteSwapper(swapped).Swap(TypeTreeIterator(&tree, 0), 0);

    // Kinds 0 and 1 are the streamed readers for native and swapped bytes; 2 and 3 are the
    // converting reader for the same two buffers.
    for (int kind = 0; kind < 4; ++kind)
    {
        SCOPED_TRACE(kind);
        Asset read;
        uint64_t end = 0;
        if (kind == 0)
            end = ReadStreamed<StreamedReader>(*read, bytes);
        else if (kind == 1)
            end = ReadStreamed<SwappedStreamedReader>(*read, swapped, kSwapByteOrder);
        else if (kind == 2)
            end = ReadConvertingSlot(*read, tree, bytes);
        else
            end = ReadConvertingSlot(*read, tree, swapped, kSwapByteOrder);
        // The converting reader stops behind the last character it read, before the padding.
        EXPECT_EQ(end, kind < 2 ? bytes.size() : bytes.size() - 3);
        EXPECT_EQ(std::string(read->GetScript().data(), read->GetScript().size()), script);
        EXPECT_EQ(read->GetPathName(), CoreString("Assets/blob.bytes"));
        EXPECT_STREQ(read->GetName(), "binary");
    }
}

// A stored name read by every reader kind: a common name shares the common buffer's copy, a NUL
// ends the name, a count that cannot fit marks the stream corrupted and reads an empty name.
TEST_F(TextAssetTest, StoredNamesReadTheSameByEveryReader)
{
    // The stored count is kept apart from the stored bytes so that a row can claim more than it
    // holds. The last field says whether the name must point into the common string buffer, which
    // the empty name does too.
    struct Case
    {
        const char* name;
        std::string stored;
        int32_t storedCount;
        std::string expected;
        bool common;
    };
    const Case cases[] = {
        {"a name of its own", "Quest Board", 11, "Quest Board", false},
        {"a common name", "Transform", 9, "Transform", true},
        {"an embedded NUL", std::string("Left\0Right", 10), 10, "Left", false},
        {"an empty name", "", 0, "", true},
        {"a count past the object's end", "Lost", 4000, "", true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        Asset written;
        written->SetScriptText(CoreString("x"));
        Bytes bytes = WriteStreamed(*written);
        // The empty name's count and padding give way to the stored count and bytes.
        Bytes name(4);
        memcpy(name.data(), &test.storedCount, 4);
        name.insert(name.end(), test.stored.begin(), test.stored.end());
        // Rounds up to a multiple of 4 so that the script behind the name stays aligned: "Quest
        // Board" takes 4 + 11 = 15 bytes and becomes 16.
        name.resize((name.size() + 3) & ~size_t(3), 0);
        bytes.erase(bytes.begin(), bytes.begin() + 4);
        bytes.insert(bytes.begin(), name.begin(), name.end());
        TypeTree tree;
        GenerateTypeTree(*written, tree, 0);
        Bytes swapped = bytes;
        // The swapper would walk by the stored count, so the row with the false count keeps its
        // native bytes. Read in swapped order, 4000 (0x00000FA0) becomes 0xA00F0000, which cannot
        // fit either.
        if (test.storedCount == static_cast<int32_t>(test.stored.size()))
            StreamByteSwapper(swapped).Swap(TypeTreeIterator(&tree, 0), 0);

        for (int kind = 0; kind < 3; ++kind)
        {
            SCOPED_TRACE(kind);
            // The converting reader refuses a count past the end in its own way; the streamed
            // readers are what this case is about.
            if (kind == 2 && test.storedCount != static_cast<int32_t>(test.stored.size()))
                continue;
            // A new capture for each read keeps the message count to that one reader.
            ConsoleCapture console;
            Asset read;
            // The earlier name shows whether the reader really replaced it, above all where the
            // expected name is empty.
            read->SetName("Previous");
            if (kind == 0)
                ReadStreamed<StreamedReader>(*read, bytes);
            else if (kind == 1)
                ReadStreamed<SwappedStreamedReader>(*read, swapped, kSwapByteOrder);
            else
                ReadConvertingSlot(*read, tree, bytes);
            EXPECT_EQ(std::string(read->GetName()), test.expected);
            EXPECT_EQ(IsCommonStringPointer(read->GetName()), test.common);
            // Only the count of 4000 is above 100, so the message is expected once in that row and
            // not at all in the others.
            EXPECT_EQ(console.Count("is corrupted!"), test.storedCount > 100 ? 1 : 0) << console.Text();
        }
    }
}

// The tree is taken from the older layout, so the converting reader knows that no path was stored.
// Name and script are matched to their fields, and the path of the new asset stays empty.
TEST_F(TextAssetTest, AStoredLayoutWithoutAPathReadsAnEmptyPath)
{
    PathlessTextAsset old(MemoryLabel::BaseObject, kCreateObjectDefault);
    old.SetName("legacy");
    old.script = CoreString("x=1");
    TypeTree stored;
    GenerateTypeTree(old, stored, 0);
    const Bytes bytes = WriteStreamed(old);

    Asset read;
    ReadConvertingSlot(*read, stored, bytes);
    EXPECT_STREQ(read->GetName(), "legacy");
    EXPECT_EQ(read->GetScript(), CoreString("x=1"));
    EXPECT_TRUE(read->GetPathName().empty());
}
}

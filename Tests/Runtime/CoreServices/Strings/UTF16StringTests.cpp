/*
 * Checks when a UTF16String owns a heap block and how large that block is. UTF-8 text is converted
 * into an owned block, units given with a length are only viewed, and a copy of a view gets a
 * block of its own. The tests compare the block count of the label's allocator around each scope
 * to catch leaks and missing frees.
 */
#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Strings/UTF16String.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class UTF16StringTest : public ::testing::Test
{
protected:
    static BaseAllocator& Allocator() { return *GetMemoryLabelManager().GetAllocator(MemoryLabel::UTF16String); }
    static int32_t Blocks() { return Allocator().GetNumberOfAllocations(); }
    // An empty string has null data and length 0, which gives an empty range and so an empty
    // vector.
    static std::vector<uint16_t> Units(const UTF16String& text) { return {text.data, text.data + text.length}; }
};

TEST_F(UTF16StringTest, EmptyTextOwnsNothing)
{
    const int32_t before = Blocks();
    for (const char* text : {"", static_cast<const char*>(nullptr)})
    {
        UTF16String value(text);
        EXPECT_EQ(value.data, nullptr);
        EXPECT_EQ(value.length, 0);
        EXPECT_FALSE(value.owns);
    }
    EXPECT_EQ(Blocks(), before);
}

TEST_F(UTF16StringTest, Utf8TextIsConvertedIntoABlockOfTwoBytesPerInputByte)
{
    struct Case
    {
        const char* text;
        std::vector<uint16_t> units;
        size_t blockBytes;
    };
    // The block is sized by the input, not the result: the second text has 3 + 2 + 1 + 3 = 9 bytes
    // and gets 18, though its 6 units fill only 12. The four-byte sequence in the third becomes
    // one 0xFFFD, not a surrogate pair.
    const Case cases[] = {
        {"Play", {'P', 'l', 'a', 'y'}, 8},
        {"caf\xC3\xA9 \xE2\x82\xAC", {'c', 'a', 'f', 0xE9, ' ', 0x20AC}, 18},
        {"\xF0\x9F\x98\x80!", {0xFFFD, '!'}, 10},
        {"ok\xC0\xAF", {}, 8},         // malformed: nothing converted, the block is still owned
        {"ab\xE2\x82", {'a', 'b'}, 8}, // ends inside a sequence: what came before is kept
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const int32_t before = Blocks();
        {
            UTF16String value(c.text);
            EXPECT_TRUE(value.owns);
            EXPECT_EQ(Units(value), c.units);
            EXPECT_EQ(Allocator().GetPtrSize(value.data), c.blockBytes);
            EXPECT_EQ(Blocks(), before + 1);
        }
        EXPECT_EQ(Blocks(), before);
    }
}

TEST_F(UTF16StringTest, CopiesOwnTheirUnitsAndEmptySourcesGiveEmptyStrings)
{
    const uint16_t foreign[] = {'s', 'c', 'r', 'i', 'p', 't'};
    const int32_t before = Blocks();
    {
        UTF16String view(foreign, 6);
        EXPECT_FALSE(view.owns);
        EXPECT_EQ(Blocks(), before);

        UTF16String copy(view);
        EXPECT_TRUE(copy.owns);
        EXPECT_NE(copy.data, foreign);
        EXPECT_EQ(Units(copy), Units(view));
        // A copy is sized by its units, 6 * 2 = 12 bytes, unlike a converted text.
        EXPECT_EQ(Allocator().GetPtrSize(copy.data), 12u);

        UTF16String target("a long enough text");
        EXPECT_EQ(Blocks(), before + 2);
        target = copy; // the old block is freed, a new one made
        EXPECT_EQ(Blocks(), before + 2);
        EXPECT_EQ(Units(target), Units(view));
        const UTF16String& same = target; // assigned through an alias, as self-assignment happens in practice
        // Freeing the old block before copying would lose the text here, as source and target
        // share it.
        target = same;
        EXPECT_EQ(Units(target), Units(view));

        target = UTF16String("");
        EXPECT_EQ(target.data, nullptr);
        EXPECT_FALSE(target.owns);
        // Taking over an empty string frees the target's block, so only the one of copy is left.
        EXPECT_EQ(Blocks(), before + 1);
    }
    // Destroying the view left the foreign units alone.
    EXPECT_EQ(foreign[0], 's');
    EXPECT_EQ(Blocks(), before);
}
}

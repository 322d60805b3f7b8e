/*
 * Checks the two ways InternedString holds its text: a pointer into the common string table, which
 * takes no memory, or a heap block with a count that copies share. Most tests pass a recording
 * allocator's label, so they can tell from its requests and live blocks which way was taken and
 * whether the last release freed the block. Besides SetText, a value can take over a block that
 * NewText made and the caller filled, through AdoptText. The last test fills the count to its
 * limit.
 */
#include "Runtime/ObjectModel/Strings/CommonStringTable.h"
#include "Runtime/ObjectModel/Strings/InternedString.h"
#include "Tests/Support/RecordingAllocator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using kestrum::test::RecordingAllocator;

TEST(InternedStringTest, EveryCommonStringIsFoundInTheBuffer)
{
    RecordingAllocator allocator;
    int strings = 0;
    for (size_t offset = 0; offset < kCommonStringTableSize; ++strings)
    {
        const char* common = CommonStringTable + offset;
        // The copy lies at another address, so it can only be found by comparing text, not by its
        // pointer.
        const std::string copy(common);
        InternedString name;
        name.SetText(copy.c_str(), allocator.Label());
        EXPECT_EQ(name.GetText(), common) << "'" << copy << "'";
        EXPECT_TRUE(name.IsCommon());
        // A pointer into the buffer is kept as it is.
        InternedString direct;
        direct.SetText(common, allocator.Label());
        EXPECT_EQ(direct.GetText(), common);
        // Steps over the NUL to the next name. The empty string at the last byte moves the offset
        // by 1, which ends the loop.
        offset += copy.size() + 1;
    }
    EXPECT_EQ(strings, 100) << "99 names and the final empty string";
    EXPECT_TRUE(allocator.Requests().empty());
}

TEST(InternedStringTest, DefaultValuesAndEmptyTextsUseTheBuffersEmptyString)
{
    const char* empty = CommonStringTable + kCommonStringTableSize - 1;
    InternedString unset;
    EXPECT_EQ(unset.GetText(), empty);
    InternedString cleared;
    // Gives the value a text that is not common first, so the empty text has something to replace.
    cleared.SetText("Some longer name", MemoryLabel::String);
    cleared.SetText("", MemoryLabel::String);
    EXPECT_EQ(cleared.GetText(), empty);
    InternedString fromNull;
    fromNull.SetText(nullptr, MemoryLabel::String);
    EXPECT_EQ(fromNull.GetText(), empty);
    InternedString moved(std::move(cleared));
    EXPECT_EQ(moved.GetText(), empty);
    // A moved-from value holds null, not the empty string, so its text must not be read as a
    // string until it is set again.
    EXPECT_EQ(cleared.GetText(), nullptr);
}

TEST(InternedStringTest, OtherTextsLiveInALabelledBlockWithACountedHeader)
{
    RecordingAllocator allocator;
    InternedString name;
    name.SetText("Transform", allocator.Label());
    EXPECT_TRUE(name.IsCommon());
    EXPECT_TRUE(allocator.Requests().empty());

    name.SetText("HeroPortal", allocator.Label());
    EXPECT_STREQ(name.GetText(), "HeroPortal");
    EXPECT_FALSE(name.IsCommon());
    // The length is 4 + 10 + 1 = 15, in a single request.
    EXPECT_EQ(allocator.Requests(), std::vector<size_t>{15}) << "4 header bytes, 10 characters and the NUL";
    // The block is aligned to 16 bytes, so the text itself starts 4 bytes past such a boundary.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(name.GetText() - 4) % 16, 0u);
    uint32_t header = 0;
    memcpy(&header, name.GetText() - 4, 4);
    // The low 16 bits hold the count, 1 for a new block, and the label sits above them, so the
    // block can be freed without the caller naming its label.
    EXPECT_EQ(header, 1u | (static_cast<uint32_t>(ToInt(allocator.Label())) << 16));
}

TEST(InternedStringTest, SharedTextIsFreedWithItsLabelByTheLastRelease)
{
    RecordingAllocator allocator;
    {
        InternedString first;
        first.SetText("A name of its own", allocator.Label());
        InternedString second(first);
        InternedString third;
        // Assignment shares the block as copying does: three values, one request.
        third = second;
        EXPECT_EQ(second.GetText(), first.GetText());
        EXPECT_EQ(third.GetText(), first.GetText());
        EXPECT_EQ(first.GetSharerCount(), 3u);
        EXPECT_EQ(allocator.Requests().size(), 1u);

        // Two values leave in different ways, one by Release and one by taking a common text; each
        // lowers the count by one, from 3 to 1.
        first.Release();
        second.SetText("Transform", MemoryLabel::String);
        EXPECT_EQ(third.GetSharerCount(), 1u);
        EXPECT_STREQ(third.GetText(), "A name of its own");
        EXPECT_EQ(allocator.LiveBlocks(), 1u);

        const InternedString& same = third; // assigned through an alias, as self-assignment happens in practice
        // This value is the only sharer, so dropping the old text before taking the new one would
        // free the very block being assigned.
        third = same;
        EXPECT_STREQ(third.GetText(), "A name of its own");
        // The source lies in the value's own block, so it must still be readable when the new text
        // is made.
        third.SetText(third.GetText(), allocator.Label());
        EXPECT_STREQ(third.GetText(), "A name of its own");
    }
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

// Text made in place (a name read from a file): the block is kept when the text is not common, and
// freed for the common buffer's copy when it is; the text ends at its first NUL.
TEST(InternedStringTest, TextMadeInPlaceIsKeptOrShared)
{
    struct Case
    {
        const char* name;
        // What is written into the block, which may hold a NUL: the explicit length of 10 keeps
        // the bytes after "Left". The text field is what must be read back.
        std::string bytes;
        std::string text;
        bool common;
    };
    const Case cases[] = {
        {"a name of its own", "Quest Board", "Quest Board", false},
        {"a common name", "GameObject", "GameObject", true},
        {"a NUL ends the text", std::string("Left\0Right", 10), "Left", false},
        {"a NUL first gives the empty text", std::string("\0ab", 3), "", true},
        {"no bytes", "", "", true},
    };
    RecordingAllocator allocator;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        {
            InternedString name;
            name.SetText("Previous name", allocator.Label());
            // The size leaves out the final NUL, which NewText adds itself, so the memcpy may fill
            // all the bytes asked for.
            char* text = InternedString::NewText(test.bytes.size(), allocator.Label());
            ASSERT_NE(text, nullptr);
            memcpy(text, test.bytes.data(), test.bytes.size());
            EXPECT_EQ(text[test.bytes.size()], '\0') << "the block ends with a NUL";
            // From here the block belongs to the name. It is freed at once if its text is common,
            // so the pointer is not used again.
            name.AdoptText(text);
            EXPECT_EQ(std::string(name.GetText()), test.text);
            EXPECT_EQ(name.IsCommon(), test.common);
            EXPECT_EQ(allocator.LiveBlocks(), test.common ? 0u : 1u)
                << "the previous name and a common text's block go";
            if (!test.common)
            {
                EXPECT_EQ(name.GetSharerCount(), 1u);
                // An adopted block carries the same count as one made by SetText, so copies share
                // it.
                InternedString copy(name);
                EXPECT_EQ(copy.GetText(), name.GetText());
            }
        }
        EXPECT_EQ(allocator.LiveBlocks(), 0u);
    }
    InternedString none;
    none.SetText("Previous name", MemoryLabel::String);
    // Null is accepted and gives the common empty text.
    none.AdoptText(nullptr);
    EXPECT_STREQ(none.GetText(), "");
    EXPECT_TRUE(none.IsCommon());
}

// A copy of a block already shared by the most values its count can hold gets a block of its own:
// the count never wraps to 0, so no release frees a block that is still in use.
TEST(InternedStringTest, TheSharerCountNeverWraps)
{
    RecordingAllocator allocator;
    {
        std::vector<InternedString> sharers(1);
        sharers[0].SetText("A much shared name", allocator.Label());
        // Room for every push below: a vector that grows may copy its elements, and such copies
        // would take part in the count being tested.
        sharers.reserve(InternedString::kMaxSharers + 2);
        // Starts at 1 because the first element already counts as a sharer, so the loop ends
        // exactly at the limit.
        for (uint32_t i = 1; i < InternedString::kMaxSharers; ++i)
            sharers.push_back(sharers[0]);
        EXPECT_EQ(sharers[0].GetSharerCount(), InternedString::kMaxSharers);
        EXPECT_EQ(allocator.LiveBlocks(), 1u);

        // One sharer too many: the copy gets the same text in a second block with a count of 1,
        // and the full count stays as it was.
        sharers.push_back(sharers[0]);
        const InternedString& extra = sharers.back();
        EXPECT_NE(extra.GetText(), sharers[0].GetText());
        EXPECT_STREQ(extra.GetText(), "A much shared name");
        EXPECT_EQ(extra.GetSharerCount(), 1u);
        EXPECT_EQ(sharers[0].GetSharerCount(), InternedString::kMaxSharers);
        EXPECT_EQ(allocator.LiveBlocks(), 2u);

        // Releasing the extra copy leaves the saturated block alone.
        sharers.pop_back();
        EXPECT_EQ(allocator.LiveBlocks(), 1u);
        EXPECT_EQ(sharers[0].GetSharerCount(), InternedString::kMaxSharers);
        // Destroys all sharers but the first. The count comes down to exactly 1, so it still goes
        // down normally after it has been at its limit.
        sharers.resize(1);
        EXPECT_EQ(sharers[0].GetSharerCount(), 1u);
        EXPECT_STREQ(sharers[0].GetText(), "A much shared name");
    }
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}
}

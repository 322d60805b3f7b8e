/*
 * Pins down the memory behaviour of CoreString and its temporary variant: when text stays inside
 * the object, how blocks are sized and grown, who owns them, and how ordering and length limits
 * work. Most tests follow one path: note the live blocks or bytes of a label's allocator, let
 * strings live in an inner scope, then compare again, so that a leak or an extra allocation shows
 * as a difference. Differences are compared rather than totals, so blocks held elsewhere under the
 * same label do not matter.
 */
#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Memory/StackAllocator.h"
#include "Runtime/CoreServices/Memory/TLSAllocator.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/CoreServices/Strings/FreeTempBlock.h"
#include "Runtime/CoreServices/Strings/TempString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace
{
class CoreStringTest : public ::testing::Test
{
protected:
    static BaseAllocator& StringAllocator() { return *GetMemoryLabelManager().GetAllocator(MemoryLabel::String); }
    static int32_t StringBlocks() { return StringAllocator().GetNumberOfAllocations(); }

    // The heap block size of a long string (what was asked of the allocator); 0 when the text
    // lives inside the object.
    template<class S>
    static size_t BlockSize(const S& text)
    {
        // Text held in place lies within the object's own bytes, so an address range tells the two
        // forms apart. For other text the allocator is found from the address, which makes this
        // work for strings of any label.
        const char* begin = reinterpret_cast<const char*>(&text);
        if (text.c_str() >= begin && text.c_str() < begin + sizeof(text))
            return 0;
        return GetMemoryLabelManager().GetAllocatorContainingPtr(text.c_str())->GetPtrSize(text.c_str());
    }
};

TEST_F(CoreStringTest, CreationKeepsShortTextInPlaceAndRoundsBlocks)
{
    struct Case
    {
        size_t length;
        size_t block; // 0: in place
        size_t capacity;
    };
    // The blocks count the terminator and are rounded up to 16 bytes: 23 characters need 24 bytes
    // and get 32, which leaves a capacity of 31; 32 characters need 33 and get 48; 100 need 101
    // and get 112.
    const Case cases[] = {{0, 0, 22},   {1, 0, 22},   {22, 0, 22},    {23, 32, 31},
                          {31, 32, 31}, {32, 48, 47}, {100, 112, 111}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.length);
        const std::string text(c.length, 'x');
        const int32_t before = StringBlocks();
        {
            CoreString value(text.data(), text.size());
            EXPECT_EQ(value.size(), c.length);
            EXPECT_EQ(std::string(value.c_str()), text);
            EXPECT_EQ(value.c_str()[c.length], '\0');
            EXPECT_EQ(BlockSize(value), c.block);
            EXPECT_EQ(value.capacity(), c.capacity);
            EXPECT_EQ(StringBlocks() - before, c.block != 0 ? 1 : 0);

            // The last byte holds the short length, or has its top bit set in the long form.
            unsigned char last;
            // In-place text of 22 characters and its terminator take bytes 0 to 22, which leaves
            // byte 23 for the length. A short length is at most 22, so its top bit is clear and
            // cannot be mistaken for the long form.
            memcpy(&last, reinterpret_cast<const char*>(&value) + 23, 1);
            if (c.block == 0)
            {
                EXPECT_EQ(last, c.length);
            }
            else
                EXPECT_EQ(last & 0x80, 0x80);
        }
        EXPECT_EQ(StringBlocks(), before);
    }
}

TEST_F(CoreStringTest, AppendGrowsToTwiceTheCapacityOrTheNeededLength)
{
    struct Case
    {
        size_t initial;
        size_t appended;
        size_t block; // 0: still in place
        bool newBlock;
    };
    // The new capacity is the larger of twice the old one and the needed length, plus one byte for
    // the terminator, rounded up to 16. For 40 + 100 the needed 140 beats 2 * 47 = 94, and 141
    // bytes become 144.
    const Case cases[] = {
        {10, 12, 0, false},  // 22 still fits in place
        {22, 1, 48, true},   // twice 22 is 44, rounded up
        {0, 23, 48, true},   // 44 wins over 23
        {0, 60, 64, true},   // the needed length wins over 44
        {23, 8, 32, false},  // fills the 31 characters of a 32-byte block
        {23, 9, 64, true},   // twice 31 is 62, rounded up
        {40, 100, 144, true} // 140 needed, more than twice 47
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.initial) + "+" + std::to_string(c.appended));
        const std::string initial(c.initial, 'a');
        const std::string appended(c.appended, 'b');
        CoreString value(initial.data(), initial.size());
        const int32_t before = StringBlocks();
        // Kept only to compare addresses later; once the string has grown, the text behind it may
        // be freed.
        const char* oldText = value.c_str();
        value.Append(appended.data(), appended.size());
        EXPECT_EQ(std::string(value.c_str()), initial + appended);
        EXPECT_EQ(BlockSize(value), c.block);
        EXPECT_EQ(value.c_str() != oldText, c.newBlock);
        // A grown long string gives its old block back.
        EXPECT_EQ(StringBlocks() - before, c.newBlock && c.initial <= 22 ? 1 : 0);
    }
}

TEST_F(CoreStringTest, AppendingFromItselfReadsTheOldText)
{
    CoreString value("0123456789");
    // The first append gives 20 characters, still in place. The second needs 40, so the text moves
    // to a block while the source still points at the old place; releasing or overwriting that too
    // early would spoil the copy.
    value.Append(value.c_str(), value.size());
    value.Append(value.c_str(), value.size());
    EXPECT_STREQ(value.c_str(), "0123456789012345678901234567890123456789");
    // The source is the tail of the string's own buffer, so it must be read before it is
    // overwritten or cut off.
    value.assign(value.c_str() + 30, 10);
    EXPECT_STREQ(value.c_str(), "0123456789");
}

TEST_F(CoreStringTest, CopiesOfShortTextNeverAllocate)
{
    const CoreString name("Main Camera");
    const int32_t before = StringBlocks();
    CoreString copy(name);
    CoreString assigned;
    assigned = name;
    CoreString moved(std::move(copy));
    EXPECT_EQ(StringBlocks(), before);
    EXPECT_STREQ(assigned.c_str(), "Main Camera");
    EXPECT_STREQ(moved.c_str(), "Main Camera");
}

TEST_F(CoreStringTest, CopiesOfLongTextOwnTheirBlock)
{
    const CoreString original("a text that is longer than twenty-two bytes");
    const int32_t before = StringBlocks();
    {
        CoreString copy(original);
        EXPECT_NE(copy.c_str(), original.c_str());
        EXPECT_TRUE(copy == original);
        EXPECT_EQ(StringBlocks(), before + 1);
        // A move hands the block over: the count stays the same and the source, read on purpose
        // below, is left empty.
        CoreString moved(std::move(copy));
        EXPECT_TRUE(copy.empty());
        EXPECT_EQ(StringBlocks(), before + 1);
        // Assigning a short text reuses the long block.
        moved = "short";
        EXPECT_STREQ(moved.c_str(), "short");
        EXPECT_EQ(StringBlocks(), before + 1);
    }
    EXPECT_EQ(StringBlocks(), before);
}

TEST_F(CoreStringTest, LengthsBeyondTheLargestThrowTheLengthError)
{
    const char byte = 'x';
    // The source holds a single byte, so the length has to be refused before anything is read from
    // it.
    EXPECT_THROW(CoreString(&byte, CoreString::kMaxLength + 1), std::length_error);
    CoreString value("abc");
    // The appended length alone is within the limit; the sum is not: 3 + kMaxLength - 2 is
    // kMaxLength + 1. The failed call must leave the text as it was.
    EXPECT_THROW(value.Append(&byte, CoreString::kMaxLength - 2), std::length_error);
    EXPECT_STREQ(value.c_str(), "abc");
    EXPECT_THROW(value.assign(&byte, CoreString::kMaxLength + 1), std::length_error);
}

TEST_F(CoreStringTest, CompareOrdersBytewiseAndShorterFirst)
{
    struct Case
    {
        const char* left;
        const char* right;
        int sign;
    };
    // The last case needs bytes compared as unsigned: 0xC3 is above 'z' (0x7A), but would be
    // negative as a signed char.
    const Case cases[] = {{"abc", "abc", 0}, {"abc", "abd", -1}, {"abd", "abc", 1}, {"ab", "abc", -1},
                          {"abc", "ab", 1},  {"", "", 0},        {"", "a", -1},     {"\xC3\xA9", "z", 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.left) + " vs " + c.right);
        const int result = CoreString(c.left).compare(c.right);
        // Reduces the result to -1, 0 or 1, since only its sign is compared, not its size.
        EXPECT_EQ((result > 0) - (result < 0), c.sign);
    }
    const CoreString value("GameObject");
    EXPECT_EQ(value.compare(4, 6, "Object"), 0);
    // A count past the end is cut to what is left, here 6 characters after position 4. Position 10
    // equals the size and gives an empty range; 11 lies beyond it and throws.
    EXPECT_EQ(value.compare(4, 100, "Object"), 0);
    EXPECT_EQ(value.compare(10, 1, ""), 0);
    EXPECT_THROW(value.compare(11, 1, ""), std::out_of_range);
}

TEST_F(CoreStringTest, TempStringBlocksComeFromTheThreadsTemporaryStack)
{
    BaseAllocator* temp = GetMemoryLabelManager().GetAllocator(MemoryLabel::TempAlloc);
    const size_t usedBefore = temp->GetAllocatedMemorySize();
    {
        TempString path("/a/temporary/path/longer/than/the/short/form");
        EXPECT_TRUE(temp->Contains(path.c_str()));
        path.Append("/file.txt");
        // The text must still be in the temporary allocator after growing; a block from another
        // label would fail here.
        EXPECT_TRUE(temp->Contains(path.c_str()));
        EXPECT_STREQ(path.c_str(), "/a/temporary/path/longer/than/the/short/form/file.txt");
    }
    EXPECT_EQ(temp->GetAllocatedMemorySize(), usedBefore);
}

TEST_F(CoreStringTest, FreeTempBlockFreesAndClearsTheSlot)
{
    BaseAllocator* temp = GetMemoryLabelManager().GetAllocator(MemoryLabel::TempAlloc);
    const size_t usedBefore = temp->GetAllocatedMemorySize();
    {
        // The cleanup attribute calls FreeTempBlock when the scope ends and passes the address of
        // the variable, not its value. That is why the function works on a slot and can clear it.
        char* buffer __attribute__((cleanup(FreeTempBlock))) =
            static_cast<char*>(AllocateWithLabel(256, 16, MemoryLabel::TempAlloc, 0, __FILE__, __LINE__));
        memset(buffer, 1, 256);
        // Proves that the block was counted at all; without this the equality after the scope
        // would say nothing.
        EXPECT_GT(temp->GetAllocatedMemorySize(), usedBefore);
    }
    EXPECT_EQ(temp->GetAllocatedMemorySize(), usedBefore);

    void* slot = AllocateWithLabel(64, 16, MemoryLabel::TempAlloc, 0, __FILE__, __LINE__);
    FreeTempBlock(&slot);
    EXPECT_EQ(slot, nullptr);
    FreeTempBlock(&slot); // a cleared slot is ignored
    FreeTempBlock(nullptr);
    EXPECT_EQ(temp->GetAllocatedMemorySize(), usedBefore);
}

#ifndef NDEBUG
// The assertions are expected in debug builds only, so the test is left out when NDEBUG is
// defined.
TEST_F(CoreStringTest, ReadingPastTheTerminatorStopsDebugBuilds)
{
    // This style starts the test program afresh for each death test instead of only forking, so
    // threads already running in this process do not disturb the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const CoreString text("abc");
    // Reading through a const string may reach the terminator at index 3, the size. The writable
    // access below stops one earlier, since overwriting the terminator would leave the text
    // unterminated.
    EXPECT_EQ(text[3], '\0');
    EXPECT_DEATH((void)text[4], "assertion failed: index <= size\\(\\)");
    CoreString writable("abc");
    EXPECT_DEATH(writable[3] = 'x', "assertion failed: index < size\\(\\)");
}
#endif
}

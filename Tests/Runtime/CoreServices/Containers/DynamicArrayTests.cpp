/*
 * Pins down how dynamic_array grows, when it owns its buffer and which requests it refuses.
 * Capacity and contents are checked beside the allocator's own figures: Blocks() read before and
 * after a step tells whether that step took or returned a block. Growth by push_back doubles the
 * capacity, while reserve, assign and resize_uninitialized go to exactly the count asked for, and
 * the tests keep the two apart. Borrowed buffers are followed until growth replaces them with an
 * owned copy.
 */
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace
{
// Texture is served by "ALLOC_GFX", which little else uses in these tests.
constexpr MemoryLabel kLabel = MemoryLabel::Texture;

class DynamicArrayTest : public ::testing::Test
{
protected:
    static BaseAllocator& Allocator() { return *GetMemoryLabelManager().GetAllocator(kLabel); }
    // Counts the blocks of all users of this allocator, so tests compare it with an earlier
    // reading and not with a fixed number.
    static int32_t Blocks() { return Allocator().GetNumberOfAllocations(); }

    template<class T>
    static std::vector<T> Elements(const dynamic_array<T>& array)
    {
        return {array.begin(), array.end()};
    }
};

TEST_F(DynamicArrayTest, EmptyArrayHasNoBuffer)
{
    dynamic_array<int32_t> array(kLabel);
    EXPECT_EQ(array.data(), nullptr);
    EXPECT_EQ(array.size(), 0u);
    EXPECT_EQ(array.capacity(), 0u);
    EXPECT_TRUE(array.owns_data());
    EXPECT_EQ(sizeof(array), 32u);
}

TEST_F(DynamicArrayTest, PushBackDoublesFromOne)
{
    dynamic_array<int64_t> array(kLabel);
    std::vector<size_t> capacities;
    for (int64_t i = 0; i < 9; ++i)
    {
        array.push_back(i * 10);
        capacities.push_back(array.capacity());
    }
    // The buffer is replaced only when size equals capacity, so pushes 1, 2, 3, 5 and 9 reallocate
    // and the others do not.
    EXPECT_EQ(capacities, (std::vector<size_t>{1, 2, 4, 4, 8, 8, 8, 8, 16}));
    EXPECT_EQ(Elements(array), (std::vector<int64_t>{0, 10, 20, 30, 40, 50, 60, 70, 80}));
    EXPECT_EQ(Allocator().GetPtrSize(array.data()), 16 * sizeof(int64_t));
    // Pushing an element of the array itself copies it before the buffer moves.
    array.push_back(array[8]);
    EXPECT_EQ(array.back(), 80);
    // The overload without an argument returns a reference to the new last element, which is
    // written here.
    array.push_back() = 7;
    EXPECT_EQ(array.size(), 11u);
    EXPECT_EQ(array.back(), 7);
}

TEST_F(DynamicArrayTest, ReserveAssignAndResizeGiveExactCapacity)
{
    dynamic_array<int32_t> array(kLabel);
    array.reserve(5);
    EXPECT_EQ(array.capacity(), 5u);
    array.reserve(3); // never shrinks
    EXPECT_EQ(array.capacity(), 5u);

    const int32_t values[] = {1, 2, 3, 4, 5, 6, 7};
    // Seven elements do not fit in five, and the capacity becomes 7, not the 10 that doubling
    // would give.
    array.assign(values, values + 7);
    EXPECT_EQ(array.capacity(), 7u);
    EXPECT_EQ(Elements(array), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));

    // Growing keeps the seven old elements but leaves indices 7 to 10 without a defined value.
    array.resize_uninitialized(11);
    EXPECT_EQ(array.capacity(), 11u);
    EXPECT_EQ(array.size(), 11u);
    EXPECT_EQ(Elements(array).front(), 1);
    EXPECT_EQ(array[6], 7);

    // Source and destination overlap in one buffer: elements 2 and 3 move to 0 and 1. Freeing or
    // overwriting the source first would lose them.
    array.assign(array.data() + 2, array.data() + 4); // a range of its own
    EXPECT_EQ(Elements(array), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(array.capacity(), 11u);
    EXPECT_EQ(Allocator().GetPtrSize(array.data()), 11 * sizeof(int32_t));
}

TEST_F(DynamicArrayTest, ForeignBufferIsCopiedOnGrowthAndNeverFreed)
{
    int32_t foreign[10];
    for (int32_t i = 0; i < 10; ++i)
        foreign[i] = i;
    const int32_t before = Blocks();
    {
        dynamic_array<int32_t> array(kLabel);
        array.assign_external(foreign, 10);
        EXPECT_FALSE(array.owns_data());
        EXPECT_EQ(array.capacity(), 10u);
        array[3] = 33; // the foreign elements are the array's elements
        EXPECT_EQ(foreign[3], 33);

        // The borrowed buffer counts as full at 10 of 10, so this push has to grow: it doubles to
        // 20 and copies into a block of the array's own.
        array.push_back(10);
        EXPECT_TRUE(array.owns_data());
        EXPECT_EQ(array.capacity(), 20u);
        EXPECT_NE(array.data(), foreign);
        EXPECT_EQ(Elements(array), (std::vector<int32_t>{0, 1, 2, 33, 4, 5, 6, 7, 8, 9, 10}));
        EXPECT_EQ(Blocks(), before + 1);
        // Written after the copy, so foreign[0] still being 0 below proves that the two buffers
        // are separate.
        array[0] = -1;
    }
    EXPECT_EQ(Blocks(), before);
    EXPECT_EQ(std::vector<int32_t>(foreign, foreign + 10), (std::vector<int32_t>{0, 1, 2, 33, 4, 5, 6, 7, 8, 9}));

    // Resizing and reserving copy a foreign buffer the same way.
    dynamic_array<int32_t> resized(kLabel);
    resized.assign_external(foreign, 10);
    // Takes exactly 12, where a push would have doubled to 20.
    resized.resize_uninitialized(12);
    EXPECT_TRUE(resized.owns_data());
    EXPECT_EQ(resized.capacity(), 12u);
    EXPECT_EQ(resized[9], 9);
}

TEST_F(DynamicArrayTest, CopiesOwnTheirBufferWithTheSameLabel)
{
    dynamic_array<int16_t> original(kLabel);
    for (int16_t i = 0; i < 5; ++i)
        original.push_back(i);
    const int32_t before = Blocks();
    dynamic_array<int16_t> copy(original);
    EXPECT_EQ(Blocks(), before + 1);
    EXPECT_EQ(copy.get_memory_label(), kLabel);
    // Five pushes left the original with capacity 8; the copy allocates only for its 5 elements.
    EXPECT_EQ(copy.capacity(), 5u);
    EXPECT_EQ(Elements(copy), Elements(original));
    dynamic_array<int16_t> moved(std::move(copy));
    // The move hands over the block itself: the source is left without a buffer and the block
    // count does not change.
    EXPECT_EQ(copy.data(), nullptr);
    EXPECT_EQ(Blocks(), before + 1);
}

TEST_F(DynamicArrayTest, EmptyInsertsAndErasesNeedNoBuffer)
{
    // Nothing moves, so an array without a buffer must not hand its null data to memmove.
    dynamic_array<int32_t> array(kLabel);
    EXPECT_EQ(array.insert_uninitialized(0, 0), array.data());
    EXPECT_EQ(array.erase(array.begin(), array.end()), array.end());
    EXPECT_EQ(array.size(), 0u);
    EXPECT_EQ(array.data(), nullptr);
}

TEST_F(DynamicArrayTest, SortedInsertAddsOnlyMissingValues)
{
    struct Case
    {
        std::vector<int32_t> initial;
        int32_t value;
        // Index of the value after the call, whether it was found or inserted: 6 goes to index 2
        // of {1, 5, 9}, and 9 is found there.
        size_t position;
        bool inserted;
        std::vector<int32_t> after;
    };
    const Case cases[] = {
        {{1, 5, 9}, 5, 1, false, {1, 5, 9}},   {{1, 5, 9}, 0, 0, true, {0, 1, 5, 9}},
        {{1, 5, 9}, 6, 2, true, {1, 5, 6, 9}}, {{1, 5, 9}, 10, 3, true, {1, 5, 9, 10}},
        {{1, 5, 9}, 9, 2, false, {1, 5, 9}},   {{}, 4, 0, true, {4}},
        {{-7, -3}, -5, 1, true, {-7, -5, -3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        dynamic_array<int32_t> array(kLabel);
        array.assign(c.initial.data(), c.initial.data() + c.initial.size());
        const std::pair<size_t, bool> result = insert_sorted_unique(array, c.value);
        EXPECT_EQ(result.first, c.position);
        EXPECT_EQ(result.second, c.inserted);
        EXPECT_EQ(Elements(array), c.after);
    }
}

TEST_F(DynamicArrayTest, RefusedRequestsThrowAndLeaveTheArrayAsItWas)
{
    dynamic_array<int32_t> array(kLabel);
    array.push_back(1);
    const int32_t blocks = Blocks();
    // On a 64-bit build this is 2^64 - 4 bytes, which still fits in size_t, so a check for a
    // wrapped product alone would let it through.
    EXPECT_THROW(array.reserve(SIZE_MAX / sizeof(int32_t)), std::length_error);
    // With one element, position 1 is the end and still valid; 2 is the first one refused.
    EXPECT_THROW(array.insert_uninitialized(2, 1), std::out_of_range);
    // The position is valid here, so it is the count that is refused.
    EXPECT_THROW(array.insert_uninitialized(1, SIZE_MAX / 2), std::length_error);
    EXPECT_EQ(Elements(array), std::vector<int32_t>({1}));
    EXPECT_EQ(array.capacity(), 1u);
    EXPECT_EQ(Blocks(), blocks);
}

#ifndef NDEBUG
TEST_F(DynamicArrayTest, IndexAndEndPreconditionsStopDebugBuilds)
{
    // This style runs the test again from its start in a new process for each death check, so the
    // array is rebuilt there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    dynamic_array<int32_t> array(kLabel);
    array.push_back(7);
    EXPECT_DEATH(array[1] = 0, "assertion failed: index < m_Size");
    // The message is matched as a regular expression, hence the escaped parentheses. First equals
    // end() here, so only last is out of range.
    EXPECT_DEATH(array.erase(array.begin() + 1, array.begin() + 2), "assertion failed: begin\\(\\) <= first");
    array.clear();
    EXPECT_DEATH(array.back() = 0, "assertion failed: m_Size != 0");
}
#endif
}

TEST_F(DynamicArrayTest, ByteReserveOfABorrowedBufferTakesOwnershipOfExactlyTheCount)
{
    uint8_t foreign[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    dynamic_array<uint8_t> bytes(kLabel);
    bytes.assign_external(foreign, 4);
    bytes.reserve(4); // not above the capacity: still borrowed
    EXPECT_FALSE(bytes.owns_data());
    EXPECT_EQ(bytes.data(), foreign);

    const int32_t before = Blocks();
    // The capacity is 13 even for single bytes, with no rounding up, and only the 4 borrowed
    // elements are copied, not all 8 of the source.
    bytes.reserve(13);
    EXPECT_TRUE(bytes.owns_data());
    EXPECT_EQ(bytes.capacity(), 13u);
    EXPECT_NE(bytes.data(), foreign);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(Blocks(), before + 1);
    bytes[0] = 99;
    EXPECT_EQ(foreign[0], 1); // the borrowed buffer is left untouched
}

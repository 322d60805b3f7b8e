/*
 * Checks the arithmetic that divides work among jobs: how many slices a number of items gets,
 * where each slice starts, and how objects of uneven size fill blocks of fixed capacity. Slice
 * counts depend on the workers, so those tests make a ScopedJobQueue first, while SplitRange and
 * FillJobBlocks run without one. Expected ranges are tables of start and count pairs that go
 * through ExpectSlices.
 */
#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Jobs/JobRanges.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using kestrum::test::ScopedJobQueue;

TEST(JobRanges, SliceCountFollowsTheWorkersTheItemsAndTheCap)
{
    const struct
    {
        // Workers are processors minus one. With 9 processors, 2 x 8 + 2 = 18 is capped at 16;
        // with 8 items and a minimum of 7, ceil(8 / 7) = 2 decides. Zero items give 0 slices with
        // workers, but 1 without.
        int processors;
        int64_t count, minimumSliceSize;
        int expected;
    } rows[] = {
        {1, 1000, 1, 1},                 // no workers: one slice, whatever the count
        {1, 0, 1, 1},     {5, 10, 3, 4}, // min(2 x 4 + 2, ceil(10 / 3), 16)
        {4, 1000, 1, 8},                 // 2 x 3 + 2
        {9, 1000, 1, 16},                // capped
        {4, 0, 1, 0},     {4, 7, 7, 1},  {4, 8, 7, 2},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.processors << " processors, " << row.count << " items, minimum "
                                        << row.minimumSliceSize);
        ScopedJobQueue queue(row.processors);
        EXPECT_EQ(GetJobSliceCount(row.count, row.minimumSliceSize), row.expected);
    }
}

struct Slices
{
    int64_t count;
    // The number asked for; the size of expected is the number made, which can be smaller.
    int sliceCount;
    std::vector<std::pair<int64_t, int64_t>> expected; // {start, count}
};

void ExpectSlices(const JobRange* ranges, int made, const std::vector<std::pair<int64_t, int64_t>>& expected)
{
    // Stops the helper on a mismatch, so the loop cannot read past expected.
    ASSERT_EQ(made, static_cast<int>(expected.size()));
    for (int i = 0; i < made; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(ranges[i].start, expected[static_cast<size_t>(i)].first);
        EXPECT_EQ(ranges[i].count, expected[static_cast<size_t>(i)].second);
        // Each slice carries the number made, not the number asked for: 9 items in 4 slices store
        // 3.
        EXPECT_EQ(ranges[i].totalSlices, made);
    }
}

TEST(JobRanges, SplitRangeCutsEqualSlicesWithTheRemainderLast)
{
    // The slice size is the count divided by the slices, rounded up: 10 in 4 gives 3, so the last
    // slice keeps 1. 5 in 16 gives size 1 and five slices.
    const Slices rows[] = {
        {0, 4, {}},
        {10, 4, {{0, 3}, {3, 3}, {6, 3}, {9, 1}}},
        {10, 3, {{0, 4}, {4, 4}, {8, 2}}},
        {9, 4, {{0, 3}, {3, 3}, {6, 3}}}, // fewer slices than asked: three of three cover it
        {5, 16, {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        {7, 1, {{0, 7}}},
    };
    for (const Slices& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.count << " items in " << row.sliceCount);
        JobRange ranges[kMaxJobSlices];
        ExpectSlices(ranges, SplitRange(ranges, row.count, row.sliceCount), row.expected);
    }
}

TEST(JobRanges, SplitJobRangeOfTenItemsOverFourWorkers)
{
    ScopedJobQueue queue(5);
    ASSERT_EQ(GetJobQueueThreadCount(), 4);
    JobRange ranges[kMaxJobSlices];
    // Four workers allow min(10, ceil(10 / 3), 16) = 4 slices of up to 3 items.
    ExpectSlices(ranges, SplitJobRange(ranges, 10, 3), {{0, 3}, {3, 3}, {6, 3}, {9, 1}});
    EXPECT_EQ(SplitJobRange(ranges, 0, 3), 0);
}

TEST(JobRanges, FillJobBlocksSpreadsObjectsOverBlocksOfFixedCapacity)
{
    JobBlockState state(4);
    dynamic_array<JobBlockEntry> entries;
    dynamic_array<int> owners;
    const struct
    {
        int items;
        // The state carries over between calls. Object 1 puts 1 item in the last place of block 0,
        // 4 in block 1 and 1 in block 2, hence three entries; object 3 then joins block 2.
        int firstEntry, entryCount;
    } objects[] = {{3, 0, 1}, {6, 1, 3}, {0, 4, 0}, {1, 4, 1}};
    for (const auto& object : objects)
    {
        const JobBlock made = FillJobBlocks(state, object.items, entries, owners);
        EXPECT_EQ(made.firstEntry, object.firstEntry);
        EXPECT_EQ(made.entryCount, object.entryCount);
    }
    // The first number counts within the object, so object 1 continues at 0, 1 and 5.
    const std::vector<std::pair<int, int>> expectedEntries = {{0, 3}, {0, 1}, {1, 4}, {5, 1}, {0, 1}};
    // Runs parallel to the entries. Object 2 has no items and so no entry, but it still uses up an
    // index.
    const std::vector<int> expectedOwners = {0, 1, 1, 1, 3};
    ASSERT_EQ(entries.size(), expectedEntries.size());
    for (size_t i = 0; i < entries.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].firstItem, expectedEntries[i].first);
        EXPECT_EQ(entries[i].itemCount, expectedEntries[i].second);
        EXPECT_EQ(owners[i], expectedOwners[i]);
    }
    // Blocks of 4 items: {3 + 1}, {4}, {1 + 1} with room left.
    const std::vector<std::pair<int, int>> expectedBlocks = {{0, 2}, {2, 1}, {3, 2}};
    ASSERT_EQ(state.blocks.size(), expectedBlocks.size());
    for (size_t i = 0; i < state.blocks.size(); ++i)
    {
        EXPECT_EQ(state.blocks[i].firstEntry, expectedBlocks[i].first);
        EXPECT_EQ(state.blocks[i].entryCount, expectedBlocks[i].second);
    }
    EXPECT_EQ(state.itemsInBlock, 2);
    EXPECT_EQ(state.objectIndex, 4);
}
}

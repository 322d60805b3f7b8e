/*
 * Sorts forward pass items and plain ints with the parallel sort and checks them against
 * std::stable_sort or std::is_sorted. Whether a test creates a ScopedJobQueue decides if the sort
 * may hand parts to worker jobs or must finish inside the call. With a queue, a test waits on the
 * sort's fence before it reads the data, because jobs may still be writing to it. The random
 * generators have fixed seeds, so a failing round can be repeated.
 */
#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/Rendering/RenderLoops/ForwardPassOrder.h"
#include "Runtime/Rendering/RenderLoops/ParallelIntroSort.h"
#include "Runtime/Rendering/RenderLoops/RenderObjectList.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace kestrum::test;

namespace
{
// Objects with few distinct keys, so that most comparisons go deep into the order.
std::vector<RenderObjectData> RandomObjects(std::mt19937& random, size_t count)
{
    std::vector<RenderObjectData> objects(count);
    std::uniform_int_distribution<int> small(0, 3);
    std::uniform_real_distribution<float> distance(-50.0f, 0.0f);
    for (RenderObjectData& object : objects)
    {
        // Fields not drawn below are equal in all objects, so they cannot decide a comparison.
        object = {};
        object.sortingKey = static_cast<uint32_t>(small(random));
        object.queue = static_cast<int16_t>(2000 + small(random));
        object.lightmapIndices = static_cast<uint32_t>(small(random));
        object.staticBatchKey = small(random);
        object.materialIndex = static_cast<uint16_t>(small(random));
        object.secondarySortOrder = static_cast<uint16_t>(small(random));
        // About one object in four gets exactly -1, because two draws from the continuous range
        // would hardly ever tie.
        object.sortDistance = small(random) == 0 ? -1.0f : distance(random);
    }
    return objects;
}

// Each object yields one or two items, in shuffled order. Object 7 with two passes gives index 7
// twice, once with key 0 | kFirstPassBit and once with key 1.
std::vector<ForwardPassItem> ItemsFor(std::mt19937& random, size_t objectCount)
{
    std::vector<ForwardPassItem> items;
    for (size_t i = 0; i < objectCount; ++i)
    {
        const uint32_t passes = 1 + static_cast<uint32_t>(random() % 2);
        for (uint32_t p = 0; p < passes; ++p)
            items.push_back(
                ForwardPassItem{nullptr, static_cast<int32_t>(i), p | (p == 0 ? ForwardPassItem::kFirstPassBit : 0)});
    }
    std::shuffle(items.begin(), items.end(), random);
    return items;
}

// Lists of different length are unequal, as both ends are passed to std::equal. The item's first
// member is left out, being null in all items made here.
bool SameItems(const std::vector<ForwardPassItem>& a, const std::vector<ForwardPassItem>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ForwardPassItem& x, const ForwardPassItem& y) {
        return x.objectIndex == y.objectIndex && x.key == y.key;
    });
}

TEST(ParallelIntroSortConcurrency, SortsLikeAStableSortWithWorkerJobs)
{
    EnsureMemoryManagerStarted();
    ScopedJobQueue queue(5);
    std::mt19937 random(77);
    for (int round = 0; round < 12; ++round)
    {
        SCOPED_TRACE(round);
        // Rounds 0 and 1 give 40 to 80 items, around the 64 where sub-jobs begin. Later rounds
        // cycle through 3333, 10000 and 5000 objects.
        const size_t objectCount = round < 2 ? 40 : 10000 / (1 + round % 3);
        const std::vector<RenderObjectData> objects = RandomObjects(random, objectCount);
        std::vector<ForwardPassItem> items = ItemsFor(random, objectCount);
        std::vector<ForwardPassItem> expected = items;
        // The order changes every round and the flag every two, so four rounds in a row cover all
        // four combinations.
        const bool opaque = round % 2 == 0;
        const bool flag = round % 4 < 2;
        if (opaque)
            std::stable_sort(expected.begin(), expected.end(), [&](const ForwardPassItem& a, const ForwardPassItem& b) {
                return CompareForwardOpaqueItems(objects.data(), flag, a, b);
            });
        else
            std::stable_sort(expected.begin(), expected.end(), [&](const ForwardPassItem& a, const ForwardPassItem& b) {
                return CompareForwardTransparentItems(objects.data(), flag, a, b);
            });

        JobFence fence;
        if (opaque)
            SortForwardOpaqueItems(objects.data(), flag, items.data(), items.size(), fence);
        else
            SortForwardTransparentItems(objects.data(), flag, items.data(), items.size(), fence);
        SyncFence(fence);
        // Items that compare equal keep their shuffled order in expected, so the match must be
        // exact, not merely sorted.
        EXPECT_TRUE(SameItems(items, expected));
    }
}

TEST(ParallelIntroSortConcurrency, ManySmallSortsAtOnceFreeTheirRecordsAfterTheirSubJobs)
{
    EnsureMemoryManagerStarted();
    ScopedJobQueue queue(5);
    std::mt19937 random(3);
    std::vector<std::vector<int>> lists(16);
    // Sized once up front, so no fence moves while its sort is running.
    std::vector<JobFence> fences(lists.size());
    for (size_t i = 0; i < lists.size(); ++i)
    {
        lists[i].resize(600 + i * 37);
        for (int& value : lists[i])
            value = static_cast<int>(random() % 1000);
        // All 16 sorts, of 600 to 1155 values, are started before the first wait, so their jobs
        // can overlap.
        ParallelIntroSort(lists[i].data(), lists[i].size(), std::less<int>(), fences[i]);
    }
    for (size_t i = 0; i < lists.size(); ++i)
    {
        SyncFence(fences[i]);
        EXPECT_TRUE(std::is_sorted(lists[i].begin(), lists[i].end()));
    }
}

TEST(ParallelIntroSortConcurrency, SubJobsAreAllowedByTheItemCount)
{
    EnsureMemoryManagerStarted();
    // Asked before the queue below exists: even 10000 items get no sub-job then.
    EXPECT_EQ(introsort_detail::AllowedSubJobs(10000), 0) << "no job queue, no sub-jobs";
    ScopedJobQueue queue(3);
    const struct
    {
        size_t count;
        int allowed;
    } cases[] = {{0, 0}, {63, 0}, {64, 1}, {127, 1}, {128, 2}, {256, 3}, {511, 3}, {512, 4}, {100000, 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(introsort_detail::AllowedSubJobs(c.count), c.allowed);
    }
}

TEST(ParallelIntroSortConcurrency, SortsInlineWithoutAJobQueue)
{
    EnsureMemoryManagerStarted();
    std::vector<int> values(3000);
    std::mt19937 random(5);
    for (int& value : values)
        value = static_cast<int>(random() % 50);
    JobFence fence;
    ParallelIntroSort(values.data(), values.size(), std::greater<int>(), fence);
    // The values are read with no SyncFence, so the sort has to be complete when the call returns,
    // although 3000 items would be enough for sub-jobs if there were a queue.
    EXPECT_TRUE(fence.IsClear());
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end(), std::greater<int>()));
}

// A sort that started no sub-job has nothing to wait for: its record is freed at once (the leak
// checks see it) and its fence is clear; one that did names the job that waits for them.
TEST(ParallelIntroSortConcurrency, ASortWithoutSubJobsCompletesAtOnce)
{
    EnsureMemoryManagerStarted();
    ScopedJobQueue queue(3);
    const struct
    {
        size_t count;
        bool clear;
    } cases[] = {{0, true}, {1, true}, {40, true}, {63, true}, {3000, false}};
    std::mt19937 random(11);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.count);
        std::vector<int> values(c.count);
        for (int& value : values)
            value = static_cast<int>(random() % 100);
        JobFence fence;
        ParallelIntroSort(values.data(), values.size(), std::less<int>(), fence);
        // Checked before the wait, to see the fence as the sort left it.
        EXPECT_EQ(fence.IsClear(), c.clear);
        SyncFence(fence);
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    }
}
}

/*
 * Runs writers and eviction against the background scan of a cache, then checks that the index and
 * the occupied size still agree; a second test destroys a cache right after opening it. Both work
 * under a deadline, so that a deadlock does not leave the test run hanging.
 */
#include "Runtime/AssetBundles/Cache.h"
#include "Runtime/AssetBundles/CacheFiles.h"
#include "Tests/Support/CacheTestSupport.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
using namespace kestrum::test;

constexpr double kScanHangGuardSeconds = 120.0;

class CacheConcurrencyTest : public CacheTestBase
{
protected:
    void MakeFolders(const char* prefix, int count)
    {
        for (int i = 0; i < count; ++i)
            MakeCachedFolder(prefix + std::to_string(i), GetCacheTimeNow() - 1000 + i, 100);
    }
};

TEST_F(CacheConcurrencyTest, WritersAndEvictionMeetTheScanWithoutLosingCount)
{
    MakeFolders("scanned-", 40);
    // Written by the "writers" while the scan runs: some of them the scan may meet too.
    MakeFolders("written-", 40);
    Cache cache;
    cache.Open("Shared");
    RunWithDeadline(kScanHangGuardSeconds, "writers during the scan", [&] {
        RunThreads(4, [&](int index) {
            // Each thread takes every fourth folder, thread 1 doing 1, 5, 9 and so on up to 37, so
            // no two writers add the same one; only the scan can come upon it as well.
            for (int i = index; i < 40; i += 4)
            {
                const std::string path = Shared() + "/written-" + std::to_string(i);
                cache.AddFolderToIndex(path, GetFolderSizeRecursive(path));
                cache.MarkInUse(path);
                if (i % 3 == 0)
                    cache.MarkNoLongerUsed(path);
                if (i % 5 == 0)
                    cache.MakeRoomWithinMaximum(0);
                cache.GetSpaceAvailable();
            }
        });
        cache.WaitForIndex();
    });

    const std::vector<CacheEntry> entries = cache.GetEntries();
    std::set<std::string> paths;
    int64_t total = 0;
    for (const CacheEntry& entry : entries)
    {
        EXPECT_TRUE(paths.insert(entry.path).second) << entry.path << " indexed twice";
        total += entry.size;
    }
    // All 80 folders remain, as asking for room for 0 more bytes evicts nothing.
    EXPECT_EQ(entries.size(), 80u);
    EXPECT_EQ(cache.GetSpaceOccupied(), total);
}

TEST_F(CacheConcurrencyTest, DestroyingTheCacheStopsItsScan)
{
    MakeFolders("folder-", 200);
    RunWithDeadline(kScanHangGuardSeconds, "destroying a scanning cache", [&] {
        Cache cache;
        // The lambda ends right after this call, so the destructor may run with most of the 200
        // folders still to be scanned.
        cache.Open("Shared");
    });
}
}

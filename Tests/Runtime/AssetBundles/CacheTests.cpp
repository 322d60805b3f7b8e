/*
 * Checks the disk cache against real folders: the names derived from URL and version, the info
 * files, the scan that builds the index, eviction, and a manager starting over an existing root.
 * The cache tests mostly lay out folders of chosen ages and sizes, open a cache on "Shared" and
 * wait for the index before they read entries or free space, because the scan is what fills it.
 * Expected sizes count the info file next to the data.
 */
#include "Runtime/AssetBundles/Cache.h"
#include "Runtime/AssetBundles/CacheFiles.h"
#include "Runtime/AssetBundles/CachingManager.h"
#include "Runtime/FileSystems/FileAccessor.h"
#include "Runtime/FileSystems/FileSystem.h"
#include "Tests/Support/CacheTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace kestrum::test;

// Past 2038: a time that a 32-bit count cannot hold.
constexpr int64_t kLateTime = 4102444800; // 2100-01-01

class CacheTest : public CacheTestBase
{
};

// Everything from the '?' on is left out, so the first two rows share a folder even with a slash
// inside the query. Host and path stay in, and another version gives the same URL another folder.
TEST(CacheFolderName, IsTheHashOfTheWholeUrlWithoutItsQuery)
{
    const uint8_t zero[16] = {};
    const uint8_t counting[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const struct
    {
        const char* url;
        // A reference to an array of 16 accepts only arrays of exactly that length, where a
        // pointer would take one of any length.
        const uint8_t (&hash)[16];
        const char* folder;
    } cases[] = {
        {"https://a.example/bundles/level.bundle?v=3&x=/y", zero, "f45f6c93a0c46b08cb731e039c0e83be28018ca2"},
        {"https://a.example/bundles/level.bundle", zero, "f45f6c93a0c46b08cb731e039c0e83be28018ca2"},
        {"https://a.example/bundles/level.bundle?v=3", counting, "5e4091563102e9e4b1be74d8557fe0a88ca61558"},
        // The same file name from another host is another bundle.
        {"https://b.example/bundles/level.bundle", zero, "45e28d94796f92ab4dae07fd11691c7912466a2e"},
        {"level.bundle", zero, "ea93c7507b836ec421c01a7deed40e13c7a8932f"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(Cache::GetBundleFolderName(c.url, c.hash), c.folder);
    }
}

TEST_F(CacheTest, FolderInfoReadsBackWhatWasWrittenAndRefusesMalformedFiles)
{
    const std::string folder = PathIn("folder");
    MakeFolder(folder);
    // The returned count is the size of the file: 3 bytes for "-1", 11 for the time, 2 for the
    // count and 7 for each name, line ends included, so 3 + 11 + 2 + 7 + 7 = 30.
    ASSERT_EQ(WriteFolderInfo(folder, {"__data", "second"}, kLateTime), 30u);
    EXPECT_EQ(ReadWholeFile(folder + "/__info"), "-1\n4102444800\n2\n__data\nsecond\n");
    int64_t time = 0;
    std::vector<std::string> names;
    ASSERT_TRUE(ReadFolderInfo(folder, &time, &names));
    EXPECT_EQ(time, kLateTime);
    EXPECT_EQ(names, (std::vector<std::string>{"__data", "second"}));

    // The two flags are the results with and without a list for the names. Blank lines, leading
    // spaces, a plus sign and a missing last line end are accepted, and text after the counted
    // names is ignored. A first line of 1 refuses the file, while -1 and -5 pass. A count of 3
    // with two names fails only when the names are asked for.
    const struct
    {
        const char* text;
        bool withNames;
        bool withoutNames;
        int64_t time;
    } cases[] = {
        {"-1\n\n\n77\n1\n\n__data\n", true, true, 77},
        {"1\n77\n1\n__data\n", false, false, 0},
        {"-1\n77\n", false, false, 77},
        // A folder written with no names.
        {"-1\n77\n0\n", true, true, 77},
        {"-1\n77\n-2\n", false, true, 77},
        {"-1\n77\n0\nanything\n", true, true, 77},
        {"-1\n77\n3\na\nb\n", false, true, 77},
        {"  -5\n  +42\n1\nx", true, true, 42},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        WriteWholeFile(folder + "/__info", c.text);
        int64_t read = 0;
        std::vector<std::string> list;
        EXPECT_EQ(ReadFolderInfo(folder, &read, &list), c.withNames);
        // Without a list the names are not looked at, so a count of -2 passes here, but a file
        // with no count line still fails.
        EXPECT_EQ(ReadFolderInfo(folder, &read, nullptr), c.withoutNames);
        // A refused file can still have given its time: the row that stops after 77 fails both
        // calls and yields 77.
        EXPECT_EQ(read, c.time);
    }
    // Both outputs may be null, which leaves a plain test for a readable info file.
    EXPECT_FALSE(ReadFolderInfo(PathIn("missing"), nullptr, nullptr));

    ASSERT_NE(WriteFolderInfo(folder, {}, kLateTime), 0u);
    // The old content shows that the read empties the list even when the folder has no names.
    names = {"stale"};
    EXPECT_TRUE(ReadFolderInfo(folder, &time, &names));
    EXPECT_TRUE(names.empty());
}

TEST_F(CacheTest, TheScanIndexesFoldersByTimeDeletesExpiredOnesAndWritesTheIndex)
{
    const int64_t now = GetCacheTimeNow();
    MakeCachedFolder("late", kLateTime, 3000);
    MakeCachedFolder("recent", now - 10, 200);
    // Time 0 marks a folder without a known time. It is kept and sorts first, while the folder
    // with time 1 below counts as expired.
    MakeCachedFolder("no-info", 0, 10);
    MakeCachedFolder("expired", 1, 5000);
    // Only 100 seconds past the limit, so the scan has to use the delay itself and not a rough
    // age.
    MakeCachedFolder("just-expired", now - Cache::kExpirationDelay - 100, 5000);
    // The index says the cache expires past 2038.
    WriteWholeFile(Shared() + "/__info", "4102444800\n1\n0\n");

    Cache cache;
    cache.Open("Shared");
    // The expiry comes from the index file on opening and is there before the scan has finished.
    EXPECT_EQ(cache.GetExpires(), static_cast<uint64_t>(kLateTime));
    cache.WaitForIndex();
    ASSERT_TRUE(cache.IsIndexDone());

    const std::vector<CacheEntry> entries = cache.GetEntries();
    // Five folders less the two expired ones; the entries are ordered by time, oldest first.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].path, Shared() + "/no-info");
    EXPECT_EQ(entries[0].time, 0);
    EXPECT_EQ(entries[1].path, Shared() + "/recent");
    EXPECT_EQ(entries[2].time, kLateTime);
    // Sizes count every file of the folder, info files included.
    EXPECT_EQ(entries[2].size, 3000 + 23);
    EXPECT_EQ(cache.GetSpaceOccupied(), entries[0].size + entries[1].size + entries[2].size);
    EXPECT_FALSE(PathExists(Shared() + "/expired"));
    EXPECT_FALSE(PathExists(Shared() + "/just-expired"));
    EXPECT_EQ(ReadWholeFile(Shared() + "/__info"), "4102444800\n1\n0\n");

    // The third line of the index is the time of the oldest entry, 0 so far because of this
    // folder. Moving it to now makes "recent" the oldest, so the line becomes now - 10.
    cache.UpdateEntryTime(Shared() + "/no-info", now);
    cache.WriteIndex(true);
    const std::vector<std::string> lines = SplitCacheLines(ReadWholeFile(Shared() + "/__info"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_GE(ParseCacheNumber(lines[0]), now + Cache::kExpirationDelay);
    EXPECT_EQ(lines[2], std::to_string(now - 10));
}

TEST_F(CacheTest, EvictionTakesTheOldestFoldersNotInUseAndNotLocked)
{
    const int64_t now = GetCacheTimeNow();
    // The two protected folders are the oldest, so eviction by age alone would take them first.
    const std::string inUse = MakeCachedFolder("a-in-use", now - 400, 1000);
    const std::string locked = MakeCachedFolder("b-locked", now - 300, 1000);
    const std::string free1 = MakeCachedFolder("c-free", now - 200, 1000);
    const std::string free2 = MakeCachedFolder("d-free", now - 100, 1000);
    // An empty file to lock, which leaves the folder's size as it was.
    WriteWholeFile(locked + "/held", "");
    Cache cache;
    cache.Open("Shared");
    cache.WaitForIndex();
    cache.MarkInUse(inUse);
    File lock;
    ASSERT_TRUE(lock.Open((locked + "/held").c_str(), kWritePermission, 0));
    ASSERT_TRUE(lock.Lock(kFileLockExclusive));

    const int64_t occupied = cache.GetSpaceOccupied();
    const int64_t folderSize = 1000 + 23;
    EXPECT_EQ(occupied, 4 * folderSize);
    // The maximum equals what is occupied, 4 * 1023 = 4092, so one more byte does not fit.
    // Evicting a single folder makes room and leaves 3069.
    cache.SetMaximumAvailableDiskSpace(occupied);
    EXPECT_TRUE(cache.MakeRoomWithinMaximum(1));
    EXPECT_TRUE(PathExists(inUse));
    EXPECT_TRUE(PathExists(locked));
    EXPECT_FALSE(PathExists(free1));
    EXPECT_TRUE(PathExists(free2));
    EXPECT_EQ(cache.GetSpaceOccupied(), occupied - folderSize);

    // More than the free folders hold: all that may go goes, and it is not enough.
    EXPECT_FALSE(cache.MakeRoomWithinMaximum(5000));
    // 5000 is more than the whole maximum of 4092, so the call fails, but only after the last free
    // folder has gone. The two protected ones remain, 2046 bytes.
    EXPECT_FALSE(PathExists(free2));
    EXPECT_TRUE(PathExists(inUse));
    EXPECT_TRUE(PathExists(locked));
    EXPECT_EQ(cache.GetEntries().size(), 2u);

    // Once released, they go too.
    cache.MarkNoLongerUsed(inUse);
    lock.Lock(kFileUnlock);
    lock.Close();
    // Asks for the whole maximum, which fits only when the cache is empty.
    EXPECT_TRUE(cache.MakeRoomWithinMaximum(occupied));
    EXPECT_EQ(cache.GetSpaceOccupied(), 0);
}

// A volume with little free space.
bool TinyVolume(const char*, uint64_t& bytes)
{
    // The answer stays the same whatever is deleted, so the gain from an eviction has to come from
    // the cache's own count.
    bytes = 5000;
    return true;
}

TEST_F(CacheTest, SpaceAvailableIsTheFreeSpaceWithinTheMaximumAndEvictionAddsToIt)
{
    MakeCachedFolder("old", GetCacheTimeNow() - 100, 3000);
    Cache cache;
    cache.Open("Shared");
    cache.WaitForIndex();
    // The volume's own answer, with no maximum of the cache's.
    uint64_t free = 0;
    ASSERT_TRUE(GetFileSystem()->GetAvailableDiskSpace(Root().c_str(), free));
    // Other programs may write to the volume between the two queries, hence the margin of 64 MiB.
    EXPECT_NEAR(static_cast<double>(cache.GetSpaceAvailable()), static_cast<double>(free), 64.0 * 1024 * 1024);

    cache.SetFreeSpaceQuery(&TinyVolume);
    EXPECT_EQ(cache.GetSpaceAvailable(), 5000u);
    // The smaller limit wins: the volume reports 5000, but the maximum leaves only 100 above what
    // is occupied.
    cache.SetMaximumAvailableDiskSpace(cache.GetSpaceOccupied() + 100);
    EXPECT_EQ(cache.GetSpaceAvailable(), 100u);
    // Lifts the cache's own limit, so that the refusal below comes from the volume: 5000 plus the
    // evicted 3023 is 8023, short of 9000.
    cache.SetMaximumAvailableDiskSpace(INT64_MAX);

    // What can go goes, even when it is not enough.
    EXPECT_FALSE(cache.MakeRoom(9000));
    EXPECT_FALSE(PathExists(Shared() + "/old"));
    EXPECT_EQ(cache.GetSpaceOccupied(), 0);
}

TEST_F(CacheTest, MakeRoomEvictsUntilTheBytesFit)
{
    MakeCachedFolder("old", GetCacheTimeNow() - 200, 3000);
    MakeCachedFolder("young", GetCacheTimeNow() - 100, 3000);
    Cache cache;
    cache.Open("Shared");
    cache.WaitForIndex();
    cache.SetFreeSpaceQuery(&TinyVolume);
    // The volume already has 5000 free, so nothing is evicted.
    EXPECT_TRUE(cache.MakeRoom(5000));
    EXPECT_TRUE(PathExists(Shared() + "/old"));
    // 2000 bytes are missing, and the older folder alone brings 3023, so eviction stops before the
    // younger one.
    EXPECT_TRUE(cache.MakeRoom(7000));
    EXPECT_FALSE(PathExists(Shared() + "/old"));
    EXPECT_TRUE(PathExists(Shared() + "/young"));
}

TEST_F(CacheTest, StartingTheManagerDeletesTemporaryFoldersThatNoWriterHolds)
{
    MakeFolder(Root());
    MakeFolder(Root() + "/Temp");
    const std::string noLock = Root() + "/Temp/0123";
    const std::string idleLock = Root() + "/Temp/4567";
    const std::string heldLock = Root() + "/Temp/89ab";
    for (const std::string& folder : {noLock, idleLock, heldLock})
    {
        MakeFolder(folder);
        WriteWholeFile(folder + "/__data", "partial");
    }
    WriteWholeFile(idleLock + "/__lock", "");
    WriteWholeFile(heldLock + "/__lock", "");
    File lock;
    // Stands for a writer still at work; the lock has to be held while the manager starts, as a
    // lock file that nobody holds does not save its folder.
    ASSERT_TRUE(lock.Open((heldLock + "/__lock").c_str(), kWritePermission, 0));
    ASSERT_TRUE(lock.Lock(kFileLockExclusive));

    CachingManager manager;
    manager.Initialize();
    manager.GetCache().WaitForIndex();
    EXPECT_FALSE(PathExists(noLock));
    EXPECT_FALSE(PathExists(idleLock));
    EXPECT_TRUE(PathExists(heldLock + "/__data"));
    EXPECT_TRUE(manager.IsCompressionEnabled());
    EXPECT_EQ(manager.GetCache().GetName(), "Shared");
}

TEST_F(CacheTest, AManagerRenewsTheIndexOfAnExistingCache)
{
    MakeCachedFolder("kept", GetCacheTimeNow(), 10);
    // An expiry long past in the index must be renewed by the manager, and it does not cost the
    // cache its folder, which has a recent time of its own.
    WriteWholeFile(Shared() + "/__info", "5\n1\n0\n");
    CachingManager manager;
    manager.Initialize();
    manager.GetCache().WaitForIndex();
    // The 5 seconds allow for the clock moving on between the manager's start and this line.
    EXPECT_GE(manager.GetCache().GetExpires(), static_cast<uint64_t>(GetCacheTimeNow() + Cache::kExpirationDelay - 5));
    EXPECT_EQ(manager.GetCache().GetEntries().size(), 1u);
}

TEST_F(CacheTest, MovingAFolderOntoAnExistingOneFails)
{
    MakeFolder(PathIn("from"));
    MakeFolder(PathIn("to"));
    ConsoleCapture console;
    EXPECT_FALSE(MoveCacheFolder(PathIn("from"), PathIn("to")));
    EXPECT_EQ(console.Count("Unable to move cache folder '" + PathIn("from") + "' to '" + PathIn("to") +
                            "': destination exists"),
              1);
    // The refused move left its source in place, so the same folder can go to a free name.
    EXPECT_TRUE(MoveCacheFolder(PathIn("from"), PathIn("moved")));
    EXPECT_TRUE(PathExists(PathIn("moved")));
    EXPECT_FALSE(MoveCacheFolder(PathIn("gone"), PathIn("elsewhere")));
    EXPECT_EQ(console.Count("Unable to move cache folder '" + PathIn("gone") + "' to '" + PathIn("elsewhere") +
                            "': error code - 1"),
              1);
}

TEST_F(CacheTest, TemporaryFoldersAreNewFoldersInTemp)
{
    const std::string first = CreateCachingTempFolder();
    const std::string second = CreateCachingTempFolder();
    ASSERT_NE(first, "");
    EXPECT_NE(first, second);
    EXPECT_EQ(first.substr(0, Root().size() + 6), Root() + "/Temp/");
    // The 6 is the length of "/Temp/", and the folder's own name has 32 characters.
    EXPECT_EQ(first.size(), Root().size() + 6 + 32);
    EXPECT_TRUE(PathExists(second));
}

TEST_F(CacheTest, WithoutALibraryFolderTheCacheIsOff)
{
    LibraryFolderPlatform none("");
    IFileSystemPlatform& previous = GetFileSystemPlatform();
    // The platform is global and "none" is a local, so the previous one has to be put back before
    // the test returns.
    SetFileSystemPlatform(&none);
    EXPECT_EQ(GetCachingRootPath(), "");
    EXPECT_EQ(GetCachingFolderPath("Temp", true), "");
    ConsoleCapture console;
    EXPECT_EQ(CreateCachingTempFolder(), "");
    EXPECT_EQ(console.Count("Failed to get Caching Temp directory!"), 1);
    {
        CachingManager manager;
        manager.Initialize();
        EXPECT_FALSE(manager.GetCache().IsOpen());
        EXPECT_EQ(manager.GetCache().GetFolderPath("x", true), "");
        // A cache that is not open counts as indexed, so nobody waits for a scan that will not
        // come.
        EXPECT_TRUE(manager.GetCache().IsIndexDone());
    }
    SetFileSystemPlatform(&previous);
    // Relative paths on purpose: with an empty root, joining the names would create these folders
    // in the working directory.
    EXPECT_FALSE(PathExists("Temp"));
    EXPECT_FALSE(PathExists("Shared"));
}
}

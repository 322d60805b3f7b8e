/*
 * Feeds a small bundle archive through the storage converter and checks where the cached write
 * puts it. The listener decides in the header call between a temporary cache folder and a plain
 * fallback folder, and the commit then moves the temporary folder to its final place and enters it
 * in the index. The write record carries the URL, folder name, output path and error through these
 * steps, so it must stay alive from the download to the commit. A committed folder stays in use
 * until a test releases it, which decides whether it can be replaced or evicted.
 */
#include "Runtime/AssetBundles/Cache.h"
#include "Runtime/AssetBundles/CacheFiles.h"
#include "Runtime/AssetBundles/CachedBundleWrite.h"
#include "Runtime/AssetBundles/CachingManager.h"
#include "Runtime/FileSystems/Archive/ArchiveStorageConverter.h"
#include "Tests/Support/ArchiveTestBuilders.h"
#include "Tests/Support/CacheTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace kestrum::test;

// Both URLs end in level.bundle and differ in host and path, so a folder name taken from the file
// name alone would make them collide.
const char kUrlA[] = "https://a.example/bundles/level.bundle?session=1";
const char kUrlB[] = "https://b.example/other/level.bundle";

// Begins the cached write in the header call, as a bundle download does, and falls back to a
// folder of its own when the bundle is not to be cached.
class CachingListener final : public IArchiveStorageConverterListener
{
public:
    // Manager and write are held by reference and must outlive the listener; only the fallback
    // path is its own.
    CachingListener(CachingManager& manager, CachedBundleWrite& write, std::string fallback)
        : m_Manager(manager),
          m_Write(write),
          m_Fallback(std::move(fallback))
    {
    }

    bool OnHeaderRead(ArchiveStorageConverter& converter, ArchiveStorageReader&) override
    {
        // Kept apart from the return value: a bundle that is not cached is still a good download
        // as long as its output opens.
        cached = BeginCachedBundleWrite(m_Manager, m_Write, converter);
        if (!cached)
        {
            // The folder has to exist and be set as the output path before the shared open call
            // below, which serves both cases.
            MakeFolder(m_Fallback);
            m_Write.outputPath = m_Fallback;
        }
        return OpenCachedBundleOutput(m_Manager, m_Write, converter) == CachedBundleOutputResult::kOpened;
    }
    bool OnDirectoryRead(ArchiveStorageConverter&, ArchiveStorageReader&) override { return true; }

    bool cached = false;

private:
    CachingManager& m_Manager;
    CachedBundleWrite& m_Write;
    std::string m_Fallback;
};

class CachedBundleWriteTest : public CacheTestBase
{
protected:
    CachedBundleWriteTest()
    {
        m_Manager.Initialize();
        // The tests compare entries and occupied space, so they start only once the index is
        // complete.
        m_Manager.GetCache().WaitForIndex();
    }

    Cache& GetCache() { return m_Manager.GetCache(); }

    // Different sizes give different archives, which lets a test tell from the bytes which
    // download a folder holds.
    static std::string Bundle(size_t size)
    {
        return BuildFSArchive(LayoutOfFiles({{"CAB-x", PatternBytes(size)}}, kCompressionLz4, 65536));
    }

    // Converts the archive for the URL; whether it went into the cache. The write is left for
    // the commit.
    bool Download(const char* url, const std::string& archive, CachedBundleWrite& write)
    {
        // Each download uses the same version, so two folder names can differ only through their
        // URLs.
        const uint8_t version[16] = {};
        write.url = url;
        write.cacheFolderName = Cache::GetBundleFolderName(url, version);
        // A folder on disk despite its name, so that a test can read back what an uncached
        // download wrote.
        CachingListener listener(m_Manager, write, PathIn("memory"));
        ArchiveStorageConverter converter(&listener, false);
        converter.FeedData(archive.data(), archive.size());
        uint32_t crc;
        // EXPECT rather than ASSERT, because a gtest ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(converter.Finish(crc));
        return listener.cached;
    }

    // Downloads and commits; the final folder.
    std::string DownloadAndCommit(const char* url, const std::string& archive)
    {
        CachedBundleWrite write;
        EXPECT_TRUE(Download(url, archive, write));
        EXPECT_TRUE(CommitCachedBundle(m_Manager, write)) << write.error;
        // The commit has replaced the temporary path with the final one by now.
        return write.outputPath;
    }

    CachingManager m_Manager;
};

TEST_F(CachedBundleWriteTest, ACommittedBundleLiesInItsFolderInUseAndIndexed)
{
    const std::string archive = Bundle(100000);
    CachedBundleWrite write;
    ASSERT_TRUE(Download(kUrlA, archive, write));
    // Copied before the commit, which overwrites outputPath with the final folder.
    const std::string temp = write.outputPath;
    // The 6 is the length of "/Temp/", so the compared prefix ends just after that folder.
    EXPECT_EQ(temp.substr(0, Root().size() + 6), Root() + "/Temp/");
    EXPECT_TRUE(PathExists(temp + "/__lock"));
    EXPECT_TRUE(PathExists(temp + "/__data"));

    ASSERT_TRUE(CommitCachedBundle(m_Manager, write)) << write.error;
    const std::string final = Shared() + "/" + Cache::GetBundleFolderName(kUrlA, {});
    EXPECT_EQ(write.outputPath, final);
    EXPECT_FALSE(PathExists(temp));
    EXPECT_FALSE(PathExists(final + "/__lock"));
    // Already LZ4 blocks: copied as they came.
    EXPECT_TRUE(SameBytes(ReadWholeFile(final + "/__data"), archive));
    // The folder's info lists the bundle's data file only, neither the lock nor the info file
    // itself.
    std::vector<std::string> names;
    int64_t time = 0;
    ASSERT_TRUE(ReadFolderInfo(final, &time, &names));
    EXPECT_EQ(names, std::vector<std::string>{"__data"});
    // The slack of 5 allows for the clock moving on between the commit and this check.
    EXPECT_GE(time, GetCacheTimeNow() - 5);

    // The commit itself marks the folder as in use; the test never asked for it.
    EXPECT_TRUE(GetCache().IsInUse(final));
    const std::vector<CacheEntry> entries = GetCache().GetEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].path, final);
    EXPECT_EQ(entries[0].size, GetFolderSizeRecursive(final));
    EXPECT_EQ(GetCache().GetSpaceOccupied(), entries[0].size);
    m_Manager.MarkNoLongerUsed(final);
    EXPECT_FALSE(GetCache().IsInUse(final));
}

TEST_F(CachedBundleWriteTest, BundlesOfOneFileNameFromTwoPlacesKeepTheirOwnFolders)
{
    // Sizes of 1000 and 2000 make an overwritten or swapped folder visible in the bytes.
    const std::string first = DownloadAndCommit(kUrlA, Bundle(1000));
    const std::string second = DownloadAndCommit(kUrlB, Bundle(2000));
    EXPECT_NE(first, second);
    EXPECT_TRUE(SameBytes(ReadWholeFile(first + "/__data"), Bundle(1000)));
    EXPECT_TRUE(SameBytes(ReadWholeFile(second + "/__data"), Bundle(2000)));
}

TEST_F(CachedBundleWriteTest, AFolderInUseIsNeverReplacedAndTheDownloadGoesToMemory)
{
    // Nothing releases this folder, so it is still in use when the second download of the same URL
    // begins.
    const std::string final = DownloadAndCommit(kUrlA, Bundle(1000));
    ConsoleCapture console;
    CachedBundleWrite write;
    EXPECT_FALSE(Download(kUrlA, Bundle(3000), write));
    EXPECT_EQ(console.Count("Couldn't remove existing cached file '" + final + "'."), 1);
    EXPECT_EQ(write.outputPath, PathIn("memory"));
    EXPECT_TRUE(SameBytes(ReadWholeFile(final + "/__data"), Bundle(1000)));
    EXPECT_TRUE(SameBytes(ReadWholeFile(PathIn("memory/__data")), Bundle(3000)));
}

TEST_F(CachedBundleWriteTest, ARewrittenFolderKeepsOneEntryOfItsNewSize)
{
    const std::string final = DownloadAndCommit(kUrlA, Bundle(50000));
    const std::string other = DownloadAndCommit(kUrlB, Bundle(1000));
    // Both must be released: the first so that it can be rewritten, the other so that it can be
    // evicted later.
    m_Manager.MarkNoLongerUsed(final);
    m_Manager.MarkNoLongerUsed(other);
    ASSERT_EQ(DownloadAndCommit(kUrlA, Bundle(1000)), final);

    const std::vector<CacheEntry> entries = GetCache().GetEntries();
    ASSERT_EQ(entries.size(), 2u);
    // Entries run from oldest to newest. The rewritten folder was committed first, yet now stands
    // behind the other one.
    EXPECT_EQ(entries[0].path, other);
    EXPECT_EQ(entries[1].path, final);
    EXPECT_EQ(GetCache().GetSpaceOccupied(), GetFolderSizeRecursive(final) + GetFolderSizeRecursive(other));
    // Evicting the oldest takes the other bundle, not the one just written.
    m_Manager.MarkNoLongerUsed(final);
    // With the maximum equal to the occupied space, even one more byte forces an eviction, and
    // removing one bundle is enough.
    GetCache().SetMaximumAvailableDiskSpace(GetCache().GetSpaceOccupied());
    EXPECT_TRUE(GetCache().MakeRoomWithinMaximum(1));
    EXPECT_TRUE(PathExists(final + "/__data"));
    EXPECT_FALSE(PathExists(other));
}

// Succeeds and reports 10 free bytes, so the refusal comes from the amount and not from a failed
// query.
bool NoRoom(const char*, uint64_t& bytes)
{
    bytes = 10;
    return true;
}

TEST_F(CachedBundleWriteTest, WithoutRoomTheBundleIsNotCached)
{
    GetCache().SetFreeSpaceQuery(&NoRoom);
    ConsoleCapture console;
    CachedBundleWrite write;
    // The helper still expects the conversion to finish: lack of room costs the caching, not the
    // download.
    EXPECT_FALSE(Download(kUrlA, Bundle(1000), write));
    EXPECT_EQ(console.Count("Not enough space in cache to write file."), 1);
    EXPECT_FALSE(write.cached);
}

TEST_F(CachedBundleWriteTest, ACommitFailsWhenItsPlaceWasTakenMeanwhile)
{
    CachedBundleWrite write;
    ASSERT_TRUE(Download(kUrlA, Bundle(1000), write));
    const std::string temp = write.outputPath;
    // Taken from the write before the commit, so the expected message can name both folders.
    const std::string final = Shared() + "/" + write.cacheFolderName;
    MakeFolder(Shared());
    // An empty folder at the destination is enough to make the move fail.
    MakeFolder(final);
    ConsoleCapture console;
    EXPECT_FALSE(CommitCachedBundle(m_Manager, write));
    EXPECT_EQ(write.error, "Couldn't move cache data '" + temp + "' into place '" + final +
                               "' when caching AssetBundle '" + kUrlA + "'.");
    EXPECT_EQ(console.Count("destination exists"), 1);
}

TEST_F(CachedBundleWriteTest, ADownloadWithoutACacheNameIsNotCached)
{
    // The Download helper is bypassed because it would fill in the URL and the cache folder name.
    CachedBundleWrite write;
    CachingListener listener(m_Manager, write, PathIn("memory"));
    ArchiveStorageConverter converter(&listener, false);
    const std::string archive = Bundle(1000);
    converter.FeedData(archive.data(), archive.size());
    uint32_t crc;
    ASSERT_TRUE(converter.Finish(crc));
    EXPECT_FALSE(listener.cached);
    // With nothing to move, the commit succeeds and leaves the output path alone.
    EXPECT_TRUE(CommitCachedBundle(m_Manager, write));
    EXPECT_EQ(write.outputPath, PathIn("memory"));
    EXPECT_TRUE(GetCache().GetEntries().empty());
}
}

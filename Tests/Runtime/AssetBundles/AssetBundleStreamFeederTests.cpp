// The stream feeder between a download and its bundle load: chunks in, completion, the cache
// outcome, and the references of the feeder list.

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleDownload.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromStreamAsyncOperation.h"
#include "Runtime/AssetBundles/AssetBundleStreamFeeder.h"
#include "Runtime/AssetBundles/Cache.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Serialization/Loading/PreloadManager.h"
#include "Tests/Support/AssetBundleTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

using namespace kestrum::test;

namespace
{
// The feeders and the expected cache folder name are built from these same bytes, so the two agree
// whatever the values are.
constexpr uint8_t kVersion[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// References are counted by hand here: each test pairs the one from MakeFeeder with one Release,
// while the list drops its own in UpdateAssetBundleStreamFeeders, WaitUntilComplete or
// ShutdownList. Whichever side lets go last frees the feeder, so after Release a pointer is good
// only while the list still holds it.
class AssetBundleStreamFeederTest : public AssetBundleTestBase
{
protected:
    // A listed feeder with the download's reference taken, as a web request holds it.
    AssetBundleStreamFeeder* MakeFeeder(bool useCache, uint32_t crc = 0)
    {
        AssetBundleStreamFeeder* feeder =
            KS_NEW(AssetBundleStreamFeeder, MemoryLabel::File)(kURL, kVersion, crc, useCache, &m_Caching);
        // A new feeder already carries the list's reference; this second one keeps it alive for
        // the test once an update has unlisted it.
        feeder->Retain();
        return feeder;
    }

    // Cuts the archive at random places, so the feeder cannot count on where a chunk ends. The
    // fixed seed repeats the same cuts on every run. Empty input makes no call at all, not even
    // one with the last-piece flag.
    static void Feed(AssetBundleStreamFeeder& feeder, const std::string& bytes, uint32_t seed)
    {
        std::mt19937 random(seed);
        for (size_t offset = 0; offset < bytes.size();)
        {
            // The draw is 1 to 900, so the offset moves on in each round, and min trims the last
            // piece. With 1000 bytes, a draw of 900 leaves 100; a next draw of 500 is cut to 100,
            // and as 900 + 100 is 1000, that call carries the last-piece flag.
            const size_t piece = std::min<size_t>(bytes.size() - offset, 1 + random() % 900);
            feeder.FeedData(bytes.data() + offset, piece, offset + piece == bytes.size());
            offset += piece;
        }
    }
};

TEST_F(AssetBundleStreamFeederTest, AFedBundleIsDoneOnceProcessedAndReportsWhereItWent)
{
    for (bool useCache : {true, false})
    {
        SCOPED_TRACE(useCache ? "cache" : "memory");
        const std::string archive = Archive(BundleContent());
        AssetBundleStreamFeeder* feeder = MakeFeeder(useCache);
        // 0 stands for a size not known yet: nothing tells the feeder the length before the first
        // bytes arrive.
        EXPECT_EQ(feeder->GetExpectedSize(), 0u);
        Feed(*feeder, archive, useCache ? 5 : 6);
        EXPECT_EQ(feeder->GetBytesFed(), archive.size());
        EXPECT_EQ(feeder->GetExpectedSize(), archive.size());
        ASSERT_FALSE(feeder->HasFailed()) << feeder->GetError();
        EXPECT_EQ(feeder->WasCached(), useCache);
        EXPECT_EQ(feeder->GetOperation()->GetCacheEntryName(),
                  useCache ? Cache::GetBundleFolderName(kURL, kVersion) : std::string());
        // Complete, but not done before the frame's update takes it.
        EXPECT_FALSE(feeder->IsDone());
        EXPECT_TRUE(feeder->IsListed());

        UpdateAssetBundleStreamFeeders();
        EXPECT_TRUE(feeder->IsDone());
        EXPECT_FALSE(feeder->IsListed());
        // A done feeder is not yet a loaded bundle, so the instance ID is read after the preload
        // manager has finished the operation.
        GetPreloadManager().WaitForAllAsyncOperationsToComplete();
        const int32_t bundleID = feeder->GetOperation()->GetAssetBundleInstanceID();
        ASSERT_NE(bundleID, 0) << feeder->GetOperation()->GetErrorMessage();
        TrackLoaded(bundleID);
        EXPECT_NE(InstanceIDToObject(bundleID), nullptr);
        // Unloads before the next pass, which loads a bundle of the same content again.
        UnloadAll();
        feeder->Release();
    }
}

TEST_F(AssetBundleStreamFeederTest, ACachedBundleWithoutRoomFallsBackToMemory)
{
    // The query succeeds and reports no free bytes, so no archive fits, and the feeder has to
    // switch to memory without failing.
    m_Caching.GetCache().SetFreeSpaceQuery([](const char*, uint64_t& bytes) {
        bytes = 0;
        return true;
    });
    LogEntryRecorder log;
    AssetBundleStreamFeeder* feeder = MakeFeeder(true);
    Feed(*feeder, Archive(BundleContent()), 7);
    ASSERT_FALSE(feeder->HasFailed()) << feeder->GetError();
    EXPECT_EQ(CountLogged(log, "Not enough space in cache to write file."), 1);
    EXPECT_FALSE(feeder->WasCached());
    EXPECT_EQ(feeder->GetOperation()->GetCacheEntryName(), "");
    UpdateAssetBundleStreamFeeders();
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    TrackLoaded(feeder->GetOperation()->GetAssetBundleInstanceID());
    EXPECT_NE(m_Loaded.back(), 0);
    feeder->Release();
    m_Caching.GetCache().SetFreeSpaceQuery(nullptr);
}

// A failed download used to stay listed, with its operation and data, until shutdown.
TEST_F(AssetBundleStreamFeederTest, AFailedFeederIsDoneAtOnceAndLeavesTheListOnTheNextUpdate)
{
    uint32_t crc = 0;
    const std::string archive = Archive(BundleContent(), "CAB-heroes", &crc);
    // The data is whole; only the expected checksum is one too high, so the feed gets as far as
    // comparing checksums.
    AssetBundleStreamFeeder* feeder = MakeFeeder(false, crc + 1);
    Feed(*feeder, archive, 8);
    ASSERT_TRUE(feeder->HasFailed());
    EXPECT_TRUE(feeder->IsDone());
    // With position 0, rfind looks at the very start only, which makes this a prefix test: 0 on a
    // match, npos otherwise, whatever details follow.
    EXPECT_EQ(feeder->GetError().rfind("CRC Mismatch.", 0), 0u) << feeder->GetError();
    // Copied now, because the operation that knows the folder goes with the feeder at the release
    // below.
    const std::string folder = feeder->GetOperation()->GetTargetFolder();
    EXPECT_TRUE(feeder->IsListed());

    UpdateAssetBundleStreamFeeders();
    EXPECT_FALSE(feeder->IsListed());
    // Later chunks are refused and keep the first error.
    feeder->FeedData("x", 1, true);
    EXPECT_EQ(feeder->GetError().rfind("CRC Mismatch.", 0), 0u);
    // The download's release frees the feeder, its operation and the memory folder.
    feeder->Release();
    EXPECT_FALSE(FileEntry(folder.c_str()).Exists());
}

TEST_F(AssetBundleStreamFeederTest, TheUpdateFreesAFeederTheDownloadReleasedFirst)
{
    AssetBundleStreamFeeder* feeder = MakeFeeder(false);
    Feed(*feeder, Archive(BundleContent()), 9);
    AssetBundleLoadFromStreamAsyncOperation* operation = feeder->GetOperation();
    // The test's own reference, so the operation can still be asked after the feeder is gone.
    operation->Retain();
    feeder->Release();
    // The feeder counts for two and the test for one. The update takes the feeder's two away and
    // the preload manager adds its own: 3 - 2 + 1 = 2.
    EXPECT_EQ(operation->GetRefCount(), 3);
    UpdateAssetBundleStreamFeeders();
    // The feeder is gone with its two references; the preload manager holds the operation now.
    EXPECT_EQ(operation->GetRefCount(), 2);
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    TrackLoaded(operation->GetAssetBundleInstanceID());
    EXPECT_NE(operation->GetAssetBundleInstanceID(), 0);
    operation->Release();
}

TEST_F(AssetBundleStreamFeederTest, ShutdownReleasesEveryListedFeederOnce)
{
    // Three states meet the shutdown: held by list and download, held by the list alone, and
    // failed with the list alone. Only this one may be touched after ShutdownList, since the list
    // has the last reference to the other two.
    AssetBundleStreamFeeder* held = MakeFeeder(false);
    AssetBundleStreamFeeder* dropped = MakeFeeder(false);
    dropped->Release();
    AssetBundleStreamFeeder* failed = MakeFeeder(false);
    failed->FeedData("not an archive at all, just text", 32, true);
    EXPECT_TRUE(failed->HasFailed());
    failed->Release();

    AssetBundleStreamFeeder::ShutdownList();
    // The download still holds its feeder, unlisted; its release frees it.
    EXPECT_FALSE(held->IsListed());
    held->Release();
}

TEST_F(AssetBundleStreamFeederTest, WaitingFinishesTheProcessedStep)
{
    AssetBundleStreamFeeder* feeder = MakeFeeder(false);
    Feed(*feeder, Archive(BundleContent()), 10);
    // No update is called here: the wait itself takes the feeder through the step that marks it
    // done and unlists it. The load of the bundle is still waited for separately.
    feeder->WaitUntilComplete();
    EXPECT_TRUE(feeder->IsDone());
    EXPECT_FALSE(feeder->IsListed());
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    TrackLoaded(feeder->GetOperation()->GetAssetBundleInstanceID());
    feeder->Release();
}

// A download as the web request delivers it: pieces of any size, the first one deciding whether it
// is a bundle at all.
TEST_F(AssetBundleStreamFeederTest, ADownloadBecomesABundleWhenItStartsWithAnArchiveSignature)
{
    AssetBundleDownload::Request request;
    request.url = kURL;
    request.useCache = true;
    const std::string archive = Archive(BundleContent());
    {
        AssetBundleDownload download(request, &m_Caching);
        std::mt19937 random(11);
        for (size_t offset = 0; offset < archive.size();)
        {
            // Pieces are 16 to 515 bytes before trimming, so the first one holds the whole
            // signature. A first piece that is too short settles the download as no bundle, as the
            // rows of 5 and 9 bytes below show.
            const size_t piece = std::min<size_t>(archive.size() - offset, 16 + random() % 500);
            download.OnDataReceived(archive.data() + offset, piece, offset + piece == archive.size());
            offset += piece;
        }
        ASSERT_TRUE(download.IsBundle());
        EXPECT_EQ(download.GetExpectedSize(), archive.size());
        EXPECT_FALSE(download.IsDone());
        UpdateAssetBundleStreamFeeders();
        EXPECT_TRUE(download.IsDone());
        EXPECT_TRUE(download.WasCached());
        GetPreloadManager().WaitForAllAsyncOperationsToComplete();
        // The operation is reached through the download, so its ID is taken before the block ends
        // and destroys the download.
        TrackLoaded(download.GetFeeder()->GetOperation()->GetAssetBundleInstanceID());
        EXPECT_NE(m_Loaded.back(), 0);
    }

    const struct
    {
        // The second row gives its length, 11, to keep the zero byte in the string; from the
        // literal alone it would end at 10. The rows cover foreign content, a longer name, and a
        // signature cut off after 5 or 9 bytes.
        std::string first;
    } others[] = {{"<html>not found</html>"}, {std::string("KestrumFSX\0", 11)}, {"Kestr"}, {std::string("KestrumFS")}};
    for (const auto& other : others)
    {
        AssetBundleDownload download(request, &m_Caching);
        download.OnDataReceived(other.first.data(), other.first.size(), false);
        // A complete archive follows, yet the answer stands: the first piece alone decides.
        download.OnDataReceived(archive.data(), archive.size(), true);
        EXPECT_FALSE(download.IsBundle()) << other.first;
        EXPECT_FALSE(download.IsDone());
    }
}
}

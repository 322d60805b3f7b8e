// Bundle downloads end to end: an archive of a bundle file streamed in pieces into the cache or a
// memory folder, integrated, registered and unloaded; the error codes; the type check; the
// registry's scene paths and preload collection.

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleFileSystem.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromStreamAsyncOperation.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/AssetBundles/Cache.h"
#include "Runtime/AssetBundles/CachingManager.h"
#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/FileSystems/Archive/ArchiveStorageReader.h"
#include "Runtime/FileSystems/FileEntry.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Scenes/RuntimeSceneManager.h"
#include "Runtime/Serialization/Persistence/PathNamePersistentManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Tests/Support/ArchiveTestBuilders.h"
#include "Tests/Support/AssetBundleTestSupport.h"
#include "Tests/Support/CacheTestSupport.h"
#include "Tests/Support/ManagerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// The manager slot that the type check test fills with its own BuildSettings and empties again at
// its end.
constexpr int32_t kSettingsSlot = 10;

using AssetBundleLoadTest = AssetBundleTestBase;

// Each row takes one bundle through its whole life: streamed, integrated, found by name, unloaded
// and dropped. The cache column decides where the data goes and whether it outlives the bundle;
// the threaded column must make no difference to the results.
TEST_F(AssetBundleLoadTest, StreamedBundlesLoadFromTheCacheOrFromMemoryAndUnload)
{
    const struct
    {
        bool cache;
        bool threaded;
    } rows[] = {{true, false}, {false, false}, {true, true}, {false, true}};
    // Goes up by one per row, so the four streams get 3, 4, 5 and 6.
    uint32_t seed = 3;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "cache " << row.cache << " threaded " << row.threaded);
        BundleContent content;
        content.assetBundleName = "heroes";
        AssetBundleLoadFromStreamAsyncOperation* operation =
            Stream(Archive(content), row.cache, 0, row.threaded, seed++);
        // m_Finished tells that streaming succeeded. Integrate can still fail afterwards, as the
        // compatibility rows further down show.
        ASSERT_TRUE(m_Finished) << operation->GetErrorMessage();
        EXPECT_EQ(operation->GetCacheEntryName().empty(), !row.cache);
        const std::string folder = operation->GetTargetFolder();
        if (row.cache)
        {
            EXPECT_EQ(folder, m_Caching.GetCache().GetFolderPath("heroes-entry", false));
        }
        else
        {
            // rfind with position 0 can match at the start alone, so this tests for a prefix.
            EXPECT_EQ(folder.rfind(AssetBundleLoadFromStreamAsyncOperation::kMemoryFolderBase, 0), 0u) << folder;
        }

        AssetBundle* bundle = Integrate(*operation);
        ASSERT_NE(bundle, nullptr) << operation->GetErrorMessage();
        EXPECT_EQ(operation->GetError(), kAssetBundleLoadNoError);
        {
            AssetBundleManager& registry = GetAssetBundleManager();
            // The entry points into the registry's table, so the lock is held until the last use
            // of it.
            ScopedMutexLock lock(registry.GetMutex());
            const auto entry = registry.FindAssetBundle("heroes");
            ASSERT_NE(entry, registry.NameTableEnd());
            EXPECT_EQ(entry->bundle, bundle);
        }
        // Read now because Unload destroys the bundle and its container with it.
        const int32_t assetID = bundle->m_Container.begin()->second.asset.GetInstanceID();
        auto* asset = dynamic_cast<StoredObject*>(InstanceIDToObject(assetID));
        ASSERT_NE(asset, nullptr);
        EXPECT_EQ(asset->value, 42);
        EXPECT_EQ(bundle->IsDataFolderInCache(), row.cache);
        // The cache marks the folder as in use while the bundle is loaded; a memory folder is not
        // the cache's concern.
        EXPECT_EQ(m_Caching.GetCache().IsInUse(folder), row.cache);

        // Without unloading every object the asset stays usable; the bundle and its data go.
        const int32_t bundleID = bundle->GetInstanceID();
        bundle->Unload(false);
        m_Loaded.clear();
        EXPECT_EQ(InstanceIDToObject(bundleID), nullptr);
        // ASSERT, since the next line reads through the pointer and must not do so if the object
        // is gone.
        ASSERT_EQ(InstanceIDToObject(assetID), asset);
        EXPECT_EQ(asset->value, 42);
        {
            AssetBundleManager& registry = GetAssetBundleManager();
            ScopedMutexLock lock(registry.GetMutex());
            EXPECT_EQ(registry.FindAssetBundle("heroes"), registry.NameTableEnd());
        }
        if (row.cache)
        {
            EXPECT_FALSE(m_Caching.GetCache().IsInUse(folder));
            // Cached data stays for a later load, while the memory folder in the other branch goes
            // with its bundle.
            EXPECT_TRUE(FileEntry(folder.c_str()).Exists());
        }
        else
        {
            EXPECT_FALSE(FileEntry(folder.c_str()).Exists());
        }
        // Unload(false) left the asset without its bundle, so the test destroys it before the next
        // row.
        DeleteObjectImmediately(asset);
        Drop(operation);
    }
}

TEST_F(AssetBundleLoadTest, UnloadingEveryObjectDestroysTheLoadedAssets)
{
    AssetBundleLoadFromStreamAsyncOperation* operation = Stream(Archive(BundleContent()), false);
    AssetBundle* bundle = Integrate(*operation);
    ASSERT_NE(bundle, nullptr);
    const int32_t assetID = bundle->m_Container.begin()->second.asset.GetInstanceID();
    // The asset has to exist before the unload, or its absence afterwards would prove nothing.
    ASSERT_NE(InstanceIDToObject(assetID), nullptr);
    bundle->Unload(true);
    m_Loaded.clear();
    EXPECT_EQ(InstanceIDToObject(assetID), nullptr);
    Drop(operation);
}

// The same archive is streamed with its true checksum and then with a wrong one, into memory and
// into the cache. A mismatch is found while streaming, and Integrate then reports the stored
// error.
TEST_F(AssetBundleLoadTest, CrcIsCheckedOnceAndAMismatchNamesBothValues)
{
    uint32_t crc = 0;
    const std::string archive = Archive(BundleContent(), "CAB-heroes", &crc);
    ASSERT_NE(crc, 0u);
    for (bool cache : {false, true})
    {
        AssetBundleLoadFromStreamAsyncOperation* good = Stream(archive, cache, crc);
        EXPECT_TRUE(m_Finished) << good->GetErrorMessage();
        ASSERT_NE(Integrate(*good), nullptr);
        // The bundle must go before this archive is integrated again: files that are still loaded
        // would be refused as already loaded.
        static_cast<AssetBundle*>(InstanceIDToObject(m_Loaded.back()))->Unload(true);
        m_Loaded.clear();
        Drop(good);

        // Flipping one bit gives a value sure to differ, for example 0xab becomes 0xbb.
        AssetBundleLoadFromStreamAsyncOperation* bad = Stream(archive, cache, crc ^ 0x10u);
        EXPECT_FALSE(m_Finished);
        EXPECT_EQ(bad->GetError(), kAssetBundleLoadInvalidCRC);
        char expected[256];
        snprintf(expected, sizeof(expected),
                 "CRC Mismatch. Provided %x, calculated %x from data. Will not load AssetBundle '%s'", crc ^ 0x10u, crc,
                 kURL);
        EXPECT_EQ(bad->GetErrorMessage(), expected);
        // The recorder starts after streaming, so the single message counted below is the one
        // Integrate logs.
        LogEntryRecorder log;
        EXPECT_EQ(Integrate(*bad), nullptr);
        EXPECT_EQ(CountLogged(log, "CRC Mismatch"), 1);
        Drop(bad);
    }
}

TEST_F(AssetBundleLoadTest, ErrorCodesOfBundlesThatCannotLoad)
{
    // An archive without a serialized file is refused while it streams.
    const std::string plain = BuildFSArchive(LayoutOfFiles({{"readme.txt", "no objects here"}}, 2, 4096));
    AssetBundleLoadFromStreamAsyncOperation* notABundle = Stream(plain, false);
    EXPECT_FALSE(m_Finished);
    EXPECT_EQ(notABundle->GetError(), kAssetBundleLoadNotAnAssetBundle);
    EXPECT_EQ(notABundle->GetErrorMessage(), std::string("The '") + kURL + "' file is not a valid AssetBundle.");
    Drop(notABundle);

    // Runtime compatibility 0 fails unless the checks are off; so does a file without a bundle,
    // whose new bundle gets 0.
    const struct
    {
        uint32_t compatibility;
        // 0 leaves the bundle object out of the file, so the compatibility of 1 set in the content
        // does not reach the loader and the row still fails.
        int64_t bundleID;
        bool checks;
        int32_t error;
    } rows[] = {
        {0, 1, true, kAssetBundleLoadIncompatible},
        {0, 1, false, kAssetBundleLoadNoError},
        {1, 0, true, kAssetBundleLoadIncompatible},
        {1, 0, false, kAssetBundleLoadNoError},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << "compatibility " << row.compatibility << " bundle " << row.bundleID
                                        << " checks " << row.checks);
        BundleContent content;
        content.runtimeCompatibility = row.compatibility;
        AssetBundleLoadFromStreamAsyncOperation* operation =
            Stream(Archive(content, "CAB-heroes", nullptr, row.bundleID), false);
        ASSERT_TRUE(m_Finished);
        // Streaming is already over here, so the switch has to act within Integrate.
        if (!row.checks)
            operation->DisableCompatibilityChecks();
        LogEntryRecorder log;
        AssetBundle* bundle = Integrate(*operation);
        EXPECT_EQ(operation->GetError(), row.error);
        EXPECT_EQ(bundle != nullptr, row.error == kAssetBundleLoadNoError);
        if (row.error != kAssetBundleLoadNoError)
        {
            EXPECT_EQ(CountLogged(log, "is not compatible with this newer version of the Kestrum runtime"), 1);
            // The failed bundle's files are gone: the same bundle loads again.
            EXPECT_FALSE(m_Scope.manager->IsStreamLoaded("archive:/CAB-heroes/CAB-heroes"));
        }
        else
        {
            // All rows use the same file names, so a bundle left loaded would make the next row
            // fail with kAssetBundleLoadAlreadyLoaded.
            bundle->Unload(true);
            m_Loaded.clear();
        }
        Drop(operation);
    }
}

TEST_F(AssetBundleLoadTest, ASecondLoadOfTheSameFilesFailsAndLeavesTheFirst)
{
    const std::string archive = Archive(BundleContent());
    AssetBundleLoadFromStreamAsyncOperation* first = Stream(archive, false);
    AssetBundle* bundle = Integrate(*first);
    ASSERT_NE(bundle, nullptr);
    // Streaming the same files again works; the conflict shows up in Integrate, which finds the
    // serialized file already loaded.
    AssetBundleLoadFromStreamAsyncOperation* second = Stream(archive, false, 0, false, 9);
    ASSERT_TRUE(m_Finished);
    EXPECT_EQ(Integrate(*second), nullptr);
    EXPECT_EQ(second->GetError(), kAssetBundleLoadAlreadyLoaded);
    EXPECT_EQ(InstanceIDToObject(m_Loaded.front()), bundle);
    // Cleaning up the failed load must not close the file that belongs to the first bundle: its
    // stream stays registered and its asset can be found.
    EXPECT_TRUE(m_Scope.manager->IsStreamLoaded("archive:/CAB-heroes/CAB-heroes"));
    const int32_t assetID = bundle->m_Container.begin()->second.asset.GetInstanceID();
    EXPECT_NE(InstanceIDToObject(assetID), nullptr);
    Drop(second);
    Drop(first);
}

TEST_F(AssetBundleLoadTest, TwoErrorsInARowKeepTheFirst)
{
    // Made directly, with no data streamed, so that SetError can be called in a chosen order.
    auto* operation = KS_NEW(AssetBundleLoadFromStreamAsyncOperation, MemoryLabel::NewDelete)(kURL, &m_Caching);
    operation->SetError(kAssetBundleLoadInvalidCRC, "first");
    operation->SetError(kAssetBundleLoadDecompressFailed);
    EXPECT_EQ(operation->GetError(), kAssetBundleLoadInvalidCRC);
    EXPECT_EQ(operation->GetErrorMessage(), "first");
    // Once an error is set, more data is refused and the error stays as it was.
    EXPECT_FALSE(operation->FeedStream("x", 1));
    EXPECT_EQ(operation->GetError(), kAssetBundleLoadInvalidCRC);
    // A code without a text of its own, such as 42, gets the general message.
    EXPECT_EQ(AssetBundleLoadFromAsyncOperation::GetDefaultErrorText(42, "b"),
              "The AssetBundle 'b' can't be loaded because of internal error.");
    Drop(operation);
}

// Format 17 keys its types by position and stores each one's class ID: the check must compare
// the hash of the stored class, not of the position.
TEST_F(AssetBundleLoadTest, TypeCheckOfAFormat17FileUsesTheStoredClassIDs)
{
    BuildSettings* settings = ProduceManager<BuildSettings>();
    ASSERT_NE(settings, nullptr);
    const Hash128 bundleHash{0x1111, 0x2222};
    const Hash128 assetHash{0x3333, 0x4444};
    settings->runtimeClassHashes.push_back({AssetBundle::kClassID, bundleHash});
    settings->runtimeClassHashes.push_back({kStoredAssetClassID, assetHash});
    // The slot must be filled before Integrate, where the check takes place.
    SetManagerInSlot(kSettingsSlot, settings);

    BundleTypeHashes matching;
    memcpy(matching.bundle, &bundleHash, sizeof(matching.bundle));
    memcpy(matching.asset, &assetHash, sizeof(matching.asset));
    BundleTypeHashes stale = matching;
    // One changed bit in the asset's hash. The bundle class still matches, so the refusal has to
    // come from the asset's type.
    stale.asset[0] ^= 1;

    AssetBundleLoadFromStreamAsyncOperation* good =
        Stream(Archive(BundleContent(), "CAB-heroes", nullptr, 1, matching), false);
    AssetBundle* bundle = Integrate(*good);
    // EXPECT rather than ASSERT: leaving the test here would keep the settings in the manager
    // slot.
    EXPECT_NE(bundle, nullptr) << good->GetErrorMessage();
    if (bundle != nullptr)
        bundle->Unload(true);
    m_Loaded.clear();
    Drop(good);

    AssetBundleLoadFromStreamAsyncOperation* bad =
        Stream(Archive(BundleContent(), "CAB-heroes", nullptr, 1, stale), false);
    EXPECT_EQ(Integrate(*bad), nullptr);
    EXPECT_EQ(bad->GetError(), kAssetBundleLoadIncompatible);
    EXPECT_NE(bad->GetErrorMessage().find("contains run-time classes of incompatible version"), std::string::npos);
    EXPECT_FALSE(m_Scope.manager->IsStreamLoaded("archive:/CAB-heroes/CAB-heroes"));
    Drop(bad);

    // The slot is emptied first, so it does not point to a destroyed object.
    SetManagerInSlot(kSettingsSlot, nullptr);
    DeleteObjectImmediately(settings);
}

TEST_F(AssetBundleLoadTest, FolderNamesFollowTheFirstNode)
{
    // The folder is taken from the archive's first file name. The CAB- and CustomAssetBundle-
    // names are used whole, BuildPlayer-Level1.sharedAssets loses its extension, and level0 gets
    // no folder at all. The path to the file is archive:/ with the folder and the full file name.
    const struct
    {
        const char* node;
        const char* folder;
        const char* file;
    } rows[] = {
        {"CAB-12ab", "CAB-12ab/", "archive:/CAB-12ab/CAB-12ab"},
        {"CustomAssetBundle-9", "CustomAssetBundle-9/", "archive:/CustomAssetBundle-9/CustomAssetBundle-9"},
        {"BuildPlayer-Level1.sharedAssets", "BuildPlayer-Level1/",
         "archive:/BuildPlayer-Level1/BuildPlayer-Level1.sharedAssets"},
        {"level0", "", "archive:/level0"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.node);
        AssetBundleLoadFromStreamAsyncOperation* operation = Stream(Archive(BundleContent(), row.node), false);
        AssetBundle* bundle = Integrate(*operation);
        ASSERT_NE(bundle, nullptr) << operation->GetErrorMessage();
        EXPECT_EQ(bundle->GetArchive()->GetArchiveName(), row.folder);
        EXPECT_TRUE(m_Scope.manager->IsStreamLoaded(row.file));
        bundle->Unload(true);
        m_Loaded.clear();
        // Unload has to take the stream out under the same path it was loaded by.
        EXPECT_FALSE(m_Scope.manager->IsStreamLoaded(row.file));
        Drop(operation);
    }
}

TEST_F(AssetBundleLoadTest, AStreamedSceneIsFoundByTheSceneManager)
{
    BundleContent content;
    content.isStreamedSceneAssetBundle = true;
    // Both keys shorten to Level1, without folder and extension, so the second collides with the
    // first.
    content.container = {{"Assets/Scenes/Level1.kestrum", 0, 0, {0, 2}}, {"Other/Level1.kestrum", 0, 0, {0, 2}}};
    const Bytes shared = WriteBundleFile(content, {{2, 42}});
    const Bytes scene = WriteStoredFile({{1, 7}});
    // The shared assets come first, so the folder name derives from them:
    // BuildPlayer-Level1.sharedAssets gives BuildPlayer-Level1/.
    const std::string archive = BuildBundleArchive(
        m_Scope.folder.Path(), {{"BuildPlayer-Level1.sharedAssets", shared}, {"BuildPlayer-Level1", scene}});
    AssetBundleLoadFromStreamAsyncOperation* operation = Stream(archive, false);
    LogEntryRecorder log;
    AssetBundle* bundle = Integrate(*operation);
    ASSERT_NE(bundle, nullptr) << operation->GetErrorMessage();
    // The second key of the same short name is warned about and the first keeps the scene.
    EXPECT_EQ(CountLogged(log, "Level 'Level1' is already registered with another AssetBundle"), 1);

    // The folder followed by the scene's own file, which bears the same name without the
    // extension.
    const std::string expected = "archive:/BuildPlayer-Level1/BuildPlayer-Level1";
    EXPECT_EQ(GetAssetBundleManager().GetScenePath("Level1"), expected);
    // Scene names are matched with their case.
    EXPECT_EQ(GetAssetBundleManager().GetScenePath("level1"), "");
    EXPECT_EQ(GetAssetBundleManager().GetScenePath("Level2"), "");

    RuntimeSceneManager scenes;
    SceneToLoad resolved;
    // -1 passes no build index, so the name decides; the resolved scene keeps the -1.
    ASSERT_TRUE(scenes.ResolveSceneToLoad("Level1", -1, resolved));
    EXPECT_STREQ(resolved.path.c_str(), expected.c_str());
    EXPECT_STREQ(resolved.dataFile.c_str(), expected.c_str());
    EXPECT_STREQ(resolved.sharedAssetsFile.c_str(), (expected + ".sharedAssets").c_str());
    EXPECT_EQ(resolved.buildIndex, -1);

    bundle->Unload(true);
    m_Loaded.clear();
    CoreString mapped;
    // Unloading takes the scene out of the registry, so neither the scene manager nor the registry
    // may find it any more.
    EXPECT_FALSE(scenes.CanLoadSceneFromAssetBundle("Level1", mapped));
    EXPECT_EQ(GetAssetBundleManager().GetScenePath("Level1"), "");
    Drop(operation);
}

TEST_F(AssetBundleLoadTest, UnloadingTwiceIsRefusedWhenTheArchiveIsGone)
{
    // A bundle produced directly has no archive, which Unload treats as already unloaded.
    AssetBundle* bundle = ProduceManager<AssetBundle>();
    ASSERT_NE(bundle, nullptr);
    LogEntryRecorder log;
    bundle->Unload(false);
    EXPECT_EQ(CountLogged(log, "Resource file has already been unloaded."), 1);
    // The refused Unload did not destroy the bundle, so the test does.
    DeleteObjectImmediately(bundle);
}
}

#pragma once

// Bundles for the asset-bundle tests: the streamed image of a bundle object written byte by byte,
// a serialized file holding it with stored assets, and archives of such files.

#include "Runtime/AssetBundles/CachingManager.h"
#include "Tests/Support/CacheTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/PersistentManagerTestSupport.h"

#include <cstdint>
#include <string>
#include <vector>

class AssetBundle;
class AssetBundleLoadFromStreamAsyncOperation;

namespace kestrum::test
{
struct BundleReference
{
    int32_t fileID = 0;
    int64_t pathID = 0;
};

struct BundleEntry
{
    std::string key;
    int32_t preloadIndex = 0;
    int32_t preloadSize = 0;
    BundleReference asset;
};

// The fields of a bundle object as stored.
struct BundleContent
{
    std::string name = "bundle";
    std::vector<BundleReference> preloadTable;
    std::vector<BundleEntry> container;
    BundleEntry mainAsset;
    uint32_t runtimeCompatibility = 1;
    std::string assetBundleName;
    std::vector<std::string> dependencies;
    bool isStreamedSceneAssetBundle = false;
};

// The recorded entries whose message contains the text.
int CountLogged(const LogEntryRecorder& log, const std::string& text);

// The streamed image of the current layout, little-endian.
Bytes StreamAssetBundle(const BundleContent& content);

// The type hashes a bundle file stores: the bundle's type first, then the assets'.
struct BundleTypeHashes
{
    uint32_t bundle[4] = {0, 0, 0, 0};
    uint32_t asset[4] = {0, 0, 0, 0};
};

// A format-17 file without type trees: the bundle at local identifier 1 (none when bundleID is 0)
// and the stored assets.
Bytes WriteBundleFile(const BundleContent& content, const std::vector<StoredEntry>& assets, int64_t bundleID = 1,
                      const BundleTypeHashes& hashes = BundleTypeHashes());

// A current-format archive of the files (each a serialized-file node), in LZ4 blocks; the CRC of
// its uncompressed data goes to crc when given.
std::string BuildBundleArchive(const std::string& folder, const std::vector<std::pair<std::string, Bytes>>& files,
                               uint32_t* crc = nullptr);

// A persistent manager, a Library folder for a cache of the test's own, and the bundles loaded
// during the test, unloaded with everything afterwards.
class AssetBundleTestBase : public ::testing::Test
{
protected:
    static constexpr const char* kURL = "https://example.invalid/heroes.bundle";

    AssetBundleTestBase();
    ~AssetBundleTestBase() override;

    // An archive of one bundle file under the node: the bundle at identifier 1 (none for bundleID
    // 0) with the content (one entry for an asset worth 42 at identifier 2 when it has none).
    std::string Archive(BundleContent content, const std::string& node = "CAB-heroes", uint32_t* crc = nullptr,
                        int64_t bundleID = 1, const BundleTypeHashes& hashes = BundleTypeHashes());
    // Streams the bytes in pieces of random sizes and finishes (m_Finished tells how that went);
    // the caller owns both references.
    AssetBundleLoadFromStreamAsyncOperation* Stream(const std::string& archive, bool cache, uint32_t crc = 0,
                                                    bool threaded = false, uint32_t seed = 1);
    // Both references of the operation.
    static void Drop(AssetBundleLoadFromStreamAsyncOperation* operation);
    // Integrates; the bundle (tracked), or null.
    AssetBundle* Integrate(AssetBundleLoadFromStreamAsyncOperation& operation);
    // The bundle loaded under the instance ID is unloaded at the end unless it is gone by then.
    void TrackLoaded(int32_t instanceID) { m_Loaded.push_back(instanceID); }
    // The bundle of the instance ID, when loaded, unloaded with all its objects.
    void UnloadAll();

    PersistentManagerScope m_Scope;
    LibraryFolderPlatform m_Platform;
    IFileSystemPlatform& m_PreviousPlatform;
    CachingManager m_Caching;
    std::vector<int32_t> m_Loaded;
    bool m_Finished = false;
};
}

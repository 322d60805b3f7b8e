#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/ObjectModel/Objects/NamedObject.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/ObjectModel/Strings/InternedString.h"

#include <atomic>
#include <map>
#include <string>
#include <vector>

class ArchiveStorageReader;
class CachingManager;

// A downloaded bundle's table of contents: its named assets with the objects to load ahead of each
// (runs of the preload table), the bundles it depends on, and whether it holds streamed scenes. It
// owns the bundle's open archive and data folder and is the unit of unloading.
class AssetBundle : public NamedObject
{
public:
    typedef NamedObject Super;
    static constexpr int32_t kClassID = 142;
    static constexpr char kClassName[] = "AssetBundle";
    static constexpr int32_t kClassVersion = 3;
    // Hidden and kept out of scenes and saves.
    static constexpr int32_t kHideFlags = 61;

    // One container entry: a run of the preload table and the asset.
    struct AssetInfo
    {
        int32_t preloadIndex = 0;
        int32_t preloadSize = 0;
        PPtr<Object> asset;

        static constexpr size_t kMinimumStreamedSize = 20;
        static const char* GetTypeString() { return "AssetInfo"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(preloadIndex, "preloadIndex");
            transfer.Transfer(preloadSize, "preloadSize");
            transfer.Transfer(asset, "asset");
        }
    };

    // Keys compare byte by byte; equal keys keep their stored order.
    typedef std::multimap<CoreString, AssetInfo> Container;

    AssetBundle(MemoryLabel label, ObjectCreationMode mode);
    ~AssetBundle() override;

    int32_t GetDynamicClassID() const override;
    void Reset() override;
    DECLARE_OBJECT_TRANSFER()

    // Appends the instance IDs of the asset's preload run; false (nothing appended) for an asset
    // the bundle does not hold. Runs on the loading thread without a lock of its own.
    bool GetPreloadData(int32_t assetInstanceID, dynamic_array<int32_t>& instanceIDs) const;

    // Unregisters the bundle, drops its files from the persistent manager (destroying their loaded
    // objects when asked), destroys the bundle object, closes the archive and releases the data
    // folder. Main thread.
    void Unload(bool unloadAllLoadedObjects);

    // The archive, data folder and cache flag, handed over once by the loader; a folder of the
    // cache is given back to the caching manager that made it.
    void SetArchive(ArchiveStorageReader* archive, const std::string& dataFolder, bool dataFolderInCache,
                    CachingManager* cachingManager);
    ArchiveStorageReader* GetArchive() const { return m_Archive; }
    const std::string& GetDataFolder() const { return m_DataFolder; }
    bool IsDataFolderInCache() const { return m_DataFolderInCache; }

    // A preload collection holds the bundle while it walks its tables; unloading waits for it.
    void RetainForCollection() { m_CollectionUsers.fetch_add(1, std::memory_order_acq_rel); }
    void ReleaseFromCollection() { m_CollectionUsers.fetch_sub(1, std::memory_order_acq_rel); }

    // The short names of the container keys, in container order: the scenes a bundle of streamed
    // scenes provides (none for other bundles).
    std::vector<CoreString> GetSceneNames() const;

    Container m_Container;
    dynamic_array<PPtr<Object>> m_PreloadTable;
    AssetInfo m_MainAsset;
    uint32_t m_RuntimeCompatibility;
    InternedString m_AssetBundleName;
    std::vector<InternedString> m_Dependencies;
    bool m_IsStreamedSceneAssetBundle;

    // Short name of each key -> a copy of its entry.
    std::multimap<CoreString, AssetInfo> m_NameToAsset;

private:
    typedef google::dense_hash_map<int32_t, const AssetInfo*, InstanceIDHash> AssetIndex;

    // Drops entries whose preload run lies outside the table, with an error.
    void DropInvalidPreloadRuns();
    void RebuildLookupTables();
    bool IsValidPreloadRun(const AssetInfo& info) const;
    void WaitForCollections() const;

    AssetIndex m_AssetIndex;
    ArchiveStorageReader* m_Archive;
    std::string m_DataFolder;
    bool m_DataFolderInCache;
    CachingManager* m_CachingManager;
    std::atomic<int32_t> m_CollectionUsers;
};

// The last path component of a container key without its extension ("assets/ui/Icon.prefab" ->
// "Icon"; a "." before the last "/" is not an extension).
CoreString GetAssetBundleShortName(const CoreString& key);

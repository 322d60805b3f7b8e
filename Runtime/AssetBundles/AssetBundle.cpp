/*
 * Reads an asset bundle's table of contents, answers lookups in it, and takes the bundle apart on
 * unloading. m_Container is the source of truth. RebuildLookupTables derives two tables from it:
 * copies of the entries by short name, and pointers to the entries by instance ID. Because of
 * those pointers, a change to m_Container has to be followed by a rebuild before the next
 * GetPreloadData. Transfer drops bad entries first and then rebuilds, so lookups need no range
 * checks. SetArchive hands over the archive and data folder, which Unload later gives up in a
 * fixed order.
 */
#include "Runtime/AssetBundles/AssetBundle.h"

#include "Runtime/AssetBundles/AssetBundleFileSystem.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/AssetBundles/AssetBundlePaths.h"
#include "Runtime/AssetBundles/CachingManager.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/FileSystems/Archive/ArchiveStorageReader.h"
#include "Runtime/FileSystems/FileOperations.h"
#include "Runtime/Serialization/Persistence/PersistentManager.h"
#include "Runtime/Serialization/Transfer/InternedStringTransfer.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"

namespace
{
// dense_hash_map marks free and erased buckets with these two keys, so neither may be inserted or
// looked up. The code that uses the index tests for both first.
constexpr int32_t kAssetIndexEmptyKey = 0;
constexpr int32_t kAssetIndexDeletedKey = -1;
}

// The first loop finds the start after the last "/", the second walks back from the end to the
// last "." of that component. "a/b.tar.gz" gives "b.tar", a name without "." is kept whole, and
// "a/" or "a/.x" gives an empty name.
CoreString GetAssetBundleShortName(const CoreString& key)
{
    const char* text = key.c_str();
    const size_t length = key.size();
    size_t start = 0;
    for (size_t i = 0; i < length; ++i)
    {
        if (text[i] == '/')
            start = i + 1;
    }
    size_t end = length;
    for (size_t i = length; i > start; --i)
    {
        if (text[i - 1] == '.')
        {
            end = i - 1;
            break;
        }
    }
    return CoreString(text + start, end - start);
}

AssetBundle::AssetBundle(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode),
      m_PreloadTable(MemoryLabel::DynamicArray),
      m_RuntimeCompatibility(1),
      m_IsStreamedSceneAssetBundle(false),
      m_Archive(nullptr),
      m_DataFolderInCache(false),
      m_CachingManager(nullptr),
      m_CollectionUsers(0)
{
    // dense_hash_map needs its empty key before any other use, so this has to come before the
    // first rebuild.
    m_AssetIndex.set_empty_key(kAssetIndexEmptyKey);
    m_AssetIndex.set_deleted_key(kAssetIndexDeletedKey);
    SetHideFlags(kHideFlags);
}

// The archive is released by unloading (or by the load operation while it still owns it); a bundle
// destroyed without being unloaded (the engine's shut-down destroys every object) still owns it, so
// the redirect forgets it and its reader goes with the bundle.
AssetBundle::~AssetBundle()
{
    // Unload sets the pointer to null before it destroys the bundle, so the archive is not
    // released twice.
    if (m_Archive == nullptr)
        return;
    AssetBundleFileSystem::Get().RemoveArchive(m_Archive);
    m_Archive->Release(MemoryLabel::File);
}

int32_t AssetBundle::GetDynamicClassID() const
{
    return kClassID;
}

// Clears only the serialized contents. The archive, the data folder and the collection count
// belong to the loaded bundle and stay as they are.
void AssetBundle::Reset()
{
    Super::Reset();
    m_Container.clear();
    m_PreloadTable.clear();
    m_MainAsset = AssetInfo();
    m_RuntimeCompatibility = 1;
    m_AssetBundleName = InternedString();
    m_Dependencies.clear();
    m_IsStreamedSceneAssetBundle = false;
    // The index still points at entries that were just cleared, so it has to be rebuilt even
    // though the result is empty.
    RebuildLookupTables();
}

template<class TransferFunction>
void AssetBundle::Transfer(TransferFunction& transfer)
{
    Super::Transfer<TransferFunction>(transfer);
    transfer.SetVersion(kClassVersion);
    if constexpr (TransferFunction::kIsReading)
    {
        // Data of versions 1 and 2 has no compatibility value, so after reading it the field stays
        // 0 instead of the constructor's 1.
        m_RuntimeCompatibility = 0;
        m_Container.clear();
    }

    bool readLayoutWithRuns = true;
    if constexpr (TransferFunction::kIsConvertingReader)
    {
        if (transfer.IsStoredVersion(1))
        {
            // The first layout kept plain references: their preload runs are empty.
            readLayoutWithRuns = false;
            std::multimap<CoreString, PPtr<Object>> container;
            transfer.Transfer(container, "m_Container");
            for (const auto& [key, asset] : container)
                m_Container.emplace(key, AssetInfo{0, 0, asset});
            PPtr<Object> mainAsset;
            transfer.Transfer(mainAsset, "m_MainAsset");
            m_MainAsset = AssetInfo{0, 0, mainAsset};
        }
    }

    if (readLayoutWithRuns)
    {
        transfer.Transfer(m_PreloadTable, "m_PreloadTable");
        transfer.Transfer(m_Container, "m_Container");
        transfer.Transfer(m_MainAsset, "m_MainAsset");
        // Only a converting reader can meet stored version 2, which lacks the field; the other
        // transfers handle it unconditionally.
        bool hasCompatibility = true;
        if constexpr (TransferFunction::kIsConvertingReader)
            hasCompatibility = !transfer.IsStoredVersion(2);
        if (hasCompatibility)
            transfer.Transfer(m_RuntimeCompatibility, "m_RuntimeCompatibility");
        TransferInternedString(transfer, m_AssetBundleName, "m_AssetBundleName");
        TransferInternedStrings(transfer, m_Dependencies, "m_Dependencies");
        transfer.Transfer(m_IsStreamedSceneAssetBundle, "m_IsStreamedSceneAssetBundle");
        transfer.Align();
    }

    // Has to come after the preload table is read, as runs are checked against its size, and
    // before the rebuild, as erasing entries would leave the index with dangling pointers.
    if constexpr (TransferFunction::kIsReading)
        DropInvalidPreloadRuns();
    RebuildLookupTables();
}

IMPLEMENT_OBJECT_TRANSFER(AssetBundle)

bool AssetBundle::IsValidPreloadRun(const AssetInfo& info) const
{
    // Added in 64 bits: index 2147483647 with size 1 would overflow 32 bits and could pass as a
    // small end. In a table of 10, a run of 3 from 8 ends at 11 and fails, while an empty run at
    // 10 passes.
    const int64_t end = static_cast<int64_t>(info.preloadIndex) + static_cast<int64_t>(info.preloadSize);
    return info.preloadIndex >= 0 && info.preloadSize >= 0 && end <= static_cast<int64_t>(m_PreloadTable.size());
}

// A downloaded bundle is outside data: a run past the table would be read out of bounds by every
// preload query, so such entries never enter the tables.
void AssetBundle::DropInvalidPreloadRuns()
{
    for (auto it = m_Container.begin(); it != m_Container.end();)
    {
        if (IsValidPreloadRun(it->second))
        {
            ++it;
            continue;
        }
        ErrorStringF(GetInstanceID(),
                     "AssetBundle '%s': the entry '%s' names %d preload objects from %d in a table of %d; it is "
                     "dropped.",
                     GetName(), it->first.c_str(), it->second.preloadSize, it->second.preloadIndex,
                     static_cast<int32_t>(m_PreloadTable.size()));
        // Erased only after the message, which still reads the entry; erase returns the next
        // entry, so the loop does not advance by itself.
        it = m_Container.erase(it);
    }
    if (!IsValidPreloadRun(m_MainAsset))
    {
        ErrorStringF(GetInstanceID(),
                     "AssetBundle '%s': the main asset names %d preload objects from %d in a table of %d; its run "
                     "is dropped.",
                     GetName(), m_MainAsset.preloadSize, m_MainAsset.preloadIndex,
                     static_cast<int32_t>(m_PreloadTable.size()));
        // The main asset's reference is kept; only its run becomes empty.
        m_MainAsset.preloadIndex = 0;
        m_MainAsset.preloadSize = 0;
    }
}

void AssetBundle::RebuildLookupTables()
{
    m_NameToAsset.clear();
    // Back to the library's smallest table.
    m_AssetIndex.clear();
    for (const auto& [key, info] : m_Container)
    {
        // Different keys can share a short name: "a/Icon.prefab" and "b/Icon.png" are both kept
        // under "Icon".
        m_NameToAsset.emplace(GetAssetBundleShortName(key), info);
        // The first entry of an asset listed under several keys is the one indexed. The two IDs the
        // map reserves name no asset: a null reference is never asked for.
        const int32_t instanceID = info.asset.GetInstanceID();
        if (instanceID != kAssetIndexEmptyKey && instanceID != kAssetIndexDeletedKey)
            m_AssetIndex.insert(std::make_pair(instanceID, &info));
    }
}

// Appends to the list without clearing it. An asset with an empty run gives true and adds nothing,
// which differs from false for an asset not in the index. For an asset listed under several keys,
// the run of its first entry is used.
bool AssetBundle::GetPreloadData(int32_t assetInstanceID, dynamic_array<int32_t>& instanceIDs) const
{
    if (assetInstanceID == kAssetIndexEmptyKey || assetInstanceID == kAssetIndexDeletedKey)
        return false;
    const auto found = m_AssetIndex.find(assetInstanceID);
    if (found == m_AssetIndex.end())
        return false;
    const AssetInfo& info = *found->second;
    for (int32_t i = 0; i < info.preloadSize; ++i)
        instanceIDs.push_back(m_PreloadTable[static_cast<size_t>(info.preloadIndex + i)].GetInstanceID());
    return true;
}

std::vector<CoreString> AssetBundle::GetSceneNames() const
{
    std::vector<CoreString> names;
    if (!m_IsStreamedSceneAssetBundle)
        return names;
    names.reserve(m_Container.size());
    for (const auto& entry : m_Container)
        names.push_back(GetAssetBundleShortName(entry.first));
    return names;
}

// From here on the bundle releases the archive, in Unload or in the destructor. The caching
// manager may be null; Unload then uses the global one.
void AssetBundle::SetArchive(ArchiveStorageReader* archive, const std::string& dataFolder, bool dataFolderInCache,
                             CachingManager* cachingManager)
{
    m_Archive = archive;
    m_DataFolder = dataFolder;
    m_DataFolderInCache = dataFolderInCache;
    m_CachingManager = cachingManager;
}

void AssetBundle::WaitForCollections() const
{
    // Ends only if no new collection can start, so the bundle must be unregistered first. The
    // acquire load pairs with the release in ReleaseFromCollection: once 0 is seen, the
    // collections' reads of the tables are finished.
    while (m_CollectionUsers.load(std::memory_order_acquire) != 0)
        Thread::Sleep(0.001);
}

void AssetBundle::Unload(bool unloadAllLoadedObjects)
{
    const int32_t instanceID = GetInstanceID();
    GetAssetBundleManager().UnregisterAssetBundle(*this);
    // A second call ends here with an error, before anything is destroyed or released again.
    if (m_Archive == nullptr)
    {
        ErrorStringF(instanceID, "Resource file has already been unloaded.");
        return;
    }
    // No collection can find the bundle any more; one that already has it finishes first.
    WaitForCollections();

    // Everything below may destroy this object, so what is needed is copied first.
    ArchiveStorageReader* archive = m_Archive;
    // Cleared so that the destructor, which may run further down, leaves the archive to this
    // function.
    m_Archive = nullptr;
    const std::string dataFolder = m_DataFolder;
    const bool dataFolderInCache = m_DataFolderInCache;
    CachingManager* cachingManager = m_CachingManager;
    // The paths come from the archive itself, so they are collected while it is still open.
    const std::vector<std::string> paths = GetAssetBundleSerializedFilePaths(*archive);

    PersistentManager* manager = GetPersistentManager();
    for (const std::string& path : paths)
    {
        if (manager == nullptr)
            break;
        if (unloadAllLoadedObjects)
        {
            // The IDs are gathered into a set of their own before the first object is destroyed,
            // and before the path's objects are removed from the manager.
            PersistentManager::InstanceIDSet loaded;
            manager->GetLoadedInstanceIDsAtPath(path.c_str(), loaded);
            for (const int32_t loadedID : loaded)
                DestroyObjectFromInstanceID(loadedID);
        }
        manager->RemoveObjectsFromPath(path.c_str());
    }
    // The bundle itself goes here, by ID. From this point only the local copies may be used, no
    // members.
    DestroyObjectFromInstanceID(instanceID);
    // A second pass, so streams are closed once the objects of all paths are dealt with, but while
    // the archive behind them is still open.
    for (const std::string& path : paths)
    {
        if (manager != nullptr)
            manager->UnloadStream(path.c_str(), true);
    }

    AssetBundleFileSystem::Get().RemoveArchive(archive);
    archive->Release(MemoryLabel::File);

    // The folder comes last, after the archive is released. A cached folder is only marked as
    // unused so that it can serve again; any other folder is deleted from disk.
    if (dataFolder.empty())
        return;
    if (dataFolderInCache)
        (cachingManager != nullptr ? *cachingManager : GetCachingManager()).MarkNoLongerUsed(dataFolder);
    else
        DeleteFileOrDirectory(dataFolder.c_str());
}

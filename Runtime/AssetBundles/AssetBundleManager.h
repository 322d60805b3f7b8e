#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/ObjectModel/Strings/InternedString.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class AssetBundle;

// An asset load from a bundle whose objects must survive the sweep of unreferenced assets once it
// is done: its requested objects and the objects loaded with them.
class PendingAssetBundleLoad
{
public:
    virtual bool IsDone() = 0;
    virtual void GetLoadedInstanceIDs(dynamic_array<int32_t>& requested, dynamic_array<int32_t>& loaded) = 0;

protected:
    ~PendingAssetBundleLoad() = default;
};

// What a preload collection keeps: which objects to load, in the order they are loaded.
enum PreloadCollectionMode : int32_t
{
    kCollectAllObjects = 0,
    // Only the scripts among the objects.
    kCollectScriptsOnly = 1,
};

// Every loaded asset bundle, by bundle name and by the scenes it provides. Bundles register
// themselves when loaded and unregister when unloaded; the registry holds no reference to them.
// One recursive mutex guards the tables.
class AssetBundleManager
{
public:
    struct NamedBundle
    {
        InternedString name;
        AssetBundle* bundle;
    };
    typedef std::vector<NamedBundle> NameTable;

    AssetBundleManager();
    ~AssetBundleManager();
    AssetBundleManager(const AssetBundleManager&) = delete;
    AssetBundleManager& operator=(const AssetBundleManager&) = delete;

    // Main thread. A later bundle of the same name replaces the earlier one in the name table; a
    // scene another bundle provides stays with that bundle (warned).
    void RegisterAssetBundle(AssetBundle& bundle);
    // Main thread. Removes the bundle's name whichever bundle it refers to, and the scenes that
    // refer to this bundle.
    void UnregisterAssetBundle(AssetBundle& bundle);

    // "archive:/<bundle folder>/BuildPlayer-<scene>" for a scene a loaded bundle provides, else "".
    std::string GetScenePath(const char* sceneName);

    // Loading thread: replaces the instance IDs with their sorted expansion through the preload
    // runs of the bundle (may be null) and of the named dependencies, recursively.
    void CollectPreloadData(AssetBundle* bundle, const std::vector<InternedString>& dependencies, int32_t mode,
                            dynamic_array<int32_t>& instanceIDs);

    // Main thread: appends, ascending and without duplicates, the objects of every done pending load.
    void CollectPendingLoadObjects(dynamic_array<int32_t>& instanceIDs);
    void AddPendingLoad(PendingAssetBundleLoad* load);
    void RemovePendingLoad(PendingAssetBundleLoad* load);

    // The entry of the name (bisection), or the end of the table. Mutex held by the caller.
    NameTable::const_iterator FindAssetBundle(const char* name) const;
    NameTable::const_iterator NameTableEnd() const { return m_NameTable.end(); }

    Mutex& GetMutex() { return m_Mutex; }

private:
    struct SortRecord;

    // The bundle of the ID among the current bundle and the named dependencies (the first whose
    // preload data knows it), retained for the caller, with its run appended; null when none.
    AssetBundle* FindPreloadBundle(AssetBundle* current, const std::vector<InternedString>& dependencies,
                                   int32_t instanceID, dynamic_array<int32_t>& run);
    NameTable::iterator LowerBound(const char* name);

    NameTable m_NameTable;
    std::set<PendingAssetBundleLoad*> m_PendingLoads;
    std::map<CoreString, AssetBundle*> m_SceneTable;
    Mutex m_Mutex;
};

// The process's registry, made when the runtime initialises (or on first use).
AssetBundleManager& GetAssetBundleManager();

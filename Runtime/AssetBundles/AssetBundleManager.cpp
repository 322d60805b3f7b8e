/*
 * Keeps the loaded bundles in a name-sorted vector and a scene map, beside a set of pending loads,
 * all guarded by one recursive mutex. The constructor hooks three free functions into scene
 * loading and the unused-asset collection, and these come back through GetAssetBundleManager.
 * CollectPreloadData expands a list of instance IDs by asking FindPreloadBundle for the run behind
 * each ID, then sorts the result for loading. The mutex is held for each single lookup, not for
 * the whole walk, so a bundle found on the way is retained until its run is used up.
 */
#include "Runtime/AssetBundles/AssetBundleManager.h"

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundlePaths.h"
#include "Runtime/CoreServices/Initialization/RuntimeStatic.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/ObjectModel/Scenes/SceneManagerServices.h"
#include "Runtime/Serialization/Lifetime/GenericSlowGarbageCollector.h"
#include "Runtime/Serialization/Loading/LoadSceneOperation.h"
#include "Runtime/Serialization/Persistence/PersistentManager.h"

#include <sparsehash/dense_hash_set>

#include <algorithm>
#include <cstring>
#include <utility>

namespace
{
RuntimeStatic<AssetBundleManager> s_AssetBundleManager(MemoryLabel::Manager, 16, "AssetBundleManager", "AssetBundle",
                                                       kRuntimeStaticCreateOnInitialize, 1);

constexpr int32_t kCorvaneScriptClassID = 115;

// Instance IDs seen by a collection. The two IDs the hash set reserves are kept beside it. The set
// lives on the heap: its keys are set only after construction, which the compiler cannot follow
// through a stack object.
class VisitedInstanceIDs
{
public:
    VisitedInstanceIDs() : m_Set(KS_NEW(Set, MemoryLabel::DynamicArray)(kStartingSize))
    {
        // The hash set needs its empty key before the first insert, and the two marker keys must
        // differ. Neither may be inserted as a value, which is why Insert and ForEach treat them
        // apart.
        m_Set->set_empty_key(kEmptyKey);
        m_Set->set_deleted_key(kDeletedKey);
    }
    ~VisitedInstanceIDs() { KS_DELETE(m_Set, MemoryLabel::DynamicArray); }
    VisitedInstanceIDs(const VisitedInstanceIDs&) = delete;
    VisitedInstanceIDs& operator=(const VisitedInstanceIDs&) = delete;

    // True when the ID was not there yet.
    bool Insert(int32_t instanceID)
    {
        // exchange hands back the old flag, so the first Insert(0) returns true and the second
        // returns false, just as the set would answer for an ordinary ID.
        if (instanceID == kEmptyKey)
            return !std::exchange(m_HasEmptyKey, true);
        if (instanceID == kDeletedKey)
            return !std::exchange(m_HasDeletedKey, true);
        return m_Set->insert(instanceID).second;
    }

    // Visits in hash order, then 0, then -1. Callers that need a fixed order must sort.
    template<class Visit>
    void ForEach(Visit visit) const
    {
        for (const int32_t instanceID : *m_Set)
            visit(instanceID);
        if (m_HasEmptyKey)
            visit(kEmptyKey);
        if (m_HasDeletedKey)
            visit(kDeletedKey);
    }

private:
    typedef google::dense_hash_set<int32_t, InstanceIDHash> Set;
    // Room before the first growth; a scene's preload list is rarely shorter.
    static constexpr size_t kStartingSize = 1024;
    static constexpr int32_t kEmptyKey = 0;
    static constexpr int32_t kDeletedKey = -1;

    Set* m_Set;
    bool m_HasEmptyKey = false;
    bool m_HasDeletedKey = false;
};

// The scene loader's question: the bundle's scene file, when it is loaded.
CoreString LoadedAssetBundleScenePath(const char* sceneName)
{
    // GetScenePath has left the registry's mutex by the time the persistent manager is asked. A
    // registered scene whose file is not loaded gives the same empty answer as an unknown one.
    const std::string path = GetAssetBundleManager().GetScenePath(sceneName);
    PersistentManager* manager = GetPersistentManager();
    if (path.empty() || manager == nullptr || !manager->IsExternalStreamLoaded(path.c_str()))
        return CoreString();
    return CoreString(path.c_str());
}

// A scene's preload list (loading thread) reaches what the bundles of its dependencies hold.
void ExpandScenePreload(const std::vector<InternedString>& dependencies, dynamic_array<int32_t>& instanceIDs)
{
    // With no current bundle, the IDs are resolved through the named dependencies alone.
    GetAssetBundleManager().CollectPreloadData(nullptr, dependencies, 0, instanceIDs);
}

// The unused-asset collection keeps, after the managers, what finished bundle asset loads hold.
void MarkPendingLoadObjects(GenericSlowGarbageCollector& collector)
{
    // The IDs are copied out first, so marking runs without the registry's mutex held by this
    // function.
    dynamic_array<int32_t> instanceIDs(MemoryLabel::TempAlloc);
    GetAssetBundleManager().CollectPendingLoadObjects(instanceIDs);
    for (const int32_t instanceID : instanceIDs)
        collector.MarkInstanceID(instanceID);
}

bool IsObjectLoaded(int32_t instanceID)
{
    return InstanceIDToObjectForLoading(instanceID, InstanceIDLookupLock::kLocked) != nullptr;
}
}

// The sort key of one object. Scripts get rank -1 and everything else 0, so scripts come first; an
// ID the persistent manager cannot identify keeps file 0 and identifier 0.
struct AssetBundleManager::SortRecord
{
    int32_t instanceID;
    int32_t fileIndex;
    int64_t localIdentifier;
    int32_t scriptRank;
};

AssetBundleManager::AssetBundleManager()
{
    SetAssetBundleScenePathLookup(&LoadedAssetBundleScenePath);
    SetScenePreloadExpansion(&ExpandScenePreload);
    GetEngineCallbackRegistry().unusedAssetsMarking.Register(&MarkPendingLoadObjects);
}

AssetBundleManager::~AssetBundleManager()
{
    // The hooks reach the registry through its global accessor, so they are withdrawn before the
    // tables go.
    GetEngineCallbackRegistry().unusedAssetsMarking.Unregister(&MarkPendingLoadObjects);
    SetScenePreloadExpansion(nullptr);
    SetAssetBundleScenePathLookup(nullptr);
}

// Gives the first entry whose name is not below the key in strcmp order, which is also where a new
// name must go to keep the table sorted. The caller holds the mutex.
AssetBundleManager::NameTable::iterator AssetBundleManager::LowerBound(const char* name)
{
    return std::lower_bound(
        m_NameTable.begin(), m_NameTable.end(), name,
        [](const NamedBundle& entry, const char* key) { return strcmp(entry.name.GetText(), key) < 0; });
}

AssetBundleManager::NameTable::const_iterator AssetBundleManager::FindAssetBundle(const char* name) const
{
    const auto found =
        std::lower_bound(m_NameTable.begin(), m_NameTable.end(), name, [](const NamedBundle& entry, const char* key) {
            return strcmp(entry.name.GetText(), key) < 0;
        });
    // The bisection only finds a neighbour when the name is absent: looking for "b" among "a" and
    // "c" stops at "c", so equality is checked before it counts as a hit.
    if (found != m_NameTable.end() && strcmp(found->name.GetText(), name) == 0)
        return found;
    return m_NameTable.end();
}

void AssetBundleManager::RegisterAssetBundle(AssetBundle& bundle)
{
    const std::vector<CoreString> scenes = bundle.GetSceneNames();
    ScopedMutexLock lock(m_Mutex);
    const char* name = bundle.m_AssetBundleName.GetText();
    // A bundle without a name cannot be found as a dependency, but its scenes are still registered
    // below.
    if (name[0] != '\0')
    {
        auto place = LowerBound(name);
        // insert may move the vector's storage, so the iterator it returns replaces the old one.
        if (place == m_NameTable.end() || strcmp(place->name.GetText(), name) != 0)
            place = m_NameTable.insert(place, NamedBundle{bundle.m_AssetBundleName, &bundle});
        place->bundle = &bundle;
    }
    for (const CoreString& scene : scenes)
    {
        // emplace leaves an existing entry alone, so the first bundle to provide a scene keeps it.
        if (!m_SceneTable.emplace(scene, &bundle).second)
            WarningStringF("Level '%s' is already registered with another AssetBundle", scene.c_str());
    }
}

void AssetBundleManager::UnregisterAssetBundle(AssetBundle& bundle)
{
    const std::vector<CoreString> scenes = bundle.GetSceneNames();
    ScopedMutexLock lock(m_Mutex);
    const char* name = bundle.m_AssetBundleName.GetText();
    if (name[0] != '\0')
    {
        const auto place = LowerBound(name);
        if (place != m_NameTable.end() && strcmp(place->name.GetText(), name) == 0)
            m_NameTable.erase(place);
    }
    for (const CoreString& scene : scenes)
    {
        const auto found = m_SceneTable.find(scene);
        // A bundle that lost the scene to an earlier one at registration must not remove that
        // bundle's entry.
        if (found != m_SceneTable.end() && found->second == &bundle)
            m_SceneTable.erase(found);
    }
}

std::string AssetBundleManager::GetScenePath(const char* sceneName)
{
    std::string firstNode;
    {
        // The bundle pointer is good only under the mutex, so the node path is copied here and the
        // string work follows outside. For scene "Town" and first node "CAB-1" the result is
        // "archive:/CAB-1/BuildPlayer-Town".
        ScopedMutexLock lock(m_Mutex);
        const auto found = m_SceneTable.find(CoreString(sceneName));
        if (found == m_SceneTable.end() || found->second->GetArchive() == nullptr)
            return std::string();
        firstNode = GetAssetBundleFirstNodePath(*found->second->GetArchive());
        if (firstNode.empty())
            return std::string();
    }
    return GetAssetBundleNodePath(GetAssetBundleArchivePrefix(firstNode), std::string("BuildPlayer-") + sceneName);
}

AssetBundle* AssetBundleManager::FindPreloadBundle(AssetBundle* current,
                                                   const std::vector<InternedString>& dependencies, int32_t instanceID,
                                                   dynamic_array<int32_t>& run)
{
    ScopedMutexLock lock(m_Mutex);
    AssetBundle* found = nullptr;
    // The current bundle is asked before its dependencies, so its own run wins when several
    // bundles know the ID.
    if (current != nullptr && current->GetPreloadData(instanceID, run))
        found = current;
    for (size_t i = 0; found == nullptr && i < dependencies.size(); ++i)
    {
        const auto entry = FindAssetBundle(dependencies[i].GetText());
        // A dependency that is not registered is passed over, and the search goes on with the next
        // name.
        if (entry != m_NameTable.end() && entry->bundle->GetPreloadData(instanceID, run))
            found = entry->bundle;
    }
    // Kept alive for the walk of its run and dependencies after the mutex is left.
    if (found != nullptr)
        found->RetainForCollection();
    return found;
}

void AssetBundleManager::CollectPreloadData(AssetBundle* bundle, const std::vector<InternedString>& dependencies,
                                            int32_t mode, dynamic_array<int32_t>& instanceIDs)
{
    if (instanceIDs.empty())
        return;

    std::vector<SortRecord> records;
    PersistentManager* manager = GetPersistentManager();
    auto addRecord = [&](int32_t instanceID) {
        SortRecord record{instanceID, 0, 0, 0};
        if (manager != nullptr)
        {
            SerializedObjectIdentifier identifier{0, 0};
            if (manager->InstanceIDToSerializedObjectIdentifier(instanceID, identifier))
            {
                record.fileIndex = identifier.fileIndex;
                record.localIdentifier = identifier.localIdentifier;
            }
            if (manager->GetSerializedClassID(instanceID) == kCorvaneScriptClassID)
                record.scriptRank = -1;
        }
        // The mode filters what is recorded, not what is walked, so scripts reached only through
        // other objects are still found.
        if (mode != kCollectScriptsOnly || record.scriptRank == -1)
            records.push_back(record);
    };

    // Without named dependencies the list is only filtered and sorted: no run is looked up, and
    // repeated IDs stay.
    if (dependencies.empty())
    {
        for (const int32_t instanceID : instanceIDs)
            addRecord(instanceID);
    }
    else
    {
        // Depth first, with an explicit stack: a chain of runs in a downloaded bundle may be as
        // long as its preload table, too deep for the loading thread's stack.
        struct Frame
        {
            // The dependencies pointer refers into the bundle of the frame, so it is good only
            // while that bundle is retained. The root frame uses the caller's bundle and list and
            // therefore holds no reference of its own.
            AssetBundle* bundle;
            const std::vector<InternedString>* dependencies;
            dynamic_array<int32_t> instanceIDs;
            size_t next;
            bool retained;
        };
        VisitedInstanceIDs visited;
        std::vector<Frame> stack;
        stack.push_back(Frame{bundle, &dependencies, instanceIDs, 0, false});
        while (!stack.empty())
        {
            Frame& top = stack.back();
            if (top.next == top.instanceIDs.size())
            {
                // Every pushed frame is popped here, which balances the retain made by
                // FindPreloadBundle.
                if (top.retained)
                    top.bundle->ReleaseFromCollection();
                stack.pop_back();
                continue;
            }
            // The index moves on before a deeper frame is pushed, so the walk resumes at the next
            // ID once that frame is done.
            const int32_t instanceID = top.instanceIDs[top.next++];
            // Insert comes first, so the ID of a loaded object still reaches the result although
            // its run is not followed. Visited IDs also end cycles: if 5 has the run {5, 7}, the
            // second 5 is skipped, 7 is added, and the result is 5 and 7.
            if (!visited.Insert(instanceID) || IsObjectLoaded(instanceID))
                continue;
            dynamic_array<int32_t> run(MemoryLabel::DynamicArray);
            AssetBundle* found = FindPreloadBundle(top.bundle, *top.dependencies, instanceID, run);
            // The push may move the stack's storage and leave top dangling, so top is not used
            // after it.
            if (found != nullptr)
                stack.push_back(Frame{found, &found->m_Dependencies, std::move(run), 0, true});
        }
        // Records are made after the walk, one for each distinct ID at most.
        visited.ForEach(addRecord);
    }

    // Orders by script rank, then file, then identifier. Given (0, file 1, id 9), (0, file 1, id
    // 4) and (-1, file 2, id 30), the script with id 30 comes first, then 4, then 9. Records with
    // equal keys have no fixed order among themselves.
    std::sort(records.begin(), records.end(), [](const SortRecord& a, const SortRecord& b) {
        if (a.scriptRank != b.scriptRank)
            return a.scriptRank < b.scriptRank;
        if (a.fileIndex != b.fileIndex)
            return a.fileIndex < b.fileIndex;
        return a.localIdentifier < b.localIdentifier;
    });
    // The result may be longer or shorter than the input. The new slots need no initial value
    // because the loop writes each one.
    instanceIDs.resize_uninitialized(records.size());
    for (size_t i = 0; i < records.size(); ++i)
        instanceIDs[i] = records[i].instanceID;
}

void AssetBundleManager::AddPendingLoad(PendingAssetBundleLoad* load)
{
    // Only the pointer is stored, so a load must be removed before it is destroyed. Adding it
    // twice has no further effect.
    ScopedMutexLock lock(m_Mutex);
    m_PendingLoads.insert(load);
}

void AssetBundleManager::RemovePendingLoad(PendingAssetBundleLoad* load)
{
    ScopedMutexLock lock(m_Mutex);
    m_PendingLoads.erase(load);
}

void AssetBundleManager::CollectPendingLoadObjects(dynamic_array<int32_t>& instanceIDs)
{
    // The set provides both the ascending order and the removal of duplicates across loads.
    std::set<int32_t> collected;
    {
        ScopedMutexLock lock(m_Mutex);
        if (m_PendingLoads.empty())
            return;
        dynamic_array<int32_t> requested(MemoryLabel::DynamicArray);
        dynamic_array<int32_t> loaded(MemoryLabel::DynamicArray);
        // The mutex stays held through these calls, so another thread cannot remove a load while
        // it is being asked.
        for (PendingAssetBundleLoad* load : m_PendingLoads)
        {
            // Loads still in progress contribute nothing.
            if (!load->IsDone())
                continue;
            requested.clear();
            loaded.clear();
            load->GetLoadedInstanceIDs(requested, loaded);
            collected.insert(requested.begin(), requested.end());
            collected.insert(loaded.begin(), loaded.end());
        }
    }
    for (const int32_t instanceID : collected)
        instanceIDs.push_back(instanceID);
}

AssetBundleManager& GetAssetBundleManager()
{
    return *s_AssetBundleManager.Create();
}

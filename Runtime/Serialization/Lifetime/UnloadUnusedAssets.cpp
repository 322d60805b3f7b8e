/*
 * Runs a mark-and-delete collection over the objects registered in the instance ID map.
 * UnloadUnusedAssets lists them, marks the roots, maps the remaining candidates by ID, marks what
 * is reachable and deletes the rest. The order matters: the map stores indices into m_LiveObjects,
 * so the list must be final before it is built, and MarkInstanceID finds nothing until it is
 * filled. References from object walks, script heap reports and direct calls all end in
 * MarkInstanceID, which marks a candidate and puts it on m_Pending. TraversePending takes it off
 * again and MarkObjectReferences brings in its own references.
 */
#include "Runtime/Serialization/Lifetime/UnloadUnusedAssets.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Utilities/MonotonicClock.h"
#include "Runtime/ObjectModel/GameObjects/Component.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/ScriptComponentServices.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/ObjectModel/Objects/BatchDelete.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/ObjectModel/Scenes/RuntimeSceneManager.h"
#include "Runtime/ObjectModel/Scenes/Scene.h"
#include "Runtime/Serialization/Lifetime/GenericSlowGarbageCollector.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"

using Kestrum::Component;
using Kestrum::GameObject;

namespace
{
constexpr int32_t kGameObjectClassID = 1;
constexpr int32_t kComponentClassID = 2;
constexpr int32_t kTransformClassID = 4;
constexpr int32_t kMaterialClassID = 21;
constexpr int32_t kAssetBundleClassID = 142;
// Hide flag of objects that are never unloaded.
constexpr int32_t kHideFlagDontUnloadUnusedAsset = 32;
constexpr uint32_t kCollectorTransferOptions = kCollectingReferences | kComparisonTypeTree;

// Classes whose objects are marked but never traversed: they hold no references that keep other
// objects alive, or their references must not keep assets alive. Decided by exact class.
bool IsCollectorLeafClass(int32_t classID)
{
    switch (classID)
    {
    case 27:  // Texture
    case 28:  // Texture2D
    case 43:  // Mesh
    case 78:  // TagManager
    case 84:  // RenderTexture
    case 89:  // Cubemap
    case 115: // CorvaneScript
    case 117: // Texture3D
    case 142: // AssetBundle
    case 147: // ResourceManager
    case 149: // NetworkManager
    case 150: // PreloadData
    case 158:
    case 171: return true;
    default: return false;
    }
}

// Strips the three flag bits from the class ID: a material in a file has flags 0x40000015, and
// masking with 0x1FFFFFFF leaves 0x15, which is 21.
int32_t ClassOf(const GenericSlowGarbageCollector::Entry& entry)
{
    return static_cast<int32_t>(entry.flags & GenericSlowGarbageCollector::kClassIDMask);
}

bool IsInFile(const GenericSlowGarbageCollector::Entry& entry)
{
    return (entry.flags & GenericSlowGarbageCollector::kInFile) != 0;
}

MaterialDependencyMarker s_MaterialDependencyMarker = nullptr;

size_t CountLiveObjects()
{
    const InstanceIDMap* map = GetInstanceIDMap();
    return map != nullptr ? map->size() : 0;
}

// Goes through seconds: 1,500,000 nanoseconds become 0.0015 seconds and then 1.5 milliseconds.
float TicksToMilliseconds(uint64_t ticks)
{
    const float seconds = static_cast<float>(static_cast<double>(TimeTicksToNanoseconds(ticks)) * 1e-9);
    return seconds * 1000.0f;
}
}

GenericSlowGarbageCollector::GenericSlowGarbageCollector(IScriptHeapWalker* walker)
    : m_Walker(walker),
      m_Walk(nullptr),
      m_LiveObjects(MemoryLabel::GarbageCollector),
      m_Roots(MemoryLabel::GarbageCollector),
      m_Pending(MemoryLabel::GarbageCollector)
{
    // dense_hash_map needs its empty key before the first insert, and neither reserved key may be
    // used as an instance ID in the map.
    m_ObjectMap.set_empty_key(InstanceIDMap::kEmptyKey);
    m_ObjectMap.set_deleted_key(InstanceIDMap::kDeletedKey);
}

// The meta flags are ignored, so a reference keeps its target alive whether or not it is flagged
// as strong.
int32_t GenericSlowGarbageCollector::GenerateInstanceID(int32_t instanceID, uint32_t)
{
    MarkInstanceID(instanceID);
    return instanceID;
}

void GenericSlowGarbageCollector::FindLiveObjects()
{
    ListLiveObjects();
    ClassifyEntries();
}

void GenericSlowGarbageCollector::ListLiveObjects()
{
    InstanceIDMap* map = GetInstanceIDMap();
    // Without a map the list stays empty, and the later steps find no candidates to delete.
    if (map == nullptr)
        return;
    m_LiveObjects.reserve(map->size());
    for (const auto& registered : *map)
    {
        Object* object = registered.second;
        uint32_t flags = static_cast<uint32_t>(object->GetClassID()) & kClassIDMask;
        if (object->IsPersistent())
            flags |= kInFile;
        if ((object->GetHideFlags() & kHideFlagDontUnloadUnusedAsset) != 0)
            flags |= kNeverUnload;
        m_LiveObjects.push_back(Entry{object, flags});
    }
}

void GenericSlowGarbageCollector::ClassifyEntries()
{
    // The index advances only past entries that stay, because a removed entry is replaced by one
    // not yet examined.
    for (size_t i = 0; i < m_LiveObjects.size();)
    {
        const Entry& entry = m_LiveObjects[i];
        const int32_t classID = ClassOf(entry);
        const bool inFile = IsInFile(entry);
        // Scene hierarchies are reached through their components; asset bundles stay loaded.
        const bool sceneHierarchy = !inFile && (ClassRegistry::IsDerivedFrom(classID, kGameObjectClassID) ||
                                                ClassRegistry::IsDerivedFrom(classID, kTransformClassID));
        // Bundles by ID as well: the registry knows their class only in builds that have them.
        const bool assetBundle =
            classID == kAssetBundleClassID || ClassRegistry::IsDerivedFrom(classID, kAssetBundleClassID);
        if (sceneHierarchy || assetBundle)
        {
            // Removes by moving the last entry into the gap: with 5 entries and i = 1, entry 4
            // moves to slot 1, the size becomes 4 and slot 1 is examined next. Entries below i
            // never move, so indices already stored in m_Roots stay valid.
            m_LiveObjects[i] = m_LiveObjects.back();
            m_LiveObjects.resize_uninitialized(m_LiveObjects.size() - 1);
            continue;
        }
        bool root = (entry.flags & kNeverUnload) != 0;
        // A script behaviour outside a file is a root only while it has a game object; one without
        // must be reached by a reference. Other components outside files are always roots. Objects
        // in files get no root status from their class and stay candidates unless the flag above
        // or the wrapper check below applies.
        if (!inFile && ClassRegistry::IsDerivedFrom(classID, kCorvaneBehaviourClassID))
            root = root || static_cast<Component*>(entry.object)->GetGameObjectPtr() != nullptr;
        else if (!inFile && ClassRegistry::IsDerivedFrom(classID, kComponentClassID))
            root = true;
        // Without a heap walk a wrapper may still be referenced from script code: the object
        // must stay, or script code would reach a deleted object.
        if (m_Walker == nullptr && entry.object->GetCachedScriptingObject() != nullptr)
            root = true;
        if (root)
            MarkEntryAsRoot(static_cast<int32_t>(i));
        ++i;
    }
}

void GenericSlowGarbageCollector::MarkEntryAsRoot(int32_t index)
{
    Entry& entry = m_LiveObjects[index];
    entry.flags |= kMarked;
    // A leaf root is marked, so it survives, but it is not listed in m_Roots because nothing is to
    // be followed from it.
    if (!IsCollectorLeafClass(ClassOf(entry)))
        m_Roots.push_back(index);
}

void GenericSlowGarbageCollector::CreateObjectMapping()
{
    // Sized ahead for twice the entry count so that the inserts below do not rehash the table on
    // the way.
    m_ObjectMap.resize(m_LiveObjects.size() * 2);
    for (size_t i = 0; i < m_LiveObjects.size(); ++i)
    {
        // Roots are left out. A later reference to one ends at the failed lookup in
        // MarkInstanceID, just like a reference to an object dropped from the list.
        if ((m_LiveObjects[i].flags & kMarked) == 0)
            m_ObjectMap.insert(std::make_pair(m_LiveObjects[i].object->GetInstanceID(), static_cast<int32_t>(i)));
    }
}

void GenericSlowGarbageCollector::MarkReachable()
{
    for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
    {
        if (Object* manager = GetManagerInSlotIfAny(slot))
            MarkInstanceID(manager->GetInstanceID());
    }
    // The walk must be open before the first traversal, because MarkObjectReferences passes script
    // behaviours to it through m_Walk.
    if (m_Walker != nullptr)
        m_Walk = m_Walker->BeginReachabilityWalk(ReportInstanceIDs, this);
    MarkSceneManagers();
    GetEngineCallbackRegistry().unusedAssetsMarking.Invoke(*this);
    if (m_Walker != nullptr)
        m_Walker->WalkFromStatics(m_Walk);
    // Each root is followed to the end before the next, so m_Pending holds the open branches of
    // one root at a time. The first round also drains what the managers, callbacks and static
    // fields queued.
    for (size_t i = m_Roots.size(); i-- > 0;)
    {
        MarkObjectReferences(m_Roots[i]);
        TraversePending();
    }
    // Needed when m_Roots is empty: the loop above then never runs, and objects queued by the
    // managers or callbacks would keep their mark but lose what they reference.
    TraversePending();
    FinishScriptHeapWalk();
}

// The managers of every loaded scene stay, with what they reference.
void GenericSlowGarbageCollector::MarkSceneManagers()
{
    RuntimeSceneManager* sceneManager = GetSceneManager();
    if (sceneManager == nullptr)
        return;
    for (size_t i = 0; i < sceneManager->GetSceneCount(); ++i)
    {
        const Scene& scene = *sceneManager->GetSceneAt(i);
        for (int slot = kFirstPerSceneManagerSlot; slot < kFirstPerSceneManagerSlot + kPerSceneManagerCount; ++slot)
            MarkInstanceID(scene.GetManagerInstanceID(slot));
    }
}

// The walk may report wrappers only when it ends; behaviours marked by them have script objects
// of their own to walk, so a fresh walk follows until nothing new is marked.
void GenericSlowGarbageCollector::FinishScriptHeapWalk()
{
    // Example: ending the first walk reports a wrapper whose object is still unmarked. It is
    // queued, a second walk opens, and the traversal passes the object to that walk if it is a
    // script behaviour. If ending the second walk queues nothing, the loop stops with m_Walk null.
    // It must end, since a candidate is marked, and so queued, at most once.
    while (m_Walk != nullptr)
    {
        m_Walker->EndReachabilityWalk(m_Walk);
        m_Walk = nullptr;
        if (m_Pending.empty())
            break;
        m_Walk = m_Walker->BeginReachabilityWalk(ReportInstanceIDs, this);
        TraversePending();
    }
}

void GenericSlowGarbageCollector::TraversePending()
{
    while (!m_Pending.empty())
    {
        const int32_t index = m_Pending.back();
        // Taken off before its references are marked, because marking pushes onto the same array.
        m_Pending.resize_uninitialized(m_Pending.size() - 1);
        MarkObjectReferences(index);
    }
}

// Static to fit the walker's plain function pointer; userData is the collector given to
// BeginReachabilityWalk. IDs are only marked and queued here, so no object is traversed from
// inside the walker's callback.
void GenericSlowGarbageCollector::ReportInstanceIDs(const int32_t* instanceIDs, int count, void* userData)
{
    GenericSlowGarbageCollector& collector = *static_cast<GenericSlowGarbageCollector*>(userData);
    for (int i = 0; i < count; ++i)
        collector.MarkInstanceID(instanceIDs[i]);
}

void GenericSlowGarbageCollector::MarkInstanceID(int32_t instanceID)
{
    if (instanceID == 0)
        return;
    const ObjectMap::const_iterator found = m_ObjectMap.find(instanceID);
    if (found == m_ObjectMap.end())
        return;
    Entry& entry = m_LiveObjects[found->second];
    if ((entry.flags & kMarked) != 0)
        return;
    // Marked before it is queued, so a cycle or a second reference stops at the check above.
    // Queueing instead of recursing keeps the call stack flat however long a reference chain is.
    entry.flags |= kMarked;
    if (!IsCollectorLeafClass(ClassOf(entry)))
        m_Pending.push_back(found->second);
}

void GenericSlowGarbageCollector::MarkObjectReferences(int32_t index)
{
    const Entry& entry = m_LiveObjects[index];
    Object& object = *entry.object;
    switch (ClassOf(entry))
    {
    // Together with the transform case this keeps a hierarchy in a file whole. Reaching one game
    // object marks its components; its transform then marks its parent and children, and each of
    // those marks its own game object.
    case kGameObjectClassID:
    {
        if (!IsInFile(entry))
            return;
        const GameObject& gameObject = static_cast<const GameObject&>(object);
        for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
            MarkInstanceID(gameObject.GetComponentAtIndex(i)->GetInstanceID());
        return;
    }
    case kTransformClassID:
    {
        const Transform& transform = static_cast<const Transform&>(object);
        if (IsInFile(entry))
        {
            if (const GameObject* gameObject = transform.GetGameObjectPtr())
                MarkInstanceID(gameObject->GetInstanceID());
        }
        for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
            MarkInstanceID(transform.GetChild(i)->GetInstanceID());
        if (const Transform* parent = transform.GetParent())
            MarkInstanceID(parent->GetInstanceID());
        return;
    }
    case kMaterialClassID:
        if (s_MaterialDependencyMarker != nullptr)
        {
            // The installed marker stands in for the whole walk, so a reference it does not mark
            // does not keep its target alive through this material.
            s_MaterialDependencyMarker(object, *this);
            return;
        }
        break;
    default: break;
    }
    // The reference walk marks every reference the object holds (for a script behaviour its game
    // object and script asset among them).
    PPtrRemapper remapper(this, ReferenceWriteBack::kVisitOnly, kCollectorTransferOptions);
    // Transfer comes back through GenerateInstanceID, which adds to m_Pending but never to
    // m_LiveObjects, so the entry reference is still valid afterwards.
    object.Transfer(remapper);
    // m_Walk is null when no walker is installed; objects with script wrappers were made roots in
    // that case.
    if (m_Walk != nullptr && ClassRegistry::IsDerivedFrom(ClassOf(entry), kCorvaneBehaviourClassID))
        m_Walker->WalkFromEngineObject(object, m_Walk);
}

void GenericSlowGarbageCollector::CollectUnmarked(dynamic_array<int32_t>& unmarked,
                                                  dynamic_array<int32_t>& scriptBehaviours) const
{
    // Entries dropped during classification are no longer in the list, so scene hierarchies and
    // asset bundles cannot be reported here, although they were never marked.
    for (const Entry& entry : m_LiveObjects)
    {
        if ((entry.flags & kMarked) != 0)
            continue;
        const int32_t instanceID = entry.object->GetInstanceID();
        unmarked.push_back(instanceID);
        if (ClassRegistry::IsDerivedFrom(ClassOf(entry), kCorvaneBehaviourClassID))
            scriptBehaviours.push_back(instanceID);
    }
}

void SetMaterialDependencyMarker(MaterialDependencyMarker marker)
{
    s_MaterialDependencyMarker = marker;
}

void MarkInstanceID(int32_t instanceID, GenericSlowGarbageCollector& collector)
{
    collector.MarkInstanceID(instanceID);
}

void MarkObjectReferences(int32_t index, GenericSlowGarbageCollector& collector)
{
    collector.MarkObjectReferences(index);
}

void UnloadUnusedAssets(uint8_t)
{
    const size_t liveBefore = CountLiveObjects();
    const uint64_t start = GetMonotonicTimeTicks();

    GenericSlowGarbageCollector collector(GetScriptHeapWalker());
    collector.FindLiveObjects();
    const uint64_t found = GetMonotonicTimeTicks();
    collector.CreateObjectMapping();
    const uint64_t mapped = GetMonotonicTimeTicks();
    collector.MarkReachable();
    const uint64_t marked = GetMonotonicTimeTicks();

    // The list holds plain object pointers and IDs gathered before marking, so marking must not
    // load or delete objects. The check compares counts, and the collection carries on after
    // logging.
    if (CountLiveObjects() != liveBefore)
        ErrorStringF("UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or "
                     "crashes.");

    dynamic_array<int32_t> unmarked(MemoryLabel::GarbageCollector);
    dynamic_array<int32_t> scriptBehaviours(MemoryLabel::GarbageCollector);
    collector.CollectUnmarked(unmarked, scriptBehaviours);
    if (IScriptComponentServices* services = GetScriptComponentServices())
    {
        // Behaviours are disabled while the whole batch still exists, before any deletion. Each is
        // looked up again by ID, so one that is no longer registered by its turn is skipped.
        for (int32_t instanceID : scriptBehaviours)
        {
            if (Object* behaviour = FindRegisteredObjectOnMainThread(instanceID))
                services->CallBehaviourOnDisable(*static_cast<Component*>(behaviour));
        }
    }
    DeleteObjectsByInstanceID(unmarked.data(), unmarked.size());
    const uint64_t deleted = GetMonotonicTimeTicks();

    const size_t liveAfter = CountLiveObjects();
    // The number is the drop in registered objects, not the length of the unmarked list: 1000
    // before and 940 after prints 60.
    PrintConsole("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n",
                 static_cast<int>(liveBefore - liveAfter), static_cast<int>(liveAfter));
    // The four steps add up to the total. DeleteObjects is timed from the end of marking, so it
    // includes collecting the unmarked IDs and disabling the behaviours.
    PrintConsole("Total: %f ms (FindLiveObjects: %f ms CreateObjectMapping: %f ms MarkObjects: %f ms  DeleteObjects: "
                 "%f ms)\n\n",
                 TicksToMilliseconds(deleted - start), TicksToMilliseconds(found - start),
                 TicksToMilliseconds(mapped - found), TicksToMilliseconds(marked - mapped),
                 TicksToMilliseconds(deleted - marked));
}

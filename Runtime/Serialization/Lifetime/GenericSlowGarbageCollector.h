#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Serialization/Lifetime/ScriptHeapWalker.h"
#include "Runtime/Serialization/Persistence/PPtrRemapper.h"

#include <cstdint>

class Object;

// The marking state of one unused-asset collection. As the functor of a reference walk it marks
// every instance ID it is handed and returns it unchanged.
class GenericSlowGarbageCollector : public GenerateIDFunctor
{
public:
    // One live object with its flags: class ID in bits 0-28, then the bits below.
    struct Entry
    {
        Object* object;
        uint32_t flags;
    };
    static constexpr uint32_t kClassIDMask = 0x1FFFFFFF;
    static constexpr uint32_t kMarked = 1u << 29;
    static constexpr uint32_t kInFile = 1u << 30;
    static constexpr uint32_t kNeverUnload = 1u << 31;

    // Instance ID -> entry index, for the objects still unmarked after the root pass.
    typedef google::dense_hash_map<int32_t, int32_t, InstanceIDHash, std::equal_to<int32_t>,
                                   stl_allocator<std::pair<const int32_t, int32_t>, MemoryLabel::GarbageCollector>>
        ObjectMap;

    // With a walker the script heap is walked; without one every object with a script wrapper
    // is a root.
    explicit GenericSlowGarbageCollector(IScriptHeapWalker* walker);

    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override;

    // Lists the live objects and marks the roots; what is left unmarked are the candidates.
    void FindLiveObjects();
    // Maps the candidates' instance IDs to their entries.
    void CreateObjectMapping();
    // Marks from the managers, the script heap, the engine's marking callbacks and the roots.
    void MarkReachable();
    // The instance IDs of the unmarked entries, and separately those of unmarked script behaviours.
    void CollectUnmarked(dynamic_array<int32_t>& unmarked, dynamic_array<int32_t>& scriptBehaviours) const;

    void MarkInstanceID(int32_t instanceID);
    void MarkObjectReferences(int32_t index);

    size_t GetLiveObjectCount() const { return m_LiveObjects.size(); }

private:
    static void ReportInstanceIDs(const int32_t* instanceIDs, int count, void* userData);
    void FinishScriptHeapWalk();
    void ListLiveObjects();
    void ClassifyEntries();
    void MarkSceneManagers();
    void TraversePending();
    void MarkEntryAsRoot(int32_t index);

    IScriptHeapWalker* m_Walker;
    IScriptHeapWalker::Walk* m_Walk;
    dynamic_array<Entry> m_LiveObjects;
    ObjectMap m_ObjectMap;
    dynamic_array<int32_t> m_Roots;
    dynamic_array<int32_t> m_Pending;
};

// Marks one referenced object: nothing for ID 0 or an object that is not a candidate; an unmarked
// candidate is marked and, unless it holds no references that matter, queued for traversal.
void MarkInstanceID(int32_t instanceID, GenericSlowGarbageCollector& collector);
// Marks what the object of the entry references.
void MarkObjectReferences(int32_t index, GenericSlowGarbageCollector& collector);
// What the collection marks for a material (class 21) in place of the reference walk: the
// material class installs it with itself; null restores the walk.
typedef void (*MaterialDependencyMarker)(const Object& material, GenericSlowGarbageCollector& collector);
void SetMaterialDependencyMarker(MaterialDependencyMarker marker);

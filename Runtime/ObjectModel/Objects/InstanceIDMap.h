#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"

#include <sparsehash/dense_hash_map>

#include <cstdint>
#include <functional>
#include <utility>

class Object;

// A published 32-bit integer mix: sequential instance IDs spread over the buckets.
struct InstanceIDHash
{
    size_t operator()(int32_t instanceID) const
    {
        uint32_t a = static_cast<uint32_t>(instanceID);
        a = a * 4097u + 0x7ED55D16u;
        a = (a ^ 0xC761C23Cu) ^ (a >> 19);
        a = a * 33u + 0x165667B1u;
        a = (a + 0xD3A2646Cu) ^ (a << 9);
        a = a * 9u + 0xFD7046C5u;
        a = (a ^ 0xB55A4F09u) ^ (a >> 16);
        return a;
    }
};

// Instance ID -> object over a dense hash map (empty key -1, deleted key -2). Not locked: the
// process-wide map is guarded by the object lock (Object.h).
class InstanceIDMap
{
public:
    typedef google::dense_hash_map<int32_t, Object*, InstanceIDHash, std::equal_to<int32_t>,
                                   stl_allocator<std::pair<const int32_t, Object*>, MemoryLabel::STL>>
        Map;
    typedef Map::iterator iterator;
    typedef Map::const_iterator const_iterator;

    static constexpr int32_t kEmptyKey = -1;
    static constexpr int32_t kDeletedKey = -2;
    static constexpr size_t kInitialBucketCount = 131072;

    InstanceIDMap();

    // Enters (object's instance ID -> object). An ID that already names another object keeps it
    // and the clash is logged as an error: it means two objects were given one ID. IDs that cannot
    // name an object (0 and the two reserved keys) are refused with an error.
    bool Insert(Object* object);
    // Removes the ID; its bucket takes the deleted key.
    void Erase(int32_t instanceID);
    // Removes the entry found before, without a second lookup.
    void Erase(iterator position) { m_Map.erase(position); }
    // Makes room for count more entries at once, so that entering them never grows the table
    // step by step (nor first shrinks it after a mass removal, to grow it again: a table that
    // already has the size the entries need is kept as it is, and the buckets of removed entries
    // are reused by the entries that probe them).
    void Reserve(size_t count);
    // The bucket where a lookup of the ID begins. A batch of inserts that prefetches it a few entries
    // ahead overlaps their cache misses instead of taking them one after another. (The caller
    // prefetches: the compiler drops a call whose only effect is a prefetch.)
    const void* FirstBucketOf(int32_t instanceID) const;

    // An ID outside every ID ever entered is absent without a probe: a load asks after each object
    // it makes before registering it, and IDs given out later lie above all registered ones, while
    // a probe of a missing ID lands on a cold bucket.
    iterator Find(int32_t instanceID) { return MayHold(instanceID) ? m_Map.find(instanceID) : m_Map.end(); }
    const_iterator Find(int32_t instanceID) const { return MayHold(instanceID) ? m_Map.find(instanceID) : m_Map.end(); }
    iterator begin() { return m_Map.begin(); }
    iterator end() { return m_Map.end(); }
    const_iterator begin() const { return m_Map.begin(); }
    const_iterator end() const { return m_Map.end(); }
    size_t size() const { return m_Map.size(); }
    size_t bucket_count() const { return m_Map.bucket_count(); }

private:
    bool MayHold(int32_t instanceID) const { return instanceID >= m_LowestEntered && instanceID <= m_HighestEntered; }

    Map m_Map;
    // The least and greatest IDs entered so far (kept through removals): empty before the first.
    int32_t m_LowestEntered = INT32_MAX;
    int32_t m_HighestEntered = INT32_MIN;
};

// The process-wide map: created at the runtime initialisation and destroyed at its clean-up
// (null outside that span).
InstanceIDMap* GetInstanceIDMap();

// The object the process-wide map holds under the ID, else null; never loads. Main thread (the map
// changes on the main thread only), or with the object lock held.
Object* FindRegisteredObjectOnMainThread(int32_t instanceID);

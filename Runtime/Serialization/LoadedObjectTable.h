#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/ObjectModel/InstanceIDMap.h"

#include <sparsehash/dense_hash_map>

#include <cstdint>
#include <functional>
#include <utility>

class Object;
class TypeTree;

// One object that a load produced and has not handed to the main thread yet.
struct ObjectLoadData
{
    int32_t instanceID;
    // The stored layout the object was read with; null when none (or not read yet).
    const TypeTree* typeTree;
    Object* object;
    uint8_t didConvert;
    // Its data has been read (and its threaded awake has run).
    uint8_t loadCompleted;
    // Somebody has asked for its data to be read; 0 for an object produced only as the target of
    // a reference, which the load's pending pass reads.
    uint8_t readRequested;
};

// The persistent manager's objects being loaded, by instance ID: a dense hash map with empty key
// -1 and deleted key -2, hashed by the instance-ID mix, 32 buckets when created and after every
// clearing. Not locked: the manager's integration lock guards it.
class LoadedObjectTable
{
public:
    typedef google::dense_hash_map<int32_t, ObjectLoadData, InstanceIDHash, std::equal_to<int32_t>,
                                   stl_allocator<std::pair<const int32_t, ObjectLoadData>, MemoryLabel::Serialization>>
        Map;

    static constexpr size_t kStartingBucketCount = 32;

    LoadedObjectTable()
    {
        m_Map.set_empty_key(InstanceIDMap::kEmptyKey);
        m_Map.set_deleted_key(InstanceIDMap::kDeletedKey);
    }

    ObjectLoadData* Find(int32_t instanceID)
    {
        const Map::iterator found = m_Map.find(instanceID);
        return found != m_Map.end() ? &found->second : nullptr;
    }
    ObjectLoadData& Insert(const ObjectLoadData& data)
    {
        return m_Map.insert(std::make_pair(data.instanceID, data)).first->second;
    }
    void Erase(int32_t instanceID) { m_Map.erase(instanceID); }
    // Room for count more entries without growing step by step on the way.
    void Reserve(size_t count) { m_Map.resize(m_Map.size() + count); }
    // Back to an empty table of 32 buckets: the library clears to its smallest table, and room for
    // 15 entries at half occupancy is the 32 buckets of a new one.
    void Clear()
    {
        m_Map.clear();
        m_Map.resize(kStartingBucketCount / 2 - 1);
    }

    bool empty() const { return m_Map.empty(); }
    size_t size() const { return m_Map.size(); }
    size_t bucket_count() const { return m_Map.bucket_count(); }
    Map::iterator begin() { return m_Map.begin(); }
    Map::iterator end() { return m_Map.end(); }

private:
    Map m_Map;
};

#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"

#include <sparsehash/dense_hash_map>

#include <algorithm>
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

// Instance IDs of one load are handed out two apart, and its lookups go to IDs near each other (an
// object's components, a transform's parent and children). Eight neighbouring IDs take one aligned
// group of eight buckets (one cache line of positions); the groups themselves are spread by the
// instance-ID mix, so IDs of any stride still fill the whole table.
struct LoadingInstanceIDHash
{
    size_t operator()(int32_t instanceID) const
    {
        const uint32_t pair = static_cast<uint32_t>(instanceID) >> 1;
        return InstanceIDHash()(static_cast<int32_t>(pair >> 3)) ^ (pair & 7u);
    }
};

// The persistent manager's objects being loaded: their entries side by side in the order they came
// (so that passes over every entry walk memory, and the objects made one after another, in
// order), found by instance ID through a dense hash map of positions with empty key -1 and deleted
// key -2, hashed by LoadingInstanceIDHash, 32 buckets when created and after every clearing.
// Erasing moves the last entry into the gap. Not locked: the manager's integration lock guards it.
class LoadedObjectTable
{
public:
    typedef google::dense_hash_map<int32_t, uint32_t, LoadingInstanceIDHash, std::equal_to<int32_t>,
                                   stl_allocator<std::pair<const int32_t, uint32_t>, MemoryLabel::Serialization>>
        PositionMap;

    static constexpr size_t kStartingBucketCount = 32;

    LoadedObjectTable() : m_Entries(MemoryLabel::Serialization)
    {
        m_Positions.set_empty_key(InstanceIDMap::kEmptyKey);
        m_Positions.set_deleted_key(InstanceIDMap::kDeletedKey);
    }

    // Valid until the next insertion or erasure.
    ObjectLoadData* Find(int32_t instanceID)
    {
        const PositionMap::const_iterator found = m_Positions.find(instanceID);
        return found != m_Positions.end() ? &m_Entries[found->second] : nullptr;
    }
    // An ID already in the table keeps its entry.
    ObjectLoadData& Insert(const ObjectLoadData& data)
    {
        const auto inserted =
            m_Positions.insert(std::make_pair(data.instanceID, static_cast<uint32_t>(m_Entries.size())));
        if (inserted.second)
            m_Entries.push_back(data);
        return m_Entries[inserted.first->second];
    }
    void Erase(int32_t instanceID)
    {
        const PositionMap::iterator found = m_Positions.find(instanceID);
        if (found == m_Positions.end())
            return;
        const uint32_t position = found->second;
        m_Positions.erase(found);
        if (position + 1 != m_Entries.size())
        {
            m_Entries[position] = m_Entries.back();
            m_Positions.find(m_Entries[position].instanceID)->second = position;
        }
        m_Entries.resize_uninitialized(m_Entries.size() - 1);
    }
    // Room for count more entries without growing step by step on the way. The entries grow to at
    // least twice their room: loads that each announce their own count (file after file before
    // the main thread takes them over) would otherwise copy every entry so far at each file.
    void Reserve(size_t count)
    {
        m_Positions.resize(m_Positions.size() + count);
        const size_t wanted = m_Entries.size() + count;
        if (wanted > m_Entries.capacity())
            m_Entries.reserve(std::max(wanted, m_Entries.capacity() * 2));
    }
    // Back to an empty table of 32 buckets with no entry storage: the library clears to its
    // smallest table, and room for 15 entries at half occupancy is the 32 buckets of a new one.
    void Clear()
    {
        m_Positions.clear();
        m_Positions.resize(kStartingBucketCount / 2 - 1);
        m_Entries.clear();
        m_Entries.shrink_to_fit();
    }

    bool empty() const { return m_Entries.empty(); }
    size_t size() const { return m_Entries.size(); }
    size_t bucket_count() const { return m_Positions.bucket_count(); }
    ObjectLoadData* begin() { return m_Entries.begin(); }
    ObjectLoadData* end() { return m_Entries.end(); }

private:
    PositionMap m_Positions;
    dynamic_array<ObjectLoadData> m_Entries;
};

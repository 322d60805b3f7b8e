#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/Objects/Object.h"

#include <algorithm>

// The library sizes the table for the expected element count at half occupancy: one element short
// of half the bucket count gives exactly kInitialBucketCount buckets.
InstanceIDMap::InstanceIDMap() : m_Map(kInitialBucketCount / 2 - 1)
{
    m_Map.set_empty_key(kEmptyKey);
    m_Map.set_deleted_key(kDeletedKey);
}

bool InstanceIDMap::Insert(Object* object)
{
    const int32_t instanceID = object->GetInstanceID();
    KS_ERROR_RETURN_IF(instanceID == 0 || instanceID == kEmptyKey || instanceID == kDeletedKey, false,
                       "Instance ID %d cannot name an object; the object was not registered.", instanceID);
    const std::pair<iterator, bool> result = m_Map.insert(std::make_pair(instanceID, object));
    m_LowestEntered = std::min(m_LowestEntered, instanceID);
    m_HighestEntered = std::max(m_HighestEntered, instanceID);
    if (!result.second && result.first->second != object)
    {
        ErrorStringF(instanceID,
                     "Instance ID %d is already registered to another object; the new object was not registered.",
                     instanceID);
        return false;
    }
    return true;
}

void InstanceIDMap::Erase(int32_t instanceID)
{
    if (instanceID == kEmptyKey || instanceID == kDeletedKey || !MayHold(instanceID))
        return;
    m_Map.erase(instanceID);
}

const void* InstanceIDMap::FirstBucketOf(int32_t instanceID) const
{
    // The library's table ends where its end iterator points; a lookup starts at the hash's bucket.
    const size_t bucketCount = m_Map.bucket_count();
    const Map::value_type* buckets = m_Map.end().pos - bucketCount;
    return buckets + (InstanceIDHash()(instanceID) & (bucketCount - 1));
}

namespace
{
// The bucket count the library picks for the entries: the least power of two they fill less than
// half.
size_t BucketsFor(size_t entries)
{
    size_t buckets = 4;
    while (entries >= buckets / 2)
        buckets *= 2;
    return buckets;
}
}

void InstanceIDMap::Reserve(size_t count)
{
    const size_t wanted = m_Map.size() + count;
    // After removals the library shrinks a table under a fifth full at the next resize, here only
    // to grow it back at once: two copies of the table. When the table already has the size the
    // entries need, setting its load factors again drops that pending shrink.
    if (BucketsFor(std::max(wanted, kInitialBucketCount / 2 - 1)) == m_Map.bucket_count())
        m_Map.min_load_factor(m_Map.min_load_factor());
    m_Map.resize(wanted);
}

Object* FindRegisteredObjectOnMainThread(int32_t instanceID)
{
    const InstanceIDMap* map = GetInstanceIDMap();
    if (map == nullptr || instanceID == 0 || instanceID == InstanceIDMap::kEmptyKey ||
        instanceID == InstanceIDMap::kDeletedKey)
        return nullptr;
    const InstanceIDMap::const_iterator found = map->Find(instanceID);
    return found != map->end() ? found->second : nullptr;
}

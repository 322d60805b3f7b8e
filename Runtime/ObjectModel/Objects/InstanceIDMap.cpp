#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/Objects/Object.h"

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
    if (instanceID == kEmptyKey || instanceID == kDeletedKey)
        return;
    m_Map.erase(instanceID);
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

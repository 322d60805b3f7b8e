#include "Tests/Support/FakePersistentManager.h"

#include "Runtime/ObjectModel/ClassRegistry.h"
#include "Runtime/ObjectModel/Object.h"
#include "Runtime/ObjectModel/PostLoadAwakeQueue.h"

namespace kestrum::test
{
void FakePersistentManager::AddStoredObject(int32_t instanceID, int32_t classID, int32_t fileIndex,
                                            int64_t localIdentifier)
{
    m_Stored[instanceID] = Stored{classID, LocalSerializedObjectIdentifier{fileIndex, localIdentifier}};
}

Object* FakePersistentManager::Produce(int32_t instanceID, const Stored& stored)
{
    Object* object =
        ClassRegistry::Produce(stored.classID, instanceID, MemoryLabel::BaseObject, kCreateObjectFromNonMainThread);
    if (object != nullptr)
        object->SetIsPersistent(true);
    return object;
}

Object* FakePersistentManager::LoadObject(int32_t instanceID)
{
    loadRequests.push_back(instanceID);
    // A finished threaded read is handed over rather than produced again.
    const auto beingLoaded = m_BeingLoaded.find(instanceID);
    if (beingLoaded != m_BeingLoaded.end())
    {
        Object* object = beingLoaded->second;
        m_BeingLoaded.erase(beingLoaded);
        Object::RegisterInstanceID(object);
        object->AwakeFromLoad(PostLoadAwakeQueue::kAwakeModeLoadedFromFile);
        return object;
    }
    const auto stored = m_Stored.find(instanceID);
    if (stored == m_Stored.end())
        return nullptr;
    Object* object = Produce(instanceID, stored->second);
    if (object == nullptr)
        return nullptr;
    Object::RegisterInstanceID(object);
    object->AwakeFromLoad(PostLoadAwakeQueue::kAwakeModeLoadedFromFile);
    return object;
}

Object* FakePersistentManager::ReadObjectThreaded(int32_t instanceID)
{
    threadedReadRequests.push_back(instanceID);
    if (Object* object = InstanceIDToObjectForLoading(instanceID, InstanceIDLookupLock::kLocked))
        return object;
    const auto stored = m_Stored.find(instanceID);
    if (stored == m_Stored.end())
        return nullptr;
    Object* object = Produce(instanceID, stored->second);
    if (object != nullptr)
        m_BeingLoaded[instanceID] = object;
    return object;
}

Object* FakePersistentManager::FindLoadedThreadedObject(int32_t instanceID)
{
    const auto found = m_BeingLoaded.find(instanceID);
    return found != m_BeingLoaded.end() ? found->second : nullptr;
}

bool FakePersistentManager::IsObjectAvailable(int32_t instanceID)
{
    const auto stored = m_Stored.find(instanceID);
    if (stored == m_Stored.end())
        return false;
    const ClassRegistry::ClassRecord* record = ClassRegistry::FindClass(stored->second.classID);
    return record != nullptr && !record->isAbstract;
}

int32_t FakePersistentManager::LocalSerializedObjectIdentifierToInstanceID(int32_t fileIndex, int64_t localIdentifier)
{
    if (localIdentifier == 0)
        return 0;
    for (const auto& [instanceID, stored] : m_Stored)
    {
        if (stored.location.fileIndex == fileIndex && stored.location.localIdentifier == localIdentifier)
            return instanceID;
    }
    return 0;
}

LocalSerializedObjectIdentifier FakePersistentManager::InstanceIDToLocalSerializedObjectIdentifier(int32_t instanceID)
{
    const auto stored = m_Stored.find(instanceID);
    return stored != m_Stored.end() ? stored->second.location : LocalSerializedObjectIdentifier{0, 0};
}

void FakePersistentManager::MakeObjectUnpersistent(int32_t instanceID, UnpersistMode mode)
{
    unpersistentRequests.emplace_back(instanceID, mode);
    m_Stored.erase(instanceID);
    if (Object* object = InstanceIDToObjectForLoading(instanceID, InstanceIDLookupLock::kLocked))
        object->SetIsPersistent(false);
}

void FakePersistentManager::RaiseInstanceIDFloors()
{
    if (highestInstanceID < 10000)
        highestInstanceID = 10000;
    RaiseRuntimeInstanceIDFloor();
}
}

/*
 * Serves object loads from an in-memory table keyed by instance ID instead of from files. Entries
 * come from the two AddStored methods or from a path lookup, and both LoadObject and
 * ReadObjectThreaded turn an entry into an object through Produce. A threaded read parks its
 * object in m_BeingLoaded until LoadObject for the same ID takes it out, registers it and awakens
 * it. Paths are mapped to file indices, so a stored location is a file index plus a local
 * identifier.
 */
#include "Tests/Support/FakePersistentManager.h"

#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/ObjectModel/Objects/PostLoadAwakeQueue.h"

#include <algorithm>

namespace kestrum::test
{
void FakePersistentManager::AddStoredObject(int32_t instanceID, int32_t classID, int32_t fileIndex,
                                            int64_t localIdentifier)
{
    // Storing under an ID that is already known replaces its class and location.
    m_Stored[instanceID] = Stored{classID, LocalSerializedObjectIdentifier{fileIndex, localIdentifier}};
}

Object* FakePersistentManager::Produce(int32_t instanceID, const Stored& stored)
{
    // Direct and threaded loads both come through here, so the object is created with the
    // non-main-thread flag, and registering and awakening it are left to the caller.
    Object* object =
        ClassRegistry::Produce(stored.classID, instanceID, MemoryLabel::BaseObject, kCreateObjectFromNonMainThread);
    // Class -1 marks an ID that a path lookup handed out with nothing stored, so the fallback is
    // not asked for it. The test of produceUnbuilt itself matters because calling an empty
    // std::function throws.
    if (object == nullptr && produceUnbuilt && stored.classID != -1)
    {
        object = produceUnbuilt(stored.classID);
        if (object != nullptr)
            object->SetInstanceID(instanceID);
    }
    if (object == nullptr)
        return nullptr;
    object->SetIsPersistent(true);
    if (resetLoadedObjects)
        object->Reset();
    return object;
}

Object* FakePersistentManager::LoadObject(int32_t instanceID)
{
    // Recorded before the lookup, so a request that ends in null is listed too.
    loadRequests.push_back(instanceID);
    // A finished threaded read is handed over rather than produced again.
    const auto beingLoaded = m_BeingLoaded.find(instanceID);
    if (beingLoaded != m_BeingLoaded.end())
    {
        Object* object = beingLoaded->second;
        // The pointer is copied out first because erasing invalidates the iterator. Once the entry
        // is gone, another LoadObject of this ID goes through m_Stored and produces a new object.
        m_BeingLoaded.erase(beingLoaded);
        // Registered before it is awakened, so code that runs in AwakeFromLoad can already find
        // the object by its ID.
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
    // An object found here is returned as it is and does not enter m_BeingLoaded, so it is not
    // awakened a second time by a later hand-over.
    if (Object* object = InstanceIDToObjectForLoading(instanceID, InstanceIDLookupLock::kLocked))
        return object;
    const auto stored = m_Stored.find(instanceID);
    if (stored == m_Stored.end())
        return nullptr;
    Object* object = Produce(instanceID, stored->second);
    // The object is neither registered nor awakened yet; LoadObject does both. A failed production
    // is not kept, so LoadObject will try again from m_Stored.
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
    // Being stored is not enough: the class must also be registered and not abstract.
    // produceUnbuilt plays no part in the answer.
    const ClassRegistry::ClassRecord* record = ClassRegistry::FindClass(stored->second.classID);
    return record != nullptr && !record->isAbstract;
}

int32_t FakePersistentManager::LocalSerializedObjectIdentifierToInstanceID(int32_t fileIndex, int64_t localIdentifier)
{
    // Objects added with the default location all sit at (0, 0), so without this check a local
    // identifier of 0 would resolve to one of them.
    if (localIdentifier == 0)
        return 0;
    // The map is walked in ascending ID order, so if two entries share a location the lower ID is
    // returned.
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
    // The floor is only ever raised: 0 becomes 10000, while 12000 stays.
    if (highestInstanceID < 10000)
        highestInstanceID = 10000;
    RaiseRuntimeInstanceIDFloor();
}

int32_t FakePersistentManager::FileIndexOf(const char* path)
{
    // File index 0 is the file being read; named files start at 1.
    const auto inserted = m_FileIndices.emplace(path, static_cast<int32_t>(m_FileIndices.size()) + 1);
    // emplace leaves an existing entry alone, so a path keeps its first index. The first path gets
    // 1, a second gets 2, and asking for the first again still gives 1.
    return inserted.first->second;
}

int32_t FakePersistentManager::GetInstanceIDFromPathAndFileID(const char* path, int64_t localIdentifier)
{
    pathRequests.emplace_back(path, localIdentifier);
    const int32_t fileIndex = FileIndexOf(path);
    for (const auto& [instanceID, stored] : m_Stored)
    {
        if (stored.location.fileIndex == fileIndex && stored.location.localIdentifier == localIdentifier)
            return instanceID;
    }
    const int32_t instanceID = m_NextPathInstanceID;
    // New pairs get 1000, 1002, 1004 and so on. IDs given to AddStoredObject should stay clear of
    // these, since the entry written below replaces whatever the ID had.
    m_NextPathInstanceID += 2;
    // Known, but nothing is stored there: the ID loads nothing.
    m_Stored[instanceID] = Stored{-1, LocalSerializedObjectIdentifier{fileIndex, localIdentifier}};
    return instanceID;
}

int32_t FakePersistentManager::AddStoredObjectAtPath(const char* path, int64_t localIdentifier, int32_t classID)
{
    const int32_t instanceID = GetInstanceIDFromPathAndFileID(path, localIdentifier);
    // The lookup above logged a path request that belongs to the test's setup, so it is taken out
    // again.
    pathRequests.pop_back();
    // A pair that was already looked up keeps its ID and only changes class, so an ID handed out
    // earlier with nothing behind it can become loadable.
    m_Stored[instanceID].classID = classID;
    return instanceID;
}

int32_t FakePersistentManager::GetSerializedClassID(int32_t instanceID)
{
    const auto stored = m_Stored.find(instanceID);
    // -1 covers both an unknown ID and one that was handed out with nothing stored.
    return stored != m_Stored.end() ? stored->second.classID : -1;
}

LoadFileResult FakePersistentManager::LoadFileCompletely(const char* path)
{
    // Uses find rather than FileIndexOf, which would give an unknown path an index and so make the
    // next call succeed.
    const auto file = m_FileIndices.find(path);
    if (file == m_FileIndices.end() || std::find(failingFiles.begin(), failingFiles.end(), path) != failingFiles.end())
        return LoadFileResult::kFileCannotBeOpened;
    loadedFiles.emplace_back(path);
    // The IDs are collected first because loading can call back into this manager and change
    // m_Stored while it is being walked.
    std::vector<int32_t> instanceIDs;
    for (const auto& [instanceID, stored] : m_Stored)
    {
        if (stored.location.fileIndex == file->second)
            instanceIDs.push_back(instanceID);
    }
    // The results are not looked at, so an entry that yields no object does not stop the others or
    // change the returned success.
    for (int32_t instanceID : instanceIDs)
        InstanceIDToObject(instanceID);
    return LoadFileResult::kSuccess;
}
}

/*
 * Keeps one process-wide pointer to the current persistent manager and forwards the object model's
 * free functions to it. The manager's constructor sets the pointer and its destructor takes it
 * back. Each wrapper reads the pointer once into a local, so the null test and the call use the
 * same value.
 */
#include "Runtime/ObjectModel/PersistentManager.h"

#include "Runtime/ObjectModel/Object.h"

#include <atomic>

namespace
{
std::atomic<PersistentManager*> s_PersistentManager{nullptr};
}

PersistentManager::PersistentManager()
{
    s_PersistentManager.store(this, std::memory_order_release);
}

PersistentManager::~PersistentManager()
{
    PersistentManager* self = this;
    // Clears the pointer only if it still names this manager: when A and then B are constructed,
    // destroying A leaves B installed. A failed exchange writes the value it found into its first
    // argument, which is why a local copy is passed.
    s_PersistentManager.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

PersistentManager* GetPersistentManager()
{
    return s_PersistentManager.load(std::memory_order_acquire);
}

Object* LoadObjectFromPersistentManager(int32_t instanceID)
{
    PersistentManager* manager = GetPersistentManager();
    return manager != nullptr ? manager->LoadObject(instanceID) : nullptr;
}

Object* ReadObjectThreaded(int32_t instanceID)
{
    PersistentManager* manager = GetPersistentManager();
    return manager != nullptr ? manager->ReadObjectThreaded(instanceID) : nullptr;
}

Object* FindObjectBeingLoaded(int32_t instanceID)
{
    PersistentManager* manager = GetPersistentManager();
    return manager != nullptr ? manager->FindLoadedThreadedObject(instanceID) : nullptr;
}

bool IsInstanceIDLoadable(int32_t instanceID)
{
    PersistentManager* manager = GetPersistentManager();
    return manager != nullptr && manager->IsObjectAvailable(instanceID);
}

int32_t LocalFileAndPathIDToInstanceID(int32_t fileIndex, int64_t pathID)
{
    PersistentManager* manager = GetPersistentManager();
    // A path ID of 0 names no object, so the manager is not asked.
    if (manager == nullptr || pathID == 0)
        return 0;
    return manager->LocalSerializedObjectIdentifierToInstanceID(fileIndex, pathID);
}

LocalSerializedObjectIdentifier InstanceIDToLocalFileAndPathID(int32_t instanceID)
{
    PersistentManager* manager = GetPersistentManager();
    if (manager == nullptr || instanceID == 0)
        return LocalSerializedObjectIdentifier{0, 0};
    return manager->InstanceIDToLocalSerializedObjectIdentifier(instanceID);
}

void MakeObjectUnpersistent(int32_t instanceID, UnpersistMode mode)
{
    PersistentManager* manager = GetPersistentManager();
    if (manager != nullptr)
        manager->MakeObjectUnpersistent(instanceID, mode);
}

void RaiseInstanceIDFloor()
{
    PersistentManager* manager = GetPersistentManager();
    if (manager != nullptr)
        manager->RaiseInstanceIDFloors();
    // Runs even without a manager, because the run-time counter is separate from the manager's own
    // IDs.
    RaiseRuntimeInstanceIDFloor();
}

int32_t GetInstanceIDFromPathAndLocalID(const char* path, int64_t localIdentifier)
{
    PersistentManager* manager = GetPersistentManager();
    return manager != nullptr ? manager->GetInstanceIDFromPathAndFileID(path, localIdentifier) : 0;
}

int32_t GetClassIDOfUnloadedObject(int32_t instanceID)
{
    PersistentManager* manager = GetPersistentManager();
    return manager != nullptr ? manager->GetSerializedClassID(instanceID) : -1;
}

LoadFileResult LoadFileCompletely(const char* path)
{
    PersistentManager* manager = GetPersistentManager();
    return manager != nullptr ? manager->LoadFileCompletely(path) : LoadFileResult::kFileCannotBeOpened;
}

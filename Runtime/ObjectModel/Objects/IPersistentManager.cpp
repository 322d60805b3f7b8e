/*
 * Keeps one process-wide pointer to the installed persistent manager and routes the object model's
 * load, lookup and binding requests through it. The base constructor publishes the pointer and the
 * destructor withdraws it. The free functions read it once into a local, then forward the call or
 * fall back to a fixed result, so callers need no check of their own. The pointer owns nothing:
 * the manager must outlive the calls still running through it.
 */
#include "Runtime/ObjectModel/Objects/IPersistentManager.h"

#include "Runtime/ObjectModel/Objects/Object.h"

#include <atomic>

namespace
{
std::atomic<IPersistentManager*> s_Installed{nullptr};
}

IPersistentManager* GetInstalledPersistentManager()
{
    return s_Installed.load(std::memory_order_acquire);
}

IPersistentManager::IPersistentManager()
{
    // The pointer becomes visible before the derived constructor has run, so nothing may call
    // through it until construction ends. A later manager replaces an earlier one.
    s_Installed.store(this, std::memory_order_release);
}

IPersistentManager::~IPersistentManager()
{
    IPersistentManager* self = this;
    // Clears the pointer only while it still names this manager: if B was installed after A,
    // destroying A leaves B in place. A failed exchange overwrites its first argument, hence the
    // local copy.
    s_Installed.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

Object* LoadObjectFromPersistentManager(int32_t instanceID)
{
    IPersistentManager* manager = GetInstalledPersistentManager();
    return manager != nullptr ? manager->LoadObject(instanceID) : nullptr;
}

Object* ReadObjectThreaded(int32_t instanceID)
{
    IPersistentManager* manager = GetInstalledPersistentManager();
    return manager != nullptr ? manager->ReadObjectThreaded(instanceID) : nullptr;
}

Object* FindObjectBeingLoaded(int32_t instanceID)
{
    IPersistentManager* manager = GetInstalledPersistentManager();
    return manager != nullptr ? manager->FindLoadedThreadedObject(instanceID) : nullptr;
}

bool IsInstanceIDLoadable(int32_t instanceID)
{
    IPersistentManager* manager = GetInstalledPersistentManager();
    return manager != nullptr && manager->IsObjectAvailable(instanceID);
}

int32_t LocalFileAndPathIDToInstanceID(int32_t fileIndex, int64_t pathID)
{
    IPersistentManager* manager = GetInstalledPersistentManager();
    // Path ID 0 gives instance ID 0 whatever the file index, without asking the manager.
    if (manager == nullptr || pathID == 0)
        return 0;
    return manager->LocalSerializedObjectIdentifierToInstanceID(fileIndex, pathID);
}

LocalSerializedObjectIdentifier InstanceIDToLocalFileAndPathID(int32_t instanceID)
{
    IPersistentManager* manager = GetInstalledPersistentManager();
    if (manager == nullptr || instanceID == 0)
        return LocalSerializedObjectIdentifier{0, 0};
    return manager->InstanceIDToLocalSerializedObjectIdentifier(instanceID);
}

void MakeObjectUnpersistent(int32_t instanceID, UnpersistMode mode)
{
    IPersistentManager* manager = GetInstalledPersistentManager();
    if (manager != nullptr)
        manager->MakeObjectUnpersistent(instanceID, mode);
}

void RaiseInstanceIDFloor()
{
    IPersistentManager* manager = GetInstalledPersistentManager();
    if (manager != nullptr)
        manager->RaiseInstanceIDFloors();
    else
        RaiseRuntimeInstanceIDFloor();
}

int32_t GetInstanceIDFromPathAndLocalID(const char* path, int64_t localIdentifier)
{
    IPersistentManager* manager = GetInstalledPersistentManager();
    return manager != nullptr ? manager->GetInstanceIDFromPathAndFileID(path, localIdentifier) : 0;
}

int32_t GetClassIDOfUnloadedObject(int32_t instanceID)
{
    IPersistentManager* manager = GetInstalledPersistentManager();
    return manager != nullptr ? manager->GetSerializedClassID(instanceID) : -1;
}

LoadFileResult LoadFileCompletely(const char* path)
{
    IPersistentManager* manager = GetInstalledPersistentManager();
    return manager != nullptr ? manager->LoadFileCompletely(path) : LoadFileResult::kFileCannotBeOpened;
}

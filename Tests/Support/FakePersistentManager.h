#pragma once

#include "Runtime/CoreServices/Memory/MemoryLabel.h"
#include "Runtime/ObjectModel/IPersistentManager.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace kestrum::test
{
// A persistent manager for tests: "stored" objects are known by instance ID and class ID and are
// produced on demand, as if read from a file. Every request is recorded. It is the process-wide
// manager while it lives.
class FakePersistentManager : public IPersistentManager
{
public:
    FakePersistentManager() = default;
    ~FakePersistentManager() override = default;

    // An object of the class stored under the ID, at (file index, local identifier).
    void AddStoredObject(int32_t instanceID, int32_t classID, int32_t fileIndex = 0, int64_t localIdentifier = 0);

    // Produced (or taken over from a threaded read), marked persistent, registered and awakened
    // (mode 3), as a finished load is.
    Object* LoadObject(int32_t instanceID) override;
    // Produced for the loading thread and kept among the objects being loaded.
    Object* ReadObjectThreaded(int32_t instanceID) override;
    Object* FindLoadedThreadedObject(int32_t instanceID) override;
    bool IsObjectAvailable(int32_t instanceID) override;
    int32_t LocalSerializedObjectIdentifierToInstanceID(int32_t fileIndex, int64_t localIdentifier) override;
    LocalSerializedObjectIdentifier InstanceIDToLocalSerializedObjectIdentifier(int32_t instanceID) override;
    // Drops the binding (mode 1 also the stored object) and clears the object's persistent bit.
    void MakeObjectUnpersistent(int32_t instanceID, UnpersistMode mode) override;
    void RaiseInstanceIDFloors() override;

    std::vector<int32_t> loadRequests;
    std::vector<int32_t> threadedReadRequests;
    std::vector<std::pair<int32_t, UnpersistMode>> unpersistentRequests;
    int32_t highestInstanceID = 0;

private:
    struct Stored
    {
        int32_t classID;
        LocalSerializedObjectIdentifier location;
    };

    Object* Produce(int32_t instanceID, const Stored& stored);

    std::map<int32_t, Stored> m_Stored;
    std::map<int32_t, Object*> m_BeingLoaded;
};
}

#pragma once

#include "Runtime/CoreServices/Memory/MemoryLabel.h"
#include "Runtime/ObjectModel/Objects/IPersistentManager.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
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
    // The ID stored at (path, local identifier); a new pair gets a new ID with nothing stored.
    int32_t GetInstanceIDFromPathAndFileID(const char* path, int64_t localIdentifier) override;
    int32_t GetSerializedClassID(int32_t instanceID) override;
    // Loads every stored object of the path; kFileCannotBeOpened for a path never named or listed
    // in failingFiles.
    LoadFileResult LoadFileCompletely(const char* path) override;

    // Stores an object of the class at (path, local identifier); returns its instance ID.
    int32_t AddStoredObjectAtPath(const char* path, int64_t localIdentifier, int32_t classID);

    // Makes the objects of stored classes that the class registry cannot produce; null makes none.
    std::function<Object*(int32_t classID)> produceUnbuilt;

    // Loaded objects take their defaults before they are awakened, as a read of stored defaults
    // would leave them.
    bool resetLoadedObjects = false;

    std::vector<int32_t> loadRequests;
    std::vector<int32_t> threadedReadRequests;
    std::vector<std::pair<int32_t, UnpersistMode>> unpersistentRequests;
    int32_t highestInstanceID = 0;
    std::vector<std::string> loadedFiles;
    std::vector<std::pair<std::string, int64_t>> pathRequests;
    std::vector<std::string> failingFiles;

private:
    struct Stored
    {
        int32_t classID;
        LocalSerializedObjectIdentifier location;
    };

    Object* Produce(int32_t instanceID, const Stored& stored);

    std::map<int32_t, Stored> m_Stored;
    std::map<int32_t, Object*> m_BeingLoaded;
    std::map<std::string, int32_t> m_FileIndices;
    // The instance IDs handed out for (path, local identifier) pairs, from 1000 upward.
    int32_t m_NextPathInstanceID = 1000;

    int32_t FileIndexOf(const char* path);
};
}

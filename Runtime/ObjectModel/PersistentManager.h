#pragma once

#include <cstdint>

class Object;

// What MakeObjectUnpersistent does beyond forgetting the file binding (the values are the modes
// callers store).
enum class UnpersistMode : int32_t
{
    kForgetBinding = 0,
    // Also records that the stored object is destroyed for good, so that it is never loaded again.
    kDestroyStoredObject = 1,
};

// A stored object named by its file and its local identifier in that file.
struct LocalSerializedObjectIdentifier
{
    int32_t fileIndex;
    int64_t localIdentifier;
};

// How a whole-file load ended.
enum class LoadFileResult : int32_t
{
    kSuccess = 0,
    kFileCannotBeOpened = 1,
};

// The process-wide store that binds engine objects to the files they come from. This is what the
// object model asks of it; the manager that reads serialized files implements it. Constructing a
// manager makes it the process-wide instance, destroying it removes it.
class PersistentManager
{
public:
    PersistentManager();
    virtual ~PersistentManager();
    PersistentManager(const PersistentManager&) = delete;
    PersistentManager& operator=(const PersistentManager&) = delete;

    // Main-thread load of an object that is not in memory (instance ID > 0): the object once it
    // is loaded and registered, or null (not stored anywhere, or a read is already in progress).
    virtual Object* LoadObject(int32_t instanceID) = 0;
    // Loading-thread read: the registered object (looked up under the object lock), else an object
    // being loaded, else the object read from its file on the calling thread and left out of the
    // instance-ID map until the main thread integrates it. Null when it cannot be read.
    virtual Object* ReadObjectThreaded(int32_t instanceID) = 0;
    // The object the loading thread has finished constructing for the ID, else null.
    virtual Object* FindLoadedThreadedObject(int32_t instanceID) = 0;
    // True when the ID is bound to a file that opens and whose stored class can be produced.
    virtual bool IsObjectAvailable(int32_t instanceID) = 0;
    // Stored references of the file being read or written and instance IDs; 0 / {0, 0} for none.
    virtual int32_t LocalSerializedObjectIdentifierToInstanceID(int32_t fileIndex, int64_t localIdentifier) = 0;
    virtual LocalSerializedObjectIdentifier InstanceIDToLocalSerializedObjectIdentifier(int32_t instanceID) = 0;
    // Forgets the file binding of the ID.
    virtual void MakeObjectUnpersistent(int32_t instanceID, UnpersistMode mode) = 0;
    // The next positive instance ID handed out becomes at least 10000.
    virtual void RaiseInstanceIDFloors() = 0;
    // The instance ID of the object stored in the file under the local identifier, assigned when
    // the pair is new; the object is not loaded.
    virtual int32_t GetInstanceIDFromPathAndFileID(const char* path, int64_t localIdentifier) = 0;
    // The class ID the file records for the object; -1 when the ID names no stored object.
    virtual int32_t GetSerializedClassID(int32_t instanceID) = 0;
    // Loads every object of the file and integrates them.
    virtual LoadFileResult LoadFileCompletely(const char* path) = 0;
};

// Null while no persistent manager exists.
PersistentManager* GetPersistentManager();

// The object-model entry points; each gives null, false or 0 while no persistent manager exists.
Object* LoadObjectFromPersistentManager(int32_t instanceID);
Object* ReadObjectThreaded(int32_t instanceID);
Object* FindObjectBeingLoaded(int32_t instanceID);
bool IsInstanceIDLoadable(int32_t instanceID);
int32_t LocalFileAndPathIDToInstanceID(int32_t fileIndex, int64_t pathID);
LocalSerializedObjectIdentifier InstanceIDToLocalFileAndPathID(int32_t instanceID);
void MakeObjectUnpersistent(int32_t instanceID, UnpersistMode mode);
// 0 while no persistent manager exists.
int32_t GetInstanceIDFromPathAndLocalID(const char* path, int64_t localIdentifier);
// -1 while no persistent manager exists.
int32_t GetClassIDOfUnloadedObject(int32_t instanceID);
// kFileCannotBeOpened while no persistent manager exists.
LoadFileResult LoadFileCompletely(const char* path);
// Raises the persistent manager's next positive instance ID to at least 10000 and lowers the
// run-time instance-ID counter to -10000 when it is above that.
void RaiseInstanceIDFloor();

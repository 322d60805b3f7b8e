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

// What the object model asks of the process-wide store that binds engine objects to the files they
// come from. The persistent manager implements it; tests of the object model put a double in its
// place. Constructing one installs it, destroying it removes it.
class IPersistentManager
{
public:
    IPersistentManager();
    virtual ~IPersistentManager();
    IPersistentManager(const IPersistentManager&) = delete;
    IPersistentManager& operator=(const IPersistentManager&) = delete;

    // Main-thread load of an object that is not in memory (instance ID > 0): the object once it
    // is loaded and registered, or null (not stored anywhere, or a read is already in progress).
    virtual Object* LoadObject(int32_t instanceID) = 0;
    // Loading-thread lookup: the registered object (looked up under the object lock), else an object
    // being loaded, else the object read from its file on the calling thread and left out of the
    // instance-ID map until the main thread integrates it. A reference met while another object is
    // read gets the object produced only; the load in progress reads it before it ends. Null when
    // the ID names no object that can be loaded.
    virtual Object* ReadObjectThreaded(int32_t instanceID) = 0;
    // The object the loading thread has finished reading for the ID, else null.
    virtual Object* FindLoadedThreadedObject(int32_t instanceID) = 0;
    // True when the ID is bound to a file that opens and whose stored class can be produced.
    virtual bool IsObjectAvailable(int32_t instanceID) = 0;
    // Stored references of the file being read or written and instance IDs; 0 / {0, 0} for none.
    virtual int32_t LocalSerializedObjectIdentifierToInstanceID(int32_t fileIndex, int64_t localIdentifier) = 0;
    virtual LocalSerializedObjectIdentifier InstanceIDToLocalSerializedObjectIdentifier(int32_t instanceID) = 0;
    // Forgets the file binding of the ID (kDestroyStoredObject: the stored object is never loaded
    // again).
    virtual void MakeObjectUnpersistent(int32_t instanceID, UnpersistMode mode) = 0;
    // The next positive instance ID handed out becomes at least 10002, and the run-time instance-ID
    // counter is lowered to -10000 when it is above that.
    virtual void RaiseInstanceIDFloors() = 0;
    // The instance ID of the object stored in the file under the local identifier, assigned when
    // the pair is new; the object is not loaded.
    virtual int32_t GetInstanceIDFromPathAndFileID(const char* path, int64_t localIdentifier) = 0;
    // The class ID the file records for the object; -1 when the ID names no stored object.
    virtual int32_t GetSerializedClassID(int32_t instanceID) = 0;
    // Loads every object of the file and integrates them.
    virtual LoadFileResult LoadFileCompletely(const char* path) = 0;
};

// The installed manager; null while none is.
IPersistentManager* GetInstalledPersistentManager();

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
// The persistent manager's floors; without one only the run-time counter is lowered.
void RaiseInstanceIDFloor();

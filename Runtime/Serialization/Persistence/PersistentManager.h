#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/CoreServices/Threads/RankedMutex.h"
#include "Runtime/ObjectModel/Objects/IPersistentManager.h"
#include "Runtime/Serialization/Persistence/SerializedObjectRemapper.h"

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

enum class SerializedFileLoadResult : int32_t;
class LoadedObjectTable;
class PostLoadAwakeQueue;
class SerializedFile;
class TypeTree;
struct FileIdentifier;

// Progress of a threaded load: every object step counts one more done (up to the total) and writes
// done x scale / total (1 for a total of 0) to the output; every object read is handed to the
// callbacks.
struct LoadProgress
{
    typedef void (*ObjectCallback)(Object* object, void* userData);
    struct Callback
    {
        ObjectCallback function;
        void* userData;
    };

    float* output = nullptr;
    float scale = 1.0f;
    float total = 0.0f;
    float done = 0.0f;
    dynamic_array<Callback> callbacks;

    void Step();
    void ObjectRead(Object* object);
};

// Whole-file load options.
enum LoadFileOptions : uint32_t
{
    kLoadFileDefault = 0,
    // The file's objects become scene objects: a block of instance IDs that stays bound to the file
    // only while it loads, and no persistent mark.
    kLoadFileAsSceneObjects = 1,
};

// The process-wide store that ties engine objects to the files they come from. It numbers every
// known file path (file index), maps each stored object (file index, local identifier) to an
// instance ID and back, opens serialized files on demand, keeps files loaded as external streams,
// and loads objects: produces them, reads them out of their files (on the main or the loading
// thread) and hands them to the main thread, which registers and awakes them (integration).
//
// Locks, always taken in this order: the main lock (paths, stream records, the remapper, every
// file read), the integration lock (the objects being loaded), the external-stream lock; the
// object lock of the object model comes last and is never held while a manager lock is taken.
// All three are recursive. PathNamePersistentManager is the one concrete kind.
class PersistentManager : public IPersistentManager
{
public:
    // One stored file by file index: its serialized file while open, the highest local identifier
    // seen in it, the local identifiers destroyed for good, and the result of the last opening.
    struct DestroyedObjectSet;
    struct StreamRecord
    {
        SerializedFile* stream;
        int64_t highestLocalIdentifier;
        // Created on first use.
        DestroyedObjectSet* destroyedObjects;
        // Accepted also while no opening was tried.
        SerializedFileLoadResult loadResult;
    };

    typedef std::set<int32_t, std::less<int32_t>, stl_allocator<int32_t, MemoryLabel::Serialization>> InstanceIDSet;

    // Makes the manager the process-wide one and registers the basic type conversions.
    explicit PersistentManager(uint32_t cacheBlockCount);
    // Releases every open file and empties the conversion registry.
    ~PersistentManager() override;

    // File identity, by the concrete kind.
    virtual int32_t InsertFileIdentifier(const FileIdentifier& file, bool create) = 0;
    // The file index of the path, -1 when unknown and not to be created.
    virtual int32_t InsertPathName(const char* path, bool create) = 0;
    virtual CoreString PathIDToPathName(int32_t fileIndex) = 0;
    virtual FileIdentifier PathIDToFileIdentifier(int32_t fileIndex) = 0;

    // The main lock, for callers that chain several calls.
    void Lock() { m_MainLock.Lock(); }
    void Unlock() { m_MainLock.Unlock(); }

    // Paths.
    // An empty target removes the path's pair; otherwise it is inserted or replaced.
    void SetPathRemap(const char* path, const char* target);
    // The remapped target of the path (compared without regard to ASCII case), else the file
    // system's absolute path of it.
    CoreString RemapToAbsolutePath(const char* path);

    // Identifiers.
    int32_t GetInstanceIDFromPathAndFileID(const char* path, int64_t localIdentifier) override;
    bool InstanceIDToSerializedObjectIdentifier(int32_t instanceID, SerializedObjectIdentifier& identifier);
    // A stored reference of the file being read: file number 0 is that file, any other one of its
    // external references. 0 for local identifier 0 or a file number the file does not know.
    int32_t LocalSerializedObjectIdentifierToInstanceID(int32_t fileNumber, int64_t localIdentifier) override;
    // The reverse, relative to the file being read ({0, 0} for an object of a file it does not
    // reference); with no file being read, the object's own file index.
    LocalSerializedObjectIdentifier InstanceIDToLocalSerializedObjectIdentifier(int32_t instanceID) override;
    // The class ID stored for the object; -1 when it is not mapped or not available.
    int32_t GetSerializedClassID(int32_t instanceID) override;
    int32_t GetSerializedClassID(const char* path, int64_t localIdentifier);
    // The file when it opens, lists the object and has not destroyed it; else null. Main lock held.
    SerializedFile* GetSerializedFileIfObjectAvailable(int32_t fileIndex, int64_t localIdentifier);
    // Mapped, available, and of a registered class that is not abstract.
    bool IsObjectAvailable(int32_t instanceID) override;
    // The identifiers of the file's objects whose class can be created, minus the destroyed ones;
    // with classIDs, each one's stored class ID as well.
    void GetAllLocalIdentifiers(const char* path, dynamic_array<int64_t>& identifiers,
                                dynamic_array<int32_t>* classIDs = nullptr);
    // Adds the IDs of the file's mapped objects that are in the instance-ID map.
    void GetLoadedInstanceIDsAtPath(const char* path, InstanceIDSet& instanceIDs);
    // Why the file does not open: too new, not a serialized file, rejected, or "" (opened, or no
    // file there).
    CoreString GetLoadError(const char* path);
    // Forgets every mapping of the file; false for an unknown path.
    bool RemoveObjectsFromPath(const char* path);
    // Nothing for a live object without the persistent mark. Otherwise forgets the mapping and
    // clears the mark; mode 1 first records the object as destroyed for good in its file.
    void MakeObjectUnpersistent(int32_t instanceID, UnpersistMode mode) override;
    void RaiseInstanceIDFloors() override;

    // Files.
    // The record of the file index, opening its file on first use (and retrying one that failed).
    // Main lock held.
    StreamRecord& GetSerializedFile(int32_t fileIndex);
    // The open file of the path or null. Main lock held.
    SerializedFile* GetSerializedFileAtPath(const char* path);
    bool IsStreamLoaded(const char* path);
    // Opens the file stored at [start, end) of the physical file under the path; false when the
    // path already has an open file (logged), when nothing is at the physical path, or when the
    // file is not accepted.
    bool LoadExternalStream(const char* path, const char* physicalPath, uint32_t options, uint64_t start = 0,
                            int64_t end = -1);
    // Compared byte for byte.
    bool IsExternalStreamLoaded(const char* path);
    void UnloadStream(const char* path, bool forgetDestroyed);
    // Releases every open file that is neither an external stream nor holds destroyed objects;
    // the mappings stay, and a released file reopens on the next need.
    void UnloadUnusedSerializedFiles();

    // Loading.
    // Main thread: a finished threaded load is handed over at once; else the object is read here
    // and every pending load is finished. Null during a read (recursion, logged) or when the object
    // cannot be loaded.
    Object* LoadObject(int32_t instanceID) override;
    // Loading thread: reads every listed object that is neither loaded nor loading.
    void LoadObjectsThreaded(const int32_t* instanceIDs, int32_t count, LoadProgress* progress);
    // Loading thread (and start-up): reads the listed objects of the file (count -1: every object,
    // each ID then only in the manager's own list), writing their instance IDs to instanceIDs.
    LoadFileResult LoadFileCompletelyThreaded(const char* path, const int64_t* localIdentifiers, int32_t* instanceIDs,
                                              int32_t count, uint32_t options, LoadProgress* progress);
    // The threaded load of every object of the file, then the integration of everything loaded.
    LoadFileResult LoadFileCompletely(const char* path) override;
    // The registered object, else the object being loaded, else (when the ID names an available
    // stored object) a produced object whose data a pending pass reads. Null for none.
    Object* GetOrProduceObject(int32_t instanceID);
    // Inside a read, GetOrProduceObject. Outside one: the registered object, else the object being
    // loaded, else the object read here and left for integration.
    Object* ReadObjectThreaded(int32_t instanceID) override;
    // Reads the object's data again from its file into the object and awakes it; false (logged)
    // when it is not bound to a file or its file no longer has it.
    bool ReloadFromDisk(Object& object);

    // Hand-over to the main thread.
    // Main thread; a try-lock, so that a busy loading thread never stalls a frame.
    bool TryLockIntegration() { return m_IntegrationLock.TryLock(); }
    // Entered with the integration lock held (TryLockIntegration), which it releases on every
    // path: registers and awakes the object when its load has finished; else null.
    Object* IntegrateThreadedObject(int32_t instanceID);
    // Registers every object loaded so far and awakes the batch in kind order.
    void IntegrateAllThreadedObjects();
    // Moves the listed objects that are being loaded into the caller's queue, whose owner registers
    // and awakes them.
    void IntegrateThreadedObjects(const int32_t* instanceIDs, int32_t count, PostLoadAwakeQueue& queue);
    // Appends the IDs of every object being loaded.
    void GetLoadingInstanceIDs(dynamic_array<int32_t>& instanceIDs);
    Object* FindLoadedThreadedObject(int32_t instanceID) override;
    Object* FindLoadingObject(int32_t instanceID);

protected:
    // For the concrete kind: a new file index needs its record and file-number maps.
    void AddStreamRecord();
    RankedMutex& GetMainLock() { return m_MainLock; }

private:
    // A small sorted map between a file's external-reference numbers and global file indices.
    class FileNumberMap
    {
    public:
        FileNumberMap() : m_Pairs(MemoryLabel::Serialization) {}
        // False when the key is not there.
        bool Find(int32_t key, int32_t& value) const;
        void Insert(int32_t key, int32_t value);
        void Clear() { m_Pairs.clear(); }

        struct Pair
        {
            int32_t key;
            int32_t value;
        };

    private:
        dynamic_array<Pair> m_Pairs;
    };

    struct PathRemap
    {
        CoreString path;
        CoreString target;
    };

    typedef std::vector<FileNumberMap, stl_allocator<FileNumberMap, MemoryLabel::Serialization>> FileNumberMaps;
    typedef std::vector<PathRemap, stl_allocator<PathRemap, MemoryLabel::Serialization>> PathRemaps;
    typedef std::set<CoreString, std::less<CoreString>, stl_allocator<CoreString, MemoryLabel::Serialization>> PathSet;

    // The live object of an ID, looked up under the object lock.
    static Object* FindRegisteredObject(int32_t instanceID);
    // A stored reference of the file (number 0: the file itself) as an instance ID; 0 for a number
    // the file does not know.
    int32_t FileNumberToInstanceID(int32_t fileIndex, int32_t fileNumber, int64_t localIdentifier);
    void RegisterExternalReferences(int32_t fileIndex, SerializedFile& file);
    void ReleaseStream(int32_t fileIndex, bool forgetDestroyed);
    bool IsDestroyed(const StreamRecord& record, int64_t localIdentifier) const;
    // Sets every ID of the list to 0 that is being loaded or is in the instance-ID map.
    void ZeroLoadingOrLoadedIDs(int32_t* instanceIDs, int32_t count);

    Object* ProduceObject(SerializedFile& file, int32_t fileIndex, int64_t localIdentifier, int32_t instanceID);
    // The entry's object (asking for it to be read when readRequested), else the registered object,
    // else a new object with a new entry. mustRead: the caller asked, and is the one to read it.
    // Null when nothing can be produced. Main lock held.
    Object* ProduceOrGetLoadData(SerializedFile& file, int32_t fileIndex, int64_t localIdentifier, int32_t instanceID,
                                 bool readRequested, bool& mustRead);
    // Reads the produced object's data (file made active for the read) and marks it loaded.
    void ReadLoadedObject(SerializedFile& file, int32_t fileIndex, int64_t localIdentifier, bool isPersistent,
                          Object& object);
    void MarkObjectLoaded(Object& object, const TypeTree* typeTree, bool didConvert);
    // The stored object of a mapped, available ID as ProduceOrGetLoadData gives it, read here when
    // asked and nobody asked before (didRead). Null when the ID names no available object.
    Object* ProduceOrReadMapped(int32_t instanceID, bool read, bool* didRead);
    Object* LoadObjectInternal(int32_t instanceID);
    void LoadPendingObjects();
    void FinishPendingLoads();
    // Removes the entry and registers its object, under the integration lock held by the caller.
    void RegisterIntegratedObject(Object& object);

    dynamic_array<StreamRecord> m_Streams;
    FileNumberMaps m_GlobalToLocal;
    FileNumberMaps m_LocalToGlobal;
    SerializedObjectRemapper* m_Remapper;
    PathRemaps m_PathRemap;
    uint32_t m_CacheBlockCount;
    int32_t m_ActiveFileIndex;
    // The file whose objects a whole-file load makes scene objects; -1 when none.
    int32_t m_SceneFileIndex;
    RankedMutex m_MainLock;
    RankedMutex m_IntegrationLock;
    RankedMutex m_ExternalStreamLock;
    LoadedObjectTable* m_LoadedObjects;
    PathSet m_ExternalStreamPaths;
};

// The process-wide manager; null before start-up and after clean-up.
PersistentManager* GetPersistentManager();
// Destroys the manager (files released, conversions emptied) and then the asynchronous reader.
void CleanupPersistentManager();

// Gives a script behaviour read from a file its script before its data is read: the script's
// instance ID and, when loaded or being loaded, the script object (else null). Installed by the
// script bridge, which owns script behaviours.
typedef void (*LoadedBehaviourScriptSetup)(Object& behaviour, int32_t scriptInstanceID, Object* script);
void SetLoadedBehaviourScriptSetup(LoadedBehaviourScriptSetup setup);

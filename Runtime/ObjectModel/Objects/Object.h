#pragma once

#include "Runtime/CoreServices/Memory/MemoryLabel.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"
#include "Runtime/ObjectModel/Objects/IPersistentManager.h"

#include <cstddef>
#include <cstdint>

template<class T>
class dynamic_array;
class Object;
class StreamedWriter;
class StreamedReader;
class PPtrRemapper;
class TypeTreeBuilder;
class SwappedStreamedReader;
class TypeTreeConvertingReader;

// How ClassRegistry::Produce creates an object.
enum ObjectCreationMode : int32_t
{
    // Ordinary creation on the main thread: registered under the object lock.
    kCreateObjectDefault = 0,
    // Created for a load (an object read from a file): registered later, when it is integrated.
    kCreateObjectFromNonMainThread = 1,
    // Created while the caller already holds the object lock (cloning).
    kCreateObjectDefaultNoLock = 2,
};

// The event kind raised when an object is destroyed. Other kinds belong to the classes raising them.
constexpr int32_t kDidDeleteObjectEvent = 2;

typedef void (*ObjectEventCallback)(void* userData, Object* sender, int32_t eventKind);

// One listener of an object's events; nodes come from the "EventManager" pool.
struct ObjectEvent
{
    void* userData;
    ObjectEvent* next;
    ObjectEventCallback callback;
};
static_assert(sizeof(ObjectEvent) == 24, "event nodes are 24-byte pool blocks");

// Classes that exist only as bases: registered, never produced. A class says so by specialising
// this for itself (a specialisation is not inherited by its subclasses).
template<class T>
inline constexpr bool kIsAbstractClass = false;

// The base of every engine object. Objects are created by class ID through the class registry,
// named by their instance ID and found through the process-wide instance-ID map: 0 is not
// registered, negative even IDs are objects made at run time, positive IDs objects bound to files.
class Object
{
public:
    // The root of the class hierarchy: it names no Super.
    static constexpr int32_t kClassID = 0;
    static constexpr char kClassName[] = "Object";

    // The label is kept in the header so that the object is freed with it; the mode is the
    // creation mode of ClassRegistry::Produce.
    Object(MemoryLabel label, ObjectCreationMode mode);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Main-thread teardown while the object is still whole: after its destroy events and its
    // removal from the map, before its instance ID is cleared.
    virtual void CleanupBeforeDelete();
    // After the object was loaded, created or copied; the mode tells how.
    virtual void AwakeFromLoad(int32_t mode);
    // The part of awake that may run on the loading thread.
    virtual void AwakeFromLoadThreaded();
    // Repairs references after loading.
    virtual void CheckConsistency();
    // Sets the serialized fields to their defaults.
    virtual void Reset();
    // Second reset step, once the object is attached.
    virtual void ResetWithContext();
    virtual const char* GetName() const;
    virtual void SetName(const char* name);
    // The unused-asset collector marks such an object without scanning its references.
    virtual bool IsCollectorLeaf() const;
    // Keeps the six low bits.
    virtual void SetHideFlags(int32_t flags);
    // Bytes held by the object, for statistics.
    virtual size_t GetMemoryUsage() const;
    virtual int32_t GetDynamicClassID() const;
    // Non-null: caches the script wrapper and keeps it alive through a handle. Null: cuts a cached
    // wrapper loose (its native pointer is cleared) and releases the handle.
    virtual void SetCachedScriptingObject(ScriptingObjectPtr wrapper);
    // True when the serialized layout depends on the instance.
    virtual bool HasInstanceDependentLayout() const;
    // One transfer per transfer kind; an Object itself has no serialized fields.
    virtual void Transfer(StreamedWriter& transfer);
    virtual void Transfer(StreamedReader& transfer);
    virtual void Transfer(PPtrRemapper& transfer);
    virtual void Transfer(TypeTreeBuilder& transfer);
    virtual void Transfer(SwappedStreamedReader& transfer);
    virtual void Transfer(TypeTreeConvertingReader& transfer);

    int32_t GetInstanceID() const { return m_InstanceID; }
    // Stores an ID handed out elsewhere (the class registry, the persistent manager).
    void SetInstanceID(int32_t instanceID) { m_InstanceID = instanceID; }
    // Header bits 21-31: the class ID written at registration.
    int32_t GetClassID() const { return static_cast<int32_t>(m_Header >> kClassIDShift); }
    // Writes the class ID of the dynamic type into the header.
    void SetClassIDFromDynamicType();
    // Header bits 0-11.
    MemoryLabel GetMemoryLabel() const { return ToMemoryLabel(static_cast<int32_t>(m_Header & kMemoryLabelMask)); }
    // Header bits 14-19.
    int32_t GetHideFlags() const { return static_cast<int32_t>((m_Header >> kHideFlagsShift) & kHideFlagsMask); }
    // Header bit 20: the object belongs to a data file.
    bool IsPersistent() const { return (m_Header & kPersistentBit) != 0; }
    void SetIsPersistent(bool persistent);
    // The registered name of the class in the header; "" when it is not registered.
    const char* GetClassName() const;
    ScriptingObjectPtr GetCachedScriptingObject() const { return m_ScriptWrapper; }

    // Registration in the instance-ID map. The map changes on the main thread only: objects read
    // on the loading thread enter it when the main thread integrates them.
    // A new run-time ID, the class ID and the map entry, under the object lock. Returns the object.
    static Object* RegisterWithNewInstanceID(Object* object);
    // Enters the object with the ID it already carries, under the object lock.
    static void RegisterInstanceID(Object* object);
    // Writes the class ID and enters the object; the caller holds the object lock.
    static void RegisterLoadedInstance(Object* object);

    // Raises the destroy events, leaves the map, runs CleanupBeforeDelete, clears the instance ID
    // and cuts the script wrapper loose. The caller holds the object lock.
    void UnregisterAndCleanup();

    // Listeners, newest first. A callback may remove its own node while it is called.
    void AddEvent(ObjectEventCallback callback, void* userData);
    void RemoveEvent(ObjectEventCallback callback, void* userData);
    bool HasEvent(ObjectEventCallback callback, void* userData) const;
    void InvokeEvents(int32_t eventKind);

private:
    static constexpr uint32_t kMemoryLabelMask = 0xFFF;
    static constexpr uint32_t kHideFlagsShift = 14;
    static constexpr uint32_t kHideFlagsMask = 0x3F;
    static constexpr uint32_t kPersistentBit = 1u << 20;
    static constexpr uint32_t kClassIDShift = 21;

    void ReleaseEvents();

    int32_t m_InstanceID;
    uint32_t m_Header;
    ObjectEvent* m_EventIndex;
    // A 32-bit handle kept in a pointer-sized field.
    uintptr_t m_ScriptHandle;
    ScriptingObjectPtr m_ScriptWrapper;
};

template<>
inline constexpr bool kIsAbstractClass<Object> = true;
static_assert(sizeof(Object) == 40, "vtable, instance ID, header, events, script handle, script wrapper");

// The object lock: guards the instance-ID map and the run-time instance-ID counter.
void LockObjectCreation();
void UnlockObjectCreation();

// Makes room in the instance-ID map for count more objects (a file's objects about to be
// integrated), so that they enter it without it growing on the way. The caller holds the object
// lock, on the main thread.
void ReserveInstanceIDs(size_t count);
// The instance-ID map's bucket where a lookup of the ID begins (null without a map): a batch of
// registrations prefetches it and the object a few entries ahead, so that their cache misses
// overlap. The caller holds the object lock.
const void* InstanceIDMapBucketOf(int32_t instanceID);
constexpr size_t kLoadedInstancePrefetchDistance = 8;

// Counter - 2, stored back and returned. The caller holds the object lock.
int32_t AllocateRuntimeInstanceID();
// Lowers the run-time counter to -10000 when it is above, so later objects get -10002, -10004...
void RaiseRuntimeInstanceIDFloor();

// The thread an instance-ID lookup runs on.
enum class LookupThread
{
    kMainThread,
    kLoadingThread,
};

// How InstanceIDToObjectForLoading looks an ID up (the values are the lock flags callers store).
enum class InstanceIDLookupLock : int32_t
{
    // InstanceIDToObject: the map without the lock, loading when absent (main thread only).
    kUnlocked = 0,
    // The map under the object lock, else the object the loading thread has finished
    // constructing for the ID; never loads.
    kLocked = 1,
};

// The object of an ID: from the map, else loaded by the persistent manager (positive IDs only).
// Main-thread lookup without the lock; other threads use InstanceIDToObjectForLoading, kLocked.
Object* InstanceIDToObject(int32_t instanceID);
// Null for IDs <= 0 (run-time objects are never on disk); else the persistent manager's load.
Object* LoadObjectByInstanceID(int32_t instanceID);
// The object of the ID when it is in memory, else null: it never loads, so a cleanup that runs
// under the object lock may ask (the caller holds the lock or is the main thread).
Object* FindLoadedObject(int32_t instanceID);
// On the loading thread the persistent manager's threaded read; else InstanceIDToObject.
Object* InstanceIDToObjectOnThread(int32_t instanceID, LookupThread thread);
Object* InstanceIDToObjectForLoading(int32_t instanceID, InstanceIDLookupLock lock);
// True when the map holds the object or the persistent manager can load it.
bool IsInstanceIDReachable(int32_t instanceID);
// Sets to 0 every ID of the array that the map holds (under the object lock).
void RemoveLoadedInstanceIDs(int32_t* instanceIDs, size_t count);
// Conversions between instance IDs and references stored in the file being read or written.
LocalSerializedObjectIdentifier InstanceIDToFileAndPathID(int32_t instanceID);
int32_t FileAndPathIDToInstanceID(int32_t fileIndex, int64_t pathID);

// Null does nothing. A persistent object's file binding is dropped for good; then the object is
// deleted under the object lock.
void DeleteObjectImmediately(Object* object);
// The persistent manager forgets the ID; the object of the ID, when loaded, is deleted.
void DestroyObjectFromInstanceID(int32_t instanceID);
// Teardown, destructor and free with the header's label. The caller holds the object lock.
void DeleteObjectUnlocked(Object* object);
// Destructor and free only, for objects whose teardown already ran (background deletion).
void DeleteObjectAfterCleanup(Object* object);

// The order in which FindObjectsOfClass appends what it finds.
enum class FoundObjectOrder
{
    // The map's order: cheapest.
    kUnsorted,
    kByInstanceID,
};

// Appends every registered object whose class is the class or derives from it (walked under the
// object lock).
void FindObjectsOfClass(int32_t classID, dynamic_array<Object*>& result, FoundObjectOrder order);
void FindInstanceIDsOfClass(int32_t classID, dynamic_array<int32_t>& result, FoundObjectOrder order);

// Physics and animation callbacks forbid immediate destruction while they run.
void SetDisallowImmediateDestroy(bool disallow);
bool IsImmediateDestroyDisallowed();

bool IsPlayModeActive();

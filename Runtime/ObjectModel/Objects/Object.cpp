/*
 * Gives engine objects their identity and ends their life. Registration sets the class bits and
 * enters the object in the process-wide instance-ID map; lookups probe that map and, for positive
 * IDs, fall back to the persistent manager; deletion notifies listeners, removes the entry, cuts
 * the script wrapper loose and frees the memory. The object lock guards the map and the run-time
 * ID counter. The main thread may read the map without it, so changes must happen on the main
 * thread and with the lock held.
 */
#include "Runtime/ObjectModel/Objects/Object.h"

#include "Runtime/CoreServices/Containers/MemoryPool.h"
#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/CoreServices/Initialization/RuntimeStatic.h"
#include "Runtime/CoreServices/Logging/Format.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/CoreServices/Threads/AsyncOperation.h"
#include "Runtime/CoreServices/Threads/DeletionThreadCheck.h"
#include "Runtime/CoreServices/Threads/RankedMutex.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/IPersistentManager.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
RankedMutex& ObjectLock()
{
    // Built on first use, so code that runs during static initialisation can already take the
    // lock.
    static RankedMutex lock(LockRank::kObjectCreation, "object lock");
    return lock;
}

// Guarded by the object lock.
int32_t s_RuntimeInstanceIDCounter = -10;
constexpr int32_t kRuntimeInstanceIDFloor = -10000;

bool s_DisallowImmediateDestroy = false;

// The "EventManager" pool of event nodes: created at the runtime initialisation (or on first use)
// and destroyed at its clean-up.
MemoryPool* s_EventPool = nullptr;

// Takes no lock, so two threads must not make the first call at the same time.
MemoryPool* GetEventPool()
{
    if (s_EventPool == nullptr)
        s_EventPool = KS_NEW(MemoryPool, MemoryLabel::Manager)(false, "EventManager", sizeof(ObjectEvent), 4096,
                                                               MemoryLabel::PoolAlloc);
    return s_EventPool;
}

void CreateEventPool(void*)
{
    GetEventPool();
}

void DestroyEventPool(void*)
{
    KS_DELETE(s_EventPool, MemoryLabel::Manager);
    // With the pointer null, a later GetEventPool makes a fresh pool instead of using the
    // destroyed one.
    s_EventPool = nullptr;
}

// The constant exists for its initialiser, which registers the two functions during static
// initialisation.
const int s_EventPoolRegistered =
    RegisterRuntimeInitializeAndCleanupAt<int>(0, &CreateEventPool, &DestroyEventPool, 1, nullptr);

// The process-wide instance-ID map lives here, with the lookups that read it on every reference,
// so that they reach it without a call. Created after the class-registry maps (order 0) and so
// destroyed before them.
RuntimeStatic<InstanceIDMap> s_InstanceIDMap(MemoryLabel::BaseObject, 16, "InstanceIDMap", "ObjectModel",
                                             kRuntimeStaticCreateOnInitialize, 1);

// The main thread reads the instance-ID map without the lock, which is only sound while no other
// thread changes it: every insert and erase happens on the main thread (loaded objects enter the
// map when the main thread integrates them). Debug builds stop at a change from another thread.
inline void CheckMapChangeOnMainThread(int32_t instanceID)
{
#ifndef NDEBUG
    if (!CurrentThreadIsMainThread())
    {
        const std::string message =
            Format("The instance-ID map was changed off the main thread (instance ID %d).", instanceID);
        LogSink(message.c_str(), 0, __FILE__, __LINE__, kLogModeAssert, instanceID, 0);
        fprintf(stderr, "%s\n", message.c_str());
        fflush(stderr);
        abort();
    }
#else
    (void)instanceID;
#endif
}

}

InstanceIDMap* GetInstanceIDMap()
{
    return s_InstanceIDMap.Get();
}

namespace
{
// The caller holds the lock. The result of Insert is dropped: when the ID is reserved or taken,
// the error is logged and the object keeps an ID under which it cannot be found.
void InsertIntoInstanceIDMap(Object* object)
{
    CheckMapChangeOnMainThread(object->GetInstanceID());
    InstanceIDMap* map = GetInstanceIDMap();
    if (map == nullptr)
    {
        ErrorString("Objects cannot be registered before the runtime initialisation.", object->GetInstanceID());
        return;
    }
    map->Insert(object);
}

// Removes the object's entry; an entry of the same ID that belongs to another object stays, and an
// object that never entered the map (one whose load failed) changes nothing. The caller holds the lock.
void EraseFromInstanceIDMap(Object* object)
{
    const int32_t instanceID = object->GetInstanceID();
    InstanceIDMap* map = GetInstanceIDMap();
    if (map == nullptr)
        return;
    const InstanceIDMap::iterator found = map->Find(instanceID);
    if (found == map->end() || found->second != object)
        return;
    // Checked only once the entry matches, so cleaning up an object that never entered the map
    // does not trip the check on another thread.
    CheckMapChangeOnMainThread(instanceID);
    map->Erase(found);
}

// The object with the ID when the map holds it; the caller holds the lock or is the main thread.
// Inlined: it is the whole of a main-thread lookup.
[[gnu::always_inline]] inline Object* FindInMap(int32_t instanceID)
{
    const InstanceIDMap* map = GetInstanceIDMap();
    if (map == nullptr)
        return nullptr;
    const InstanceIDMap::const_iterator found = map->Find(instanceID);
    return found != map->end() ? found->second : nullptr;
}

// A coroutine waiting for an operation is resumed only while its behaviour lives; operations
// complete on the main thread, which reads the map without the lock.
Object* FindLiveCoroutineOwner(int32_t instanceID)
{
    return instanceID != 0 ? FindInMap(instanceID) : nullptr;
}

// The comma expression runs the installation while this constant is initialised, then yields true
// as its value.
const bool s_CoroutineOwnerLookupInstalled = (SetAsyncOperationOwnerLookup(&FindLiveCoroutineOwner), true);
}

// A new object has no identity yet: its instance ID is 0 and its class bits are unset. A virtual
// call made here would reach Object's own version, so the class ID can only be filled in after the
// derived constructor has finished.
Object::Object(MemoryLabel label, ObjectCreationMode)
    : m_InstanceID(0),
      m_Header(static_cast<uint32_t>(ToInt(label)) & kMemoryLabelMask),
      m_EventIndex(nullptr),
      m_ScriptHandle(0),
      m_ScriptWrapper(nullptr)
{
}

Object::~Object() = default;

// Called by UnregisterAndCleanup while the derived object is still whole, which a base destructor
// could no longer offer.
void Object::CleanupBeforeDelete() {}

void Object::AwakeFromLoad(int32_t) {}

void Object::AwakeFromLoadThreaded() {}

void Object::CheckConsistency() {}

void Object::Reset() {}

void Object::ResetWithContext() {}

const char* Object::GetName() const
{
    return "";
}

void Object::SetName(const char*) {}

bool Object::IsCollectorLeaf() const
{
    return false;
}

void Object::SetHideFlags(int32_t flags)
{
    // The value is masked before the shift, so flags beyond the field are dropped instead of
    // spilling into neighbouring header bits.
    m_Header = (m_Header & ~(kHideFlagsMask << kHideFlagsShift)) |
               ((static_cast<uint32_t>(flags) & kHideFlagsMask) << kHideFlagsShift);
}

size_t Object::GetMemoryUsage() const
{
    return 0;
}

int32_t Object::GetDynamicClassID() const
{
    return kClassID;
}

void Object::SetCachedScriptingObject(ScriptingObjectPtr wrapper)
{
    if (wrapper != nullptr)
    {
        // A replaced wrapper's handle is released rather than kept alive for ever.
        ScriptingGCHandleFree(static_cast<ScriptingGCHandle>(m_ScriptHandle));
        m_ScriptWrapper = wrapper;
        // Pinned, so the collector neither moves nor frees the wrapper while its raw pointer is
        // kept in m_ScriptWrapper.
        m_ScriptHandle = ScriptingGCHandleNew(wrapper, GCHandleKind::kPinned);
        return;
    }
    if (m_ScriptWrapper == nullptr)
        return;
    // The wrapper's pointer back to this object is cleared while the handle still keeps the
    // wrapper alive; once the handle is freed, the collector may reclaim it.
    ScriptingObjectSetCachedPtr(m_ScriptWrapper, nullptr);
    ScriptingGCHandleFree(static_cast<ScriptingGCHandle>(m_ScriptHandle));
    m_ScriptHandle = 0;
    m_ScriptWrapper = nullptr;
}

bool Object::HasInstanceDependentLayout() const
{
    return false;
}

// Object has no stored fields of its own, so its transfer overloads do nothing.
void Object::Transfer(StreamedWriter&) {}

void Object::Transfer(StreamedReader&) {}

void Object::Transfer(PPtrRemapper&) {}

void Object::Transfer(TypeTreeBuilder&) {}

void Object::Transfer(SwappedStreamedReader&) {}

void Object::Transfer(TypeTreeConvertingReader&) {}

void Object::SetClassIDFromDynamicType()
{
    const uint32_t classID = static_cast<uint32_t>(GetDynamicClassID());
    // The class ID takes the header bits from kClassIDShift upwards; the mask keeps the bits below
    // it as they were.
    m_Header = (m_Header & ((1u << kClassIDShift) - 1)) | (classID << kClassIDShift);
}

void Object::SetIsPersistent(bool persistent)
{
    if (persistent)
        m_Header |= kPersistentBit;
    else
        m_Header &= ~kPersistentBit;
}

const char* Object::GetClassName() const
{
    return ClassRegistry::ClassIDToName(GetClassID());
}

// One lock span covers both the counter and the map, so two threads cannot draw the same ID, and
// the object is not visible in the map before its ID and class bits are set. Returns the same
// object.
Object* Object::RegisterWithNewInstanceID(Object* object)
{
    KS_ASSERT_NOT_ON_DELETION_THREAD();
    LockObjectCreation();
    object->m_InstanceID = AllocateRuntimeInstanceID();
    object->SetClassIDFromDynamicType();
    InsertIntoInstanceIDMap(object);
    UnlockObjectCreation();
    return object;
}

// For an object whose instance ID and class bits are already set; neither is touched here.
void Object::RegisterInstanceID(Object* object)
{
    LockObjectCreation();
    InsertIntoInstanceIDMap(object);
    UnlockObjectCreation();
}

// Takes no lock, unlike RegisterInstanceID, so the caller holds it and can enter many loaded
// objects in one span. The instance ID must be set beforehand.
void Object::RegisterLoadedInstance(Object* object)
{
    object->SetClassIDFromDynamicType();
    InsertIntoInstanceIDMap(object);
}

// Runs in a fixed order with the object lock held by the caller. Listeners are told first, while
// the object can still be found by its ID; then it leaves the map; then CleanupBeforeDelete runs,
// still seeing the old ID although lookups no longer find it. The memory itself is freed by
// DeleteObjectAfterCleanup.
void Object::UnregisterAndCleanup()
{
    KS_ASSERT_NOT_ON_DELETION_THREAD();
    if (m_EventIndex != nullptr)
    {
        InvokeEvents(kDidDeleteObjectEvent);
        // An event added by one of the callbacks goes to the head of the list, so it is not called
        // for this deletion but is freed here with the rest.
        ReleaseEvents();
    }
    // Must precede the zeroing of m_InstanceID: the entry is looked up by that ID, and one left
    // behind would point to freed memory.
    EraseFromInstanceIDMap(this);
    CleanupBeforeDelete();
    m_InstanceID = 0;
    if (m_ScriptWrapper != nullptr)
    {
        // Script code that still holds the wrapper now sees a destroyed object.
        ScriptingObjectSetInstanceID(m_ScriptWrapper, 0);
        ScriptingObjectSetCachedPtr(m_ScriptWrapper, nullptr);
        SetCachedScriptingObject(nullptr);
    }
}

void Object::AddEvent(ObjectEventCallback callback, void* userData)
{
    ObjectEvent* node = static_cast<ObjectEvent*>(GetEventPool()->Allocate());
    if (node == nullptr)
        return;
    node->userData = userData;
    node->callback = callback;
    // New events go to the front, so the latest added is called first. Duplicates are not checked:
    // a pair added twice is called twice and needs two removals.
    node->next = m_EventIndex;
    m_EventIndex = node;
}

void Object::RemoveEvent(ObjectEventCallback callback, void* userData)
{
    // link addresses the pointer that leads to the node, either the head or the previous node's
    // next, so removing the first node needs no special case.
    for (ObjectEvent** link = &m_EventIndex; *link != nullptr; link = &(*link)->next)
    {
        ObjectEvent* node = *link;
        if (node->callback == callback && node->userData == userData)
        {
            *link = node->next;
            GetEventPool()->Deallocate(node);
            return;
        }
    }
}

bool Object::HasEvent(ObjectEventCallback callback, void* userData) const
{
    for (const ObjectEvent* node = m_EventIndex; node != nullptr; node = node->next)
    {
        if (node->callback == callback && node->userData == userData)
            return true;
    }
    return false;
}

// A callback may remove its own event but not the one that follows it, because that node is
// already held as the next to visit.
void Object::InvokeEvents(int32_t eventKind)
{
    ObjectEvent* node = m_EventIndex;
    while (node != nullptr)
    {
        // Read the next node first: the callback may remove its own.
        ObjectEvent* next = node->next;
        node->callback(node->userData, this, eventKind);
        node = next;
    }
}

void Object::ReleaseEvents()
{
    ObjectEvent* node = m_EventIndex;
    // Detached before the walk, so the object does not expose a list of freed nodes.
    m_EventIndex = nullptr;
    while (node != nullptr)
    {
        ObjectEvent* next = node->next;
        GetEventPool()->Deallocate(node);
        node = next;
    }
}

void LockObjectCreation()
{
    ObjectLock().Lock();
}

void UnlockObjectCreation()
{
    ObjectLock().Unlock();
}

// Takes no lock itself. A resize moves the whole table, so the caller must keep other threads from
// looking up meanwhile. The check gets 0 because no single object is involved.
void ReserveInstanceIDs(size_t count)
{
    CheckMapChangeOnMainThread(0);
    if (InstanceIDMap* map = GetInstanceIDMap())
        map->Reserve(count);
}

// The address holds only until the table is next resized.
const void* InstanceIDMapBucketOf(int32_t instanceID)
{
    const InstanceIDMap* map = GetInstanceIDMap();
    return map != nullptr ? map->FirstBucketOf(instanceID) : nullptr;
}

int32_t AllocateRuntimeInstanceID()
{
    // Counts down in twos from -10, giving -12, -14 and so on, clear of 0 and of the map's
    // reserved keys -1 and -2. The counter is not atomic, so the caller holds the object lock.
    s_RuntimeInstanceIDCounter -= 2;
    return s_RuntimeInstanceIDCounter;
}

void RaiseRuntimeInstanceIDFloor()
{
    LockObjectCreation();
    // The counter is only ever lowered here: from -10 it goes to -10000, making the next ID
    // -10002, while -12000 stays, since going back up would hand out used IDs again.
    if (s_RuntimeInstanceIDCounter > kRuntimeInstanceIDFloor)
        s_RuntimeInstanceIDCounter = kRuntimeInstanceIDFloor;
    UnlockObjectCreation();
}

// Probes the map without the lock, so it belongs on the main thread. A miss may read the object
// from its file; FindLoadedObject is the variant that does not load.
Object* InstanceIDToObject(int32_t instanceID)
{
    KS_ASSERT_NOT_ON_DELETION_THREAD();
    if (instanceID == 0)
        return nullptr;
    if (Object* object = FindInMap(instanceID))
        return object;
    return LoadObjectByInstanceID(instanceID);
}

Object* LoadObjectByInstanceID(int32_t instanceID)
{
    // Run-time IDs are negative and name nothing stored: a missing -12 ends here as null, while a
    // missing 10002 goes on to the manager.
    if (instanceID <= 0)
        return nullptr;
    return LoadObjectFromPersistentManager(instanceID);
}

Object* InstanceIDToObjectOnThread(int32_t instanceID, LookupThread thread)
{
    if (thread == LookupThread::kLoadingThread)
        return ReadObjectThreaded(instanceID);
    return InstanceIDToObject(instanceID);
}

Object* InstanceIDToObjectForLoading(int32_t instanceID, InstanceIDLookupLock lock)
{
    if (lock == InstanceIDLookupLock::kUnlocked)
        return InstanceIDToObject(instanceID);
    // The locked path does not start a load: it takes what the map holds, or else an object the
    // loading thread has finished reading.
    LockObjectCreation();
    Object* object = instanceID != 0 ? FindInMap(instanceID) : nullptr;
    UnlockObjectCreation();
    // Asked after the unlock, so the manager is not entered with the object lock held.
    if (object == nullptr && instanceID != 0)
        object = FindObjectBeingLoaded(instanceID);
    return object;
}

Object* FindLoadedObject(int32_t instanceID)
{
    return instanceID != 0 ? FindInMap(instanceID) : nullptr;
}

// Answers without loading the object.
bool IsInstanceIDReachable(int32_t instanceID)
{
    if (instanceID != 0 && FindInMap(instanceID) != nullptr)
        return true;
    return IsInstanceIDLoadable(instanceID);
}

void RemoveLoadedInstanceIDs(int32_t* instanceIDs, size_t count)
{
    LockObjectCreation();
    for (size_t i = 0; i < count; ++i)
    {
        // Loaded IDs are zeroed in place rather than removed, so positions and count stay the
        // same: {4, 7, 9} with only 7 loaded becomes {4, 0, 9}.
        if (instanceIDs[i] != 0 && FindInMap(instanceIDs[i]) != nullptr)
            instanceIDs[i] = 0;
    }
    UnlockObjectCreation();
}

LocalSerializedObjectIdentifier InstanceIDToFileAndPathID(int32_t instanceID)
{
    return InstanceIDToLocalFileAndPathID(instanceID);
}

int32_t FileAndPathIDToInstanceID(int32_t fileIndex, int64_t pathID)
{
    return LocalFileAndPathIDToInstanceID(fileIndex, pathID);
}

void DeleteObjectImmediately(Object* object)
{
    if (object == nullptr)
        return;
    // Done first because the ID is read from the live object, and cleanup sets it to 0.
    if (object->IsPersistent())
        MakeObjectUnpersistent(object->GetInstanceID(), UnpersistMode::kDestroyStoredObject);
    LockObjectCreation();
    DeleteObjectUnlocked(object);
    UnlockObjectCreation();
}

// Unlike DeleteObjectImmediately, this does not record the stored object as destroyed. The binding
// is dropped even when no object with the ID is in memory.
void DestroyObjectFromInstanceID(int32_t instanceID)
{
    MakeObjectUnpersistent(instanceID, UnpersistMode::kForgetBinding);
    LockObjectCreation();
    if (Object* object = instanceID != 0 ? FindInMap(instanceID) : nullptr)
        DeleteObjectUnlocked(object);
    UnlockObjectCreation();
}

// The caller holds the object lock. Cleanup is a separate step before the delete because it relies
// on virtual calls reaching the derived class.
void DeleteObjectUnlocked(Object* object)
{
    object->UnregisterAndCleanup();
    DeleteObjectAfterCleanup(object);
}

// Only for objects that have been through UnregisterAndCleanup; otherwise the map would keep a
// pointer to freed memory.
void DeleteObjectAfterCleanup(Object* object)
{
    KS_DELETE(object, object->GetMemoryLabel());
}

namespace
{
// Calls visit(instance ID, object) for every registered object whose class is or derives from the
// class, under the object lock.
template<class Visit>
void VisitObjectsOfClass(int32_t classID, Visit visit)
{
    LockObjectCreation();
    if (const InstanceIDMap* map = GetInstanceIDMap())
    {
        for (const auto& entry : *map)
        {
            // visit runs in the middle of the iteration, so it must not insert into or erase from
            // the map; both callers only append to their own array.
            if (ClassRegistry::IsDerivedFrom(entry.second->GetClassID(), classID))
                visit(entry.first, entry.second);
        }
    }
    UnlockObjectCreation();
}
}

void FindObjectsOfClass(int32_t classID, dynamic_array<Object*>& result, FoundObjectOrder order)
{
    const size_t first = result.size();
    VisitObjectsOfClass(classID, [&result](int32_t, Object* object) { result.push_back(object); });
    // Only the part appended by this call is sorted; entries already in the array keep their
    // places. The order is signed, so run-time objects come before loaded ones, newest first: -14,
    // -12, 10002. Without sorting, the order is that of the hash table.
    if (order == FoundObjectOrder::kByInstanceID)
        std::sort(result.begin() + first, result.end(),
                  [](const Object* a, const Object* b) { return a->GetInstanceID() < b->GetInstanceID(); });
}

// Collects the map's keys, so the result stays usable after objects are deleted: such an ID merely
// stops resolving, where a stored pointer would dangle.
void FindInstanceIDsOfClass(int32_t classID, dynamic_array<int32_t>& result, FoundObjectOrder order)
{
    const size_t first = result.size();
    VisitObjectsOfClass(classID, [&result](int32_t instanceID, Object*) { result.push_back(instanceID); });
    if (order == FoundObjectOrder::kByInstanceID)
        std::sort(result.begin() + first, result.end());
}

// Only stores the flag. The deletion functions here do not consult it, so code that must respect
// it asks IsImmediateDestroyDisallowed first.
void SetDisallowImmediateDestroy(bool disallow)
{
    s_DisallowImmediateDestroy = disallow;
}

bool IsImmediateDestroyDisallowed()
{
    return s_DisallowImmediateDestroy;
}

bool IsPlayModeActive()
{
    return true;
}

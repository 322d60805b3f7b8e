// The loading half of the persistent manager: producing objects, reading them out of their files on
// the main or the loading thread, and handing them to the main thread.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/ObjectModel/Objects/PostLoadAwakeQueue.h"
#include "Runtime/Serialization/Files/SerializedFile.h"
#include "Runtime/Serialization/Persistence/LoadedObjectTable.h"
#include "Runtime/Serialization/Persistence/PersistentManager.h"

#include <algorithm>
#include <atomic>

namespace
{
// Every object is read with direct references resolved through the manager.
constexpr int32_t kReadModeResolveWithLoad = 1;

std::atomic<LoadedBehaviourScriptSetup> s_BehaviourScriptSetup{nullptr};

// Sets a file index for a scope (the file whose references are being read, the file being loaded as
// scene objects) and restores the previous one.
class ActiveFileScope
{
public:
    ActiveFileScope(int32_t& activeFileIndex, int32_t fileIndex)
        : m_ActiveFileIndex(activeFileIndex),
          m_Previous(activeFileIndex)
    {
        m_ActiveFileIndex = fileIndex;
    }
    ~ActiveFileScope() { m_ActiveFileIndex = m_Previous; }
    ActiveFileScope(const ActiveFileScope&) = delete;
    ActiveFileScope& operator=(const ActiveFileScope&) = delete;

private:
    int32_t& m_ActiveFileIndex;
    int32_t m_Previous;
};

// Every object read from a file repairs what its data left inconsistent before it wakes: the
// classes count on it (an empty quality level list, a timestep out of range).
void AwakeLoadedObject(Object& object)
{
    object.CheckConsistency();
    object.AwakeFromLoad(PostLoadAwakeQueue::kAwakeModeLoadedFromFile);
}
}

void SetLoadedBehaviourScriptSetup(LoadedBehaviourScriptSetup setup)
{
    s_BehaviourScriptSetup.store(setup, std::memory_order_release);
}

Object* PersistentManager::ProduceObject(SerializedFile& file, int32_t fileIndex, int64_t localIdentifier,
                                         int32_t instanceID)
{
    int32_t classID = 0;
    LocalSerializedObjectIdentifier script{-1, 0};
    MemoryLabel label = MemoryLabel::BaseObject;
    if (!file.GetProduceData(localIdentifier, classID, script, label))
        return nullptr;
    Object* object = ClassRegistry::Produce(classID, instanceID, label, kCreateObjectFromNonMainThread);
    if (object == nullptr)
    {
        ErrorStringF("Could not produce class with ID %d.\nThis could be caused by a class being stripped from the "
                     "build even though it is needed. Try disabling 'Strip Engine Code' in Player Settings.",
                     classID);
        return nullptr;
    }
    // A script behaviour knows its script before any of its data is read.
    if (script.localIdentifier != 0 && ClassRegistry::IsDerivedFrom(classID, kScriptBehaviourClassID))
    {
        const int32_t scriptInstanceID = FileNumberToInstanceID(fileIndex, script.fileIndex, script.localIdentifier);
        Object* scriptObject = FindLoadingObject(scriptInstanceID);
        if (scriptObject == nullptr && scriptInstanceID != 0)
            scriptObject = FindRegisteredObject(scriptInstanceID);
        if (const LoadedBehaviourScriptSetup setup = s_BehaviourScriptSetup.load(std::memory_order_acquire))
            setup(*object, scriptInstanceID, scriptObject);
    }
    return object;
}

Object* PersistentManager::ProduceOrGetLoadData(SerializedFile& file, int32_t fileIndex, int64_t localIdentifier,
                                                int32_t instanceID, bool readRequested, bool& mustRead)
{
    mustRead = false;
    ScopedRankedLock lock(m_IntegrationLock);
    if (ObjectLoadData* entry = m_LoadedObjects->Find(instanceID))
    {
        if (readRequested && entry->readRequested == 0)
        {
            entry->readRequested = 1;
            mustRead = true;
        }
        return entry->object;
    }
    // The hand-over to the instance-ID map happens under the integration lock too: an object is
    // always found in one of the two, and never produced twice.
    if (Object* live = FindRegisteredObject(instanceID))
        return live;
    Object* object = ProduceObject(file, fileIndex, localIdentifier, instanceID);
    if (object == nullptr)
        return nullptr;
    m_LoadedObjects->Insert(ObjectLoadData{instanceID, nullptr, object, 0, 0, static_cast<uint8_t>(readRequested)});
    mustRead = readRequested;
    return object;
}

void PersistentManager::MarkObjectLoaded(Object& object, const TypeTree* typeTree, bool didConvert)
{
    // Before the entry is marked: the main thread takes over only completed entries.
    object.AwakeFromLoadThreaded();
    ScopedRankedLock lock(m_IntegrationLock);
    ObjectLoadData* entry = m_LoadedObjects->Find(object.GetInstanceID());
    KS_ASSERT(entry != nullptr);
    entry->typeTree = typeTree;
    entry->didConvert = didConvert ? 1 : 0;
    entry->loadCompleted = 1;
}

void PersistentManager::ReadLoadedObject(SerializedFile& file, int32_t fileIndex, int64_t localIdentifier,
                                         bool isPersistent, Object& object)
{
    KS_ASSERT(m_MainLock.IsHeldByCurrentThread());
    ActiveFileScope active(m_ActiveFileIndex, fileIndex);
    const TypeTree* typeTree = nullptr;
    bool didConvert = false;
    file.ReadObject(localIdentifier, kReadModeResolveWithLoad, isPersistent, &typeTree, &didConvert, object);
    MarkObjectLoaded(object, typeTree, didConvert);
}

Object* PersistentManager::ProduceOrReadMapped(int32_t instanceID, bool read, bool* didRead)
{
    SerializedObjectIdentifier identifier;
    if (!m_Remapper->GetIdentifier(instanceID, identifier))
        return nullptr;
    SerializedFile* file = GetSerializedFileIfObjectAvailable(identifier.fileIndex, identifier.localIdentifier);
    if (file == nullptr)
        return nullptr;
    bool mustRead = false;
    Object* object =
        ProduceOrGetLoadData(*file, identifier.fileIndex, identifier.localIdentifier, instanceID, read, mustRead);
    // Objects of a file being loaded as scene objects are not persistent, whichever pass reads them.
    if (object != nullptr && mustRead)
        ReadLoadedObject(*file, identifier.fileIndex, identifier.localIdentifier,
                         identifier.fileIndex != m_SceneFileIndex, *object);
    if (didRead != nullptr)
        *didRead = object != nullptr && mustRead;
    return object;
}

Object* PersistentManager::LoadObjectInternal(int32_t instanceID)
{
    KS_ASSERT(m_MainLock.IsHeldByCurrentThread());
    {
        ScopedRankedLock lock(m_IntegrationLock);
        if (const ObjectLoadData* entry = m_LoadedObjects->Find(instanceID); entry != nullptr && entry->readRequested)
            return entry->object;
    }
    return ProduceOrReadMapped(instanceID, true, nullptr);
}

void PersistentManager::RegisterIntegratedObject(Object& object)
{
    KS_ASSERT(m_IntegrationLock.IsHeldByCurrentThread());
    m_LoadedObjects->Erase(object.GetInstanceID());
    LockObjectCreation();
    Object::RegisterLoadedInstance(&object);
    UnlockObjectCreation();
}

Object* PersistentManager::LoadObject(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    m_IntegrationLock.Lock();
    if (const ObjectLoadData* entry = m_LoadedObjects->Find(instanceID); entry != nullptr && entry->loadCompleted)
    {
        Object* object = entry->object;
        RegisterIntegratedObject(*object);
        m_IntegrationLock.Unlock();
        AwakeLoadedObject(*object);
        return object;
    }
    // Released before the main lock, which ranks first.
    m_IntegrationLock.Unlock();

    ScopedRankedLock lock(m_MainLock);
    if (m_ActiveFileIndex != -1)
    {
        ErrorStringF("Recursive Serialization is not supported. You can't dereference a PPtr while loading. "
                     "(Constructors of C# classes may not load objects either eg. VazavaDEVAdedero.TextContent "
                     "should be moved to OnEnable. See stacktrace.)");
        return nullptr;
    }
    Object* object = LoadObjectInternal(instanceID);
    if (object != nullptr)
        FinishPendingLoads();
    return object;
}

void PersistentManager::ZeroLoadingOrLoadedIDs(int32_t* instanceIDs, int32_t count)
{
    {
        // One lookup per listed ID: the table may hold far more objects (a load in progress) than
        // the list, which may be empty.
        ScopedRankedLock lock(m_IntegrationLock);
        for (int32_t i = 0; i < count; ++i)
        {
            if (m_LoadedObjects->Find(instanceIDs[i]) != nullptr)
                instanceIDs[i] = 0;
        }
    }
    RemoveLoadedInstanceIDs(instanceIDs, static_cast<size_t>(count));
}

void PersistentManager::LoadObjectsThreaded(const int32_t* instanceIDs, int32_t count, LoadProgress* progress)
{
    if (count <= 0)
        return;
    ScopedRankedLock lock(m_MainLock);
    dynamic_array<int32_t> ids(MemoryLabel::TempAlloc);
    ids.assign(instanceIDs, instanceIDs + count);
    ZeroLoadingOrLoadedIDs(ids.data(), count);
    {
        ScopedRankedLock integration(m_IntegrationLock);
        m_LoadedObjects->Reserve(static_cast<size_t>(count));
    }
    for (const int32_t instanceID : ids)
    {
        if (progress != nullptr)
            progress->Step();
        bool didRead = false;
        Object* object = instanceID != 0 ? ProduceOrReadMapped(instanceID, true, &didRead) : nullptr;
        if (didRead && progress != nullptr)
            progress->ObjectRead(object);
    }
    LoadPendingObjects();
}

LoadFileResult PersistentManager::LoadFileCompletelyThreaded(const char* path, const int64_t* localIdentifiers,
                                                             int32_t* instanceIDs, int32_t count, uint32_t options,
                                                             LoadProgress* progress)
{
    ScopedRankedLock lock(m_MainLock);
    const int32_t fileIndex = InsertPathName(path, true);
    if (fileIndex < 0)
        return LoadFileResult::kFileCannotBeOpened;
    SerializedFile* file = GetSerializedFile(fileIndex).stream;
    if (file == nullptr)
        return LoadFileResult::kFileCannotBeOpened;

    dynamic_array<int64_t> everyIdentifier(MemoryLabel::TempAlloc);
    dynamic_array<int32_t> everyInstanceID(MemoryLabel::TempAlloc);
    if (count == -1)
    {
        GetAllLocalIdentifiers(path, everyIdentifier);
        everyInstanceID.resize_uninitialized(everyIdentifier.size());
        localIdentifiers = everyIdentifier.data();
        instanceIDs = everyInstanceID.data();
        count = static_cast<int32_t>(everyIdentifier.size());
        if (progress != nullptr)
            progress->total += static_cast<float>(count);
    }
    KS_ASSERT(count == 0 || (localIdentifiers != nullptr && instanceIDs != nullptr));

    const bool asSceneObjects = (options & kLoadFileAsSceneObjects) != 0;
    bool preallocated = false;
    if (asSceneObjects)
    {
        // A block of IDs only when every identifier fits it; otherwise the objects are mapped one by
        // one and unmapped after the load, which ends the same.
        int64_t largest = GetSerializedFile(fileIndex).highestLocalIdentifier;
        bool negative = false;
        for (int32_t i = 0; i < count; ++i)
        {
            largest = std::max(largest, localIdentifiers[i]);
            negative = negative || localIdentifiers[i] < 0;
        }
        preallocated = !negative && m_Remapper->ReservePreallocatedBlock(fileIndex, largest);
    }
    if (!preallocated)
        m_Remapper->Reserve(fileIndex, static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        instanceIDs[i] = preallocated
                             ? m_Remapper->GetPreallocatedInstanceID(localIdentifiers[i])
                             : m_Remapper->GetInstanceID(SerializedObjectIdentifier{fileIndex, localIdentifiers[i]});
    }
    if (!preallocated)
        ZeroLoadingOrLoadedIDs(instanceIDs, count);
    {
        ScopedRankedLock integration(m_IntegrationLock);
        m_LoadedObjects->Reserve(static_cast<size_t>(count));
    }

    ActiveFileScope sceneFile(m_SceneFileIndex, asSceneObjects ? fileIndex : m_SceneFileIndex);
    {
        ActiveFileScope active(m_ActiveFileIndex, fileIndex);
        for (int32_t i = 0; i < count; ++i)
        {
            if (progress != nullptr)
                progress->Step();
            if (instanceIDs[i] == 0)
                continue;
            bool mustRead = false;
            Object* object =
                ProduceOrGetLoadData(*file, fileIndex, localIdentifiers[i], instanceIDs[i], true, mustRead);
            if (object == nullptr || !mustRead)
                continue;
            ReadLoadedObject(*file, fileIndex, localIdentifiers[i], !asSceneObjects, *object);
            if (progress != nullptr)
                progress->ObjectRead(object);
        }
    }
    LoadPendingObjects();

    if (preallocated)
        m_Remapper->ClearPreallocatedBlock();
    else if (asSceneObjects)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            if (instanceIDs[i] != 0)
                m_Remapper->RemoveIdentifier(SerializedObjectIdentifier{fileIndex, localIdentifiers[i]});
        }
    }
    return LoadFileResult::kSuccess;
}

LoadFileResult PersistentManager::LoadFileCompletely(const char* path)
{
    ScopedRankedLock lock(m_MainLock);
    const LoadFileResult result = LoadFileCompletelyThreaded(path, nullptr, nullptr, -1, kLoadFileDefault, nullptr);
    IntegrateAllThreadedObjects();
    return result;
}

void PersistentManager::LoadPendingObjects()
{
    KS_ASSERT(m_MainLock.IsHeldByCurrentThread());
    dynamic_array<int32_t> pending(MemoryLabel::TempAlloc);
    for (;;)
    {
        pending.clear();
        {
            ScopedRankedLock lock(m_IntegrationLock);
            for (const auto& entry : *m_LoadedObjects)
            {
                if (entry.readRequested == 0)
                    pending.push_back(entry.instanceID);
            }
        }
        if (pending.empty())
            return;
        // Reading objects may produce further reference targets, hence the repetition.
        for (const int32_t instanceID : pending)
        {
            if (LoadObjectInternal(instanceID) != nullptr)
                continue;
            // Its file no longer has it (unmapped or destroyed since it was produced). Its referrers
            // hold it already: it is handed over with its defaults, and the pass moves on.
            ScopedRankedLock lock(m_IntegrationLock);
            if (ObjectLoadData* entry = m_LoadedObjects->Find(instanceID))
            {
                entry->readRequested = 1;
                entry->loadCompleted = 1;
            }
        }
    }
}

void PersistentManager::FinishPendingLoads()
{
    KS_ASSERT(m_MainLock.IsHeldByCurrentThread());
    for (;;)
    {
        {
            ScopedRankedLock lock(m_IntegrationLock);
            if (m_LoadedObjects->empty())
                return;
        }
        LoadPendingObjects();
        IntegrateAllThreadedObjects();
    }
}

Object* PersistentManager::GetOrProduceObject(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    // The main lock first: it ranks before the integration lock (a read in progress holds it already).
    ScopedRankedLock lock(m_MainLock);
    {
        ScopedRankedLock integration(m_IntegrationLock);
        if (const ObjectLoadData* entry = m_LoadedObjects->Find(instanceID))
            return entry->object;
        if (Object* live = FindRegisteredObject(instanceID))
            return live;
    }
    return ProduceOrReadMapped(instanceID, false, nullptr);
}

Object* PersistentManager::ReadObjectThreaded(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    ScopedRankedLock lock(m_MainLock);
    // Inside a read the object is only produced: the block cache and the active file belong to the
    // read in progress, whose pending pass reads the object before the load ends.
    if (m_ActiveFileIndex != -1)
        return GetOrProduceObject(instanceID);
    {
        ScopedRankedLock integration(m_IntegrationLock);
        const ObjectLoadData* entry = m_LoadedObjects->Find(instanceID);
        if (entry != nullptr && entry->readRequested != 0)
            return entry->object;
        if (entry == nullptr)
        {
            if (Object* live = FindRegisteredObject(instanceID))
                return live;
        }
    }
    // Read here, on the calling thread; it enters the instance-ID map when it is integrated.
    Object* object = LoadObjectInternal(instanceID);
    if (object != nullptr)
        LoadPendingObjects();
    return object;
}

bool PersistentManager::ReloadFromDisk(Object& object)
{
    ScopedRankedLock lock(m_MainLock);
    const int32_t instanceID = object.GetInstanceID();
    SerializedObjectIdentifier identifier;
    if (!m_Remapper->GetIdentifier(instanceID, identifier))
    {
        ErrorStringF(instanceID, "Trying to reload asset from disk that is not stored on disk");
        return false;
    }
    SerializedFile* file = GetSerializedFileIfObjectAvailable(identifier.fileIndex, identifier.localIdentifier);
    if (file == nullptr)
    {
        ErrorStringF(instanceID, "Trying to reload asset but can't find object on disk");
        return false;
    }
    {
        ActiveFileScope active(m_ActiveFileIndex, identifier.fileIndex);
        file->ReadObject(identifier.localIdentifier, kReadModeResolveWithLoad, true, nullptr, nullptr, object);
        object.AwakeFromLoadThreaded();
    }
    AwakeLoadedObject(object);
    FinishPendingLoads();
    return true;
}

Object* PersistentManager::IntegrateThreadedObject(int32_t instanceID)
{
    KS_ASSERT(m_IntegrationLock.IsHeldByCurrentThread());
    const ObjectLoadData* entry = m_LoadedObjects->Find(instanceID);
    if (entry == nullptr || entry->loadCompleted == 0)
    {
        m_IntegrationLock.Unlock();
        return nullptr;
    }
    Object* object = entry->object;
    RegisterIntegratedObject(*object);
    m_IntegrationLock.Unlock();
    AwakeLoadedObject(*object);
    return object;
}

void PersistentManager::IntegrateAllThreadedObjects()
{
    // Under the main lock no read is in progress on another thread, so every entry is complete.
    ScopedRankedLock lock(m_MainLock);
    PostLoadAwakeQueue queue(MemoryLabel::TempAlloc);
    {
        ScopedRankedLock integration(m_IntegrationLock);
        if (m_LoadedObjects->empty())
            return;
        queue.Reserve(m_LoadedObjects->size());
        for (const auto& entry : *m_LoadedObjects)
            queue.Add(*entry.object);
        m_LoadedObjects->Clear();
        // Registered before the integration lock is let go: a lookup finds each object in the table
        // or in the instance-ID map, never in neither.
        queue.RegisterAll();
    }
    queue.AwakeAll();
    queue.Clear();
}

void PersistentManager::IntegrateThreadedObjects(const int32_t* instanceIDs, int32_t count, PostLoadAwakeQueue& queue)
{
    ScopedRankedLock lock(m_IntegrationLock);
    queue.Reserve(static_cast<size_t>(std::max(count, 0)));
    for (int32_t i = 0; i < count; ++i)
    {
        // Filing an object reads its class from the object itself, a cache miss each: the object
        // a few IDs ahead is fetched meanwhile.
        if (i + static_cast<int32_t>(kLoadedInstancePrefetchDistance) < count)
        {
            if (const ObjectLoadData* ahead = m_LoadedObjects->Find(instanceIDs[i + kLoadedInstancePrefetchDistance]))
                __builtin_prefetch(ahead->object);
        }
        if (const ObjectLoadData* entry = m_LoadedObjects->Find(instanceIDs[i]))
        {
            queue.Add(*entry->object);
            m_LoadedObjects->Erase(instanceIDs[i]);
        }
    }
}

void PersistentManager::GetLoadingInstanceIDs(dynamic_array<int32_t>& instanceIDs)
{
    ScopedRankedLock lock(m_IntegrationLock);
    for (const auto& entry : *m_LoadedObjects)
        instanceIDs.push_back(entry.instanceID);
}

Object* PersistentManager::FindLoadedThreadedObject(int32_t instanceID)
{
    ScopedRankedLock lock(m_IntegrationLock);
    const ObjectLoadData* entry = m_LoadedObjects->Find(instanceID);
    return entry != nullptr && entry->loadCompleted != 0 ? entry->object : nullptr;
}

Object* PersistentManager::FindLoadingObject(int32_t instanceID)
{
    ScopedRankedLock lock(m_IntegrationLock);
    const ObjectLoadData* entry = m_LoadedObjects->Find(instanceID);
    return entry != nullptr ? entry->object : nullptr;
}

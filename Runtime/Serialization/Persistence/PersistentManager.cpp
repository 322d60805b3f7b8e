/*
 * Translates between file paths, local identifiers and instance IDs, and opens the serialized
 * files behind them on demand. The derived class gives a path its file index, which selects the
 * stream record and the two file-number maps, while the remapper ties a file index and local
 * identifier to an instance ID. Queries that need stored data go through GetSerializedFile, which
 * opens the file and registers the files it references. The main lock guards this state, and
 * nested calls take it again. Adding a path can move the records, so a record reference must not
 * be held across it.
 */
#include "Runtime/Serialization/Persistence/PersistentManager.h"

#include "Runtime/CoreServices/Logging/Format.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/CoreServices/Utilities/StringUtility.h"
#include "Runtime/FileSystems/FileOperations.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Serialization/Caches/AsyncReadManager.h"
#include "Runtime/Serialization/Files/ResourceImage.h"
#include "Runtime/Serialization/Files/SerializedFile.h"
#include "Runtime/Serialization/Persistence/LoadedObjectTable.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"
#include "Runtime/Serialization/TypeTrees/BasicTypeConversions.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeConvertingReader.h"

#include <algorithm>
#include <atomic>
#include <unordered_set>

namespace
{
std::atomic<PersistentManager*> s_PersistentManager{nullptr};

// The built-in resource files: no engine-version check, and their objects are hidden.
const char* const kBuiltinResourcePaths[] = {"library/kestrum default resources", "library/kestrum editor resources"};

constexpr int32_t kInstanceIDFloor = 10000;

bool IsBuiltinResourcePath(const char* path)
{
    for (const char* builtin : kBuiltinResourcePaths)
    {
        if (StrICmp(path, builtin) == 0)
            return true;
    }
    return false;
}

}

void LoadProgress::Step()
{
    // The count stops at the total, so extra steps cannot push the output past scale. With total
    // 4, scale 0.5 and done 2, a step makes done 3 and writes 0.375; a total of 0 writes 1 and
    // avoids the division.
    done = std::min(done + 1.0f, total);
    if (output != nullptr)
        *output = total == 0.0f ? 1.0f : done * scale / total;
}

void LoadProgress::ObjectRead(Object* object)
{
    for (const Callback& callback : callbacks)
        callback.function(object, callback.userData);
}

bool PersistentManager::FileNumberMap::Find(int32_t key, int32_t& value) const
{
    // The pairs are kept sorted by key, so the first key not below the wanted one is either the
    // match or proof that it is missing. On a miss the caller's value is left untouched.
    const Pair* found =
        std::lower_bound(m_Pairs.begin(), m_Pairs.end(), key, [](const Pair& pair, int32_t k) { return pair.key < k; });
    if (found == m_Pairs.end() || found->key != key)
        return false;
    value = found->value;
    return true;
}

void PersistentManager::FileNumberMap::Insert(int32_t key, int32_t value)
{
    Pair* found =
        std::lower_bound(m_Pairs.begin(), m_Pairs.end(), key, [](const Pair& pair, int32_t k) { return pair.key < k; });
    // A known key has its value replaced; a new one is put in at the lower bound, which keeps the
    // order that Find's binary search relies on.
    if (found == m_Pairs.end() || found->key != key)
        found = m_Pairs.insert_uninitialized(static_cast<size_t>(found - m_Pairs.begin()), 1);
    *found = Pair{key, value};
}

PersistentManager::PersistentManager(uint32_t cacheBlockCount)
    : m_Streams(MemoryLabel::DynamicArray),
      m_Remapper(KS_NEW(SerializedObjectRemapper, MemoryLabel::Serialization)()),
      m_CacheBlockCount(cacheBlockCount),
      m_ActiveFileIndex(-1),
      m_SceneFileIndex(-1),
      m_MainLock(LockRank::kPersistentManager, "persistent manager"),
      m_IntegrationLock(LockRank::kPersistentManagerIntegration, "persistent manager integration"),
      m_ExternalStreamLock(LockRank::kPersistentManagerExternalStreams, "persistent manager external streams"),
      m_LoadedObjects(KS_NEW(LoadedObjectTable, MemoryLabel::Serialization)())
{
    // The release store pairs with the acquire load in GetPersistentManager, so a thread that sees
    // the pointer also sees the members set up before it.
    s_PersistentManager.store(this, std::memory_order_release);
    RegisterBasicTypeConversions();
}

PersistentManager::~PersistentManager()
{
    {
        ScopedRankedLock lock(m_MainLock);
        // Objects produced by a load that was never integrated belong to nobody else.
        for (auto& entry : *m_LoadedObjects)
        {
            entry.object->SetIsPersistent(false);
            DeleteObjectImmediately(entry.object);
        }
        m_LoadedObjects->Clear();
        for (size_t index = 0; index < m_Streams.size(); ++index)
            ReleaseStream(static_cast<int32_t>(index), true);
        KS_DELETE(m_Remapper, MemoryLabel::Serialization);
        m_Remapper = nullptr;
        TypeTreeConvertingReader::ClearConverters();
    }
    KS_DELETE(m_LoadedObjects, MemoryLabel::Serialization);
    PersistentManager* self = this;
    // The global pointer is cleared only while it still names this manager, so one constructed
    // later stays reachable.
    s_PersistentManager.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

PersistentManager* GetPersistentManager()
{
    return s_PersistentManager.load(std::memory_order_acquire);
}

void CleanupPersistentManager()
{
    PersistentManager* manager = GetPersistentManager();
    KS_DELETE(manager, MemoryLabel::Manager);
    DestroyAsyncReadManager();
}

void PersistentManager::AddStreamRecord()
{
    // The three lists are indexed by the same file index and must grow together. A derived class
    // calls this once for each path it adds, or its indices would no longer match the records.
    m_Streams.push_back(StreamRecord{nullptr, 0, nullptr, SerializedFileLoadResult::kAccepted});
    m_GlobalToLocal.emplace_back();
    m_LocalToGlobal.emplace_back();
}

void PersistentManager::SetPathRemap(const char* path, const char* target)
{
    ScopedRankedLock lock(m_MainLock);
    // The list is sorted without regard to letter case and searched with the same comparison, so a
    // path has at most one entry however it is spelled. A null or empty target removes that entry.
    const auto found =
        std::lower_bound(m_PathRemap.begin(), m_PathRemap.end(), path,
                         [](const PathRemap& pair, const char* p) { return StrICmp(pair.path.c_str(), p) < 0; });
    const bool exists = found != m_PathRemap.end() && StrICmp(found->path.c_str(), path) == 0;
    if (target == nullptr || target[0] == '\0')
    {
        if (exists)
            m_PathRemap.erase(found);
        return;
    }
    if (exists)
        found->target = target;
    else
        m_PathRemap.insert(found, PathRemap{CoreString(path), CoreString(target)});
}

CoreString PersistentManager::RemapToAbsolutePath(const char* path)
{
    ScopedRankedLock lock(m_MainLock);
    const auto found =
        std::lower_bound(m_PathRemap.begin(), m_PathRemap.end(), path,
                         [](const PathRemap& pair, const char* p) { return StrICmp(pair.path.c_str(), p) < 0; });
    // A remapped target is returned exactly as it was set; the other paths are made absolute.
    if (found != m_PathRemap.end() && StrICmp(found->path.c_str(), path) == 0)
        return found->target;
    const std::string absolute = PathToAbsolutePath(path);
    return CoreString(absolute.data(), absolute.size());
}

int32_t PersistentManager::GetInstanceIDFromPathAndFileID(const char* path, int64_t localIdentifier)
{
    ScopedRankedLock lock(m_MainLock);
    // The path gets a file index when it is new, but the file is not opened, so an ID can be
    // handed out before anything is known about the stored object.
    const int32_t fileIndex = InsertPathName(path, true);
    return m_Remapper->GetInstanceID(SerializedObjectIdentifier{fileIndex, localIdentifier});
}

bool PersistentManager::InstanceIDToSerializedObjectIdentifier(int32_t instanceID,
                                                               SerializedObjectIdentifier& identifier)
{
    ScopedRankedLock lock(m_MainLock);
    if (m_Remapper->GetIdentifier(instanceID, identifier))
        return true;
    identifier = SerializedObjectIdentifier{-1, 0};
    return false;
}

Object* PersistentManager::FindRegisteredObject(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    // Only the main thread changes the map, so its own lookups need no lock.
    if (CurrentThreadIsMainThread())
        return FindRegisteredObjectOnMainThread(instanceID);
    // Other threads hold the creation lock so that the main thread cannot change the map during
    // the search. The lock covers the lookup alone, not the use of the returned object.
    LockObjectCreation();
    const InstanceIDMap* map = GetInstanceIDMap();
    Object* object = nullptr;
    if (map != nullptr)
    {
        const InstanceIDMap::const_iterator found = map->Find(instanceID);
        object = found != map->end() ? found->second : nullptr;
    }
    UnlockObjectCreation();
    return object;
}

int32_t PersistentManager::FileNumberToInstanceID(int32_t fileIndex, int32_t fileNumber, int64_t localIdentifier)
{
    KS_ASSERT(m_MainLock.IsHeldByCurrentThread());
    if (localIdentifier == 0)
        return 0;
    int32_t globalIndex = fileIndex;
    // File number 0 means the file itself and needs no map. Other numbers go through the file's
    // own table: if file 5 lists file 9 as its second reference, number 2 gives global index 9. A
    // number the table does not hold yields the null ID.
    if (fileNumber != 0 && (fileIndex < 0 || !m_LocalToGlobal[fileIndex].Find(fileNumber, globalIndex)))
        return 0;
    return m_Remapper->GetInstanceID(SerializedObjectIdentifier{globalIndex, localIdentifier});
}

int32_t PersistentManager::LocalSerializedObjectIdentifierToInstanceID(int32_t fileNumber, int64_t localIdentifier)
{
    // A read holds the main lock already; taking it again keeps any other caller off the active
    // file while it translates.
    ScopedRankedLock lock(m_MainLock);
    return FileNumberToInstanceID(m_ActiveFileIndex, fileNumber, localIdentifier);
}

LocalSerializedObjectIdentifier PersistentManager::InstanceIDToLocalSerializedObjectIdentifier(int32_t instanceID)
{
    ScopedRankedLock lock(m_MainLock);
    SerializedObjectIdentifier identifier;
    if (instanceID == 0 || !m_Remapper->GetIdentifier(instanceID, identifier))
        return LocalSerializedObjectIdentifier{0, 0};
    // With no active file there is no table to translate through, so the pair carries the global
    // file index in place of a file number.
    if (m_ActiveFileIndex < 0)
        return LocalSerializedObjectIdentifier{identifier.fileIndex, identifier.localIdentifier};
    // Nothing is written here, so a file the active one does not reference yet gets no new
    // reference: the object stays unnamed.
    int32_t fileNumber = 0;
    if (!m_GlobalToLocal[m_ActiveFileIndex].Find(identifier.fileIndex, fileNumber))
        return LocalSerializedObjectIdentifier{0, 0};
    return LocalSerializedObjectIdentifier{fileNumber, identifier.localIdentifier};
}

// A hash set, so that destroying a large file's objects in any order stays linear.
struct PersistentManager::DestroyedObjectSet
{
    std::unordered_set<int64_t, std::hash<int64_t>, std::equal_to<int64_t>,
                       stl_allocator<int64_t, MemoryLabel::Serialization>>
        identifiers;
};

bool PersistentManager::IsDestroyed(const StreamRecord& record, int64_t localIdentifier) const
{
    return record.destroyedObjects != nullptr && record.destroyedObjects->identifiers.count(localIdentifier) != 0;
}

SerializedFile* PersistentManager::GetSerializedFileIfObjectAvailable(int32_t fileIndex, int64_t localIdentifier)
{
    KS_ASSERT(m_MainLock.IsHeldByCurrentThread());
    if (fileIndex < 0 || static_cast<size_t>(fileIndex) >= m_Streams.size())
        return nullptr;
    // This opens the file if needed, so even a plain availability query can read from disk. An
    // object marked as destroyed counts as missing although the file still stores it.
    StreamRecord& record = GetSerializedFile(fileIndex);
    if (record.stream == nullptr || !record.stream->IsAvailable(localIdentifier) ||
        IsDestroyed(record, localIdentifier))
        return nullptr;
    return record.stream;
}

int32_t PersistentManager::GetSerializedClassID(int32_t instanceID)
{
    ScopedRankedLock lock(m_MainLock);
    SerializedObjectIdentifier identifier;
    if (!m_Remapper->GetIdentifier(instanceID, identifier))
        return -1;
    SerializedFile* file = GetSerializedFileIfObjectAvailable(identifier.fileIndex, identifier.localIdentifier);
    return file != nullptr ? file->GetClassID(identifier.localIdentifier) : -1;
}

int32_t PersistentManager::GetSerializedClassID(const char* path, int64_t localIdentifier)
{
    ScopedRankedLock lock(m_MainLock);
    // A path not seen before is given an index here, so asking for a class by path can open the
    // file for the first time.
    SerializedFile* file = GetSerializedFileIfObjectAvailable(InsertPathName(path, true), localIdentifier);
    return file != nullptr ? file->GetClassID(localIdentifier) : -1;
}

bool PersistentManager::IsObjectAvailable(int32_t instanceID)
{
    const int32_t classID = GetSerializedClassID(instanceID);
    // A stored object counts as available only if its class is registered and can be instantiated;
    // the -1 of a missing object never reaches the registry.
    const ClassRegistry::ClassRecord* record = classID >= 0 ? ClassRegistry::FindClass(classID) : nullptr;
    return record != nullptr && !record->isAbstract;
}

void PersistentManager::GetAllLocalIdentifiers(const char* path, dynamic_array<int64_t>& identifiers,
                                               dynamic_array<int32_t>* classIDs)
{
    ScopedRankedLock lock(m_MainLock);
    const int32_t fileIndex = InsertPathName(path, true);
    if (fileIndex < 0)
        return;
    const StreamRecord& record = GetSerializedFile(fileIndex);
    if (record.stream == nullptr)
        return;
    dynamic_array<int64_t> all(MemoryLabel::TempAlloc);
    record.stream->GetAllLocalIdentifiers(all);
    for (const int64_t localIdentifier : all)
    {
        // Skipping before either list is appended to keeps identifiers and class IDs in step,
        // entry for entry. Both are added to, not cleared first.
        if (IsDestroyed(record, localIdentifier))
            continue;
        identifiers.push_back(localIdentifier);
        if (classIDs != nullptr)
            classIDs->push_back(record.stream->GetClassID(localIdentifier));
    }
}

void PersistentManager::GetLoadedInstanceIDsAtPath(const char* path, InstanceIDSet& instanceIDs)
{
    dynamic_array<int32_t> mapped(MemoryLabel::TempAlloc);
    {
        ScopedRankedLock lock(m_MainLock);
        const int32_t fileIndex = InsertPathName(path, false);
        if (fileIndex < 0)
            return;
        // The mapped IDs are copied out and the main lock is released before the objects are
        // looked up, so the creation lock that a lookup may take is not taken inside this scope.
        m_Remapper->GetInstanceIDsOfFile(fileIndex, mapped);
    }
    for (const int32_t instanceID : mapped)
    {
        if (FindRegisteredObject(instanceID) != nullptr)
            instanceIDs.insert(instanceID);
    }
}

CoreString PersistentManager::GetLoadError(const char* path)
{
    ScopedRankedLock lock(m_MainLock);
    const int32_t fileIndex = InsertPathName(path, true);
    // Asking for the error tries to open the file if it is not open yet, so the answer reflects a
    // fresh attempt. A file that does not exist is not tried and keeps its earlier result, at
    // first kAccepted, which gives an empty message.
    const SerializedFileLoadResult loadResult =
        fileIndex >= 0 ? GetSerializedFile(fileIndex).loadResult : SerializedFileLoadResult::kAccepted;
    std::string message;
    if (loadResult == SerializedFileLoadResult::kTooNew)
        message = Format("Failed to load '%s' because its serialized file version is higher than what this version "
                         "of Kestrum supports.",
                         path);
    else if (loadResult == SerializedFileLoadResult::kRejected)
        message = Format("Unknown error occurred while loading '%s'.", path);
    else if (loadResult == SerializedFileLoadResult::kNotSerializedFile)
        message = Format("Failed to load '%s' because it is not a serialized file.", path);
    return CoreString(message.data(), message.size());
}

bool PersistentManager::RemoveObjectsFromPath(const char* path)
{
    ScopedRankedLock lock(m_MainLock);
    const int32_t fileIndex = InsertPathName(path, false);
    if (fileIndex < 0)
        return false;
    // Only the mapping between instance IDs and the file's objects is dropped; the stream stays
    // open and loaded objects are not touched.
    m_Remapper->RemoveFile(fileIndex);
    return true;
}

void PersistentManager::MakeObjectUnpersistent(int32_t instanceID, UnpersistMode mode)
{
    Object* object = FindRegisteredObject(instanceID);
    // An object that is loaded and already not persistent has nothing to undo. One that is not
    // loaded goes on, because its ID may still be mapped to a stored object.
    if (object != nullptr && !object->IsPersistent())
        return;
    ScopedRankedLock lock(m_MainLock);
    SerializedObjectIdentifier identifier;
    // The identifier has to be read before Remove below, which drops the mapping it comes from.
    if (mode == UnpersistMode::kDestroyStoredObject && m_Remapper->GetIdentifier(instanceID, identifier))
    {
        // The file is opened if necessary, since the mark is recorded only for a file with a
        // stream. The mark hides the object from later queries without changing the file.
        StreamRecord& record = GetSerializedFile(identifier.fileIndex);
        if (record.stream != nullptr)
        {
            if (record.destroyedObjects == nullptr)
                record.destroyedObjects = KS_NEW(DestroyedObjectSet, MemoryLabel::Serialization)();
            record.destroyedObjects->identifiers.insert(identifier.localIdentifier);
        }
    }
    m_Remapper->Remove(instanceID);
    if (object != nullptr)
        object->SetIsPersistent(false);
}

void PersistentManager::RaiseInstanceIDFloors()
{
    {
        // The inner scope releases the main lock before the runtime's own floor is raised.
        ScopedRankedLock lock(m_MainLock);
        m_Remapper->RaiseHighestInstanceID(kInstanceIDFloor);
    }
    RaiseRuntimeInstanceIDFloor();
}

void PersistentManager::RegisterExternalReferences(int32_t fileIndex, SerializedFile& file)
{
    int32_t fileNumber = 1;
    for (const FileIdentifier& external : file.GetExternals())
    {
        // Adding a referenced file can grow the lists of maps, so both maps are indexed afresh on
        // each pass and no reference to them is kept. References to global files 7 and 3 become
        // numbers 1 and 2, in that order.
        const int32_t globalIndex = InsertFileIdentifier(external, true);
        m_GlobalToLocal[fileIndex].Insert(globalIndex, fileNumber);
        m_LocalToGlobal[fileIndex].Insert(fileNumber, globalIndex);
        ++fileNumber;
    }
    // The file's own entry goes in last and replaces an earlier one for the same key, so its own
    // index maps to number 0 even if the file lists itself among its references.
    m_GlobalToLocal[fileIndex].Insert(fileIndex, 0);
    m_LocalToGlobal[fileIndex].Insert(0, fileIndex);
}

PersistentManager::StreamRecord& PersistentManager::GetSerializedFile(int32_t fileIndex)
{
    KS_ASSERT(m_MainLock.IsHeldByCurrentThread());
    KS_ASSERT(fileIndex >= 0 && static_cast<size_t>(fileIndex) < m_Streams.size());
    // An open stream is returned without touching the disk. On each failure below the record comes
    // back with a null stream, so callers have to check it, and the next call tries again.
    if (m_Streams[fileIndex].stream != nullptr)
        return m_Streams[fileIndex];
    const CoreString path = PathIDToPathName(fileIndex);
    if (path.empty())
        return m_Streams[fileIndex];
    const CoreString physicalPath = RemapToAbsolutePath(path.c_str());
    if (!FileExists(physicalPath.c_str()))
        return m_Streams[fileIndex];

    // The built-in check uses the logical path, since a remap may have sent the physical one
    // somewhere else entirely.
    const uint32_t options = IsBuiltinResourcePath(path.c_str()) ? static_cast<uint32_t>(kBuiltinResourceData) : 0u;
    SerializedFile* file = KS_NEW(SerializedFile, MemoryLabel::Serialization)();
    ResourceImageGroup images;
    LoadCompanionResourceImages(physicalPath.c_str(), images);
    const SerializedFileLoadResult result = file->InitializeRead(
        physicalPath.c_str(), images, kSerializedFileCacheBlockSize, m_CacheBlockCount, options, 0, -1);
    StreamRecord& record = m_Streams[fileIndex];
    // The result is stored for rejected files too, because GetLoadError builds its message from it
    // after the file object is gone.
    record.loadResult = result;
    if (result != SerializedFileLoadResult::kAccepted)
    {
        file->Release();
        return record;
    }
    // The maximum keeps the highest identifier seen so far when a file is unloaded and later
    // reopened with a smaller one.
    record.highestLocalIdentifier = std::max(record.highestLocalIdentifier, file->GetHighestLocalIdentifier());
    record.stream = file;
    // Registering the file's references may add file indices, which moves the records.
    RegisterExternalReferences(fileIndex, *file);
    return m_Streams[fileIndex];
}

SerializedFile* PersistentManager::GetSerializedFileAtPath(const char* path)
{
    KS_ASSERT(m_MainLock.IsHeldByCurrentThread());
    const int32_t fileIndex = InsertPathName(path, true);
    return fileIndex >= 0 ? GetSerializedFile(fileIndex).stream : nullptr;
}

bool PersistentManager::IsStreamLoaded(const char* path)
{
    ScopedRankedLock lock(m_MainLock);
    // Neither adds the path nor opens the file, so the query changes nothing.
    const int32_t fileIndex = InsertPathName(path, false);
    return fileIndex >= 0 && m_Streams[fileIndex].stream != nullptr;
}

bool PersistentManager::LoadExternalStream(const char* path, const char* physicalPath, uint32_t options, uint64_t start,
                                           int64_t end)
{
    ScopedRankedLock lock(m_MainLock);
    const int32_t fileIndex = InsertPathName(path, true);
    if (fileIndex < 0)
        return false;
    // The check comes before anything is opened, so a stream in use is never replaced under its
    // readers; it has to be unloaded first.
    if (m_Streams[fileIndex].stream != nullptr)
    {
        ErrorStringF("Tryng to load a stream which is already loaded.");
        return false;
    }
    if (!FileExists(physicalPath))
        return false;

    SerializedFile* file = KS_NEW(SerializedFile, MemoryLabel::Serialization)();
    ResourceImageGroup noImages;
    const SerializedFileLoadResult result = file->InitializeRead(physicalPath, noImages, kSerializedFileCacheBlockSize,
                                                                 m_CacheBlockCount, options, start, end);
    StreamRecord& record = m_Streams[fileIndex];
    record.loadResult = result;
    if (result != SerializedFileLoadResult::kAccepted)
    {
        file->Release();
        return false;
    }
    // The mark makes UnloadUnusedSerializedFiles pass over this stream, which could not be
    // reopened from its logical path alone: the physical path, options and byte range are known
    // only to this call.
    file->SetLoadedAsExternalStream(true);
    record.highestLocalIdentifier = std::max(record.highestLocalIdentifier, file->GetHighestLocalIdentifier());
    record.stream = file;
    RegisterExternalReferences(fileIndex, *file);
    // The path set has its own lock, taken inside the main one, so IsExternalStreamLoaded can
    // answer without waiting for a long read under the main lock.
    ScopedRankedLock streamLock(m_ExternalStreamLock);
    m_ExternalStreamPaths.insert(CoreString(path));
    return true;
}

bool PersistentManager::IsExternalStreamLoaded(const char* path)
{
    ScopedRankedLock lock(m_ExternalStreamLock);
    return m_ExternalStreamPaths.find(CoreString(path)) != m_ExternalStreamPaths.end();
}

void PersistentManager::ReleaseStream(int32_t fileIndex, bool forgetDestroyed)
{
    StreamRecord& record = m_Streams[fileIndex];
    if (record.stream != nullptr)
    {
        record.stream->Release();
        record.stream = nullptr;
    }
    // The number maps belong to the opened file and are filled again when it is reopened. The
    // record itself stays, so the file index and the instance IDs built on it remain valid.
    m_GlobalToLocal[fileIndex].Clear();
    m_LocalToGlobal[fileIndex].Clear();
    // When the marks are kept, objects destroyed earlier stay hidden after the file is opened
    // again.
    if (forgetDestroyed)
    {
        KS_DELETE(record.destroyedObjects, MemoryLabel::Serialization);
        record.destroyedObjects = nullptr;
    }
}

void PersistentManager::UnloadStream(const char* path, bool forgetDestroyed)
{
    ScopedRankedLock lock(m_MainLock);
    const int32_t fileIndex = InsertPathName(path, false);
    if (fileIndex < 0 || m_Streams[fileIndex].stream == nullptr)
        return;
    ReleaseStream(fileIndex, forgetDestroyed);
    ScopedRankedLock streamLock(m_ExternalStreamLock);
    m_ExternalStreamPaths.erase(CoreString(path));
}

void PersistentManager::UnloadUnusedSerializedFiles()
{
    ScopedRankedLock lock(m_MainLock);
    int released = 0;
    int stillOpen = 0;
    for (size_t index = 0; index < m_Streams.size(); ++index)
    {
        const StreamRecord& record = m_Streams[index];
        if (record.stream == nullptr)
            continue;
        // A file with destroyed objects stays open along with its marks; releasing it with them
        // would make those objects available again on the next open.
        const bool keep = record.stream->IsLoadedAsExternalStream() ||
                          (record.destroyedObjects != nullptr && !record.destroyedObjects->identifiers.empty());
        if (keep)
        {
            ++stillOpen;
            continue;
        }
        // Dropping the marks loses nothing here, as a record with a non-empty set was kept above.
        ReleaseStream(static_cast<int32_t>(index), true);
        ++released;
    }
    // With one external stream, one file holding destroyed marks, two other open files and one
    // never opened, this reports 2 released and 2 still loaded.
    PrintConsole("Unloading %d Unused Serialized files (Serialized files now loaded: %d)\n", released, stillOpen);
}

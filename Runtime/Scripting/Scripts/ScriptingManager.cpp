#include "Runtime/Scripting/Scripts/ScriptingManager.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Objects/ScriptingComponentServices.h"
#include "Runtime/Scripting/Scripts/CorvaneScript.h"
#include "Runtime/Scripting/Scripts/CorvaneScriptCache.h"

#include <algorithm>

namespace
{
constexpr const char kEngineAssembly[] = "KestrumEngine.dll";
constexpr const char* kEngineNamespaces[] = {"KestrumEngine", "KestrumEngine.Audio",
                                             "KestrumEngine.Experimental.Director"};

bool ClassAddressLess(const std::pair<ScriptingClassPtr, int32_t>& a, const std::pair<ScriptingClassPtr, int32_t>& b)
{
    return std::less<ScriptingClassPtr>()(a.first, b.first);
}
}

ScriptingManager::ScriptingManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    SetManagerInSlot(kScriptingManagerSlot, this);
}

ScriptingManager::~ScriptingManager()
{
    RemoveScriptingComponentServices();
    // The map's references go; caches still held by behaviours or assets live on outside it.
    ScriptCacheMap caches;
    {
        ScopedMutexLock lock(m_ScriptCacheMutex);
        caches.swap(m_ScriptCaches);
        for (auto& [hash, cache] : caches)
            cache->m_InManagerMap.store(false, std::memory_order_release);
    }
    for (auto& [hash, cache] : caches)
        cache->Release();
}

void ScriptingManager::AwakeFromLoad(int32_t mode)
{
    GlobalGameManager::AwakeFromLoad(mode);
    InstallScriptingComponentServices();
}

CorvaneScriptCache* ScriptingManager::FindScriptCache(uint32_t keyHash, const CoreString& key) const
{
    ScopedMutexLock lock(m_ScriptCacheMutex);
    auto [first, last] = m_ScriptCaches.equal_range(keyHash);
    for (auto it = first; it != last; ++it)
    {
        if (it->second->GetKey() == key)
            return it->second;
    }
    return nullptr;
}

CorvaneScriptCache* ScriptingManager::RetainScriptCache(uint32_t keyHash, const CoreString& key)
{
    ScopedMutexLock lock(m_ScriptCacheMutex);
    CorvaneScriptCache* cache = FindScriptCache(keyHash, key);
    if (cache != nullptr)
        cache->m_RefCount.fetch_add(1, std::memory_order_acq_rel);
    return cache;
}

bool ScriptingManager::AddScriptCache(CorvaneScriptCache* cache)
{
    if (cache == nullptr)
        return false;
    ScopedMutexLock lock(m_ScriptCacheMutex);
    if (CorvaneScriptCache* mapped = FindScriptCache(cache->GetKeyHash(), cache->GetKey()))
        return mapped == cache;
    m_ScriptCaches.emplace(cache->GetKeyHash(), cache);
    cache->m_InManagerMap.store(true, std::memory_order_release);
    return true;
}

CorvaneScriptCache* ScriptingManager::AddOrRetainScriptCache(CorvaneScriptCache* built)
{
    ScopedMutexLock lock(m_ScriptCacheMutex);
    CorvaneScriptCache* shared = RetainScriptCache(built->GetKeyHash(), built->GetKey());
    if (shared != nullptr)
        return shared;
    m_ScriptCaches.emplace(built->GetKeyHash(), built);
    built->m_InManagerMap.store(true, std::memory_order_release);
    built->m_RefCount.fetch_add(1, std::memory_order_acq_rel);
    return built;
}

bool ScriptingManager::ReleaseMappedScriptCache(CorvaneScriptCache* cache)
{
    ScopedMutexLock lock(m_ScriptCacheMutex);
    if (!cache->m_InManagerMap.load(std::memory_order_acquire))
        return false;
    if (cache->m_RefCount.fetch_sub(1, std::memory_order_acq_rel) != 2)
        return true;
    auto [first, last] = m_ScriptCaches.equal_range(cache->GetKeyHash());
    for (auto it = first; it != last; ++it)
    {
        if (it->second == cache)
        {
            m_ScriptCaches.erase(it);
            break;
        }
    }
    cache->m_InManagerMap.store(false, std::memory_order_release);
    cache->Release();
    return true;
}

size_t ScriptingManager::GetScriptCacheCount() const
{
    ScopedMutexLock lock(m_ScriptCacheMutex);
    return m_ScriptCaches.size();
}

void ScriptingManager::RegisterScriptAsset(const CorvaneScript& script)
{
    m_Scripts.insert(PPtr<CorvaneScript>(script.GetInstanceID()));
}

template<class Predicate>
CorvaneScript* ScriptingManager::FindScriptAsset(Predicate matches)
{
    for (auto it = m_Scripts.begin(); it != m_Scripts.end();)
    {
        CorvaneScript* script = dynamic_cast<CorvaneScript*>(InstanceIDToObject(it->GetInstanceID()));
        if (script == nullptr)
        {
            it = m_Scripts.erase(it);
            continue;
        }
        if (matches(*script))
            return script;
        ++it;
    }
    return nullptr;
}

CorvaneScript* ScriptingManager::FindScriptAssetByClassName(const char* className)
{
    return FindScriptAsset([className](CorvaneScript& script) { return script.GetScriptClassName() == className; });
}

CorvaneScript* ScriptingManager::FindScriptAssetByClass(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return nullptr;
    return FindScriptAsset([klass](CorvaneScript& script) { return script.GetScriptClass() == klass; });
}

ScriptingClassPtr ScriptingManager::FindClassInLoadedAssemblies(const char*, const char* namespaceName,
                                                                const char* className) const
{
    return ScriptingClassFromName(ScriptingGetCoreLibraryImage(), namespaceName, className);
}

ScriptingClassPtr ScriptingManager::FindEngineNamespaceClass(const char* className) const
{
    for (const char* namespaceName : kEngineNamespaces)
    {
        if (ScriptingClassPtr klass = FindClassInLoadedAssemblies(kEngineAssembly, namespaceName, className))
            return klass;
    }
    return nullptr;
}

void ScriptingManager::AddClassPair(ScriptingClassPtr klass, int32_t classID)
{
    if (klass != nullptr)
        m_ClassToClassID.emplace_back(klass, classID);
}

void ScriptingManager::RebuildClassIDTables()
{
    dynamic_array<int32_t> classIDs(MemoryLabel::ScriptManager);
    ClassRegistry::FindAllDerivedClasses(Object::kClassID, classIDs, DerivedClasses::kIncludingAbstract);
    const size_t tableSize = classIDs.empty() ? 1 : static_cast<size_t>(classIDs.back()) + 1;
    m_ClassIDToClass.assign(tableSize, nullptr);
    m_ClassToClassID.clear();

    ScriptingClassPtr engineObject = FindClassInLoadedAssemblies(kEngineAssembly, "KestrumEngine", "Object");
    // Each class's own twin first, so that the walk down the bases can read them.
    std::vector<ScriptingClassPtr, stl_allocator<ScriptingClassPtr, MemoryLabel::ScriptManager>> twins(tableSize,
                                                                                                       nullptr);
    for (int32_t classID : classIDs)
    {
        ScriptingClassPtr twin = FindEngineNamespaceClass(ClassRegistry::ClassIDToName(classID));
        if (twin != nullptr && engineObject != nullptr && ScriptingClassHasParent(twin, engineObject))
            twins[static_cast<size_t>(classID)] = twin;
    }
    for (int32_t classID : classIDs)
    {
        ScriptingClassPtr twin = twins[static_cast<size_t>(classID)];
        AddClassPair(twin, classID);
        int32_t walk = classID;
        while (twin == nullptr && walk != Object::kClassID)
        {
            walk = ClassRegistry::GetSuperClassID(walk);
            if (walk < 0 || static_cast<size_t>(walk) >= tableSize)
                break;
            twin = twins[static_cast<size_t>(walk)];
        }
        m_ClassIDToClass[static_cast<size_t>(classID)] = twin;
    }

    AddClassPair(FindEngineNamespaceClass("Collision"), kScriptingCollisionClassID);
    AddClassPair(FindEngineNamespaceClass("Collision2D"), kScriptingCollision2DClassID);
    AddClassPair(m_CommonClasses.boolean, kScriptingBooleanClassID);
    AddClassPair(m_CommonClasses.int32, kScriptingInt32ClassID);
    AddClassPair(m_CommonClasses.single, kScriptingSingleClassID);

    std::stable_sort(m_ClassToClassID.begin(), m_ClassToClassID.end(), &ClassAddressLess);
    m_ClassToClassID.erase(std::unique(m_ClassToClassID.begin(), m_ClassToClassID.end(),
                                       [](const ClassAndID& a, const ClassAndID& b) { return a.first == b.first; }),
                           m_ClassToClassID.end());
}

int32_t ScriptingManager::ScriptingClassToClassID(ScriptingClassPtr klass) const
{
    const ClassAndID key(klass, 0);
    auto found = std::lower_bound(m_ClassToClassID.begin(), m_ClassToClassID.end(), key, &ClassAddressLess);
    if (found == m_ClassToClassID.end() || found->first != klass)
        return -1;
    return found->second;
}

ScriptingClassPtr ScriptingManager::GetScriptingClassForClassID(int32_t classID) const
{
    if (classID < 0 || static_cast<size_t>(classID) >= m_ClassIDToClass.size())
        return nullptr;
    return m_ClassIDToClass[static_cast<size_t>(classID)];
}

ScriptingObjectPtr ScriptingManager::NewScriptingObjectOfClass(ScriptingClassPtr klass) const
{
    return klass != nullptr ? ScriptingObjectNew(klass) : nullptr;
}

ScriptingManager& GetScriptingManager()
{
    return static_cast<ScriptingManager&>(GetManagerInSlot(kScriptingManagerSlot));
}

ScriptingManager* ScriptingManagerExists()
{
    return static_cast<ScriptingManager*>(GetManagerInSlotIfAny(kScriptingManagerSlot));
}

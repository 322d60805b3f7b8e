#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/ObjectModel/Managers/GameManager.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Scripting/ClassTables/CommonScriptingClasses.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

class CorvaneScriptCache;

// The script asset (class ID 115); only referenced here.
class CorvaneScript;
template<>
struct PPtrClassIDOf<CorvaneScript>
{
    static constexpr int32_t value = 115;
};

// The manager slot of the script manager.
constexpr int kScriptingManagerSlot = 5;

// Pseudo class IDs of script values that are not engine objects.
enum ScriptingPseudoClassID : int32_t
{
    kScriptingInt32ClassID = 100000,
    kScriptingBooleanClassID = 100001,
    kScriptingSingleClassID = 100002,
    kScriptingObjectClassID = 100003,
    kScriptingCollisionClassID = 100004,
    kScriptingCollision2DClassID = 100007,
};

// What the engine knows of script code: the project's script assets, the common class table and
// the maps between engine class IDs and their script classes. Built while the manager loads, on
// the main thread; read-only afterwards.
class ScriptingManager : public GlobalGameManager
{
public:
    typedef std::set<PPtr<CorvaneScript>, std::less<PPtr<CorvaneScript>>,
                     stl_allocator<PPtr<CorvaneScript>, MemoryLabel::ScriptManager>>
        ScriptSet;

    ScriptingManager(MemoryLabel label, ObjectCreationMode mode);
    // Removes the object model's script component services.
    ~ScriptingManager() override;

    // Installs the object model's script component services, so that behaviours added, cloned or
    // destroyed at run time get and keep their scripts.
    void AwakeFromLoad(int32_t mode) override;

    // The search behind FindScriptingClass: the core library first, then the loaded assemblies in
    // list order; the assembly name only serves messages.
    virtual ScriptingClassPtr FindClassInLoadedAssemblies(const char* assemblyName, const char* namespaceName,
                                                          const char* className) const;
    // Refills both class tables from the class registry and the loaded assemblies.
    virtual void RebuildClassIDTables();

    // The class ID of a script class (a pseudo ID for the value classes), -1 when absent.
    int32_t ScriptingClassToClassID(ScriptingClassPtr klass) const;
    // The script class of the engine class or of its nearest base that has one; null when none.
    ScriptingClassPtr GetScriptingClassForClassID(int32_t classID) const;
    // A new object without its constructor; null for a null class.
    ScriptingObjectPtr NewScriptingObjectOfClass(ScriptingClassPtr klass) const;

    // The per-class script caches, one reference each. A cache is found by its key's hash and its key
    // text together: two classes whose keys hash alike get caches of their own. The loading thread
    // resolves script assets while the main thread uses the map, so it has a lock of its own.
    CorvaneScriptCache* FindScriptCache(uint32_t keyHash, const CoreString& key) const;
    // Finds the cache and takes a reference to it under the lock, so that a release on another
    // thread cannot free it in between.
    CorvaneScriptCache* RetainScriptCache(uint32_t keyHash, const CoreString& key);
    // Records the cache (taking over the reference it was built with); false when its key has
    // another cache. True when the cache is in the map already.
    bool AddScriptCache(CorvaneScriptCache* cache);
    // Under one hold of the lock: the cache of the built one's key, retained, or else the built
    // one, recorded (the map taking over its build reference) and retained.
    CorvaneScriptCache* AddOrRetainScriptCache(CorvaneScriptCache* built);
    // Drops one reference of a cache in the map; when only the map's remains, removes the entry and
    // frees the cache. False (nothing done) when the cache is not in the map.
    bool ReleaseMappedScriptCache(CorvaneScriptCache* cache);
    size_t GetScriptCacheCount() const;

    // The project's script assets: a run-time asset enters the set here.
    void RegisterScriptAsset(const CorvaneScript& script);
    // The first asset, in ascending instance-ID order, naming the class; entries whose asset no
    // longer exists are removed on the way.
    CorvaneScript* FindScriptAssetByClassName(const char* className);
    // The first asset whose resolved class is the class; null for a null class.
    CorvaneScript* FindScriptAssetByClass(ScriptingClassPtr klass);

    CommonScriptingClasses& GetCommonClasses() { return m_CommonClasses; }
    const CommonScriptingClasses& GetCommonClasses() const { return m_CommonClasses; }
    ScriptSet& GetScripts() { return m_Scripts; }

protected:
    ScriptSet m_Scripts;
    CommonScriptingClasses m_CommonClasses;

private:
    typedef std::pair<ScriptingClassPtr, int32_t> ClassAndID;
    typedef std::multimap<uint32_t, CorvaneScriptCache*, std::less<uint32_t>,
                          stl_allocator<std::pair<const uint32_t, CorvaneScriptCache*>, MemoryLabel::ScriptManager>>
        ScriptCacheMap;

    template<class Predicate>
    CorvaneScript* FindScriptAsset(Predicate matches);

    void AddClassPair(ScriptingClassPtr klass, int32_t classID);
    // A class of that name in the engine's three script namespaces, or null.
    ScriptingClassPtr FindEngineNamespaceClass(const char* className) const;

    std::vector<ScriptingClassPtr, stl_allocator<ScriptingClassPtr, MemoryLabel::ScriptManager>> m_ClassIDToClass;
    // Sorted by class address, one pair per class.
    std::vector<ClassAndID, stl_allocator<ClassAndID, MemoryLabel::ScriptManager>> m_ClassToClassID;
    ScriptCacheMap m_ScriptCaches;
    mutable Mutex m_ScriptCacheMutex;
};

// The manager of slot 5, which must exist.
ScriptingManager& GetScriptingManager();
// The manager of slot 5, or null.
ScriptingManager* ScriptingManagerExists();

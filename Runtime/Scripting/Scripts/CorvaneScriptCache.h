#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/Scripting/Behaviours/MessageMethodCache.h"

#include <atomic>
#include <cstdint>
#include <string>

class Object;
struct ScriptCommandLists;

// Classification of a script class, as behaviours and script assets report it.
enum ScriptKind : int32_t
{
    kScriptKindBehaviour = 0,
    kScriptKindScriptableObject = 1,
    // Accepted as valid; no class is classified so here.
    kScriptKindOtherValid = 2,
    kScriptKindUnclassified = -1,
    kScriptKindNotDerived = -2,
    kScriptKindMissingClassName = -3,
    kScriptKindAbstract = -4,
    kScriptKindInterface = -5,
    kScriptKindGeneric = -6,
    kScriptKindMissing = -7,
};

// What every object of one script class shares: the class's kind, its engine message methods
// resolved once by name and checked against their signatures, whether its objects receive
// messages, and its serialization command lists. Counted: behaviours and script assets hold one
// reference each, the script manager's map one more; the last release frees it.
class CorvaneScriptCache
{
public:
    // The shared cache of the class (null: a missing class), built when the script manager has
    // none for the class's key. No reference is taken; a caller that keeps it calls Retain. The
    // behaviour is the log context of a build. Null without a script manager.
    static CorvaneScriptCache* GetOrBuild(ScriptingClassPtr klass, Object* behaviour = nullptr);
    // The same with a reference taken for the caller, safe while other threads release caches
    // (script assets resolve on the loading thread).
    static CorvaneScriptCache* AcquireForClass(ScriptingClassPtr klass, Object* behaviour = nullptr);
    // "Assembly:Namespace:Name", nested classes as "Outer+Inner"; "ClassNotFound" for null.
    static CoreString MakeClassKey(ScriptingClassPtr klass);
    static uint32_t HashClassKey(const CoreString& key);

    // The warning text of a kind, "%s" filled with the description ("Unknown" when empty).
    static std::string GetKindMessage(int32_t kind, const char* description);
    static bool IsValidKind(int32_t kind) { return kind >= 0 && kind <= 2; }

    // Atomic; the first retain of a new cache records it in the script manager's map.
    void Retain();
    // Atomic; frees the cache at zero, and drops the map's entry when only the map still holds it.
    void Release();
    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_acquire); }

    ScriptingClassPtr GetClass() const { return m_Class; }
    int32_t GetKind() const { return m_Kind; }
    uint32_t GetKeyHash() const { return m_KeyHash; }
    const CoreString& GetKey() const { return m_Key; }
    bool IsStateMachineBehaviour() const { return m_IsStateMachineBehaviour; }
    bool IsSharedBetweenAnimators() const { return m_SharedBetweenAnimators; }

    // The method of an entry: 0-27 the fixed messages, 28 + ID the registered messages; null past
    // the table (invalid kinds have none).
    ScriptingMethodPtr GetMethod(int index) const
    {
        return index >= 0 && static_cast<size_t>(index) < m_Methods.size() ? m_Methods[index] : ScriptingMethodPtr();
    }
    bool HasMethod(int index) const { return !GetMethod(index).IsNull(); }
    int GetMethodCount() const { return static_cast<int>(m_Methods.size()); }

    // The instance method a message by name reaches (SendMessage, coroutines by name), resolved
    // once per name for the class.
    ScriptingMethodPtr FindMessageMethod(const char* name) { return m_MessageMethods.Find(name); }

    // The serialization command lists, published once by compare-and-swap (see ScriptCommandListCache).
    std::atomic<ScriptCommandLists*>& CommandListsSlot() { return m_CommandLists; }

    // The classification and method tables of a class, under a key (the constructor is for Build).
    static CorvaneScriptCache* Build(const CoreString& key, uint32_t keyHash, ScriptingClassPtr klass,
                                     Object* behaviour);

    // Only Release deletes a cache.
    ~CorvaneScriptCache();

private:
    CorvaneScriptCache(const CoreString& key, uint32_t keyHash, ScriptingClassPtr klass);

    void Classify();
    void CollectMethods(Object* behaviour);
    void CheckRegisteredMessages(const void* methodsByName, Object* behaviour);
    void ReportRPCMethods();

    std::atomic<int32_t> m_RefCount;
    ScriptingClassPtr m_Class;
    dynamic_array<ScriptingMethodPtr> m_Methods;
    int32_t m_Kind;
    uint32_t m_KeyHash;
    CoreString m_Key;
    bool m_IsStateMachineBehaviour;
    bool m_SharedBetweenAnimators;
    std::atomic<ScriptCommandLists*> m_CommandLists;
    MessageMethodCache m_MessageMethods;
    // Written under the script manager's cache lock.
    std::atomic<bool> m_InManagerMap;
    // The build's first reference belonged to no map and was dropped at the first Retain.
    std::atomic<bool> m_OwnerReferenceDropped;

    friend class ScriptingManager;
};

// Installed by the legacy networking module: while set, every cache build reports the instance
// methods that carry the RPC attribute.
typedef void (*ScriptRPCCallback)(const char* methodName, uint8_t methodFlag);
void SetScriptRPCCallback(ScriptRPCCallback callback);

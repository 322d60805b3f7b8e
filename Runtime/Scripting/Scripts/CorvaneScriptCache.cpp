/*
 * Builds and counts the per-class record that script objects share: the class's kind and a table
 * of its checked message methods. A request turns the class into a key and hash, asks the script
 * manager's map for a cache, and otherwise runs Build, which classifies the class and fills the
 * table only for the two usable kinds. A new cache starts with one reference meant for the map,
 * and Retain, Release and AcquireForClass keep the count right whether or not the cache ends up
 * there. Several threads may ask at once, so the count and the ownership flags are atomic.
 */
#include "Runtime/Scripting/Scripts/CorvaneScriptCache.h"

#include "Platform/Corvane/Metadata.h"
#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Hashing/MurmurHash.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Scripting/Behaviours/ScriptMessageTable.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/Scripts/ScriptCommandListCache.h"
#include "Runtime/Scripting/Scripts/ScriptingManager.h"

#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace
{
constexpr uint32_t kClassKeySeed = 0xD00DD00D;
constexpr const char kEngineNamespace[] = "KestrumEngine";

std::atomic<ScriptRPCCallback> s_RPCCallback{nullptr};

// Orders by text. Without it the map would compare the addresses of the names, and a lookup with
// an equal string stored elsewhere would miss.
struct NameLess
{
    bool operator()(const char* a, const char* b) const { return strcmp(a, b) < 0; }
};
// The keys are borrowed pointers, not copies, so the names must outlive the map.
typedef std::map<const char*, ScriptingMethodPtr, NameLess,
                 stl_allocator<std::pair<const char* const, ScriptingMethodPtr>, MemoryLabel::ScriptManager>>
    MethodsByName;
typedef std::vector<ScriptingClassPtr, stl_allocator<ScriptingClassPtr, MemoryLabel::ScriptManager>> ClassChain;

// A null base counts as no match, so a core class that was not found never makes a script class
// valid.
bool DerivesFrom(ScriptingClassPtr klass, ScriptingClassPtr base)
{
    return klass != nullptr && base != nullptr && ScriptingClassHasParent(klass, base);
}

// Recurses to the outermost class first, so C inside B inside A is appended as "A+B+C".
void AppendNestedName(CoreString& key, ScriptingClassPtr klass)
{
    if (ScriptingClassPtr outer = ScriptingClassGetDeclaringClass(klass))
    {
        AppendNestedName(key, outer);
        key += "+";
    }
    key += ScriptingClassGetName(klass);
}

// The instance methods of the class and its bases up to the script API's Object: the most derived
// definition of a name wins; within one class the first-listed overload wins.
MethodsByName CollectInstanceMethods(ScriptingClassPtr klass)
{
    const CoreScriptingClasses* core = GetCoreScriptingClasses();
    // With no known Object class the stop is null and the walk runs to the root of the hierarchy.
    ScriptingClassPtr stop = core != nullptr ? core->object : nullptr;
    ClassChain chain;
    for (ScriptingClassPtr current = klass; current != nullptr; current = ScriptingClassGetParent(current))
    {
        // Added before the stop test, so Object's own instance methods are collected too.
        chain.push_back(current);
        if (current == stop)
            break;
    }
    MethodsByName methods;
    std::vector<ScriptingMethodPtr> own;
    // Walks from the base down to the class itself, so that a later, more derived method
    // overwrites the base's entry.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        // Names already seen in this one class. It tells a second overload, which is ignored, from
        // an override of a base method, which replaces. If the class lists Update(int) before
        // Update(), Update(int) is kept, even when a base has Update().
        MethodsByName ownNames;
        own.clear();
        ScriptingClassGetMethods(*it, own);
        for (ScriptingMethodPtr method : own)
        {
            if (!ScriptingMethodIsInstance(method) || method.method->isGenericDefinition)
                continue;
            if (ownNames.emplace(ScriptingMethodGetName(method), method).second)
                methods[ScriptingMethodGetName(method)] = method;
        }
    }
    return methods;
}

ScriptingMethodPtr Lookup(const MethodsByName& methods, const char* name)
{
    auto found = methods.find(name);
    return found != methods.end() ? found->second : ScriptingMethodPtr();
}

// Tries the tests from the widest match to the narrowest: the class the message names, then
// System.Object, which can take any argument, then a message that accepts any parameter class, and
// last a comparison of class IDs.
bool AcceptsMessageParameter(ScriptingClassPtr parameter, const MessageIdentifier& message)
{
    if (message.parameterClassName != nullptr && message.parameterClassName[0] != '\0')
    {
        ScriptingClassPtr named = FindScriptingClass("KestrumEngine.dll", kEngineNamespace, message.parameterClassName);
        if (named != nullptr && named == parameter)
            return true;
    }
    const ScriptingManager* manager = ScriptingManagerExists();
    ScriptingClassPtr systemObject = manager != nullptr ? manager->GetCommonClasses().systemObject : nullptr;
    // Without a manager, or before it has its common classes, System.Object is looked up in the
    // core library instead.
    if (systemObject == nullptr)
        systemObject = ScriptingClassFromName(ScriptingGetCoreLibraryImage(), "System", "Object");
    if (parameter == systemObject)
        return true;
    if (message.parameterType == kScriptingObjectClassID)
        return true;
    if (manager == nullptr || parameter == nullptr)
        return false;
    const int32_t classID = manager->ScriptingClassToClassID(parameter);
    // IDs from kScriptingInt32ClassID up must match exactly. Lower ones are engine classes, where
    // the last test also accepts a parameter class derived from the message's type.
    if (message.parameterType >= kScriptingInt32ClassID)
        return classID == message.parameterType;
    // A negative ID means the parameter class maps to no engine class, so it is refused before the
    // registry is asked.
    return classID >= 0 && ClassRegistry::IsDerivedFrom(classID, message.parameterType);
}

// Used only for the error text. Prefers the registered engine class name, then the name given with
// the message, and ends with an empty string.
std::string ExpectedParameterName(const MessageIdentifier& message)
{
    if (message.parameterType > 0 && message.parameterType < kScriptingInt32ClassID)
    {
        if (const char* name = ClassRegistry::ClassIDToName(message.parameterType); name != nullptr && *name != '\0')
            return name;
    }
    return message.parameterClassName != nullptr ? message.parameterClassName : "";
}
}

void SetScriptRPCCallback(ScriptRPCCallback callback)
{
    // Affects later builds only; classes whose caches exist already are not reported again. Null
    // turns the reports off.
    s_RPCCallback.store(callback, std::memory_order_release);
}

// The assembly and namespace are part of the key, so classes with the same name in two assemblies
// get separate caches.
CoreString CorvaneScriptCache::MakeClassKey(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return CoreString("ClassNotFound");
    CoreString key(ScriptingClassGetAssemblyName(klass));
    key += ":";
    key += ScriptingClassGetNamespace(klass);
    key += ":";
    AppendNestedName(key, klass);
    return key;
}

uint32_t CorvaneScriptCache::HashClassKey(const CoreString& key)
{
    return ComputeMurmurHash2A(key.data(), key.size(), kClassKeySeed);
}

namespace
{
struct ClassKey
{
    CoreString key;
    uint32_t hash;
};

// The key and hash of each class, made once: every behaviour a load makes asks for its class's
// cache, and a class (never freed) keeps its key for the process. Loading threads ask too.
const ClassKey& ClassKeyOf(ScriptingClassPtr klass)
{
    static std::mutex mutex;
    // Allocated and never deleted, so no destructor at exit can take the map from a thread that
    // still uses it.
    static std::unordered_map<ScriptingClassPtr, ClassKey>& keys = *new std::unordered_map<ScriptingClassPtr, ClassKey>;
    std::lock_guard<std::mutex> lock(mutex);
    auto found = keys.find(klass);
    if (found == keys.end())
    {
        CoreString key = CorvaneScriptCache::MakeClassKey(klass);
        const uint32_t hash = CorvaneScriptCache::HashClassKey(key);
        found = keys.emplace(klass, ClassKey{std::move(key), hash}).first;
    }
    // The reference stays good after the lock is released: entries are never erased, and an
    // unordered_map keeps its elements in place when it rehashes.
    return found->second;
}
}

CorvaneScriptCache* CorvaneScriptCache::GetOrBuild(ScriptingClassPtr klass, Object* behaviour)
{
    const auto& [key, hash] = ClassKeyOf(klass);
    if (ScriptingManager* manager = ScriptingManagerExists())
    {
        if (CorvaneScriptCache* existing = manager->FindScriptCache(hash, key))
            return existing;
    }
    // The new cache is not in the map yet; the first Retain offers it. Until then another call for
    // the class does not find it.
    return Build(key, hash, klass, behaviour);
}

CorvaneScriptCache* CorvaneScriptCache::AcquireForClass(ScriptingClassPtr klass, Object* behaviour)
{
    const auto& [key, hash] = ClassKeyOf(klass);
    ScriptingManager* manager = ScriptingManagerExists();
    if (manager != nullptr)
    {
        // Finds and retains in one manager call. With a separate lookup and Retain, another thread
        // could release the last reference in between and free the cache.
        if (CorvaneScriptCache* existing = manager->RetainScriptCache(hash, key))
            return existing;
    }
    CorvaneScriptCache* built = Build(key, hash, klass, behaviour);
    if (manager == nullptr)
    {
        // Nets out at one reference for the caller: the count goes from 1 to 2, then Retain drops
        // the map's share because there is no manager.
        built->Retain();
        return built;
    }
    CorvaneScriptCache* shared = manager->AddOrRetainScriptCache(built);
    // Another thread's build of the class reached the map first: that one is shared, this one goes.
    if (shared != built)
        built->Release();
    return shared;
}

// Kinds without a text, such as the valid ones, give an empty string, and the missing-script text
// is returned as it is because it has no place for a name.
std::string CorvaneScriptCache::GetKindMessage(int32_t kind, const char* description)
{
    const char* format = nullptr;
    switch (kind)
    {
    case kScriptKindUnclassified: format = "The class named '%s' is not yet initialized!"; break;
    case kScriptKindNotDerived:
        format = "The class named '%s' is not derived from CorvaneBehaviour or ScriptableObject!";
        break;
    case kScriptKindMissingClassName: format = "The class named '%s' does not exist!"; break;
    case kScriptKindAbstract: format = "The class named '%s' is abstract. The script class can't be abstract!"; break;
    case kScriptKindInterface:
        format = "The class named '%s' is an interface. The script can't be an interface!";
        break;
    case kScriptKindGeneric:
        format = "The class named '%s' is generic. Generic CorvaneBehaviours are not supported!";
        break;
    case kScriptKindMissing: return "The referenced script on this Behaviour is missing!";
    default: return "";
    }
    const std::string name = description != nullptr && description[0] != '\0' ? description : "Unknown";
    std::string text = format;
    // Each format that gets here holds one "%s", so the find succeeds. The name is put in by
    // replacement, not by printf, so a percent sign in it does no harm.
    text.replace(text.find("%s"), 2, name);
    return text;
}

CorvaneScriptCache::CorvaneScriptCache(const CoreString& key, uint32_t keyHash, ScriptingClassPtr klass)
    : m_RefCount(1),
      m_Class(klass),
      m_Methods(MemoryLabel::ScriptManager),
      m_Kind(kScriptKindUnclassified),
      m_KeyHash(keyHash),
      m_Key(key),
      m_IsStateMachineBehaviour(false),
      m_SharedBetweenAnimators(false),
      m_CommandLists(nullptr),
      m_MessageMethods(klass),
      m_InManagerMap(false),
      m_OwnerReferenceDropped(false)
{
}

CorvaneScriptCache::~CorvaneScriptCache()
{
    // The cache owns the lists published through CommandListsSlot; the exchange takes them out of
    // the slot before they are destroyed.
    DestroyScriptCommandLists(m_CommandLists.exchange(nullptr, std::memory_order_acq_rel));
}

CorvaneScriptCache* CorvaneScriptCache::Build(const CoreString& key, uint32_t keyHash, ScriptingClassPtr klass,
                                              Object* behaviour)
{
    CorvaneScriptCache* cache = KS_NEW(CorvaneScriptCache, MemoryLabel::ScriptManager)(key, keyHash, klass);
    cache->Classify();
    // Other kinds keep an empty method table, so GetMethod gives null for every index. This also
    // keeps a null class away from the steps below, which read its methods.
    if (cache->m_Kind != kScriptKindBehaviour && cache->m_Kind != kScriptKindScriptableObject)
        return cache;
    cache->CollectMethods(behaviour);
    cache->ReportRPCMethods();
    const CoreScriptingClasses* core = GetCoreScriptingClasses();
    if (core != nullptr)
    {
        cache->m_IsStateMachineBehaviour = DerivesFrom(klass, core->stateMachineBehaviour);
        cache->m_SharedBetweenAnimators = core->sharedBetweenAnimatorsAttribute != nullptr &&
                                          ScriptingClassHasAttribute(klass, core->sharedBetweenAnimatorsAttribute);
    }
    return cache;
}

// The order matters: null goes first because the later tests need a class, and abstract and
// generic come before the base class tests so that an abstract behaviour is not taken as usable.
// Interfaces get the abstract kind as well. Without the core classes, a concrete class ends as not
// derived.
void CorvaneScriptCache::Classify()
{
    const CoreScriptingClasses* core = GetCoreScriptingClasses();
    if (m_Class == nullptr)
        m_Kind = kScriptKindMissing;
    else if (ScriptingClassIsAbstract(m_Class) || ScriptingClassIsInterfaceOrGenericParameter(m_Class))
        m_Kind = kScriptKindAbstract;
    else if (ScriptingClassIsGeneric(m_Class))
        m_Kind = kScriptKindGeneric;
    else if (core != nullptr && DerivesFrom(m_Class, core->corvaneBehaviour))
        m_Kind = kScriptKindBehaviour;
    else if (core != nullptr && DerivesFrom(m_Class, core->scriptableObject))
        m_Kind = kScriptKindScriptableObject;
    else
        m_Kind = kScriptKindNotDerived;
}

// Fills one table with the fixed messages first and the registered ones after them. With 28 fixed
// and 100 registered messages it has 128 entries, and registered message 5 is at index 33.
void CorvaneScriptCache::CollectMethods(Object* behaviour)
{
    const MessageHandler* handler = MessageHandler::Get();
    const int registeredCount = handler != nullptr ? handler->GetMessageCount() : 0;
    m_Methods.resize_uninitialized(kScriptFixedMessageCount + registeredCount);
    // The resize leaves the entries uninitialized, and the loops below skip those without a
    // method, so each must be null first.
    for (ScriptingMethodPtr& entry : m_Methods)
        entry = ScriptingMethodPtr();

    const MethodsByName methods = CollectInstanceMethods(m_Class);
    const std::string className = ScriptingClassGetName(m_Class);
    for (int slot = 0; slot < kScriptFixedMessageCount; ++slot)
    {
        const char* name = GetScriptMessageName(slot);
        if (name == nullptr)
            continue;
        ScriptingMethodPtr method = Lookup(methods, name);
        if (method.IsNull())
            continue;
        // A slot with a validator leaves the whole decision to it: the parameter and coroutine
        // checks below are skipped, and what it returns is stored, null included.
        if (ScriptMethodValidator validator = GetScriptMessageValidator(slot))
            method = validator(method, m_Class, behaviour);
        else if (ScriptingMethodGetParameterCount(method) > 0)
        {
            const std::string message = "Script error (" + className + "): " + name + "() can not take parameters.";
            LogScriptCacheError(behaviour, message.c_str());
            method = nullptr;
        }
        else if (MethodReturnsEnumerator(method) && slot != kScriptStart && slot != kScriptMain)
        {
            // Only the kScriptStart and kScriptMain slots take a method that returns an
            // enumerator. The two plain slots refuse it without a log entry, while for other slots
            // it is an error.
            if (slot != kScriptStartPlain && slot != kScriptMainPlain)
            {
                const std::string message = "Script error (" + className + "): " + name + "() can not be a coroutine.";
                LogScriptCacheError(behaviour, message.c_str());
            }
            method = nullptr;
        }
        m_Methods[slot] = method;
    }
    CheckRegisteredMessages(&methods, behaviour);
}

// Stores by message ID without a bounds check, so CollectMethods must have sized the table from
// the same message count. A method that fails a check is logged and its entry stays null.
void CorvaneScriptCache::CheckRegisteredMessages(const void* methodsByName, Object* behaviour)
{
    const MessageHandler* handler = MessageHandler::Get();
    if (handler == nullptr)
        return;
    // The map type is local to this source file, so the header passes it as a plain pointer. The
    // argument must be exactly a MethodsByName.
    const MethodsByName& methods = *static_cast<const MethodsByName*>(methodsByName);
    for (int32_t id = 0; id < handler->GetMessageCount(); ++id)
    {
        const MessageIdentifier message = handler->MessageByID(id);
        if ((message.options & kSendToScripts) == 0 || message.name == nullptr)
            continue;
        ScriptingMethodPtr method = Lookup(methods, message.name);
        if (method.IsNull())
            continue;
        const std::string prefix = std::string("Script error: ") + message.name + "\n";
        const char* const suffix = "The message will be ignored.";
        const int parameterCount = ScriptingMethodGetParameterCount(method);
        if (parameterCount > 1)
        {
            LogScriptCacheError(behaviour, (prefix + "The message must have 0 or 1 parameters.\n" + suffix).c_str());
            continue;
        }
        // The opposite case is allowed: a method without parameters passes all three checks even
        // when the message carries one.
        if (parameterCount == 1 && message.parameterType == kNoMessageParameter)
        {
            LogScriptCacheError(behaviour, (prefix + "The message may not have any parameters.\n" + suffix).c_str());
            continue;
        }
        if (parameterCount == 1 &&
            !AcceptsMessageParameter(ScriptingTypeGetClass(ScriptingMethodGetParameterType(method, 0)), message))
        {
            LogScriptCacheError(behaviour, (prefix + "This message parameter has to be of type: " +
                                            ExpectedParameterName(message) + "\n" + suffix)
                                               .c_str());
            continue;
        }
        m_Methods[kScriptFixedMessageCount + id] = method;
    }
}

// Reads the callback once, so the pointer that is tested is the one that is called even if another
// thread changes it meanwhile. The methods are collected a second time, but only while a callback
// is set.
void CorvaneScriptCache::ReportRPCMethods()
{
    ScriptRPCCallback callback = s_RPCCallback.load(std::memory_order_acquire);
    const CoreScriptingClasses* core = GetCoreScriptingClasses();
    if (callback == nullptr || core == nullptr || core->rpc == nullptr)
        return;
    for (const auto& [name, method] : CollectInstanceMethods(m_Class))
    {
        if (ScriptingMethodHasAttribute(method, core->rpc))
            callback(name, method.flag);
    }
}

void CorvaneScriptCache::Retain()
{
    // Counts the caller first, so that dropping the map's share below goes from 2 to 1 and never
    // reaches zero.
    m_RefCount.fetch_add(1, std::memory_order_acq_rel);
    if (m_InManagerMap.load(std::memory_order_acquire))
        return;
    // The reference a build starts with belongs to the manager's map; without a map (or when the
    // map already has another cache for this key) nobody holds it, so it is dropped, once.
    ScriptingManager* manager = ScriptingManagerExists();
    // When the map takes the cache, the build's reference becomes the map's and the count stays 2.
    // Once that reference has been dropped there is none to hand over, so the cache is not offered
    // again.
    if (manager != nullptr && !m_OwnerReferenceDropped.load(std::memory_order_acquire) && manager->AddScriptCache(this))
        return;
    // The exchange lets just one of several concurrent first retains subtract. A later Retain
    // finds the flag set and simply adds one.
    if (!m_OwnerReferenceDropped.exchange(true, std::memory_order_acq_rel))
        m_RefCount.fetch_sub(1, std::memory_order_acq_rel);
}

void CorvaneScriptCache::Release()
{
    // A cache in the map is released under the map's lock, so that its last holder and the map
    // agree on which of them frees it.
    if (m_InManagerMap.load(std::memory_order_acquire))
    {
        ScriptingManager* manager = ScriptingManagerExists();
        if (manager != nullptr && manager->ReleaseMappedScriptCache(this))
            return;
    }
    // Reached by caches outside the map and by those the manager did not release itself. The
    // subtraction returns the old count, so exactly one thread sees 1 and deletes; no member may
    // be touched after that.
    const int32_t previous = m_RefCount.fetch_sub(1, std::memory_order_acq_rel);
    KS_ASSERT(previous > 0);
    if (previous == 1)
        KS_DELETE(this, MemoryLabel::ScriptManager);
}

#pragma once

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

#include <type_traits>

namespace KestrumEngine
{
namespace detail
{
// The lock of a cache, taken and released out of line.
void EnterCacheLock(corvane::Object* lock);
void ExitCacheLock(corvane::Object* lock);
corvane::Object* NewCacheLock();
[[noreturn]] void RaiseCacheIsReadOnly();
}

// The value factory of a cache: a delegate from a key to its value.
class CacheValueFactory final : public System::MulticastDelegate
{
    CORVANE_CLASS(CacheValueFactory, System::MulticastDelegate)
    // Bound to the target's method of one key argument.
    static CacheValueFactory* New(corvane::Object* target, const corvane::Method& method)
    {
        return static_cast<CacheValueFactory*>(
            MulticastDelegate::New(corvane::ClassOf<CacheValueFactory>(), target, method));
    }
    corvane::Object* Invoke(corvane::Object* key)
    {
        void* arguments[] = {key};
        return MulticastDelegate::Invoke(arguments);
    }
};

// A cache of values that a factory makes from keys, read without locking from any thread.
// The inner dictionary is never changed once published: a new entry publishes a copy (release
// store, read with an acquire load). When two threads miss the same key together, both run the
// factory outside the lock and the value stored first is the one both get.
template<class K, class V>
class ThreadSafeCache final : public corvane::Object
{
    static_assert(std::is_pointer_v<K> && std::is_pointer_v<V>, "keys and values are script references");

public:
    using CorvaneSelf = ThreadSafeCache;
    using Super = corvane::Object;
    using Inner = System::Collections::Generic::Dictionary<K, V>;
    static const corvane::Class& CorvaneStaticClass();

    static ThreadSafeCache* New(CacheValueFactory* factory)
    {
        auto* made = static_cast<ThreadSafeCache*>(corvane::NewObject(CorvaneStaticClass()));
        made->_lock = detail::NewCacheLock();
        made->_factory = factory;
        return made;
    }

    // A hit reads the published snapshot without locking; a miss computes through AddValue.
    V get_Item(K key)
    {
        V value = nullptr;
        Inner* current = Current();
        if (current != nullptr && current->TryGetValue(key, &value))
            return value;
        return AddValue(key);
    }
    // The factory runs outside the lock (a missing factory raises the null-reference error, a
    // raising one leaves the cache as it was); under the lock a key that another caller published
    // meanwhile keeps its value, otherwise a copy with the new entry is published.
    V AddValue(K key)
    {
        V made = static_cast<V>(corvane::Required(_factory).Invoke(key));
        detail::EnterCacheLock(_lock);
        struct Unlock
        {
            corvane::Object* lock;
            ~Unlock() { detail::ExitCacheLock(lock); }
        } unlock{_lock};
        V value = nullptr;
        Inner* current = _inner;
        if (current != nullptr && current->TryGetValue(key, &value))
            return value;
        Inner* next = Inner::New();
        if (current != nullptr)
        {
            for (auto entry : *current)
                next->Add(entry.key, entry.value);
        }
        next->Add(key, made);
        __atomic_store_n(&_inner, next, __ATOMIC_RELEASE);
        return made;
    }
    // Never computes a value.
    bool ContainsKey(K key)
    {
        Inner* current = Current();
        return current != nullptr && current->ContainsKey(key);
    }
    // Computes a missing value, so always true.
    bool TryGetValue(K key, V* value)
    {
        *value = get_Item(key);
        return true;
    }
    V GetValue(K key) { return get_Item(key); }
    int32_t get_Count()
    {
        Inner* current = Current();
        return current != nullptr ? current->get_Count() : 0;
    }

    // The entries, keys and values of the snapshot current when asked: a published snapshot never
    // changes, so a walk over it is never disturbed by later additions. Empty before the first miss.
    Inner* GetEnumerator() { return CurrentOrEmpty(); }
    auto get_Keys() { return CurrentOrEmpty()->get_Keys(); }
    auto get_Values() { return CurrentOrEmpty()->get_Values(); }

    // Entries are only ever added by reads: the other operations raise NotImplementedException.
    void set_Item(K, V) { detail::RaiseCacheIsReadOnly(); }
    void Add(K, V) { detail::RaiseCacheIsReadOnly(); }
    void Add(System::Collections::Generic::KeyValuePair<K, V>) { detail::RaiseCacheIsReadOnly(); }
    bool Remove(K) { detail::RaiseCacheIsReadOnly(); }
    bool Remove(System::Collections::Generic::KeyValuePair<K, V>) { detail::RaiseCacheIsReadOnly(); }
    void Clear() { detail::RaiseCacheIsReadOnly(); }
    bool Contains(System::Collections::Generic::KeyValuePair<K, V>) { detail::RaiseCacheIsReadOnly(); }
    void CopyTo(corvane::Array<System::Collections::Generic::KeyValuePair<K, V>>*, int32_t)
    {
        detail::RaiseCacheIsReadOnly();
    }
    bool get_IsReadOnly() { detail::RaiseCacheIsReadOnly(); }

private:
    Inner* Current() { return __atomic_load_n(&_inner, __ATOMIC_ACQUIRE); }
    Inner* CurrentOrEmpty()
    {
        Inner* current = Current();
        return current != nullptr ? current : Inner::New();
    }

    corvane::Object* _lock = nullptr;
    CacheValueFactory* _factory = nullptr;
    Inner* _inner = nullptr;
};

class ThreadSafeCacheDefinition : public corvane::Object
{
    CORVANE_CLASS(ThreadSafeCacheDefinition, corvane::Object)
};

template<class K, class V>
const corvane::Class& ThreadSafeCache<K, V>::CorvaneStaticClass()
{
    CORVANE_QUIET_OFFSETOF_BEGIN
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<ThreadSafeCache>(
        &KestrumEngineAssembly().GetImage(), "KestrumEngine", "ThreadSafeCache`2",
        corvane::kClassNotPublic | corvane::kClassSealed,
        CORVANE_DESCRIBE(ThreadSafeCache, CORVANE_FIELD(_lock, corvane::kFieldPrivate),
                         CORVANE_FIELD(_factory, corvane::kFieldPrivate), CORVANE_FIELD(_inner, corvane::kFieldPrivate),
                         CORVANE_METHOD(get_Item), CORVANE_METHOD(AddValue), CORVANE_METHOD(ContainsKey),
                         CORVANE_METHOD(GetValue), CORVANE_METHOD(get_Count)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<ThreadSafeCacheDefinition>(),
                                           {corvane::TypeOf<K>(), corvane::TypeOf<V>()}});
    CORVANE_QUIET_OFFSETOF_END
    return klass;
}
}

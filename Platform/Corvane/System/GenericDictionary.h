/*
 * Implements a chained hash table whose entries are slots in parallel arrays, linked by index
 * instead of by pointer. Lookups and changes first pass the key through HashOf, then follow one
 * bucket's chain, comparing stored hashes before keys. Remove puts a slot on a free list threaded
 * through the same _next array, and Insert takes from that list before it uses a new slot or calls
 * Grow. Changes to the contents raise _version, which walkers compare with the value they started
 * from. The arrays are not allocated until a capacity is given or the first entry is inserted.
 */
#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/CollectionErrors.h"
#include "Platform/Corvane/System/EqualityComparer.h"
#include "Platform/Corvane/System/Interfaces.h"
#include "Platform/Corvane/System/KeyValuePair.h"

#include <type_traits>

namespace System::Collections::Generic
{
// Stands for the open generic type; the class of each Dictionary<K, V> names it as its definition.
class DictionaryDefinition : public corvane::Object
{
    CORVANE_CLASS(DictionaryDefinition, corvane::Object)
};

// System.Collections.Generic.Dictionary`2. Entries live in parallel arrays in the order they were
// added; a removed entry's slot is reused by the next add, so enumeration follows insertion order
// while nothing is removed, as script code observes. Buckets hold 1-based entry indices (0: empty).
// Game dictionaries derive from it.
template<class K, class V>
class Dictionary : public corvane::Object
{
public:
    using CorvaneSelf = Dictionary<K, V>;
    using Super = corvane::Object;
    static const corvane::Class& CorvaneStaticClass();

    // Without a comparer the keys' default equality is used (EqualityComparer.h).
    static Dictionary* New(EqualityComparer<K>* comparer = nullptr)
    {
        auto* made = static_cast<Dictionary*>(corvane::NewObject(CorvaneStaticClass()));
        made->UseComparer(comparer);
        return made;
    }
    // A negative capacity raises ArgumentOutOfRangeException.
    static Dictionary* New(int32_t capacity, EqualityComparer<K>* comparer = nullptr)
    {
        if (capacity < 0)
            detail::RaiseArgumentOutOfRange("capacity", "Non-negative number required.");
        Dictionary* made = New(comparer);
        // Capacity 0 leaves the arrays null, a state that FindEntry and Remove check for and
        // Insert ends.
        if (capacity > 0)
            made->Initialize(capacity);
        return made;
    }

    // _count includes removed slots: 5 slots used with 2 of them free gives 3.
    int32_t get_Count() { return _count - _freeCount; }
    EqualityComparer<K>* get_Comparer() { return _comparer; }

    // A missing key raises KeyNotFoundException.
    V get_Item(K key)
    {
        const int32_t entry = FindEntry(key);
        if (entry < 0)
            detail::RaiseKeyNotFound();
        return _values->UncheckedAt(static_cast<size_t>(entry));
    }
    // Replaces the value when the key is present and adds an entry otherwise.
    void set_Item(K key, V value) { Insert(key, value, false); }
    // A key already present raises ArgumentException.
    void Add(K key, V value) { Insert(key, value, true); }
    // A missing key still writes to *value, setting it to V{}, so the caller's earlier content is
    // lost. A null key raises, as in every lookup.
    bool TryGetValue(K key, V* value)
    {
        const int32_t entry = FindEntry(key);
        *value = entry >= 0 ? _values->UncheckedAt(static_cast<size_t>(entry)) : V{};
        return entry >= 0;
    }
    bool ContainsKey(K key) { return FindEntry(key) >= 0; }
    // Scans every used slot, so the cost grows with the table. Values are compared by the default
    // rules; the dictionary's comparer applies to keys only.
    bool ContainsValue(V value)
    {
        for (int32_t i = 0; i < _count; ++i)
        {
            // Removed slots hold V{}, so without this test a search for a null or zero value could
            // match one of them.
            if (_hashes->UncheckedAt(static_cast<size_t>(i)) >= 0 &&
                DefaultEquals(_values->UncheckedAt(static_cast<size_t>(i)), value))
                return true;
        }
        return false;
    }
    bool Remove(K key);
    // Keeps the arrays and the comparer for reuse. The early return also covers a dictionary whose
    // arrays are still null, as _count above 0 implies they exist.
    void Clear()
    {
        if (_count == 0)
            return;
        memset(static_cast<void*>(_buckets->Data()), 0, _buckets->GetLength() * sizeof(int32_t));
        // Slots from _count on hold nothing to wipe. _hashes and _next may keep old numbers,
        // because Insert writes both before a slot can be reached again.
        memset(static_cast<void*>(_keys->Data()), 0, static_cast<size_t>(_count) * sizeof(K));
        memset(static_cast<void*>(_values->Data()), 0, static_cast<size_t>(_count) * sizeof(V));
        _count = 0;
        _freeList = -1;
        _freeCount = 0;
        ++_version;
    }

    // What a walk hands out. Named, not told apart by type: with equal key and value types a
    // values walk would otherwise give the keys.
    enum class WalkPart
    {
        kKeys,
        kValues,
        kPairs,
    };

    // Walks the live entries; any change to the dictionary after the walk began raises
    // InvalidOperationException at the next step.
    template<WalkPart Part>
    class Walker
    {
    public:
        using Item = std::conditional_t<Part == WalkPart::kKeys, K,
                                        std::conditional_t<Part == WalkPart::kValues, V, KeyValuePair<K, V>>>;

        // Skipping at once puts the walker on a live entry or on _count. If every entry was
        // removed, begin therefore already equals end.
        Walker(Dictionary* owner, int32_t index) : m_Owner(owner), m_Index(index), m_Version(owner->_version)
        {
            SkipFree();
        }
        Item operator*() const
        {
            const auto index = static_cast<size_t>(m_Index);
            if constexpr (Part == WalkPart::kKeys)
                return m_Owner->_keys->UncheckedAt(index);
            else if constexpr (Part == WalkPart::kValues)
                return m_Owner->_values->UncheckedAt(index);
            else
                return Item{m_Owner->_keys->UncheckedAt(index), m_Owner->_values->UncheckedAt(index)};
        }
        Walker& operator++()
        {
            // Replacing the value of an existing key also raises _version, so even that ends a
            // walk with an exception here.
            if (m_Version != m_Owner->_version)
                detail::RaiseChangedDuringEnumeration();
            ++m_Index;
            SkipFree();
            return *this;
        }
        bool operator!=(const Walker& other) const
        {
            // Checked here as well, so a change made while the walker stands on the last entry is
            // reported and not taken for a normal end.
            if (m_Version != m_Owner->_version)
                detail::RaiseChangedDuringEnumeration();
            return m_Index != other.m_Index;
        }

    private:
        void SkipFree()
        {
            // The bound is tested first: it keeps the end walker from reading past the used slots,
            // and an empty dictionary from touching null arrays.
            while (m_Index < m_Owner->_count && m_Owner->_hashes->UncheckedAt(static_cast<size_t>(m_Index)) < 0)
                ++m_Index;
        }
        Dictionary* m_Owner;
        int32_t m_Index;
        int32_t m_Version;
    };
    // Holds only the owner, so each begin() starts from the dictionary's current contents and
    // version.
    template<WalkPart Part>
    struct View
    {
        Dictionary* owner;
        Walker<Part> begin() const { return Walker<Part>(owner, 0); }
        Walker<Part> end() const { return Walker<Part>(owner, owner->_count); }
        int32_t get_Count() const { return owner->get_Count(); }
    };

    Walker<WalkPart::kPairs> begin() { return Walker<WalkPart::kPairs>(this, 0); }
    Walker<WalkPart::kPairs> end() { return Walker<WalkPart::kPairs>(this, _count); }
    // Live views of the keys and values, in the dictionary's order.
    View<WalkPart::kKeys> get_Keys() { return View<WalkPart::kKeys>{this}; }
    View<WalkPart::kValues> get_Values() { return View<WalkPart::kValues>{this}; }

protected:
    // For derived dictionaries made with a comparer: set before the first entry is added.
    void UseComparer(EqualityComparer<K>* comparer)
    {
        // Stored hashes and chains depend on the comparer, so changing it later would make
        // existing keys unfindable. Since _count includes removed slots, a dictionary emptied by
        // Remove is still refused, while one emptied by Clear is accepted.
        if (_count > 0)
            detail::RaiseInvalidOperation("The comparer of a dictionary is chosen before anything is added.");
        _comparer = comparer;
    }

private:
    // Runs before any look at the arrays, so a null key raises even on an empty dictionary.
    int32_t HashOf(K key)
    {
        if constexpr (std::is_pointer_v<K>)
        {
            if (key == nullptr)
                detail::RaiseArgumentNull("key");
        }
        const int32_t hash = _comparer != nullptr ? _comparer->GetHashCode(key) : DefaultHashCode(key);
        // Clearing the sign bit keeps -1 free to mark removed entries and makes the bucket index
        // non-negative: a hash code of -1 becomes 2147483647.
        return hash & 0x7FFFFFFF;
    }
    // Must agree with HashOf: keys equal here but hashed differently would be stored as two
    // entries.
    bool KeysEqual(K first, K second)
    {
        return _comparer != nullptr ? _comparer->Equals(first, second) : DefaultEquals(first, second);
    }
    int32_t FindEntry(K key) { return FindEntry(key, HashOf(key)); }
    // Returns the slot index, or -1 when the key is absent. Insert calls this form to avoid
    // hashing the key twice.
    int32_t FindEntry(K key, int32_t hash)
    {
        if (_buckets == nullptr)
            return -1;
        const size_t bucket = static_cast<size_t>(hash) % _buckets->GetLength();
        // Buckets are 1-based and _next is 0-based, so an empty bucket's 0 becomes -1 and ends the
        // loop just as the end of a chain does.
        for (int32_t i = _buckets->UncheckedAt(bucket) - 1; i >= 0; i = _next->UncheckedAt(static_cast<size_t>(i)))
        {
            // Comparing the stored hashes first spares most calls to KeysEqual, which may run a
            // comparer's own code.
            if (_hashes->UncheckedAt(static_cast<size_t>(i)) == hash &&
                KeysEqual(_keys->UncheckedAt(static_cast<size_t>(i)), key))
                return i;
        }
        return -1;
    }
    // All five arrays get the same size, so one index fits them all. Insert passes 0 and then
    // divides by the bucket count, so GrownTableSize has to return a positive size even for 0. The
    // buckets are not filled here: the table relies on new arrays being zeroed.
    void Initialize(int64_t capacity)
    {
        const int32_t size = detail::GrownTableSize(capacity);
        _buckets = corvane::Array<int32_t>::New(size);
        _hashes = corvane::Array<int32_t>::New(size);
        _next = corvane::Array<int32_t>::New(size);
        _keys = corvane::Array<K>::New(size);
        _values = corvane::Array<V>::New(size);
    }
    void Grow();
    void Insert(K key, V value, bool add);

    corvane::Array<int32_t>* _buckets = nullptr;
    corvane::Array<int32_t>* _hashes = nullptr; // -1 marks a removed entry
    // Links a live entry to the next in its bucket and a removed one to the next free slot; -1
    // ends both lists.
    corvane::Array<int32_t>* _next = nullptr;
    corvane::Array<K>* _keys = nullptr;
    corvane::Array<V>* _values = nullptr;
    EqualityComparer<K>* _comparer = nullptr;
    // Slots handed out so far, removed ones included; scans and walks stop here.
    int32_t _count = 0;
    int32_t _version = 0;
    // The slot freed last, or -1. Removing entries 0 and then 2 leaves 2 here with _next[2] = 0,
    // so the next adds take 2, then 0.
    int32_t _freeList = -1;
    int32_t _freeCount = 0;
};

template<class K, class V>
void Dictionary<K, V>::Insert(K key, V value, bool add)
{
    const int32_t hash = HashOf(key);
    if (_buckets == nullptr)
        Initialize(0);
    // The search comes before any entry is touched, so a refused Add leaves the contents and
    // _version as they were.
    const int32_t found = FindEntry(key, hash);
    if (found >= 0)
    {
        if (add)
            detail::RaiseArgument("An item with the same key has already been added.");
        // The entry keeps its original key object and its place in the order.
        _values->UncheckedAt(static_cast<size_t>(found)) = value;
        ++_version;
        return;
    }
    int32_t index;
    if (_freeCount > 0)
    {
        index = _freeList;
        _freeList = _next->UncheckedAt(static_cast<size_t>(index));
        --_freeCount;
    }
    else
    {
        // Reached only with no free slots, which Grow depends on when it relinks every entry.
        if (static_cast<size_t>(_count) == _keys->GetLength())
            Grow();
        index = _count++;
    }
    const auto at = static_cast<size_t>(index);
    // Taken after Grow, which replaces _buckets and changes the modulus; an earlier reference
    // would point into the old array.
    int32_t& head = _buckets->UncheckedAt(static_cast<size_t>(hash) % _buckets->GetLength());
    _hashes->UncheckedAt(at) = hash;
    // The new entry goes to the front of its chain. With 7 buckets, hash 15 in slot 0 gives
    // _next[0] = -1 and head 1; hash 8 in slot 1 shares bucket 1 and gives _next[1] = 0 and head
    // 2.
    _next->UncheckedAt(at) = head - 1;
    _keys->UncheckedAt(at) = key;
    _values->UncheckedAt(at) = value;
    head = index + 1;
    ++_version;
}

template<class K, class V>
void Dictionary<K, V>::Grow()
{
    // Widening before doubling keeps a large _count from overflowing 32 bits.
    const int32_t size = detail::GrownTableSize(static_cast<int64_t>(_count) * 2);
    auto* buckets = corvane::Array<int32_t>::New(size);
    auto* hashes = corvane::Array<int32_t>::New(size);
    auto* next = corvane::Array<int32_t>::New(size);
    auto* keys = corvane::Array<K>::New(size);
    auto* values = corvane::Array<V>::New(size);
    const auto count = static_cast<size_t>(_count);
    memcpy(static_cast<void*>(hashes->Data()), _hashes->Data(), count * sizeof(int32_t));
    memcpy(static_cast<void*>(keys->Data()), _keys->Data(), count * sizeof(K));
    memcpy(static_cast<void*>(values->Data()), _values->Data(), count * sizeof(V));
    for (size_t i = 0; i < count; ++i) // Grow runs only with no free slots: every entry is live
    {
        // Uses the stored hashes, so no key is hashed again. Entries keep their slot numbers, and
        // so their order; only the chains are rebuilt for the new size.
        int32_t& head = buckets->UncheckedAt(static_cast<size_t>(hashes->UncheckedAt(i)) % static_cast<size_t>(size));
        next->UncheckedAt(i) = head - 1;
        head = static_cast<int32_t>(i) + 1;
    }
    // The fields change only after every array is allocated and filled, so an exception from an
    // allocation leaves the old table intact.
    _buckets = buckets;
    _hashes = hashes;
    _next = next;
    _keys = keys;
    _values = values;
}

template<class K, class V>
bool Dictionary<K, V>::Remove(K key)
{
    const int32_t hash = HashOf(key);
    if (_buckets == nullptr)
        return false;
    int32_t& head = _buckets->UncheckedAt(static_cast<size_t>(hash) % _buckets->GetLength());
    int32_t previous = -1;
    for (int32_t i = head - 1; i >= 0; previous = i, i = _next->UncheckedAt(static_cast<size_t>(i)))
    {
        const auto at = static_cast<size_t>(i);
        if (_hashes->UncheckedAt(at) != hash || !KeysEqual(_keys->UncheckedAt(at), key))
            continue;
        // The first entry of a chain is unlinked through the bucket, which is 1-based: a next of 2
        // is stored as 3, and a next of -1 as 0, an empty bucket.
        if (previous < 0)
            head = _next->UncheckedAt(at) + 1;
        else
            _next->UncheckedAt(static_cast<size_t>(previous)) = _next->UncheckedAt(at);
        _hashes->UncheckedAt(at) = -1;
        // Reuses the link for the free list, so it must follow the unlinking above, which still
        // reads the old value.
        _next->UncheckedAt(at) = _freeList;
        // Clearing the key and value keeps the free slot from holding on to objects that were
        // removed.
        _keys->UncheckedAt(at) = K{};
        _values->UncheckedAt(at) = V{};
        _freeList = i;
        ++_freeCount;
        ++_version;
        return true;
    }
    return false;
}

template<class K, class V>
const corvane::Class& Dictionary<K, V>::CorvaneStaticClass()
{
    // Each pair of K and V gets its own class, built on the first call and kept in a local static.
    // The listed fields and methods are described to the runtime by name, so renaming one here
    // also changes what it sees.
    CORVANE_QUIET_OFFSETOF_BEGIN
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<Dictionary>(
        &corvane::CoreLibrary().GetImage(), "System.Collections.Generic", "Dictionary`2",
        corvane::kClassPublic | corvane::kClassSerializable,
        CORVANE_DESCRIBE(
            Dictionary, corvane::Implements<IDictionary>(), CORVANE_FIELD(_buckets, corvane::kFieldPrivate),
            CORVANE_FIELD(_hashes, corvane::kFieldPrivate), CORVANE_FIELD(_next, corvane::kFieldPrivate),
            CORVANE_FIELD(_keys, corvane::kFieldPrivate), CORVANE_FIELD(_values, corvane::kFieldPrivate),
            CORVANE_FIELD(_comparer, corvane::kFieldPrivate), CORVANE_FIELD(_count, corvane::kFieldPrivate),
            CORVANE_FIELD(_version, corvane::kFieldPrivate), CORVANE_FIELD(_freeList, corvane::kFieldPrivate),
            CORVANE_FIELD(_freeCount, corvane::kFieldPrivate), CORVANE_METHOD(get_Count), CORVANE_METHOD(get_Item),
            CORVANE_METHOD(set_Item), CORVANE_METHOD(Add), CORVANE_METHOD(ContainsKey), CORVANE_METHOD(ContainsValue),
            CORVANE_METHOD(Remove), CORVANE_METHOD(Clear)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<DictionaryDefinition>(),
                                           {corvane::TypeOf<K>(), corvane::TypeOf<V>()}});
    CORVANE_QUIET_OFFSETOF_END
    return klass;
}
}

#pragma once

#include "Platform/Corvane/System/Collections.h"
#include "Platform/Corvane/System/GenericDictionary.h"

#include <type_traits>

namespace System::Collections::Generic
{
class HashSetDefinition : public corvane::Object
{
    CORVANE_CLASS(HashSetDefinition, corvane::Object)
};

// System.Collections.Generic.HashSet`1: the keys of a dictionary whose values are unused, so it
// shares the dictionary's hashing, comparer and order.
template<class T>
class HashSet final : public corvane::Object
{
public:
    using CorvaneSelf = HashSet<T>;
    using Super = corvane::Object;
    static const corvane::Class& CorvaneStaticClass();

    static HashSet* New(EqualityComparer<T>* comparer = nullptr)
    {
        auto* made = static_cast<HashSet*>(corvane::NewObject(CorvaneStaticClass()));
        made->_table = Dictionary<T, bool>::New(comparer);
        return made;
    }

    int32_t get_Count() { return _table->get_Count(); }
    EqualityComparer<T>* get_Comparer() { return _table->get_Comparer(); }
    // False when the value was already there.
    bool Add(T value)
    {
        if (_table->ContainsKey(value))
            return false;
        _table->Add(value, true);
        return true;
    }
    bool Remove(T value) { return _table->Remove(value); }
    bool Contains(T value) { return _table->ContainsKey(value); }
    void Clear() { _table->Clear(); }

    // Set operations with any range of values (another set, a list, an array).
    template<class Range>
    void UnionWith(Range& other)
    {
        for (T value : other)
            Add(value);
    }
    template<class Range>
    void ExceptWith(Range& other)
    {
        for (T value : other)
            Remove(value);
    }
    template<class Range>
    void IntersectWith(Range& other)
    {
        HashSet* wanted = Distinct(other);
        HashSet* kept = New(get_Comparer());
        for (T value : *this)
        {
            if (wanted->Contains(value))
                kept->Add(value);
        }
        _table = kept->_table;
    }
    template<class Range>
    bool Overlaps(Range& other)
    {
        for (T value : other)
        {
            if (Contains(value))
                return true;
        }
        return false;
    }

    // Keeps the values that are in exactly one of the two: those of the other range that were
    // here leave, the others come in (a value listed twice there counts once).
    template<class Range>
    void SymmetricExceptWith(Range& other)
    {
        if (IsSelf(other))
        {
            Clear();
            return;
        }
        for (T value : *Distinct(other))
        {
            if (!Remove(value))
                Add(value);
        }
    }
    // Every value here is in the other range (the empty set is a subset of any range).
    template<class Range>
    bool IsSubsetOf(Range& other)
    {
        if (IsSelf(other))
            return true;
        HashSet* theirs = Distinct(other);
        for (T value : *this)
        {
            if (!theirs->Contains(value))
                return false;
        }
        return true;
    }
    // Every value of the other range is here.
    template<class Range>
    bool IsSupersetOf(Range& other)
    {
        for (T value : other)
        {
            if (!Contains(value))
                return false;
        }
        return true;
    }
    // The same values, whatever their order or repetition in the other range.
    template<class Range>
    bool SetEquals(Range& other)
    {
        return IsSelf(other) || (IsSupersetOf(other) && Distinct(other)->get_Count() == get_Count());
    }

    // Walks the values in the set's order; a change after the walk began raises
    // InvalidOperationException at the next step.
    auto begin() { return _table->get_Keys().begin(); }
    auto end() { return _table->get_Keys().end(); }
    // Script code's walk: the elements as they were when it started.
    corvane::Object* GetEnumerator() { return SnapshotEnumerator<T>(*this); }

private:
    template<class Range>
    bool IsSelf(Range& other)
    {
        if constexpr (std::is_same_v<Range, HashSet>)
            return &other == this;
        else
            return false;
    }
    // The values of the range as a set under this set's comparer.
    template<class Range>
    HashSet* Distinct(Range& other)
    {
        HashSet* values = New(get_Comparer());
        values->UnionWith(other);
        return values;
    }

    Dictionary<T, bool>* _table = nullptr;
};

template<class T>
const corvane::Class& HashSet<T>::CorvaneStaticClass()
{
    CORVANE_QUIET_OFFSETOF_BEGIN
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<HashSet>(
        &corvane::CoreLibrary().GetImage(), "System.Collections.Generic", "HashSet`1",
        corvane::kClassPublic | corvane::kClassSerializable,
        CORVANE_DESCRIBE(HashSet, corvane::Implements<ICollection>(), CORVANE_FIELD(_table, corvane::kFieldPrivate),
                         CORVANE_METHOD(get_Count), CORVANE_METHOD(Add), CORVANE_METHOD(Remove),
                         CORVANE_METHOD(Contains), CORVANE_METHOD(Clear),
                         CORVANE_METHOD(GetEnumerator, corvane::kMethodPublic | corvane::kMethodVirtual)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<HashSetDefinition>(), {corvane::TypeOf<T>()}});
    CORVANE_QUIET_OFFSETOF_END
    return klass;
}
}

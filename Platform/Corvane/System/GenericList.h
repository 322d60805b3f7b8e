#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/CollectionErrors.h"
#include "Platform/Corvane/System/EqualityComparer.h"
#include "Platform/Corvane/System/GenericDelegates.h"
#include "Platform/Corvane/System/Interfaces.h"

#include <concepts>
#include <cstring>

namespace System::Collections::Generic
{
// The generic type definition List`1; each List<T> is an instantiation of it, and List<Object*>
// the shared one that lists closed over reference types at run time run (Generics.h).
class ListDefinition : public corvane::Object
{
    CORVANE_CLASS(ListDefinition, corvane::Object)
};

namespace detail
{
[[noreturn]] void RaiseListIndexOutOfRange();

// Sorts in place by heap sort: every access stays inside the range whatever the ordering
// answers (a comparer that contradicts itself leaves an unsorted but complete range), and the
// elements never leave the collector-visible array. Equal elements keep no particular order.
template<class T, class Compare>
void HeapSort(T* items, int32_t count, Compare& compare)
{
    auto siftDown = [&](int32_t root, int32_t end) {
        for (int32_t child = root * 2 + 1; child < end; child = root * 2 + 1)
        {
            if (child + 1 < end && compare(items[child], items[child + 1]) < 0)
                ++child;
            if (compare(items[root], items[child]) >= 0)
                return;
            std::swap(items[root], items[child]);
            root = child;
        }
    };
    for (int32_t start = count / 2 - 1; start >= 0; --start)
        siftDown(start, count);
    for (int32_t end = count - 1; end > 0; --end)
    {
        std::swap(items[0], items[end]);
        siftDown(0, end);
    }
}
}

namespace detail
{
// The index of the value among count sorted items by the ordering (null comparer: the default
// one), or the bitwise complement of the index where it would go.
template<class T>
int32_t SearchSorted(const T* items, int32_t first, int32_t count, T value, Comparer<T>* comparer)
{
    int32_t low = first, high = first + count - 1;
    while (low <= high)
    {
        const int32_t middle = low + (high - low) / 2;
        const int32_t order =
            comparer != nullptr ? comparer->Compare(items[middle], value) : DefaultCompare(items[middle], value);
        if (order == 0)
            return middle;
        if (order < 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return ~low;
}
}

template<class F, class T>
concept PredicateOf = std::is_invocable_r_v<bool, F&, T>;
template<class F, class T>
concept ComparisonOf = std::is_invocable_r_v<int32_t, F&, T, T>;

// A script delegate as a C++ callable; a null delegate raises ArgumentNullException.
template<class T>
auto Calling(System::Predicate<T>* match)
{
    if (match == nullptr)
        detail::RaiseArgumentNull("match");
    return [match](T value) { return match->Invoke(value); };
}
template<class T>
auto Calling(System::Comparison<T>* comparison)
{
    if (comparison == nullptr)
        detail::RaiseArgumentNull("comparison");
    return [comparison](T first, T second) { return comparison->Invoke(first, second); };
}

// System.Collections.Generic.List`1. Natives read its element array and count directly: the
// array follows the header and the count follows the array.
template<class T>
class List : public corvane::Object
{
public:
    using CorvaneSelf = List<T>;
    using Super = corvane::Object;
    static const corvane::Class& CorvaneStaticClass();

    static List* New() { return static_cast<List*>(corvane::NewObject(CorvaneStaticClass())); }
    // An empty list whose array already holds capacity elements; a negative capacity raises
    // ArgumentOutOfRangeException.
    static List* New(int32_t capacity)
    {
        if (capacity < 0)
            detail::RaiseArgumentOutOfRange("capacity", "Non-negative number required.");
        List* list = New();
        if (capacity > 0)
            list->_items = corvane::Array<T>::New(capacity);
        return list;
    }
    int32_t get_Capacity() { return _items != nullptr ? static_cast<int32_t>(_items->GetLength()) : 0; }
    // Moves the elements into an array of exactly value slots; a value below the count raises
    // ArgumentOutOfRangeException, since it would drop elements.
    void set_Capacity(int32_t value)
    {
        if (value < _size)
            detail::RaiseArgumentOutOfRange("value", "capacity was less than the current size.");
        if (value == get_Capacity())
            return;
        Reallocate(static_cast<size_t>(value));
    }

    int32_t get_Count() { return _size; }
    T get_Item(int32_t index)
    {
        CheckIndex(index, _size);
        return _items->UncheckedAt(static_cast<size_t>(index));
    }
    void set_Item(int32_t index, T value)
    {
        CheckIndex(index, _size);
        _items->UncheckedAt(static_cast<size_t>(index)) = value;
        ++_version;
    }
    void Add(T value)
    {
        EnsureCapacity(_size + 1);
        _items->UncheckedAt(static_cast<size_t>(_size++)) = value;
        ++_version;
    }
    void RemoveAt(int32_t index)
    {
        CheckIndex(index, _size);
        T* items = _items->Data();
        memmove(static_cast<void*>(items + index), items + index + 1,
                static_cast<size_t>(_size - index - 1) * sizeof(T));
        items[--_size] = T{};
        ++_version;
    }
    void Clear()
    {
        if (_size > 0)
            memset(static_cast<void*>(_items->Data()), 0, static_cast<size_t>(_size) * sizeof(T));
        _size = 0;
        ++_version;
    }
    corvane::Array<T>* GetItems() { return _items; }

    // An index past the count raises ArgumentOutOfRangeException.
    void Insert(int32_t index, T value)
    {
        if (index < 0 || index > _size)
            detail::RaiseArgumentOutOfRange("index", "Index must be within the bounds of the List.");
        EnsureCapacity(_size + 1);
        T* items = _items->Data();
        memmove(static_cast<void*>(items + index + 1), items + index, static_cast<size_t>(_size - index) * sizeof(T));
        items[index] = value;
        ++_size;
        ++_version;
    }
    // Equality as the element type's default comparer gives it.
    int32_t IndexOf(T value)
    {
        return FindIndex([value](T item) { return DefaultEquals(item, value); });
    }
    bool Contains(T value) { return IndexOf(value) >= 0; }
    bool Remove(T value)
    {
        const int32_t index = IndexOf(value);
        if (index >= 0)
            RemoveAt(index);
        return index >= 0;
    }
    void Reverse()
    {
        for (int32_t low = 0, high = _size - 1; low < high; ++low, --high)
            std::swap(_items->UncheckedAt(static_cast<size_t>(low)), _items->UncheckedAt(static_cast<size_t>(high)));
        ++_version;
    }
    corvane::Array<T>* ToArray()
    {
        auto* copy = corvane::Array<T>::New(_size);
        if (_size > 0)
            memcpy(static_cast<void*>(copy->Data()), _items->Data(), static_cast<size_t>(_size) * sizeof(T));
        return copy;
    }

    // Orders the elements by the comparer (null: the default ordering) or comparison.
    void Sort(Comparer<T>* comparer = nullptr)
    {
        if (comparer == nullptr)
            Sort([](T first, T second) { return DefaultCompare(first, second); });
        else
            Sort([comparer](T first, T second) { return comparer->Compare(first, second); });
    }
    template<ComparisonOf<T> Comparison>
    void Sort(Comparison comparison)
    {
        if (_size > 1)
            detail::HeapSort(_items->Data(), _size, comparison);
        ++_version;
    }
    // The index of the value in a list sorted by the same ordering, or the bitwise complement of
    // the index where it would go.
    int32_t BinarySearch(T value, Comparer<T>* comparer = nullptr)
    {
        return _size > 0 ? detail::SearchSorted(_items->Data(), 0, _size, value, comparer) : ~0;
    }

    template<PredicateOf<T> Predicate>
    int32_t FindIndex(Predicate match)
    {
        for (int32_t i = 0; i < _size; ++i)
        {
            if (match(_items->UncheckedAt(static_cast<size_t>(i))))
                return i;
        }
        return -1;
    }
    // The first match, or the type's default value.
    template<PredicateOf<T> Predicate>
    T Find(Predicate match)
    {
        const int32_t index = FindIndex(match);
        return index >= 0 ? _items->UncheckedAt(static_cast<size_t>(index)) : T{};
    }
    template<PredicateOf<T> Predicate>
    bool Exists(Predicate match)
    {
        return FindIndex(match) >= 0;
    }
    template<PredicateOf<T> Predicate>
    List* FindAll(Predicate match)
    {
        List* found = New();
        for (int32_t i = 0; i < _size; ++i)
        {
            const T item = _items->UncheckedAt(static_cast<size_t>(i));
            if (match(item))
                found->Add(item);
        }
        return found;
    }
    // Removes every match, keeping the order of the rest; returns how many went.
    template<PredicateOf<T> Predicate>
    int32_t RemoveAll(Predicate match)
    {
        int32_t kept = 0;
        for (int32_t i = 0; i < _size; ++i)
        {
            T& item = _items->UncheckedAt(static_cast<size_t>(i));
            if (!match(item))
                _items->UncheckedAt(static_cast<size_t>(kept++)) = item;
        }
        const int32_t removed = _size - kept;
        if (removed > 0)
        {
            memset(static_cast<void*>(_items->Data() + kept), 0, static_cast<size_t>(removed) * sizeof(T));
            _size = kept;
            ++_version;
        }
        return removed;
    }

    // The same with script delegates.
    void Sort(System::Comparison<T>* comparison) { Sort(Calling(comparison)); }
    int32_t FindIndex(System::Predicate<T>* match) { return FindIndex(Calling(match)); }
    T Find(System::Predicate<T>* match) { return Find(Calling(match)); }
    bool Exists(System::Predicate<T>* match) { return Exists(Calling(match)); }
    List* FindAll(System::Predicate<T>* match) { return FindAll(Calling(match)); }
    int32_t RemoveAll(System::Predicate<T>* match) { return RemoveAll(Calling(match)); }

    // Walks the elements; a change to the list after the walk began raises
    // InvalidOperationException at the next step.
    class Walker
    {
    public:
        Walker(List* owner, int32_t index) : m_Owner(owner), m_Index(index), m_Version(owner->_version) {}
        T operator*() const { return m_Owner->_items->UncheckedAt(static_cast<size_t>(m_Index)); }
        Walker& operator++()
        {
            ++m_Index;
            return *this;
        }
        bool operator!=(const Walker& other) const
        {
            if (m_Version != m_Owner->_version)
                detail::RaiseChangedDuringEnumeration();
            return m_Index != other.m_Index && m_Index < m_Owner->_size;
        }

    private:
        List* m_Owner;
        int32_t m_Index;
        int32_t m_Version;
    };
    Walker begin() { return Walker(this, 0); }
    Walker end() { return Walker(this, _size); }

private:
    static void CheckIndex(int32_t index, int32_t size)
    {
        if (index < 0 || index >= size)
            detail::RaiseListIndexOutOfRange();
    }
    void EnsureCapacity(int32_t count)
    {
        const size_t capacity = _items != nullptr ? _items->GetLength() : 0;
        if (static_cast<size_t>(count) <= capacity)
            return;
        const size_t grown = capacity == 0 ? 4 : capacity * 2;
        Reallocate(grown < static_cast<size_t>(count) ? static_cast<size_t>(count) : grown);
    }
    void Reallocate(size_t capacity)
    {
        auto* items = capacity > 0 ? corvane::Array<T>::New(static_cast<int64_t>(capacity)) : nullptr;
        if (_size > 0)
            memcpy(static_cast<void*>(items->Data()), _items->Data(), static_cast<size_t>(_size) * sizeof(T));
        _items = items;
    }

    corvane::Array<T>* _items = nullptr;
    int32_t _size = 0;
    int32_t _version = 0;
};

template<class T>
const corvane::Class& List<T>::CorvaneStaticClass()
{
    CORVANE_QUIET_OFFSETOF_BEGIN
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<List<T>>(
        &corvane::CoreLibrary().GetImage(), "System.Collections.Generic", "List`1",
        corvane::kClassPublic | corvane::kClassSerializable,
        CORVANE_DESCRIBE(List<T>, corvane::Implements<IList>(), corvane::LiteralField<int32_t>("_defaultCapacity", 4),
                         CORVANE_FIELD(_items, corvane::kFieldPrivate), CORVANE_FIELD(_size, corvane::kFieldPrivate),
                         CORVANE_FIELD(_version, corvane::kFieldPrivate), CORVANE_METHOD(get_Count),
                         CORVANE_METHOD(get_Item), CORVANE_METHOD(set_Item), CORVANE_METHOD(Add),
                         CORVANE_METHOD(RemoveAt), CORVANE_METHOD(Clear), CORVANE_METHOD(Insert),
                         CORVANE_METHOD(IndexOf), CORVANE_METHOD(Contains), CORVANE_METHOD(Remove),
                         CORVANE_METHOD(Reverse), CORVANE_METHOD(ToArray)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<ListDefinition>(), {corvane::TypeOf<T>()}});
    CORVANE_QUIET_OFFSETOF_END
    return klass;
}
}

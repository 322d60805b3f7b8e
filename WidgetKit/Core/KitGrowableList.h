#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Generics.h"
#include "Platform/Corvane/System/EqualityComparer.h"
#include "Platform/Corvane/System/GenericDelegates.h"

#include <cstdint>

// The generic definition of the kit's growable list; each KitGrowableList<T> instantiates it.
class KitGrowableListDefinition : public corvane::Object
{
    CORVANE_CLASS(KitGrowableListDefinition, corvane::Object)
};

// The generic definition of the list's enumerator.
class KitGrowableListEnumeratorDefinition : public corvane::Object
{
    CORVANE_CLASS(KitGrowableListEnumeratorDefinition, corvane::Object)
};

// The generic definition of the list's comparison callback.
class KitListComparisonDefinition : public System::MulticastDelegate
{
    CORVANE_CLASS(KitListComparisonDefinition, System::MulticastDelegate)
};

namespace kit_detail
{
[[noreturn]] void RaiseStoreIndexOutOfRange();
[[noreturn]] void RaiseMissingStore();
[[noreturn]] void RaiseNotSupported();
}

template<class T>
class KitGrowableListEnumerator;

// The image of the kit's assembly, where every instantiation is registered.
corvane::Image* KitGrowableListImage();

// The ordering a list sorts by: greater than 0 when left sorts after right. Chained callbacks all
// run; the last one's result counts.
template<class T>
class KitListComparison final : public System::MulticastDelegate
{
public:
    using CorvaneSelf = KitListComparison<T>;
    using Super = System::MulticastDelegate;
    static const corvane::Class& CorvaneStaticClass()
    {
        static const corvane::Class& klass = corvane::detail::BuildReferenceClass<KitListComparison>(
            KitGrowableListImage(), "", "KitListComparison`1", corvane::kClassPublic | corvane::kClassSealed,
            [](corvane::detail::ClassBuilder& builder) {
                builder.Add(corvane::AbstractMethod<int32_t(T, T)>("Invoke"));
            },
            corvane::detail::GenericInstanceOf{&corvane::ClassOf<KitListComparisonDefinition>(),
                                               {corvane::TypeOf<T>()}});
        return klass;
    }

    int32_t Invoke(T left, T right)
    {
        void* arguments[] = {System::detail::InvokeArgument(left), System::detail::InvokeArgument(right)};
        return System::detail::InvokeForResult<int32_t>(*this, arguments);
    }
};

// The widget kit's growable sequence. Both fields are public: callers read the store and the
// count directly and hand the store on without a copy. Clear only resets the count (the store is
// reused frame after frame), the indexer is bounded by the store's capacity, and Sort is a
// stable in-place bubble sort.
template<class T>
class KitGrowableList : public corvane::Object
{
public:
    using CorvaneSelf = KitGrowableList<T>;
    using Super = corvane::Object;
    static const corvane::Class& CorvaneStaticClass();

    static KitGrowableList* New() { return static_cast<KitGrowableList*>(corvane::NewObject(CorvaneStaticClass())); }
    // A new list has no store and no elements, which the runtime's zeroed object already is.
    void Construct() {}

    int32_t Capacity() const { return items != nullptr ? static_cast<int32_t>(items->GetLength()) : 0; }

    // Any slot of the store, also past count; none there is an error.
    T GetAt(int32_t index) { return Slot(index); }
    void SetAt(int32_t index, T value) { Slot(index) = value; }

    // Capacities run 32, 64, 128...; stale slots are carried over as they are.
    void Grow()
    {
        const int32_t capacity = Capacity();
        const int32_t grown = capacity == 0 ? 32 : (capacity * 2 > 32 ? capacity * 2 : 32);
        auto* larger = corvane::Array<T>::New(grown);
        for (int32_t i = 0; count >= 1 && i < capacity; ++i)
            (*larger)[i] = (*items)[i];
        items = larger;
    }
    void Trim()
    {
        if (count <= 0)
        {
            items = nullptr;
            return;
        }
        if (count >= Capacity())
            return;
        auto* exact = corvane::Array<T>::New(count);
        for (int32_t i = 0; i < count; ++i)
            (*exact)[i] = (*items)[i];
        items = exact;
    }
    void Clear() { count = 0; }
    void ReleaseStore()
    {
        count = 0;
        items = nullptr;
    }
    void Add(T item)
    {
        if (items == nullptr || count == Capacity())
            Grow();
        (*items)[count++] = item;
    }
    // An index outside the elements appends.
    void Insert(int32_t index, T item)
    {
        if (items == nullptr || count == Capacity())
            Grow();
        if (index < 0 || index >= count)
        {
            Add(item);
            return;
        }
        for (int32_t j = count; j > index; --j)
            (*items)[j] = (*items)[j - 1];
        (*items)[index] = item;
        ++count;
    }
    int32_t IndexOf(T item)
    {
        for (int32_t i = 0; items != nullptr && i < count; ++i)
            if (System::Collections::Generic::DefaultEquals((*items)[i], item))
                return i;
        return -1;
    }
    bool Contains(T item) { return IndexOf(item) >= 0; }
    bool Remove(T item)
    {
        const int32_t found = IndexOf(item);
        if (found < 0)
            return false;
        RemoveSlot(found);
        return true;
    }
    // An index outside the elements does nothing.
    void RemoveAt(int32_t index)
    {
        if (items != nullptr && index >= 0 && index < count)
            RemoveSlot(index);
    }
    // The last element, its slot cleared; the default value on an empty list.
    T Pop()
    {
        if (items == nullptr || count <= 0)
            return T{};
        --count;
        T last = (*items)[count];
        (*items)[count] = T{};
        return last;
    }
    // The store itself, trimmed to the elements; none for an empty list.
    corvane::Array<T>* ToArray()
    {
        Trim();
        return items;
    }
    // Stable: only a positive comparison(left, right) swaps; each pass restarts just before the
    // first swap of the previous one.
    template<class Compare>
    void Sort(Compare comparison)
    {
        const int32_t max = count - 1;
        int32_t start = 0;
        bool changed = true;
        while (changed)
        {
            changed = false;
            for (int32_t i = start; i < max; ++i)
            {
                if (comparison((*items)[i], (*items)[i + 1]) > 0)
                {
                    T swapped = (*items)[i];
                    (*items)[i] = (*items)[i + 1];
                    (*items)[i + 1] = swapped;
                    changed = true;
                }
                else if (!changed)
                {
                    start = i == 0 ? 0 : i - 1;
                }
            }
        }
    }

    // The same with a script callback; an absent one fails once two elements are compared.
    void Sort(KitListComparison<T>* comparison)
    {
        Sort([comparison](T left, T right) { return corvane::Required(comparison).Invoke(left, right); });
    }

    KitGrowableListEnumerator<T>* GetEnumerator() { return KitGrowableListEnumerator<T>::New(this); }

    // The names other parts of the kit use.
    void Append(T item) { Add(item); }
    void Empty() { Clear(); }
    bool RemoveFirst(T item) { return Remove(item); }
    T TakeLast() { return Pop(); }
    corvane::Array<T>* TrimmedItems() { return ToArray(); }

    corvane::Array<T>* items = nullptr;
    int32_t count = 0;

private:
    T& Slot(int32_t index)
    {
        if (items == nullptr)
            kit_detail::RaiseMissingStore();
        if (index < 0 || index >= Capacity())
            kit_detail::RaiseStoreIndexOutOfRange();
        return (*items)[index];
    }
    void RemoveSlot(int32_t position)
    {
        --count;
        (*items)[position] = T{};
        for (int32_t b = position; b < count; ++b)
            (*items)[b] = (*items)[b + 1];
        (*items)[count] = T{};
    }
};

template<class T>
const corvane::Class& KitGrowableList<T>::CorvaneStaticClass()
{
    CORVANE_QUIET_OFFSETOF_BEGIN
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<KitGrowableList<T>>(
        KitGrowableListImage(), "", "KitGrowableList`1", corvane::kClassPublic,
        CORVANE_DESCRIBE(KitGrowableList<T>, CORVANE_FIELD(items, corvane::kFieldPublic),
                         CORVANE_FIELD(count, corvane::kFieldPublic), CORVANE_METHOD_NAMED(".ctor", &Self::Construct),
                         CORVANE_METHOD(GetAt), CORVANE_METHOD(SetAt), CORVANE_METHOD(Grow), CORVANE_METHOD(Trim),
                         CORVANE_METHOD(Clear), CORVANE_METHOD(ReleaseStore), CORVANE_METHOD(Add),
                         CORVANE_METHOD(Insert), CORVANE_METHOD(Contains), CORVANE_METHOD(IndexOf),
                         CORVANE_METHOD(Remove), CORVANE_METHOD(RemoveAt), CORVANE_METHOD(Pop), CORVANE_METHOD(ToArray),
                         CORVANE_METHOD_NAMED("Sort", static_cast<void (Self::*)(KitListComparison<T>*)>(&Self::Sort)),
                         CORVANE_METHOD(GetEnumerator)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<KitGrowableListDefinition>(), {corvane::TypeOf<T>()}});
    CORVANE_QUIET_OFFSETOF_END
    return klass;
}

// Walks a list by index, reading its count afresh at every step: elements added meanwhile are
// visited and removals shorten the walk. It cannot be rewound.
template<class T>
class KitGrowableListEnumerator : public corvane::Object
{
public:
    using CorvaneSelf = KitGrowableListEnumerator<T>;
    using Super = corvane::Object;
    static const corvane::Class& CorvaneStaticClass();

    static KitGrowableListEnumerator* New(KitGrowableList<T>* owner)
    {
        auto* enumerator = static_cast<KitGrowableListEnumerator*>(corvane::NewObject(CorvaneStaticClass()));
        enumerator->list = owner;
        return enumerator;
    }

    bool MoveNext()
    {
        const int32_t was = state;
        state = kFinished;
        if (was == kNotStarted)
        {
            if (list->items == nullptr)
                return false;
            index = 0;
        }
        else if (was == kOnElement)
        {
            ++index;
        }
        else
        {
            return false;
        }
        if (index >= list->count)
            return false;
        current = list->GetAt(index);
        state = kOnElement;
        return true;
    }
    T get_Current() { return current; }
    void Dispose() { state = kFinished; }
    [[noreturn]] void Reset() { kit_detail::RaiseNotSupported(); }

    static constexpr int32_t kNotStarted = 0;
    static constexpr int32_t kOnElement = 1;
    static constexpr int32_t kFinished = -1;

    int32_t index = 0;
    int32_t state = kNotStarted;
    T current{};
    KitGrowableList<T>* list = nullptr;
};

template<class T>
const corvane::Class& KitGrowableListEnumerator<T>::CorvaneStaticClass()
{
    CORVANE_QUIET_OFFSETOF_BEGIN
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<KitGrowableListEnumerator<T>>(
        KitGrowableListImage(), "", "KitGrowableListEnumerator`1", corvane::kClassPublic,
        CORVANE_DESCRIBE(KitGrowableListEnumerator<T>, CORVANE_FIELD(index, corvane::kFieldPublic),
                         CORVANE_FIELD(state, corvane::kFieldPublic), CORVANE_FIELD(current, corvane::kFieldPublic),
                         CORVANE_FIELD(list, corvane::kFieldPublic), CORVANE_METHOD(MoveNext),
                         CORVANE_METHOD(get_Current), CORVANE_METHOD(Dispose), CORVANE_METHOD(Reset)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<KitGrowableListEnumeratorDefinition>(),
                                           {corvane::TypeOf<T>()}});
    CORVANE_QUIET_OFFSETOF_END
    return klass;
}

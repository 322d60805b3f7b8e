#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Interfaces.h"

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
}

// System.Collections.Generic.List`1. Natives read its element array and count directly: the
// array follows the header and the count follows the array.
template<class T>
class List final : public corvane::Object
{
public:
    using CorvaneSelf = List<T>;
    using Super = corvane::Object;
    static const corvane::Class& CorvaneStaticClass();

    static List* New() { return static_cast<List*>(corvane::NewObject(CorvaneStaticClass())); }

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
        auto* items = corvane::Array<T>::New(static_cast<int64_t>(grown < static_cast<size_t>(count) ? count : grown));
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
                         CORVANE_METHOD(RemoveAt), CORVANE_METHOD(Clear)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<ListDefinition>(), {corvane::TypeOf<T>()}});
    CORVANE_QUIET_OFFSETOF_END
    return klass;
}
}

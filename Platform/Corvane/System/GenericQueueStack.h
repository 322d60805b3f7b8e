/*
 * Implements the class library's generic queue and stack, each over one growable array, together
 * with the element access both share. Each container maps a logical position to a slot through its
 * private At; searching, copying and walking are written once against positions and need not know
 * the layout. Adding to a full array replaces it through Ring, and removing an element blanks its
 * slot. Every change to the contents raises _version, which a walk compares with the value it
 * started from. The static class functions at the end describe each instantiation to the runtime.
 */
#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/CollectionErrors.h"
#include "Platform/Corvane/System/Collections.h"
#include "Platform/Corvane/System/EqualityComparer.h"
#include "Platform/Corvane/System/Interfaces.h"

namespace System::Collections::Generic
{
// Carries no state; its class is the generic definition that each Queue<T> names when it describes
// itself.
class QueueDefinition : public corvane::Object
{
    CORVANE_CLASS(QueueDefinition, corvane::Object)
};
class StackDefinition : public corvane::Object
{
    CORVANE_CLASS(StackDefinition, corvane::Object)
};

namespace detail
{
// The element store of a queue or a stack: a ring of slots in a collector-visible array.
// Position 0 is the oldest element of a queue and the top of a stack.
template<class T>
struct Ring
{
    // Returns a larger array with the elements unrolled so that the one at head lands in slot 0;
    // the old array is left as it was. With length 4, head 3 and size 4, slots 3, 0, 1, 2 are
    // copied to 0, 1, 2, 3. A caller that keeps a head must reset it to 0 afterwards.
    static corvane::Array<T>* Grown(corvane::Array<T>* items, int32_t head, int32_t size)
    {
        const int64_t length = items != nullptr ? static_cast<int64_t>(items->GetLength()) : 0;
        // A null or short array asks for 4 slots and a longer one for double, so 8 asks for 16.
        // The 64-bit length keeps the doubling from overflowing.
        auto* grown = corvane::Array<T>::New(GrownTableSize(length < 4 ? 4 : length * 2));
        // Without an array size is 0, so neither the null items nor a modulo by zero is reached.
        for (int32_t i = 0; i < size; ++i)
            grown->UncheckedAt(static_cast<size_t>(i)) = items->UncheckedAt(static_cast<size_t>((head + i) % length));
        return grown;
    }
};

// By the element type's default equality, over positions 0..count-1.
template<class T, class ElementAt>
bool ContainsInOrder(int32_t count, ElementAt at, T value)
{
    // A count of 0 never calls at, which matters because an empty container may still have a null
    // _array.
    for (int32_t i = 0; i < count; ++i)
    {
        if (DefaultEquals(at(i), value))
            return true;
    }
    return false;
}

template<class T, class ElementAt>
corvane::Array<T>* CopyInOrder(int32_t count, ElementAt at)
{
    // An empty container gives an array of length 0, not null.
    auto* copy = corvane::Array<T>::New(count);
    for (int32_t i = 0; i < count; ++i)
        copy->UncheckedAt(static_cast<size_t>(i)) = at(i);
    return copy;
}

// Walks positions 0..count-1 of a queue or stack; a change after the walk began raises
// InvalidOperationException at the next step.
template<class Owner, class T>
class OrderWalker
{
public:
    OrderWalker(Owner* owner, int32_t position) : m_Owner(owner), m_Position(position), m_Version(owner->_version) {}
    T operator*() const { return m_Owner->At(m_Position); }
    OrderWalker& operator++()
    {
        ++m_Position;
        return *this;
    }
    // A range-based for loop calls this before each element, so the check here also covers
    // operator*, which reads the live container without one. It runs once more after the last
    // element, so a change made during the final pass still raises. The version compared is that
    // of the left walker, the one from begin().
    bool operator!=(const OrderWalker& other) const
    {
        if (m_Version != m_Owner->_version)
            RaiseChangedDuringEnumeration();
        return m_Position != other.m_Position;
    }

private:
    Owner* m_Owner;
    int32_t m_Position;
    int32_t m_Version;
};
}

// System.Collections.Generic.Queue`1: first in, first out.
template<class T>
class Queue final : public corvane::Object
{
public:
    using CorvaneSelf = Queue<T>;
    using Super = corvane::Object;
    static const corvane::Class& CorvaneStaticClass();

    static Queue* New() { return static_cast<Queue*>(corvane::NewObject(CorvaneStaticClass())); }

    int32_t get_Count() { return _size; }
    void Enqueue(T value)
    {
        // Full and never allocated are handled alike, so the modulo below always has a length to
        // divide by.
        if (_array == nullptr || static_cast<size_t>(_size) == _array->GetLength())
        {
            _array = detail::Ring<T>::Grown(_array, _head, _size);
            // Grown has moved the oldest element to slot 0, so the old head no longer points at
            // it.
            _head = 0;
        }
        // The first free slot follows the newest element, wrapping at the end: with length 8, head
        // 6 and size 3 it is slot 1.
        _array->UncheckedAt(static_cast<size_t>(_head + _size) % _array->GetLength()) = value;
        ++_size;
        ++_version;
    }
    // An empty queue raises InvalidOperationException.
    T Dequeue()
    {
        // Peek raises on an empty queue before any field has changed.
        const T value = Peek();
        // Blanking the slot keeps the array from holding on to an object the queue no longer
        // contains.
        _array->UncheckedAt(static_cast<size_t>(_head)) = T{};
        _head = static_cast<int32_t>((static_cast<size_t>(_head) + 1) % _array->GetLength());
        --_size;
        ++_version;
        return value;
    }
    T Peek()
    {
        if (_size == 0)
            detail::RaiseInvalidOperation("Queue empty.");
        return At(0);
    }
    bool Contains(T value)
    {
        return detail::ContainsInOrder(
            _size, [this](int32_t position) { return At(position); }, value);
    }
    void Clear()
    {
        // The live elements may wrap round the end, so the whole array is zeroed, not a prefix.
        // The array stays in place for later use.
        if (_array != nullptr)
            memset(static_cast<void*>(_array->Data()), 0, _array->GetLength() * sizeof(T));
        _head = 0;
        _size = 0;
        ++_version;
    }
    // Oldest first.
    corvane::Array<T>* ToArray()
    {
        return detail::CopyInOrder<T>(_size, [this](int32_t position) { return At(position); });
    }

    using Walker = detail::OrderWalker<Queue, T>;
    Walker begin() { return Walker(this, 0); }
    Walker end() { return Walker(this, _size); }
    // Script code's walk: the elements as they were when it started.
    corvane::Object* GetEnumerator() { return SnapshotEnumerator<T>(*this); }

private:
    // The walker reads the private _version and At.
    friend Walker;
    // Requires an allocated array and a position below _size; neither is checked here, so callers
    // test _size first or loop up to it.
    T At(int32_t position)
    {
        return _array->UncheckedAt((static_cast<size_t>(_head) + static_cast<size_t>(position)) % _array->GetLength());
    }

    corvane::Array<T>* _array = nullptr;
    // Slot of the oldest element, kept below the array's length by the wrap in Dequeue.
    int32_t _head = 0;
    int32_t _size = 0;
    int32_t _version = 0;
};

// System.Collections.Generic.Stack`1: last in, first out.
template<class T>
class Stack final : public corvane::Object
{
public:
    using CorvaneSelf = Stack<T>;
    using Super = corvane::Object;
    static const corvane::Class& CorvaneStaticClass();

    static Stack* New() { return static_cast<Stack*>(corvane::NewObject(CorvaneStaticClass())); }

    int32_t get_Count() { return _size; }
    // Slots are filled from the bottom up, so the next free one is the old _size, and the full
    // array can be grown with a head of 0 because it never wraps.
    void Push(T value)
    {
        if (_array == nullptr || static_cast<size_t>(_size) == _array->GetLength())
            _array = detail::Ring<T>::Grown(_array, 0, _size);
        _array->UncheckedAt(static_cast<size_t>(_size++)) = value;
        ++_version;
    }
    // An empty stack raises InvalidOperationException.
    T Pop()
    {
        const T value = Peek();
        // The decrement comes first, so the slot blanked is the one Peek has just read.
        _array->UncheckedAt(static_cast<size_t>(--_size)) = T{};
        ++_version;
        return value;
    }
    T Peek()
    {
        if (_size == 0)
            detail::RaiseInvalidOperation("Stack empty.");
        return At(0);
    }
    bool Contains(T value)
    {
        return detail::ContainsInOrder(
            _size, [this](int32_t position) { return At(position); }, value);
    }
    void Clear()
    {
        // A size above 0 implies an array. Pop has already blanked the slots it gave up, so only
        // the live ones need zeroing.
        if (_size > 0)
            memset(static_cast<void*>(_array->Data()), 0, static_cast<size_t>(_size) * sizeof(T));
        _size = 0;
        ++_version;
    }
    // Top first, the order Pop would give.
    corvane::Array<T>* ToArray()
    {
        return detail::CopyInOrder<T>(_size, [this](int32_t position) { return At(position); });
    }

    using Walker = detail::OrderWalker<Stack, T>;
    Walker begin() { return Walker(this, 0); }
    Walker end() { return Walker(this, _size); }
    // Script code's walk: the elements as they were when it started.
    corvane::Object* GetEnumerator() { return SnapshotEnumerator<T>(*this); }

private:
    friend Walker;
    // Counts down from the top: with _size 3, position 0 is slot 2 and position 2 is slot 0.
    // Contains, ToArray and the walkers get their top-first order from this.
    T At(int32_t position) { return _array->UncheckedAt(static_cast<size_t>(_size - 1 - position)); }

    corvane::Array<T>* _array = nullptr;
    int32_t _size = 0;
    int32_t _version = 0;
};

// The local static is built on the first call and then shared, one class for each element type.
template<class T>
const corvane::Class& Queue<T>::CorvaneStaticClass()
{
    CORVANE_QUIET_OFFSETOF_BEGIN
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<Queue>(
        &corvane::CoreLibrary().GetImage(), "System.Collections.Generic", "Queue`1",
        corvane::kClassPublic | corvane::kClassSerializable,
        CORVANE_DESCRIBE(Queue, corvane::Implements<ICollection>(), CORVANE_FIELD(_array, corvane::kFieldPrivate),
                         CORVANE_FIELD(_head, corvane::kFieldPrivate), CORVANE_FIELD(_size, corvane::kFieldPrivate),
                         CORVANE_FIELD(_version, corvane::kFieldPrivate), CORVANE_METHOD(get_Count),
                         CORVANE_METHOD(Enqueue), CORVANE_METHOD(Dequeue), CORVANE_METHOD(Peek),
                         CORVANE_METHOD(Contains), CORVANE_METHOD(Clear), CORVANE_METHOD(ToArray),
                         CORVANE_METHOD(GetEnumerator, corvane::kMethodPublic | corvane::kMethodVirtual)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<QueueDefinition>(), {corvane::TypeOf<T>()}});
    CORVANE_QUIET_OFFSETOF_END
    return klass;
}

template<class T>
const corvane::Class& Stack<T>::CorvaneStaticClass()
{
    CORVANE_QUIET_OFFSETOF_BEGIN
    static const corvane::Class& klass = corvane::detail::BuildReferenceClass<Stack>(
        &corvane::CoreLibrary().GetImage(), "System.Collections.Generic", "Stack`1",
        corvane::kClassPublic | corvane::kClassSerializable,
        CORVANE_DESCRIBE(Stack, corvane::Implements<ICollection>(), CORVANE_FIELD(_array, corvane::kFieldPrivate),
                         CORVANE_FIELD(_size, corvane::kFieldPrivate), CORVANE_FIELD(_version, corvane::kFieldPrivate),
                         CORVANE_METHOD(get_Count), CORVANE_METHOD(Push), CORVANE_METHOD(Pop), CORVANE_METHOD(Peek),
                         CORVANE_METHOD(Contains), CORVANE_METHOD(Clear), CORVANE_METHOD(ToArray),
                         CORVANE_METHOD(GetEnumerator, corvane::kMethodPublic | corvane::kMethodVirtual)),
        corvane::detail::GenericInstanceOf{&corvane::ClassOf<StackDefinition>(), {corvane::TypeOf<T>()}});
    CORVANE_QUIET_OFFSETOF_END
    return klass;
}
}

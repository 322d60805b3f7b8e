#pragma once

#include "Platform/Corvane/DeclarationKit.h"

#include <cassert>
#include <cstddef>
#include <cstdint>

namespace corvane
{
// System.Array: the header, a bounds pointer (null for one-dimensional arrays), the length, then
// the elements from byte 32 on.
class ArrayBase : public Object
{
    CORVANE_CLASS(ArrayBase, Object)

    static constexpr size_t kElementsOffset = 32;

    size_t GetLength() const { return m_Length; }
    int32_t get_Length() { return static_cast<int32_t>(m_Length); }
    const Class& GetElementClass() const { return *GetClass().GetElementClass(); }
    size_t GetElementSize() const { return GetElementClass().GetArrayElementSize(); }
    void* GetElements() { return reinterpret_cast<char*>(this) + kElementsOffset; }
    // The element's address; an index at or past the length raises System.IndexOutOfRangeException.
    void* GetElementAddress(size_t index);

    bool IsReadOnly() { return false; }

private:
    friend ArrayBase* NewArray(const Class&, int64_t);
    // Part of the array's memory image, which scripts see; nothing here reads it.
    [[maybe_unused]] void* m_Bounds = nullptr;
    size_t m_Length = 0;
};

static_assert(sizeof(ArrayBase) == ArrayBase::kElementsOffset, "array elements start 32 bytes in");

// The one-dimensional array class of an element class (made on first use, kept for the process);
// the constructor, when given, places arrays of that array class.
const Class& ArrayClassOf(const Class& elementClass, int rank = 1, ObjectConstructor arraysOfThisConstructor = nullptr);
// A new zeroed array; a negative length raises System.OverflowException.
ArrayBase* NewArray(const Class& elementClass, int64_t length);

// A typed view of an array whose elements are C++ type T (a reference or a value type).
template<class T>
class Array final : public ArrayBase
{
public:
    using CorvaneSelf = Array<T>;
    using Super = ArrayBase;
    static const Class& CorvaneStaticClass() { return ArrayClassOf(ClassOf<T>(), 1, &ConstructArray<Array<T>*>); }

    static Array* New(int64_t length) { return static_cast<Array*>(NewArray(ClassOf<T>(), length)); }

    T* Data() { return static_cast<T*>(GetElements()); }
    // Checked: an index out of range raises System.IndexOutOfRangeException.
    T& operator[](size_t index) { return *static_cast<T*>(GetElementAddress(index)); }
    // For hot loops whose bounds are already known; checked in debug builds only.
    T& UncheckedAt(size_t index)
    {
        assert(index < GetLength());
        return Data()[index];
    }
    T* begin() { return Data(); }
    T* end() { return Data() + GetLength(); }
};

template<class T>
Object* ConstructArray(void* memory)
{
    return new (memory) Array<T>;
}
}

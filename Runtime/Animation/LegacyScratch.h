#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstddef>
#include <type_traits>

// A scratch array of the legacy update and sampling passes, which run for every playing component
// every frame: its elements live in a buffer on the caller's stack while they fit in it, and move
// to the temporary memory label, freed with the scratch, only when they outgrow it.
template<class T>
class LegacyScratch
{
    static_assert(std::is_trivially_copyable_v<T>, "the array moves its elements as bytes");

public:
    // Room for the stack buffer with its alignment slack under 2000 bytes.
    static constexpr size_t kStackCount = (2000 - alignof(T)) / sizeof(T) - 1;

    LegacyScratch() : m_Array(MemoryLabel::TempAlloc)
    {
        m_Array.assign_external(reinterpret_cast<T*>(m_Stack), kStackCount);
        m_Array.clear();
    }
    // count elements of value.
    LegacyScratch(size_t count, const T& value) : LegacyScratch()
    {
        m_Array.resize_uninitialized(count);
        for (T& element : m_Array)
            element = value;
    }
    LegacyScratch(const LegacyScratch&) = delete;
    LegacyScratch& operator=(const LegacyScratch&) = delete;

    dynamic_array<T>& operator*() { return m_Array; }
    dynamic_array<T>* operator->() { return &m_Array; }
    T& operator[](size_t index) { return m_Array[index]; }

private:
    alignas(T) unsigned char m_Stack[kStackCount * sizeof(T)];
    dynamic_array<T> m_Array;
};

#pragma once

#include "Runtime/CoreServices/Containers/ContainerErrors.h"
#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Memory/MemoryAllocation.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace detail
{
// Moves size elements into a buffer of capacity elements with the label and returns it: an owned
// buffer is reallocated, a foreign one copied and left alone. Throws std::bad_alloc when no memory
// is left. The growth path of every dynamic_array, kept out of the template.
void* GrowBuffer(void* data, size_t size, bool ownsData, size_t capacity, size_t elementSize, size_t alignment,
                 MemoryLabel label);
}

// A growable array of plain elements whose buffer is charged to one memory label. It can also
// point at a buffer that belongs to someone else (the capacity's top bit says so): such a buffer
// is never written past its size by growth and never freed; the first growth copies the
// elements into a buffer of the array's own. Elements move with memcpy and are never destroyed.
template<class T>
class dynamic_array
{
    static_assert(std::is_trivially_copyable_v<T>, "dynamic_array holds plain data only");

public:
    typedef T value_type;
    typedef T* iterator;
    typedef const T* const_iterator;

    dynamic_array() : dynamic_array(MemoryLabel::DynamicArray) {}
    explicit dynamic_array(MemoryLabel label) : m_Data(nullptr), m_Label(label), m_Size(0), m_Capacity(0) {}
    dynamic_array(const dynamic_array& other) : dynamic_array(other.m_Label) { assign(other.begin(), other.end()); }
    dynamic_array(dynamic_array&& other) noexcept
        : m_Data(other.m_Data),
          m_Label(other.m_Label),
          m_Size(other.m_Size),
          m_Capacity(other.m_Capacity)
    {
        other.m_Data = nullptr;
        other.m_Size = 0;
        other.m_Capacity = 0;
    }
    ~dynamic_array() { Release(); }

    dynamic_array& operator=(const dynamic_array& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    dynamic_array& operator=(dynamic_array&& other) noexcept
    {
        if (this != &other)
        {
            Release();
            m_Data = other.m_Data;
            m_Label = other.m_Label;
            m_Size = other.m_Size;
            m_Capacity = other.m_Capacity;
            other.m_Data = nullptr;
            other.m_Size = 0;
            other.m_Capacity = 0;
        }
        return *this;
    }

    // Points the array at count elements that it does not own (an owned buffer is freed first).
    void assign_external(T* elements, size_t count)
    {
        Release();
        m_Data = count != 0 ? elements : nullptr;
        m_Size = count != 0 ? count : 0;
        m_Capacity = count != 0 ? (count | kNotOwnedFlag) : 0;
    }

    // Capacity becomes exactly count when it is smaller; a foreign buffer is copied, not touched.
    void reserve(size_t count)
    {
        if (capacity() >= count)
            return;
        if (count > kMaxCount)
            detail::ThrowLengthError("dynamic_array too long");
        m_Data =
            static_cast<T*>(detail::GrowBuffer(m_Data, m_Size, owns_data(), count, sizeof(T), alignof(T), m_Label));
        m_Capacity = count;
    }

    void push_back(const T& value)
    {
        const T copy = value; // the value may live in this array's buffer
        push_back() = copy;
    }
    // Appends an uninitialised element and returns it.
    T& push_back()
    {
        GrowForOneMore();
        return m_Data[m_Size++];
    }

    void assign(const T* first, const T* last)
    {
        const size_t count = static_cast<size_t>(last - first);
        if (count > capacity())
        {
            // The range may lie in the old buffer: it is given up only after the copy.
            dynamic_array fresh(m_Label);
            fresh.reserve(count);
            if (count != 0)
                memcpy(fresh.m_Data, first, count * sizeof(T));
            fresh.m_Size = count;
            *this = std::move(fresh);
            return;
        }
        if (count != 0)
            memmove(m_Data, first, count * sizeof(T));
        m_Size = count;
    }

    // New elements are left uninitialised.
    void resize_uninitialized(size_t count)
    {
        reserve(count);
        m_Size = count;
    }
    // Inserts count uninitialised elements at position and returns a pointer to the first.
    T* insert_uninitialized(size_t position, size_t count)
    {
        if (position > m_Size)
            detail::ThrowOutOfRange("dynamic_array position out of range");
        if (count > kMaxCount - m_Size)
            detail::ThrowLengthError("dynamic_array too long");
        if (m_Size + count > capacity())
        {
            const size_t doubled = capacity() * 2;
            reserve(m_Size + count > doubled ? m_Size + count : doubled);
        }
        // An array without a buffer has nothing to move, and memmove must not see its null data.
        if (position != m_Size)
            memmove(m_Data + position + count, m_Data + position, (m_Size - position) * sizeof(T));
        m_Size += count;
        return m_Data + position;
    }
    // Removes [first, last), keeping the order of the rest; returns the position after the removed.
    iterator erase(iterator first, iterator last)
    {
        KS_ASSERT(begin() <= first && first <= last && last <= end());
        const size_t count = static_cast<size_t>(last - first);
        if (last != end())
            memmove(first, last, static_cast<size_t>(end() - last) * sizeof(T));
        m_Size -= count;
        return first;
    }
    iterator erase(iterator position) { return erase(position, position + 1); }
    void clear() { m_Size = 0; }
    // An owned buffer is reallocated to exactly the size (freed when empty); a foreign one stays.
    void shrink_to_fit()
    {
        if (!owns_data() || capacity() == m_Size)
            return;
        if (m_Size == 0)
        {
            Release();
            return;
        }
        void* buffer = ReallocateWithLabel(m_Data, m_Size * sizeof(T), static_cast<int>(alignof(T)), m_Label,
                                           kAllocateOptionNone, __FILE__, __LINE__);
        if (buffer == nullptr)
            return;
        m_Data = static_cast<T*>(buffer);
        m_Capacity = m_Size;
    }
    // Charges later growth to another label; only an array without a buffer of its own changes.
    void set_memory_label(MemoryLabel label)
    {
        if (m_Data == nullptr || !owns_data())
            m_Label = label;
    }

    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    size_t capacity() const { return static_cast<size_t>(m_Capacity & ~kNotOwnedFlag); }
    bool owns_data() const { return (m_Capacity & kNotOwnedFlag) == 0; }
    MemoryLabel get_memory_label() const { return m_Label; }

    T& operator[](size_t index)
    {
        KS_ASSERT(index < m_Size);
        return m_Data[index];
    }
    const T& operator[](size_t index) const
    {
        KS_ASSERT(index < m_Size);
        return m_Data[index];
    }
    T& front()
    {
        KS_ASSERT(m_Size != 0);
        return m_Data[0];
    }
    const T& front() const
    {
        KS_ASSERT(m_Size != 0);
        return m_Data[0];
    }
    T& back()
    {
        KS_ASSERT(m_Size != 0);
        return m_Data[m_Size - 1];
    }
    const T& back() const
    {
        KS_ASSERT(m_Size != 0);
        return m_Data[m_Size - 1];
    }
    iterator begin() { return m_Data; }
    iterator end() { return m_Data + m_Size; }
    const_iterator begin() const { return m_Data; }
    const_iterator end() const { return m_Data + m_Size; }

private:
    static constexpr uint64_t kNotOwnedFlag = uint64_t(1) << 63;
    static constexpr size_t kMaxCount = (SIZE_MAX >> 1) / sizeof(T);

    void GrowForOneMore()
    {
        if (m_Size + 1 > capacity())
            reserve(capacity() != 0 ? capacity() * 2 : 1);
    }

    void Release()
    {
        if (owns_data() && m_Data != nullptr)
            FreeWithLabel(m_Data, m_Label);
        m_Data = nullptr;
        m_Size = 0;
        m_Capacity = 0;
    }

    T* m_Data;
    MemoryLabel m_Label;
    size_t m_Size;
    uint64_t m_Capacity;
};

// Inserts value into an ascending array unless it is already there. Returns the position of the
// first element not less than value (where value now is) and whether it was inserted.
std::pair<size_t, bool> insert_sorted_unique(dynamic_array<int32_t>& array, int32_t value);

/*
 * Holds the growth step that every dynamic_array instantiation shares and a sorted insert built on
 * top of it. The caller stores the returned pointer and the new capacity itself, so a throw leaves
 * its fields as they were.
 */
#include "Runtime/CoreServices/Containers/dynamic_array.h"

namespace detail
{
void* GrowBuffer(void* data, size_t size, bool ownsData, size_t capacity, size_t elementSize, size_t alignment,
                 MemoryLabel label)
{
    const size_t bytes = capacity * elementSize;
    void* buffer;
    if (ownsData)
    {
        buffer = ReallocateWithLabel(data, bytes, static_cast<int>(alignment), label, kAllocateOptionNone, __FILE__,
                                     __LINE__);
    }
    else
    {
        buffer = AllocateWithLabel(bytes, static_cast<int>(alignment), label, kAllocateOptionNone, __FILE__, __LINE__);
        if (buffer != nullptr && size != 0)
            memcpy(buffer, data, size * elementSize);
    }
    if (buffer == nullptr)
        ThrowBadAlloc();
    return buffer;
}
}

std::pair<size_t, bool> insert_sorted_unique(dynamic_array<int32_t>& array, int32_t value)
{
    // Lower-bound search: elements before low are less than value, those from high on are not. For
    // 5 in {2, 5, 9} the range goes [0,3), [0,1), [1,1), giving {1, false}.
    size_t low = 0;
    size_t high = array.size();
    while (low < high)
    {
        const size_t middle = low + (high - low) / 2;
        if (array[middle] < value)
            low = middle + 1;
        else
            high = middle;
    }
    if (low < array.size() && array[low] == value)
        return {low, false};
    *array.insert_uninitialized(low, 1) = value;
    return {low, true};
}

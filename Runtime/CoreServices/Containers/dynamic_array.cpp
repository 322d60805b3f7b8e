#include "Runtime/CoreServices/Containers/dynamic_array.h"

std::pair<size_t, bool> insert_sorted_unique(dynamic_array<int32_t>& array, int32_t value)
{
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

#pragma once

#include "Platform/Corvane/System/GenericList.h"

namespace System
{
// The static searches and sorts of System.Array over typed arrays. A null array, predicate or
// comparison raises ArgumentNullException.
struct Arrays
{
    // The matching elements in order, in a new array.
    template<class T>
    static corvane::Array<T>* FindAll(corvane::Array<T>* array, Predicate<T>* match)
    {
        auto* found = Collections::Generic::List<T>::New();
        auto test = Collections::Generic::Calling(match);
        for (T item : *Required(array))
        {
            if (test(item))
                found->Add(item);
        }
        return found->ToArray();
    }
    // By the element type's default equality; -1 when absent.
    template<class T>
    static int32_t IndexOf(corvane::Array<T>* array, T value)
    {
        Required(array);
        for (size_t i = 0; i < array->GetLength(); ++i)
        {
            if (Collections::Generic::DefaultEquals(array->UncheckedAt(i), value))
                return static_cast<int32_t>(i);
        }
        return -1;
    }
    // In place, equal elements in no particular order; without a comparer by the default ordering.
    template<class T>
    static void Sort(corvane::Array<T>* array, Collections::Generic::Comparer<T>* comparer = nullptr)
    {
        Required(array);
        if (comparer == nullptr)
            SortBy(array, [](T first, T second) { return Collections::Generic::DefaultCompare(first, second); });
        else
            SortBy(array, [comparer](T first, T second) { return comparer->Compare(first, second); });
    }
    template<class T>
    static void Sort(corvane::Array<T>* array, Comparison<T>* comparison)
    {
        Required(array);
        SortBy(array, Collections::Generic::Calling(comparison));
    }

    // The index of the value in an array sorted by the same ordering (null comparer: the
    // default one), or the bitwise complement of the index where it would go: past the last
    // element when it is greater than all.
    template<class T>
    static int32_t BinarySearch(corvane::Array<T>* array, T value,
                                Collections::Generic::Comparer<T>* comparer = nullptr)
    {
        Required(array);
        return BinarySearch(array, 0, static_cast<int32_t>(array->GetLength()), value, comparer);
    }
    // Within the range of length elements from index; a negative index or length raises
    // ArgumentOutOfRangeException, a range past the end ArgumentException.
    template<class T>
    static int32_t BinarySearch(corvane::Array<T>* array, int32_t index, int32_t length, T value,
                                Collections::Generic::Comparer<T>* comparer = nullptr)
    {
        Required(array);
        CheckRange(static_cast<int64_t>(array->GetLength()), index, length);
        return Collections::Generic::detail::SearchSorted(array->Data(), index, length, value, comparer);
    }

private:
    static void CheckRange(int64_t arrayLength, int32_t index, int32_t length);
    template<class T>
    static corvane::Array<T>* Required(corvane::Array<T>* array)
    {
        if (array == nullptr)
            Collections::Generic::detail::RaiseArgumentNull("array");
        return array;
    }
    template<class T, class Compare>
    static void SortBy(corvane::Array<T>* array, Compare compare)
    {
        Collections::Generic::detail::HeapSort(array->Data(), static_cast<int32_t>(array->GetLength()), compare);
    }
};
}

/*
 * Validates the range for a binary search over part of an array, checking signs before the end.
 */
#include "Platform/Corvane/System/ArrayMethods.h"

namespace System
{
void Arrays::CheckRange(int64_t arrayLength, int32_t index, int32_t length)
{
    if (index < 0 || length < 0)
        Collections::Generic::detail::RaiseArgumentOutOfRange(index < 0 ? "index" : "length",
                                                              "Non-negative number required.");
    // Subtracting in 64 bits can't overflow as index + length could: 5 elements with index 3 and
    // length 3 leave 2 < 3 and raise.
    if (arrayLength - index < length)
        Collections::Generic::detail::RaiseArgument(
            "Offset and length were out of bounds for the array or count is greater than the number of elements from "
            "index to the end of the source collection.");
}
}

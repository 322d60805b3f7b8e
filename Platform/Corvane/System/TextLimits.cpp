/*
 * Turns failed size and range checks into class library exceptions; the argument errors are
 * forwarded to the collection helpers, so text and collections raise them the same way.
 */
#include "Platform/Corvane/System/TextLimits.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/CollectionErrors.h"

namespace corvane::text
{
void CheckTextLength(int64_t length)
{
    if (length > kMaxStringLength)
        Raise(GetOutOfMemoryException());
}

void CheckRange(int64_t start, int64_t count, int64_t length, const char* startName, const char* countName)
{
    if (start < 0)
        RaiseOutOfRange(startName, "StartIndex cannot be less than zero.");
    if (count < 0)
        RaiseOutOfRange(countName, "Length cannot be less than zero.");
    // Subtracting the count avoids an overflow in start + count. With length 6, start 5 and count
    // 3 fail as 5 > 3 and blame the count, while start 7 blames the start.
    if (start > length - count)
        RaiseOutOfRange(start > length ? startName : countName,
                        "Index and length must refer to a location within the string.");
}

void RaiseOutOfRange(const char* parameter, const char* message)
{
    System::Collections::Generic::detail::RaiseArgumentOutOfRange(parameter, message);
}

void RaiseNull(const char* parameter)
{
    System::Collections::Generic::detail::RaiseArgumentNull(parameter);
}

void RaiseArgument(const char* message)
{
    System::Collections::Generic::detail::RaiseArgument(message);
}
}

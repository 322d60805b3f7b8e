/*
 * Raises the collections' script exceptions from one place, so the container templates need only
 * these plain functions, and picks the sizes to which hash tables grow.
 */
#include "Platform/Corvane/System/CollectionErrors.h"

#include "Platform/Corvane/Exceptions.h"

#include <limits>
#include <new>
#include <string>

namespace System::Collections::Generic::detail
{
namespace
{
[[noreturn]] void RaiseSystem(const char* name, const char* message)
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", name, message);
}
}

void RaiseChangedDuringEnumeration()
{
    RaiseSystem("InvalidOperationException", "Collection was modified; enumeration operation may not execute.");
}

void RaiseEnumerationNotStarted()
{
    RaiseSystem("InvalidOperationException", "Enumeration has either not started or has already finished.");
}

void RaiseArgumentOutOfRange(const char* parameter, const char* message)
{
    const std::string text = std::string(message) + "\nParameter name: " + parameter;
    // Created first and raised later, so that the parameter name can be stored in the exception;
    // the cast relies on ArgumentOutOfRangeException deriving from ArgumentException.
    corvane::Exception* exception = corvane::CreateException(corvane::CoreLibrary().GetImage(), "System",
                                                             "ArgumentOutOfRangeException", text.c_str());
    static_cast<System::ArgumentException*>(exception)->SetParamName(corvane::String::New(parameter));
    corvane::Raise(exception);
}

void RaiseArgumentNull(const char* parameter)
{
    corvane::Raise(corvane::CreateArgumentNullException(parameter));
}

void RaiseArgument(const char* message)
{
    RaiseSystem("ArgumentException", message);
}

void RaiseInvalidOperation(const char* message)
{
    RaiseSystem("InvalidOperationException", message);
}

void RaiseKeyNotFound()
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System.Collections.Generic", "KeyNotFoundException",
                            "The given key was not present in the dictionary.");
}

int32_t GrownTableSize(int64_t atLeast)
{
    constexpr int64_t kLargest = std::numeric_limits<int32_t>::max() - 1;
    if (atLeast > kLargest)
        corvane::Raise(corvane::GetOutOfMemoryException());
    // Sizes run 3, 7, 15, 31 and so on, always odd, so asking for 10 gives 15 and anything up to 3
    // gives 3. The 64-bit size can't overflow while doubling.
    int64_t size = 3;
    while (size < atLeast)
        size = size * 2 + 1;
    // The last step reaches 2147483647, one above kLargest, and is cut to kLargest, which still
    // covers atLeast after the check above.
    return static_cast<int32_t>(size < kLargest ? size : kLargest);
}
}

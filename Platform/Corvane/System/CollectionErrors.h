#pragma once

#include <cstdint>

// The exceptions the generic collections raise, out of line so the templates stay small.
namespace System::Collections::Generic::detail
{
[[noreturn]] void RaiseChangedDuringEnumeration();
[[noreturn]] void RaiseEnumerationNotStarted();
[[noreturn]] void RaiseArgumentOutOfRange(const char* parameter, const char* message);
[[noreturn]] void RaiseArgumentNull(const char* parameter);
[[noreturn]] void RaiseArgument(const char* message);
[[noreturn]] void RaiseInvalidOperation(const char* message);
[[noreturn]] void RaiseKeyNotFound();
// The next table size for at least that many entries: an odd number, so that hashes of values
// with low bits in common still spread; a size the arrays cannot hold raises OutOfMemoryException.
int32_t GrownTableSize(int64_t atLeast);
}

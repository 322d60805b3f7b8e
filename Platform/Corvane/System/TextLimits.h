#pragma once

#include <cstdint>

// The checks the text classes make before they allocate, so hostile sizes raise the class
// library's exceptions instead of exhausting memory.
namespace corvane::text
{
// The longest string the runtime makes, in UTF-16 units.
constexpr int64_t kMaxStringLength = INT32_MAX / 2;

// Raises OutOfMemoryException when a text of that length cannot be made.
void CheckTextLength(int64_t length);
// Raises ArgumentOutOfRangeException naming the parameter unless 0 <= start, 0 <= count and
// start + count <= length.
void CheckRange(int64_t start, int64_t count, int64_t length, const char* startName, const char* countName);
[[noreturn]] void RaiseOutOfRange(const char* parameter, const char* message);
[[noreturn]] void RaiseNull(const char* parameter);
[[noreturn]] void RaiseArgument(const char* message);
}

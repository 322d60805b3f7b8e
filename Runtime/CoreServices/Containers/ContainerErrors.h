#pragma once

// The standard exceptions the engine's containers and strings throw, raised out of line so that
// their headers need neither <stdexcept> nor <string>.
namespace detail
{
[[noreturn]] void ThrowLengthError(const char* what);
[[noreturn]] void ThrowOutOfRange(const char* what);
[[noreturn]] void ThrowBadAlloc();
}

/*
 * Each helper throws one standard exception and never returns, so callers need no fallback after
 * it.
 */
#include "Runtime/CoreServices/Containers/ContainerErrors.h"

#include <new>
#include <stdexcept>

namespace detail
{
void ThrowLengthError(const char* what)
{
    // The exception copies the text, which must not be null.
    throw std::length_error(what);
}

void ThrowOutOfRange(const char* what)
{
    throw std::out_of_range(what);
}

void ThrowBadAlloc()
{
    throw std::bad_alloc();
}
}

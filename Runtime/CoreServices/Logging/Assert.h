#pragma once

// Debug-build check of a programmer's precondition (an index in range, an object in the right
// state). A failed check is logged as an assert with its expression, file and line, then the
// process stops. Builds with NDEBUG compile the check away. Bad data from outside (files, the
// network, script arguments) is never asserted: it gets a logged error and a safe result.

[[noreturn]] void ReportAssertionFailure(const char* expression, const char* file, int line);

#ifdef NDEBUG
#define KS_ASSERT(expression) ((void)0)
#else
#define KS_ASSERT(expression)                                                                                          \
    (__builtin_expect(!!(expression), 1) ? (void)0 : ReportAssertionFailure(#expression, __FILE__, __LINE__))
#endif

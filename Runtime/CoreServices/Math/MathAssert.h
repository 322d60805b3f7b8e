#pragma once

// Debug-build check of a caller's precondition inside the math code. A failed check is logged as an
// assert with its expression, message, file and line, and execution goes on (callers keep a
// defined fallback where one exists). Builds with NDEBUG compile the check away.

void ReportMathAssertion(const char* expression, const char* message, const char* file, int line);

#ifdef NDEBUG
#define MATH_DEBUG_ASSERT(expression, message) ((void)0)
#else
#define MATH_DEBUG_ASSERT(expression, message)                                                                         \
    ((expression) ? (void)0 : ReportMathAssertion(#expression, message, __FILE__, __LINE__))
#endif

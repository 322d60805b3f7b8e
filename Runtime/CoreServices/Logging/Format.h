#pragma once

#include "Runtime/CoreServices/Strings/TempString.h"

#include <cstdarg>
#include <string>

// printf-style formatting into a new string through a 10240-byte buffer: output beyond 10239
// characters is cut.
constexpr size_t kFormatBufferSize = 10240;

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* format, va_list arguments);
TempString FormatTemp(const char* format, ...) __attribute__((format(printf, 1, 2)));

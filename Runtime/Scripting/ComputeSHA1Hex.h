#pragma once

#include "Runtime/CoreServices/Strings/CoreString.h"

#include <cstddef>

// The SHA-1 digest of the bytes as 40 lowercase hexadecimal characters; names cache folders.
CoreString ComputeSHA1Hex(const void* bytes, size_t length);

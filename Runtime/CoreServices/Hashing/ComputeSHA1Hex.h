#pragma once

#include "Runtime/CoreServices/Strings/CoreString.h"

#include <cstddef>

// The SHA-1 digest of the bytes as 40 lowercase hexadecimal characters (empty, with a logged error,
// when the digest fails); names cache folders.
CoreString ComputeSHA1Hex(const void* bytes, size_t length);

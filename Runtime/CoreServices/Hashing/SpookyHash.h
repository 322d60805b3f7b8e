#pragma once

#include "Runtime/CoreServices/Hashing/Hash128.h"

#include <cstddef>
#include <cstdint>

// SpookyHash V2, 128-bit form. The two values passed in are the seeds and receive the result, so a
// record is hashed field by field by passing each field with the previous result (starting from
// 0, 0). Inputs below 192 bytes take the short form.
void ComputeHash128(const void* data, size_t length, uint64_t& first, uint64_t& second);
// The same with the hash's halves as seeds and result.
void ComputeHash128(const void* data, size_t length, Hash128& hash);

#pragma once

#include <cstddef>
#include <cstdint>

// The MD5 digest of the bytes; false, with a logged error, when the digest fails.
bool ComputeMD5(const void* bytes, size_t length, uint8_t (&digest)[16]);

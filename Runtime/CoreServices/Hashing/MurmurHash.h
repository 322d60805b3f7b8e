#pragma once

#include <cstddef>
#include <cstdint>

// MurmurHash64A (multiplier 0xc6a4a7935bd1e995, shift 47).
uint64_t ComputeMurmurHash64A(const void* data, size_t length, uint64_t seed);

// MurmurHash2A, the incremental variant of MurmurHash2 (multiplier 0x5bd1e995, shift 24): the seed
// starts the hash, the 4-byte blocks are mixed in, then the tail (mixed even when empty), then the
// length, then the final avalanche.
uint32_t ComputeMurmurHash2A(const void* data, size_t length, uint32_t seed);

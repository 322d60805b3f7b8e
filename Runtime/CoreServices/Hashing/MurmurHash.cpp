/*
 * Two one-shot hashes that read whole blocks, then the leftover bytes, then scramble the state.
 * Blocks are loaded in the machine's byte order, so the results depend on it, while the tails are
 * assembled low byte first.
 */
#include "Runtime/CoreServices/Hashing/MurmurHash.h"

#include <cstring>

namespace
{
constexpr uint64_t kMultiplier64 = 0xc6a4a7935bd1e995ull;
constexpr int kShift64 = 47;
constexpr uint32_t kMultiplier32 = 0x5bd1e995u;
constexpr int kShift32 = 24;

inline void Mix32(uint32_t& h, uint32_t k)
{
    k *= kMultiplier32;
    k ^= k >> kShift32;
    k *= kMultiplier32;
    h *= kMultiplier32;
    h ^= k;
}
}

uint64_t ComputeMurmurHash64A(const void* data, size_t length, uint64_t seed)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // The length goes in with the seed here; the 32-bit hash mixes it in at the end.
    uint64_t h = seed ^ (static_cast<uint64_t>(length) * kMultiplier64);

    const size_t blocks = length / 8;
    for (size_t i = 0; i < blocks; ++i)
    {
        uint64_t k;
        // memcpy allows input at any alignment.
        memcpy(&k, bytes + i * 8, sizeof(k));
        k *= kMultiplier64;
        k ^= k >> kShift64;
        k *= kMultiplier64;
        h ^= k;
        h *= kMultiplier64;
    }

    const uint8_t* tail = bytes + blocks * 8;
    const size_t rest = length & 7;
    // Unlike in the 32-bit hash, an empty tail adds no round.
    if (rest != 0)
    {
        for (size_t i = rest; i > 0; --i)
            h ^= static_cast<uint64_t>(tail[i - 1]) << (8 * (i - 1));
        h *= kMultiplier64;
    }

    // Later bits only carry upwards in a multiplication, so the shifts bring the high bits back
    // down.
    h ^= h >> kShift64;
    h *= kMultiplier64;
    h ^= h >> kShift64;
    return h;
}

uint32_t ComputeMurmurHash2A(const void* data, size_t length, uint32_t seed)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    uint32_t h = seed;

    const size_t blocks = length / 4;
    for (size_t i = 0; i < blocks; ++i)
    {
        uint32_t k;
        memcpy(&k, bytes + i * 4, sizeof(k));
        Mix32(h, k);
    }

    const uint8_t* tail = bytes + blocks * 4;
    uint32_t t = 0;
    // Tail bytes 01 02 03 give t = 0x030201.
    for (size_t i = length & 3; i > 0; --i)
        t ^= static_cast<uint32_t>(tail[i - 1]) << (8 * (i - 1));
    Mix32(h, t);
    Mix32(h, static_cast<uint32_t>(length));

    h ^= h >> 13;
    h *= kMultiplier32;
    h ^= h >> 15;
    return h;
}

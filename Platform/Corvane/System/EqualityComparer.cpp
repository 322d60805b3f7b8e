/*
 * Holds the non-template part of the collections' default equality, hashing and ordering. A
 * string's units go from SeededStringHash through SipHash13 under one key made per process, and
 * the 64-bit result is folded to 32 bits, so a string's hash can differ between runs and must not
 * be stored. HashBytes takes no key, and CompareOrdinalUnits orders strings without any culture.
 * The macros at the end register the generic definitions, each with its instance over Object*.
 */
#include "Platform/Corvane/System/EqualityComparer.h"

#include <sys/random.h>

#include <chrono>

namespace System::Collections::Generic
{
namespace
{
struct HashKey
{
    uint64_t k0;
    uint64_t k1;
};

HashKey MakeHashKey()
{
    HashKey key{};
    // A short read counts as failure just as -1 does, so a partly filled key is never used.
    if (getrandom(&key, sizeof key, 0) != static_cast<ssize_t>(sizeof key))
    {
        // No entropy source: the clock still keeps the key from being known before the process starts.
        const auto now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        key = HashKey{now * 0x9E3779B97F4A7C15ull, ~now};
    }
    return key;
}

// bits must be 1 to 63, since 0 or 64 would shift by the full width, which is undefined.
uint64_t RotateLeft(uint64_t value, int bits)
{
    return (value << bits) | (value >> (64 - bits));
}

struct SipState
{
    uint64_t v0, v1, v2, v3;
    void Round()
    {
        v0 += v1;
        v1 = RotateLeft(v1, 13) ^ v0;
        v0 = RotateLeft(v0, 32);
        v2 += v3;
        v3 = RotateLeft(v3, 16) ^ v2;
        v0 += v3;
        v3 = RotateLeft(v3, 21) ^ v0;
        v2 += v1;
        v1 = RotateLeft(v1, 17) ^ v2;
        v2 = RotateLeft(v2, 32);
    }
    // The word enters v3 before the round and v0 after it; this single round per word is the 1 in
    // SipHash-1-3, and the three closing rounds are the 3.
    void Absorb(uint64_t word)
    {
        v3 ^= word;
        Round();
        v0 ^= word;
    }
};

// SipHash-1-3 over the units' bytes: fast enough for every lookup, keyed so collisions cannot be
// precomputed.
uint64_t SipHash13(const HashKey& key, const unsigned char* bytes, size_t length)
{
    SipState state{key.k0 ^ 0x736f6d6570736575ull, key.k1 ^ 0x646f72616e646f6dull, key.k0 ^ 0x6c7967656e657261ull,
                   key.k1 ^ 0x7465646279746573ull};
    const size_t whole = length / 8 * 8;
    for (size_t i = 0; i < whole; i += 8)
    {
        uint64_t word;
        memcpy(&word, bytes + i, 8);
        state.Absorb(word);
    }
    // The tail is at most 7 bytes, so it never reaches the top byte, which holds the length modulo
    // 256. For 10 bytes, whole is 8, the last two bytes go in at shifts 0 and 8, and the top byte
    // is 10.
    uint64_t last = static_cast<uint64_t>(length) << 56;
    for (size_t i = whole; i < length; ++i)
        last |= static_cast<uint64_t>(bytes[i]) << (8 * (i - whole));
    state.Absorb(last);
    state.v2 ^= 0xff;
    state.Round();
    state.Round();
    state.Round();
    return state.v0 ^ state.v1 ^ state.v2 ^ state.v3;
}
}

int32_t SeededStringHash(const char16_t* units, size_t count)
{
    // A local static is initialised once even when threads race here, so equal strings hash alike
    // for the whole process.
    static const HashKey key = MakeHashKey();
    const uint64_t hash = SipHash13(key, reinterpret_cast<const unsigned char*>(units), count * sizeof(char16_t));
    return static_cast<int32_t>(static_cast<uint32_t>(hash ^ (hash >> 32)));
}

int32_t HashBytes(const void* bytes, size_t size)
{
    // Unsigned arithmetic wraps by design; a size of 0 returns this starting value.
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ static_cast<const unsigned char*>(bytes)[i]) * 16777619u;
    return static_cast<int32_t>(hash);
}

int32_t CompareOrdinalUnits(corvane::String* first, corvane::String* second)
{
    if (first == second)
        return 0;
    if (first == nullptr)
        return -1;
    if (second == nullptr)
        return 1;
    // With no difference in the common part the shorter string comes first: "ab" against "abc"
    // compares 2 units and gives -1.
    const int32_t common = first->GetLength() < second->GetLength() ? first->GetLength() : second->GetLength();
    for (int32_t i = 0; i < common; ++i)
    {
        if (first->GetChars()[i] != second->GetChars()[i])
            return first->GetChars()[i] < second->GetChars()[i] ? -1 : 1;
    }
    return first->GetLength() < second->GetLength() ? -1 : (first->GetLength() > second->GetLength() ? 1 : 0);
}
}

using namespace corvane;
using namespace System::Collections::Generic;

CORVANE_DEFINE_CLASS(EqualityComparerDefinition, CoreLibrary, "System.Collections.Generic", "EqualityComparer`1",
                     kClassPublic | kClassAbstract | kClassSerializable,
                     GenericDefinition(1, &ClassOf<EqualityComparer<Object*>>))
CORVANE_DEFINE_CLASS(ComparerDefinition, CoreLibrary, "System.Collections.Generic", "Comparer`1",
                     kClassPublic | kClassAbstract | kClassSerializable,
                     GenericDefinition(1, &ClassOf<Comparer<Object*>>))
CORVANE_DEFINE_CLASS(DefaultEqualityComparerDefinition, CoreLibrary, "System.Collections.Generic",
                     "ObjectEqualityComparer`1", kClassSealed | kClassSerializable,
                     GenericDefinition(1, &ClassOf<DefaultEqualityComparer<Object*>>))

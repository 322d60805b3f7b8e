/*
 * Computes a 128-bit hash with a four-word state for short input and a twelve-word state for long
 * input. The two reference arguments are both seed and result: the state starts from them and its
 * first two words replace them. Each path absorbs whole blocks with a mixing round, adds the
 * padded rest together with a length, and then runs a final scramble. Changing any constant,
 * rotation or step order changes every hash.
 */
#include "Runtime/CoreServices/Hashing/SpookyHash.h"

#include <cstring>

namespace
{
constexpr uint64_t kSpookyConstant = 0xdeadbeefdeadbeefull;
constexpr size_t kStateWords = 12;
constexpr size_t kBlockSize = kStateWords * 8; // 96
// Inputs of exactly 192 bytes already take the long path, so that path has at least two whole
// blocks.
constexpr size_t kShortLimit = 2 * kBlockSize; // 192

inline uint64_t Rotate(uint64_t value, int bits)
{
    // bits must be 1 to 63: with 0 the right shift would be by 64, which is undefined.
    return (value << bits) | (value >> (64 - bits));
}

// Little-endian 64-bit word at any alignment.
inline uint64_t Load64(const uint8_t* bytes)
{
    uint64_t value;
    memcpy(&value, bytes, sizeof(value));
    return value;
}

// The mixing rounds keep the layout of the published algorithm.
// clang-format off
inline void ShortMix(uint64_t& h0, uint64_t& h1, uint64_t& h2, uint64_t& h3)
{
    // Each step rotates one word, adds its neighbour and folds the sum into another. Every step
    // can be undone, so the round loses no state. The steps feed each other and cannot be
    // reordered.
    h2 = Rotate(h2, 50); h2 += h3; h0 ^= h2;
    h3 = Rotate(h3, 52); h3 += h0; h1 ^= h3;
    h0 = Rotate(h0, 30); h0 += h1; h2 ^= h0;
    h1 = Rotate(h1, 41); h1 += h2; h3 ^= h1;
    h2 = Rotate(h2, 54); h2 += h3; h0 ^= h2;
    h3 = Rotate(h3, 48); h3 += h0; h1 ^= h3;
    h0 = Rotate(h0, 38); h0 += h1; h2 ^= h0;
    h1 = Rotate(h1, 37); h1 += h2; h3 ^= h1;
    h2 = Rotate(h2, 62); h2 += h3; h0 ^= h2;
    h3 = Rotate(h3, 34); h3 += h0; h1 ^= h3;
    h0 = Rotate(h0, 5);  h0 += h1; h2 ^= h0;
    h1 = Rotate(h1, 36); h1 += h2; h3 ^= h1;
}

inline void ShortEnd(uint64_t& h0, uint64_t& h1, uint64_t& h2, uint64_t& h3)
{
    // Takes no input; it spreads the last words added over all four, so that the two returned
    // words depend on the whole state.
    h3 ^= h2; h2 = Rotate(h2, 15); h3 += h2;
    h0 ^= h3; h3 = Rotate(h3, 52); h0 += h3;
    h1 ^= h0; h0 = Rotate(h0, 26); h1 += h0;
    h2 ^= h1; h1 = Rotate(h1, 51); h2 += h1;
    h3 ^= h2; h2 = Rotate(h2, 28); h3 += h2;
    h0 ^= h3; h3 = Rotate(h3, 9);  h0 += h3;
    h1 ^= h0; h0 = Rotate(h0, 47); h1 += h0;
    h2 ^= h1; h1 = Rotate(h1, 54); h2 += h1;
    h3 ^= h2; h2 = Rotate(h2, 32); h3 += h2;
    h0 ^= h3; h3 = Rotate(h3, 25); h0 += h3;
    h1 ^= h0; h0 = Rotate(h0, 63); h1 += h0;
}
// clang-format on

void ShortHash(const uint8_t* bytes, size_t length, uint64_t& first, uint64_t& second)
{
    uint64_t a = first;
    uint64_t b = second;
    uint64_t c = kSpookyConstant;
    uint64_t d = kSpookyConstant;
    size_t remainder = length % 32;

    if (length > 15)
    {
        // Each 32-byte block goes in as two halves with a round between them. The second half,
        // added to a and b, is mixed by the next round or by ShortEnd.
        const uint8_t* end = bytes + (length / 32) * 32;
        for (; bytes < end; bytes += 32)
        {
            c += Load64(bytes);
            d += Load64(bytes + 8);
            ShortMix(a, b, c, d);
            a += Load64(bytes + 16);
            b += Load64(bytes + 24);
        }
        // A leftover half block gets its own round, which leaves at most 15 bytes. For 50 bytes,
        // one block is read, then 16 bytes, and the remainder is 2.
        if (remainder >= 16)
        {
            c += Load64(bytes);
            d += Load64(bytes + 8);
            ShortMix(a, b, c, d);
            bytes += 16;
            remainder -= 16;
        }
    }

    // The shift keeps only the low 8 bits of the length, enough for every length below 192. It
    // tells inputs apart that differ only in trailing zero bytes: the tail has at most 15 bytes,
    // so its top byte, which lines up with the length, is zero.
    d += static_cast<uint64_t>(length) << 56;
    // Reached with 0 for empty input and for multiples of 16, which have no tail to add.
    if (remainder == 0)
    {
        c += kSpookyConstant;
        d += kSpookyConstant;
    }
    else
    {
        // The last 1 to 15 bytes, little-endian: the first eight go to c, the rest to d.
        uint8_t tail[16] = {};
        // Copying into a zeroed buffer lets both words be loaded whole without reading past the
        // input.
        memcpy(tail, bytes, remainder);
        c += Load64(tail);
        d += Load64(tail + 8);
    }
    ShortEnd(a, b, c, d);
    first = a;
    second = b;
}

// clang-format off
inline void Mix(const uint8_t* block, uint64_t (&s)[kStateWords])
{
    // Row i adds input word i and stirs it into its neighbours, with indices wrapping at 12. By
    // the last row each of the 12 words of the 96-byte block has entered the state once.
    uint64_t data[kStateWords];
    memcpy(data, block, sizeof(data));
    s[0] += data[0];   s[2] ^= s[10];  s[11] ^= s[0];  s[0] = Rotate(s[0], 11);   s[11] += s[1];
    s[1] += data[1];   s[3] ^= s[11];  s[0] ^= s[1];   s[1] = Rotate(s[1], 32);   s[0] += s[2];
    s[2] += data[2];   s[4] ^= s[0];   s[1] ^= s[2];   s[2] = Rotate(s[2], 43);   s[1] += s[3];
    s[3] += data[3];   s[5] ^= s[1];   s[2] ^= s[3];   s[3] = Rotate(s[3], 31);   s[2] += s[4];
    s[4] += data[4];   s[6] ^= s[2];   s[3] ^= s[4];   s[4] = Rotate(s[4], 17);   s[3] += s[5];
    s[5] += data[5];   s[7] ^= s[3];   s[4] ^= s[5];   s[5] = Rotate(s[5], 28);   s[4] += s[6];
    s[6] += data[6];   s[8] ^= s[4];   s[5] ^= s[6];   s[6] = Rotate(s[6], 39);   s[5] += s[7];
    s[7] += data[7];   s[9] ^= s[5];   s[6] ^= s[7];   s[7] = Rotate(s[7], 57);   s[6] += s[8];
    s[8] += data[8];   s[10] ^= s[6];  s[7] ^= s[8];   s[8] = Rotate(s[8], 55);   s[7] += s[9];
    s[9] += data[9];   s[11] ^= s[7];  s[8] ^= s[9];   s[9] = Rotate(s[9], 54);   s[8] += s[10];
    s[10] += data[10]; s[0] ^= s[8];   s[9] ^= s[10];  s[10] = Rotate(s[10], 22); s[9] += s[11];
    s[11] += data[11]; s[1] ^= s[9];   s[10] ^= s[11]; s[11] = Rotate(s[11], 46); s[10] += s[0];
}

inline void EndPartial(uint64_t (&h)[kStateWords])
{
    // The same rotating pattern without input. One pass does not spread the state far enough, so
    // LongHash runs it three times.
    h[11] += h[1];  h[2] ^= h[11]; h[1] = Rotate(h[1], 44);
    h[0] += h[2];   h[3] ^= h[0];  h[2] = Rotate(h[2], 15);
    h[1] += h[3];   h[4] ^= h[1];  h[3] = Rotate(h[3], 34);
    h[2] += h[4];   h[5] ^= h[2];  h[4] = Rotate(h[4], 21);
    h[3] += h[5];   h[6] ^= h[3];  h[5] = Rotate(h[5], 38);
    h[4] += h[6];   h[7] ^= h[4];  h[6] = Rotate(h[6], 33);
    h[5] += h[7];   h[8] ^= h[5];  h[7] = Rotate(h[7], 10);
    h[6] += h[8];   h[9] ^= h[6];  h[8] = Rotate(h[8], 13);
    h[7] += h[9];   h[10] ^= h[7]; h[9] = Rotate(h[9], 38);
    h[8] += h[10];  h[11] ^= h[8]; h[10] = Rotate(h[10], 53);
    h[9] += h[11];  h[0] ^= h[9];  h[11] = Rotate(h[11], 42);
    h[10] += h[0];  h[1] ^= h[10]; h[0] = Rotate(h[0], 54);
}
// clang-format on

void LongHash(const uint8_t* bytes, size_t length, uint64_t& first, uint64_t& second)
{
    uint64_t h[kStateWords];
    // The two seeds and the constant repeat four times to fill the twelve words.
    for (size_t i = 0; i < kStateWords; i += 3)
    {
        h[i] = first;
        h[i + 1] = second;
        h[i + 2] = kSpookyConstant;
    }

    const size_t wholeBlocks = length / kBlockSize;
    for (size_t block = 0; block < wholeBlocks; ++block)
        Mix(bytes + block * kBlockSize, h);

    // The rest in a zeroed block whose last byte holds the number of remaining bytes.
    const size_t remainder = length - wholeBlocks * kBlockSize;
    // The remainder is at most 95, so the last byte is always free for the count. For 200 bytes,
    // two blocks are mixed and the last holds 8 bytes, zeros and a final 8. A multiple of 96 still
    // gets this block, all zero.
    uint8_t last[kBlockSize] = {};
    memcpy(last, bytes + wholeBlocks * kBlockSize, remainder);
    last[kBlockSize - 1] = static_cast<uint8_t>(remainder);

    uint64_t data[kStateWords];
    memcpy(data, last, sizeof(data));
    // The last block is only added to the state, not passed through Mix; the three EndPartial
    // passes do its mixing.
    for (size_t i = 0; i < kStateWords; ++i)
        h[i] += data[i];
    EndPartial(h);
    EndPartial(h);
    EndPartial(h);

    first = h[0];
    second = h[1];
}
}

void ComputeHash128(const void* data, size_t length, uint64_t& first, uint64_t& second)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // Both paths read first and second before writing them, so they must be set beforehand.
    // Passing on an earlier result chains the hashes, which is not the same as hashing the joined
    // data.
    if (length < kShortLimit)
        ShortHash(bytes, length, first, second);
    else
        LongHash(bytes, length, first, second);
}

void ComputeHash128(const void* data, size_t length, Hash128& hash)
{
    // The hash's current value is the seed: call Reset first when reusing an object for an
    // independent hash.
    ComputeHash128(data, length, hash.first, hash.second);
}

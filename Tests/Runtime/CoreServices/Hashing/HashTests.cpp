/*
 * Compares the hash functions with fixed results, so that a change in a value, a seed or the byte
 * handling shows up. CRC-32 is held against zlib; SpookyHash, the two Murmur forms and the string
 * hash are held against tables. SpookyMessage supplies the input for both the Spooky and the
 * 64-bit Murmur table, so a change to it breaks both. The last tests cover how ids turn into text
 * and which bits a created GUID must carry.
 */
#include "Runtime/CoreServices/Hashing/Crc32.h"
#include "Runtime/CoreServices/Hashing/GUID.h"
#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/CoreServices/Hashing/MurmurHash.h"
#include "Runtime/CoreServices/Hashing/SpookyHash.h"
#include "Runtime/CoreServices/Hashing/StringHash.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <vector>

namespace
{
// The message of the published SpookyHash test: byte i holds i + 128.
std::vector<uint8_t> SpookyMessage(size_t length)
{
    std::vector<uint8_t> bytes(length);
    // The cast wraps at 256: byte 127 is 255 and byte 128 is 0 again.
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<uint8_t>(i + 128);
    return bytes;
}

TEST(HashTest, Crc32MatchesZlib)
{
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(1234);
    std::vector<uint8_t> buffer(4096);
    for (uint8_t& byte : buffer)
        byte = static_cast<uint8_t>(random());
    // The step grows with the length (0, 1, 2, 3, 5, 7, 10, 14 and so on), which covers short
    // inputs densely and long ones sparsely. The added 1 keeps the loop moving while length / 3 is
    // still 0.
    for (size_t length = 0; length <= buffer.size(); length += 1 + length / 3)
    {
        const uint32_t expected = static_cast<uint32_t>(crc32(0, buffer.data(), static_cast<uInt>(length)));
        EXPECT_EQ(Crc32Finish(Crc32Update(Crc32Init(), buffer.data(), length)), expected) << length;
        // Fed in two pieces.
        const size_t split = length / 3;
        // The unfinished state is passed on to the second update, and Crc32Finish comes once, at
        // the end. For lengths below 3 the split is 0, so an empty first piece is covered too.
        const uint32_t partial = Crc32Update(Crc32Init(), buffer.data(), split);
        EXPECT_EQ(Crc32Finish(Crc32Update(partial, buffer.data() + split, length - split)), expected) << length;
    }
    // The standard check value of CRC-32 for these nine digits.
    EXPECT_EQ(Crc32Finish(Crc32Update(Crc32Init(), "123456789", 9)), 0xCBF43926u);
}

TEST(HashTest, SpookyHashMatchesTheReference)
{
    // From the reference implementation; lengths 191 and 192 take the short and the long form.
    const struct
    {
        size_t length;
        // Result when both seed halves are zero.
        uint64_t unseeded[2];
        // Result for the two seed halves set in the loop below.
        uint64_t seeded[2];
    } vectors[] = {
        {0, {0x232706fc6bf50919ull, 0x8b72ee65b4e851c7ull}, {0x9650bc819f542799ull, 0xf0d126948b81e07full}},
        {1, {0xa3bf77d970de1d26ull, 0x7585c07813503b1bull}, {0xb45a80576a12350bull, 0x08ffe1ddf4e93d1bull}},
        {7, {0x1db2ef15f9f1a233ull, 0x5ca241e95b7495e1ull}, {0x5a27a897e75614d1ull, 0xd782295605eaca32ull}},
        {8, {0x65314472ee193982ull, 0xef2a350432174b2aull}, {0x4bde9c95812d61d3ull, 0x2a3ae358e60999f1ull}},
        {15, {0x68e09c3383ec01f9ull, 0x03fc84b7e6beb112ull}, {0x21cd5dcc81b6ecc8ull, 0xaef4984fa0c205daull}},
        {16, {0x8d4789b8f274736cull, 0x571fc8b06e34f05dull}, {0x493fa3bf667514eaull, 0x476de1359b21b7bdull}},
        {31, {0xf99c41b7027bca7cull, 0xb7f22776b43a1e77ull}, {0x0c387ba4037418d6ull, 0x1064f9a7d13b448aull}},
        {32, {0x8382f14fe5cfc8b6ull, 0x97bee62a5b8d415eull}, {0xa4e3317139986223ull, 0x382fcd7743162cffull}},
        {33, {0x423ca0e2ce01d9d7ull, 0x5791311efe0e909dull}, {0x4d1304b2bb9b8515ull, 0x08124ef3a3925056ull}},
        {100, {0xd9368b96de4a961full, 0xe3ecc48683324f30ull}, {0xac4f399152604e02ull, 0x85de321b25697025ull}},
        {191, {0x57067b56e13d9e19ull, 0x2f4af0dc8be304d6ull}, {0x00048f3f2814b6bcull, 0x714bbb0e1a7162dcull}},
        {192, {0x246ed6ee77e012bdull, 0xd3aeed226839e477ull}, {0x1d58c9181e4d0353ull, 0xf9be7682ec7143c3ull}},
        {193, {0x2cc90c582d05114cull, 0x8d535d63e790b65cull}, {0x47074611f337eba5ull, 0x9860594e96999119ull}},
        {287, {0xae8b1714c22c642dull, 0x40c6aadcaa589c12ull}, {0x2634f29f42912ac4ull, 0xa88d5b7b335e3eb6ull}},
        {288, {0x4371099947880140ull, 0x34556b92bc6745a9ull}, {0x2021e1b9c220e493ull, 0xeebca5e8eb845679ull}},
        {511, {0x7195ceb7cc1c8250ull, 0x2e1729409b8fd713ull}, {0xe371ee2c6cbe827full, 0x8af0f13c3a64d57dull}},
    };
    for (const auto& vector : vectors)
    {
        SCOPED_TRACE(vector.length);
        // One byte of offset: the input need not be aligned.
        std::vector<uint8_t> storage(vector.length + 1);
        const std::vector<uint8_t> message = SpookyMessage(vector.length);
        // data() of an empty vector may be null, and memcpy needs valid pointers even for zero
        // bytes.
        if (!message.empty())
            memcpy(storage.data() + 1, message.data(), message.size());
        // Both variables carry the seed in and the hash out, so they must be set before the call.
        uint64_t first = 0, second = 0;
        ComputeHash128(storage.data() + 1, vector.length, first, second);
        EXPECT_EQ(first, vector.unseeded[0]);
        EXPECT_EQ(second, vector.unseeded[1]);
        Hash128 seeded;
        // This overload works the same way: the incoming value is the seed and the result replaces
        // it.
        seeded.first = 0x0123456789abcdefull;
        seeded.second = 0xfedcba9876543210ull;
        ComputeHash128(storage.data() + 1, vector.length, seeded);
        EXPECT_EQ(seeded.first, vector.seeded[0]);
        EXPECT_EQ(seeded.second, vector.seeded[1]);
    }
}

TEST(HashTest, ChainingFieldsDiffersFromHashingTheConcatenation)
{
    const uint32_t fieldA = 0x11223344;
    const float fieldB = 2.5f;
    Hash128 chained;
    ComputeHash128(&fieldA, sizeof(fieldA), chained);
    // Takes the first field's hash as its seed. Hashing field by field is therefore a different
    // function from hashing the same bytes in one go, and values made in one way must not be
    // compared with values made in the other.
    ComputeHash128(&fieldB, sizeof(fieldB), chained);

    uint8_t concatenated[8];
    memcpy(concatenated, &fieldA, 4);
    memcpy(concatenated + 4, &fieldB, 4);
    Hash128 whole;
    ComputeHash128(concatenated, sizeof(concatenated), whole);
    EXPECT_TRUE(chained.IsValid());
    EXPECT_NE(chained, whole);
}

TEST(HashTest, MurmurHashVectors)
{
    const struct
    {
        const char* text;
        // Expected result for the seed 0x9747b28c.
        uint32_t shaderSeed;
        // Expected result for the seed 0xd00dd00d.
        uint32_t scriptCacheSeed;
    } vectors2A[] = {
        {"", 0xe37c4f59u, 0xe4263f0fu},
        {"a", 0x541bc5c9u, 0x46308945u},
        {"ab", 0x2c0e0366u, 0xd6438175u},
        {"abc", 0x4e0e2aa7u, 0xf02b3ccbu},
        {"abcd", 0xbfd2bf11u, 0x937a9682u},
        {"abcde", 0xac0d40a0u, 0x52003754u},
        {"_MainTex", 0x0e1c2573u, 0xc794f6aeu},
        {"Hidden/Internal-Colored", 0xf8c33486u, 0x53dd7664u},
        {"KestrumEngine.Transform::INTERNAL_get_position", 0x285a2ba7u, 0xe1e48816u},
    };
    for (const auto& vector : vectors2A)
    {
        const size_t length = strlen(vector.text);
        EXPECT_EQ(ComputeMurmurHash2A(vector.text, length, 0x9747b28cu), vector.shaderSeed) << vector.text;
        EXPECT_EQ(ComputeMurmurHash2A(vector.text, length, 0xd00dd00du), vector.scriptCacheSeed) << vector.text;
    }

    // MurmurHash64A reads blocks of 8 bytes and then the rest, so the lengths sit around multiples
    // of 8: 7, 8, 9 and 15, 16, 17.
    const struct
    {
        size_t length;
        uint64_t voxelSeed;
        uint64_t shaderSeed;
    } vectors64A[] = {
        {0, 0xe2ef2636501701d7ull, 0x8397626cd6895052ull},  {1, 0x1bdc24997d857342ull, 0xdc44f711ec23aa1full},
        {7, 0x554a510f94643b91ull, 0x3a79e302af7af7b4ull},  {8, 0x8736b8f46672570eull, 0xddcefc77db2d7d2cull},
        {9, 0x5d0a7c57c0264fb1ull, 0x30c1405f6421edaeull},  {12, 0x2027412d043ba7f5ull, 0x30ff51be7f1056acull},
        {15, 0xa14fe850d1470141ull, 0x53f40824cd7a48a4ull}, {16, 0x311ea75804013b52ull, 0xd1303d76fc132e53ull},
        {17, 0x824780a23ee023e2ull, 0xf70428f0a562a44dull}, {100, 0xbe2e425daf63debcull, 0xdfe6046342fe9205ull},
    };
    for (const auto& vector : vectors64A)
    {
        const std::vector<uint8_t> message = SpookyMessage(vector.length);
        EXPECT_EQ(ComputeMurmurHash64A(message.data(), vector.length, 0xdeadbeef186726feull), vector.voxelSeed)
            << vector.length;
        EXPECT_EQ(ComputeMurmurHash64A(message.data(), vector.length, 0x9747b28cull), vector.shaderSeed)
            << vector.length;
    }
}

TEST(HashTest, StringHashSignExtendsHighBytes)
{
    // Computed independently. The unsigned-byte form of FNV-1a with the same final steps agrees on
    // ASCII texts but gives 0x00b6ed67 for "\xC3" and 0x54e1d48f for "\xC3\xA9t\xC3\xA9": bytes of
    // 0x80 and above are mixed in sign-extended (0xC3 as 0xFFFFFFC3).
    const struct
    {
        const char* text;
        uint32_t hash;
    } vectors[] = {
        {"", 0x5902879eu},
        {"Horizontal", 0xf9ffccc3u},
        {"\xC3", 0x63d01b94u},
        {"\xC3\xA9t\xC3\xA9", 0xe8e3898fu},
    };
    for (const auto& vector : vectors)
        EXPECT_EQ(ComputeStringHash(vector.text), vector.hash) << vector.text;
    // A null text hashes like the empty one.
    EXPECT_EQ(ComputeStringHash(nullptr), ComputeStringHash(""));
}

TEST(HashTest, GuidAndHashTextsDifferInDigitOrder)
{
    // The two halves differ only in the order of bytes and digits, so a swap of either shows in
    // the text.
    const uint8_t bytes[16] = {0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0,
                               0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef};
    KestrumGUID guid;
    memcpy(guid.data, bytes, sizeof(bytes));
    Hash128 hash;
    memcpy(&hash, bytes, sizeof(bytes));
    // A GUID is written with the low digit of each byte first, so 0x12 gives "21"; a Hash128 is
    // written high digit first and gives "12". The same 16 bytes thus have two texts, and one
    // cannot stand in for the other.
    EXPECT_EQ(FormatGUID(guid), "21436587a9cbed0f1032547698badcfe");
    EXPECT_EQ(FormatHash128(hash), "123456789abcdef00123456789abcdef");
    // A default GUID is all zeros, which is also what counts as not valid.
    EXPECT_EQ(FormatGUID(KestrumGUID()), std::string(32, '0'));
    EXPECT_FALSE(KestrumGUID().IsValid());
    EXPECT_TRUE(guid.IsValid());
    hash.Reset();
    EXPECT_FALSE(hash.IsValid());
}
}

namespace
{
TEST(HashTest, CreatedGuidsAreRandomVersionFourUuids)
{
    const KestrumGUID a = CreateGUID();
    const KestrumGUID b = CreateGUID();
    EXPECT_TRUE(a.IsValid());
    EXPECT_FALSE(a == b);
    uint8_t bytes[16];
    memcpy(bytes, a.data, sizeof(bytes));
    // The version is the high digit of byte 6, and the variant is the top two bits of byte 8,
    // binary 10, so that byte lies between 0x80 and 0xBF.
    EXPECT_EQ(bytes[6] >> 4, 4);
    EXPECT_EQ(bytes[8] >> 6, 2);
    EXPECT_EQ(FormatGUID(a).size(), 32u);
}
}

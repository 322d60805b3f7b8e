/*
 * Checks digests, keyed hashes, key derivation, AES and random bytes against known answers, and
 * checks which exception class each bad call raises. Two helpers turn plain or hex text into byte
 * arrays and a third turns results back into lowercase hex, so most comparisons are between
 * strings. Several objects carry state from call to call, such as the last digest, the position in
 * a key stream or the current key, so the order of statements inside a test matters. Where an
 * object is disposed, that comes after its other checks.
 */
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Cryptography/HashAlgorithm.h"
#include "Platform/Corvane/System/Cryptography/RandomNumberGenerator.h"
#include "Platform/Corvane/System/Cryptography/Rfc2898DeriveBytes.h"
#include "Platform/Corvane/System/Cryptography/SymmetricAlgorithm.h"
#include "Tests/Platform/Corvane/System/RaisedClass.h"
#include "Tests/Support/CorvaneTestSupport.h"

namespace
{
using namespace corvane;
using namespace System::Security::Cryptography;
using kestrum::test::CorvaneTest;
using kestrum::test::RaisedClass;

class Cryptography : public CorvaneTest
{
};

// Copies by the string's own length, so zero bytes inside it survive and an empty string gives an
// array of length 0.
Array<uint8_t>* BytesOf(const std::string& bytes)
{
    auto* array = Array<uint8_t>::New(static_cast<int64_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), array->Data());
    return array;
}

Array<uint8_t>* FromHex(const std::string& hex)
{
    std::string bytes;
    // Takes two digits per byte, so "2b7e" gives 0x2b and 0x7e. Adding on the left keeps the bound
    // right for empty text, where hex.size() - 1 would wrap round to a huge number. A lone last
    // digit is left out.
    for (size_t index = 0; index + 1 < hex.size(); index += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(index, 2), nullptr, 16)));
    return BytesOf(bytes);
}

// Writes the high half of each byte first, so 0xba becomes "ba". The digits are lowercase, and
// expected values have to be lowercase too.
std::string Hex(Array<uint8_t>* bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : *bytes)
    {
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 15]);
    }
    return text;
}

TEST_F(Cryptography, DigestsMatchPublishedVectors)
{
    Array<uint8_t>* abc = BytesOf("abc");
    EXPECT_EQ(Hex(MD5::Create()->ComputeHash(abc)), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Hex(SHA1::Create()->ComputeHash(abc)), "a9993e364706816aba3e25717850c26c9cd0d89d");
    SHA256* sha = SHA256::Create();
    EXPECT_EQ(Hex(sha->ComputeHash(abc)), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // The object keeps the digest of its last ComputeHash, and get_Hash returns it without new
    // input.
    EXPECT_EQ(Hex(sha->get_Hash()), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(sha->get_HashSize(), 256);
    // Offset 1 and count 3 select "abc" out of "xabcx", so the digest is that of "abc" again.
    EXPECT_EQ(Hex(sha->ComputeHash(BytesOf("xabcx"), 1, 3)), Hex(sha->get_Hash()));
    HMACSHA256* mac = HMACSHA256::New(BytesOf("Jefe"));
    EXPECT_EQ(Hex(mac->ComputeHash(BytesOf("what do ya want for nothing?"))),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    sha->Dispose();
    EXPECT_EQ(RaisedClass([&] { sha->ComputeHash(abc); }), "ObjectDisposedException");
    // A new object has computed nothing yet, so there is no digest to hand out.
    EXPECT_EQ(RaisedClass([] { MD5::Create()->get_Hash(); }), "CryptographicException");
    // Offset 2 plus count 2 ends at 4, past the 3 bytes of the array.
    EXPECT_EQ(RaisedClass([&] { MD5::Create()->ComputeHash(abc, 2, 2); }), "ArgumentOutOfRangeException");
    EXPECT_EQ(RaisedClass([] { HMACSHA256::New(nullptr); }), "ArgumentNullException");
}

TEST_F(Cryptography, Pbkdf2ContinuesOneKeyStream)
{
    Array<uint8_t>* salt = BytesOf("saltSALTsaltSALTsaltSALTsaltSALTsalt");
    Rfc2898DeriveBytes* derive = Rfc2898DeriveBytes::New(String::New("passwordPASSWORDpassword"), salt, 4096);
    // These 25 bytes are PBKDF2 output with HMAC-SHA-1, which is made in blocks of 20 bytes.
    // Reading 10 and then 15 crosses the block boundary inside the second call, so the unread half
    // of the first block has to be kept between calls.
    const std::string whole = "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038";
    // Two statements: the operands of one + may be evaluated in either order.
    const std::string first = Hex(derive->GetBytes(10));
    EXPECT_EQ(first + Hex(derive->GetBytes(15)), whole);
    // Rewinds the stream to byte 0. Without this the next call would go on at byte 25 and the
    // comparison with the whole text would fail.
    derive->Reset();
    EXPECT_EQ(Hex(derive->GetBytes(25)), whole);
    // The iteration count of 1 is valid here, so it is the 4-byte salt that is refused.
    EXPECT_EQ(RaisedClass([] { Rfc2898DeriveBytes::New(String::New("p"), BytesOf("salt"), 1); }), "ArgumentException");
    // The long salt was accepted above, which leaves the iteration count of 0 as the only cause.
    EXPECT_EQ(RaisedClass([&] { Rfc2898DeriveBytes::New(String::New("p"), salt, 0); }), "ArgumentOutOfRangeException");
    EXPECT_EQ(RaisedClass([&] { derive->GetBytes(0); }), "ArgumentOutOfRangeException");
}

TEST_F(Cryptography, AesCbcMatchesPublishedVectors)
{
    struct Case
    {
        const char* key;
        const char* cipher;
    };
    // Two blocks of the published CBC example under a 128-bit and a 256-bit key.
    const char* iv = "000102030405060708090a0b0c0d0e0f";
    const char* plain = "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51";
    const Case cases[] = {
        {"2b7e151628aed2a6abf7158809cf4f3c", "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"},
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
         "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.key);
        Aes* aes = Aes::Create();
        // Without padding, 32 bytes in give 32 bytes out. PKCS7 would add a whole block of 16 to
        // input that already fills its blocks, and the result would no longer equal the expected
        // text.
        aes->set_Padding(static_cast<int32_t>(PaddingMode::None));
        Array<uint8_t>* input = FromHex(plain);
        // The length of the key passed in selects the AES variant: 32 hex digits make a 128-bit
        // key and 64 make a 256-bit key.
        CryptoTransform* encryptor = aes->CreateEncryptor(FromHex(item.key), FromHex(iv));
        EXPECT_EQ(Hex(encryptor->TransformFinalBlock(input, 0, input->get_Length())), item.cipher);
        Array<uint8_t>* cipher = FromHex(item.cipher);
        CryptoTransform* decryptor = aes->CreateDecryptor(FromHex(item.key), FromHex(iv));
        EXPECT_EQ(Hex(decryptor->TransformFinalBlock(cipher, 0, cipher->get_Length())), plain);
    }
}

TEST_F(Cryptography, AesPkcs7PaddingRoundTripsAndRejectsBadInput)
{
    RijndaelManaged* aes = RijndaelManaged::New();
    // A new object starts with a 256-bit key size, and its key and IV can be read without having
    // been set.
    EXPECT_EQ(aes->get_KeySize(), 256);
    EXPECT_EQ(aes->get_Key()->get_Length(), 32);
    EXPECT_EQ(aes->get_IV()->get_Length(), 16);
    // One byte more than a block: PKCS7 adds 15 bytes to the 17, which gives the 32 checked below.
    Array<uint8_t>* message = BytesOf("seventeen bytes!!");
    Array<uint8_t>* cipher = aes->CreateEncryptor()->TransformFinalBlock(message, 0, message->get_Length());
    EXPECT_EQ(cipher->get_Length(), 32);
    // Called without arguments, both transforms take the key and IV held by the object, so neither
    // may change between making the encryptor and making this decryptor.
    CryptoTransform* decryptor = aes->CreateDecryptor();
    EXPECT_EQ(Hex(decryptor->TransformFinalBlock(cipher, 0, 32)), Hex(message));
    // The transform starts again from the IV each time.
    EXPECT_EQ(Hex(decryptor->TransformFinalBlock(cipher, 0, 32)), Hex(message));
    // 31 is not a multiple of the 16-byte block, so it is refused whatever the bytes hold.
    EXPECT_EQ(RaisedClass([&] { decryptor->TransformFinalBlock(cipher, 0, 31); }), "CryptographicException");
    // A fixed wrong key: a random one gives valid-looking padding about once in 250 runs.
    Aes* other = Aes::Create();
    Array<uint8_t>* wrongKey = FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
    Array<uint8_t>* fixedKey = FromHex("1f1e1d1c1b1a191817161514131211100f0e0d0c0b0a09080706050403020100");
    Array<uint8_t>* fixedIV = FromHex("00112233445566778899aabbccddeeff");
    Array<uint8_t>* fixedCipher = aes->CreateEncryptor(fixedKey, fixedIV)->TransformFinalBlock(message, 0, 17);
    // The cipher itself cannot notice a wrong key. The error comes from the padding check on the
    // decrypted last block, which is why the key, IV and message are all fixed.
    EXPECT_EQ(RaisedClass([&] { other->CreateDecryptor(wrongKey, fixedIV)->TransformFinalBlock(fixedCipher, 0, 32); }),
              "CryptographicException");
    EXPECT_EQ(RaisedClass([&] { aes->set_Key(BytesOf("short")); }), "CryptographicException");
    EXPECT_EQ(RaisedClass([&] { aes->set_IV(BytesOf("short")); }), "CryptographicException");
    EXPECT_EQ(RaisedClass([&] { aes->set_BlockSize(256); }), "CryptographicException");
    // A new key size replaces the 32-byte key, so the next get_Key returns one of 16 bytes. Text
    // enciphered under the old key could not be opened with it.
    aes->set_KeySize(128);
    EXPECT_EQ(aes->get_Key()->get_Length(), 16);
    aes->Dispose();
    EXPECT_EQ(RaisedClass([&] { aes->get_Key(); }), "ObjectDisposedException");
}

TEST_F(Cryptography, RandomBytesAreFilled)
{
    Array<uint8_t>* first = Array<uint8_t>::New(32);
    Array<uint8_t>* second = Array<uint8_t>::New(32);
    RandomNumberGenerator* generator = RandomNumberGenerator::Create();
    generator->GetBytes(first);
    generator->GetNonZeroBytes(second);
    // Two arrays of 32 random bytes are equal by chance with odds of 1 in 2^256, so equality would
    // mean that they were not filled.
    EXPECT_NE(Hex(first), Hex(second));
    // Every byte is looked at, since ordinary random data has a zero in roughly one 32-byte array
    // out of eight.
    for (uint8_t byte : *second)
        EXPECT_NE(byte, 0);
    EXPECT_EQ(RaisedClass([&] { generator->GetBytes(nullptr); }), "ArgumentNullException");
}
}

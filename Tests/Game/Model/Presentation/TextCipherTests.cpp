/*
 * Checks that TextCipher enciphers text to Base64 with DES, deciphers it again and refuses bad
 * input. Fixed references pin the format, and round trips cover longer and non-ASCII texts. The
 * two directions fail differently: Encrypt raises an exception, while TryDecrypt returns false
 * with an empty text and logs an error for some causes only. The last test reads the whole log
 * back to make sure no key, vector or text has reached it.
 */
#include "Game/Model/Presentation/TextCipher.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Cryptography/DES.h"
#include "Tests/Platform/Corvane/System/RaisedClass.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace text_cipher_tests
{
using kestrum::test::RaisedClass;

// Passes null on as null, so the tables below can list a missing key or vector next to real ones.
corvane::String* CipherText(const char* utf8)
{
    return utf8 == nullptr ? nullptr : corvane::String::New(utf8);
}

class TextCipherTest : public kestrum::test::GameFixture
{
protected:
    // Every log entry since the test began, joined.
    std::string AllLogged() const
    {
        std::string all;
        for (const auto& entry : m_Log->Entries())
            all += entry.message + "\n";
        return all;
    }
    static std::string Decrypted(const char* sealed, const char* key, const char* vector, bool* ok)
    {
        // Starts as null, so a TryDecrypt that never sets its result shows up as "<null>". The
        // failure tests expect an empty text and would catch that.
        corvane::String* plain = nullptr;
        *ok = TextCipher::TryDecrypt(CipherText(sealed), CipherText(key), CipherText(vector), &plain);
        return plain == nullptr ? "<null>" : plain->ToUtf8();
    }
};

TEST_F(TextCipherTest, TextsEncipherToTheReferenceBase64AndRoundTrip)
{
    // The references were made by the cryptography library's command-line tool.
    EXPECT_EQ(TextCipher::Encrypt(CipherText("Hello, world"), CipherText("12345678"), CipherText("abcdefgh"))->ToUtf8(),
              "MHLnWVsCFb+FHb8pCg72sw==");
    const std::string empty =
        TextCipher::Encrypt(CipherText(""), CipherText("12345678"), CipherText("abcdefgh"))->ToUtf8();
    EXPECT_EQ(empty, "WCm8Y3ZhCYk=") << "one block of padding";
    // Padding is added even when there is nothing to pad: one block of 8 bytes, which Base64
    // writes as 12 characters.
    EXPECT_EQ(empty.size(), 12u);
    EXPECT_EQ(
        TextCipher::Encrypt(CipherText("Hello, world"), CipherText("12345678"), CipherText("abcdefgh1234"))->ToUtf8(),
        "MHLnWVsCFb+FHb8pCg72sw==")
        << "a 12-byte vector works as its first 8 bytes";

    // Covers no bytes at all, several blocks, and characters of two, three and four bytes in
    // UTF-8.
    for (const char* text : {"", "plain ASCII text, longer than a block", "Grüße, Ωmega, 東京 🎉"})
    {
        SCOPED_TRACE(text);
        corvane::String* sealed = TextCipher::Encrypt(CipherText(text), CipherText("8bytekey"), CipherText("vector!!"));
        bool ok = false;
        EXPECT_EQ(Decrypted(sealed->ToUtf8().c_str(), "8bytekey", "vector!!", &ok), text);
        EXPECT_TRUE(ok);
    }
    // Bytes that start with a byte-order mark decipher without it.
    bool ok = false;
    EXPECT_EQ(Decrypted("LzGRjYJ6aqE=", "12345678", "abcdefgh", &ok), "Hi");
    EXPECT_TRUE(ok);
    // A key of eight bytes in UTF-8 but four characters.
    corvane::String* wide = TextCipher::Encrypt(CipherText("x"), CipherText("éééé"), CipherText("abcdefgh"));
    ASSERT_NE(wide, nullptr);
}

// Lengths are counted in UTF-8 bytes: "éééé1" has five characters but nine bytes and is refused
// like the 9-byte key. Weak and semi-weak DES keys have the right length, so they need a check of
// their own; with a weak key, enciphering twice gives the plain text back.
TEST_F(TextCipherTest, BadKeysVectorsAndArgumentsFailEncipheringAndDecipheringReturnsFalseAndEmpty)
{
    const std::string sealed =
        TextCipher::Encrypt(CipherText("secret payload"), CipherText("12345678"), CipherText("abcdefgh"))->ToUtf8();
    const struct
    {
        const char* what;
        const char* key;
        const char* vector;
        const char* raised;
        // Missing arguments make deciphering fail without a log line. The other rows each log one
        // error.
        bool logged;
    } cases[] = {
        {"7-byte key", "1234567", "abcdefgh", "CryptographicException", true},
        {"9-byte key", "123456789", "abcdefgh", "CryptographicException", true},
        {"key of 4 two-byte characters plus one", "éééé1", "abcdefgh", "CryptographicException", true},
        {"7-byte vector", "12345678", "abcdefg", "CryptographicException", true},
        {"weak key", "\x01\x01\x01\x01\x01\x01\x01\x01", "abcdefgh", "CryptographicException", true},
        {"semi-weak key", "\x1f\x01\x1f\x01\x0e\x01\x0e\x01", "abcdefgh", "CryptographicException", true},
        {"no key", nullptr, "abcdefgh", "ArgumentNullException", false},
        {"empty key", "", "abcdefgh", "ArgumentNullException", false},
        {"no vector", "12345678", nullptr, "ArgumentNullException", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(
            RaisedClass([&] { TextCipher::Encrypt(CipherText("text"), CipherText(c.key), CipherText(c.vector)); }),
            c.raised);
        // The log keeps growing over the rows, so only the difference made by this one call is
        // compared.
        const int errorsBefore = ErrorsContaining(TextCipher::kDecryptFailedMessage);
        // Starts as true, so the false below has to come from the call.
        bool ok = true;
        EXPECT_EQ(Decrypted(sealed.c_str(), c.key, c.vector, &ok), "");
        EXPECT_FALSE(ok);
        EXPECT_EQ(ErrorsContaining(TextCipher::kDecryptFailedMessage) - errorsBefore, c.logged ? 1 : 0);
    }
    EXPECT_EQ(RaisedClass([&] { TextCipher::Encrypt(nullptr, CipherText("12345678"), CipherText("abcdefgh")); }),
              "ArgumentNullException");
    bool ok = true;
    EXPECT_EQ(Decrypted(nullptr, "12345678", "abcdefgh", &ok), "");
    EXPECT_FALSE(ok);
    EXPECT_EQ(Decrypted("", "12345678", "abcdefgh", &ok), "");
    EXPECT_FALSE(ok);
}

TEST_F(TextCipherTest, BadCipherTextsFailWithOneLogLineThatCarriesNoSecret)
{
    // Key and vector have eight bytes each and pass the length checks, so only the cipher text can
    // be at fault below.
    const char* key = "k3yS3cr3";
    const char* vector = "v3ct0r!!";
    const char* plain = "the player's token";
    const std::string sealed = TextCipher::Encrypt(CipherText(plain), CipherText(key), CipherText(vector))->ToUtf8();
    const std::string otherKeySealed =
        TextCipher::Encrypt(CipherText(plain), CipherText("0therK3y"), CipherText(vector))->ToUtf8();
    // The plain text has 18 bytes, so the sealed one has 24, or 32 Base64 characters. Swapping the
    // last four, worth 3 bytes, for "AAA=", worth 2, leaves valid Base64 of 23 bytes, which is no
    // whole number of blocks.
    const std::string cut = sealed.substr(0, sealed.size() - 4) + "AAA=";
    // The first text has characters Base64 does not know, and "AAAAAAAA" decodes to 6 bytes, less
    // than one block.
    for (const std::string& bad : {std::string("not base64 at all!"), std::string("AAAAAAAA"), cut, otherKeySealed})
    {
        SCOPED_TRACE(bad);
        bool ok = true;
        const std::string result = Decrypted(bad.c_str(), key, vector, &ok);
        // Another key may give padding that checks out by chance; it never gives the text.
        EXPECT_NE(result, plain);
        if (!ok)
        {
            EXPECT_EQ(result, "");
        }
    }
    // The first three fail whatever the key is. The fourth may get past the padding check by
    // chance, so the count has a lower bound and no exact value.
    EXPECT_GE(ErrorsContaining(TextCipher::kDecryptFailedMessage), 3);
    const std::string logged = AllLogged();
    // The cipher texts are searched for as well: a log line may say that deciphering failed, but
    // not quote what was given to it.
    for (const std::string& secret : {std::string(key), std::string(vector), std::string(plain), sealed, cut})
    {
        SCOPED_TRACE(secret);
        EXPECT_EQ(logged.find(secret), std::string::npos);
    }
}
}

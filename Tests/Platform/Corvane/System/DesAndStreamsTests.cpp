/*
 * Checks DES in CBC mode against a known cipher text, its refusal of unsuitable keys and vectors,
 * and its use under text streams. In the stream test, text flows from a writer through a cipher
 * stream into memory, and a reader on a second cipher stream brings it back. The writer has to be
 * flushed before the cipher's final block is written, because that block ends the cipher text. The
 * last test runs in a process of its own, since it needs a cryptography library that has not yet
 * loaded anything.
 */
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Cryptography/CryptoStream.h"
#include "Platform/Corvane/System/Cryptography/DES.h"
#include "Platform/Corvane/System/Cryptography/SymmetricAlgorithm.h"
#include "Platform/Corvane/System/IO/StreamText.h"
#include "Tests/Platform/Corvane/System/RaisedClass.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <string>

namespace des_streams_tests
{
using corvane::Array;
using kestrum::test::RaisedClass;
namespace crypto = System::Security::Cryptography;

class DesAndStreams : public kestrum::test::CorvaneTest
{
};

// Uses the string's length and not a terminator, so data with zero bytes, such as UTF-16 text,
// arrives whole.
Array<uint8_t>* DesBytesOf(const std::string& bytes)
{
    auto* array = Array<uint8_t>::New(static_cast<int64_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), array->Data());
    return array;
}

std::string DesHex(Array<uint8_t>* bytes)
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

Array<uint8_t>* DesFromHex(const std::string& hex)
{
    std::string bytes;
    // Each step consumes two digits, so "01fe" gives 0x01 and 0xfe.
    for (size_t index = 0; index + 1 < hex.size(); index += 2)
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(index, 2), nullptr, 16)));
    return DesBytesOf(bytes);
}

TEST_F(DesAndStreams, DesCbcMatchesTheReferenceAndRoundTripsWithPkcs7Padding)
{
    crypto::DES* des = crypto::DES::Create();
    // The known cipher text below depends on these two defaults, as the test sets neither of them.
    EXPECT_EQ(des->get_Mode(), static_cast<int32_t>(crypto::CipherMode::CBC));
    EXPECT_EQ(des->get_Padding(), static_cast<int32_t>(crypto::PaddingMode::PKCS7));
    // Enciphered by the command-line tool of the same library, key "12345678", IV "abcdefgh".
    Array<uint8_t>* message = DesBytesOf("Hello, world");
    // PKCS7 fills the 12 message bytes with 4 more, which makes two 8-byte blocks, or 32 hex
    // digits.
    Array<uint8_t>* sealed = des->CreateEncryptor(DesBytesOf("12345678"), DesBytesOf("abcdefgh"))
                                 ->TransformFinalBlock(message, 0, message->get_Length());
    EXPECT_EQ(DesHex(sealed), "3072e7595b0215bf851dbf290a0ef6b3");
    crypto::CryptoTransform* opener = des->CreateDecryptor(DesBytesOf("12345678"), DesBytesOf("abcdefgh"));
    EXPECT_EQ(opener->get_InputBlockSize(), 8);
    EXPECT_EQ(DesHex(opener->TransformFinalBlock(sealed, 0, 16)), DesHex(message));
    // 15 bytes are not a whole number of 8-byte blocks.
    EXPECT_EQ(RaisedClass([&] { opener->TransformFinalBlock(sealed, 0, 15); }), "CryptographicException");

    // A longer IV counts with its first 8 bytes.
    Array<uint8_t>* longIV = des->CreateEncryptor(DesBytesOf("12345678"), DesBytesOf("abcdefghXYZW"))
                                 ->TransformFinalBlock(message, 0, message->get_Length());
    EXPECT_EQ(DesHex(longIV), DesHex(sealed));
    // Generated keys are usable keys.
    EXPECT_EQ(des->get_Key()->get_Length(), 8);
    // CreateEncryptor refuses weak keys, so a generated key must not be one.
    EXPECT_FALSE(crypto::DES::IsWeakKey(des->get_Key()));
    des->Dispose();
    EXPECT_EQ(RaisedClass([&] { des->get_Key(); }), "ObjectDisposedException");
}

TEST_F(DesAndStreams, KeysOfAnotherLengthShortVectorsAndWeakKeysAreRefused)
{
    // The two flags are the answers expected from the key predicates, and count only for keys of 8
    // bytes. DES ignores the lowest bit of each key byte: e1e0e1e0f0f1f0f1 differs from the weak
    // key e0e0e0e0f1f1f1f1 in those bits alone, so it has to be recognised as weak too.
    const struct
    {
        const char* what;
        Array<uint8_t>* key;
        Array<uint8_t>* iv;
        bool weak;
        bool semiWeak;
    } cases[] = {
        {"7-byte key", DesBytesOf("1234567"), DesBytesOf("abcdefgh"), false, false},
        {"9-byte key", DesBytesOf("123456789"), DesBytesOf("abcdefgh"), false, false},
        {"7-byte vector", DesBytesOf("12345678"), DesBytesOf("abcdefg"), false, false},
        {"no vector", DesBytesOf("12345678"), nullptr, false, false},
        {"weak key", DesFromHex("0101010101010101"), DesBytesOf("abcdefgh"), true, false},
        {"weak key with other parity", DesFromHex("e1e0e1e0f0f1f0f1"), DesBytesOf("abcdefgh"), true, false},
        {"weak key 1f..0e", DesFromHex("1f1f1f1f0e0e0e0e"), DesBytesOf("abcdefgh"), true, false},
        {"semi-weak key", DesFromHex("01fe01fe01fe01fe"), DesBytesOf("abcdefgh"), false, true},
        {"semi-weak key e0fe..", DesFromHex("fee0fee0fef1fef1"), DesBytesOf("abcdefgh"), false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new object for each row keeps a refused call from influencing the next row.
        crypto::DES* des = crypto::DES::Create();
        // Both directions have to refuse the pair as soon as the transform is asked for, before
        // any data is passed.
        EXPECT_EQ(RaisedClass([&] { des->CreateEncryptor(c.key, c.iv); }), "CryptographicException");
        EXPECT_EQ(RaisedClass([&] { des->CreateDecryptor(c.key, c.iv); }), "CryptographicException");
        // The predicates are asked about full-length keys only. The rows with a bad vector take
        // part as well and show that an ordinary key is neither weak nor semi-weak.
        if (c.key->get_Length() == 8)
        {
            EXPECT_EQ(crypto::DES::IsWeakKey(c.key), c.weak);
            EXPECT_EQ(crypto::DES::IsSemiWeakKey(c.key), c.semiWeak);
        }
    }
    // DES has 64-bit blocks, so 128 cannot be set.
    EXPECT_EQ(RaisedClass([&] { crypto::DES::Create()->set_BlockSize(128); }), "CryptographicException");
    // The weak-key check also guards the setter, so such a key cannot get in by way of the
    // object's own state.
    EXPECT_EQ(RaisedClass([&] { crypto::DES::Create()->set_Key(DesFromHex("fefefefefefefefe")); }),
              "CryptographicException");
}

TEST_F(DesAndStreams, TextPassesThroughACipherStreamAndBackWithTheByteOrderMarkHonoured)
{
    crypto::DES* des = crypto::DES::Create();
    Array<uint8_t>* key = DesBytesOf("k3y-8byt");
    Array<uint8_t>* iv = DesBytesOf("iv-8byte");
    auto* memory = System::IO::MemoryStream::New();
    // In write mode, bytes written to this stream are enciphered and passed on to memory.
    auto* sealing = crypto::CryptoStream::New(memory, des->CreateEncryptor(key, iv),
                                              static_cast<int32_t>(crypto::CryptoStreamMode::Write));
    auto* writer = System::IO::StreamWriter::New(sealing);
    // The two writes make one cipher text: 8 bytes for the first part, where ü and ß take two
    // each, and 6 for the second, where Ω takes two.
    writer->Write(corvane::String::New("Grüße "));
    writer->Write(corvane::String::New("und Ω"));
    // Hands over whatever the writer still holds. Text that reached the cipher stream after the
    // final block would be too late to be enciphered.
    writer->Flush();
    // Pads the last 6 bytes with 2 more and ends the cipher text. This can happen only once, so a
    // second call raises.
    sealing->FlushFinalBlock();
    EXPECT_EQ(RaisedClass([&] { sealing->FlushFinalBlock(); }), "NotSupportedException");
    Array<uint8_t>* sealed = memory->ToArray();
    // The final block is already written at this point, so Close must not try to write it again;
    // an exception here would fail the test.
    writer->Close();
    EXPECT_TRUE(memory->IsClosed()) << "closing the writer closes the streams under it";
    // "Grüße und Ω" is 14 UTF-8 bytes, no mark: two blocks.
    EXPECT_EQ(sealed->get_Length(), 16);

    // In read mode the direction turns round: the reader pulls from this stream, which pulls
    // cipher text from memory and deciphers it.
    auto* opening = crypto::CryptoStream::New(System::IO::MemoryStream::New(sealed), des->CreateDecryptor(key, iv),
                                              static_cast<int32_t>(crypto::CryptoStreamMode::Read));
    EXPECT_EQ(System::IO::StreamReader::New(opening)->ReadToEnd()->ToUtf8(), "Grüße und Ω");

    // A text that starts with a byte-order mark reads without it.
    Array<uint8_t>* marked = DesBytesOf("\xEF\xBB\xBFHi");
    // The 5 bytes are the three of the UTF-8 mark and the two letters.
    Array<uint8_t>* sealedMarked = des->CreateEncryptor(key, iv)->TransformFinalBlock(marked, 0, 5);
    // The mark is hidden inside the cipher text, so the reader has to look for it in the
    // deciphered bytes.
    auto* markedReader = System::IO::StreamReader::New(
        crypto::CryptoStream::New(System::IO::MemoryStream::New(sealedMarked), des->CreateDecryptor(key, iv),
                                  static_cast<int32_t>(crypto::CryptoStreamMode::Read)));
    EXPECT_EQ(markedReader->ReadToEnd()->ToUtf8(), "Hi");
    // The explicit length of 6 is needed because the text contains zero bytes, at which a plain C
    // string would end. FF FE marks little-endian UTF-16, and each letter follows as two bytes,
    // low byte first.
    Array<uint8_t>* wide = DesBytesOf(std::string("\xFF\xFEO\0K\0", 6));
    EXPECT_EQ(System::IO::StreamReader::New(System::IO::MemoryStream::New(wide))->ReadToEnd()->ToUtf8(), "OK");

    // A cut cipher text fails on the first read.
    auto* cut =
        crypto::CryptoStream::New(System::IO::MemoryStream::New(DesBytesOf("1234567")), des->CreateDecryptor(key, iv),
                                  static_cast<int32_t>(crypto::CryptoStreamMode::Read));
    // Seven bytes are less than one block. Making the streams raises nothing; the error appears
    // when the reader asks for data.
    EXPECT_EQ(RaisedClass([&] { System::IO::StreamReader::New(cut)->ReadToEnd(); }), "CryptographicException");
    // The mode is fixed when the stream is made, so one opened for reading refuses to write.
    EXPECT_EQ(RaisedClass([&] { cut->Write(sealed, 0, 1); }), "NotSupportedException");
}
}

namespace des_streams_tests
{
// GoogleTest runs suites whose names end in DeathTest before the others, so the ending has an
// effect.
class DesAndStreamsDeathTest : public kestrum::test::CorvaneTest
{
};

TEST_F(DesAndStreamsDeathTest, WithoutTheLegacyProviderDesFailsWithACryptographicErrorAndNeverFallsBack)
{
    // A fresh process whose cryptography library finds no provider modules: the first use of DES
    // loads nothing and every transform raises.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style starts the test program afresh for the child, so setenv takes effect
    // before the library's first use there. The child reports through its exit code: 0 only if the
    // transform raised a CryptographicException whose message names the legacy provider. If
    // nothing is raised, the string stays empty and the code is 1.
    EXPECT_EXIT(
        {
            setenv("OPENSSL_MODULES", "/nonexistent-provider-folder", 1);
            crypto::DES* des = crypto::DES::Create();
            Array<uint8_t>* message = DesBytesOf("Hello, world");
            std::string raised;
            try
            {
                // Making the transform and running it share one try block, so the error may come
                // from either step.
                des->CreateEncryptor(DesBytesOf("12345678"), DesBytesOf("abcdefgh"))
                    ->TransformFinalBlock(message, 0, message->get_Length());
            }
            catch (const corvane::ScriptThrow& thrown)
            {
                raised = thrown.GetException()->GetClass().GetName();
                const std::string text = thrown.GetException()->get_Message()->ToUtf8();
                // The added words make the comparison below fail, so the right class with an
                // unhelpful message also counts as a failure.
                if (text.find("legacy provider") == std::string::npos)
                    raised += " without the provider named";
            }
            std::exit(raised == "CryptographicException" ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
}

/*
 * Checks the conversion of text to bytes and back in UTF-8, UTF-16 and ASCII, and of bytes to
 * Base64 and back. Text is compared as UTF-16 units and bytes as strings with a length, so
 * replacement characters, surrogates and zero bytes can all be seen. Malformed bytes and unpaired
 * surrogates are replaced without an error, while malformed Base64 and bad arguments raise one.
 */
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Convert.h"
#include "Platform/Corvane/System/Encoding.h"
#include "Tests/Platform/Corvane/System/RaisedClass.h"
#include "Tests/Support/CorvaneTestSupport.h"

namespace
{
using namespace corvane;
using kestrum::test::CorvaneTest;
using kestrum::test::RaisedClass;
using System::Convert;
using System::Text::Encoding;

class Encodings : public CorvaneTest
{
};

Array<uint8_t>* BytesOf(const std::string& bytes)
{
    auto* array = Array<uint8_t>::New(static_cast<int64_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), array->Data());
    return array;
}

std::string Bytes(Array<uint8_t>* array)
{
    // Goes by the array's length, so zero bytes, as in UTF-16 output, remain in the result.
    return std::string(array->Data(), array->Data() + array->GetLength());
}

std::u16string Units(String* text)
{
    return std::u16string(text->GetChars(), static_cast<size_t>(text->GetLength()));
}

TEST_F(Encodings, Utf8DecodesEachMaximalInvalidSequenceToOneReplacement)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        std::u16string text;
    };
    // A cut sequence whose bytes were valid so far counts once, so E2 82 gives one replacement.
    // Bytes that can never belong together count singly: A0 may not follow ED, so ED, A0 and 80
    // give three replacements, and F4 90 80 80 gives four.
    const Case cases[] = {
        {"ascii and multi-byte", "a\xC3\xA9\xE2\x82\xAC", u"a\u00E9\u20AC"},
        {"four bytes", "\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
        {"cut three-byte sequence is one", "ab\xE2\x82", u"ab\xFFFD"},
        {"cut sequence before ascii", "\xE2\x82z", u"\xFFFDz"},
        {"overlong lead bytes", "\xC0\xAF", u"\xFFFD\xFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},
        {"stray continuation", "\x80", u"\xFFFD"},
        {"cut four-byte sequence", "\xF0\x9F\x98", u"\xFFFD"},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        EXPECT_EQ(Units(Encoding::get_UTF8()->GetString(BytesOf(item.bytes))), item.text);
    }
}

TEST_F(Encodings, EncodeEachForm)
{
    // Four units but three characters: A, é and a surrogate pair. In UTF-8 they take 1, 2 and 4
    // bytes, which is the count of 7 below.
    String* text = String::NewUtf16(u"A\u00E9\xD83D\xDE00", 4);
    EXPECT_EQ(Bytes(Encoding::get_UTF8()->GetBytes(text)), "A\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_EQ(Encoding::get_UTF8()->GetByteCount(text), 7);
    // The low byte comes first, so D83D becomes 3D D8. The length of 8 is given because the
    // expected bytes contain zeros.
    EXPECT_EQ(Bytes(Encoding::get_Unicode()->GetBytes(text)), std::string("A\0\xE9\0\x3D\xD8\x00\xDE", 8));
    // The surrogate pair gives one question mark and not two, as it stands for one character.
    EXPECT_EQ(Bytes(Encoding::get_ASCII()->GetBytes(text)), "A??");
    // An unpaired surrogate cannot be encoded and is replaced.
    String* lone = String::NewUtf16(u"\xD800x", 2);
    EXPECT_EQ(Bytes(Encoding::get_UTF8()->GetBytes(lone)), "\xEF\xBF\xBDx");
    // Five bytes make two full units and a rest: 0041 is A, the high surrogate D800 has no
    // partner, and the odd last byte is half a unit. The last two become one replacement each.
    EXPECT_EQ(Units(Encoding::get_Unicode()->GetString(BytesOf(std::string("A\0\x00\xD8\x42", 5)))), u"A\xFFFD\xFFFD");
    // Decoding ASCII replaces a byte above 7F with a question mark, not with U+FFFD as the other
    // two encodings do.
    EXPECT_EQ(Units(Encoding::get_ASCII()->GetString(BytesOf("a\xFF"))), u"a?");
    for (Encoding* encoding : {Encoding::get_UTF8(), Encoding::get_Unicode(), Encoding::get_ASCII()})
        EXPECT_EQ(Units(encoding->GetString(encoding->GetBytes(String::New("round trip")))), u"round trip");
}

TEST_F(Encodings, ArgumentsAreChecked)
{
    Array<uint8_t>* bytes = BytesOf("abc");
    // Index 2 plus count 2 reaches 4, beyond the 3 bytes.
    EXPECT_EQ(RaisedClass([&] { Encoding::get_UTF8()->GetString(bytes, 2, 2); }), "ArgumentOutOfRangeException");
    EXPECT_EQ(RaisedClass([&] { Encoding::get_UTF8()->GetString(bytes, -1, 1); }), "ArgumentOutOfRangeException");
    EXPECT_EQ(RaisedClass([&] { Encoding::get_UTF8()->GetBytes(nullptr); }), "ArgumentNullException");
    EXPECT_EQ(Units(Encoding::get_UTF8()->GetString(bytes, 1, 2)), u"bc");
}

TEST_F(Encodings, Base64RoundTripsAndRefusesBadText)
{
    // Three bytes make four characters, so one byte left over needs two padding signs and two
    // bytes need one.
    const std::pair<std::string, const char*> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {"\xFF\xFE", "//4="},
    };
    for (const auto& [bytes, text] : vectors)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(Convert::ToBase64String(BytesOf(bytes))->ToUtf8(), text);
        EXPECT_EQ(Bytes(Convert::FromBase64String(String::New(text))), bytes);
    }
    // White space between, before and after the characters is skipped.
    EXPECT_EQ(Bytes(Convert::FromBase64String(String::New(" Zm9v\r\nYmFy\t"))), "foobar");
    EXPECT_EQ(Convert::ToBase64String(BytesOf("foobar"), 3, 3)->ToUtf8(), "YmFy");
    // Covers a length that is no multiple of four, too much padding, padding inside a group, a
    // foreign character, padding alone, and data after padding.
    for (const char* bad : {"Zg=", "Zm9", "Zg===", "Z=g=", "Zm9v!", "====", "Zg==Zg=="})
    {
        SCOPED_TRACE(bad);
        EXPECT_EQ(RaisedClass([&] { Convert::FromBase64String(String::New(bad)); }), "FormatException");
    }
    EXPECT_EQ(RaisedClass([] { Convert::FromBase64String(nullptr); }), "ArgumentNullException");
    EXPECT_EQ(RaisedClass([] { Convert::ToBase64String(BytesOf("ab"), 1, 2); }), "ArgumentOutOfRangeException");
}

TEST_F(Encodings, HugeBase64TextIsRefusedBeforeAnythingIsMade)
{
    // Ten million characters with one bad one at the end: checked in full, then refused.
    std::string text(10000000, 'A');
    // The length is still a multiple of four, so only the last character makes the text invalid.
    text.back() = '*';
    EXPECT_EQ(RaisedClass([&] { Convert::FromBase64String(String::New(text.c_str())); }), "FormatException");
}
}

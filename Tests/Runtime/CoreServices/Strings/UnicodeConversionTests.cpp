/*
 * Runs tables of inputs through the conversions between UTF-8 and UTF-16 and through the legality
 * check for a single UTF-8 sequence. ConvertUTF8toUTF16 answers for a whole text with a flag and a
 * unit count, while Utf8ToUtf16 and ConvertUTF16ToUTF8 move the caller's source and target
 * pointers, so the tests also check where these stop. The cases keep apart input that ends too
 * early, input that is malformed and a target that is full.
 */
#include "Runtime/CoreServices/Strings/UnicodeConversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct ConversionCase
{
    const char* name;
    std::string utf8;
    bool ok;
    // Empty for rejected text, even when a valid part comes first, as the a in "a\x80z".
    std::vector<uint16_t> units;
};

// The text with an embedded zero is built with an explicit length, since a plain literal would end
// at the zero. The literal after F4 is split because a hex escape takes every hex digit that
// follows, and A is one.
TEST(UnicodeConversion, ConvertUTF8toUTF16)
{
    // A text that breaks off inside its last sequence succeeds and keeps what came before:
    // "ab\xE2\x82" gives two units. "\xC3(" has enough bytes but the wrong second one, so the
    // whole text fails and the count is 0.
    const ConversionCase cases[] = {
        {"empty", "", true, {}},
        {"ascii", "Tap", true, {'T', 'a', 'p'}},
        {"embedded zero", std::string("a\0b", 3), true, {'a', 0, 'b'}},
        {"two bytes", "\xC3\xA9", true, {0xE9}},
        {"three bytes", "\xE2\x82\xAC", true, {0x20AC}},
        {"largest single unit", "\xEF\xBF\xBF", true, {0xFFFF}},
        {"above U+FFFF is one replacement unit", "\xF0\x9F\x98\x80", true, {0xFFFD}},
        {"U+10FFFF", "\xF4\x8F\xBF\xBF", true, {0xFFFD}},
        {"ends inside a sequence", "ab\xE2\x82", true, {'a', 'b'}},
        {"ends on a lone lead byte", "a\xC3", true, {'a'}},
        {"ends on a byte no sequence starts with", "a\xFF", true, {'a'}},
        {"stray continuation byte", "a\x80z", false, {}},
        {"overlong two bytes", "\xC0\xAF", false, {}},
        {"overlong three bytes", "\xE0\x80\xAF", false, {}},
        {"overlong four bytes", "\xF0\x80\x80\xAF", false, {}},
        {"encoded surrogate", "\xED\xA0\x80", false, {}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false, {}},
        {"lead byte above F4", "\xF5\x80\x80\x80", false, {}},
        {"five-byte form", "\xF8\x88\x80\x80\x80", false, {}},
        {"missing continuation", "\xC3(", false, {}},
        {"ASCII after ED where a continuation belongs", "\xEDg\xBA", false, {}},
        {"ASCII after F4 where a continuation belongs",
         "\xF4"
         "A\x80\x80",
         false,
         {}},
    };
    for (const ConversionCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // No sequence gives more units than it has bytes, so one unit per byte is enough; the
        // extra one keeps the buffer from being empty for empty text. The fill value and the odd
        // start of count show up if the call fails to write them.
        std::vector<uint16_t> output(c.utf8.size() + 1, 0xBEEF);
        size_t count = 12345;
        EXPECT_EQ(ConvertUTF8toUTF16(c.utf8.data(), c.utf8.size(), output.data(), count), c.ok);
        EXPECT_EQ(count, c.units.size());
        output.resize(count);
        EXPECT_EQ(output, c.units);
    }
}

TEST(UnicodeConversion, Utf8ToUtf16StopsAtTheLeadByteOfAnUnfinishedOrIllegalSequence)
{
    struct Case
    {
        std::string utf8;
        bool lenient;
        Utf8ConversionResult result;
        size_t consumed;
        size_t written;
    };
    // Bytes consumed and units written are counted apart. In the third case x and the two-byte
    // sequence take 3 bytes and give 2 units; the encoded surrogate behind them then stops the
    // conversion, even with lenient set, and y is not reached.
    const Case cases[] = {
        {"abc", false, kUtf8ConversionOK, 3, 3},
        {"ab\xF0\x9F\x98", true, kUtf8ConversionSourceExhausted, 2, 2},
        {"x\xC3\xA9\xED\xA0\x80y", true, kUtf8ConversionSourceIllegal, 3, 2},
        {"\xF0\x9F\x98\x80", false, kUtf8ConversionOK, 4, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.utf8);
        // Utf8ToUtf16 is given no end for its target, so the buffer must hold the largest possible
        // result, one unit per byte.
        std::vector<uint16_t> output(c.utf8.size());
        const uint8_t* source = reinterpret_cast<const uint8_t*>(c.utf8.data());
        uint16_t* target = output.data();
        EXPECT_EQ(Utf8ToUtf16(&source, source + c.utf8.size(), &target, c.lenient), c.result);
        EXPECT_EQ(static_cast<size_t>(source - reinterpret_cast<const uint8_t*>(c.utf8.data())), c.consumed);
        EXPECT_EQ(static_cast<size_t>(target - output.data()), c.written);
    }
}

TEST(UnicodeConversion, IsLegalUtf8Sequence)
{
    struct Case
    {
        const char* bytes;
        int length;
        bool legal;
    };
    // Many cases sit on either side of a limit that the lead byte sets for the second byte: at
    // least A0 after E0 and 90 after F0, which shuts out overlong forms, at most 9F after ED,
    // which shuts out surrogates, and at most 8F after F4, which ends the range at U+10FFFF.
    const Case cases[] = {
        {"A", 1, true},
        {"\x7F", 1, true},
        {"\x80", 1, false},
        {"\xC1", 1, false},
        {"\xC2\x80", 2, true},
        {"\xC2\xC0", 2, false},
        {"\xC2\x7F", 2, false},
        {"\xE0\xA0\x80", 3, true},
        {"\xE0\x9F\x80", 3, false},
        {"\xED\x9F\xBF", 3, true},
        {"\xED\xA0\x80", 3, false},
        {"\xE1\x80\xC0", 3, false},
        {"\xF0\x90\x80\x80", 4, true},
        {"\xF0\x8F\x80\x80", 4, false},
        {"\xF4\x8F\xBF\xBF", 4, true},
        {"\xF4\x90\x80\x80", 4, false},
        {"\xF5\x80\x80\x80", 4, false},
        {"\xF8\x80\x80\x80\x80", 5, false},
        {"\xED\x7F\x80", 3, false},
        {"\xF4\x7F\x80\x80", 4, false},
        {"A\x80", 2, false},
        {"\xC1\xBF", 2, false},
        {"", 0, false},
        // The length must be the one the lead byte announces.
        {"\xE0\xA0", 2, false},
        {"\xC2", 1, false},
        {"\xF0\x90\x80", 3, false},
        {"\xC2\x80\x80", 3, false},
    };
    for (const Case& c : cases)
    {
        // Many of these bytes are not valid UTF-8, so they are printed in escaped form to keep the
        // trace readable.
        SCOPED_TRACE(::testing::PrintToString(std::string(c.bytes)));
        EXPECT_EQ(IsLegalUtf8Sequence(reinterpret_cast<const uint8_t*>(c.bytes), c.length), c.legal);
    }
}
}

namespace
{
struct Utf16Case
{
    const char* name;
    std::vector<uint16_t> units;
    // Decides what a lone surrogate does: strict conversion stops in front of it, lenient
    // conversion writes it as a three-byte sequence of its own, so 0xD83D becomes ED A0 BD.
    bool lenient;
    size_t targetSize;
    Utf16ConversionResult result;
    std::string utf8;
    // How far the source pointer has moved; after a stop it points at the unit that could not be
    // converted.
    size_t unitsRead;
};

TEST(UnicodeConversion, ConvertUTF16ToUTF8)
{
    // The pair 0xD83D, 0xDE00 stands for 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which takes
    // four bytes. A sequence that does not fit is not begun: in a target of 3 bytes, a leaves 2,
    // too few for the three of 0x20AC, so the result is "a" with one unit read.
    const Utf16Case cases[] = {
        {"empty", {}, false, 8, kUtf16ConversionOK, "", 0},
        {"ascii and two bytes", {'a', 0xE9}, false, 8, kUtf16ConversionOK, "a\xC3\xA9", 2},
        {"three bytes", {0x20AC}, false, 8, kUtf16ConversionOK, "\xE2\x82\xAC", 1},
        {"surrogate pair", {0xD83D, 0xDE00}, false, 8, kUtf16ConversionOK, "\xF0\x9F\x98\x80", 2},
        {"lone high, strict", {'a', 0xD83D, 'b'}, false, 8, kUtf16ConversionSourceIllegal, "a", 1},
        {"lone low, strict", {0xDE00}, false, 8, kUtf16ConversionSourceIllegal, "", 0},
        {"lone high, lenient",
         {'a', 0xD83D, 'b'},
         true,
         8,
         kUtf16ConversionOK,
         "a\xED\xA0\xBD"
         "b",
         3},
        {"lone high at the end, lenient", {0xD83D}, true, 8, kUtf16ConversionOK, "\xED\xA0\xBD", 1},
        {"lone low, lenient", {0xDE00}, true, 8, kUtf16ConversionOK, "\xED\xB8\x80", 1},
        {"target full before a sequence", {'a', 0x20AC}, false, 3, kUtf16ConversionTargetExhausted, "a", 1},
        {"target full before a pair", {0xD83D, 0xDE00}, false, 3, kUtf16ConversionTargetExhausted, "", 0},
    };
    for (const Utf16Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        std::vector<uint8_t> target(item.targetSize, 0xAA);
        const uint16_t* source = item.units.data();
        uint8_t* out = target.data();
        EXPECT_EQ(ConvertUTF16ToUTF8(&source, item.units.data() + item.units.size(), &out,
                                     target.data() + target.size(), item.lenient),
                  item.result);
        // Only the bytes up to the moved target pointer belong to the result; the rest of the
        // buffer still holds the fill value.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(target.data()), static_cast<size_t>(out - target.data())),
                  item.utf8);
        EXPECT_EQ(static_cast<size_t>(source - item.units.data()), item.unitsRead);
    }
}
}

/*
 * Pins down the prefix code that StringCompressor uses for text in a BitStream: a 32-bit count of
 * coded bits, then one code per byte. The tests look at the code lengths, at texts written and
 * read back, at the exact bits of one short text and at damaged input. Encoding cuts a text that
 * is too long, while decoding refuses one and leaves both the stream and the output string as they
 * were.
 */
#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/StringCompressor.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using raknet::BitStream;
using raknet::StringCompressor;

// The bits written so far as a string of 0 and 1, first bit first.
std::string CompressedBits(const BitStream& stream)
{
    std::string bits;
    // Bit i lies in byte i / 8, counted from the top: bit 10 is in byte 1, shifted down by 5.
    for (size_t i = 0; i < stream.GetWrittenBits(); ++i)
        bits += (stream.GetData()[i / 8] >> (7 - i % 8)) & 1 ? '1' : '0';
    return bits;
}

// All 256 byte values in order. It starts with a zero byte, so the text has to be handled by its
// length and not by a terminator.
std::string EveryByte()
{
    std::string text;
    // The counter is an int because an 8-bit one would wrap at 255 and never reach 256.
    for (int byte = 0; byte < 256; ++byte)
        text += static_cast<char>(byte);
    return text;
}

TEST(StringCompressorTest, TheCodeIsCompleteAndFavoursCommonCharacters)
{
    // Kraft's sum of a complete prefix code is exactly 1: every bit sequence decodes.
    double kraft = 0;
    for (int byte = 0; byte < 256; ++byte)
    {
        const int length = StringCompressor::CodeLength(static_cast<uint8_t>(byte));
        ASSERT_GT(length, 0);
        ASSERT_LE(length, 31) << "byte " << byte;
        // Every term is a power of two no smaller than 2^-31, so the double adds them without
        // rounding and the comparison with 1 is exact.
        kraft += 1.0 / static_cast<double>(1ull << length);
    }
    EXPECT_DOUBLE_EQ(kraft, 1.0);
    EXPECT_LT(StringCompressor::CodeLength(' '), StringCompressor::CodeLength('e'));
    EXPECT_LT(StringCompressor::CodeLength('e'), StringCompressor::CodeLength('q'));
    EXPECT_LT(StringCompressor::CodeLength('q'), StringCompressor::CodeLength('\x01'));
}

TEST(StringCompressorTest, TextsGoThroughWholeAndLongOnesAreCut)
{
    struct Case
    {
        const char* name;
        std::string text;
        size_t maxCharacters;
        std::string arrives;
    };
    // Limits count bytes, not letters: the two-byte and three-byte characters of the utf-8 row use
    // up two and three. A caller may lower the limit, as 3 does for "abcdef", but a higher one is
    // held to 4095.
    const Case cases[] = {
        {"empty", "", 4095, ""},
        {"english", "Hello, world: 42 taps!", 4095, "Hello, world: 42 taps!"},
        {"every byte value", EveryByte(), 4095, EveryByte()},
        {"utf-8", "caf\xc3\xa9 \xe2\x82\xac", 4095, "caf\xc3\xa9 \xe2\x82\xac"},
        {"longer than the limit", std::string(5000, 'x'), 4095, std::string(4095, 'x')},
        {"cut by the caller", "abcdef", 3, "abc"},
        {"a caller's limit past the stream's", std::string(5000, 'y'), 10000, std::string(4095, 'y')},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BitStream stream;
        StringCompressor::EncodeString(c.text, c.maxCharacters, stream);
        // Written straight after the text, usually in the middle of a byte, to show that the codes
        // are not padded to a byte boundary.
        stream.Write(static_cast<uint8_t>(0x5A));
        uint32_t codedBits = 0;
        // Adds up the codes of the text that arrives and not of the one passed in, so characters
        // beyond the limit may not leave bits in the stream.
        for (char character : c.arrives)
            codedBits += static_cast<uint32_t>(StringCompressor::CodeLength(static_cast<uint8_t>(character)));
        EXPECT_EQ(stream.GetWrittenBits(), 32 + codedBits + 8) << "a 32-bit count, the codes, nothing else";

        // Starts with old content, which decoding has to replace even when the text that arrives
        // is empty.
        std::string read = "stale";
        ASSERT_TRUE(StringCompressor::DecodeString(read, StringCompressor::kMaxStringLength, stream));
        EXPECT_EQ(read, c.arrives);
        uint8_t after = 0;
        ASSERT_TRUE(stream.Read(after));
        EXPECT_EQ(after, 0x5A) << "the next field starts right after the text";
    }
}

TEST(StringCompressorTest, TheWireFormOfAShortTextStaysFixed)
{
    // Both ends build the code from the same table: a change to it breaks every older peer.
    BitStream stream;
    StringCompressor::EncodeString("e a", 4095, stream);
    const std::string bits = CompressedBits(stream);
    ASSERT_GE(bits.size(), 32u);
    const uint32_t count = static_cast<uint32_t>(std::stoul(bits.substr(0, 32), nullptr, 2));
    // The count is in bits and not in characters: "e a" takes 4 + 3 + 4 = 11.
    EXPECT_EQ(count, bits.size() - 32);
    // A space has the shortest code; codes of one length count up in byte order, 'a' before 'e'.
    EXPECT_EQ(bits.substr(32), "0011"
                               "000"
                               "0010");
}

TEST(StringCompressorTest, MalformedTextsAreRefusedWithoutMovingTheStream)
{
    // Codes of an 'e' each, the count written by hand so that it can lie.
    BitStream eCode;
    // Takes the code of 'e' out of a real encoding. With a single character the count equals the
    // length of its code, so eBits becomes 4 and eValue 3, which is 0011.
    StringCompressor::EncodeString("e", 4095, eCode);
    uint32_t eBits = 0;
    eCode.ReadBits(eBits, 32);
    uint32_t eValue = 0;
    eCode.ReadBits(eValue, static_cast<int>(eBits));

    struct Case
    {
        const char* name;
        uint32_t count;
        size_t codes;
        size_t maxCharacters;
        int language;
    };
    // Each row breaks one rule. The first claims 160 bits where 40 follow; the third claims 11 of
    // 12 bits, so the count fits but ends inside the last code. The rows with 4096 and 5
    // characters are well formed and fail only by their limits, and the last only by its language.
    const Case cases[] = {
        {"a count past the stream", 40 * eBits, 10, 4095, 0},
        {"a huge count", 0xFFFFFFFFu, 10, 4095, 0},
        {"a code cut off mid-character", 3 * eBits - 1, 3, 4095, 0},
        {"more characters than the buffer holds", 4096 * eBits, 4096, 4095, 0},
        {"more characters than the caller takes", 5 * eBits, 5, 4, 0},
        {"an unknown language", 2 * eBits, 2, 4095, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BitStream stream;
        stream.Write(c.count);
        for (size_t i = 0; i < c.codes; ++i)
            stream.WriteBits(eValue, static_cast<int>(eBits));
        // A known value shows that characters decoded before the error are not left in the
        // caller's string.
        std::string text = "kept";
        EXPECT_FALSE(StringCompressor::DecodeString(text, c.maxCharacters, stream, c.language));
        EXPECT_EQ(text, "kept");
        EXPECT_EQ(stream.GetReadPosition(), 0u) << "a refused text consumes nothing";
    }

    BitStream tooShortForTheCount;
    // One bit less than the count itself needs.
    tooShortForTheCount.WriteBits(0, 31);
    std::string text = "kept";
    EXPECT_FALSE(StringCompressor::DecodeString(text, 4095, tooShortForTheCount));
    EXPECT_EQ(tooShortForTheCount.GetReadPosition(), 0u);
}
}

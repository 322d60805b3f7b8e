#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace raknet
{
class BitStream;

// Text on the wire: a 32-bit count of the coded bits, then the text's bytes in a fixed Huffman
// code tuned for English text (every byte value has a code, so any text goes through). Both ends
// build the same code from one frequency table, so nothing of the code travels.
class StringCompressor
{
public:
    // The longest text a stream carries, in characters; longer text is cut when written.
    static constexpr size_t kMaxStringLength = 4095;
    // Decoding fills a buffer of this size, terminator included.
    static constexpr size_t kDecodeBufferSize = kMaxStringLength + 1;
    // The only code table there is.
    static constexpr int kDefaultLanguage = 0;

    // Writes at most maxCharacters (and never more than kMaxStringLength) characters of the text.
    static void EncodeString(const std::string& text, size_t maxCharacters, BitStream& stream,
                             int language = kDefaultLanguage);
    // Refuses, leaving the text and the read position alone, a bit count that runs past the
    // stream, a code cut off mid-character, more than maxCharacters (at most kMaxStringLength)
    // characters, and an unknown language.
    static bool DecodeString(std::string& text, size_t maxCharacters, BitStream& stream,
                             int language = kDefaultLanguage);

    // The length in bits of one byte's code (for tests of the table's shape).
    static int CodeLength(uint8_t byte);
};
}

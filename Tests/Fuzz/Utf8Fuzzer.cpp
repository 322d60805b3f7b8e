// UTF-8 to UTF-16 conversion against a decoder written from the table of well-formed UTF-8 byte
// sequences. Input: one byte giving a sequence length (low two bits + 1) for the legality check of
// the bytes that follow it, then the text converted in both modes.

#include "Runtime/CoreServices/Strings/UnicodeConversion.h"
#include "Tests/Fuzz/FuzzTarget.h"

#include <cstdlib>
#include <string>

using kestrum::fuzz::Bytes;

namespace
{
// Well-formed sequences: 00-7F | C2-DF 80-BF | E0 A0-BF 80-BF | E1-EC 80-BF 80-BF | ED 80-9F 80-BF
// | EE-EF 80-BF 80-BF | F0 90-BF 80-BF 80-BF | F1-F3 80-BF 80-BF 80-BF | F4 80-8F 80-BF 80-BF.
bool ReferenceWellFormed(const uint8_t* bytes, size_t length)
{
    if (length == 0)
        return false;
    const uint8_t lead = bytes[0];
    size_t expected;
    // The range of an ordinary continuation byte; the leads E0, ED, F0 and F4 narrow it for the
    // second byte only.
    uint8_t secondLow = 0x80;
    uint8_t secondHigh = 0xBF;
    if (lead <= 0x7F)
        expected = 1;
    else if (lead >= 0xC2 && lead <= 0xDF)
        expected = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        expected = 3;
        // E0 9F BF would spell U+07FF, which two bytes already hold.
        if (lead == 0xE0)
            secondLow = 0xA0;
        // ED A0 80 would spell U+D800, the first surrogate.
        if (lead == 0xED)
            secondHigh = 0x9F;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        expected = 4;
        // F0 8F BF BF would spell U+FFFF, which fits in three bytes.
        if (lead == 0xF0)
            secondLow = 0x90;
        // F4 90 80 80 would spell U+110000, one past the last code point.
        if (lead == 0xF4)
            secondHigh = 0x8F;
    }
    else
        return false;
    if (length != expected)
        return false;
    for (size_t i = 1; i < length; ++i)
    {
        const uint8_t low = i == 1 ? secondLow : 0x80;
        const uint8_t high = i == 1 ? secondHigh : 0xBF;
        if (bytes[i] < low || bytes[i] > high)
            return false;
    }
    return true;
}

// How many bytes a lead byte claims to follow it (continuation bytes claim none).
size_t ClaimedTrailingBytes(uint8_t lead)
{
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    return lead < 0xFC ? 4 : 5;
}

struct Decoded
{
    Utf8ConversionResult result = kUtf8ConversionOK;
    size_t consumed = 0;
    std::u16string units;
};

// Decodes until the text ends or a sequence fails. On failure the units before it are kept, and
// consumed is the offset where the failing sequence starts.
Decoded ReferenceDecode(const Bytes& text)
{
    Decoded decoded;
    size_t at = 0;
    while (at < text.size())
    {
        const size_t trailing = ClaimedTrailingBytes(text[at]);
        // The bytes left include the lead, so E0 A0 at the end claims 2 with 2 left and is cut
        // short. This test comes before legality: a lone C0 at the end counts as exhausted, not
        // illegal.
        if (trailing >= text.size() - at)
        {
            decoded.result = kUtf8ConversionSourceExhausted;
            break;
        }
        if (!ReferenceWellFormed(&text[at], trailing + 1))
        {
            decoded.result = kUtf8ConversionSourceIllegal;
            break;
        }
        // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
        // trailing bytes. E2 82 AC goes 0x2, 0x82, 0x20AC.
        uint32_t codePoint = trailing == 0 ? text[at] : text[at] & (0x3F >> trailing);
        for (size_t i = 1; i <= trailing; ++i)
            codePoint = (codePoint << 6) | (text[at + i] & 0x3F);
        // A code point above U+FFFF becomes one replacement unit, not a surrogate pair, so each
        // sequence yields exactly one unit.
        decoded.units.push_back(codePoint <= 0xFFFF ? static_cast<char16_t>(codePoint) : u'\xFFFD');
        at += trailing + 1;
    }
    decoded.consumed = at;
    return decoded;
}

void Check(bool condition)
{
    if (!condition)
        abort();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int length = (data[0] & 3) + 1;
    // The legality check reads length bytes, so it runs only when that many follow the selector.
    // The same bytes also begin the text converted below.
    if (size - 1 >= static_cast<size_t>(length))
        Check(IsLegalUtf8Sequence(data + 1, length) == ReferenceWellFormed(data + 1, static_cast<size_t>(length)));

    const Bytes text(data + 1, data + size);
    const Decoded expected = ReferenceDecode(text);
    // Both modes must agree with the one reference result, on ill-formed text too.
    for (const bool lenient : {false, true})
    {
        // A sequence of one or more bytes yields one unit, so the units cannot outnumber the
        // bytes.
        std::u16string output(text.size() + 1, u'\0');
        const uint8_t* source = text.data();
        uint16_t* target = reinterpret_cast<uint16_t*>(output.data());
        const Utf8ConversionResult result = Utf8ToUtf16(&source, text.data() + text.size(), &target, lenient);
        output.resize(static_cast<size_t>(reinterpret_cast<char16_t*>(target) - output.data()));
        Check(result == expected.result);
        Check(static_cast<size_t>(source - text.data()) == expected.consumed);
        Check(output == expected.units);
    }

    std::u16string output(text.size() + 1, u'\0');
    // Starts nonzero so that a failed conversion has to write the 0 expected of it.
    size_t unitCount = 99;
    const bool converted = ConvertUTF8toUTF16(reinterpret_cast<const char*>(text.data()), text.size(),
                                              reinterpret_cast<uint16_t*>(output.data()), unitCount);
    // A text cut short still counts as converted, with the units before the cut; only an illegal
    // sequence fails.
    Check(converted == (expected.result != kUtf8ConversionSourceIllegal));
    Check(unitCount == (converted ? expected.units.size() : 0));
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    // The space after an escape ends it: in "\xA9copyright" the c would be read as another hex
    // digit.
    const std::string texts[] = {
        "plain ASCII text",
        "\x01\xC2\xA9 copyright, \xE2\x82\xAC euro",
        "\x02\xE0\xA0\x80 lowest three-byte, \xED\x9F\xBF below the surrogates",
        "\x03\xF0\x90\x80\x80 beyond the basic plane, \xF4\x8F\xBF\xBF the last code point",
        "\x04\xC0\x80 overlong",
        "\x01\xE0\xA0",
    };
    int index = 0;
    for (const std::string& text : texts)
        seeds.Add("text" + std::to_string(index++), Bytes(text.begin(), text.end()));
}

/*
 * Converts text between UTF-8 and UTF-16, one code point at a time. The two pointer-based
 * converters advance the caller's positions past what was converted and, on a problem, stop at the
 * start of the sequence that failed, so output before it stays complete. Utf8ToUtf16 sizes a
 * sequence with TrailingBytes and checks it with IsLegalUtf8Sequence before decoding. The two
 * wrappers run the converters in lenient mode and turn the end position into a count. A round trip
 * can lose text: a surrogate pair becomes four UTF-8 bytes, but those come back as a single
 * 0xFFFD.
 */
#include "Runtime/CoreServices/Strings/UnicodeConversion.h"

namespace
{
constexpr uint32_t kReplacementCharacter = 0xFFFD;
constexpr uint32_t kSurrogateFirst = 0xD800;
constexpr uint32_t kSurrogateLast = 0xDFFF;

// Bytes that follow a lead byte, by lead byte: 0xC0-0xDF 1, 0xE0-0xEF 2, 0xF0-0xF7 3,
// 0xF8-0xFB 4, 0xFC-0xFF 5 (the last two never form a legal sequence).
int TrailingBytes(uint8_t lead)
{
    // Stray continuation bytes (0x80-0xBF) count as 0 here too; they are then checked as one-byte
    // sequences, which IsLegalUtf8Sequence rejects.
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    if (lead < 0xFC)
        return 4;
    return 5;
}

// What the lead and continuation bytes' marker bits add up to, by number of trailing bytes.
constexpr uint32_t kSequenceOffsets[6] = {0x00000000u, 0x00003080u, 0x000E2080u, 0x03C82080u, 0xFA082080u, 0x82082080u};
}

bool IsLegalUtf8Sequence(const uint8_t* source, int length)
{
    if (length < 1 || length > 4)
        return false;
    // Every continuation byte, the second included, lies in 0x80-0xBF.
    for (int i = length - 1; i >= 1; --i)
    {
        if (source[i] < 0x80 || source[i] > 0xBF)
            return false;
    }
    const uint8_t lead = source[0];
    if (length >= 2)
    {
        // Some lead bytes narrow the second byte's range further.
        const uint8_t second = source[1];
        switch (lead)
        {
        case 0xE0: // no overlong three-byte forms
            if (second < 0xA0)
                return false;
            break;
        case 0xED: // no surrogates
            if (second > 0x9F)
                return false;
            break;
        case 0xF0: // no overlong four-byte forms
            if (second < 0x90)
                return false;
            break;
        case 0xF4: // nothing above U+10FFFF
            if (second > 0x8F)
                return false;
            break;
        default: break;
        }
    }
    // A lone byte is ASCII; a longer sequence starts with a lead byte that announces its length.
    if (lead < 0x80)
        return length == 1;
    // 0xC0 and 0xC1 could only start overlong forms of ASCII, so leads begin at 0xC2. The length
    // must match as well: 0xC3 with length 3 fails, since it announces 2 bytes.
    return lead >= 0xC2 && lead <= 0xF4 && TrailingBytes(lead) + 1 == length;
}

Utf8ConversionResult Utf8ToUtf16(const uint8_t** source, const uint8_t* sourceEnd, uint16_t** target, bool lenient)
{
    const uint8_t* in = *source;
    uint16_t* out = *target;
    Utf8ConversionResult result = kUtf8ConversionOK;
    while (in < sourceEnd)
    {
        const int trailing = TrailingBytes(*in);
        // Must come before the legality check, which reads every byte of the sequence. With 2
        // bytes left and lead 0xE2, trailing is 2, so the sequence is cut and nothing past the end
        // is read.
        if (trailing >= sourceEnd - in)
        {
            result = kUtf8ConversionSourceExhausted;
            break;
        }
        if (!IsLegalUtf8Sequence(in, trailing + 1))
        {
            result = kUtf8ConversionSourceIllegal;
            break;
        }
        uint32_t codePoint = 0;
        for (int i = 0; i <= trailing; ++i)
            codePoint = (codePoint << 6) + in[i];
        // The loop adds whole bytes, marker bits included, and one subtraction removes them all.
        // For C3 A9 the sum is (0xC3 << 6) + 0xA9 = 0x3169, and minus 0x3080 that gives 0xE9.
        codePoint -= kSequenceOffsets[trailing];

        const bool surrogate = codePoint >= kSurrogateFirst && codePoint <= kSurrogateLast;
        if (codePoint < 0x10000 && !surrogate)
        {
            *out++ = static_cast<uint16_t>(codePoint);
        }
        else if (codePoint >= 0x10000 && codePoint <= 0x10FFFF)
        {
            *out++ = static_cast<uint16_t>(kReplacementCharacter);
        }
        else if (lenient)
        {
            *out++ = static_cast<uint16_t>(kReplacementCharacter);
        }
        else
        {
            result = kUtf8ConversionSourceIllegal;
            break;
        }
        in += trailing + 1;
    }
    *source = in;
    *target = out;
    return result;
}

bool ConvertUTF8toUTF16(const char* utf8, size_t byteLength, uint16_t* output, size_t& unitCount)
{
    const uint8_t* source = reinterpret_cast<const uint8_t*>(utf8);
    uint16_t* target = output;
    if (Utf8ToUtf16(&source, source + byteLength, &target, true) == kUtf8ConversionSourceIllegal)
    {
        unitCount = 0;
        return false;
    }
    // Also reached when the input ends inside a sequence: the cut tail is dropped and the units
    // before it count. "a" followed by E2 82 gives 1 unit and true.
    unitCount = static_cast<size_t>(target - output);
    return true;
}

Utf16ConversionResult ConvertUTF16ToUTF8(const uint16_t** source, const uint16_t* sourceEnd, uint8_t** target,
                                         uint8_t* targetEnd, bool lenient)
{
    const uint16_t* in = *source;
    uint8_t* out = *target;
    Utf16ConversionResult result = kUtf16ConversionOK;
    while (in < sourceEnd)
    {
        uint32_t codePoint = *in;
        const uint16_t* next = in + 1;
        const bool high = codePoint >= 0xD800 && codePoint <= 0xDBFF;
        const bool low = codePoint >= 0xDC00 && codePoint <= kSurrogateLast;
        if (high && next < sourceEnd && *next >= 0xDC00 && *next <= kSurrogateLast)
        {
            // Each half carries 10 bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            codePoint = 0x10000 + ((codePoint - kSurrogateFirst) << 10) + (*next - 0xDC00);
            ++next;
        }
        else if ((high || low) && !lenient)
        {
            result = kUtf16ConversionSourceIllegal;
            break;
        }
        const int length = codePoint < 0x80 ? 1 : codePoint < 0x800 ? 2 : codePoint < 0x10000 ? 3 : 4;
        // Checked before any byte is written, so the target never ends in part of a sequence.
        if (targetEnd - out < length)
        {
            result = kUtf16ConversionTargetExhausted;
            break;
        }
        static constexpr uint8_t kLeadMarks[5] = {0, 0x00, 0xC0, 0xE0, 0xF0};
        // Filled from the back, six bits at a time, until what remains fits beside the lead mark.
        // 0x20AC puts AC last, then 82, and the remaining 2 joins 0xE0 as E2.
        for (int i = length - 1; i >= 1; --i)
        {
            out[i] = static_cast<uint8_t>(0x80 | (codePoint & 0x3F));
            codePoint >>= 6;
        }
        out[0] = static_cast<uint8_t>(kLeadMarks[length] | codePoint);
        out += length;
        in = next;
    }
    *source = in;
    *target = out;
    return result;
}

bool ConvertUTF16toUTF8Text(const uint16_t* units, size_t unitCount, char* output, size_t outputSize, size_t& byteCount)
{
    const uint16_t* source = units;
    uint8_t* target = reinterpret_cast<uint8_t*>(output);
    const Utf16ConversionResult result =
        ConvertUTF16ToUTF8(&source, units + unitCount, &target, target + outputSize, true);
    // A full buffer is a fault of the caller's sizing: a cut text is never handed on as finished.
    if (result != kUtf16ConversionOK)
    {
        // Bytes that did fit are still in the output, so callers must go by the result and not by
        // the buffer.
        byteCount = 0;
        return false;
    }
    // No terminating NUL is written; the count alone marks the end of the text.
    byteCount = static_cast<size_t>(target - reinterpret_cast<uint8_t*>(output));
    return true;
}

/*
 * Detects emoji by cutting UTF-16 text into sequences and classifying them mainly by their first
 * character. SequenceLength decides where a sequence ends, IsEmojiSequence judges it, and
 * ShellStringHasEmoji steps from one to the next, so marks and joined characters are not tested on
 * their own.
 */
#include "Classes/Kestrum/StringEmoji.h"

#include <algorithm>
#include <cstdint>

namespace
{
bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Units that extend the character before them into one sequence: combining marks, the enclosing
// keycap and other combining symbols, variation selectors, the zero-width joiner, and skin tones
// (a surrogate pair, handled by the caller).
bool ExtendsSequence(char16_t unit)
{
    return (unit >= 0x0300 && unit <= 0x036F) || (unit >= 0x1AB0 && unit <= 0x1AFF) ||
           (unit >= 0x1DC0 && unit <= 0x1DFF) || (unit >= 0x20D0 && unit <= 0x20FF) ||
           (unit >= 0xFE00 && unit <= 0xFE0F) || (unit >= 0xFE20 && unit <= 0xFE2F) || unit == 0x200D;
}

bool IsSkinToneAt(std::u16string_view text, size_t index)
{
    // U+1F3FB to U+1F3FF: D83C DFFB..DFFF.
    return index + 1 < text.size() && text[index] == 0xD83C && text[index + 1] >= 0xDFFB && text[index + 1] <= 0xDFFF;
}

// The length in units of the sequence starting at the index.
size_t SequenceLength(std::u16string_view text, size_t start)
{
    // The first unit is always taken, whatever it is, so the length is at least 1. The scan in
    // ShellStringHasEmoji relies on this to advance.
    size_t end = start + 1;
    if (IsHighSurrogate(text[start]) && end < text.size() && IsLowSurrogate(text[end]))
        ++end;
    while (end < text.size())
    {
        // Skin tones need their own test because their first unit, D83C, is not among the
        // extending units.
        if (IsSkinToneAt(text, end))
            end += 2;
        else if (text[end] == 0x200D && end + 1 < text.size())
        {
            // A joiner takes the next character into the sequence.
            end += 1;
            // Takes two units for a surrogate pair, otherwise one. For D83D DC68 200D D83D DC69
            // the end moves from 2 past the joiner to 3, then to 5. A joiner that ends the text
            // has nothing to take and is added by the branch below.
            end += IsHighSurrogate(text[end]) && end + 1 < text.size() && IsLowSurrogate(text[end + 1]) ? 2 : 1;
        }
        else if (ExtendsSequence(text[end]))
            ++end;
        else
            break;
    }
    return end - start;
}

// Single characters from the gap between the 26FF and 27C0 bounds tested in IsEmojiSequence, where
// only some units count. The search is linear, so the order is free.
constexpr char16_t kSingleUnitEmoji[] = {0x2702, 0x2705, 0x2708, 0x2709, 0x270A, 0x270B, 0x270C, 0x270D, 0x270F,
                                         0x2712, 0x2714, 0x2716, 0x271D, 0x2721, 0x2728, 0x2733, 0x2734, 0x2744,
                                         0x2747, 0x274C, 0x274E, 0x2753, 0x2754, 0x2755, 0x2757, 0x2763, 0x2764,
                                         0x2795, 0x2796, 0x2797, 0x27A1, 0x27B0, 0x27BF};

bool IsEmojiSequence(std::u16string_view sequence)
{
    // Safe to read because a sequence is never empty.
    const char16_t head = sequence[0];
    if (IsHighSurrogate(head))
    {
        // A high surrogate alone has no code point to test.
        if (sequence.size() < 2)
            return false;
        // For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which lies in the range below.
        const uint32_t codePoint =
            0x10000 + ((static_cast<uint32_t>(head) - 0xD800) << 10) + (static_cast<uint32_t>(sequence[1]) - 0xDC00);
        return codePoint >= 0x1D000 && codePoint <= 0x1F9FF;
    }
    // Accepts a character directly followed by the keycap mark, such as 0031 20E3, and the four
    // hand signs with something after them, such as 270A with a skin tone.
    if (sequence.size() >= 2)
        return sequence[1] == 0x20E3 || (head >= 0x270A && head <= 0x270D);
    return (head >= 0x2100 && head <= 0x26FF) || (head >= 0x27C0 && head <= 0x27FF) ||
           (head >= 0x2900 && head <= 0x297F) || (head >= 0x2B05 && head <= 0x2BFF) ||
           std::find(std::begin(kSingleUnitEmoji), std::end(kSingleUnitEmoji), head) != std::end(kSingleUnitEmoji);
}
}

bool ShellStringHasEmoji(std::u16string_view text)
{
    bool found = false;
    for (size_t start = 0; start < text.size();)
    {
        const size_t length = SequenceLength(text, start);
        // An earlier hit is kept by the "or", and the scan continues to the end of the text. Empty
        // text gives false.
        found = IsEmojiSequence(text.substr(start, length)) || found;
        start += length;
    }
    return found;
}

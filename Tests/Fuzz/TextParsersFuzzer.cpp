// The parsers of texts from outside: numbers, version texts, hexadecimal, colours and path texts.
// Each is checked for what its header promises about any text. Input: one selector byte, then the
// text.

#include "Runtime/CoreServices/Math/ParseColor.h"
#include "Runtime/CoreServices/Utilities/NumberConversion.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/CoreServices/Utilities/StringUtility.h"
#include "Tests/Fuzz/FuzzTarget.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

using kestrum::fuzz::Bytes;

namespace
{
// Turns the first input byte into a choice of one check group and runs the remaining text through
// that group's parsers. The checks hold no table of expected results. They compare a parser with a
// second computation, with its own inverse, or with bounds taken from the input, so they apply to
// any text. A broken rule ends in abort(), which the fuzzing engine reports as a crash on that
// input. The seeds use the same selector-then-text layout, so each group starts from texts meant
// for it.
void Check(bool condition)
{
    if (!condition)
        abort();
}

bool IsSuffix(std::string_view text, std::string_view part)
{
    // The size test must come first: with a longer part the unsigned subtraction would wrap and
    // substr would throw. An empty part counts as a suffix of any text.
    return part.size() <= text.size() && text.substr(text.size() - part.size()) == part;
}

void CheckNumbers(const std::string& text)
{
    // The same as the C library's parse: decimal, saturating.
    errno = 0;
    // strtoll skips leading blanks and clamps, so the seed "  -12345678901234567890" must give the
    // lowest long long, not a wrapped value.
    Check(StringToInt(text.c_str()) == strtoll(text.c_str(), nullptr, 10));

    // Starts at -1 so that a parse that never stores its count fails the range check below.
    int consumed = -1;
    const float value = ParseSimpleFloat(text.c_str(), &consumed);
    Check(consumed >= 0 && static_cast<size_t>(consumed) <= text.size());
    Check(!std::isnan(value));
    if (consumed == 0)
        Check(value == 0.0f);
    // A text that already has a sign is left out, since a second one in front would not negate it.
    if (!text.empty() && text[0] != '+' && text[0] != '-')
    {
        const std::string negated = "-" + text;
        int negatedConsumed = -1;
        Check(ParseSimpleFloat(negated.c_str(), &negatedConsumed) == -value);
        // The sign counts as consumed even when no number follows: if "abc" consumes 0, "-abc"
        // must consume 1.
        Check(negatedConsumed == consumed + 1);
    }
}

void CheckVersion(const std::string& text)
{
    // Every nibble a decimal digit but the release type's, which is one of the known codes.
    const uint32_t version = ParseVersionNumber(text.c_str());
    for (int nibble = 0; nibble < 8; ++nibble)
    {
        const uint32_t digit = version >> (4 * nibble) & 0xF;
        // Nibble 3 is bits 12 to 15 and holds the release type: 0, 2, 4, 6, 8 or 10 pass, while 9
        // fails here but passes in any other nibble.
        if (nibble == 3)
            Check(digit <= 10 && digit % 2 == 0);
        else
            Check(digit <= 9);
    }
    if (text.empty())
        Check(version == 0);
}

void CheckHex(const std::string& text)
{
    const size_t byteCount = text.size() / 2;
    // The extra last byte is a guard against writing past byteCount, and the 0xA5 fill shows
    // whether a refused text touched the output.
    Bytes bytes(byteCount + 1, 0xA5);
    const bool parsed = HexToBytesChecked(text, byteCount, bytes.data());
    Check(bytes[byteCount] == 0xA5);
    // An odd length is refused even if every character is a digit; the empty text must parse, to
    // zero bytes.
    bool allHex = text.size() % 2 == 0;
    for (const char character : text)
        allHex = allHex && isxdigit(static_cast<unsigned char>(character));
    Check(parsed == allHex);
    if (parsed)
    {
        std::string lower = text;
        for (char& character : lower)
            character = static_cast<char>(tolower(static_cast<unsigned char>(character)));
        // Case is lost on the way back: "00ff7Ac3" returns as "00ff7ac3".
        Check(BytesToHexString(bytes.data(), byteCount) == lower);
    }
    else
    {
        // Refusal must be all or nothing: "0g" may not leave its first digit behind in the output.
        for (size_t i = 0; i < byteCount; ++i)
            Check(bytes[i] == 0xA5);
    }
}

void CheckColor(const std::string& text)
{
    ColorRGBA32 color;
    // A refused text must still set the colour, to opaque white; an accepted one may give any
    // colour.
    if (!ParseColor(text, color))
        Check(color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255);
}

void CheckPaths(const std::string& text)
{
    // One input supplies both arguments: "/a//b/c.d/e" has 11 characters and splits into "/a//b"
    // and "/c.d/e". Both views point into text, which must stay unchanged while they are used.
    const size_t half = text.size() / 2;
    const std::string_view a(text.data(), half);
    const std::string_view b(text.data() + half, text.size() - half);

    const std::string joined = AppendPathName(a, b);
    // Joining may add at most one separator.
    Check(joined.size() <= a.size() + b.size() + 1);
    const std::string last = GetLastPathNameComponent(text);
    Check(last.find('/') == std::string::npos && IsSuffix(text, last));
    const std::string extension = GetPathExtension(text);
    Check(extension.find('/') == std::string::npos && IsSuffix(text, extension));
    const std::string parent = GetParentFolder(text);
    Check(parent.size() <= text.size() && text.compare(0, parent.size(), parent) == 0);
    const std::string trimmed = DeletePathNameExtension(text);
    Check(trimmed.size() <= text.size() && text.compare(0, trimmed.size(), trimmed) == 0);
    Check(IsSuffix(text, StripFirstPathComponent(text)));
    Check(IsSuffix(text, StripLeadingSlash(text)));
    std::string converted = text;
    ConvertBackslashes(converted);
    Check(converted.find('\\') == std::string::npos && converted.size() == text.size());
    for (const PrefixPosition position : {PrefixPosition::kAnywhere, PrefixPosition::kAtStartOnly})
    {
        const char* rest = SkipPathPrefix(text.c_str(), b.data(), b.size(), position);
        // The end pointer itself is allowed, for when nothing remains after the prefix.
        Check(rest >= text.c_str() && rest <= text.c_str() + text.size());
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Without a selector byte, data[0] would be read out of bounds and size - 1 would wrap.
    if (size == 0)
        return 0;
    // The parsers take NUL-terminated texts: the text ends at its first NUL.
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    text.resize(strlen(text.c_str()));
    // The remainder lets every byte value select a group: 7 gives 2, the hexadecimal check.
    switch (data[0] % 5)
    {
    case 0: CheckNumbers(text); break;
    case 1: CheckVersion(text); break;
    case 2: CheckHex(text); break;
    case 3: CheckColor(text); break;
    default: CheckPaths(text); break;
    }
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    const std::pair<uint8_t, std::string> texts[] = {
        {0, "  -12345678901234567890"},
        {0, "+3.25e7"},
        {0, "12.5.6"},
        {1, "4.2.1b3"},
        {1, "19.1"},
        {1, "5.6.7p12x"},
        {2, "00ff7Ac3"},
        {2, "0g"},
        {3, "#1a2b3c"},
        {3, "#abcd"},
        {3, "Cyan"},
        {4, "assets/level0.assets"},
        {4, "/a//b/c.d/e"},
        {4, "\\x\\y.z"},
    };
    int index = 0;
    for (const auto& [selector, text] : texts)
        seeds.Add("text" + std::to_string(index++), kestrum::fuzz::InputBuilder().Put(selector).PutText(text).Get());
}

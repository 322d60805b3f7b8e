/*
 * Converts between UTF-16 strings and bytes in four forms. Each Encoding object holds only its
 * form number, and the public methods check their arguments, then pass that form to Encode or
 * Decode, which do the work in standard containers before the result is copied into a managed
 * array or string. The getters and GetEncoding hand out the process-wide instances that Shared
 * creates on first use. Arrays indexed by form depend on the order of the Form enumerators.
 */
#include "Platform/Corvane/System/Encoding.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/GCHandles.h"

#include <algorithm>
#include <mutex>
#include <string>

namespace System::Text
{
namespace
{
constexpr char16_t kReplacement = u'\uFFFD';

bool IsHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Picks the shortest UTF-8 form by the size of the code point. U+00E9 takes two bytes, C3 A9, and
// U+20AC takes three, E2 82 AC. The caller must not pass surrogates, which would be written as
// three bytes without complaint.
void AppendUtf8(std::string& out, uint32_t codePoint)
{
    if (codePoint < 0x80)
        out.push_back(static_cast<char>(codePoint));
    else if (codePoint < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
    else if (codePoint < 0x10000)
    {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

std::string Encode(Encoding::Form form, const char16_t* units, size_t count)
{
    std::string out;
    for (size_t index = 0; index < count; ++index)
    {
        const char16_t unit = units[index];
        switch (form)
        {
        case Encoding::Form::kAscii:
        case Encoding::Form::kLatin1:
        {
            // A unit above the limit, surrogates included, becomes '?'. So U+00E9 is kept in
            // Latin-1 as E9 but lost in ASCII.
            const char16_t highest = form == Encoding::Form::kAscii ? 0x7F : 0xFF;
            out.push_back(unit <= highest ? static_cast<char>(unit) : '?');
            // A surrogate pair is one character: one '?'.
            if (IsHighSurrogate(unit) && index + 1 < count && IsLowSurrogate(units[index + 1]))
                ++index;
            break;
        }
        case Encoding::Form::kUtf16LittleEndian:
        {
            // This case writes one unit per pass and never skips ahead, so the low half of a pair
            // has to look back at the unit before it to know that it is paired.
            const bool paired = (IsHighSurrogate(unit) && index + 1 < count && IsLowSurrogate(units[index + 1])) ||
                                (IsLowSurrogate(unit) && index > 0 && IsHighSurrogate(units[index - 1]));
            const char16_t written =
                IsHighSurrogate(unit) || IsLowSurrogate(unit) ? (paired ? unit : kReplacement) : unit;
            // Low byte first, which is what makes the output little-endian: U+20AC becomes AC 20.
            // No byte order mark is written.
            out.push_back(static_cast<char>(written & 0xFF));
            out.push_back(static_cast<char>(written >> 8));
            break;
        }
        case Encoding::Form::kUtf8:
            if (IsHighSurrogate(unit) && index + 1 < count && IsLowSurrogate(units[index + 1]))
            {
                // Each half carries ten bits, offset by 0x10000. For D83D DE00 that is 0x10000 +
                // (0x3D << 10) + 0x200 = 0x1F600, written as F0 9F 98 80. The low half is then
                // skipped so that it is not encoded again as a lone surrogate.
                AppendUtf8(out, 0x10000 + ((static_cast<uint32_t>(unit) - 0xD800) << 10) + (units[index + 1] - 0xDC00));
                ++index;
            }
            else
                AppendUtf8(out, IsHighSurrogate(unit) || IsLowSurrogate(unit) ? kReplacement : unit);
            break;
        }
    }
    return out;
}

// The length of the valid UTF-8 sequence at the start of the bytes, or of its maximal invalid
// prefix (at least 1) with valid = false.
size_t NextUtf8(const uint8_t* bytes, size_t count, uint32_t& codePoint, bool& valid)
{
    // Reads a byte without looking at count, so count must be at least 1; the loop in Decode sees
    // to that.
    const uint8_t lead = bytes[0];
    valid = false;
    if (lead < 0x80)
    {
        codePoint = lead;
        valid = true;
        return 1;
    }
    size_t length;
    // The allowed range of the second byte. Some lead bytes narrow it below; later bytes always
    // use 80 to BF.
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // no overlong forms
        if (lead == 0xED)
            high = 0x9F; // no surrogates
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    }
    else
        return 1;
    // Keeps the payload bits of the lead byte: the mask is 1F for length 2, 0F for 3 and 07 for 4.
    codePoint = lead & (0x7F >> length);
    for (size_t taken = 1; taken < length; ++taken)
    {
        // Input that ends inside a sequence: E2 82 at the end returns 2, so both bytes together
        // give one replacement character.
        if (taken >= count)
            return taken;
        const uint8_t next = bytes[taken];
        const uint8_t minimum = taken == 1 ? low : 0x80;
        const uint8_t maximum = taken == 1 ? high : 0xBF;
        // The offending byte is not counted, so it gets read again as a possible start. In E2 41
        // the E2 alone is invalid and the 41 still decodes to 'A'.
        if (next < minimum || next > maximum)
            return taken;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    valid = true;
    return length;
}

std::u16string Decode(Encoding::Form form, const uint8_t* bytes, size_t count)
{
    std::u16string out;
    switch (form)
    {
    case Encoding::Form::kAscii:
        for (size_t index = 0; index < count; ++index)
            out.push_back(bytes[index] < 0x80 ? bytes[index] : u'?');
        break;
    case Encoding::Form::kLatin1:
        // Every byte is the character of the same number.
        for (size_t index = 0; index < count; ++index)
            out.push_back(bytes[index]);
        break;
    case Encoding::Form::kUtf16LittleEndian:
        for (size_t index = 0; index + 1 < count; index += 2)
            out.push_back(static_cast<char16_t>(bytes[index] | (bytes[index + 1] << 8)));
        // A leftover byte cannot form a unit. The bytes 41 00 42 decode to 'A' and one U+FFFD.
        if (count % 2 != 0)
            out.push_back(kReplacement);
        // Replacing in place does not disturb later checks: a high surrogate is overwritten only
        // when no low one follows it, so no low surrogate loses its partner.
        for (size_t index = 0; index < out.size(); ++index)
        {
            const bool paired =
                (IsHighSurrogate(out[index]) && index + 1 < out.size() && IsLowSurrogate(out[index + 1])) ||
                (IsLowSurrogate(out[index]) && index > 0 && IsHighSurrogate(out[index - 1]));
            if ((IsHighSurrogate(out[index]) || IsLowSurrogate(out[index])) && !paired)
                out[index] = kReplacement;
        }
        break;
    case Encoding::Form::kUtf8:
        for (size_t index = 0; index < count;)
        {
            uint32_t codePoint = 0;
            bool valid = false;
            // NextUtf8 returns at least 1 even for invalid input, which guarantees that the loop
            // ends.
            index += NextUtf8(bytes + index, count - index, codePoint, valid);
            if (!valid)
                out.push_back(kReplacement);
            else if (codePoint >= 0x10000)
            {
                // The reverse of the pairing in Encode: 0x1F600 less 0x10000 is 0xF600, whose
                // upper ten bits give D83D and lower ten DE00.
                out.push_back(static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10)));
                out.push_back(static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF)));
            }
            else
                out.push_back(static_cast<char16_t>(codePoint));
        }
        break;
    }
    return out;
}

// Must equal the number of Form enumerators, since it sizes the arrays that are indexed by form.
constexpr int kFormCount = 4;

struct CharsetName
{
    // Must be written in lower case, because GetEncoding lowers only the requested name before
    // comparing.
    const char* name;
    Encoding::Form form;
};

// The names and aliases that HTTP servers write in a content type for the forms this library has.
constexpr CharsetName kCharsetNames[] = {
    {"utf-8", Encoding::Form::kUtf8},
    {"utf8", Encoding::Form::kUtf8},
    {"unicode-1-1-utf-8", Encoding::Form::kUtf8},
    {"utf-16", Encoding::Form::kUtf16LittleEndian},
    {"utf-16le", Encoding::Form::kUtf16LittleEndian},
    {"unicode", Encoding::Form::kUtf16LittleEndian},
    {"ucs-2", Encoding::Form::kUtf16LittleEndian},
    {"us-ascii", Encoding::Form::kAscii},
    {"ascii", Encoding::Form::kAscii},
    {"ansi_x3.4-1968", Encoding::Form::kAscii},
    {"iso646-us", Encoding::Form::kAscii},
    {"iso-8859-1", Encoding::Form::kLatin1},
    {"iso8859-1", Encoding::Form::kLatin1},
    {"iso_8859-1", Encoding::Form::kLatin1},
    {"latin1", Encoding::Form::kLatin1},
    {"l1", Encoding::Form::kLatin1},
    {"cp819", Encoding::Form::kLatin1},
};

std::string LowerAscii(corvane::String* text)
{
    std::string lower;
    lower.reserve(static_cast<size_t>(text->GetLength()));
    for (int32_t index = 0; index < text->GetLength(); ++index)
    {
        const char16_t unit = text->GetChars()[index];
        // Names are ASCII; anything else can match no entry.
        lower.push_back(unit < 0x80 ? static_cast<char>(unit >= 'A' && unit <= 'Z' ? unit + ('a' - 'A') : unit)
                                    : '\x7f');
    }
    return lower;
}

void RequireArgument(const void* argument, const char* name)
{
    if (argument == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException(name));
}
}

Encoding* Encoding::Shared(Form form)
{
    // One instance per form for the process, held by a handle so the collector keeps it.
    static corvane::GCHandle handles[kFormCount] = {};
    static std::once_flag once;
    // Threads that arrive together wait until all the instances exist, so no caller can read an
    // empty handle.
    std::call_once(once, [] {
        for (int index = 0; index < kFormCount; ++index)
        {
            auto* made = static_cast<Encoding*>(corvane::NewObject(corvane::ClassOf<Encoding>()));
            made->m_Form = index;
            handles[index] = corvane::NewGCHandle(made);
        }
    });
    return static_cast<Encoding*>(corvane::GetGCHandleTarget(handles[static_cast<int>(form)]));
}

Encoding* Encoding::get_UTF8()
{
    return Shared(Form::kUtf8);
}

Encoding* Encoding::get_Unicode()
{
    return Shared(Form::kUtf16LittleEndian);
}

Encoding* Encoding::get_ASCII()
{
    return Shared(Form::kAscii);
}

Encoding* Encoding::GetEncoding(corvane::String* name)
{
    RequireArgument(name, "name");
    const std::string lower = LowerAscii(name);
    // The whole name has to match; surrounding spaces or quotes are not stripped and lead to the
    // exception, which quotes the name as it was given.
    for (const CharsetName& entry : kCharsetNames)
    {
        if (lower == entry.name)
            return Shared(entry.form);
    }
    const std::string message = "'" + name->ToUtf8() + "' is not a supported encoding name.";
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException", message.c_str());
}

corvane::Array<uint8_t>* Encoding::GetBytes(corvane::String* text)
{
    RequireArgument(text, "s");
    const std::string encoded = Encode(GetForm(), text->GetChars(), static_cast<size_t>(text->GetLength()));
    auto* bytes = corvane::Array<uint8_t>::New(static_cast<int64_t>(encoded.size()));
    std::copy(encoded.begin(), encoded.end(), bytes->Data());
    return bytes;
}

int32_t Encoding::GetByteCount(corvane::String* text)
{
    RequireArgument(text, "s");
    // Runs the full encoding and discards the bytes, so the count agrees with GetBytes but costs
    // about as much.
    return static_cast<int32_t>(Encode(GetForm(), text->GetChars(), static_cast<size_t>(text->GetLength())).size());
}

corvane::String* Encoding::GetString(corvane::Array<uint8_t>* bytes)
{
    RequireArgument(bytes, "bytes");
    return GetString(bytes, 0, bytes->get_Length());
}

corvane::String* Encoding::GetString(corvane::Array<uint8_t>* bytes, int32_t index, int32_t count)
{
    RequireArgument(bytes, "bytes");
    // Subtracting avoids the overflow that index + count could cause; it relies on count having
    // been found non-negative first. With 5 bytes, index 3 and count 3, 3 > 2 raises, while index
    // 5 with count 0 passes and gives an empty string.
    if (index < 0 || count < 0 || index > bytes->get_Length() - count)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentOutOfRangeException",
                                "Index and count must refer to a location within the buffer.");
    const std::u16string decoded = Decode(GetForm(), bytes->Data() + index, static_cast<size_t>(count));
    return corvane::String::NewUtf16(decoded.data(), decoded.size());
}

corvane::String* Encoding::get_WebName()
{
    // Listed in the order of the Form enumerators, as m_Form is the index.
    static const char* const names[kFormCount] = {"utf-8", "utf-16", "us-ascii", "iso-8859-1"};
    return corvane::String::New(names[m_Form]);
}
}

CORVANE_DEFINE_CLASS(System::Text::Encoding, corvane::CoreLibrary, "System.Text", "Encoding", corvane::kClassPublic,
                     CORVANE_FIELD(m_Form, corvane::kFieldPrivate))

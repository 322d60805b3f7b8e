/*
 * Reads text against a pattern and turns it into a DateTime in two stages. ReadPattern walks the
 * pattern and lets a PatternReader consume the text, collecting values in ParsedParts; Assemble
 * then has ClockTicks fill the gaps and check the ranges, and applies the offset and the styles. A
 * negative date part or twelve-hour value means that it was not read. A failed read can leave
 * parts half filled, so each attempt needs fresh ones. The general Parse methods try many patterns
 * through the same two stages, while the exact methods here use one.
 */
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/CustomPatterns.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/DateTimeParts.h"
#include "Platform/Corvane/System/DateTimePatterns.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace System
{
namespace
{
// A cursor over the text that stores what it reads in the caller's parts. It holds a view and a
// reference, so both must outlive it. A failed read does not move the cursor back; the caller has
// to give up the whole attempt.
class PatternReader
{
public:
    PatternReader(std::u16string_view text, detail::ParsedParts& parts) : m_Text(text), m_Parts(parts) {}

    bool AtEnd() const { return m_At == m_Text.size(); }
    void SkipWhite()
    {
        // Besides the space, this accepts the control characters from tab to carriage return.
        while (m_At < m_Text.size() && (m_Text[m_At] == u' ' || (m_Text[m_At] >= 9 && m_Text[m_At] <= 13)))
            ++m_At;
    }

    // Between minimum and maximum decimal digits; how many were read goes to `count`.
    bool Digits(int minimum, int maximum, int64_t& value, int* count = nullptr)
    {
        value = 0;
        int read = 0;
        // Takes as many digits as it may and stops at the first other character: with limits 1 and
        // 2, "123" yields 12 and leaves the 3. A minimum of zero succeeds without any digit and
        // gives 0.
        while (read < maximum && m_At < m_Text.size() && m_Text[m_At] >= u'0' && m_Text[m_At] <= u'9')
        {
            value = value * 10 + (m_Text[m_At++] - u'0');
            ++read;
        }
        if (count != nullptr)
            *count = read;
        return read >= minimum;
    }

    // Case matters here, unlike in Name.
    bool Literal(std::string_view literal)
    {
        for (char expected : literal)
        {
            if (m_At >= m_Text.size() || m_Text[m_At] != static_cast<unsigned char>(expected))
                return false;
            ++m_At;
        }
        return true;
    }

    // One of the names, whole or as its first three letters, case-insensitively; its index.
    bool Name(const char* const* names, int count, bool abbreviated, int& index)
    {
        for (index = 0; index < count; ++index)
        {
            // The first match wins. No two months and no two days share their first three letters,
            // so the table order cannot change the result.
            const size_t length = abbreviated ? 3 : std::strlen(names[index]);
            // Too little text for this name need not rule out a later, shorter one: "May" is too
            // short for "January" but still matches.
            if (m_At + length > m_Text.size())
                continue;
            bool same = true;
            for (size_t position = 0; position < length && same; ++position)
            {
                const char16_t unit = m_Text[m_At + position];
                // The range test comes first because tolower is only defined for values that fit
                // an unsigned char (or EOF).
                same = unit < 128 && std::tolower(static_cast<int>(unit)) == std::tolower(names[index][position]);
            }
            if (same)
            {
                m_At += length;
                return true;
            }
        }
        return false;
    }

    // "Z", or a sign with hours and optional minutes ("+05", "+05:30", "-0530").
    bool Offset(bool allowZ, bool optional)
    {
        if (allowZ && m_At < m_Text.size() && m_Text[m_At] == u'Z')
        {
            ++m_At;
            SetOffset(0);
            // Sets "Z" apart from "+00:00": both have offset zero, but only this one keeps UTC
            // under RoundtripKind.
            m_Parts.universal = true;
            return true;
        }
        // Without a sign nothing is consumed and no offset is recorded, so an optional offset
        // leaves the time without a zone.
        if (m_At >= m_Text.size() || (m_Text[m_At] != u'+' && m_Text[m_At] != u'-'))
            return optional;
        const bool negative = m_Text[m_At++] == u'-';
        int64_t hours = 0;
        int64_t minutes = 0;
        if (!Digits(1, 2, hours) || hours > 14)
            return false;
        if (m_At < m_Text.size() && m_Text[m_At] == u':')
            ++m_At;
        // Minutes may be left out, but once a digit follows, two are required. "-0530" reads 5
        // hours, finds no colon, reads 30 and gives minus 330 minutes.
        if (m_At < m_Text.size() && m_Text[m_At] >= u'0' && m_Text[m_At] <= u'9' &&
            (!Digits(2, 2, minutes) || minutes > 59))
            return false;
        const int64_t ticks = hours * TimeSpan::kTicksPerHour + minutes * TimeSpan::kTicksPerMinute;
        SetOffset(negative ? -ticks : ticks);
        return true;
    }

    void SetOffset(int64_t ticks)
    {
        // The flag is needed because zero is itself a valid offset.
        m_Parts.hasOffset = true;
        m_Parts.offsetTicks = ticks;
    }

    bool Element(std::string_view format, size_t& at);

private:
    // A single letter takes one or two digits, a double one exactly two: "M" reads both "3" and
    // "12", "MM" needs "03". On failure the field keeps its value.
    bool Number(int run, int32_t& field, int32_t maximumDigits = 2)
    {
        int64_t value = 0;
        if (!Digits(run >= 2 ? 2 : 1, run >= 2 ? std::max(run, 2) : maximumDigits, value))
            return false;
        field = static_cast<int32_t>(value);
        return true;
    }

    std::u16string_view m_Text;
    detail::ParsedParts& m_Parts;
    size_t m_At = 0;
};

// Reads the text for the pattern element at `at` and moves past it; false on a mismatch.
bool PatternReader::Element(std::string_view format, size_t& at)
{
    const char current = format[at];
    const int run = detail::RepeatCount(format, at);
    // The position moves on before anything is read, so the default case below has to step back by
    // the run to find its characters.
    at += static_cast<size_t>(run);
    int index = 0;
    int64_t value = 0;
    switch (current)
    {
    case 'y':
        if (run <= 2)
        {
            // "y" takes one or two digits, "yy" exactly two.
            if (!Digits(run, 2, value))
                return false;
            // Two-digit years: 00-29 are 2000-2029, the rest 1930-1999.
            m_Parts.year = static_cast<int32_t>(value < 30 ? 2000 + value : 1900 + value);
            return true;
        }
        // "yyy" takes three or four digits, "yyyy" exactly four and a longer run exactly its own
        // length.
        if (!Digits(run, std::max(run, 4), value))
            return false;
        m_Parts.year = static_cast<int32_t>(value);
        return true;
    case 'M':
        if (run >= 3)
        {
            if (!Name(detail::kMonthNames, 12, run == 3, index))
                return false;
            m_Parts.month = index + 1;
            return true;
        }
        return Number(run, m_Parts.month);
    case 'd':
        if (run >= 3)
            return Name(detail::kDayNames, 7, run == 3, index); // the day name is read, not checked
        return Number(run, m_Parts.day);
    case 'H': return Number(run, m_Parts.hour);
    // Kept apart from the 24-hour field, since the designator may come before or after it;
    // ClockTicks joins the two.
    case 'h': return Number(run, m_Parts.twelveHour);
    case 'm': return Number(run, m_Parts.minute);
    case 's': return Number(run, m_Parts.second);
    case 'f':
    case 'F':
    {
        int count = 0;
        // 'f' needs exactly as many digits as letters, while 'F' takes up to that many, even none.
        if (run > 7 || !Digits(current == 'f' ? run : 0, run, value, &count))
            return false;
        // Scales the digits to ticks: "25" has count 2, so 25 is multiplied by ten five times to
        // 2500000 ticks, a quarter of a second.
        for (; count < 7; ++count)
            value *= 10;
        m_Parts.fraction = value;
        return true;
    }
    case 't':
        // Only capitals match. One letter in the pattern reads "A" or "P" alone; more require the
        // "M" too.
        if (m_At < m_Text.size() && (m_Text[m_At] == u'A' || m_Text[m_At] == u'P'))
        {
            m_Parts.afternoon = m_Text[m_At++] == u'P' ? 1 : 0;
            return run == 1 || Literal("M");
        }
        return false;
    // 'K' accepts "Z", a signed offset or nothing; 'z' insists on a signed offset.
    case 'K': return Offset(true, true);
    case 'z': return Offset(false, false);
    case 'Z':
        // A literal 'Z' in a pattern marks the time as UTC.
        if (run != 1 || !Literal("Z"))
            return false;
        SetOffset(0);
        m_Parts.universal = true;
        return true;
    default: return Literal(format.substr(at - run, run));
    }
}

}

namespace detail
{
void RaiseNotRecognised()
{
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "FormatException",
                            "String was not recognized as a valid DateTime.");
}

// Quoted and backslashed text must match literally, '%' is skipped, and anything else is an
// element. White space is forgiven only at the two ends, and only when allowed.
bool ReadPattern(std::u16string_view text, std::string_view pattern, bool allowWhite, ParsedParts& parts)
{
    PatternReader reader(text, parts);
    if (allowWhite)
        reader.SkipWhite();
    for (size_t at = 0; at < pattern.size();)
    {
        const char current = pattern[at];
        if (current == '\\')
        {
            if (at + 1 >= pattern.size() || !reader.Literal(pattern.substr(at + 1, 1)))
                return false;
            at += 2;
        }
        else if (current == '\'' || current == '"')
        {
            const size_t end = pattern.find(current, at + 1);
            // A quote that is never closed makes the read fail rather than raise.
            if (end == std::string_view::npos || !reader.Literal(pattern.substr(at + 1, end - at - 1)))
                return false;
            at = end + 1;
        }
        else if (current == '%')
            ++at;
        else if (!reader.Element(pattern, at))
            return false;
    }
    if (allowWhite)
        reader.SkipWhite();
    // Leftover text is a mismatch: "2024-03-01x" does not match "yyyy-MM-dd".
    return reader.AtEnd();
}

// Gives the clock time as written, before any offset is applied. The defaults it picks are written
// back into the parts.
bool ClockTicks(ParsedParts& parts, int64_t& ticks)
{
    if (parts.twelveHour >= 0)
    {
        if (parts.twelveHour < 1 || parts.twelveHour > 12)
            return false;
        // Turns 12 into 0 so that the afternoon step works for all hours: 12 AM stays 0, 12 PM
        // becomes 12 and 7 PM becomes 19.
        parts.hour = parts.twelveHour % 12;
    }
    // An hour already given as 12 or more on the 24-hour clock is left alone.
    if (parts.afternoon == 1 && parts.hour < 12)
        parts.hour += 12;
    if (parts.year < 0 && parts.day < 0 && parts.month < 0)
    {
        // A time alone is on today's date.
        const DateTime today = DateTime::get_Today();
        parts.year = today.get_Year();
        parts.month = today.get_Month();
        parts.day = today.get_Day();
    }
    else if (parts.year < 0 && parts.month >= 0 && parts.day >= 0)
        parts.year = DateTime::get_Today().get_Year(); // a month and day are in this year
    // Whatever is still absent becomes 1, so a year and month mean the first of that month.
    parts.year = parts.year < 0 ? 1 : parts.year;
    parts.month = parts.month < 0 ? 1 : parts.month;
    parts.day = parts.day < 0 ? 1 : parts.day;
    // The year and month are tested before DaysInMonth uses them. Failing here lets the Try
    // methods return false, where Create would raise: 2023-02-29 stops at this point because that
    // month has 28 days.
    if (parts.year < 1 || parts.year > 9999 || parts.month < 1 || parts.month > 12 || parts.day < 1 ||
        parts.day > DateTime::DaysInMonth(parts.year, parts.month) || parts.hour > 23 || parts.minute > 59 ||
        parts.second > 59)
        return false;
    // Create takes milliseconds at the finest, so the fraction is added as ticks. It stays below
    // one second and cannot carry the time past the last valid tick.
    ticks = DateTime::Create(parts.year, parts.month, parts.day, parts.hour, parts.minute, parts.second).get_Ticks() +
            parts.fraction;
    return true;
}

// An offset in the text takes precedence over the Assume styles, and AssumeUniversal over
// AssumeLocal. The result is written only on success.
bool Assemble(ParsedParts& parts, Globalization::DateTimeStyles styles, DateTime& result)
{
    int64_t ticks = 0;
    if (!ClockTicks(parts, ticks))
        return false;
    const bool adjust = (styles & Globalization::AdjustToUniversal) != 0;
    if (parts.hasOffset)
    {
        // 10:00 with +02:00 is 08:00 UTC. Near the ends of the calendar the shift can leave the
        // range, as for midnight of 0001-01-01 at +01:00, and that counts as unreadable text.
        const int64_t utc = ticks - parts.offsetTicks;
        if (utc < 0 || utc > DateTime::kMaxTicks)
            return false;
        const DateTime universal = DateTime::FromTicks(utc, DateTime::kUtc);
        // Only a time marked universal stays universal for the round trip; any offset, zero too,
        // makes a local time.
        if (adjust || ((styles & Globalization::RoundtripKind) != 0 && parts.universal))
            result = universal;
        else
            result = universal.ToLocalTime();
        return true;
    }
    if ((styles & Globalization::AssumeUniversal) != 0)
    {
        const DateTime universal = DateTime::FromTicks(ticks, DateTime::kUtc);
        // AssumeUniversal says how to read the text, not what to return: without AdjustToUniversal
        // the result is local time.
        result = adjust ? universal : universal.ToLocalTime();
        return true;
    }
    if ((styles & Globalization::AssumeLocal) != 0)
    {
        const DateTime local = DateTime::FromTicks(ticks, DateTime::kLocal);
        result = adjust ? local.ToUniversalTime() : local;
        return true;
    }
    // With no zone known there is nothing to convert, so AdjustToUniversal has no effect here.
    result = DateTime::FromTicks(ticks, DateTime::kUnspecified);
    return true;
}

}

namespace
{
// Shared by ParseExact and TryParseExact. It leaves the result untouched on failure, so each
// caller sets a starting value first.
bool TryParseExactText(corvane::String* text, corvane::String* format, Globalization::DateTimeStyles styles,
                       DateTime& result)
{
    if (text == nullptr || format == nullptr || format->GetLength() == 0)
        return false;
    const std::u16string_view units(text->GetChars(), static_cast<size_t>(text->GetLength()));
    // This string must stay alive while the view below is in use, as the view may point into it.
    const std::string pattern = format->ToUtf8();
    std::string_view expanded = pattern;
    // A lone letter is always a standard format. To read a single custom element, put '%' before
    // it: "%d" has two characters and goes to ReadPattern as it is.
    if (pattern.size() == 1)
    {
        bool toUniversal = false;
        expanded = detail::StandardDatePattern(pattern[0], toUniversal);
        if (expanded.empty())
            return false;
    }
    detail::ParsedParts parts;
    if (!detail::ReadPattern(units, expanded, (styles & Globalization::AllowWhiteSpaces) != 0, parts))
        return false;
    // "u" shows UTC with a quoted 'Z'; "o" and "s" read their offset through 'K' (or have none).
    if (pattern == "u")
    {
        // A quoted 'Z' is matched as plain text and records no offset, so without these lines the
        // time would come out as unspecified.
        parts.hasOffset = true;
        parts.offsetTicks = 0;
        parts.universal = true;
    }
    return detail::Assemble(parts, styles, result);
}
}

DateTime DateTime::ParseExact(corvane::String* text, corvane::String* format, Globalization::DateTimeStyles styles)
{
    if (text == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("s"));
    // Only null raises ArgumentNullException; an empty format fails in the shared reader and ends
    // as a FormatException.
    if (format == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("format"));
    DateTime result{};
    if (!TryParseExactText(text, format, styles, result))
        detail::RaiseNotRecognised();
    return result;
}

bool DateTime::TryParseExact(corvane::String* text, corvane::String* format, Globalization::DateTimeStyles styles,
                             DateTime& result)
{
    // Cleared first, so a failure leaves the minimum date with unspecified kind.
    result = DateTime{};
    return TryParseExactText(text, format, styles, result);
}
}

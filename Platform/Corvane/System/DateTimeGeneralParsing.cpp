#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/DateTimeOffset.h"
#include "Platform/Corvane/System/DateTimeParts.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Parse and TryParse without a format: every date and time form the invariant culture writes,
// the ISO 8601 forms (the round-trip "o" form among them) and the RFC 1123 form.
namespace System
{
namespace
{
struct GeneralPattern
{
    GeneralPattern(std::string patternText, bool isUniversal) : text(std::move(patternText)), universal(isUniversal) {}

    std::string text;
    // The pattern ends in "GMT", which names UTC.
    bool universal;
};

const std::vector<GeneralPattern>& GeneralPatterns()
{
    static const std::vector<GeneralPattern> patterns = [] {
        const char* const dates[] = {"yyyy-M-d",     "yyyy/M/d",    "M/d/yyyy",          "d MMMM yyyy",    "d MMM yyyy",
                                     "MMMM d, yyyy", "MMM d, yyyy", "dddd, d MMMM yyyy", "ddd, d MMM yyyy"};
        // 'K' reads "Z", an offset or nothing; "zzz" an offset after a space, as a date with an
        // offset writes it by default.
        const char* const times[] = {"H:mmK", "H:mm:ssK", "H:mm:ss.FFFFFFFK", "h:mm ttK", "h:mm:ss ttK", "H:mm:ss zzz"};
        std::vector<GeneralPattern> made;
        for (const char* time : times)
            made.emplace_back(time, false);
        // An hour with its designator alone ("7 PM").
        made.emplace_back("h tt", false);
        for (const char* date : dates)
        {
            made.emplace_back(date, false);
            // An offset may follow a date alone: midnight at that offset.
            made.emplace_back(std::string(date) + " zzz", false);
            // A 'T' joins a time only to a date that starts with its year, as ISO 8601 writes it.
            const bool yearFirst = std::string_view(date).starts_with("yyyy");
            for (const char* separator : {"'T'", " "})
            {
                if (separator[0] == '\'' && !yearFirst)
                    continue;
                for (const char* time : times)
                    made.emplace_back(std::string(date) + separator + time, false);
            }
        }
        // A month and day alone are in this year.
        made.emplace_back("M/d", false);
        made.emplace_back("ddd, d MMM yyyy H:mm:ss 'GMT'", true);
        made.emplace_back("d MMM yyyy H:mm:ss 'GMT'", true);
        return made;
    }();
    return patterns;
}

// The parts of the first form the text matches, white space around it allowed.
bool ReadGeneral(corvane::String* text, detail::ParsedParts& parts)
{
    if (text == nullptr)
        return false;
    const std::u16string_view units(text->GetChars(), static_cast<size_t>(text->GetLength()));
    for (const GeneralPattern& pattern : GeneralPatterns())
    {
        parts = detail::ParsedParts{};
        if (detail::ReadPattern(units, pattern.text, true, parts))
        {
            if (pattern.universal)
            {
                parts.hasOffset = true;
                parts.offsetTicks = 0;
                parts.universal = true;
            }
            return true;
        }
    }
    return false;
}

constexpr int64_t kLargestOffset = 14 * TimeSpan::kTicksPerHour;

// Parse by way of TryParse: null raises ArgumentNullException, text that is no date
// FormatException.
template<class Value>
Value ParseOrRaise(corvane::String* text, Globalization::DateTimeStyles styles,
                   bool (*tryParse)(corvane::String*, Globalization::DateTimeStyles, Value&))
{
    if (text == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("s"));
    Value result{};
    if (!tryParse(text, styles, result))
        detail::RaiseNotRecognised();
    return result;
}
}

bool DateTime::TryParse(corvane::String* text, Globalization::DateTimeStyles styles, DateTime& result)
{
    result = DateTime{};
    detail::ParsedParts parts;
    DateTime parsed{};
    if (!ReadGeneral(text, parts) || !detail::Assemble(parts, styles, parsed))
        return false;
    result = parsed;
    return true;
}

DateTime DateTime::Parse(corvane::String* text, Globalization::DateTimeStyles styles)
{
    return ParseOrRaise<DateTime>(text, styles, &DateTime::TryParse);
}

bool DateTimeOffset::TryParse(corvane::String* text, Globalization::DateTimeStyles styles, DateTimeOffset& result)
{
    result = DateTimeOffset{};
    detail::ParsedParts parts;
    int64_t ticks = 0;
    if (!ReadGeneral(text, parts) || !detail::ClockTicks(parts, ticks))
        return false;
    if (!parts.hasOffset)
    {
        const DateTime clock = DateTime::FromTicks(ticks);
        if ((styles & Globalization::AssumeUniversal) != 0)
            parts.offsetTicks = 0;
        else
            parts.offsetTicks = Create(DateTime::SpecifyKind(clock, DateTime::kLocal)).get_Offset().get_Ticks();
    }
    const int64_t utc = ticks - parts.offsetTicks;
    if (utc < 0 || utc > DateTime::kMaxTicks || parts.offsetTicks > kLargestOffset ||
        parts.offsetTicks < -kLargestOffset)
        return false;
    result = Create(DateTime::FromTicks(ticks), TimeSpan::FromTicks(parts.offsetTicks));
    if ((styles & Globalization::AdjustToUniversal) != 0)
        result = result.ToUniversalTime();
    return true;
}

DateTimeOffset DateTimeOffset::Parse(corvane::String* text, Globalization::DateTimeStyles styles)
{
    return ParseOrRaise<DateTimeOffset>(text, styles, &DateTimeOffset::TryParse);
}
}

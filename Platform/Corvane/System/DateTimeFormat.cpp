/*
 * Turns a DateTime into invariant-culture text. FormatDate is the entry point: it takes an empty
 * format as "G", expands a single letter through StandardDatePattern and hands the resulting
 * pattern to FormatPattern, which walks it one literal or one run of equal letters at a time. An
 * offset passed by pointer belongs to a DateTimeOffset and overrides the value's kind; with null,
 * the kind decides what 'K' and 'z' write. The name tables and standard patterns also serve the
 * parser, so a change to them alters what can be read as well as what is written.
 */
#include "Platform/Corvane/System/CustomPatterns.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/DateTimePatterns.h"

#include <cstdlib>

namespace System
{
namespace detail
{
// Indexed by month minus one. The first three letters double as the abbreviation, here and in the
// parser.
const char* const kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
// Starts with Sunday because get_DayOfWeek counts Sunday as 0.
const char* const kDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// An empty result means the letter names no standard format. The views refer to string literals,
// so callers may keep them.
std::string_view StandardDatePattern(char letter, bool& toUniversal)
{
    toUniversal = false;
    switch (letter)
    {
    case 'd': return "MM/dd/yyyy";
    case 'D': return "dddd, dd MMMM yyyy";
    case 'f': return "dddd, dd MMMM yyyy HH:mm";
    case 'F': return "dddd, dd MMMM yyyy HH:mm:ss";
    case 'g': return "MM/dd/yyyy HH:mm";
    case 'G': return "MM/dd/yyyy HH:mm:ss";
    case 'M':
    case 'm': return "MMMM dd";
    case 'O':
    // Seven 'f' keep every tick and trailing zeros; the kind survives in 'K' as "Z", an offset or
    // nothing.
    case 'o': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
    case 'R':
    case 'r': return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
    case 's': return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 't': return "HH:mm";
    case 'T': return "HH:mm:ss";
    case 'u': return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    // The text is laid out as for 'F'; the flag leaves the shift to UTC to the caller, which has
    // the value.
    case 'U': toUniversal = true; return "dddd, dd MMMM yyyy HH:mm:ss";
    case 'Y':
    case 'y': return "yyyy MMMM";
    default: return {};
    }
}
}

namespace
{
// The width is the count of 'z' letters: minus five and a half hours gives "-5", "-05" or "-05:30"
// for one, two or three.
void AppendOffset(std::string& out, int64_t offsetTicks, int width)
{
    out.push_back(offsetTicks < 0 ? '-' : '+');
    // The sign is already written, so the parts come from the magnitude: 330 minutes split into 5
    // and 30.
    const int64_t minutes = std::llabs(offsetTicks) / TimeSpan::kTicksPerMinute;
    detail::AppendZeroPadded(out, minutes / 60, width >= 2 ? 2 : 1);
    if (width >= 3)
    {
        out.push_back(':');
        detail::AppendZeroPadded(out, minutes % 60, 2);
    }
}

// LocalOffsetAtUtc wants a UTC instant, hence the conversion first. An unspecified value counts as
// local there.
int64_t OffsetOf(const DateTime& value)
{
    if (value.get_Kind() == DateTime::kUtc)
        return 0;
    return detail::LocalOffsetAtUtc(value.ToUniversalTime().get_Ticks());
}

std::string FormatPattern(const DateTime& value, std::string_view format, const int64_t* fixedOffset)
{
    std::string out;
    // Ticks within the second, 0 to 9999999: seven digits, which is why longer fraction runs are
    // refused below.
    const int64_t fraction = value.get_Ticks() % TimeSpan::kTicksPerSecond;
    for (size_t at = 0; at < format.size();)
    {
        if (detail::AppendPatternLiteral(format, at, out))
            continue;
        const char current = format[at];
        const int run = detail::RepeatCount(format, at);
        switch (current)
        {
        case 'd':
            if (run <= 2)
                detail::AppendZeroPadded(out, value.get_Day(), run);
            else
            {
                const std::string name = detail::kDayNames[value.get_DayOfWeek()];
                out += run == 3 ? name.substr(0, 3) : name;
            }
            break;
        case 'M':
            if (run <= 2)
                detail::AppendZeroPadded(out, value.get_Month(), run);
            else
            {
                const std::string name = detail::kMonthNames[value.get_Month() - 1];
                out += run == 3 ? name.substr(0, 3) : name;
            }
            break;
        // Up to two letters show the year within its century, 2024 as 24; longer runs show the
        // whole year.
        case 'y': detail::AppendZeroPadded(out, run <= 2 ? value.get_Year() % 100 : value.get_Year(), run); break;
        // Maps 0-23 to 1-12 without a zero: 0 gives 12, 12 gives 12 and 13 gives 1.
        case 'h': detail::AppendZeroPadded(out, (value.get_Hour() + 11) % 12 + 1, run >= 2 ? 2 : 1); break;
        case 'H': detail::AppendZeroPadded(out, value.get_Hour(), run >= 2 ? 2 : 1); break;
        case 'm': detail::AppendZeroPadded(out, value.get_Minute(), run >= 2 ? 2 : 1); break;
        case 's': detail::AppendZeroPadded(out, value.get_Second(), run >= 2 ? 2 : 1); break;
        case 'f':
        case 'F':
        {
            if (run > 7)
                detail::RaiseFormatException();
            // The length tells afterwards whether an 'F' run wrote any digit.
            const size_t before = out.size();
            detail::AppendFractionDigits(out, fraction, run, current == 'F');
            // An all-zero "F" fraction takes the separator before it along.
            if (current == 'F' && out.size() == before && !out.empty() && out.back() == '.')
                out.pop_back();
            break;
        }
        case 't': out += value.get_Hour() < 12 ? (run == 1 ? "A" : "AM") : (run == 1 ? "P" : "PM"); break;
        case 'K':
            // An unspecified value without a fixed offset writes nothing, so the text claims no
            // zone.
            if (fixedOffset != nullptr)
                AppendOffset(out, *fixedOffset, 3);
            else if (value.get_Kind() == DateTime::kUtc)
                out.push_back('Z');
            else if (value.get_Kind() == DateTime::kLocal)
                AppendOffset(out, OffsetOf(value), 3);
            break;
        case 'z': AppendOffset(out, fixedOffset != nullptr ? *fixedOffset : OffsetOf(value), run); break;
        default: out.append(static_cast<size_t>(run), current); break;
        }
        at += static_cast<size_t>(run);
    }
    return out;
}
}

std::string detail::FormatDate(const DateTime& value, std::string_view format, const int64_t* fixedOffset)
{
    if (format.empty())
        format = "G";
    if (format.size() > 1)
        return FormatPattern(value, format, fixedOffset);
    bool toUniversal = false;
    const std::string_view pattern = detail::StandardDatePattern(format[0], toUniversal);
    if (pattern.empty())
        detail::RaiseFormatException();
    // The value is the clock time at the offset, so subtracting the offset gives UTC: 10:00 at
    // +02:00 is shown as 08:00.
    if (toUniversal && fixedOffset != nullptr)
        return FormatPattern(value.AddTicks(-*fixedOffset), pattern, nullptr);
    return FormatPattern(toUniversal && value.get_Kind() == DateTime::kLocal ? value.ToUniversalTime() : value, pattern,
                         fixedOffset);
}

std::string DateTime::Format(std::string_view format) const
{
    return detail::FormatDate(*this, format, nullptr);
}
}

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/TimeSpan.h"

#include <string_view>

namespace System
{
namespace
{
enum class SpanParse
{
    kParsed,
    kBadFormat,
    kOutOfRange,
};

// Reads the text left to right: numbers and the separators between them.
class SpanReader
{
public:
    explicit SpanReader(std::u16string_view text) : m_Text(text) {}

    void SkipWhite()
    {
        while (m_At < m_Text.size() && (m_Text[m_At] == u' ' || (m_Text[m_At] >= 9 && m_Text[m_At] <= 13)))
            ++m_At;
    }
    bool AtEnd() const { return m_At == m_Text.size(); }
    bool Take(char16_t unit)
    {
        if (m_At < m_Text.size() && m_Text[m_At] == unit)
        {
            ++m_At;
            return true;
        }
        return false;
    }
    // Decimal digits; false when there are none. Values too large for the caller to accept keep
    // growing no further than `ceiling`, so any length of digits is safe.
    bool Number(int64_t& value, int& digits, int64_t ceiling)
    {
        value = 0;
        digits = 0;
        while (m_At < m_Text.size() && m_Text[m_At] >= u'0' && m_Text[m_At] <= u'9')
        {
            if (value <= ceiling)
                value = value * 10 + (m_Text[m_At] - u'0');
            ++m_At;
            ++digits;
        }
        return digits > 0;
    }

private:
    std::u16string_view m_Text;
    size_t m_At = 0;
};

constexpr int64_t kMaxDays = 10675199;

// [ws][-]{ d | [d.]hh:mm[:ss[.fffffff]] | d:hh:mm:ss[.fffffff] }[ws]
SpanParse ParseSpan(std::u16string_view text, TimeSpan& result)
{
    SpanReader reader(text);
    reader.SkipWhite();
    const bool negative = reader.Take(u'-');
    int64_t numbers[4] = {};
    int digits = 0;
    int count = 0;
    bool dayPrefix = false;
    if (!reader.Number(numbers[count++], digits, kMaxDays))
        return SpanParse::kBadFormat;
    if (reader.Take(u'.'))
    {
        dayPrefix = true;
        if (!reader.Number(numbers[count++], digits, kMaxDays))
            return SpanParse::kBadFormat;
    }
    while (count < 4 && reader.Take(u':'))
    {
        if (!reader.Number(numbers[count++], digits, kMaxDays))
            return SpanParse::kBadFormat;
    }
    int64_t fraction = 0;
    int fractionDigits = 0;
    const int separated = dayPrefix ? count - 1 : count; // the numbers joined by colons
    if (separated >= 3 && reader.Take(u'.') && !reader.Number(fraction, fractionDigits, kMaxDays))
        return SpanParse::kBadFormat;
    reader.SkipWhite();
    if (!reader.AtEnd())
        return SpanParse::kBadFormat;

    // Which number is which: a lone number is days; "d." leads hours and minutes; four colon
    // parts start with days.
    int64_t days = 0, hours = 0, minutes = 0, seconds = 0;
    if (!dayPrefix && count == 1)
        days = numbers[0];
    else if (dayPrefix)
    {
        if (count < 3)
            return SpanParse::kBadFormat;
        days = numbers[0];
        hours = numbers[1];
        minutes = numbers[2];
        seconds = count == 4 ? numbers[3] : 0;
    }
    else if (count == 4)
    {
        days = numbers[0];
        hours = numbers[1];
        minutes = numbers[2];
        seconds = numbers[3];
    }
    else
    {
        hours = numbers[0];
        minutes = numbers[1];
        seconds = count == 3 ? numbers[2] : 0;
    }
    if (days > kMaxDays || hours > 23 || minutes > 59 || seconds > 59 || fractionDigits > 7)
        return SpanParse::kOutOfRange;
    for (int place = fractionDigits; place < 7; ++place)
        fraction *= 10;
    // The largest day count reaches past the int64 range with the hours after it: summed wider.
    const __int128 ticks = static_cast<__int128>(days) * TimeSpan::kTicksPerDay + hours * TimeSpan::kTicksPerHour +
                           minutes * TimeSpan::kTicksPerMinute + seconds * TimeSpan::kTicksPerSecond + fraction;
    // The sign is applied before the range is checked: a negative span reaches one tick further
    // (MinValue's text reads back).
    const __int128 signedTicks = negative ? -ticks : ticks;
    if (signedTicks > TimeSpan::get_MaxValue().get_Ticks() || signedTicks < TimeSpan::get_MinValue().get_Ticks())
        return SpanParse::kOutOfRange;
    result = TimeSpan::FromTicks(static_cast<int64_t>(signedTicks));
    return SpanParse::kParsed;
}

SpanParse ParseText(corvane::String* text, TimeSpan& result)
{
    return ParseSpan(std::u16string_view(text->GetChars(), static_cast<size_t>(text->GetLength())), result);
}
}

TimeSpan TimeSpan::Parse(corvane::String* text)
{
    if (text == nullptr)
        corvane::Raise(corvane::CreateArgumentNullException("input"));
    TimeSpan result{};
    switch (ParseText(text, result))
    {
    case SpanParse::kParsed: return result;
    case SpanParse::kOutOfRange:
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "OverflowException",
                                "The TimeSpan could not be parsed because at least one of the numeric components is "
                                "out of range or contains too many digits.");
    case SpanParse::kBadFormat: break;
    }
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "FormatException",
                            "String was not recognized as a valid TimeSpan.");
}

bool TimeSpan::TryParse(corvane::String* text, TimeSpan& result)
{
    result = TimeSpan{};
    TimeSpan parsed{};
    if (text == nullptr || ParseText(text, parsed) != SpanParse::kParsed)
        return false;
    result = parsed;
    return true;
}
}

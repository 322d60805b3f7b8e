/*
 * Searches, cuts, joins, pads, trims, splits and recases strings as sequences of UTF-16 units.
 * Operands are read through View, a borrowed range in which a null string counts as empty, and
 * results are assembled in a std::u16string or cut as a sub-range before Make turns them into a
 * String. Source text is not changed in place, and several members hand back the same object when
 * nothing would change, so callers cannot count on a new one. Pad, Insert, Join and Replace check
 * the length before they let text grow.
 */
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EqualityComparer.h"
#include "Platform/Corvane/System/TextLimits.h"
#include "Platform/Corvane/System/UnicodeCase.h"

#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvane
{
namespace
{
using Units = std::u16string_view;

// The range points into the string's own storage and copies nothing, so it must not outlive the
// string. Turning null into an empty range lets Join and Replace take null entries and a null
// replacement without a test of their own.
Units View(String* text)
{
    return text != nullptr ? Units(text->GetChars(), static_cast<size_t>(text->GetLength())) : Units();
}

String* Make(Units units)
{
    return String::NewUtf16(units.data(), units.size());
}

// Passes the value through so that the null check can sit inside an expression, as in StartsWith;
// without it View would quietly turn a null argument into an empty one.
String* Required(String* value, const char* parameter)
{
    if (value == nullptr)
        text::RaiseNull(parameter);
    return value;
}

bool IsWhiteSpace(char16_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// True when the unit is one of the characters, or white space when none are given.
bool IsTrimmed(char16_t c, Array<char16_t>* chars)
{
    // Split relies on this rule too: a null or empty separator set means splitting at white space.
    if (chars == nullptr || chars->GetLength() == 0)
        return IsWhiteSpace(c);
    for (char16_t each : *chars)
    {
        if (each == c)
            return true;
    }
    return false;
}

// Bit flags: Trim asks for both ends with 1 | 2 = 3, and each loop in TrimText tests its own bit.
enum TrimEnds
{
    kTrimStart = 1,
    kTrimEnd = 2,
};

String* TrimText(String* self, Array<char16_t>* chars, int ends)
{
    const Units units = View(self);
    size_t begin = 0, end = units.size();
    // Both loops stop where begin meets end, so text made up wholly of trimmed characters gives an
    // empty range. For "  ab " begin stops at 2 and end at 4, and substr(2, 2) is "ab".
    while ((ends & kTrimStart) != 0 && begin < end && IsTrimmed(units[begin], chars))
        ++begin;
    while ((ends & kTrimEnd) != 0 && end > begin && IsTrimmed(units[end - 1], chars))
        --end;
    return begin == 0 && end == units.size() ? self : Make(units.substr(begin, end - begin));
}

String* Pad(String* self, int32_t totalWidth, char16_t paddingChar, bool left)
{
    if (totalWidth < 0)
        text::RaiseOutOfRange("totalWidth", "Non-negative number required.");
    const int32_t length = self->GetLength();
    if (totalWidth <= length)
        return self;
    text::CheckTextLength(totalWidth);
    std::u16string padded(static_cast<size_t>(totalWidth - length), paddingChar);
    // The text goes in behind the padding for left and in front of it for right: "7" padded left
    // to 3 with '0' starts as "00", and inserting at 2 gives "007".
    padded.insert(left ? padded.size() : 0, View(self));
    return Make(padded);
}

String* MapCase(String* self, bool upper)
{
    const Units units = View(self);
    std::u16string mapped;
    mapped.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i)
    {
        char32_t codePoint = units[i];
        // A high surrogate counts as half of a pair only when a low one follows; a lone surrogate
        // is looked up as it stands.
        const bool pair = codePoint >= 0xD800 && codePoint < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                          units[i + 1] < 0xE000;
        // The increment consumes the low unit, so the loop does not visit it again. 0xD801 0xDC28
        // gives 0x10000 + 0x400 + 0x28 = 0x10428.
        if (pair)
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (units[++i] - 0xDC00);
        char32_t result = upper ? text::SimpleUpperCase(codePoint) : text::SimpleLowerCase(codePoint);
        // Keep the mapping inside the same encoding width, as simple case mapping does.
        if ((result >= 0x10000) != (codePoint >= 0x10000) || (result >= 0xD800 && result < 0xE000))
            result = codePoint;
        // Splits the code point back into a pair: 0x10400 becomes 0xD801 0xDC00. As the width
        // never changes, the result has as many units as the source and needs no length check.
        if (result >= 0x10000)
        {
            mapped.push_back(static_cast<char16_t>(0xD800 + ((result - 0x10000) >> 10)));
            mapped.push_back(static_cast<char16_t>(0xDC00 + ((result - 0x10000) & 0x3FF)));
        }
        else
            mapped.push_back(static_cast<char16_t>(result));
    }
    return mapped == units ? self : Make(mapped);
}

// The pieces of a split as ranges of the source, made into strings only once all are known, so
// that no new string waits in memory the collector does not scan.
class SplitPieces
{
public:
    // Keeps only a view of the source, so the string must stay alive until Make has run.
    SplitPieces(Units source, StringSplitOptions options) : m_Source(source), m_Options(options) {}
    void Add(size_t start, size_t end)
    {
        if (end > start || m_Options != StringSplitOptions::RemoveEmptyEntries)
            m_Ranges.emplace_back(start, end - start);
    }
    Array<String*>* Make()
    {
        auto* array = Array<String*>::New(static_cast<int64_t>(m_Ranges.size()));
        for (size_t i = 0; i < m_Ranges.size(); ++i)
            array->UncheckedAt(i) = corvane::Make(m_Source.substr(m_Ranges[i].first, m_Ranges[i].second));
        return array;
    }

private:
    Units m_Source;
    StringSplitOptions m_Options;
    std::vector<std::pair<size_t, size_t>> m_Ranges;
};
}

bool String::IsNullOrWhiteSpace(String* text)
{
    for (char16_t c : View(text))
    {
        if (!IsWhiteSpace(c))
            return false;
    }
    return true;
}

int32_t String::CompareOrdinal(String* first, String* second)
{
    return System::Collections::Generic::CompareOrdinalUnits(first, second);
}

String* String::Concat(String* first, String* second, String* third)
{
    return Concat(Concat(first, second), third);
}

String* String::Concat(Array<String*>* values)
{
    if (values == nullptr)
        text::RaiseNull("values");
    return Join(Empty(), values);
}

String* String::Join(String* separator, Array<String*>* values)
{
    if (values == nullptr)
        text::RaiseNull("value");
    // Summed in 64 bits, so that many long strings cannot wrap round and slip under the limit
    // check.
    int64_t total = 0;
    for (String* value : *values)
        total += value != nullptr ? value->GetLength() : 0;
    // Without this test an empty array would work out 0 - 1 separators. Three values and a
    // two-unit separator add 2 * 2 = 4 units.
    if (values->GetLength() > 1)
        total += static_cast<int64_t>(values->GetLength() - 1) * (separator != nullptr ? separator->GetLength() : 0);
    text::CheckTextLength(total);
    std::u16string joined;
    joined.reserve(static_cast<size_t>(total));
    for (size_t i = 0; i < values->GetLength(); ++i)
    {
        if (i > 0)
            joined += View(separator);
        joined += View(values->UncheckedAt(i));
    }
    return Make(joined);
}

bool String::StartsWith(String* value)
{
    return View(this).starts_with(View(Required(value, "value")));
}

bool String::EndsWith(String* value)
{
    return View(this).ends_with(View(Required(value, "value")));
}

int32_t String::IndexOf(String* value, int32_t startIndex)
{
    Required(value, "value");
    // A start equal to the length is allowed: an empty value is then found at the end, and
    // anything else gives -1.
    if (startIndex < 0 || startIndex > m_Length)
        text::RaiseOutOfRange("startIndex", "Index was out of range. Must be non-negative and less than the size of "
                                            "the collection.");
    const size_t found = View(this).find(View(value), static_cast<size_t>(startIndex));
    return found == Units::npos ? -1 : static_cast<int32_t>(found);
}

int32_t String::IndexOf(char16_t value, int32_t startIndex)
{
    if (startIndex < 0 || startIndex > m_Length)
        text::RaiseOutOfRange("startIndex", "Index was out of range. Must be non-negative and less than the size of "
                                            "the collection.");
    const size_t found = View(this).find(value, static_cast<size_t>(startIndex));
    return found == Units::npos ? -1 : static_cast<int32_t>(found);
}

int32_t String::IndexOfAny(Array<char16_t>* anyOf)
{
    if (anyOf == nullptr)
        text::RaiseNull("anyOf");
    const size_t found = View(this).find_first_of(Units(anyOf->Data(), anyOf->GetLength()));
    return found == Units::npos ? -1 : static_cast<int32_t>(found);
}

int32_t String::LastIndexOf(String* value)
{
    // An empty value is found at the very end, so the result is the length and not -1.
    const size_t found = View(this).rfind(View(Required(value, "value")));
    return found == Units::npos ? -1 : static_cast<int32_t>(found);
}

int32_t String::LastIndexOf(char16_t value)
{
    const size_t found = View(this).rfind(value);
    return found == Units::npos ? -1 : static_cast<int32_t>(found);
}

String* String::Substring(int32_t startIndex, int32_t length)
{
    text::CheckRange(startIndex, length, m_Length, "startIndex", "length");
    if (startIndex == 0 && length == m_Length)
        return this;
    return Make(View(this).substr(static_cast<size_t>(startIndex), static_cast<size_t>(length)));
}

String* String::Insert(int32_t startIndex, String* value)
{
    Required(value, "value");
    if (startIndex < 0 || startIndex > m_Length)
        text::RaiseOutOfRange("startIndex", "Index must be within the bounds of the string.");
    // Widened before the addition, since the sum of two int32 lengths could overflow.
    text::CheckTextLength(static_cast<int64_t>(m_Length) + value->GetLength());
    std::u16string inserted(View(this));
    inserted.insert(static_cast<size_t>(startIndex), View(value));
    return Make(inserted);
}

String* String::Remove(int32_t startIndex, int32_t count)
{
    text::CheckRange(startIndex, count, m_Length, "startIndex", "count");
    std::u16string kept(View(this));
    kept.erase(static_cast<size_t>(startIndex), static_cast<size_t>(count));
    return Make(kept);
}

String* String::Replace(String* oldValue, String* newValue)
{
    const Units old = View(Required(oldValue, "oldValue"));
    // An empty match would be found at the same place on each round, and the loop below would
    // never advance.
    if (old.empty())
        text::RaiseArgument("String cannot be of zero length.\nParameter name: oldValue");
    const Units units = View(this), replacement = View(newValue);
    std::u16string replaced;
    size_t from = 0;
    for (size_t found = units.find(old); found != Units::npos; found = units.find(old, from))
    {
        replaced.append(units.substr(from, found - from));
        // Tested on every round before the replacement is appended, so growing text is stopped at
        // the limit and not after the whole result is built.
        text::CheckTextLength(static_cast<int64_t>(replaced.size() + replacement.size() + units.size() - found));
        replaced.append(replacement);
        // The search resumes behind the match in the source, so inserted text is not searched
        // again: replacing "aa" with "a" in "aaaa" gives "aa".
        from = found + old.size();
    }
    // Each match moves from by at least one unit, so zero here means that nothing matched.
    if (from == 0)
        return this;
    replaced.append(units.substr(from));
    return Make(replaced);
}

String* String::Replace(char16_t oldChar, char16_t newChar)
{
    std::u16string replaced(View(this));
    for (char16_t& c : replaced)
    {
        if (c == oldChar)
            c = newChar;
    }
    return Make(replaced);
}

String* String::ToLowerInvariant()
{
    return MapCase(this, false);
}

String* String::ToUpperInvariant()
{
    return MapCase(this, true);
}

String* String::Trim(Array<char16_t>* trimChars)
{
    return TrimText(this, trimChars, kTrimStart | kTrimEnd);
}

String* String::TrimStart(Array<char16_t>* trimChars)
{
    return TrimText(this, trimChars, kTrimStart);
}

String* String::TrimEnd(Array<char16_t>* trimChars)
{
    return TrimText(this, trimChars, kTrimEnd);
}

String* String::PadLeft(int32_t totalWidth, char16_t paddingChar)
{
    return Pad(this, totalWidth, paddingChar, true);
}

String* String::PadRight(int32_t totalWidth, char16_t paddingChar)
{
    return Pad(this, totalWidth, paddingChar, false);
}

Array<String*>* String::Split(Array<char16_t>* separator, StringSplitOptions options)
{
    const Units units = View(this);
    SplitPieces pieces(units, options);
    size_t start = 0;
    for (size_t i = 0; i < units.size(); ++i)
    {
        if (IsTrimmed(units[i], separator))
        {
            pieces.Add(start, i);
            start = i + 1;
        }
    }
    // The tail is added even when empty: "a,,b," split at ',' gives "a", "", "b" and "", and an
    // empty source gives one empty piece. RemoveEmptyEntries drops the empty ones.
    pieces.Add(start, units.size());
    return pieces.Make();
}

Array<String*>* String::Split(Array<String*>* separator, StringSplitOptions options)
{
    // The typed null picks the character overload, where null means white space.
    if (separator == nullptr || separator->GetLength() == 0)
        return Split(static_cast<Array<char16_t>*>(nullptr), options);
    const Units units = View(this);
    SplitPieces pieces(units, options);
    size_t start = 0;
    for (size_t i = 0; i < units.size();)
    {
        size_t matched = 0;
        for (String* each : *separator) // the first separator that matches here wins
        {
            // Order decides, not length: with "a" listed before "ab", "xaby" gives "x" and "by".
            // Null and empty entries are passed over, since an empty one would match everywhere
            // and end the search before later separators were tried.
            const Units candidate = View(each);
            if (!candidate.empty() && units.substr(i).starts_with(candidate))
            {
                matched = candidate.size();
                break;
            }
        }
        if (matched == 0)
        {
            ++i;
            continue;
        }
        pieces.Add(start, i);
        // Jumping over the whole separator keeps matches from overlapping: "aaa" split at "aa"
        // gives "" and "a".
        i += matched;
        start = i;
    }
    pieces.Add(start, units.size());
    return pieces.Make();
}
}

/*
 * Builds, reads and compares a value whose kind decides which member holds its content. The
 * factory functions set the kind and fill that member; numbers of every width go through Number,
 * which keeps both a double and a 64-bit integer form. The readers convert leniently: a kind that
 * does not fit gives zero, false or an empty text instead of an error. Dictionaries are plain
 * lists of entries, searched from the front.
 */
#include "Platform/Services/PlatformValue.h"

#include <cmath>
#include <cstdlib>

namespace services
{
// The entries are taken as given, without merging equal keys; with duplicates, Find and Set reach
// the first one.
PlatformValue PlatformValue::Dictionary(std::vector<Entry> entries)
{
    PlatformValue value(Kind::kDictionary);
    value.m_Entries = std::move(entries);
    return value;
}

PlatformValue PlatformValue::Array(std::vector<PlatformValue> elements)
{
    PlatformValue value(Kind::kArray);
    value.m_Elements = std::move(elements);
    return value;
}

PlatformValue PlatformValue::String(std::string text)
{
    PlatformValue value(Kind::kString);
    value.m_Text = std::move(text);
    return value;
}

PlatformValue PlatformValue::Data(std::vector<uint8_t> bytes)
{
    PlatformValue value(Kind::kData);
    value.m_Bytes = std::move(bytes);
    return value;
}

PlatformValue PlatformValue::Date(double secondsSinceReferenceDate)
{
    PlatformValue value(Kind::kDate);
    value.m_Number = secondsSinceReferenceDate;
    return value;
}

PlatformValue PlatformValue::Number(std::string typeCode, double number)
{
    PlatformValue value(Kind::kNumber);
    // For a number, m_Text holds the type code, which is why Text and TypeCode check the kind
    // before they return it.
    value.m_Text = std::move(typeCode);
    value.m_Number = number;
    // Converting a double outside the int64_t range is undefined, so the limit sits just below
    // 2^63, about 9.22e18. The fraction is cut off: 3.9 gives 3 and -3.9 gives -3. NaN, infinities
    // and larger values give 0.
    value.m_Integer = std::isfinite(number) && std::fabs(number) < 9.2e18 ? static_cast<int64_t>(number) : 0;
    return value;
}

PlatformValue PlatformValue::Bool(bool value)
{
    return Number("c", value ? 1 : 0);
}

PlatformValue PlatformValue::Int32(int32_t value)
{
    return Number("i", value);
}

PlatformValue PlatformValue::Int64(int64_t integer)
{
    // Kept exactly: a double holds 64-bit integers only up to 2^53.
    PlatformValue value = Number("q", static_cast<double>(integer));
    // For 9007199254740993, which is 2^53 + 1, the double becomes 9007199254740992; this line
    // restores the exact integer that Number derived from it.
    value.m_Integer = integer;
    return value;
}

PlatformValue PlatformValue::Float(float value)
{
    return Number("f", value);
}

PlatformValue PlatformValue::Double(double value)
{
    return Number("d", value);
}

const std::string& PlatformValue::Text() const
{
    // The function returns a reference, so the empty result needs an object that outlives the
    // call.
    static const std::string s_None;
    return m_Kind == Kind::kString ? m_Text : s_None;
}

const std::string& PlatformValue::TypeCode() const
{
    static const std::string s_None;
    return m_Kind == Kind::kNumber ? m_Text : s_None;
}

// Matches text keys only. The result points into this value's own entries, so do not hold it
// across a Set, which may overwrite or move them.
const PlatformValue* PlatformValue::Find(const std::string& key) const
{
    for (const Entry& entry : m_Entries)
    {
        if (entry.first.Is(Kind::kString) && entry.first.m_Text == key)
            return &entry.second;
    }
    return nullptr;
}

void PlatformValue::Set(PlatformValue key, PlatformValue value)
{
    for (Entry& entry : m_Entries)
    {
        // Any kind of key can match here, and number keys match by value: setting Int32(1) and
        // then Double(1) leaves one entry, under the first key. A replaced entry keeps its place
        // in the order.
        if (entry.first == key)
        {
            entry.second = std::move(value);
            return;
        }
    }
    m_Entries.emplace_back(std::move(key), std::move(value));
}

double PlatformValue::DoubleValue() const
{
    // Parses the leading number and ignores the rest: "12.5abc" gives 12.5 and "abc" gives 0.
    if (m_Kind == Kind::kString)
        return std::strtod(m_Text.c_str(), nullptr);
    return m_Kind == Kind::kNumber ? m_Number : 0.0;
}

int64_t PlatformValue::IntegerValue() const
{
    // Parsed as an integer and not through the double, so long digit strings stay exact. "12.9"
    // gives 12, and text beyond the 64-bit range is clamped to its nearest limit.
    if (m_Kind == Kind::kString)
        return std::strtoll(m_Text.c_str(), nullptr, 10);
    return m_Kind == Kind::kNumber ? m_Integer : 0;
}

// For example, 4294967297, which is 2^32 + 1, gives 1, and 2147483648 gives -2147483648.
int32_t PlatformValue::IntValue() const
{
    // Truncates to 32 bits, as reading a wider number as an int does.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(IntegerValue())));
}

float PlatformValue::FloatValue() const
{
    return static_cast<float>(DoubleValue());
}

bool PlatformValue::BoolValue() const
{
    if (m_Kind == Kind::kString)
    {
        // A text is true when it starts with Y, y, T, t or a non-zero digit.
        const size_t start = m_Text.find_first_not_of(" \t\n");
        if (start == std::string::npos)
            return false;
        const char first = m_Text[start];
        if (first == 'Y' || first == 'y' || first == 'T' || first == 't')
            return true;
        return std::strtoll(m_Text.c_str(), nullptr, 10) != 0;
    }
    // Uses the double, so the number 0.5 is true, while the text "0.5" is false because its
    // integer part is 0.
    return m_Kind == Kind::kNumber && m_Number != 0;
}

bool PlatformValue::operator==(const PlatformValue& other) const
{
    if (m_Kind != other.m_Kind)
        return false;
    switch (m_Kind)
    {
    case Kind::kNull: return true;
    // Entries are compared in order, so the same pairs set in a different order are not equal.
    case Kind::kDictionary: return m_Entries == other.m_Entries;
    case Kind::kArray: return m_Elements == other.m_Elements;
    case Kind::kString: return m_Text == other.m_Text;
    case Kind::kData: return m_Bytes == other.m_Bytes;
    case Kind::kDate: return m_Number == other.m_Number;
    // The integer form separates large values that round to the same double, such as 2^53 and 2^53
    // + 1. The type code is not compared, so Bool(true) equals Int32(1).
    case Kind::kNumber: return m_Number == other.m_Number && m_Integer == other.m_Integer;
    }
    return false;
}
}

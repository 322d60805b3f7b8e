/*
 * Maps the comparison kinds onto three orderings: ordinal, ordinal ignoring case, and culture
 * order with or without case. The shorter overloads and Equals all lead to the Compare that takes
 * a StringComparison.
 */
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/StringCollation.h"
#include "Platform/Corvane/System/TextLimits.h"

#include <string_view>

namespace corvane
{
namespace
{
// The text must not be null; the view borrows the string's units.
std::u16string_view TextUnits(String* text)
{
    return std::u16string_view(text->GetChars(), static_cast<size_t>(text->GetLength()));
}
}

int32_t String::Compare(String* first, String* second)
{
    return Compare(first, second, StringComparison::CurrentCulture);
}

int32_t String::Compare(String* first, String* second, bool ignoreCase)
{
    return Compare(first, second,
                   ignoreCase ? StringComparison::CurrentCultureIgnoreCase : StringComparison::CurrentCulture);
}

int32_t String::Compare(String* first, String* second, StringComparison comparisonType)
{
    // Runs before the null test, so an unsupported kind raises even when a string is null. The
    // range test relies on these two being the first and last values of the enum.
    if (comparisonType < StringComparison::CurrentCulture || comparisonType > StringComparison::OrdinalIgnoreCase)
        text::RaiseArgument("The string comparison type passed in is currently not supported.");
    // Nulls must leave here, because the calls below read both strings.
    if (comparisonType == StringComparison::Ordinal || first == nullptr || second == nullptr)
        return CompareOrdinal(first, second); // which puts null first
    switch (comparisonType)
    {
    case StringComparison::OrdinalIgnoreCase:
        return text::CompareOrdinalIgnoringCase(TextUnits(first), TextUnits(second));
    case StringComparison::CurrentCultureIgnoreCase:
    case StringComparison::InvariantCultureIgnoreCase:
        return text::CompareByCulture(TextUnits(first), TextUnits(second), true);
    // CurrentCulture and InvariantCulture both land here and give the same order.
    default: return text::CompareByCulture(TextUnits(first), TextUnits(second), false);
    }
}

bool String::Equals(String* first, String* second, StringComparison comparisonType)
{
    // Equality follows the chosen ordering, so under a culture kind strings of different lengths
    // can be equal: "a" with U+0308 equals the single unit U+00E4.
    return Compare(first, second, comparisonType) == 0;
}

CORVANE_DEFINE_ENUM(StringComparison, CoreLibrary, "System", "StringComparison", kClassPublic,
                    CORVANE_ENUM_VALUE(CurrentCulture), CORVANE_ENUM_VALUE(CurrentCultureIgnoreCase),
                    CORVANE_ENUM_VALUE(InvariantCulture), CORVANE_ENUM_VALUE(InvariantCultureIgnoreCase),
                    CORVANE_ENUM_VALUE(Ordinal), CORVANE_ENUM_VALUE(OrdinalIgnoreCase))
}

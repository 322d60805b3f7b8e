#pragma once

#include <cstdint>
#include <string_view>

// The orderings of text that System.String's comparisons offer besides the ordinal one.
namespace corvane::text
{
// The invariant culture's order, by three levels: the letters themselves (accents and case set
// aside; white space, then punctuation and symbols, then digits, then letters), then accents (the
// plain letter first), then case (lower case first). So "a" < "A" < "b" < "B" and
// "resume" < "résumé" < "rose". A combining mark is an accent on the letter before it ("a\u0308"
// equals "\u00E4"), and soft hyphens and zero-width characters are passed over. With ignoreCase the
// third level is skipped. -1, 0 or 1.
int32_t CompareByCulture(std::u16string_view first, std::u16string_view second, bool ignoreCase);
// Unit by unit after simple upper-case mapping. -1, 0 or 1.
int32_t CompareOrdinalIgnoringCase(std::u16string_view first, std::u16string_view second);
}

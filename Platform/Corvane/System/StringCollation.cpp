#include "Platform/Corvane/System/StringCollation.h"

#include "Platform/Corvane/System/UnicodeCase.h"

#include <vector>

namespace corvane::text
{
namespace
{
// The plain letter of each accented Latin letter from U+00C0 to U+017F ('-' when it has none: a
// letter of its own, or a sign).
constexpr std::string_view kLatinBaseLetters = "aaaaaa-ceeeeiiii-nooooo-ouuuuy--"
                                               "aaaaaa-ceeeeiiii-nooooo-ouuuuy-y"
                                               "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiii--jjkk-"
                                               "llllllllllnnnnnn---oooooo--rrrrrrsssssssstttttt"
                                               "uuuuuuuuuuuuwwyyyzzzzzzs";
static_assert(kLatinBaseLetters.size() == 0x180 - 0xC0);

// The combining mark each of those letters is its plain letter with, as the mark's place from
// U+0300 plus one (0 for none): an accented letter and its plain letter followed by the mark are
// the same text ("\u00E4" and "a\u0308").
constexpr uint8_t kLatinLetterMarks[0x180 - 0xC0] = {
    1, 2, 3, 4, 9,  11, 0,  40, 1,  2,  3,  9,  1,  2,  3,  9,  0, 4, 1,  2,  3,  4,  9,  0,  0,  1,  2,  3,
    9, 2, 0, 0, 1,  2,  3,  4,  9,  11, 0,  40, 1,  2,  3,  9,  1, 2, 3,  9,  0,  4,  1,  2,  3,  4,  9,  0,
    0, 1, 2, 3, 9,  2,  0,  9,  5,  5,  7,  7,  41, 41, 2,  2,  3, 3, 8,  8,  13, 13, 13, 13, 0,  0,  5,  5,
    7, 7, 8, 8, 41, 41, 13, 13, 3,  3,  7,  7,  8,  8,  40, 40, 3, 3, 0,  0,  4,  4,  5,  5,  7,  7,  41, 41,
    8, 0, 0, 0, 3,  3,  40, 40, 0,  2,  2,  40, 40, 13, 13, 0,  0, 0, 0,  2,  2,  40, 40, 13, 13, 0,  0,  0,
    5, 5, 7, 7, 12, 12, 0,  0,  2,  2,  40, 40, 13, 13, 2,  2,  3, 3, 40, 40, 13, 13, 40, 40, 13, 13, 0,  0,
    4, 4, 5, 5, 7,  7,  11, 11, 12, 12, 41, 41, 3,  3,  3,  3,  9, 2, 2,  8,  8,  13, 13, 0,
};

constexpr char16_t kFirstCombiningMark = 0x300;
constexpr char16_t kLastCombiningMark = 0x36F;
constexpr uint32_t kMarkCount = kLastCombiningMark - kFirstCombiningMark + 1;
// Letters with a plain letter but no combining mark (a stroke: "ø", "ł") weigh after every mark.
constexpr uint32_t kOwnAccentWeight = 0x10000;

// One unit's weights at the three levels.
struct CollationWeights
{
    uint32_t primary;
    uint32_t secondary;
    uint32_t tertiary;
};

enum CollationGroup : uint32_t
{
    kSpaceGroup = 0,
    kSymbolGroup = 1,
    kDigitGroup = 2,
    kLetterGroup = 3,
};

uint32_t PrimaryWeight(CollationGroup group, char32_t weight)
{
    return (static_cast<uint32_t>(group) << 24) | static_cast<uint32_t>(weight);
}

bool IsCollationSpace(char16_t unit)
{
    return (unit >= 0x09 && unit <= 0x0D) || unit == 0x20 || unit == 0x85 || unit == 0xA0 || unit == 0x1680 ||
           (unit >= 0x2000 && unit <= 0x200A) || unit == 0x2028 || unit == 0x2029 || unit == 0x202F || unit == 0x205F ||
           unit == 0x3000;
}

// Units that culture order passes over: the soft hyphen, the zero-width space and joiners, the
// word joiner and the zero-width no-break space.
bool IsIgnorable(char16_t unit)
{
    return unit == 0xAD || (unit >= 0x200B && unit <= 0x200D) || unit == 0x2060 || unit == 0xFEFF;
}

bool IsCombiningMark(char16_t unit)
{
    return unit >= kFirstCombiningMark && unit <= kLastCombiningMark;
}

CollationWeights CollationWeightsOf(char16_t unit)
{
    if (IsCollationSpace(unit))
        return {PrimaryWeight(kSpaceGroup, unit), 0, 0};
    if (unit >= u'0' && unit <= u'9')
        return {PrimaryWeight(kDigitGroup, unit), 0, 0};
    // Surrogate units keep their code order after every other letter.
    if (unit >= 0xD800 && unit < 0xE000)
        return {PrimaryWeight(kLetterGroup, 0x10000 + unit), 0, 0};
    if (!IsLetter(unit))
        return {PrimaryWeight(kSymbolGroup, unit), 0, 0};
    const char32_t lower = SimpleLowerCase(unit);
    const uint32_t upper = lower != unit ? 1 : 0;
    if (unit >= 0xC0 && unit < 0x180 && kLatinBaseLetters[unit - 0xC0] != '-')
    {
        const uint32_t mark = kLatinLetterMarks[unit - 0xC0];
        return {PrimaryWeight(kLetterGroup, static_cast<char32_t>(kLatinBaseLetters[unit - 0xC0])),
                mark != 0 ? mark : kOwnAccentWeight + static_cast<uint32_t>(lower), upper};
    }
    return {PrimaryWeight(kLetterGroup, lower), 0, upper};
}

// The text's collation elements: ignorable units give none, and a combining mark adds its weight
// to the accents of the element before it (a mark with nothing before it weighs as a symbol).
std::vector<CollationWeights> CollationElementsOf(std::u16string_view text)
{
    std::vector<CollationWeights> elements;
    elements.reserve(text.size());
    for (const char16_t unit : text)
    {
        if (IsIgnorable(unit))
            continue;
        if (IsCombiningMark(unit) && !elements.empty())
        {
            CollationWeights& accented = elements.back();
            accented.secondary = accented.secondary * (kMarkCount + 1) + (unit - kFirstCombiningMark + 1);
            continue;
        }
        elements.push_back(CollationWeightsOf(unit));
    }
    return elements;
}

int32_t SignOfDifference(int64_t difference)
{
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

// The first difference at one level over both texts; a text that ends first is smaller.
template<class Level>
int32_t CompareCollationLevel(const std::vector<CollationWeights>& first, const std::vector<CollationWeights>& second,
                              Level level)
{
    const size_t common = first.size() < second.size() ? first.size() : second.size();
    for (size_t i = 0; i < common; ++i)
    {
        const uint32_t a = level(first[i]);
        const uint32_t b = level(second[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return SignOfDifference(static_cast<int64_t>(first.size()) - static_cast<int64_t>(second.size()));
}
}

int32_t CompareByCulture(std::u16string_view firstText, std::u16string_view secondText, bool ignoreCase)
{
    const std::vector<CollationWeights> first = CollationElementsOf(firstText);
    const std::vector<CollationWeights> second = CollationElementsOf(secondText);
    if (const int32_t order = CompareCollationLevel(first, second, [](const CollationWeights& w) { return w.primary; }))
        return order;
    if (const int32_t order =
            CompareCollationLevel(first, second, [](const CollationWeights& w) { return w.secondary; }))
        return order;
    return ignoreCase ? 0 : CompareCollationLevel(first, second, [](const CollationWeights& w) { return w.tertiary; });
}

int32_t CompareOrdinalIgnoringCase(std::u16string_view first, std::u16string_view second)
{
    const size_t common = first.size() < second.size() ? first.size() : second.size();
    for (size_t i = 0; i < common; ++i)
    {
        const char32_t a = SimpleUpperCase(first[i]);
        const char32_t b = SimpleUpperCase(second[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return SignOfDifference(static_cast<int64_t>(first.size()) - static_cast<int64_t>(second.size()));
}
}

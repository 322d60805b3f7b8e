#include "Platform/Corvane/System/StringCollation.h"

#include "Platform/Corvane/System/UnicodeCase.h"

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
        return {PrimaryWeight(kLetterGroup, static_cast<char32_t>(kLatinBaseLetters[unit - 0xC0])),
                static_cast<uint32_t>(lower), upper};
    return {PrimaryWeight(kLetterGroup, lower), 0, upper};
}

int32_t SignOfDifference(int64_t difference)
{
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}

// The first difference at one level over both texts; a text that ends first is smaller.
template<class Level>
int32_t CompareCollationLevel(std::u16string_view first, std::u16string_view second, Level level)
{
    const size_t common = first.size() < second.size() ? first.size() : second.size();
    for (size_t i = 0; i < common; ++i)
    {
        const uint32_t a = level(CollationWeightsOf(first[i]));
        const uint32_t b = level(CollationWeightsOf(second[i]));
        if (a != b)
            return a < b ? -1 : 1;
    }
    return SignOfDifference(static_cast<int64_t>(first.size()) - static_cast<int64_t>(second.size()));
}
}

int32_t CompareByCulture(std::u16string_view first, std::u16string_view second, bool ignoreCase)
{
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

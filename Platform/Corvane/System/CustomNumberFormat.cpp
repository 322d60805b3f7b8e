/*
 * Writes a number as text by a custom pattern such as "#,##0.00;(0.00)". FormatCustom turns the
 * value into decimal digits, picks one of up to three sections by sign or zero, measures it with
 * ShapeOf, scales and rounds the digits to fit, and lets Render write them. ShapeOf and Render
 * both read the section through WalkSection, so the counts taken in the first walk match the
 * elements met in the second. Rounding has to come before Render, which only copies digits.
 */
#include "Platform/Corvane/System/DecimalDigits.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace corvane::detail
{
namespace
{
constexpr std::string_view kPerMille = "\xE2\x80\xB0";

// What one section of a pattern asks for, gathered before any digit is written.
struct PatternShape
{
    int integerPlaceholders = 0;
    // Counted from the first '0' to the last integer placeholder: "#0##" has 4 placeholders and
    // needs 3 digits, so 5 prints as "005".
    int minimumIntegerDigits = 0;
    int fractionPlaceholders = 0;
    // The position of the last '0' after the point, so "0.#0#" needs 2 of its 3 places.
    int minimumFractionDigits = 0;
    bool grouped = false;
    // Commas with no integer placeholder between them and the point or the end; each divides the
    // value by 1000.
    int thousandsDivisions = 0;
    int percents = 0;
    int perMilles = 0;
    bool scientific = false;
    bool exponentPlus = false;
    int exponentDigits = 0;
};

// Calls visit(kind, text) for each element of the section: a placeholder ('#' or '0'), a point,
// a comma, an exponent ('E' with its sign and digits), a percent or per-mille sign, or literal text.
enum class Element
{
    kPlaceholder,
    kPoint,
    kComma,
    kExponent,
    kScale,
    kLiteral,
};

template<class Visit>
void WalkSection(std::string_view section, Visit&& visit)
{
    for (size_t index = 0; index < section.size(); ++index)
    {
        const char current = section[index];
        // A backslash that ends the section has nothing to escape and falls through to be printed
        // as itself.
        if (current == '\\' && index + 1 < section.size())
            visit(Element::kLiteral, section.substr(++index, 1));
        else if (current == '\'' || current == '"')
        {
            const size_t end = section.find(current, index + 1);
            // A quote that is never closed takes the rest of the section as literal text.
            const size_t stop = end == std::string_view::npos ? section.size() : end;
            visit(Element::kLiteral, section.substr(index + 1, stop - index - 1));
            index = stop;
        }
        else if (current == '#' || current == '0')
            visit(Element::kPlaceholder, section.substr(index, 1));
        else if (current == '.')
            visit(Element::kPoint, section.substr(index, 1));
        else if (current == ',')
            visit(Element::kComma, section.substr(index, 1));
        else if (current == '%')
            visit(Element::kScale, section.substr(index, 1));
        else if (section.substr(index, kPerMille.size()) == kPerMille)
        {
            visit(Element::kScale, kPerMille);
            index += kPerMille.size() - 1;
        }
        else if (current == 'E' || current == 'e')
        {
            size_t next = index + 1;
            if (next < section.size() && (section[next] == '+' || section[next] == '-'))
                ++next;
            // At least one '0' must follow the letter and its sign; otherwise the letter alone is
            // a literal, so "Each" prints as it stands.
            if (next < section.size() && section[next] == '0')
            {
                while (next < section.size() && section[next] == '0')
                    ++next;
                visit(Element::kExponent, section.substr(index, next - index));
                index = next - 1;
            }
            else
                visit(Element::kLiteral, section.substr(index, 1));
        }
        else
            visit(Element::kLiteral, section.substr(index, 1));
    }
}

PatternShape ShapeOf(std::string_view section)
{
    PatternShape shape;
    bool afterPoint = false;
    bool afterExponent = false;
    // What a comma means depends on what follows it, so commas stay pending until the next integer
    // placeholder (grouping) or until the point or the end (division). "#,##0" groups; "0,,"
    // divides by a million, so 1234567 prints as "1".
    int pendingCommas = 0;
    int firstZero = -1;
    WalkSection(section, [&](Element element, std::string_view text) {
        switch (element)
        {
        case Element::kPlaceholder:
            if (afterExponent)
                break;
            if (afterPoint)
            {
                ++shape.fractionPlaceholders;
                if (text[0] == '0')
                    shape.minimumFractionDigits = shape.fractionPlaceholders;
                break;
            }
            if (pendingCommas > 0 && shape.integerPlaceholders > 0)
                shape.grouped = true;
            pendingCommas = 0;
            if (text[0] == '0' && firstZero < 0)
                firstZero = shape.integerPlaceholders;
            ++shape.integerPlaceholders;
            break;
        case Element::kPoint:
            if (!afterPoint && !afterExponent)
            {
                afterPoint = true;
                shape.thousandsDivisions += pendingCommas;
                pendingCommas = 0;
            }
            break;
        case Element::kComma:
            if (!afterPoint && shape.integerPlaceholders > 0)
                ++pendingCommas;
            break;
        case Element::kExponent:
            // Only the first exponent counts; Render prints a later one as text.
            if (shape.scientific)
                break;
            shape.scientific = true;
            afterExponent = true;
            shape.exponentPlus = text.size() > 1 && text[1] == '+';
            shape.exponentDigits = static_cast<int>(std::count(text.begin(), text.end(), '0'));
            break;
        case Element::kScale: (text == "%" ? shape.percents : shape.perMilles)++; break;
        case Element::kLiteral: break;
        }
    });
    if (!afterPoint)
        shape.thousandsDivisions += pendingCommas;
    shape.minimumIntegerDigits = firstZero < 0 ? 0 : shape.integerPlaceholders - firstZero;
    return shape;
}

// The sections of the pattern split at unquoted, unescaped semicolons (at most three count).
std::vector<std::string_view> SplitSections(std::string_view format)
{
    std::vector<std::string_view> sections;
    size_t start = 0;
    char quote = 0;
    for (size_t index = 0; index < format.size(); ++index)
    {
        const char current = format[index];
        // Inside quotes a backslash is plain text, as in WalkSection; the two must agree on where
        // a quoted run ends.
        if (quote != 0)
        {
            if (current == quote)
                quote = 0;
        }
        else if (current == '\\')
            ++index;
        else if (current == '\'' || current == '"')
            quote = current;
        else if (current == ';')
        {
            sections.push_back(format.substr(start, index - start));
            start = index + 1;
        }
    }
    // The tail is pushed even when empty, so sections[0] always exists.
    sections.push_back(format.substr(start));
    if (sections.size() > 3)
        sections.resize(3);
    return sections;
}

// The section for the negative (1) or zero (2) case; a missing or empty one falls back to the first.
size_t SectionFor(const std::vector<std::string_view>& sections, size_t wanted)
{
    return wanted < sections.size() && !sections[wanted].empty() ? wanted : 0;
}

// Expects the number already scaled and rounded for the shape; digits beyond the fraction
// placeholders would be dropped, not rounded.
std::string Render(std::string_view section, const PatternShape& shape, DecimalDigits number, int exponent,
                   bool writeSign)
{
    // The integer digits, padded on the left to what the '0' placeholders require.
    std::string integerText;
    // A scale of zero or less leaves this text empty, so 0.5 under "#.0" prints as ".5".
    for (int position = 0; position < number.scale; ++position)
        integerText.push_back(number.DigitAt(position));
    if (static_cast<int>(integerText.size()) < shape.minimumIntegerDigits)
        integerText.insert(0, shape.minimumIntegerDigits - integerText.size(), '0');
    const int integerLength = static_cast<int>(integerText.size());
    const int extra = integerLength - shape.integerPlaceholders;
    const int significantFraction = std::max(0, static_cast<int>(number.digits.size()) - number.scale);
    // Optional places are used only as far as there are digits: "0.0##" gives 1.5 one place and
    // 1.25 two.
    const int fractionLength =
        std::max(shape.minimumFractionDigits, std::min(shape.fractionPlaceholders, significantFraction));

    std::string out;
    if (writeSign && number.negative)
        out.push_back('-');
    int integerSeen = 0;
    int fractionSeen = 0;
    bool afterPoint = false;
    bool afterExponent = false;
    auto emitInteger = [&](int index) {
        out.push_back(integerText[index]);
        // Groups are counted from the right end of the number, so it does not matter where between
        // the integer placeholders the pattern puts its comma.
        const int left = integerLength - 1 - index;
        if (shape.grouped && left > 0 && left % 3 == 0)
            out.push_back(',');
    };
    WalkSection(section, [&](Element element, std::string_view text) {
        switch (element)
        {
        case Element::kPlaceholder:
            if (afterExponent)
                out += text;
            else if (afterPoint)
            {
                if (fractionSeen < fractionLength)
                    out.push_back(number.DigitAt(number.scale + fractionSeen));
                ++fractionSeen;
            }
            else
            {
                // The first placeholder also takes all surplus digits; later ones take one each.
                // 12345 under "##-##" has extra 1, so the first writes "12" and the result is
                // "123-45". For 5 under "###" extra is -2, and the first two placeholders write
                // nothing.
                const int index = extra + integerSeen;
                for (int early = integerSeen == 0 ? 0 : index; early <= index; ++early)
                    if (early >= 0)
                        emitInteger(early);
                ++integerSeen;
            }
            break;
        case Element::kPoint:
            if (!afterPoint && !afterExponent)
            {
                afterPoint = true;
                // Without an integer placeholder the integer digits go before the point.
                if (integerSeen == 0)
                    for (int index = 0; index < integerLength; ++index)
                        emitInteger(index);
                // Without fraction digits the point goes too: "0.##" shows 3 as "3".
                if (fractionLength > 0)
                    out.push_back('.');
            }
            break;
        case Element::kComma: break;
        case Element::kExponent:
            if (afterExponent)
            {
                out += text;
                break;
            }
            afterExponent = true;
            out.push_back(text[0]);
            if (exponent < 0)
                out.push_back('-');
            else if (shape.exponentPlus)
                out.push_back('+');
            {
                const std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
                if (shape.exponentDigits > static_cast<int>(digits.size()))
                    out.append(shape.exponentDigits - digits.size(), '0');
                out += digits;
            }
            break;
        case Element::kScale:
        case Element::kLiteral: out += text; break;
        }
    });
    return out;
}
}

std::string FormatCustom(const NumberValue& value, std::string_view format)
{
    const bool integer = value.kind == NumberValue::Kind::kSigned || value.kind == NumberValue::Kind::kUnsigned;
    const DecimalDigits original = ToDecimalDigits(value, integer ? 0 : DefaultRealPrecision(value));
    const std::vector<std::string_view> sections = SplitSections(format);
    size_t chosen = SectionFor(sections, original.IsZero() ? 2 : original.negative ? 1 : 0);
    // A value that rounds to zero is printed by the zero section, so a second pass may be needed.
    for (int pass = 0; pass < 2; ++pass)
    {
        const PatternShape shape = ShapeOf(sections[chosen]);
        DecimalDigits number = original;
        if (!number.IsZero())
            number.scale += 2 * shape.percents + 3 * shape.perMilles - 3 * shape.thousandsDivisions;
        int exponent = 0;
        if (shape.scientific)
        {
            // The exponent puts as many digits before the point as there are placeholders there
            // (".00E+0" shows 15 as ".15E+2"); a pattern without any keeps one.
            const int integerDigits =
                shape.integerPlaceholders + shape.fractionPlaceholders > 0 ? shape.integerPlaceholders : 1;
            RoundDigits(number, integerDigits + shape.fractionPlaceholders);
            if (!number.IsZero())
            {
                // The scale is read after rounding, which can carry into a new digit: 9.996 under
                // "0.00E+0" becomes 10.0 and prints as "1.00E+1".
                exponent = number.scale - integerDigits;
                number.scale = integerDigits;
            }
        }
        else
            RoundDigits(number, number.scale + shape.fractionPlaceholders);
        if (number.IsZero() && pass == 0)
        {
            // -0.001 under "0.0;(0.0);zero" rounds to zero in the second section and is printed as
            // "zero". A shape belongs to one section, so the next pass takes it again and starts
            // from the unrounded digits.
            const size_t zeroSection = SectionFor(sections, 2);
            if (zeroSection != chosen)
            {
                chosen = zeroSection;
                continue;
            }
        }
        // The sign is written only for the first section: -5 under "0;(0)" gives "(5)", while
        // under "0" it gives "-5".
        return Render(sections[chosen], shape, number, exponent, chosen == 0);
    }
    return std::string();
}
}

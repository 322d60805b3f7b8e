/*
 * Decides whether a character may enter a text, giving back the character, its other case, or 0 to
 * refuse it. ValidateCharacter picks the rule; the rules keep no state and judge by the text as it
 * stands before the insertion.
 */
#include "UISystem/InputField/InputCharacterRules.h"

#include "Platform/Corvane/System/UnicodeCase.h"

#include <algorithm>

namespace input_rules
{
namespace
{
bool IsDigit(char16_t ch)
{
    return ch >= u'0' && ch <= u'9';
}

bool IsAsciiLetterOrDigit(char16_t ch)
{
    return (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || IsDigit(ch);
}

bool Holds(std::u16string_view text, char16_t ch)
{
    return text.find(ch) != std::u16string_view::npos;
}

// The character at index clamped into the text; fallback for an empty text.
char16_t ClampedAt(std::u16string_view text, int32_t index, char16_t fallback)
{
    if (text.empty())
        return fallback;
    // An index at the end gives the last character: index 2 in "ab" gives 'b'.
    return text[static_cast<size_t>(std::clamp(index, 0, static_cast<int32_t>(text.size()) - 1))];
}

char16_t ValidateNumber(bool decimal, std::u16string_view text, int32_t pos, char16_t ch, bool caretAtStart)
{
    // Nothing goes before a leading minus sign.
    if (pos == 0 && !text.empty() && text[0] == u'-')
        return 0;
    if (IsDigit(ch))
        return ch;
    if (ch == u'-')
        return (pos == 0 || caretAtStart) ? ch : 0;
    // One decimal point per text, and none for Integer.
    if (ch == u'.' && decimal && !Holds(text, u'.'))
        return ch;
    return 0;
}

char16_t ValidateName(std::u16string_view text, int32_t pos, char16_t ch)
{
    // When appending to "Ann", pos 3 and 4 both clamp to the final 'n'. Empty text counts as
    // following a space, so a first letter is capitalised.
    const char16_t last = ClampedAt(text, pos, u' ');
    const char16_t next = ClampedAt(text, pos + 1, u'\n');
    if (corvane::text::IsLetter(ch))
    {
        const auto lower = static_cast<char16_t>(corvane::text::SimpleLowerCase(ch));
        const auto upper = static_cast<char16_t>(corvane::text::SimpleUpperCase(ch));
        // Letters without case match both forms, so neither flag is set and they pass unchanged.
        const bool isLower = ch == lower && ch != upper;
        const bool isUpper = ch == upper && ch != lower;
        if (isLower && last == u' ')
            return upper;
        // A capital after an apostrophe stays, as in "O'Brien"; elsewhere inside a word it is
        // lowered.
        if (isUpper && last != u' ' && last != u'\'')
            return lower;
        return ch;
    }
    // One apostrophe per text, never after a space.
    if (ch == u'\'')
        return (last != u' ' && last != u'\'' && next != u'\'' && !Holds(text, u'\'')) ? ch : 0;
    // Refuses doubled spaces: "Ann " takes no second one.
    if (ch == u' ')
        return (last != u' ' && last != u'\'' && next != u' ' && next != u'\'') ? ch : 0;
    return 0;
}

char16_t ValidateEmail(std::u16string_view text, int32_t pos, char16_t ch)
{
    if (IsAsciiLetterOrDigit(ch))
        return ch;
    if (ch == u'@')
        return Holds(text, u'@') ? 0 : ch;
    if (Holds(kEmailSpecialCharacters, ch))
        return ch;
    // Refuses a dot beside another dot.
    if (ch == u'.')
        return (ClampedAt(text, pos, u' ') == u'.' || ClampedAt(text, pos + 1, u' ') == u'.') ? 0 : ch;
    return 0;
}
}

char16_t ValidateCharacter(InputCharacterValidation validation, std::u16string_view text, int32_t pos, char16_t ch,
                           bool caretAtStart)
{
    switch (validation)
    {
    case InputCharacterValidation::None: return ch;
    case InputCharacterValidation::Integer:
    case InputCharacterValidation::Decimal:
        return ValidateNumber(validation == InputCharacterValidation::Decimal, text, pos, ch, caretAtStart);
    case InputCharacterValidation::Alphanumeric: return IsAsciiLetterOrDigit(ch) ? ch : 0;
    case InputCharacterValidation::Name: return ValidateName(text, pos, ch);
    case InputCharacterValidation::EmailAddress: return ValidateEmail(text, pos, ch);
    }
    // A validation value outside the enum refuses everything.
    return 0;
}
}

#pragma once

#include "UISystem/InputField/InputFieldTypes.h"

#include <cstdint>
#include <string_view>

// The built-in character checks of an input field, apart from the field so that every way of
// entering text shares them.
namespace input_rules
{
// The characters that end a word for word-wise caret moves.
inline constexpr std::u16string_view kWordSeparators = u" .,;:!";
// The punctuation an e-mail address's local part may hold besides letters and digits.
inline constexpr std::u16string_view kEmailSpecialCharacters = u"!#$%&'*+-/=?^_`{|}~";

// The character to insert into text at pos under the validation, 0 for none. caretAtStart: one of
// the field's caret positions (composition included) is 0, which lets a minus sign in.
char16_t ValidateCharacter(InputCharacterValidation validation, std::u16string_view text, int32_t pos, char16_t ch,
                           bool caretAtStart);
}

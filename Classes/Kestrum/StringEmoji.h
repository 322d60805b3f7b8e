#pragma once

#include <string_view>

// Whether the UTF-16 text holds an emoji: a character sequence (a character with the marks,
// variation selectors and joined characters that follow it) whose first character is a pictograph
// of the supplementary planes (U+1D000 to U+1F9FF), a keycap sequence (second unit U+20E3), or a
// symbol of the dingbat, arrow and miscellaneous-symbol blocks that phones draw as emoji.
bool ShellStringHasEmoji(std::u16string_view text);

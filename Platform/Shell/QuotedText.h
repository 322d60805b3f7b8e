#pragma once

#include <string>
#include <string_view>

namespace shell
{
// How much of a bad token an error message quotes.
constexpr size_t kMaxQuotedBytes = 80;

// The text in double quotes for an error message: at most kMaxQuotedBytes bytes of it, followed by
// "..." when it is longer; bytes outside printable ASCII, the quote and the backslash are escaped
// (\xNN, \", \\), so that a message stays one short line whatever a file or an argument held.
std::string QuoteForMessage(std::string_view text);
}

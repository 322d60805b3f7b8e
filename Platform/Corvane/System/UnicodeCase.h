#pragma once

// Case of a code point by Unicode's simple case mapping, the same on every host: the process
// locale is never consulted.
namespace corvane::text
{
char32_t SimpleUpperCase(char32_t codePoint);
char32_t SimpleLowerCase(char32_t codePoint);
bool IsLetter(char32_t codePoint);
}

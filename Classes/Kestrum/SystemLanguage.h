#pragma once

#include <cstdint>

// The engine's language value for the unknown language.
constexpr int32_t kSystemLanguageUnknown = 42;

// The engine's language value of a language code: an exact match with a key of the language table
// first, then a match of the first two characters only, each pass in table order; 42 when neither
// matches ("en-US" -> 10, "zh-HK" -> 41, "zh-Hans-CN" -> 6).
int32_t LanguageCodeToSystemLanguage(const char* code);

// The user's first preferred language ("en-US"), null when the user names none.
const char* ShellPreferredLanguage();

// The language value of the preferred language, 42 without one; computed once.
int32_t GetSystemLanguage();
